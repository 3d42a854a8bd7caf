/*
 * Reads, measures and builds message texts as little-endian 16-bit units. The cursor hands out one
 * item per call and moves its position only past a complete item; measuring runs it until the end
 * item and takes its position. The writer appends units to a byte buffer that Finish closes with
 * the end unit and hands over.
 */
#include "assets/text/qir/TaggedText.h"

#include <string>
#include <utility>

namespace tavor::qir {

std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t at) {
    const std::uint16_t lo = at < bytes.size() ? bytes[at] : 0;
    const std::uint16_t hi = at + 1 < bytes.size() ? bytes[at + 1] : 0;
    return static_cast<std::uint16_t>(lo | (hi << 8));
}

Result<TextItem> TaggedTextCursor::Next() {
    TextItem item;
    item.offset = _pos;
    if (_ended) return item;
    // An error leaves the position where it was, so calling again gives the same error. The
    // subtraction cannot wrap, because the position never passes the size.
    if (_text.size() - _pos < 2) {
        return MakeError(ResultCode::Truncated, "ends without its 0x0000 end unit", "text", _pos);
    }
    const char16_t unit = ReadU16(_text, _pos);
    if (unit == kTextEnd) {
        _pos += 2;
        _ended = true;
        return item;
    }
    if (unit == ShiftIn) {
        _pos += 2;
        item.kind = TextItem::Kind::ShiftIn;
        return item;
    }
    if (unit != ShiftOut) {
        _pos += 2;
        item.kind = TextItem::Kind::Char;
        item.unit = unit;
        return item;
    }
    if (_text.size() - _pos < kTagHeaderBytes) {
        return MakeError(ResultCode::Truncated, "tag header runs past the end of the text", "text", _pos);
    }
    item.kind = TextItem::Kind::Tag;
    item.group = ReadU16(_text, _pos + 2);
    item.tag = ReadU16(_text, _pos + 4);
    const std::size_t size = ReadU16(_text, _pos + 6);
    // The header check above keeps this subtraction from wrapping. In a 20-byte text with a tag at
    // 4, 8 bytes are left for parameters: a size of 8 fits, 9 fails.
    if (_text.size() - _pos - kTagHeaderBytes < size) {
        return MakeError(ResultCode::Truncated,
                         "tag parameters (" + std::to_string(size) + " bytes) run past the end of the text", "text",
                         _pos + 6);
    }
    // A view into the caller's bytes, not a copy: they must outlive the item.
    item.params = _text.subspan(_pos + kTagHeaderBytes, size);
    _pos += kTagHeaderBytes + size;
    return item;
}

Result<std::size_t> MeasureTaggedText(std::span<const std::uint8_t> bytes) {
    TaggedTextCursor cursor(bytes);
    for (;;) {
        auto item = cursor.Next();
        if (!item) return item.Error();
        if (item->kind == TextItem::Kind::End) return cursor.Position();
    }
}

void TaggedTextWriter::Unit(std::uint16_t unit) {
    _bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    _bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
}

bool TaggedTextWriter::Char(char16_t unit) {
    if (IsControlUnit(unit)) return false;
    Unit(unit);
    return true;
}

bool TaggedTextWriter::Chars(std::u16string_view text) {
    for (const char16_t u : text) {
        // The whole string is checked before anything is written, so a refusal leaves no partial
        // text.
        if (IsControlUnit(u)) return false;
    }
    for (const char16_t u : text) Unit(u);
    return true;
}

bool TaggedTextWriter::Tag(std::uint16_t group, std::uint16_t tag, std::span<const std::uint8_t> params) {
    if (params.size() > 0xFFFF) return false;
    Unit(ShiftOut);
    Unit(group);
    Unit(tag);
    Unit(static_cast<std::uint16_t>(params.size()));
    _bytes.insert(_bytes.end(), params.begin(), params.end());
    return true;
}

std::vector<std::uint8_t> TaggedTextWriter::Finish() {
    Unit(kTextEnd);
    return std::exchange(_bytes, {});
}

}  // namespace tavor::qir
