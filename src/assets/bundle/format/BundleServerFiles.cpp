/*
 * Writes and reads the small text files served beside the bundles. The manifest text is written in
 * full but read only for its CRC, by searching for the key rather than parsing lines. The size
 * table is read strictly: the first bad name or size refuses the whole table.
 */
#include "assets/bundle/format/BundleServerFiles.h"

#include <charconv>
#include <limits>

#include <nlohmann/json.hpp>

#include "assets/bundle/format/BundleName.h"
#include "platform/JsonSyntax.h"

namespace tavor {

std::string WriteBundleManifestText(const BundleManifestFacts& facts) {
    std::string deps;
    for (const auto& d : facts.dependencies) deps += (deps.empty() ? "" : ", ") + d;
    return "TavorAssetBundle: " + facts.name + "\nCRC: " + std::to_string(facts.crc) + "\nHash: " + facts.hash +
           "\nSize: " + std::to_string(facts.size) + "\nDependencies: " + deps + "\n";
}

Result<std::uint32_t> ReadManifestCrc(std::string_view text) {
    constexpr std::string_view kKey = "CRC: ";
    // The dot counts as part of the run so that "1.5" is refused as a whole: from_chars stops
    // after the 1, short of the run's end, and the result is Malformed instead of 1.
    auto isRunByte = [](char c) { return (c >= '0' && c <= '9') || c == '.'; };
    for (std::size_t at = text.find(kKey); at != std::string_view::npos; at = text.find(kKey, at + 1)) {
        const std::size_t start = at + kKey.size();
        std::size_t end = start;
        while (end < text.size() && isRunByte(text[end])) ++end;
        // A key without a number does not end the search: "CRC: none" followed by "CRC: 7" gives
        // 7. Once a run is found it decides the result, even if it is a bad one.
        if (end == start) continue;
        const std::string_view run = text.substr(start, end - start);
        std::uint32_t crc = 0;
        auto [p, ec] = std::from_chars(run.data(), run.data() + run.size(), crc);
        if (ec == std::errc::result_out_of_range) {
            return MakeError(ResultCode::OutOfRange, "is above 4294967295", "CRC", start);
        }
        if (ec != std::errc() || p != run.data() + run.size()) {
            return MakeError(ResultCode::Malformed, "is not a whole decimal number", "CRC", start);
        }
        return crc;
    }
    return MakeError(ResultCode::NotFound, "no \"CRC: \" followed by a number", "CRC");
}

Result<AssetBundleSizeTable> ParseSizeTable(std::string_view json) {
    // With exceptions turned off, a syntax error comes back as a discarded value, which must be
    // checked before any other use.
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded()) return platform::JsonSyntaxError(json);
    if (!doc.is_object()) return MakeError(ResultCode::Malformed, "is not a JSON object", "AssetBundleSizeInfo");
    AssetBundleSizeTable table;
    for (const auto& [name, size] : doc.items()) {
        if (auto problem = BundleNameProblem(name)) {
            return MakeError(ResultCode::Malformed, "bundle name " + *problem, ShownBundleName(name));
        }
        if (!size.is_number_integer()) return MakeError(ResultCode::WrongType, "is not an integer", name);
        constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
        // Stays -1 when an unsigned number is above the limit, so 4294967295 ends in the same
        // range error as a negative size. Comparing as unsigned first keeps huge values from
        // wrapping in the signed cast.
        std::int64_t value = -1;
        if (!size.is_number_unsigned()) {
            value = size.get<std::int64_t>();
        } else if (size.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax)) {
            value = static_cast<std::int64_t>(size.get<std::uint64_t>());
        }
        if (value < 0 || value > kMax) return MakeError(ResultCode::OutOfRange, "is outside 0..2147483647", name);
        table.emplace(name, static_cast<std::int32_t>(value));
    }
    return table;
}

std::string WriteSizeTable(const AssetBundleSizeTable& table) {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    // The map iterates in name order and ordered_json keeps insertion order, so equal tables give
    // identical text.
    for (const auto& [name, size] : table) doc[name] = size;
    return doc.dump(1) + "\n";
}

}  // namespace tavor
