#pragma once
// The content server's small files beside the bundles.
//
// A bundle's ".manifest" text ({root}/{name}.manifest), one "Key: value" per
// line:
//
//   TavorAssetBundle: popup.sample
//   CRC: 2206072427
//   Hash: 5d41402abc4b2a76b9719d911017c592
//   Size: 1234
//   Dependencies: sprite.asset.resource, sound.effect
//
// Readers take only the CRC: the first "CRC: " that is followed by one or
// more of [0-9.], that run read as an unsigned 32-bit decimal number.
//
// The size table ({root}/AssetBundleSizeInfo.json): a JSON object, bundle
// name -> download size in bytes, an integer 0..2^31-1.
//
// Threading: none (pure functions).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Result.h"

namespace tavor {

inline constexpr std::string_view kSizeTableFileName = "AssetBundleSizeInfo.json";
inline constexpr std::string_view kManifestTextSuffix = ".manifest";

using AssetBundleSizeTable = std::map<std::string, std::int32_t, std::less<>>;

struct BundleManifestFacts {
    std::string name;
    std::uint32_t crc = 0;
    std::string hash;
    std::uint64_t size = 0;
    std::vector<std::string> dependencies;
};

std::string WriteBundleManifestText(const BundleManifestFacts& facts);
// NotFound when no "CRC: " is followed by [0-9.]; OutOfRange or Malformed
// when that run is no unsigned 32-bit decimal number ("1.5", "4294967296").
Result<std::uint32_t> ReadManifestCrc(std::string_view text);

// Names must be valid bundle names; sizes integers 0..2^31-1.
Result<AssetBundleSizeTable> ParseSizeTable(std::string_view json);
std::string WriteSizeTable(const AssetBundleSizeTable& table);

}  // namespace tavor
