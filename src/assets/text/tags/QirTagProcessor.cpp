/*
 * Builds display text from a tagged message in one UTF-16 buffer, then finishes it in a second
 * step. While the text is processed, the handlers append characters and markup, and note buffer
 * positions for lower-casing and skill values. ProcessEnd applies those notes, since both the next
 * character and the final positions are known only then. The result is converted to UTF-8 on
 * demand, and the size and date functions work on UTF-8 text by search and replace, the latter
 * with the patterns recorded during processing.
 */
#include "assets/text/tags/QirTagProcessor.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "assets/text/Utf16.h"
#include "foundation/logging/CLog.h"

namespace tavor::qir {
namespace {

// Widens each char by itself, which is correct for ASCII only.
std::u16string Ascii(std::string_view text) { return {text.begin(), text.end()}; }

// Two lower-case hex digits.
std::u16string Hex2(std::uint8_t v) {
    static const char16_t* digits = u"0123456789abcdef";
    return {digits[v >> 4], digits[v & 15]};
}

// Every `from` replaced by `to`, left to right, without overlaps.
std::u16string ReplaceAll(std::u16string text, std::u16string_view from, std::u16string_view to) {
    for (std::size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The date pattern a tag writes, in the usual letters: "YY" -> "yy",
// "DD" -> "dd", "hh" -> "HH".
std::u16string ConvertDatePattern(std::u16string pattern) {
    // FormatDateTime writes "Y" and "D" as plain characters and reads "h" as the 12-hour clock, so
    // these pairs must be changed first. Letters are replaced in twos: "YYYY" becomes "yyyy",
    // while a single "Y" stays.
    pattern = ReplaceAll(std::move(pattern), u"YY", u"yy");
    pattern = ReplaceAll(std::move(pattern), u"DD", u"dd");
    return ReplaceAll(std::move(pattern), u"hh", u"HH");
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// N x fontSize x 0.01f truncated toward zero, with N the digits; none for
// no digits or more than 9 (left unconverted), which keeps the product
// inside 64 bits.
std::optional<std::int64_t> AbsoluteSize(std::string_view digits, int fontSize) {
    if (digits.empty() || digits.size() > 9) return std::nullopt;
    std::int64_t n = 0;
    for (const char c : digits) n = n * 10 + (c - '0');
    const std::int64_t product = n * fontSize;
    // For 75 at font size 33 the product is 2475, scaled to 24.75 and cut to 24.
    const float scaled = static_cast<float>(product) * 0.01f;
    const float truncated = std::trunc(scaled);
    constexpr auto kMax = static_cast<float>(std::numeric_limits<std::int32_t>::max());
    constexpr auto kMin = static_cast<float>(std::numeric_limits<std::int32_t>::min());
    // As a float the 32-bit maximum rounds up to 2147483648, so the comparison must include
    // equality to keep that value out.
    if (truncated >= kMax) return std::numeric_limits<std::int32_t>::max();
    if (truncated <= kMin) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int64_t>(truncated);
}

}  // namespace

QirTagProcessor::QirTagProcessor(TaggedText text) {
    // The class is final and its members are already set up here, so virtual calls made by Process
    // reach the handlers below. On failure, what was appended so far stays in the buffer.
    if (auto r = Process(text); !r) _lastError = r.Error();
}

const std::string& QirTagProcessor::RichText() const {
    if (_richTextStale) {
        _richText = Utf16ToUtf8(_builder);
        _richTextStale = false;
    }
    return _richText;
}

std::string QirTagProcessor::GetRichText(int fontSize) const { return ConvertToRichText(RichText(), fontSize); }

std::string QirTagProcessor::ConvertToRichText(std::string_view text, int fontSize) {
    static constexpr std::string_view kOpen = "<size=";
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    std::size_t from = 0;
    for (std::size_t at = text.find(kOpen); at != std::string_view::npos; at = text.find(kOpen, from)) {
        const std::size_t first = at + kOpen.size();
        std::size_t end = first;
        while (end < text.size() && IsDigit(text[end])) ++end;
        const auto size = text.substr(end, 2) == "%>" ? AbsoluteSize(text.substr(first, end - first), fontSize)
                                                      : std::nullopt;
        // Resumes just behind this "<", so a tag that is not converted is passed over without
        // being copied yet. It goes out unchanged with the next copied stretch, because only a
        // conversion moves `copied`.
        from = at + 1;
        if (!size) continue;
        out.append(text.substr(copied, at - copied));
        out += "<size=" + std::to_string(*size) + ">";
        copied = from = end + 2;
    }
    out.append(text.substr(copied));
    return out;
}

void QirTagProcessor::Append(std::u16string_view text) {
    _builder.append(text);
    _richTextStale = true;
}

void QirTagProcessor::ProcessChar(char16_t c) { Append(std::u16string_view(&c, 1)); }

void QirTagProcessor::ProcessSizeTag(const SizeTagInfo& info) {
    if (_inSize) Append(u"</size>");
    // Sizes do not nest: the open one was closed above, and 100 leaves none open, so the next size
    // tag writes no stray closing tag.
    _inSize = info.Size != 100;
    if (_inSize) Append(u"<size=" + Ascii(std::to_string(info.Size)) + u"%>");
}

void QirTagProcessor::ProcessColorTag(const ColorTagInfo& info) {
    if (_inColor) Append(u"</color>");
    const auto& c = info.Color;
    _inColor = info.HasColor && !(c.R == 0 && c.G == 0 && c.B == 0 && c.A == 255);
    if (_inColor) Append(u"<color=#" + Hex2(c.R) + Hex2(c.G) + Hex2(c.B) + Hex2(c.A) + u">");
}

void QirTagProcessor::ProcessPageBreakTag(const PageBreakTagInfo&) { Append(u"\n"); }

void QirTagProcessor::ProcessCustomTag(const CustomTagInfo& info) {
    if (IsPlaceholderTag(info)) {
        Append(u"{" + Ascii(std::to_string(PlaceholderVar(info))) + u"}");
    } else if (info.Is(QirTagGroup::String, static_cast<std::uint16_t>(QirTagString::Lowercase))) {
        // The current length is the index the next appended unit will get: after "abc" the marker
        // is 3.
        _lowercaseTagList.push_back(_builder.size());
    } else if (info.Is(QirTagGroup::Skill, static_cast<std::uint16_t>(QirTagSkill::ConditionValue))) {
        // A later condition tag replaces the earlier marker, whereas reward markers add up.
        _skillConditionData = SkillValueData{_builder.size()};
    } else if (info.Is(QirTagGroup::Skill, static_cast<std::uint16_t>(QirTagSkill::RewardValue))) {
        _skillRewardData.push_back(SkillValueData{_builder.size()});
    } else if (info.Is(QirTagGroup::Time, static_cast<std::uint16_t>(QirTagTime::Date))) {
        const auto pattern = TimeDateTagInfo::From(info).UTC;
        // Both forms are kept in UTF-8: the original to find the place in a text, the converted
        // one to format the date put there.
        _dateDataList.push_back({Utf16ToUtf8(pattern), Utf16ToUtf8(ConvertDatePattern(pattern))});
        Append(pattern);
    }
}

void QirTagProcessor::ProcessEnd() {
    for (const auto at : _lowercaseTagList) {
        // Must run before the skill placeholders go in, since they would shift these positions. A
        // tag with nothing written after it has a marker equal to the length and is skipped.
        if (at < _builder.size()) _builder[at] = ToLowerUnit(_builder[at]);
    }
    _lowercaseTagList.clear();
    InsertSkillPlaceholders();
    _richTextStale = true;
}

// Markers hold positions in the text as it was before any insertion; each
// insertion moves the markers behind it by the 3 units of "{n}". Reward
// markers are in text order, so reward i lies behind the i rewards before
// it.
void QirTagProcessor::InsertSkillPlaceholders() {
    if (_skillConditionData) {
        const std::size_t condition = _skillConditionData->strIndex;
        _builder.insert(condition, u"{0}");
        for (std::size_t i = 0; i < _skillRewardData.size(); ++i) {
            // With the condition at 5 and rewards at 2 and 8, "{0}" goes in at 5, the first "{1}"
            // at 2, and the second at 8 + 3 + 3 = 14, behind both earlier insertions.
            std::size_t at = _skillRewardData[i].strIndex + 3 * i;
            if (_skillRewardData[i].strIndex > condition) at += 3;
            _builder.insert(at, u"{1}");
        }
        return;
    }
    for (std::size_t i = 0; i < _skillRewardData.size(); ++i) {
        _builder.insert(_skillRewardData[i].strIndex + 3 * i, u"{0}");
    }
}

std::optional<std::string> QirTagProcessor::GetDateText(std::string_view text, LocalDateTime date) const {
    if (_dateDataList.size() != 1) return std::nullopt;
    const auto& pattern = _dateDataList[0];
    // An empty pattern marks no place for the date.
    if (pattern.tagStr_original.empty() || text.find(pattern.tagStr_original) == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string formatted = FormatDateTime(date, pattern.tagStr_converted);
    std::string out;
    std::size_t copied = 0;
    // The search goes on in the input, never in the output, so an inserted date is not itself
    // searched for the pattern.
    for (std::size_t at = text.find(pattern.tagStr_original); at != std::string_view::npos;
         at = text.find(pattern.tagStr_original, copied)) {
        out.append(text.substr(copied, at - copied));
        out += formatted;
        copied = at + pattern.tagStr_original.size();
    }
    out.append(text.substr(copied));
    return out;
}

std::optional<std::string> QirTagProcessor::GetDateText(std::string_view text,
                                                        std::span<const LocalDateTime> dates) const {
    // Fewer than two patterns give none without a warning; only a differing count is logged.
    if (_dateDataList.size() < 2) return std::nullopt;
    if (dates.size() != _dateDataList.size()) {
        CLog::WRN("dateTime.Length != dateDataCount");
        return std::nullopt;
    }
    std::string out;
    std::size_t copied = 0;
    for (std::size_t i = 0; i < dates.size(); ++i) {
        const auto& pattern = _dateDataList[i];
        if (pattern.tagStr_original.empty()) return std::nullopt;
        // Searching from the end of the previous match ties the dates to text order. If the
        // patterns appear in another order, the search fails and the partly built output is
        // dropped.
        const auto at = text.find(pattern.tagStr_original, copied);
        if (at == std::string_view::npos) return std::nullopt;
        out.append(text.substr(copied, at - copied));
        out += FormatDateTime(dates[i], pattern.tagStr_converted);
        copied = at + pattern.tagStr_original.size();
    }
    out.append(text.substr(copied));
    return out;
}

}  // namespace tavor::qir
