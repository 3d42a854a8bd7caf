#pragma once
// The encoding of a message text: 16-bit little-endian units.
// - 0x0000 ends the text.
// - 0x000E (ShiftOut) opens a tag: a 16-bit group, a 16-bit tag number, a
//   16-bit parameter size P in bytes, then P parameter bytes; the text goes
//   on after them (P may be odd: units are read byte-wise).
// - 0x000F (ShiftIn) is skipped.
// - Any other unit is a character.
//
// TaggedTextCursor walks such a text inside a bounded byte span and never
// reads outside it: a text that ends inside a unit or a tag, or without its
// end unit, gives a Truncated error naming the offset in the span.
// TaggedTextWriter builds one.
//
// Threading: plain values.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "foundation/Result.h"

namespace tavor::qir {

inline constexpr char16_t kTextEnd = 0x0000;
inline constexpr char16_t ShiftOut = 0x000E;
inline constexpr char16_t ShiftIn = 0x000F;
// Unit, group, tag number and parameter size.
inline constexpr std::size_t kTagHeaderBytes = 8;

// A tagged text: its bytes from the first unit through the end unit.
using TaggedText = std::span<const std::uint8_t>;

struct TextItem {
    enum class Kind { Char, Tag, ShiftIn, End };
    Kind kind = Kind::End;
    // Kind::Char.
    char16_t unit = 0;
    // Kind::Tag.
    std::uint16_t group = 0;
    std::uint16_t tag = 0;
    std::span<const std::uint8_t> params;
    // Where the item starts in the text.
    std::size_t offset = 0;
};

class TaggedTextCursor {
public:
    explicit TaggedTextCursor(TaggedText text) : _text(text) {}

    // The next item. After the end unit, End again.
    Result<TextItem> Next();
    // Bytes taken so far; after End, the size of the text with its end unit.
    std::size_t Position() const { return _pos; }

private:
    TaggedText _text;
    std::size_t _pos = 0;
    bool _ended = false;
};

// Little-endian u16 at `at` inside `bytes`; bytes past the end read as 0.
std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t at);

// The size in bytes of the text at the start of `bytes`, its end unit
// included; an error when the text does not end inside `bytes`.
Result<std::size_t> MeasureTaggedText(std::span<const std::uint8_t> bytes);

// True for the units a text cannot carry as characters.
inline bool IsControlUnit(char16_t unit) { return unit == kTextEnd || unit == ShiftOut || unit == ShiftIn; }

class TaggedTextWriter {
public:
    // A control unit (see IsControlUnit) is refused: false, nothing written.
    bool Char(char16_t unit);
    bool Chars(std::u16string_view text);
    // False (nothing written) for parameters of more than 65535 bytes.
    bool Tag(std::uint16_t group, std::uint16_t tag, std::span<const std::uint8_t> params = {});
    void ShiftInUnit() { Unit(ShiftIn); }
    // The text with its end unit; the writer starts empty again.
    std::vector<std::uint8_t> Finish();

private:
    void Unit(std::uint16_t unit);
    std::vector<std::uint8_t> _bytes;
};

}  // namespace tavor::qir
