#pragma once
// Loaded message, project and flowchart files: each object owns one file's
// bytes and what the reader found in them (QirMessage.h, QirProject.h,
// QirFlow.h), and answers the queries the text lookup and the text
// components ask.
//
// Loading (any form) first releases what the object held; a file that does
// not read leaves the object empty and returns the reader's error, which
// names the field and the offset. Queries on an empty object answer as for
// an empty file: counts 0, indexes -1, no texts. Texts and blocks handed out
// point into the object's bytes and stay valid until the next Load, Dispose
// or the object's end; callers that keep a text copy it (MsgInfo keeps only
// its processed text).
//
// Index arguments out of range answer as "none" (-1, nullopt, empty); they
// never read outside the file.
//
// Threading: main thread only. The resource loader is process-wide; it is
// called inside Load and nowhere else.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assets/text/qir/LibqirTypes.h"
#include "assets/text/qir/QirFlow.h"
#include "assets/text/qir/QirMessage.h"
#include "assets/text/qir/QirProject.h"
#include "foundation/Result.h"

namespace tavor::qir {

class BinLibqirFileBase {
public:
    // The whole file from built-in resources; an error when there is no such
    // resource or it cannot be read.
    using LoadResource = std::function<Result<std::vector<std::uint8_t>>(std::string_view folder, std::string_view file)>;

    // Installed once by the text lookup; an empty function removes it.
    static void SetLoadResourceFunc(LoadResource loader);

    BinLibqirFileBase() = default;
    BinLibqirFileBase(const BinLibqirFileBase&) = delete;
    BinLibqirFileBase& operator=(const BinLibqirFileBase&) = delete;
    virtual ~BinLibqirFileBase() = default;

    // Through the resource loader; fails when none is installed.
    Result<void> Load(std::string_view folder, std::string_view file);
    // A copy of the bytes of a file (a downloaded file).
    Result<void> Load(std::span<const std::uint8_t> bytes);
    // A copy of a text asset's bytes.
    Result<void> Load(const std::string& assetText);

    // Closes the file, then frees its bytes; a second call does nothing.
    void Dispose();

    bool IsFileLoaded() const { return _loaded; }

protected:
    // Reads the file held in `buffer` (kept unchanged until CloseObject).
    virtual Result<void> InitObject(std::span<const std::uint8_t> buffer) = 0;
    virtual void CloseObject() = 0;

private:
    Result<void> Take(std::vector<std::uint8_t> bytes);

    // Declared before anything that points into it.
    std::vector<std::uint8_t> _resourceFile;
    bool _loaded = false;
};

class BinMsgFile final : public BinLibqirFileBase {
public:
    ~BinMsgFile() override { Dispose(); }

    std::int32_t GetTextNum() const;
    // None when the text has no label.
    std::optional<std::string> GetLabel(std::int32_t index) const;
    // The first text of that label, or -1.
    std::int32_t GetTextIndex(std::string_view label) const;
    // The tagged text with its end unit; none when there is no such text.
    std::optional<TaggedText> GetText(std::int32_t index) const;
    std::optional<TaggedText> GetText(std::string_view label) const;
    // Bytes of the tagged text, its end unit included; 0 when none.
    std::int32_t GetTextSize(std::int32_t index) const;
    // The text's style index, or -1 (no style table, or none set).
    std::int32_t GetStyle(std::int32_t index) const;
    std::int32_t GetStyle(std::string_view label) const;
    // A block (section) by its four-letter name: its index, or -1.
    std::int32_t SearchMessageBlock(std::string_view blockName) const;
    std::optional<BlockInfo> GetBlockInfo(std::string_view blockName) const;

    // Bytes of one text's attribute record; 0 without attributes.
    std::int32_t GetAttributeSize() const;
    // A copy of the text's attribute record; none when the size is 0.
    std::optional<std::vector<std::uint8_t>> GetAttributes(std::int32_t index) const;
    std::optional<std::vector<std::uint8_t>> GetAttributes(std::string_view label) const;
    // Where attribute `attrIndex` lies in a record, or -1.
    std::int32_t GetAttrFilteredOffset(std::int32_t attrIndex) const;

    // Typed values from a record (GetAttributes); an error when the
    // attribute does not exist or its value does not fit the record.
    Result<std::int8_t> GetInt8Attribute(std::span<const std::uint8_t> attrs, std::int32_t attrIndex) const;
    Result<std::uint8_t> GetUInt8Attribute(std::span<const std::uint8_t> attrs, std::int32_t attrIndex) const;
    // The item index of a List attribute.
    Result<std::uint8_t> GetListAttribute(std::span<const std::uint8_t> attrs, std::int32_t attrIndex) const;
    Result<std::int16_t> GetInt16Attribute(std::span<const std::uint8_t> attrs, std::int32_t attrIndex) const;
    Result<std::uint16_t> GetUInt16Attribute(std::span<const std::uint8_t> attrs, std::int32_t attrIndex) const;
    Result<std::int32_t> GetInt32Attribute(std::span<const std::uint8_t> attrs, std::int32_t attrIndex) const;
    Result<std::uint32_t> GetUInt32Attribute(std::span<const std::uint8_t> attrs, std::int32_t attrIndex) const;
    Result<float> GetFloatAttribute(std::span<const std::uint8_t> attrs, std::int32_t attrIndex) const;
    Result<double> GetDoubleAttribute(std::span<const std::uint8_t> attrs, std::int32_t attrIndex) const;
    // The UTF-16 text the value points to, as UTF-8.
    Result<std::string> GetStringAttribute(std::span<const std::uint8_t> attrs, std::int32_t attrIndex) const;

protected:
    Result<void> InitObject(std::span<const std::uint8_t> buffer) override;
    void CloseObject() override { _file.reset(); }

private:
    // The `n` bytes of the attribute's value inside `attrs`.
    Result<std::span<const std::uint8_t>> AttributeValue(std::span<const std::uint8_t> attrs, std::int32_t attrIndex,
                                                         std::size_t n) const;
    template <class T>
    Result<T> Attribute(std::span<const std::uint8_t> attrs, std::int32_t attrIndex) const;

    std::optional<QirMessage> _file;
};

class BinPrjFile final : public BinLibqirFileBase {
public:
    ~BinPrjFile() override { Dispose(); }

    std::int32_t SearchProjectBlock(std::string_view blockName) const;

    std::int32_t GetColorNum() const;
    std::int32_t GetColorIndex(std::string_view name) const;
    std::optional<LQIRColor> GetColor(std::int32_t index) const;
    std::optional<LQIRColor> GetColor(std::string_view name) const;

    std::int32_t GetContentsNum() const;
    std::optional<std::string> GetContentPath(std::int32_t index) const;

    std::int32_t GetAttrNum() const;
    std::int32_t GetAttrInfoIndex(std::string_view name) const;
    // Unknown when there is no such attribute.
    LibqirType GetAttrType(std::int32_t index) const;
    LibqirType GetAttrType(std::string_view name) const;
    std::int32_t GetAttrOffset(std::int32_t index) const;
    std::int32_t GetAttrOffset(std::string_view name) const;
    std::int32_t GetAttrListItemNum(std::int32_t attrIndex) const;
    std::optional<std::string> GetAttrListItemName(std::int32_t attrIndex, std::int32_t item) const;
    std::optional<std::string> GetAttrListItemName(std::string_view attrName, std::int32_t item) const;

    std::int32_t GetTagGroupNum() const;
    std::optional<std::string> GetTagGroupName(std::uint16_t group) const;
    std::int32_t GetTagNum(std::uint16_t group) const;
    std::optional<std::string> GetTagName(std::uint16_t group, std::uint16_t tag) const;
    std::int32_t GetTagParamNum(std::uint16_t group, std::uint16_t tag) const;
    std::optional<std::string> GetTagParamName(std::uint16_t group, std::uint16_t tag, std::uint16_t param) const;
    LibqirType GetTagParamType(std::uint16_t group, std::uint16_t tag, std::uint16_t param) const;
    std::int32_t GetTagListItemNum(std::uint16_t group, std::uint16_t tag, std::uint16_t param) const;
    std::optional<std::string> GetTagListItemName(std::uint16_t group, std::uint16_t tag, std::uint16_t param,
                                                  std::uint16_t item) const;

    std::int32_t GetStyleNum() const;
    std::int32_t GetStyleIndex(std::string_view name) const;
    std::optional<std::int32_t> GetRegionWidth(std::int32_t style) const;
    std::optional<std::int32_t> GetRegionWidth(std::string_view style) const;
    std::optional<std::int32_t> GetLineNum(std::int32_t style) const;
    std::optional<std::int32_t> GetLineNum(std::string_view style) const;
    std::optional<std::int32_t> GetFontIndex(std::int32_t style) const;
    std::optional<std::int32_t> GetFontIndex(std::string_view style) const;
    std::optional<std::int32_t> GetBaseColorIndex(std::int32_t style) const;
    std::optional<std::int32_t> GetBaseColorIndex(std::string_view style) const;

protected:
    Result<void> InitObject(std::span<const std::uint8_t> buffer) override;
    void CloseObject() override { _file.reset(); }

private:
    const QirProjectTag* Tag(std::uint16_t group, std::uint16_t tag) const;
    const QirProjectTagParam* Param(std::uint16_t group, std::uint16_t tag, std::uint16_t param) const;
    const QirProjectStyle* Style(std::int32_t index) const;

    std::optional<QirProject> _file;
};

class BinFlwFile final : public BinLibqirFileBase {
public:
    ~BinFlwFile() override { Dispose(); }

    std::int32_t GetNodeNum() const;
    // The node of the entry of that label, or -1.
    std::int32_t GetEntryNodeIndex(std::string_view label) const;
    std::optional<LQIRFlowNodeData> GetNodeData(std::int32_t index) const;
    // A branch node's case node indexes (Rawdata2 of them); empty for any
    // other node.
    std::vector<std::uint16_t> GetCaseIndexesFromBranchNode(std::int32_t index) const;
    // The Text parameter text at that offset.
    std::optional<std::string> GetFlowParamText(std::uint32_t offset) const;

protected:
    Result<void> InitObject(std::span<const std::uint8_t> buffer) override;
    void CloseObject() override { _file.reset(); }

private:
    std::optional<QirFlow> _file;
};

}  // namespace tavor::qir
