/*
 * Turns bundle content into the complete file list of one root, in memory. Names, then
 * dependencies, then cycles are checked before any content is written, and each check relies on
 * the ones before it. Each bundle is then serialised once, and those bytes give its hash, CRC,
 * size and output file. The manifest bundle can only follow, since its entries carry the hash of
 * every bundle.
 */
#include "assets/bundle/format/BundleRootBuilder.h"

#include <map>
#include <set>

#include "assets/bundle/format/AssetBundleManifest.h"
#include "assets/bundle/format/BundleName.h"
#include "assets/bundle/format/BundleServerFiles.h"
#include "platform/codec/Checksums.h"

namespace tavor {

namespace {

bool IsPlatformName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// The first cycle found among the dependencies, as "a -> b -> a"; empty when
// there is none. Iterative depth-first search with colours.
std::string FindCycle(const std::vector<BundleSource>& bundles) {
    // The keys here and in the colour map are views into the caller's bundles, so those strings
    // must stay put during the search.
    std::map<std::string_view, const BundleSource*> byName;
    for (const auto& b : bundles) byName.emplace(b.name, &b);
    enum class Colour { White, Grey, Black };
    std::map<std::string_view, Colour> colour;
    for (const auto& start : bundles) {
        // Looking up an unseen name inserts a value-initialised Colour, which is White only
        // because White is the first enumerator.
        if (colour[start.name] != Colour::White) continue;
        std::vector<std::pair<const BundleSource*, std::size_t>> stack{{&start, 0}};
        colour[start.name] = Colour::Grey;
        while (!stack.empty()) {
            // References into the top of the stack: next++ below advances the stored position, so
            // the search resumes at the following dependency once a child is done. The
            // emplace_back further down may invalidate both, so neither is to be used after it.
            auto& [bundle, next] = stack.back();
            if (next == bundle->dependencies.size()) {
                colour[bundle->name] = Colour::Black;
                stack.pop_back();
                continue;
            }
            const std::string& dep = bundle->dependencies[next++];
            const Colour c = colour[dep];
            // Grey means still on the stack, so the dependency leads back to an open bundle. The
            // path starts at that bundle, not at the root of the search: with a -> b, b -> c and c
            // -> b the stack is a, b, c and the result is "b -> c -> b".
            if (c == Colour::Grey) {
                std::string path;
                bool on = false;
                for (const auto& [b, i] : stack) {
                    on = on || b->name == dep;
                    if (on) path += b->name + " -> ";
                }
                return path + dep;
            }
            if (c == Colour::White) {
                colour[dep] = Colour::Grey;
                // The lookup throws for a name that is not a bundle, so unknown dependencies have
                // to be refused before this search runs.
                stack.emplace_back(byName.at(dep), 0);
            }
        }
    }
    return {};
}

BundleRootFile ManifestTextFile(const std::string& name, const std::string& bytes,
                                const std::vector<std::string>& dependencies) {
    BundleManifestFacts facts{name, platform::Crc32(bytes), BundleHashText(bytes), bytes.size(), dependencies};
    return BundleRootFile{name + std::string(kManifestTextSuffix), WriteBundleManifestText(facts)};
}

}  // namespace

Result<std::vector<BundleRootFile>> BuildBundleRoot(const std::vector<BundleSource>& bundles,
                                                    std::string_view platformName) {
    if (!IsPlatformName(platformName)) {
        return MakeError(ResultCode::Malformed, "is not one path component of [A-Za-z0-9._-]", "platform");
    }
    std::set<std::string_view> names;
    for (const auto& b : bundles) {
        if (auto problem = BundleNameProblem(b.name)) {
            return MakeError(ResultCode::Malformed, "bundle name " + *problem, ShownBundleName(b.name));
        }
        // The manifest bundle is stored under the platform name, so a bundle of that name would
        // give two files with one path.
        if (b.name == platformName) {
            return MakeError(ResultCode::Malformed, "is the name of the manifest bundle", b.name);
        }
        if (!names.insert(b.name).second) return MakeError(ResultCode::Malformed, "appears twice", b.name);
    }
    for (const auto& b : bundles) {
        for (const auto& dep : b.dependencies) {
            if (!names.contains(dep)) {
                return MakeError(ResultCode::NotFound, "depends on " + ShownBundleName(dep) + ", which is not a bundle",
                                 b.name);
            }
        }
    }
    if (std::string cycle = FindCycle(bundles); !cycle.empty()) {
        return MakeError(ResultCode::Malformed, "dependency cycle " + cycle, "dependencies");
    }

    std::vector<BundleRootFile> files;
    std::vector<AssetBundleManifest::Entry> entries;
    AssetBundleSizeTable sizes;
    for (const auto& b : bundles) {
        auto bytes = WriteAssetBundle(b.content);
        if (!bytes) {
            ResultError error = bytes.Error();
            // Puts the bundle in front of the writer's own field: "x" in bundle "a" becomes "a.x",
            // and an empty field becomes just "a".
            error.field = b.name + (error.field.empty() ? "" : "." + error.field);
            return error;
        }
        // The size table holds signed 32-bit sizes, so 2147483647 bytes is the most that survives
        // the cast below.
        if (bytes->size() > static_cast<std::size_t>(INT32_MAX)) {
            return MakeError(ResultCode::OutOfRange, "is larger than 2 GiB", b.name);
        }
        entries.push_back({b.name, BundleHashText(*bytes), b.dependencies});
        sizes.emplace(b.name, static_cast<std::int32_t>(bytes->size()));
        // Has to come before the next line, which moves the bytes away; the CRC, hash and size are
        // taken from them here.
        files.push_back(ManifestTextFile(b.name, *bytes, b.dependencies));
        files.push_back(BundleRootFile{b.name, std::move(*bytes)});
    }
    auto manifest = AssetBundleManifest::Make(std::move(entries));
    if (!manifest) return manifest.Error();
    std::string manifestBundle = manifest->ToBundle();
    const std::string platform(platformName);
    // The manifest bundle gets a text file like the others, with no dependencies, but is listed
    // neither in its own entries nor in the size table.
    files.push_back(ManifestTextFile(platform, manifestBundle, {}));
    files.push_back(BundleRootFile{platform, std::move(manifestBundle)});
    files.push_back(BundleRootFile{std::string(kSizeTableFileName), WriteSizeTable(sizes)});
    return files;
}

}  // namespace tavor
