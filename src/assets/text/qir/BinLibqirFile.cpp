/*
 * Gives indexed and named access to three kinds of parsed file: messages, projects and flows. The
 * Load overloads in the base class close the earlier file and pass the bytes to Take, which stores
 * them and calls the derived InitObject; that runs the matching reader and keeps the parsed result
 * in _file. The getters then look things up in _file and answer a missing file, index or name with
 * -1, 0, Unknown, an empty list or nullopt instead of an error. Only the typed attribute getters
 * return a Result, since they decode bytes supplied by the caller.
 */
#include "assets/text/qir/BinLibqirFile.h"

#include <bit>
#include <cstring>
#include <utility>

#include "assets/text/Utf16.h"

namespace tavor::qir {
namespace {

// One loader shared by all file objects. As a function-local static it is built on first use, so
// it can be set from another static initialiser whatever the order. No lock guards it, so it has
// to be set before other threads load files.
BinLibqirFileBase::LoadResource& ResourceLoader() {
    static BinLibqirFileBase::LoadResource loader;
    return loader;
}

// The element at a signed index, or nullptr.
template <class V>
auto At(const V& list, std::int32_t index) -> decltype(&list[0]) {
    // A list of 3 accepts 0 to 2; -1 and 3 give nullptr. Name lookups rely on this: their -1 for
    // "not found" can be passed on as an index without a check in between. The pointer leads into
    // the list and lasts only while the list is unchanged.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}

template <class V>
std::int32_t Size(const V& list) {
    return static_cast<std::int32_t>(list.size());
}

// The index of the first entry named `name`, or -1.
template <class V>
std::int32_t IndexByName(const V& list, std::string_view name) {
    // A linear scan with an exact comparison, so a caller that needs the same entry often does
    // better to keep the index.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].name == name) return static_cast<std::int32_t>(i);
    }
    return -1;
}

// With several sections of the same name the first one wins.
std::int32_t SectionIndex(const std::vector<QirSection>& sections, std::string_view name) {
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (sections[i].name == name) return static_cast<std::int32_t>(i);
    }
    return -1;
}

// Turns the nullptr of At into nullopt, and otherwise returns a string of its own that does not
// depend on the loaded file.
std::optional<std::string> Copy(const std::string* s) {
    if (!s) return std::nullopt;
    return *s;
}

}  // namespace

// ---- BinLibqirFileBase -------------------------------------------------------------------

void BinLibqirFileBase::SetLoadResourceFunc(LoadResource loader) { ResourceLoader() = std::move(loader); }

Result<void> BinLibqirFileBase::Load(std::string_view folder, std::string_view file) {
    // The earlier file is closed before the loader is asked, so it is given up even when the new
    // one cannot be found.
    Dispose();
    const auto& loader = ResourceLoader();
    if (!loader) {
        return MakeError(ResultCode::NotFound, "no resource loader is installed",
                         std::string(folder) + "/" + std::string(file));
    }
    auto bytes = loader(folder, file);
    if (!bytes) return bytes.Error();
    return Take(std::move(*bytes));
}

Result<void> BinLibqirFileBase::Load(std::span<const std::uint8_t> bytes) {
    Dispose();
    // The bytes are copied, so the caller's buffer may go away afterwards. It must not be this
    // object's own _resourceFile, which Dispose has emptied by this point.
    return Take(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

Result<void> BinLibqirFileBase::Load(const std::string& assetText) {
    Dispose();
    // Each char becomes one byte with no text decoding; zero bytes are kept, and a char of -1
    // becomes 255.
    return Take(std::vector<std::uint8_t>(assetText.begin(), assetText.end()));
}

Result<void> BinLibqirFileBase::Take(std::vector<std::uint8_t> bytes) {
    // Stored before parsing, because InitObject receives a view of the member and not of the
    // parameter; the bytes then stay in place until Dispose.
    _resourceFile = std::move(bytes);
    auto read = InitObject(_resourceFile);
    if (!read) {
        // _loaded is still false here, so a later Dispose does not call CloseObject for a file
        // that was not opened.
        _resourceFile = {};
        return read.Error();
    }
    _loaded = true;
    return {};
}

void BinLibqirFileBase::Dispose() {
    // CloseObject runs only after a successful load and before the bytes are emptied, so it can
    // still rely on them. Calling Dispose twice is harmless, as the second call finds _loaded
    // false.
    if (_loaded) {
        CloseObject();
        _loaded = false;
    }
    _resourceFile = {};
}

// ---- BinMsgFile ----------------------------------------------------------------------------

Result<void> BinMsgFile::InitObject(std::span<const std::uint8_t> buffer) {
    auto file = ReadQirMessage(buffer);
    if (!file) return file.Error();
    // Reached only when the whole read succeeded; on an error _file is not assigned and Take hands
    // the error to the caller of Load.
    _file = std::move(*file);
    return {};
}

std::int32_t BinMsgFile::GetTextNum() const { return _file ? Size(_file->texts) : 0; }

std::optional<std::string> BinMsgFile::GetLabel(std::int32_t index) const {
    if (!_file) return std::nullopt;
    const auto* label = At(_file->labels, index);
    // An empty entry is reported like an index outside the list: in both cases there is no label.
    if (!label || label->empty()) return std::nullopt;
    return *label;
}

std::int32_t BinMsgFile::GetTextIndex(std::string_view label) const {
    if (!_file) return -1;
    // The map gives the text's index. The -1 for an unknown label goes on into the index
    // overloads, which turn it into their own "missing" answer.
    const auto it = _file->indexByLabel.find(std::string(label));
    return it == _file->indexByLabel.end() ? -1 : it->second;
}

std::optional<TaggedText> BinMsgFile::GetText(std::int32_t index) const {
    if (!_file) return std::nullopt;
    const auto* text = At(_file->texts, index);
    if (!text) return std::nullopt;
    return *text;
}

std::optional<TaggedText> BinMsgFile::GetText(std::string_view label) const { return GetText(GetTextIndex(label)); }

// 0 can mean an empty text or no text at all; GetText tells the two apart. The text is copied just
// to be measured.
std::int32_t BinMsgFile::GetTextSize(std::int32_t index) const {
    const auto text = GetText(index);
    return text ? static_cast<std::int32_t>(text->size()) : 0;
}

std::int32_t BinMsgFile::GetStyle(std::int32_t index) const {
    if (!_file) return -1;
    // Checked against the length of the style list itself, so an index that has a text can still
    // give -1 here.
    const auto* style = At(_file->styles, index);
    return style ? *style : -1;
}

std::int32_t BinMsgFile::GetStyle(std::string_view label) const { return GetStyle(GetTextIndex(label)); }

std::int32_t BinMsgFile::SearchMessageBlock(std::string_view blockName) const {
    return _file ? SectionIndex(_file->sections, blockName) : -1;
}

// Finds the section by name and fills in its data, name and size in bytes; nullopt means that
// there is no file or no such section.
std::optional<BlockInfo> BinMsgFile::GetBlockInfo(std::string_view blockName) const {
    if (!_file) return std::nullopt;
    const auto* section = FindSection(_file->sections, blockName);
    if (!section) return std::nullopt;
    BlockInfo info;
    info.Data = section->data;
    info.BlockName = section->name;
    info.DataSize = static_cast<std::uint32_t>(section->data.size());
    return info;
}

std::int32_t BinMsgFile::GetAttributeSize() const {
    return _file ? static_cast<std::int32_t>(_file->attributeRecordBytes) : 0;
}

std::optional<std::vector<std::uint8_t>> BinMsgFile::GetAttributes(std::int32_t index) const {
    // A size of 0 also covers the case of no loaded file, so _file can be used below. The record
    // is returned as a copy and can be passed to the typed getters even after a reload.
    if (GetAttributeSize() == 0) return std::nullopt;
    const auto* record = At(_file->attributeRecords, index);
    if (!record) return std::nullopt;
    return std::vector<std::uint8_t>(record->begin(), record->end());
}

std::optional<std::vector<std::uint8_t>> BinMsgFile::GetAttributes(std::string_view label) const {
    return GetAttributes(GetTextIndex(label));
}

// The result is the position in bytes within one attribute record, not within the file.
std::int32_t BinMsgFile::GetAttrFilteredOffset(std::int32_t attrIndex) const {
    if (!_file) return -1;
    const auto* offset = At(_file->attributeOffsets, attrIndex);
    return offset ? static_cast<std::int32_t>(*offset) : -1;
}

// Finds the bytes of one attribute inside a record supplied by the caller. The result is a view
// into `attrs`, so that record must outlive it.
Result<std::span<const std::uint8_t>> BinMsgFile::AttributeValue(std::span<const std::uint8_t> attrs,
                                                                 std::int32_t attrIndex, std::size_t n) const {
    const std::string field = "attributes[" + std::to_string(attrIndex) + "]";
    const std::int32_t offset = GetAttrFilteredOffset(attrIndex);
    if (offset < 0) return MakeError(ResultCode::NotFound, "is not an attribute of the file", field);
    // Testing the offset first keeps the subtraction from wrapping, and subtracting avoids an
    // overflow in offset + n. With an 8-byte record, offset 6 and n = 4, only 2 bytes remain, so
    // the read is refused.
    if (static_cast<std::size_t>(offset) > attrs.size() || n > attrs.size() - static_cast<std::size_t>(offset)) {
        return MakeError(ResultCode::Truncated,
                         std::to_string(n) + " bytes from " + std::to_string(offset) + " run past the " +
                             std::to_string(attrs.size()) + "-byte record",
                         field, static_cast<std::size_t>(offset));
    }
    return attrs.subspan(static_cast<std::size_t>(offset), n);
}

// The shared body of the typed getters. T alone decides how many bytes are read and how they are
// understood; nothing here compares it with a type stored in a file, so the caller must choose the
// right getter.
template <class T>
Result<T> BinMsgFile::Attribute(std::span<const std::uint8_t> attrs, std::int32_t attrIndex) const {
    const auto value = AttributeValue(attrs, attrIndex, sizeof(T));
    if (!value) return value.Error();
    // Little-endian on disk; assemble byte by byte whatever the host order.
    std::uint64_t bits = 0;
    // The bytes 34 12 give 0x34 | 0x12 << 8 = 0x1234. The cast to 64 bits comes before the shift,
    // because a promoted int could not be shifted by 32 or more for an 8-byte value.
    for (std::size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<std::uint64_t>((*value)[i]) << (8 * i);
    // bit_cast needs a source of exactly the size of T, hence the unsigned type of matching width
    // in each branch. The bits stay as they are: 0xFF becomes -1 as int8_t, and 0x3F800000 becomes
    // 1.0 as float.
    if constexpr (sizeof(T) == 1) {
        return std::bit_cast<T>(static_cast<std::uint8_t>(bits));
    } else if constexpr (sizeof(T) == 2) {
        return std::bit_cast<T>(static_cast<std::uint16_t>(bits));
    } else if constexpr (sizeof(T) == 4) {
        return std::bit_cast<T>(static_cast<std::uint32_t>(bits));
    } else {
        return std::bit_cast<T>(bits);
    }
}

Result<std::int8_t> BinMsgFile::GetInt8Attribute(std::span<const std::uint8_t> a, std::int32_t i) const {
    return Attribute<std::int8_t>(a, i);
}
Result<std::uint8_t> BinMsgFile::GetUInt8Attribute(std::span<const std::uint8_t> a, std::int32_t i) const {
    return Attribute<std::uint8_t>(a, i);
}
// A list attribute takes one byte and is read just like GetUInt8Attribute; the name of the item is
// not looked up here.
Result<std::uint8_t> BinMsgFile::GetListAttribute(std::span<const std::uint8_t> a, std::int32_t i) const {
    return Attribute<std::uint8_t>(a, i);
}
Result<std::int16_t> BinMsgFile::GetInt16Attribute(std::span<const std::uint8_t> a, std::int32_t i) const {
    return Attribute<std::int16_t>(a, i);
}
Result<std::uint16_t> BinMsgFile::GetUInt16Attribute(std::span<const std::uint8_t> a, std::int32_t i) const {
    return Attribute<std::uint16_t>(a, i);
}
Result<std::int32_t> BinMsgFile::GetInt32Attribute(std::span<const std::uint8_t> a, std::int32_t i) const {
    return Attribute<std::int32_t>(a, i);
}
Result<std::uint32_t> BinMsgFile::GetUInt32Attribute(std::span<const std::uint8_t> a, std::int32_t i) const {
    return Attribute<std::uint32_t>(a, i);
}
Result<float> BinMsgFile::GetFloatAttribute(std::span<const std::uint8_t> a, std::int32_t i) const {
    return Attribute<float>(a, i);
}
Result<double> BinMsgFile::GetDoubleAttribute(std::span<const std::uint8_t> a, std::int32_t i) const {
    return Attribute<double>(a, i);
}

Result<std::string> BinMsgFile::GetStringAttribute(std::span<const std::uint8_t> attrs, std::int32_t attrIndex) const {
    // The record does not hold the text itself but a 32-bit byte offset into the attribute texts,
    // which the whole file shares.
    const auto offset = Attribute<std::uint32_t>(attrs, attrIndex);
    if (!offset) return offset.Error();
    const std::string field = "attributes[" + std::to_string(attrIndex) + "]";
    // _file is set at this point, because without a file the offset lookup above has already
    // failed with NotFound.
    const auto texts = _file->attributeTexts;
    // An odd offset would start in the middle of a UTF-16 unit. With 10 bytes of texts, 4 is
    // accepted while 5 and 10 are refused.
    if (*offset % 2 != 0 || *offset >= texts.size()) {
        return MakeError(ResultCode::OutOfRange,
                         "text offset " + std::to_string(*offset) + " is not a unit of the " +
                             std::to_string(texts.size()) + "-byte attribute texts",
                         field);
    }
    std::u16string text;
    // Reads low byte first up to a zero unit: 41 00 42 00 00 00 gives "AB", and a zero unit at the
    // start gives an empty text. The bound at + 1 leaves a single last byte unread instead of
    // reading past the end.
    for (std::size_t at = *offset; at + 1 < texts.size(); at += 2) {
        const char16_t unit = static_cast<char16_t>(texts[at] | (texts[at + 1] << 8));
        if (unit == 0) return Utf16ToUtf8(text);
        text += unit;
    }
    return MakeError(ResultCode::Truncated, "text from offset " + std::to_string(*offset) + " has no NUL end", field,
                     _file->attributeTextsOffset + *offset);
}

// ---- BinPrjFile ----------------------------------------------------------------------------

Result<void> BinPrjFile::InitObject(std::span<const std::uint8_t> buffer) {
    auto file = ReadQirProject(buffer);
    if (!file) return file.Error();
    // As for messages, assigned only once the whole project has been read.
    _file = std::move(*file);
    return {};
}

std::int32_t BinPrjFile::SearchProjectBlock(std::string_view blockName) const {
    return _file ? SectionIndex(_file->sections, blockName) : -1;
}

std::int32_t BinPrjFile::GetColorNum() const { return _file ? Size(_file->colors) : 0; }

std::int32_t BinPrjFile::GetColorIndex(std::string_view name) const {
    return _file ? IndexByName(_file->colors, name) : -1;
}

std::optional<LQIRColor> BinPrjFile::GetColor(std::int32_t index) const {
    if (!_file) return std::nullopt;
    const auto* c = At(_file->colors, index);
    if (!c) return std::nullopt;
    // Hands out the colour value alone; the name stored with it is available only for searching,
    // through GetColorIndex.
    return c->color;
}

std::optional<LQIRColor> BinPrjFile::GetColor(std::string_view name) const { return GetColor(GetColorIndex(name)); }

std::int32_t BinPrjFile::GetContentsNum() const { return _file ? Size(_file->contents) : 0; }

std::optional<std::string> BinPrjFile::GetContentPath(std::int32_t index) const {
    // An index outside the list passes through At and Copy as nullptr and comes out as nullopt.
    return _file ? Copy(At(_file->contents, index)) : std::nullopt;
}

std::int32_t BinPrjFile::GetAttrNum() const { return _file ? Size(_file->attributes) : 0; }

std::int32_t BinPrjFile::GetAttrInfoIndex(std::string_view name) const {
    return _file ? IndexByName(_file->attributes, name) : -1;
}

LibqirType BinPrjFile::GetAttrType(std::int32_t index) const {
    const auto* a = _file ? At(_file->attributes, index) : nullptr;
    // Unknown is also the answer for a missing attribute, so on its own it does not show that the
    // attribute exists.
    return a ? a->type : LibqirType::Unknown;
}

// An unknown name becomes index -1, then nullptr in At, then Unknown; the other overloads by name
// work the same way.
LibqirType BinPrjFile::GetAttrType(std::string_view name) const { return GetAttrType(GetAttrInfoIndex(name)); }

std::int32_t BinPrjFile::GetAttrOffset(std::int32_t index) const {
    const auto* a = _file ? At(_file->attributes, index) : nullptr;
    return a ? static_cast<std::int32_t>(a->offset) : -1;
}

std::int32_t BinPrjFile::GetAttrOffset(std::string_view name) const { return GetAttrOffset(GetAttrInfoIndex(name)); }

std::int32_t BinPrjFile::GetAttrListItemNum(std::int32_t attrIndex) const {
    const auto* a = _file ? At(_file->attributes, attrIndex) : nullptr;
    // 0 stands both for an attribute without items and for a missing attribute.
    return a ? Size(a->items) : 0;
}

std::optional<std::string> BinPrjFile::GetAttrListItemName(std::int32_t attrIndex, std::int32_t item) const {
    const auto* a = _file ? At(_file->attributes, attrIndex) : nullptr;
    // Two lookups in a row, the attribute and then its item; if either is missing, the result is
    // nullopt.
    return a ? Copy(At(a->items, item)) : std::nullopt;
}

std::optional<std::string> BinPrjFile::GetAttrListItemName(std::string_view attrName, std::int32_t item) const {
    return GetAttrListItemName(GetAttrInfoIndex(attrName), item);
}

std::int32_t BinPrjFile::GetTagGroupNum() const { return _file ? Size(_file->tagGroups) : 0; }

std::optional<std::string> BinPrjFile::GetTagGroupName(std::uint16_t group) const {
    const auto* g = _file ? At(_file->tagGroups, group) : nullptr;
    return g ? std::optional<std::string>(g->name) : std::nullopt;
}

// The common path for everything about tags. The indices are unsigned 16-bit values and so cannot
// be negative once widened, which leaves only the upper bound to fail. The pointer leads into
// _file and must not be kept across a reload.
const QirProjectTag* BinPrjFile::Tag(std::uint16_t group, std::uint16_t tag) const {
    const auto* g = _file ? At(_file->tagGroups, group) : nullptr;
    return g ? At(g->tags, tag) : nullptr;
}

// Goes one level below Tag, so a wrong group, tag or parameter gives the same nullptr, and the
// getters built on it need just one check.
const QirProjectTagParam* BinPrjFile::Param(std::uint16_t group, std::uint16_t tag, std::uint16_t param) const {
    const auto* t = Tag(group, tag);
    return t ? At(t->params, param) : nullptr;
}

std::int32_t BinPrjFile::GetTagNum(std::uint16_t group) const {
    const auto* g = _file ? At(_file->tagGroups, group) : nullptr;
    return g ? Size(g->tags) : 0;
}

std::optional<std::string> BinPrjFile::GetTagName(std::uint16_t group, std::uint16_t tag) const {
    const auto* t = Tag(group, tag);
    return t ? std::optional<std::string>(t->name) : std::nullopt;
}

std::int32_t BinPrjFile::GetTagParamNum(std::uint16_t group, std::uint16_t tag) const {
    const auto* t = Tag(group, tag);
    return t ? Size(t->params) : 0;
}

std::optional<std::string> BinPrjFile::GetTagParamName(std::uint16_t group, std::uint16_t tag,
                                                       std::uint16_t param) const {
    const auto* p = Param(group, tag, param);
    return p ? std::optional<std::string>(p->name) : std::nullopt;
}

LibqirType BinPrjFile::GetTagParamType(std::uint16_t group, std::uint16_t tag, std::uint16_t param) const {
    const auto* p = Param(group, tag, param);
    return p ? p->type : LibqirType::Unknown;
}

std::int32_t BinPrjFile::GetTagListItemNum(std::uint16_t group, std::uint16_t tag, std::uint16_t param) const {
    const auto* p = Param(group, tag, param);
    // 0 means no items or no such parameter; GetTagParamName tells the two apart.
    return p ? Size(p->items) : 0;
}

std::optional<std::string> BinPrjFile::GetTagListItemName(std::uint16_t group, std::uint16_t tag, std::uint16_t param,
                                                          std::uint16_t item) const {
    const auto* p = Param(group, tag, param);
    return p ? Copy(At(p->items, item)) : std::nullopt;
}

std::int32_t BinPrjFile::GetStyleNum() const { return _file ? Size(_file->styles) : 0; }

std::int32_t BinPrjFile::GetStyleIndex(std::string_view name) const {
    return _file ? IndexByName(_file->styles, name) : -1;
}

const QirProjectStyle* BinPrjFile::Style(std::int32_t index) const { return _file ? At(_file->styles, index) : nullptr; }

namespace {

// The pointer to member selects the field, so the getters below share one check for a missing
// style. Because the result is optional, a stored 0 or -1 remains distinct from "no such style".
std::optional<std::int32_t> StyleValue(const QirProjectStyle* s, std::int32_t QirProjectStyle::*member) {
    if (!s) return std::nullopt;
    return s->*member;
}

}  // namespace

std::optional<std::int32_t> BinPrjFile::GetRegionWidth(std::int32_t s) const {
    return StyleValue(Style(s), &QirProjectStyle::regionWidth);
}
std::optional<std::int32_t> BinPrjFile::GetRegionWidth(std::string_view s) const {
    return GetRegionWidth(GetStyleIndex(s));
}
std::optional<std::int32_t> BinPrjFile::GetLineNum(std::int32_t s) const {
    return StyleValue(Style(s), &QirProjectStyle::lineNum);
}
std::optional<std::int32_t> BinPrjFile::GetLineNum(std::string_view s) const { return GetLineNum(GetStyleIndex(s)); }
std::optional<std::int32_t> BinPrjFile::GetFontIndex(std::int32_t s) const {
    return StyleValue(Style(s), &QirProjectStyle::fontIndex);
}
std::optional<std::int32_t> BinPrjFile::GetFontIndex(std::string_view s) const {
    return GetFontIndex(GetStyleIndex(s));
}
// The index is returned as stored and is not checked against the colour list here; GetColor
// answers nullopt for one that lies outside it.
std::optional<std::int32_t> BinPrjFile::GetBaseColorIndex(std::int32_t s) const {
    return StyleValue(Style(s), &QirProjectStyle::baseColorIndex);
}
std::optional<std::int32_t> BinPrjFile::GetBaseColorIndex(std::string_view s) const {
    return GetBaseColorIndex(GetStyleIndex(s));
}

// ---- BinFlwFile ----------------------------------------------------------------------------

Result<void> BinFlwFile::InitObject(std::span<const std::uint8_t> buffer) {
    auto file = ReadQirFlow(buffer);
    if (!file) return file.Error();
    // Assigned only after ReadQirFlow has accepted the buffer, which GetCaseIndexesFromBranchNode
    // depends on for its ranges.
    _file = std::move(*file);
    return {};
}

std::int32_t BinFlwFile::GetNodeNum() const { return _file ? Size(_file->nodes) : 0; }

std::int32_t BinFlwFile::GetEntryNodeIndex(std::string_view label) const {
    if (!_file) return -1;
    for (const auto& e : _file->entries) {
        // The first entry with exactly this label wins. Its node index is returned as stored, and
        // GetNodeData checks it when it is used.
        if (e.label == label) return e.node;
    }
    return -1;
}

std::optional<LQIRFlowNodeData> BinFlwFile::GetNodeData(std::int32_t index) const {
    const auto* n = _file ? At(_file->nodes, index) : nullptr;
    if (!n) return std::nullopt;
    return *n;
}

std::vector<std::uint16_t> BinFlwFile::GetCaseIndexesFromBranchNode(std::int32_t index) const {
    const auto node = GetNodeData(index);
    // A missing node and a node of another type both give an empty list, as does a branch with no
    // cases.
    if (!node || node->NodeType != LQIRFlowNodeType::Branch) return {};
    // The reader checked that the cases lie inside the list.
    const auto branch = LQIRFlowBranch::From(*node);
    const auto first = _file->cases.begin() + branch.CaseOffset;
    // The range is half open: CaseOffset 4 and CaseCount 3 copy the cases 4, 5 and 6.
    return {first, first + branch.CaseCount};
}

std::optional<std::string> BinFlwFile::GetFlowParamText(std::uint32_t offset) const {
    // The offset goes to ParamText unchanged; the only case decided here is that of no loaded
    // file, which gives nullopt.
    return _file ? _file->ParamText(offset) : std::nullopt;
}

}  // namespace tavor::qir
