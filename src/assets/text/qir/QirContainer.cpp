/*
 * Parses and builds the container of named sections, and reads or writes the little-endian values
 * inside a section. On the way in, ReadQirSections checks header and table and yields sections
 * that view the caller's bytes; QirByteReader then walks one section, keeping its position, its
 * first error and the path of the element being read. Reads after a failure yield zero or empty
 * values, so parsing code can run on and test for failure at the end. On the way out,
 * QirByteWriter collects bytes and WriteQirFile puts the finished sections behind a computed
 * table.
 */
#include "assets/text/qir/QirContainer.h"

#include <algorithm>
#include <cstring>

#include "assets/text/Utf16.h"

namespace tavor::qir {
namespace {

// Builds the value byte by byte, so the host's byte order and alignment do not matter. There is no
// bounds check: the caller must know that four bytes exist at `at`.
std::uint32_t LoadU32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint16_t LoadU16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

bool IsSectionNameChar(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Keeps error texts printable and unambiguous: bytes outside 0x20 to 0x7E, the quote and the
// backslash become \x and two hex digits, so 41 00 5C 42 gives 'A\x00\x5cB'.
std::string Quoted(std::span<const std::uint8_t> bytes) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (const auto b : bytes) {
        if (b >= 0x20 && b < 0x7F && b != '\\' && b != '\'') {
            out += static_cast<char>(b);
        } else {
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return "'" + out + "'";
}

}  // namespace

std::array<char, 4> QirMagic(QirFileKind kind) {
    switch (kind) {
        case QirFileKind::Message: return {'T', 'Q', 'M', 'S'};
        case QirFileKind::Project: return {'T', 'Q', 'P', 'J'};
        case QirFileKind::Flow: return {'T', 'Q', 'F', 'L'};
    }
    return {};
}

const char* QirKindName(QirFileKind kind) {
    switch (kind) {
        case QirFileKind::Message: return "message";
        case QirFileKind::Project: return "project";
        case QirFileKind::Flow: return "flowchart";
    }
    return "unknown";
}

std::optional<QirFileKind> QirKindOf(std::span<const std::uint8_t> file) {
    // The comparison below reads four bytes, so shorter data has no kind, even when it begins like
    // a magic.
    if (file.size() < 4) return std::nullopt;
    for (const auto kind : {QirFileKind::Message, QirFileKind::Project, QirFileKind::Flow}) {
        if (std::memcmp(file.data(), QirMagic(kind).data(), 4) == 0) return kind;
    }
    return std::nullopt;
}

// The checks run from the front of the file, later ones relying on earlier ones, and the first
// failure returns at once. The sections are views, so the bytes behind `file` must outlive them.
Result<std::vector<QirSection>> ReadQirSections(std::span<const std::uint8_t> file, QirFileKind kind) {
    const std::string what = std::string("a ") + QirKindName(kind) + " file";
    if (file.size() < kQirHeaderBytes) {
        return MakeError(ResultCode::Truncated,
                         "needs " + std::to_string(kQirHeaderBytes) + " bytes, the data holds " +
                             std::to_string(file.size()),
                         "header", 0);
    }
    const auto magic = QirMagic(kind);
    if (std::memcmp(file.data(), magic.data(), 4) != 0) {
        return MakeError(ResultCode::Malformed, Quoted(file.first(4)) + " does not start " + what, "magic", 0);
    }
    const std::uint16_t version = LoadU16(file, 4);
    if (version != kQirFormatVersion) {
        return MakeError(ResultCode::Unsupported,
                         std::to_string(version) + " is not supported (only " + std::to_string(kQirFormatVersion) + ")",
                         "version", 4);
    }
    const std::uint16_t count = LoadU16(file, 6);
    if (count > kQirMaxSections) {
        return MakeError(ResultCode::OutOfRange,
                         std::to_string(count) + " above " + std::to_string(kQirMaxSections), "sectionCount", 6);
    }
    const std::uint32_t fileSize = LoadU32(file, 8);
    // The stored size must match exactly. A larger one, say 100 with 80 bytes held, means the data
    // was cut off (Truncated); a smaller one means there are extra bytes (Malformed).
    if (fileSize != file.size()) {
        return MakeError(fileSize > file.size() ? ResultCode::Truncated : ResultCode::Malformed,
                         "says " + std::to_string(fileSize) + " bytes, the data holds " + std::to_string(file.size()),
                         "fileSize", 8);
    }
    if (LoadU32(file, 12) != 0) return MakeError(ResultCode::Malformed, "is not 0", "reserved", 12);
    // Section data may begin only where the table ends: two sections give 16 + 12 * 2 = 40. The
    // test that follows keeps the loop's table reads inside the file.
    const std::size_t tableEnd = kQirHeaderBytes + kQirSectionEntryBytes * count;
    if (tableEnd > file.size()) {
        return MakeError(ResultCode::Truncated, "of " + std::to_string(count) + " sections runs past the end of the file",
                         "sectionTable", kQirHeaderBytes);
    }
    std::vector<QirSection> sections;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kQirHeaderBytes + kQirSectionEntryBytes * i;
        const std::string field = "sections[" + std::to_string(i) + "]";
        const auto nameBytes = file.subspan(at, 4);
        if (!std::all_of(nameBytes.begin(), nameBytes.end(), IsSectionNameChar)) {
            return MakeError(ResultCode::Malformed, Quoted(nameBytes) + " is not four capital letters or digits",
                             field + ".name", at);
        }
        std::string name(nameBytes.begin(), nameBytes.end());
        // FindSection returns the first match, so a second section of the same name could never be
        // reached by name.
        if (FindSection(sections, name)) {
            return MakeError(ResultCode::Malformed, "'" + name + "' appears twice", field + ".name", at);
        }
        const std::uint64_t offset = LoadU32(file, at + 4);
        const std::uint64_t size = LoadU32(file, at + 8);
        // An offset equal to the file size is accepted, which lets an empty section stand at the
        // very end. One below tableEnd would point into the header or table.
        if (offset < tableEnd || offset > file.size()) {
            return MakeError(ResultCode::OutOfRange,
                             std::to_string(offset) + " lies outside the section data (" + std::to_string(tableEnd) +
                                 " to " + std::to_string(file.size()) + ")",
                             field + ".offset", at + 4);
        }
        // The offset is already known not to exceed the file size, so the subtraction cannot wrap.
        // At offset 40 in a 50-byte file, a size of 10 passes and 11 fails.
        if (size > file.size() - offset) {
            return MakeError(ResultCode::Truncated,
                             std::to_string(size) + " bytes from offset " + std::to_string(offset) +
                                 " run past the end of the file",
                             field + ".size", at + 8);
        }
        sections.push_back(QirSection{std::move(name), static_cast<std::size_t>(offset),
                                      file.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(size))});
    }
    return sections;
}

// The pointer aims into the vector, so it must not be used after the vector grows or ends.
const QirSection* FindSection(const std::vector<QirSection>& sections, std::string_view name) {
    for (const auto& s : sections) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

Result<const QirSection*> RequireSection(const std::vector<QirSection>& sections, std::string_view name) {
    if (const auto* s = FindSection(sections, name)) return s;
    return MakeError(ResultCode::NotFound, "is missing", "section " + std::string(name), kQirHeaderBytes);
}

// ---- QirByteReader -----------------------------------------------------------------

QirByteReader::Element::Element(QirByteReader& reader, const char* name, std::size_t index) : _reader(reader) {
    // The name pointer is stored without copying its text, so it must stay valid while the element
    // is on the path, as a string literal does.
    _reader._path.emplace_back(name, index);
}

// Drops the last path entry, whichever object pushed it, so elements must end in the reverse order
// of their creation, as nested scopes do.
QirByteReader::Element::~Element() { _reader._path.pop_back(); }

// Nested elements join from the outside in: section TAGS with path entries groups 2 and tags 0 and
// field name gives TAGS.groups[2].tags[0].name. A null or empty field ends the name at the
// element.
std::string QirByteReader::FieldName(const char* field) const {
    std::string out = _section;
    for (const auto& [name, index] : _path) {
        out += '.';
        out += name;
        out += "[" + std::to_string(index) + "]";
    }
    if (field && *field) {
        out += '.';
        out += field;
    }
    return out;
}

// The field name is built at once, while the path still holds the elements being read; their
// destructors will have removed them by the time the error is fetched.
void QirByteReader::Fail(ResultCode code, const char* field, std::string text, std::size_t fileOffset) {
    if (!_error) _error = MakeError(code, std::move(text), FieldName(field), fileOffset);
}

// Decides whether `n` bytes can be read but does not step over them; the caller advances after
// true. On a shortage the error takes the current offset before the position jumps to the end.
bool QirByteReader::Take(std::size_t n, const char* field) {
    if (_error) return false;
    if (Remaining() < n) {
        Fail(ResultCode::Truncated, field, "runs past the end of section " + _section, FileOffset());
        _pos = _data.size();
        return false;
    }
    return true;
}

std::uint8_t QirByteReader::U8(const char* field) {
    if (!Take(1, field)) return 0;
    return _data[_pos++];
}

std::uint16_t QirByteReader::U16(const char* field) {
    if (!Take(2, field)) return 0;
    const auto v = LoadU16(_data, _pos);
    _pos += 2;
    return v;
}

std::uint32_t QirByteReader::U32(const char* field) {
    if (!Take(4, field)) return 0;
    const auto v = LoadU32(_data, _pos);
    _pos += 4;
    return v;
}

std::int32_t QirByteReader::S32(const char* field) { return static_cast<std::int32_t>(U32(field)); }

std::span<const std::uint8_t> QirByteReader::Bytes(std::size_t n, const char* field) {
    if (!Take(n, field)) return {};
    const auto out = _data.subspan(_pos, n);
    _pos += n;
    return out;
}

std::string_view QirByteReader::Name(const char* field) {
    // Saved before the count is read, so that a bad length or bad text is reported at the start of
    // the field. Text running past the section is reported by Bytes, at the first text byte.
    const std::size_t at = FileOffset();
    const std::size_t size = U16(field);
    const auto bytes = Bytes(size, field);
    // An empty name is valid, so a failure has to be asked for and cannot be told from the size.
    if (Failed()) return {};
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.size() > kMaxNameBytes) {
        Fail(ResultCode::OutOfRange, field,
             std::to_string(text.size()) + " bytes above " + std::to_string(kMaxNameBytes), at);
        return {};
    }
    if (!IsValidUtf8(text) || text.find('\0') != std::string_view::npos) {
        Fail(ResultCode::Malformed, field, "is not UTF-8 without NUL", at);
        return {};
    }
    return text;
}

std::uint32_t QirByteReader::Count(const char* field, std::size_t minRecordBytes, std::uint32_t max) {
    const std::size_t at = FileOffset();
    const std::uint32_t n = U32(field);
    if (Failed()) return 0;
    if (n > max) {
        Fail(ResultCode::OutOfRange, field, std::to_string(n) + " above " + std::to_string(max), at);
        return 0;
    }
    // Dividing avoids a product that could overflow. With 20 bytes left and records of at least
    // 12, 20 / 12 = 1, so a count of 2 fails. A minimum of 0 skips the test and the division by
    // zero.
    if (minRecordBytes != 0 && n > Remaining() / minRecordBytes) {
        Fail(ResultCode::OutOfRange, field,
             std::to_string(n) + " records of at least " + std::to_string(minRecordBytes) + " bytes do not fit the " +
                 std::to_string(Remaining()) + " bytes left",
             at);
        return 0;
    }
    return n;
}

void QirByteReader::ExpectEnd() {
    if (!Failed() && Remaining() != 0) {
        // Leftover bytes belong to the section and not to an element, so the error names the
        // section alone. No Element may be alive here, since its destructor would pop from the
        // emptied path.
        _path.clear();
        Fail(ResultCode::Malformed, nullptr, "has " + std::to_string(Remaining()) + " bytes after its last record",
             FileOffset());
    }
}

// ---- Writing ---------------------------------------------------------------------------

void QirByteWriter::U16(std::uint16_t v) {
    _out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    _out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void QirByteWriter::U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) _out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

bool QirByteWriter::Name(std::string_view name) {
    // A size of 65536 would be stored as 0 in the u16 count. The reader's lower limit of
    // kMaxNameBytes is not applied here; CheckName does that.
    if (name.size() > 0xFFFF) return false;
    U16(static_cast<std::uint16_t>(name.size()));
    Bytes(std::span(reinterpret_cast<const std::uint8_t*>(name.data()), name.size()));
    return true;
}

// Applies the same length and text rules as QirByteReader::Name, so the two must change together
// or written names may not read back.
Result<void> CheckName(std::string_view name, const std::string& field) {
    if (name.size() > kMaxNameBytes) {
        return MakeError(ResultCode::OutOfRange,
                         std::to_string(name.size()) + " bytes above " + std::to_string(kMaxNameBytes), field);
    }
    if (!IsValidUtf8(name) || name.find('\0') != std::string_view::npos) {
        return MakeError(ResultCode::Malformed, "is not UTF-8 without NUL", field);
    }
    return {};
}

Result<std::vector<std::uint8_t>> WriteQirFile(
    QirFileKind kind, const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& sections) {
    // Summed in 64 bits so that an oversized total is noticed; once the test below has passed, the
    // casts to 32 bits lose nothing.
    std::uint64_t total = kQirHeaderBytes + kQirSectionEntryBytes * sections.size();
    for (const auto& [name, bytes] : sections) total += bytes.size();
    if (total > 0xFFFFFFFFu || sections.size() > kQirMaxSections) {
        return MakeError(ResultCode::OutOfRange, "would be " + std::to_string(total) + " bytes, above the 32-bit sizes",
                         "file");
    }
    QirByteWriter out;
    const auto magic = QirMagic(kind);
    out.Bytes(std::span(reinterpret_cast<const std::uint8_t*>(magic.data()), 4));
    out.U16(kQirFormatVersion);
    out.U16(static_cast<std::uint16_t>(sections.size()));
    out.U32(static_cast<std::uint32_t>(total));
    out.U32(0);
    // Runs ahead of the bytes written: sections of 10 and 5 bytes get offsets 40 and 50, and the
    // file size is 55.
    std::uint32_t offset = static_cast<std::uint32_t>(kQirHeaderBytes + kQirSectionEntryBytes * sections.size());
    for (const auto& [name, bytes] : sections) {
        // Exactly four bytes are copied, so callers must pass names of four characters;
        // ReadQirSections accepts only capital letters and digits.
        out.Bytes(std::span(reinterpret_cast<const std::uint8_t*>(name.data()), 4));
        out.U32(offset);
        out.U32(static_cast<std::uint32_t>(bytes.size()));
        offset += static_cast<std::uint32_t>(bytes.size());
    }
    // Must follow the same order as the table loop, because the offsets were added up in that
    // order.
    for (const auto& [name, bytes] : sections) out.Bytes(bytes);
    // Bytes() returns a reference to the writer's buffer, so without the move the whole file would
    // be copied.
    return std::move(out.Bytes());
}

}  // namespace tavor::qir
