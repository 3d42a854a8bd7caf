#pragma once
// The container shared by our message, project and flowchart files (see
// README.md beside this file): a 16-byte header, a table of named sections,
// and the sections' bytes.
//
// QirByteReader reads little-endian values inside one section, never past
// its end; the first failure is kept, and later reads give zeros. Errors
// name the section, the element being read and the field
// ("TEXT.texts[3].size") and the offset of the failing value in the file.
// QirByteWriter is its inverse.
//
// Threading: plain values; a reader or writer belongs to one caller.
#include <array>
#include <initializer_list>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/Result.h"

namespace tavor::qir {

enum class QirFileKind { Message, Project, Flow };

inline constexpr std::uint16_t kQirFormatVersion = 1;
inline constexpr std::size_t kQirHeaderBytes = 16;
inline constexpr std::size_t kQirSectionEntryBytes = 12;
inline constexpr std::size_t kQirMaxSections = 16;
// Labels and the names in tables: UTF-8 without NUL, at most this long.
inline constexpr std::size_t kMaxNameBytes = 255;

// "TQMS", "TQPJ", "TQFL".
std::array<char, 4> QirMagic(QirFileKind kind);
const char* QirKindName(QirFileKind kind);
// The kind whose magic the bytes start with, or none.
std::optional<QirFileKind> QirKindOf(std::span<const std::uint8_t> file);

struct QirSection {
    std::string name;
    // Where the section starts in the file.
    std::size_t offset = 0;
    std::span<const std::uint8_t> data;
};

// Header and section table of a file of `kind`: every section lies inside
// the file, names are four letters or digits and appear once.
Result<std::vector<QirSection>> ReadQirSections(std::span<const std::uint8_t> file, QirFileKind kind);
// The section of that name, or nullptr.
const QirSection* FindSection(const std::vector<QirSection>& sections, std::string_view name);
// The section, or NotFound naming it.
Result<const QirSection*> RequireSection(const std::vector<QirSection>& sections, std::string_view name);

class QirByteReader {
public:
    explicit QirByteReader(const QirSection& section) : _data(section.data), _base(section.offset), _section(section.name) {}

    bool Failed() const { return _error.has_value(); }
    const std::optional<ResultError>& Error() const { return _error; }
    std::size_t Position() const { return _pos; }
    std::size_t Remaining() const { return _data.size() - _pos; }
    // Offset in the file of the next byte.
    std::size_t FileOffset() const { return _base + _pos; }

    std::uint8_t U8(const char* field);
    std::uint16_t U16(const char* field);
    std::uint32_t U32(const char* field);
    std::int32_t S32(const char* field);
    std::span<const std::uint8_t> Bytes(std::size_t n, const char* field);
    // u16 byte count, then that many bytes of UTF-8 without NUL, at most
    // kMaxNameBytes (checked).
    std::string_view Name(const char* field);
    // A u32 count of records of at least `minRecordBytes` each; fails when
    // the bytes left cannot hold them (before anything is allocated) or when
    // it is above `max`.
    std::uint32_t Count(const char* field, std::size_t minRecordBytes, std::uint32_t max = 0xFFFFFFFF);
    // Fails when bytes are left after the last record.
    void ExpectEnd();

    // The element being read, for error names: "texts[3]".
    class Element {
    public:
        Element(QirByteReader& reader, const char* name, std::size_t index);
        ~Element();
        Element(const Element&) = delete;
        Element& operator=(const Element&) = delete;

    private:
        QirByteReader& _reader;
    };

    void Fail(ResultCode code, const char* field, std::string text, std::size_t fileOffset);

private:
    std::string FieldName(const char* field) const;
    bool Take(std::size_t n, const char* field);

    std::span<const std::uint8_t> _data;
    std::size_t _base;
    std::string _section;
    std::size_t _pos = 0;
    std::optional<ResultError> _error;
    std::vector<std::pair<const char*, std::size_t>> _path;
};

class QirByteWriter {
public:
    void U8(std::uint8_t v) { _out.push_back(v); }
    void U16(std::uint16_t v);
    void U32(std::uint32_t v);
    void S32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void Bytes(std::span<const std::uint8_t> bytes) { _out.insert(_out.end(), bytes.begin(), bytes.end()); }
    // u16 byte count and the bytes; false (nothing written) above 65535.
    bool Name(std::string_view name);
    std::size_t Size() const { return _out.size(); }
    std::vector<std::uint8_t>& Bytes() { return _out; }

private:
    std::vector<std::uint8_t> _out;
};

// Reads each of the named sections that the file has with its reader, in
// the order given; each section must be read to its end. The first failure
// ends the reading.
template <class Out>
Result<void> ReadSections(const std::vector<QirSection>& sections,
                          std::initializer_list<std::pair<std::string_view, void (*)(QirByteReader&, Out&)>> readers,
                          Out& out) {
    for (const auto& [name, read] : readers) {
        const auto* section = FindSection(sections, name);
        if (!section) continue;
        QirByteReader in(*section);
        read(in, out);
        in.ExpectEnd();
        if (in.Failed()) return *in.Error();
    }
    return {};
}

// For writers: a name the reader takes (see QirByteReader::Name), or an
// error naming `field`.
Result<void> CheckName(std::string_view name, const std::string& field);

// Header, section table and sections in the order given. Fails when the
// file would not fit the 32-bit sizes.
Result<std::vector<std::uint8_t>> WriteQirFile(QirFileKind kind,
                                               const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& sections);

}  // namespace tavor::qir
