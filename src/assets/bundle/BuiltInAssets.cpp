/*
 * Keeps the newline-separated list of built-in bundles and turns a bundle's text resource into a
 * loaded AssetBundle, remembered by bundle name. A lookup loads the text again and compares its
 * CRC-32 and length with the remembered ones, so the bundle is parsed anew when either differs. A
 * failed parse is remembered as well, as an empty pointer.
 */
#include "assets/bundle/BuiltInAssets.h"

#include <map>

#include "engine/Debug.h"
#include "platform/codec/Checksums.h"

namespace tavor {

namespace {

struct ShippedFile {
    std::uint32_t crc = 0;
    std::size_t size = 0;
    std::shared_ptr<AssetBundle> bundle;  // none: the file does not read
};

// Kept for the run; the engine outlives it (both are function statics, the
// engine made first).
std::map<std::string, ShippedFile, std::less<>>& ShippedFiles() {
    static std::map<std::string, ShippedFile, std::less<>> files;
    return files;
}

}  // namespace

void ListBuiltInBundles(engine::Resources& resources, std::string_view rows) {
    const std::string listName(kBuiltInAssetBundleFolder);
    std::string list = resources.LoadText(listName).value_or("");
    // Without this, a list ending in "a" would run into an added "b" and become the one row "ab".
    if (!list.empty() && list.back() != '\n') list += '\n';
    std::string added;
    while (!rows.empty()) {
        const auto end = rows.find('\n');
        const std::string row(rows.substr(0, end));
        rows.remove_prefix(end == std::string_view::npos ? rows.size() : end + 1);
        if (row.empty()) continue;
        // The newlines around both sides make whole rows match: with "ab" listed, "a" still counts
        // as new. Searching `added` too catches a name repeated within `rows`.
        if (("\n" + list + added).find("\n" + row + "\n") == std::string::npos) added += row + "\n";
    }
    resources.AddText(listName, list + added);
}

std::shared_ptr<AssetBundle> BuiltInBundleFile(std::string_view bundleName) {
    if (bundleName.empty()) return nullptr;
    const std::string path = BuiltInBundlePath(bundleName);
    const std::optional<std::string> bytes = engine::Engine::Instance().resources().LoadText(path);
    auto& files = ShippedFiles();
    if (!bytes) {
        // Forgetting the entry releases this map's share of the bundle once its text is gone.
        if (auto it = files.find(bundleName); it != files.end()) files.erase(it);
        return nullptr;
    }
    const std::uint32_t crc = platform::Crc32(*bytes);
    auto it = files.find(bundleName);
    // Templates destroyed with an engine reset are made again by the bundle.
    if (it != files.end() && it->second.crc == crc && it->second.size == bytes->size()) return it->second.bundle;
    ShippedFile file{crc, bytes->size(), nullptr};
    auto loaded = AssetBundle::LoadFromMemory(std::string(bundleName), *bytes, 0);
    if (loaded) {
        file.bundle = *loaded;
    } else {
        engine::Debug::LogError("built-in bundle " + std::string(bundleName) + ": " + loaded.Error().Describe());
    }
    // Stored after a failure too, so the same bytes return none above without a second parse or
    // log line.
    files.insert_or_assign(std::string(bundleName), file);
    return file.bundle;
}

}  // namespace tavor
