#include "assets/text/MsgInfo.h"

#include "assets/text/Utf16.h"

namespace tavor {

MsgInfo::MsgInfo(const qir::BinMsgFile& file, std::int32_t index) {
    if (const auto text = file.GetText(index)) {
        (void)ProcessTag(*text);
    } else {
        _processor = std::make_shared<qir::QirTagProcessor>();
    }
}

Result<void> MsgInfo::ProcessTag(qir::TaggedText text) {
    auto processor = std::make_shared<qir::QirTagProcessor>(text);
    _processor = processor;
    if (processor->LastError()) return *processor->LastError();
    return {};
}

void MsgInfo::ProcessTag(std::string_view plainText) {
    auto processor = std::make_shared<qir::QirTagProcessor>();
    processor->Process(qir::Utf8ToUtf16(plainText));
    _processor = std::move(processor);
}

const std::string& MsgInfo::Text() const {
    static const std::string empty;
    return _processor ? _processor->RichText() : empty;
}

std::string MsgInfo::GetRichText(int fontSize) const {
    return _processor ? _processor->GetRichText(fontSize) : std::string();
}

std::optional<qir::SkillValueData> MsgInfo::SkillConditionData() const {
    return _processor ? _processor->SkillConditionData() : std::nullopt;
}

std::optional<std::string> MsgInfo::GetDateText(qir::LocalDateTime date, int fontSize) const {
    if (!_processor) return std::nullopt;
    return _processor->GetDateText(GetRichText(fontSize), date);
}

std::optional<std::string> MsgInfo::GetDateText(std::span<const qir::LocalDateTime> dates, int fontSize) const {
    if (!_processor) return std::nullopt;
    return _processor->GetDateText(GetRichText(fontSize), dates);
}

const std::optional<ResultError>& MsgInfo::ProcessError() const {
    static const std::optional<ResultError> none;
    return _processor ? _processor->LastError() : none;
}

}  // namespace tavor
