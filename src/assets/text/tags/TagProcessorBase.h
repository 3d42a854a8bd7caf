#pragma once
// Walks a tagged message text (see TaggedText.h) and hands each character
// and each decoded tag to an overridable operation, in text order.
//
// Process(text) reads the text inside its byte span only: it stops with an
// error at a text cut inside a tag or without its end unit, and at a system
// tag (group 0) numbered 5 or more, whose error text is
// "Unkwon System Tag ID : " and the number. What was handed on before the
// failure stays handed on; ProcessEnd runs only when the end unit is
// reached. Process(plain text) hands on each character and never calls
// ProcessEnd.
//
// Threading: one walk at a time per processor; operations run inside
// Process, on the caller's thread.
#include <cstdint>
#include <span>
#include <string_view>

#include "assets/text/qir/TaggedText.h"
#include "assets/text/tags/QirTags.h"
#include "foundation/Result.h"

namespace tavor::qir {

class TagProcessorBase {
public:
    virtual ~TagProcessorBase() = default;

    Result<void> Process(TaggedText text);
    void Process(std::u16string_view plainText);

protected:
    virtual void ProcessChar(char16_t c) = 0;
    virtual void ProcessRubyTag(const RubyTagInfo& info) = 0;
    virtual void ProcessFontTag(const FontTagInfo& info) = 0;
    virtual void ProcessSizeTag(const SizeTagInfo& info) = 0;
    virtual void ProcessColorTag(const ColorTagInfo& info) = 0;
    virtual void ProcessPageBreakTag(const PageBreakTagInfo& info) = 0;
    virtual void ProcessCustomTag(const CustomTagInfo& info) = 0;
    virtual void ProcessEnd() = 0;

private:
    Result<void> ProcessTag(std::uint16_t group, std::uint16_t tag, std::span<const std::uint8_t> params,
                            std::size_t offset);
    Result<void> ProcessSystemTag(std::uint16_t tag, std::span<const std::uint8_t> params, std::size_t offset);
};

}  // namespace tavor::qir
