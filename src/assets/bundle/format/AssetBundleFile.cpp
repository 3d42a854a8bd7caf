/*
 * Reads and writes asset bundle files: a little-endian header followed by one record for each
 * asset. ReadAssetBundle walks the bytes with one Cursor, lets ReadPayload decode each record by
 * kind, and reports the first error with its field and offset. WriteAssetBundle does the reverse
 * through Payload and the Put functions. Both sides share the rule checks, such as
 * AssetNameProblem, MaterialProblem and CheckAcrossAssets, so a rule changed there applies to
 * both. The field order is spelled out twice, once for reading and once for writing, and the two
 * must stay in step.
 */
#include "assets/bundle/format/AssetBundleFile.h"

#include <bit>
#include <cmath>
#include <set>
#include <utility>

#include "platform/codec/Checksums.h"

namespace tavor {

namespace {

// Bits of a node's flags byte: an active node with a text has 1 + 4 = 5. Except for the active
// bit, each says that its part follows in the file, so ReadNode and PutNode must handle them in
// the same order.
constexpr std::uint8_t kFlagActive = 1;
constexpr std::uint8_t kFlagSprite = 2;
constexpr std::uint8_t kFlagText = 4;
constexpr std::uint8_t kFlagComponents = 8;
// A new flag must be added here too, or ReadNode refuses the files that set it.
constexpr std::uint8_t kFlagsKnown = kFlagActive | kFlagSprite | kFlagText | kFlagComponents;
// Width and height take 4 bytes each, pivotX, pivotY and pixelsPerUnit 2 each: 4 + 4 + 2 + 2 + 2 =
// 14.
constexpr std::size_t kSpritePayloadBytes = 14;
constexpr std::size_t kClipPayloadBytes = 4;

// Sequential little-endian reads over the file; every read checks the bytes
// left, and a failure keeps the first error (later reads then fail at once).
class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    std::size_t offset() const { return _offset; }
    // Cannot wrap below zero, because the offset moves only after a read has found enough bytes.
    std::size_t left() const { return _bytes.size() - _offset; }
    bool failed() const { return _error.has_value(); }
    // Only to be called when failed() is true; otherwise the optional is empty.
    const ResultError& error() const { return *_error; }

    // The caller chooses `at`, which usually marks where the bad field begins and not where the
    // cursor stands by then.
    void Fail(ResultCode code, std::string text, std::string field, std::size_t at) {
        if (!_error) _error = MakeError(code, std::move(text), std::move(field), at);
    }

    std::uint64_t ReadUnsigned(std::size_t width, const std::string& field) {
        if (failed()) return 0;
        // A failed read leaves the offset where it was and returns 0, so callers must ask failed()
        // before they take a 0 as data.
        if (left() < width) {
            Fail(ResultCode::Truncated, "needs " + std::to_string(width) + " bytes, " + std::to_string(left()) + " left",
                 field, _offset);
            return 0;
        }
        std::uint64_t value = 0;
        // The lowest byte comes first: 0x90 0x01 gives 0x90 + 0x01 * 256 = 400. The cast to 64
        // bits has to come before the shift, as the byte would otherwise be shifted as an int.
        for (std::size_t i = 0; i < width; ++i) value |= std::uint64_t(_bytes[_offset + i]) << (8 * i);
        _offset += width;
        return value;
    }
    std::uint8_t U8(const std::string& field) { return static_cast<std::uint8_t>(ReadUnsigned(1, field)); }
    std::uint16_t U16(const std::string& field) { return static_cast<std::uint16_t>(ReadUnsigned(2, field)); }
    std::uint32_t U32(const std::string& field) { return static_cast<std::uint32_t>(ReadUnsigned(4, field)); }

    std::string Bytes(std::size_t count, const std::string& field) {
        if (failed()) return {};
        // The length comes from the file, so it is held against the bytes left before the string
        // is allocated. A length of 4 billion in a small file then costs no memory.
        if (left() < count) {
            Fail(ResultCode::Truncated,
                 "length " + std::to_string(count) + " runs past the end (" + std::to_string(left()) + " bytes left)",
                 field, _offset);
            return {};
        }
        std::string out(reinterpret_cast<const char*>(_bytes.data() + _offset), count);
        _offset += count;
        return out;
    }

    // A name with a 16-bit length; its rules are those of asset names.
    std::string Name(const std::string& field) {
        // A complaint about the name's text points at its length field, where the name begins in
        // the file.
        const std::size_t at = _offset;
        const std::uint16_t length = U16(field);
        std::string name = Bytes(length, field);
        if (failed()) return {};
        if (auto problem = AssetNameProblem(name)) Fail(ResultCode::Malformed, *problem, field, at);
        return name;
    }

private:
    std::span<const std::uint8_t> _bytes;
    std::size_t _offset = 0;
    std::optional<ResultError> _error;
};

// Passed by reference through a whole node tree, so the limit holds for the template in total and
// not for each branch. Payload and ReadPayload start a new count for each template.
struct NodeCount {
    std::size_t nodes = 0;
};

// A node's component list (its flag is set, so it holds at least one).
void ReadComponents(Cursor& in, const std::string& field, std::vector<BundleComponent>& out) {
    const std::size_t at = in.offset();
    const std::uint16_t count = in.U16(field);
    if (in.failed()) return;
    // A count of 0 is refused because a node without components has the flag cleared; PutNode
    // writes it that way.
    if (count == 0 || count > kMaxNodeComponents) {
        in.Fail(ResultCode::OutOfRange,
                "component count " + std::to_string(count) + " outside 1.." + std::to_string(kMaxNodeComponents), field,
                at);
        return;
    }
    for (std::uint16_t i = 0; i < count && !in.failed(); ++i) {
        const std::string item = field + "[" + std::to_string(i) + "]";
        BundleComponent component;
        component.type = in.Name(item + ".type");
        const std::size_t lengthAt = in.offset();
        const std::uint32_t length = in.U32(item + ".settings");
        if (!in.failed() && length > kMaxComponentSettingsBytes) {
            in.Fail(ResultCode::OutOfRange,
                    "settings of " + std::to_string(length) + " bytes, above " + std::to_string(kMaxComponentSettingsBytes),
                    item + ".settings", lengthAt);
            return;
        }
        // After a failed read this yields an empty string and the half-filled component is still
        // added. The loop then stops, and ReadAssetBundle returns the error instead of the
        // content.
        component.settings = in.Bytes(length, item + ".settings");
        out.push_back(std::move(component));
    }
}

// A material's property name unique within its list.
template <class Entry, class NameOf>
std::optional<std::string> RepeatedProperty(const std::vector<Entry>& list, NameOf nameOf) {
    // The set holds views of the list's own strings, so nameOf must not return a temporary copy.
    std::set<std::string_view> seen;
    for (const Entry& entry : list) {
        if (!seen.insert(nameOf(entry)).second) return "repeats the property '" + std::string(nameOf(entry)) + "'";
    }
    return std::nullopt;
}

// What is wrong with a material that the layout refuses, or none.
std::optional<std::string> MaterialProblem(const BundleMaterial& m) {
    if (auto problem = AssetNameProblem(m.shader)) return "shader name " + *problem;
    // The counts are stored in 2 bytes, so this limit has to stay at or below 65535. When reading,
    // the lists are already filled by the time it is checked.
    if (m.colors.size() > kMaxMaterialProperties || m.floats.size() > kMaxMaterialProperties ||
        m.textures.size() > kMaxMaterialProperties) {
        return "more than " + std::to_string(kMaxMaterialProperties) + " properties of one kind";
    }
    for (const auto& [property, colour] : m.colors) {
        if (auto problem = AssetNameProblem(property)) return "colour property name " + *problem;
    }
    for (const auto& [property, value] : m.floats) {
        if (auto problem = AssetNameProblem(property)) return "float property name " + *problem;
        // Any 32-bit pattern converts to some float, infinities and NaN included, so the reader
        // depends on this test to keep them out.
        if (!std::isfinite(value)) return "float property '" + property + "' is not a finite number";
    }
    for (const auto& t : m.textures) {
        if (auto problem = AssetNameProblem(t.property)) return "texture property name " + *problem;
        if (auto problem = AssetNameProblem(t.name)) return "texture name " + *problem;
        if (t.width > kMaxSpritePixels || t.height > kMaxSpritePixels) {
            return "texture '" + t.name + "' of " + std::to_string(t.width) + "x" + std::to_string(t.height) +
                   " above " + std::to_string(kMaxSpritePixels);
        }
    }
    // Each list is checked by itself, so a colour and a float may share a name. The lambdas state
    // std::string_view as their result because plain deduction would return a copied std::string
    // and leave the set with views of a dead temporary.
    if (auto r = RepeatedProperty(m.colors, [](const auto& e) -> std::string_view { return e.first; })) return r;
    if (auto r = RepeatedProperty(m.floats, [](const auto& e) -> std::string_view { return e.first; })) return r;
    if (auto r = RepeatedProperty(m.textures, [](const auto& e) -> std::string_view { return e.property; })) return r;
    return std::nullopt;
}

// Only decodes; ReadPayload applies MaterialProblem once the payload's length has been confirmed.
// Each of the three lists has its own 2-byte count in front, and the loops stop at the first
// failed read, so a false count does not run on.
BundleMaterial ReadMaterial(Cursor& in, const std::string& field) {
    BundleMaterial m;
    m.shader = in.Name(field + ".shader");
    const std::uint16_t colours = in.U16(field + ".colors");
    for (std::uint16_t i = 0; i < colours && !in.failed(); ++i) {
        const std::string item = field + ".colors[" + std::to_string(i) + "]";
        std::string property = in.Name(item + ".property");
        BundleColor c;
        c.r = in.U8(item + ".r");
        c.g = in.U8(item + ".g");
        c.b = in.U8(item + ".b");
        c.a = in.U8(item + ".a");
        m.colors.emplace_back(std::move(property), c);
    }
    const std::uint16_t floats = in.U16(field + ".floats");
    for (std::uint16_t i = 0; i < floats && !in.failed(); ++i) {
        const std::string item = field + ".floats[" + std::to_string(i) + "]";
        std::string property = in.Name(item + ".property");
        // The file stores the float's bit pattern, so the value comes back exactly, without
        // rounding.
        const float value = std::bit_cast<float>(in.U32(item + ".value"));
        m.floats.emplace_back(std::move(property), value);
    }
    const std::uint16_t textures = in.U16(field + ".textures");
    for (std::uint16_t i = 0; i < textures && !in.failed(); ++i) {
        const std::string item = field + ".textures[" + std::to_string(i) + "]";
        BundleMaterial::Texture t;
        t.property = in.Name(item + ".property");
        t.name = in.Name(item + ".name");
        t.width = in.U32(item + ".width");
        t.height = in.U32(item + ".height");
        m.textures.push_back(std::move(t));
    }
    return m;
}

// One template node and its children, depth-first.
BundleTemplateNode ReadNode(Cursor& in, const std::string& field, std::size_t depth, NodeCount& count) {
    BundleTemplateNode node;
    // Counted on entry, before the node's bytes are read, so a wide tree is stopped as surely as a
    // deep one.
    if (++count.nodes > kMaxTemplateNodes) {
        in.Fail(ResultCode::OutOfRange, "more than " + std::to_string(kMaxTemplateNodes) + " nodes", field, in.offset());
        return node;
    }
    const std::size_t flagsAt = in.offset();
    const std::uint8_t flags = in.U8(field + ".flags");
    // A flags byte of 21 is 16 + 4 + 1. The 16 is no known bit, so the file is refused rather than
    // read past a part that the bit may announce.
    if (!in.failed() && (flags & ~kFlagsKnown) != 0) {
        in.Fail(ResultCode::Malformed, "unknown flag bits " + std::to_string(flags), field + ".flags", flagsAt);
    }
    node.active = (flags & kFlagActive) != 0;
    node.name = in.Name(field + ".name");
    if (flags & kFlagSprite) node.sprite = in.Name(field + ".sprite");
    // A text follows none of the name rules: it may be empty and hold any bytes, and its length
    // takes 4 bytes. An empty text still differs from no text, because the flag is set.
    if (flags & kFlagText) {
        const std::uint32_t length = in.U32(field + ".text");
        node.text = in.Bytes(length, field + ".text");
    }
    if (flags & kFlagComponents) ReadComponents(in, field + ".components", node.components);
    const std::size_t childrenAt = in.offset();
    const std::uint16_t children = in.U16(field + ".children");
    if (in.failed()) return node;
    // The root has depth 0, so with a limit of 3 a node at depth 2 may exist but may have no
    // children. This bounds the recursion, and PutNode applies the same test.
    if (children > 0 && depth + 1 >= kMaxTemplateDepth) {
        in.Fail(ResultCode::OutOfRange, "nested deeper than " + std::to_string(kMaxTemplateDepth) + " levels",
                field + ".children", childrenAt);
        return node;
    }
    for (std::uint16_t i = 0; i < children && !in.failed(); ++i) {
        node.children.push_back(ReadNode(in, field + ".children[" + std::to_string(i) + "]", depth + 1, count));
    }
    return node;
}

std::optional<std::string> SpriteProblem(const BundleSprite& s) {
    // The limits include their ends: a pivot of 1000 passes and 1001 does not. A width or height
    // of 0 passes too, while pixelsPerUnit starts at 1.
    if (s.width > kMaxSpritePixels || s.height > kMaxSpritePixels) {
        return "size " + std::to_string(s.width) + "x" + std::to_string(s.height) + " above " +
               std::to_string(kMaxSpritePixels);
    }
    if (s.pivotX > 1000 || s.pivotY > 1000) {
        return "pivot " + std::to_string(s.pivotX) + "," + std::to_string(s.pivotY) + " outside 0..1000";
    }
    if (s.pixelsPerUnit < 1 || s.pixelsPerUnit > 10000) {
        return "pixels per unit " + std::to_string(s.pixelsPerUnit) + " outside 1..10000";
    }
    return std::nullopt;
}

std::optional<std::string> ClipProblem(const BundleAudioClip& c) {
    if (c.lengthMilliseconds > kMaxClipMilliseconds) {
        return "length " + std::to_string(c.lengthMilliseconds) + " ms above one day";
    }
    return std::nullopt;
}

using NameSet = std::set<std::string_view>;

// Every sprite a template's nodes name must be a sprite of the bundle.
std::optional<std::string> MissingSprite(const BundleTemplateNode& node, const NameSet& sprites) {
    // A node is looked at before its children, so the first missing sprite in file order is the
    // one reported.
    if (node.sprite && !sprites.contains(*node.sprite)) {
        return "node '" + node.name + "' shows sprite '" + *node.sprite + "', which is not in the bundle";
    }
    for (const auto& child : node.children) {
        if (auto missing = MissingSprite(child, sprites)) return missing;
    }
    return std::nullopt;
}

// The rules that span assets: unique kind and name, sprites that templates
// name. `offsets` (reading) gives each asset's record offset.
Result<void> CheckAcrossAssets(const AssetBundleContent& content, const std::vector<std::size_t>& offsets) {
    // Names are unique within a kind: a sprite and a text may both be called "icon", two sprites
    // may not. Both sets hold views into `content`.
    std::set<std::pair<BundleAssetKind, std::string_view>> seen;
    NameSet sprites;
    // The sprites are gathered in a pass of their own, since a template may come before the sprite
    // it names.
    for (const auto& asset : content.assets) {
        if (asset.kind() == BundleAssetKind::Sprite) sprites.insert(asset.name);
    }
    for (std::size_t i = 0; i < content.assets.size(); ++i) {
        const BundleAsset& asset = content.assets[i];
        const std::string field = "assets[" + std::to_string(i) + "]";
        std::optional<std::size_t> at;
        // The writer passes no offsets, so its errors carry a field but no position.
        if (i < offsets.size()) at = offsets[i];
        if (!seen.emplace(asset.kind(), asset.name).second) {
            return MakeError(ResultCode::Malformed,
                             std::string("repeats the ") + BundleAssetKindName(asset.kind()) + " '" + asset.name + "'",
                             field, at);
        }
        if (const auto* node = std::get_if<BundleTemplateNode>(&asset.data)) {
            if (auto missing = MissingSprite(*node, sprites)) return MakeError(ResultCode::NotFound, *missing, field, at);
        }
    }
    return {};
}

void PutUnsigned(std::string& out, std::uint64_t value, std::size_t width) {
    // Bytes above `width` are dropped silently, so callers must have checked the range. 400 in 2
    // bytes becomes 0x90 0x01, but 70000 would come out as 70000 - 65536 = 4464.
    for (std::size_t i = 0; i < width; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

void PutName(std::string& out, std::string_view name) {
    // The length takes 2 bytes, so kMaxAssetNameBytes must not exceed 65535, and the name has to
    // have passed AssetNameProblem first.
    PutUnsigned(out, name.size(), 2);
    out.append(name);
}

// Checks a node tree against the layout's rules and writes it.
Result<void> PutNode(std::string& out, const BundleTemplateNode& node, const std::string& field, std::size_t depth,
                     NodeCount& count) {
    // The node's own fields are checked before its first byte is written. A child may still fail
    // later with part of the tree in `out`, which Payload then discards.
    if (++count.nodes > kMaxTemplateNodes) {
        return MakeError(ResultCode::OutOfRange, "more than " + std::to_string(kMaxTemplateNodes) + " nodes", field);
    }
    if (auto problem = AssetNameProblem(node.name)) return MakeError(ResultCode::Malformed, *problem, field + ".name");
    if (node.sprite) {
        if (auto problem = AssetNameProblem(*node.sprite)) {
            return MakeError(ResultCode::Malformed, *problem, field + ".sprite");
        }
    }
    if (node.text && node.text->size() > UINT32_MAX) {
        return MakeError(ResultCode::OutOfRange, "text too long", field + ".text");
    }
    if (node.children.size() > UINT16_MAX) {
        return MakeError(ResultCode::OutOfRange, "more than 65535 children", field + ".children");
    }
    if (node.components.size() > kMaxNodeComponents) {
        return MakeError(ResultCode::OutOfRange, "more than " + std::to_string(kMaxNodeComponents) + " components",
                         field + ".components");
    }
    for (std::size_t i = 0; i < node.components.size(); ++i) {
        const BundleComponent& c = node.components[i];
        const std::string item = field + ".components[" + std::to_string(i) + "]";
        if (auto problem = AssetNameProblem(c.type)) return MakeError(ResultCode::Malformed, *problem, item + ".type");
        if (c.settings.size() > kMaxComponentSettingsBytes) {
            return MakeError(ResultCode::OutOfRange, "settings above " + std::to_string(kMaxComponentSettingsBytes) + " bytes",
                             item + ".settings");
        }
    }
    if (!node.children.empty() && depth + 1 >= kMaxTemplateDepth) {
        return MakeError(ResultCode::OutOfRange, "nested deeper than " + std::to_string(kMaxTemplateDepth) + " levels",
                         field + ".children");
    }
    // The flags follow from what the node holds: active with a sprite, but no text or components,
    // gives 1 + 2 = 3. An empty component list leaves its bit clear, as ReadComponents would
    // refuse a count of 0.
    std::uint8_t flags = node.active ? kFlagActive : 0;
    if (node.sprite) flags |= kFlagSprite;
    if (node.text) flags |= kFlagText;
    if (!node.components.empty()) flags |= kFlagComponents;
    PutUnsigned(out, flags, 1);
    PutName(out, node.name);
    if (node.sprite) PutName(out, *node.sprite);
    if (node.text) {
        PutUnsigned(out, node.text->size(), 4);
        out.append(*node.text);
    }
    if (!node.components.empty()) {
        PutUnsigned(out, node.components.size(), 2);
        for (const BundleComponent& c : node.components) {
            PutName(out, c.type);
            PutUnsigned(out, c.settings.size(), 4);
            out.append(c.settings);
        }
    }
    // The child count has no flag and is written even when it is 0, because ReadNode expects it
    // after every node's parts.
    PutUnsigned(out, node.children.size(), 2);
    for (std::size_t i = 0; i < node.children.size(); ++i) {
        auto put = PutNode(out, node.children[i], field + ".children[" + std::to_string(i) + "]", depth + 1, count);
        if (!put) return put;
    }
    return {};
}

Result<std::string> Payload(const BundleAsset& asset, const std::string& field) {
    std::string out;
    // kind() has to agree with the type held in `data`, or std::get throws. A new kind needs a
    // case here, in ReadPayload and in BundleAssetKindName, and a wider range check in
    // ReadAssetBundle.
    switch (asset.kind()) {
        case BundleAssetKind::Template: {
            NodeCount count;
            auto put = PutNode(out, std::get<BundleTemplateNode>(asset.data), field + ".template", 0, count);
            if (!put) return put.Error();
            break;
        }
        case BundleAssetKind::Sprite: {
            const auto& s = std::get<BundleSprite>(asset.data);
            if (auto problem = SpriteProblem(s)) return MakeError(ResultCode::OutOfRange, *problem, field + ".sprite");
            PutUnsigned(out, s.width, 4);
            PutUnsigned(out, s.height, 4);
            PutUnsigned(out, s.pivotX, 2);
            PutUnsigned(out, s.pivotY, 2);
            PutUnsigned(out, s.pixelsPerUnit, 2);
            break;
        }
        // The text is the payload as it stands, with no length of its own; the record's payload
        // length already gives it.
        case BundleAssetKind::Text: out = std::get<BundleText>(asset.data).bytes; break;
        case BundleAssetKind::AudioClip: {
            const auto& c = std::get<BundleAudioClip>(asset.data);
            if (auto problem = ClipProblem(c)) return MakeError(ResultCode::OutOfRange, *problem, field + ".clip");
            PutUnsigned(out, c.lengthMilliseconds, 4);
            break;
        }
        case BundleAssetKind::Material: {
            const auto& m = std::get<BundleMaterial>(asset.data);
            // The whole material is checked before its first byte is written, so the names and
            // counts below are within their limits when they are put into 2 bytes.
            if (auto problem = MaterialProblem(m)) return MakeError(ResultCode::Malformed, *problem, field + ".material");
            PutName(out, m.shader);
            PutUnsigned(out, m.colors.size(), 2);
            for (const auto& [property, c] : m.colors) {
                PutName(out, property);
                // The order r, g, b, a is the one in which ReadMaterial takes the channels back.
                for (std::uint8_t channel : {c.r, c.g, c.b, c.a}) PutUnsigned(out, channel, 1);
            }
            PutUnsigned(out, m.floats.size(), 2);
            for (const auto& [property, value] : m.floats) {
                PutName(out, property);
                PutUnsigned(out, std::bit_cast<std::uint32_t>(value), 4);
            }
            PutUnsigned(out, m.textures.size(), 2);
            for (const auto& t : m.textures) {
                PutName(out, t.property);
                PutName(out, t.name);
                PutUnsigned(out, t.width, 4);
                PutUnsigned(out, t.height, 4);
            }
            break;
        }
    }
    // The record stores this length in 4 bytes, and PutUnsigned would cut a larger one.
    if (out.size() > UINT32_MAX) return MakeError(ResultCode::OutOfRange, "payload too long", field);
    return out;
}

// Reads one record's payload of `length` bytes starting at the cursor.
BundleAsset ReadPayload(Cursor& in, BundleAssetKind kind, std::string name, std::uint32_t length,
                        const std::string& field) {
    // Holds an empty text until the kind's own data replaces it. After a failure the asset may
    // come back in this state, so callers must ask the cursor before using it.
    BundleAsset asset{std::move(name), BundleText{}};
    const std::size_t start = in.offset();
    if (in.left() < length) {
        in.Fail(ResultCode::Truncated,
                "payload length " + std::to_string(length) + " runs past the end (" + std::to_string(in.left()) +
                    " bytes left)",
                field + ".payload", start);
        return asset;
    }
    // For the kinds of fixed size. It is tested before the fields are read, so they fill the
    // payload exactly and the cursor ends on the next record.
    auto expectLength = [&](std::size_t expected) {
        if (length == expected) return true;
        in.Fail(ResultCode::Malformed,
                "payload length " + std::to_string(length) + ", a " + BundleAssetKindName(kind) + " has " +
                    std::to_string(expected),
                field + ".payload", start);
        return false;
    };
    switch (kind) {
        case BundleAssetKind::Text: asset.data = BundleText{in.Bytes(length, field + ".payload")}; break;
        case BundleAssetKind::Sprite: {
            if (!expectLength(kSpritePayloadBytes)) break;
            BundleSprite s;
            s.width = in.U32(field + ".width");
            s.height = in.U32(field + ".height");
            s.pivotX = in.U16(field + ".pivotX");
            s.pivotY = in.U16(field + ".pivotY");
            s.pixelsPerUnit = in.U16(field + ".pixelsPerUnit");
            if (auto problem = SpriteProblem(s)) in.Fail(ResultCode::OutOfRange, *problem, field + ".sprite", start);
            asset.data = s;
            break;
        }
        case BundleAssetKind::AudioClip: {
            if (!expectLength(kClipPayloadBytes)) break;
            BundleAudioClip c{in.U32(field + ".length")};
            if (auto problem = ClipProblem(c)) in.Fail(ResultCode::OutOfRange, *problem, field + ".length", start);
            asset.data = c;
            break;
        }
        case BundleAssetKind::Template: {
            NodeCount count;
            asset.data = ReadNode(in, field + ".template", 0, count);
            // The cursor knows the file's end but not the payload's, so a tree could stop early or
            // read on into the next record. Comparing offsets catches both: a payload of 30 bytes
            // that starts at 20 must end at 50.
            if (!in.failed() && in.offset() != start + length) {
                in.Fail(ResultCode::Malformed,
                        "template fills " + std::to_string(in.offset() - start) + " of its " + std::to_string(length) +
                            " payload bytes",
                        field + ".payload", start);
            }
            break;
        }
        case BundleAssetKind::Material: {
            BundleMaterial m = ReadMaterial(in, field + ".material");
            if (!in.failed() && in.offset() != start + length) {
                in.Fail(ResultCode::Malformed,
                        "material fills " + std::to_string(in.offset() - start) + " of its " + std::to_string(length) +
                            " payload bytes",
                        field + ".payload", start);
            }
            // The rules are judged only on a material that was read whole and filled its payload.
            if (!in.failed()) {
                if (auto problem = MaterialProblem(m)) in.Fail(ResultCode::Malformed, *problem, field + ".material", start);
            }
            asset.data = std::move(m);
            break;
        }
    }
    return asset;
}

}  // namespace

const char* BundleAssetKindName(BundleAssetKind kind) {
    switch (kind) {
        case BundleAssetKind::Template: return "template";
        case BundleAssetKind::Sprite: return "sprite";
        case BundleAssetKind::Text: return "text";
        case BundleAssetKind::AudioClip: return "audio clip";
        case BundleAssetKind::Material: return "material";
    }
    // Reached only by a value outside the enumeration, so error texts still get a word for it.
    return "asset";
}

const BundleAsset* AssetBundleContent::Find(BundleAssetKind kind, std::string_view name) const {
    // The pointer leads into `assets` and may dangle once that vector is changed. In content from
    // ReadAssetBundle a name is unique within its kind, so the first match is the only one.
    for (const auto& asset : assets) {
        if (asset.kind() == kind && asset.name == name) return &asset;
    }
    return nullptr;
}

std::optional<std::string> AssetNameProblem(std::string_view name) {
    // The texts begin with a verb so that callers can put a subject in front, as MaterialProblem
    // does for "shader name is empty".
    if (name.empty()) return "is empty";
    if (name.size() > kMaxAssetNameBytes) {
        return "is " + std::to_string(name.size()) + " bytes long, above " + std::to_string(kMaxAssetNameBytes);
    }
    for (char c : name) {
        // Plain char may be signed: without the cast a UTF-8 byte such as 0xC3 would be negative
        // and count as a control byte. Bytes from 0x80 up are allowed, and the length limit counts
        // bytes, not characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) return "holds the control byte " + std::to_string(byte);
    }
    return std::nullopt;
}

Result<AssetBundleContent> ReadAssetBundle(std::string_view bytes) {
    return ReadAssetBundle(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

Result<AssetBundleContent> ReadAssetBundle(std::span<const std::uint8_t> bytes) {
    Cursor in(bytes);
    // The header has 8 bytes: the magic at 0, the version at 4 and the asset count at 6, which are
    // the offsets given in the errors below. A file shorter than the magic is reported as
    // truncated, not as another format.
    const std::string magic = in.Bytes(kAssetBundleMagic.size(), "magic");
    if (in.failed()) return in.error();
    if (magic != kAssetBundleMagic) return MakeError(ResultCode::Malformed, "is not \"TVBN\": not an asset bundle", "magic", 0);
    const std::uint16_t version = in.U16("version");
    // A failed read gives version 0, so failed() is asked first; otherwise a file cut short here
    // would be called unsupported.
    if (!in.failed() && version != kAssetBundleFormatVersion) {
        return MakeError(ResultCode::Unsupported, std::to_string(version) + " is not 1", "version", 4);
    }
    const std::uint16_t count = in.U16("assetCount");
    if (!in.failed() && count > kMaxBundleAssets) {
        return MakeError(ResultCode::OutOfRange, std::to_string(count) + " above " + std::to_string(kMaxBundleAssets),
                         "assetCount", 6);
    }
    AssetBundleContent content;
    std::vector<std::size_t> offsets;
    // A record is the kind (1 byte), the name's length (2), the name, the payload's length (4) and
    // the payload. A text named "a" that holds "hi" takes 1 + 2 + 1 + 4 + 2 = 10 bytes, so a
    // bundle with nothing else has 8 + 10 = 18.
    for (std::uint16_t i = 0; i < count && !in.failed(); ++i) {
        const std::string field = "assets[" + std::to_string(i) + "]";
        const std::size_t at = in.offset();
        const std::uint8_t kind = in.U8(field + ".kind");
        if (!in.failed() && (kind < 1 || kind > 5)) {
            in.Fail(ResultCode::Malformed, "unknown kind " + std::to_string(kind), field + ".kind", at);
        }
        std::string name = in.Name(field + ".name");
        const std::uint32_t length = in.U32(field + ".payloadLength");
        // The cast below needs a kind from 1 to 5 and ReadPayload needs a length that was really
        // read, so a broken record header stops here.
        if (in.failed()) break;
        content.assets.push_back(ReadPayload(in, static_cast<BundleAssetKind>(kind), std::move(name), length, field));
        // Added together with the asset, so both vectors keep the same indexes, on which
        // CheckAcrossAssets relies.
        offsets.push_back(at);
    }
    if (in.failed()) return in.error();
    // The asset count alone decides where the records end, so a bundle with 0 assets must be
    // exactly 8 bytes long.
    if (in.left() != 0) {
        return MakeError(ResultCode::Malformed, std::to_string(in.left()) + " bytes after the last asset", "end",
                         in.offset());
    }
    auto across = CheckAcrossAssets(content, offsets);
    if (!across) return across.Error();
    return content;
}

Result<std::string> WriteAssetBundle(const AssetBundleContent& content) {
    if (content.assets.size() > kMaxBundleAssets) {
        return MakeError(ResultCode::OutOfRange,
                         std::to_string(content.assets.size()) + " assets, above " + std::to_string(kMaxBundleAssets),
                         "assetCount");
    }
    auto across = CheckAcrossAssets(content, {});
    if (!across) return across.Error();
    std::string out(kAssetBundleMagic);
    PutUnsigned(out, kAssetBundleFormatVersion, 2);
    PutUnsigned(out, content.assets.size(), 2);
    for (std::size_t i = 0; i < content.assets.size(); ++i) {
        const BundleAsset& asset = content.assets[i];
        const std::string field = "assets[" + std::to_string(i) + "]";
        if (auto problem = AssetNameProblem(asset.name)) return MakeError(ResultCode::Malformed, *problem, field + ".name");
        // The payload is built in a string of its own, since its length stands in front of it in
        // the file. An error returns without the bytes collected so far, so no partial bundle gets
        // out.
        auto payload = Payload(asset, field);
        if (!payload) return payload.Error();
        PutUnsigned(out, static_cast<std::uint8_t>(asset.kind()), 1);
        PutName(out, asset.name);
        PutUnsigned(out, payload->size(), 4);
        out += *payload;
    }
    return out;
}

std::string BundleHashText(std::string_view fileBytes) {
    const platform::Sha1Digest digest = platform::Sha1(fileBytes);
    // A SHA-1 digest has 20 bytes; only the first 16 are used, which gives 32 hex digits.
    return platform::ToHex(std::span(digest.data(), 16));
}

}  // namespace tavor
