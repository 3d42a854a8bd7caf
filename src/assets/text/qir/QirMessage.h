#pragma once
// Message files (magic "TQMS", see README.md beside this file): labelled,
// tagged UTF-16 texts, with optional text styles and attribute records.
//
// ReadQirMessage checks the whole file once: every count against the bytes
// that hold it and against its limit, every text walked to its end unit
// (which must be the text's last unit), every table the same length as the
// texts. What it returns points into the file's bytes, which must outlive it
// and stay unchanged. Errors name the field ("texts[3].size") and its offset
// in the file.
//
// Threading: pure functions over caller-owned bytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "assets/text/qir/QirContainer.h"
#include "assets/text/qir/TaggedText.h"
#include "foundation/Result.h"

namespace tavor::qir {

inline constexpr std::string_view kMessageTextSection = "TEXT";
inline constexpr std::string_view kMessageLabelSection = "LABL";
inline constexpr std::string_view kMessageStyleSection = "TSY1";
inline constexpr std::string_view kMessageAttributeSection = "ATTR";
inline constexpr std::string_view kMessageAttributeTextSection = "ATXT";

inline constexpr std::uint32_t kMaxMessageTexts = 65535;
inline constexpr std::size_t kMaxLabelBytes = kMaxNameBytes;
inline constexpr std::uint32_t kMaxMessageAttributes = 256;
inline constexpr std::uint32_t kMaxAttributeRecordBytes = 4096;

struct QirMessage {
    std::vector<QirSection> sections;
    std::vector<TaggedText> texts;
    // One per text ("" for a text without a label); empty without LABL.
    std::vector<std::string> labels;
    // The first index of each label.
    std::unordered_map<std::string, std::int32_t> indexByLabel;
    // One per text; empty without TSY1.
    std::vector<std::int32_t> styles;
    // Where each attribute's value lies in a record; empty without ATTR.
    std::vector<std::uint32_t> attributeOffsets;
    std::uint32_t attributeRecordBytes = 0;
    // One per text; empty without ATTR.
    std::vector<std::span<const std::uint8_t>> attributeRecords;
    // The string attributes' UTF-16 texts; empty without ATXT.
    std::span<const std::uint8_t> attributeTexts;
    std::size_t attributeTextsOffset = 0;
};

Result<QirMessage> ReadQirMessage(std::span<const std::uint8_t> file);

struct QirMessageText {
    // Empty: the text has no label.
    std::string label;
    // The tagged text with its end unit (TaggedTextWriter::Finish).
    std::vector<std::uint8_t> text;
    // Written when the file has styles; -1 for none.
    std::int32_t style = -1;
    // attributeRecordBytes bytes when the file has attributes.
    std::vector<std::uint8_t> attributes;
};

struct QirMessageContent {
    std::vector<QirMessageText> texts;
    bool withStyles = false;
    bool withAttributes = false;
    std::vector<std::uint32_t> attributeOffsets;
    std::uint32_t attributeRecordBytes = 0;
    // NUL-terminated UTF-16 strings that string attributes point into by
    // byte offset (AppendAttributeText).
    std::vector<std::uint8_t> attributeTexts;
};

// Adds a NUL-terminated string to `content.attributeTexts` and returns its
// byte offset there.
std::uint32_t AppendAttributeText(QirMessageContent& content, std::u16string_view text);

// Checks what the reader checks and refuses what it would refuse; the
// result reads back into the same texts, labels, styles and attributes.
Result<std::vector<std::uint8_t>> WriteQirMessage(const QirMessageContent& content);

}  // namespace tavor::qir
