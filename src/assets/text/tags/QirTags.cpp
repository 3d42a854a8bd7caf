/*
 * Decodes the raw parameter bytes of message tags, reading numbers at fixed offsets through
 * ReadU16 and variable-length text through Cut, and tells which custom tags stand for a
 * placeholder.
 */
#include "assets/text/tags/QirTags.h"

#include <algorithm>

#include "assets/text/Utf16.h"
#include "assets/text/qir/TaggedText.h"

namespace tavor::qir {
namespace {

// `count` bytes from `at`, cut at the end of the parameters.
std::span<const std::uint8_t> Cut(std::span<const std::uint8_t> params, std::size_t at, std::size_t count) {
    // This test also keeps params.size() - at from wrapping around, since both are unsigned.
    if (at >= params.size()) return {};
    return params.subspan(at, std::min(count, params.size() - at));
}

}  // namespace

RubyTagInfo RubyTagInfo::From(std::span<const std::uint8_t> params) {
    RubyTagInfo info;
    info.ParentLength = ReadU16(params, 0);
    // Two u16 fields fill bytes 0 to 3, so the text starts at 4. With 8 bytes in all and a count
    // of 6, Cut yields 4 bytes.
    info.Ruby = Utf16FromBytes(Cut(params, 4, ReadU16(params, 2)));
    return info;
}

FontTagInfo FontTagInfo::From(std::span<const std::uint8_t> params) { return {ReadU16(params, 0)}; }

SizeTagInfo SizeTagInfo::From(std::span<const std::uint8_t> params) { return {ReadU16(params, 0)}; }

ColorTagInfo ColorTagInfo::From(std::span<const std::uint8_t> params) {
    ColorTagInfo info;
    // The byte count alone picks the form; sizes other than 4 and 2 leave Index 0 and HasColor
    // false.
    if (params.size() == 4) {
        info.Color = {params[0], params[1], params[2], params[3]};
        info.HasColor = true;
    } else if (params.size() == 2) {
        info.Index = ReadU16(params, 0);
    }
    return info;
}

TimeDateTagInfo TimeDateTagInfo::From(const CustomTagInfo& info) {
    return {Utf16FromBytes(Cut(info.Params, 2, ReadU16(info.Params, 0)))};
}

bool IsPlaceholderTag(const CustomTagInfo& info) {
    if (info.TagGroup == static_cast<std::uint16_t>(QirTagGroup::Number)) {
        return info.Tag <= static_cast<std::uint16_t>(QirTagNumber::Second);
    }
    if (info.TagGroup == static_cast<std::uint16_t>(QirTagGroup::String)) {
        // Relies on the enum's numbering: 0 to 2 pass, while Lowercase (3) has no Var and stays
        // out.
        return info.Tag <= static_cast<std::uint16_t>(QirTagString::SNSName);
    }
    return false;
}

std::uint16_t PlaceholderVar(const CustomTagInfo& info) { return ReadU16(info.Params, 0); }

}  // namespace tavor::qir
