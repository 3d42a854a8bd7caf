/*
 * Drives a cursor over a tagged text and turns what it yields into calls on the subclass. Group 0
 * tags are decoded into their own info types, while tags of other groups reach ProcessCustomTag
 * with raw parameters. An error from the cursor or from a system tag ends the walk at once and
 * goes back to the caller.
 */
#include "assets/text/tags/TagProcessorBase.h"

#include <string>

namespace tavor::qir {

Result<void> TagProcessorBase::Process(TaggedText text) {
    TaggedTextCursor cursor(text);
    for (;;) {
        auto item = cursor.Next();
        if (!item) return item.Error();
        switch (item->kind) {
            case TextItem::Kind::End: ProcessEnd(); return {};
            // Shift-in items are dropped, so no operation hears of them.
            case TextItem::Kind::ShiftIn: break;
            case TextItem::Kind::Char: ProcessChar(item->unit); break;
            case TextItem::Kind::Tag:
                if (auto r = ProcessTag(item->group, item->tag, item->params, item->offset); !r) return r;
                break;
        }
    }
}

void TagProcessorBase::Process(std::u16string_view plainText) {
    for (const char16_t c : plainText) ProcessChar(c);
}

Result<void> TagProcessorBase::ProcessTag(std::uint16_t group, std::uint16_t tag,
                                          std::span<const std::uint8_t> params, std::size_t offset) {
    if (group == kSystemTagGroup) return ProcessSystemTag(tag, params, offset);
    // The parameters are copied into the info's own vector, so it does not point into the text.
    // Group and number are passed on unchecked, unlike those of system tags.
    ProcessCustomTag(CustomTagInfo{group, tag, {params.begin(), params.end()}});
    return {};
}

Result<void> TagProcessorBase::ProcessSystemTag(std::uint16_t tag, std::span<const std::uint8_t> params,
                                                std::size_t offset) {
    switch (tag) {
        case kRubyTag: ProcessRubyTag(RubyTagInfo::From(params)); return {};
        case kFontTag: ProcessFontTag(FontTagInfo::From(params)); return {};
        case kSizeTag: ProcessSizeTag(SizeTagInfo::From(params)); return {};
        case kColorTag: ProcessColorTag(ColorTagInfo::From(params)); return {};
        case kPageBreakTag: ProcessPageBreakTag({}); return {};
        default:
            // The offset is passed down through both tag methods just for this error, to place the
            // tag in the text.
            return MakeError(ResultCode::Unsupported, "Unkwon System Tag ID : " + std::to_string(tag), "text", offset);
    }
}

}  // namespace tavor::qir
