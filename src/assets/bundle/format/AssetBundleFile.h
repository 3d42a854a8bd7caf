#pragma once
// The asset-bundle file: named, typed assets in one binary file, as the
// content server publishes them and the cache keeps them.
//
// Layout, version 1 (integers little-endian, no padding, no alignment):
//
//   offset  size  field
//   0       4     magic "TVBN"
//   4       2     format version, 1
//   6       2     asset count N, at most kMaxBundleAssets
//   8       ...   N asset records, then the end of the file (nothing may follow)
//
// Asset record:
//   1     kind: 1 template, 2 sprite, 3 text, 4 audio clip, 5 material
//         (BundleAssetKind)
//   2     name length L, 1..kMaxAssetNameBytes
//   L     name: bytes 0x20..0x7e and above 0x7f (UTF-8); no control bytes.
//         "/" may separate folders ("icons/heart"). A kind and name pair is
//         unique in a bundle; a sprite and a text may share a name.
//   4     payload length P
//   P     payload, by kind:
//         text:       the bytes as they are (any bytes)
//         sprite:     exactly 14 bytes: width (4) and height (4) in pixels,
//                     each at most kMaxSpritePixels; pivot x (2) and y (2) in
//                     thousandths of the rectangle, each at most 1000;
//                     pixels per unit (2), 1..10000
//         audio clip: exactly 4 bytes: length in milliseconds, at most one
//                     day (kMaxClipMilliseconds)
//         template:   one node, filling the payload exactly:
//                       1  flags: bit 0 active, bit 1 has a sprite, bit 2
//                          has a text; the other bits are 0
//                       2  name length, then the name (rules of asset names)
//                       [bit 1] 2 + n: the name of a sprite asset of the same
//                          bundle, shown by an image on the node
//                       [bit 2] 4 + n: the text of a label on the node
//                       2  child count, then the children, each a node
//                     at most kMaxTemplateDepth levels and kMaxTemplateNodes
//                     nodes per template
//
// A bundle's CRC is the CRC-32 of the whole file (platform/codec/Checksums.h)
// and its hash text the first 16 bytes of the file's SHA-1 as 32 lower-case
// hexadecimal digits (BundleHashText).
//
// Reading never throws and never crashes: a file that is not a bundle gives a
// ResultError naming the field ("assets[2].name"), what is wrong with it and
// the offset where its value starts. Writing checks the same rules and
// refuses content that would not read back.
//
// Threading: none; pure functions over values.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "foundation/Result.h"

namespace tavor {

inline constexpr std::string_view kAssetBundleMagic = "TVBN";
inline constexpr std::uint16_t kAssetBundleFormatVersion = 1;
inline constexpr std::size_t kMaxBundleAssets = 4096;
inline constexpr std::size_t kMaxAssetNameBytes = 255;
inline constexpr std::uint32_t kMaxSpritePixels = 16384;
inline constexpr std::uint32_t kMaxClipMilliseconds = 24u * 60u * 60u * 1000u;
inline constexpr std::size_t kMaxTemplateDepth = 32;
inline constexpr std::size_t kMaxTemplateNodes = 4096;
inline constexpr std::size_t kMaxMaterialProperties = 256;
inline constexpr std::size_t kMaxNodeComponents = 64;
inline constexpr std::size_t kMaxComponentSettingsBytes = 1024 * 1024;

enum class BundleAssetKind : std::uint8_t { Template = 1, Sprite = 2, Text = 3, AudioClip = 4, Material = 5 };

// "template", "sprite", "text", "audio clip", "material".
const char* BundleAssetKindName(BundleAssetKind kind);

struct BundleSprite {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t pivotX = 500;  // thousandths
    std::uint16_t pivotY = 500;
    std::uint16_t pixelsPerUnit = 100;
    bool operator==(const BundleSprite&) const = default;
};

struct BundleText {
    std::string bytes;
    bool operator==(const BundleText&) const = default;
};

struct BundleAudioClip {
    std::uint32_t lengthMilliseconds = 0;
    bool operator==(const BundleAudioClip&) const = default;
};

struct BundleColor {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
    bool operator==(const BundleColor&) const = default;
};

struct BundleMaterial {
    struct Texture {
        std::string property;
        std::string name;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        bool operator==(const Texture&) const = default;
    };
    std::string shader;
    std::vector<std::pair<std::string, BundleColor>> colors;
    std::vector<std::pair<std::string, float>> floats;
    std::vector<Texture> textures;
    bool operator==(const BundleMaterial&) const = default;
};

// A component a template node carries: its type and its settings text.
struct BundleComponent {
    std::string type;
    std::string settings;
    bool operator==(const BundleComponent&) const = default;
};

struct BundleTemplateNode {
    std::string name;
    bool active = true;
    std::optional<std::string> sprite;  // a sprite asset of the same bundle
    std::optional<std::string> text;
    std::vector<BundleTemplateNode> children;
    std::vector<BundleComponent> components{};
    bool operator==(const BundleTemplateNode&) const = default;
};

struct BundleAsset {
    std::string name;
    // In the order of BundleAssetKind's values.
    std::variant<BundleTemplateNode, BundleSprite, BundleText, BundleAudioClip, BundleMaterial> data;

    BundleAssetKind kind() const { return static_cast<BundleAssetKind>(data.index() + 1); }
    bool operator==(const BundleAsset&) const = default;
};

struct AssetBundleContent {
    std::vector<BundleAsset> assets;

    // The asset of that kind and name, or nullptr.
    const BundleAsset* Find(BundleAssetKind kind, std::string_view name) const;
    bool operator==(const AssetBundleContent&) const = default;
};

Result<AssetBundleContent> ReadAssetBundle(std::span<const std::uint8_t> bytes);
Result<AssetBundleContent> ReadAssetBundle(std::string_view bytes);
// The file's bytes; an error (naming the asset) for content that breaks a rule
// of the layout.
Result<std::string> WriteAssetBundle(const AssetBundleContent& content);

// What is wrong with an asset or node name, or none when it is usable.
std::optional<std::string> AssetNameProblem(std::string_view name);

// The bundle's hash text (see the file comment).
std::string BundleHashText(std::string_view fileBytes);

}  // namespace tavor
