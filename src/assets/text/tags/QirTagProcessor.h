#pragma once
// The game's tag processor: turns a tagged message text into the text the
// screens show.
//
// - Number and name tags become composite-format placeholders "{Var}".
// - Colour tags become "<color=#rrggbbaa>" (lower-case hex) after closing an
//   open colour; opaque black only closes. A colour tag that carries a
//   table index instead of R, G, B, A only closes too: the processor has no
//   colour table, and an all-zero colour would hide the text.
// - Size tags become relative "<size=N%>" after closing an open size; 100 %
//   only closes. GetRichText / ConvertToRichText make them absolute for a
//   font size. Open colours and sizes are not closed at the end.
// - A page break becomes "\n"; ruby, font and sprite tags write nothing.
// - A lower-case tag lower-cases the character written next; skill tags
//   mark where the condition value ("{0}") and the reward values ("{1}", or
//   "{0}" without a condition) go; a date tag writes its pattern, which
//   GetDateText later replaces with a date.
//
// Texts are built in UTF-16 units (positions count units) and handed out as
// UTF-8. A processor keeps its result; it never refers back to the text it
// ran over.
//
// Threading: main thread only (GetDateText logs a warning through CLog).
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assets/text/tags/DateFormat.h"
#include "assets/text/tags/TagProcessorBase.h"

namespace tavor::qir {

struct TimeDateData {
    // The pattern as written in the text ("YYYY/MM/DD hh:mm").
    std::string tagStr_original;
    // The pattern used for formatting ("yyyy/MM/dd HH:mm").
    std::string tagStr_converted;
};

struct SkillValueData {
    // A position in the built text, in UTF-16 units.
    std::size_t strIndex = 0;
    friend bool operator==(const SkillValueData&, const SkillValueData&) = default;
};

class QirTagProcessor final : public TagProcessorBase {
public:
    QirTagProcessor() = default;
    // Processes the text at once; a failure is kept in LastError.
    explicit QirTagProcessor(TaggedText text);

    // Processing of the constructor's text stopped with this error.
    const std::optional<ResultError>& LastError() const { return _lastError; }

    // The built text.
    const std::string& RichText() const;
    // The built text with sizes made absolute for `fontSize`.
    std::string GetRichText(int fontSize) const;
    // Every "<size=N%>" becomes "<size=M>" with M the integer product
    // N x fontSize times 0.01 in single precision, truncated toward zero
    // (clamped to the 32-bit range). Nothing else changes.
    static std::string ConvertToRichText(std::string_view text, int fontSize);

    // With exactly one date pattern: every occurrence of it in `text`
    // replaced by `date`; none when the text does not hold it.
    std::optional<std::string> GetDateText(std::string_view text, LocalDateTime date) const;
    // With two or more patterns and as many dates: pattern i replaced by
    // date i, each found after the one before, so a pattern written twice
    // takes two dates; none when one is missing. A count that differs logs
    // "dateTime.Length != dateDataCount" and gives none.
    std::optional<std::string> GetDateText(std::string_view text, std::span<const LocalDateTime> dates) const;

    const std::optional<SkillValueData>& SkillConditionData() const { return _skillConditionData; }
    void SetSkillConditionData(std::optional<SkillValueData> data) { _skillConditionData = data; }
    const std::vector<SkillValueData>& SkillRewardData() const { return _skillRewardData; }
    const std::vector<TimeDateData>& DateDataList() const { return _dateDataList; }

protected:
    void ProcessChar(char16_t c) override;
    void ProcessRubyTag(const RubyTagInfo&) override {}
    void ProcessFontTag(const FontTagInfo&) override {}
    void ProcessSizeTag(const SizeTagInfo& info) override;
    void ProcessColorTag(const ColorTagInfo& info) override;
    void ProcessPageBreakTag(const PageBreakTagInfo& info) override;
    void ProcessCustomTag(const CustomTagInfo& info) override;
    void ProcessEnd() override;

private:
    void Append(std::u16string_view text);
    void InsertSkillPlaceholders();

    std::u16string _builder;
    bool _inSize = false;
    bool _inColor = false;
    std::vector<TimeDateData> _dateDataList;
    std::vector<std::size_t> _lowercaseTagList;
    std::optional<SkillValueData> _skillConditionData;
    std::vector<SkillValueData> _skillRewardData;
    std::optional<ResultError> _lastError;
    // The builder in UTF-8, made when first asked for after a change.
    mutable std::string _richText;
    mutable bool _richTextStale = false;
};

}  // namespace tavor::qir
