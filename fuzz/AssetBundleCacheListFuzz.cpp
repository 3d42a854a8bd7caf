// Feeds arbitrary text to the cache index reader, the way it is read from
// "CachedAssetBundleList.txt", and checks what must hold for any input:
// - nothing crashes or hangs;
// - rows are non-empty and hold no line end, whatever the line-end
//   convention ("\n", "\r\n", "\r", mixed);
// - the rows written back (each ending with "\n") read back as the same rows;
// - a row splits at '|' into one more field than it holds bars, and the
//   fields joined with '|' give the row again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "assets/bundle/cache/AssetBundleCache.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto rows = tavor::AssetBundleCache::SplitRows(text);
    std::string written;
    for (const auto& row : rows) {
        Require(!row.empty() && row.find_first_of("\r\n") == std::string::npos);
        const auto fields = tavor::AssetBundleCache::SplitRow(row);
        std::size_t bars = 0;
        for (char c : row) bars += c == '|' ? 1 : 0;
        Require(fields.size() == bars + 1);
        std::string joined;
        for (std::size_t i = 0; i < fields.size(); ++i) joined += (i ? "|" : "") + std::string(fields[i]);
        Require(joined == row);
        written += row + "\n";
    }
    Require(tavor::AssetBundleCache::SplitRows(written) == rows);
    return 0;
}
