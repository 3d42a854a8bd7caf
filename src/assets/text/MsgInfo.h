#pragma once
// One looked-up message: the tag processor that has run over its text, and
// what the screens read from it.
//
// A MsgInfo owns its processed text. It keeps no pointer into the message
// file it came from, so it stays whole after that file is released (a new
// text pack, a language change). Copies share one processor, which is never
// changed once built: ProcessTag gives the MsgInfo a new one.
//
// Threading: main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "assets/text/qir/BinLibqirFile.h"
#include "assets/text/tags/QirTagProcessor.h"
#include "foundation/Result.h"

namespace tavor {

class MsgInfo {
public:
    // No processor: every text is empty.
    MsgInfo() = default;
    // Text `index` of the file, processed now; a file without that text
    // gives an empty text.
    MsgInfo(const qir::BinMsgFile& file, std::int32_t index);

    // A new processor over the text; reads the text only during the call.
    // An error (an unknown system tag) keeps what was built before it.
    Result<void> ProcessTag(qir::TaggedText text);
    // A new processor over a plain UTF-8 text, each character taken as text.
    void ProcessTag(std::string_view plainText);

    // The processed text: characters, placeholders and markup with relative
    // sizes; empty without a processor.
    const std::string& Text() const;
    std::string GetRichText(int fontSize) const;
    std::optional<qir::SkillValueData> SkillConditionData() const;
    std::optional<std::string> GetDateText(qir::LocalDateTime date, int fontSize) const;
    std::optional<std::string> GetDateText(std::span<const qir::LocalDateTime> dates, int fontSize) const;

    const std::shared_ptr<const qir::QirTagProcessor>& Processor() const { return _processor; }
    // Why processing of the text stopped early, if it did.
    const std::optional<ResultError>& ProcessError() const;

private:
    std::shared_ptr<const qir::QirTagProcessor> _processor;
};

}  // namespace tavor
