/*
 * Turns bundle entries, or the JSON that describes them, into a manifest that answers lookups by
 * name, and writes it back out. ReadFromBundle takes the text asset out of a bundle file and hands
 * it to Parse, which checks the JSON's shape and sizes and passes the entries to Make, where
 * names, hashes and links are checked. Make fills _entries, in the order given, and _index, which
 * maps a name to its position there; lookups rely on the two agreeing. An unknown name gives a
 * fallback value, not an error.
 */
#include "assets/bundle/format/AssetBundleManifest.h"

#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "assets/bundle/format/AssetBundleFile.h"
#include "assets/bundle/format/BundleName.h"
#include "platform/JsonSyntax.h"

namespace tavor {

namespace {

// Returns the end of a sentence that Make begins: a 31-digit hash of bundle x reads "hash of x is
// 31 characters long, not 32".
std::optional<std::string> HashProblem(std::string_view hash) {
    if (hash.size() != 32) return "is " + std::to_string(hash.size()) + " characters long, not 32";
    for (char c : hash) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::string("is not lower-case hexadecimal");
    }
    // GetAssetBundleHash returns this value for a bundle the manifest lacks, so an entry carrying
    // it would look like a missing one.
    if (hash == kUnknownBundleHash) return std::string("is all zeros");
    return std::nullopt;
}

std::string EntryField(std::size_t i) { return "bundles[" + std::to_string(i) + "]"; }

}  // namespace

// Takes two passes, because an entry may depend on one later in the list: the first checks each
// entry by itself and fills _index, the second looks dependencies up in the full index. The first
// problem found ends the call.
Result<AssetBundleManifest> AssetBundleManifest::Make(std::vector<Entry> entries) {
    if (entries.size() > kMaxManifestBundles) {
        return MakeError(ResultCode::OutOfRange,
                         std::to_string(entries.size()) + " bundles, above " + std::to_string(kMaxManifestBundles),
                         "bundles");
    }
    AssetBundleManifest manifest;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (auto problem = BundleNameProblem(e.name)) {
            return MakeError(ResultCode::Malformed, "name " + *problem, EntryField(i) + ".name");
        }
        // emplace leaves an existing key alone and reports false, so equal names at 0 and 3 are
        // blamed on "bundles[3].name".
        if (!manifest._index.emplace(e.name, i).second) {
            return MakeError(ResultCode::Malformed, "repeats the bundle " + e.name, EntryField(i) + ".name");
        }
        if (auto problem = HashProblem(e.hash)) {
            return MakeError(ResultCode::Malformed, "hash of " + e.name + " " + *problem, EntryField(i) + ".hash");
        }
        if (e.dependencies.size() > kMaxBundleDependencies) {
            return MakeError(ResultCode::OutOfRange,
                             std::to_string(e.dependencies.size()) + " dependencies, above " +
                                 std::to_string(kMaxBundleDependencies),
                             EntryField(i) + ".dependencies");
        }
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Starts empty for each entry, since two bundles may share a dependency. The views point
        // into entries, which must not change during this pass.
        std::set<std::string_view> seen;
        for (std::size_t d = 0; d < entries[i].dependencies.size(); ++d) {
            const std::string& dep = entries[i].dependencies[d];
            const std::string field = EntryField(i) + ".dependencies[" + std::to_string(d) + "]";
            // An entry that names itself passes, as its name is in the index. An unmatched name
            // has not been through BundleNameProblem, so the message uses ShownBundleName; the
            // repeat below matched a checked name and is printed directly.
            if (!manifest._index.contains(dep)) {
                return MakeError(ResultCode::NotFound,
                                 entries[i].name + " depends on " + ShownBundleName(dep) + ", which is not in the manifest",
                                 field);
            }
            if (!seen.insert(dep).second) {
                return MakeError(ResultCode::Malformed, entries[i].name + " lists " + dep + " twice", field);
            }
        }
    }
    // Moved last because the checks above read entries. The index holds positions, not pointers,
    // so it stays right after this move and in copies of the manifest.
    manifest._entries = std::move(entries);
    return manifest;
}

Result<AssetBundleManifest> AssetBundleManifest::Parse(std::string_view json) {
    // With exceptions turned off, bad syntax gives a discarded value instead of a throw.
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded()) return platform::JsonSyntaxError(json);
    if (!doc.is_object()) return MakeError(ResultCode::Malformed, "is not a JSON object", "manifest");
    auto version = doc.find("manifestVersion");
    // 1.0 is held as a floating-point number and is Malformed here, while 2 is an integer and
    // becomes Unsupported below.
    if (version == doc.end() || !version->is_number_integer()) {
        return MakeError(ResultCode::Malformed, "is missing or not an integer", "manifestVersion");
    }
    if (*version != 1) return MakeError(ResultCode::Unsupported, "is not 1", "manifestVersion");
    auto bundles = doc.find("bundles");
    if (bundles == doc.end() || !bundles->is_array()) {
        return MakeError(ResultCode::Malformed, "is missing or not an array", "bundles");
    }
    // Make has the same limit; testing it here avoids copying an oversized list first.
    if (bundles->size() > kMaxManifestBundles) {
        return MakeError(ResultCode::OutOfRange,
                         std::to_string(bundles->size()) + " bundles, above " + std::to_string(kMaxManifestBundles),
                         "bundles");
    }
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < bundles->size(); ++i) {
        const nlohmann::json& b = (*bundles)[i];
        const std::string field = EntryField(i);
        if (!b.is_object()) return MakeError(ResultCode::Malformed, "is not an object", field);
        auto name = b.find("name");
        auto hash = b.find("hash");
        // The type is tested before get, which throws on a value that is not a string.
        if (name == b.end() || !name->is_string()) return MakeError(ResultCode::Malformed, "is not a text", field + ".name");
        if (hash == b.end() || !hash->is_string()) return MakeError(ResultCode::Malformed, "is not a text", field + ".hash");
        Entry entry{name->get<std::string>(), hash->get<std::string>(), {}};
        auto deps = b.find("dependencies");
        // A missing list means no dependencies, but an explicit null is present and not an array,
        // so it is refused.
        if (deps != b.end()) {
            if (!deps->is_array()) return MakeError(ResultCode::Malformed, "is not an array", field + ".dependencies");
            if (deps->size() > kMaxBundleDependencies) {
                return MakeError(ResultCode::OutOfRange,
                                 std::to_string(deps->size()) + " dependencies, above " +
                                     std::to_string(kMaxBundleDependencies),
                                 field + ".dependencies");
            }
            for (std::size_t d = 0; d < deps->size(); ++d) {
                if (!(*deps)[d].is_string()) {
                    return MakeError(ResultCode::Malformed, "is not a text",
                                     field + ".dependencies[" + std::to_string(d) + "]");
                }
                entry.dependencies.push_back((*deps)[d].get<std::string>());
            }
        }
        entries.push_back(std::move(entry));
    }
    return Make(std::move(entries));
}

Result<AssetBundleManifest> AssetBundleManifest::ReadFromBundle(std::string_view bundleBytes) {
    auto content = ReadAssetBundle(bundleBytes);
    if (!content) return content.Error();
    const BundleAsset* asset = content->Find(BundleAssetKind::Text, kManifestAssetName);
    if (!asset) {
        return MakeError(ResultCode::NotFound, "the manifest bundle holds no text asset \"AssetBundleManifest\"",
                         "AssetBundleManifest");
    }
    auto manifest = Parse(std::get<BundleText>(asset->data).bytes);
    if (!manifest) {
        // Puts the asset name in front, so "bundles[2].hash" becomes
        // "AssetBundleManifest.bundles[2].hash". Errors from ReadAssetBundle above pass through
        // unchanged.
        ResultError error = manifest.Error();
        error.field = error.field.empty() ? std::string(kManifestAssetName)
                                          : std::string(kManifestAssetName) + "." + error.field;
        return error;
    }
    return manifest;
}

std::string AssetBundleManifest::ToJson() const {
    // ordered_json keeps keys in insertion order, where plain json would sort them.
    nlohmann::ordered_json doc;
    doc["manifestVersion"] = 1;
    doc["bundles"] = nlohmann::ordered_json::array();
    for (const Entry& e : _entries) {
        nlohmann::ordered_json entry;
        entry["name"] = e.name;
        entry["hash"] = e.hash;
        entry["dependencies"] = e.dependencies;
        doc["bundles"].push_back(std::move(entry));
    }
    return doc.dump(1) + "\n";
}

std::string AssetBundleManifest::ToBundle() const {
    AssetBundleContent content;
    content.assets.push_back(BundleAsset{std::string(kManifestAssetName), BundleText{ToJson()}});
    // A text asset with a fixed name always writes.
    return WriteAssetBundle(content).Value();
}

const AssetBundleManifest::Entry* AssetBundleManifest::Find(std::string_view name) const {
    // The map's transparent comparison accepts a string_view without building a string. The
    // returned pointer is into _entries and lasts only as long as they do.
    auto it = _index.find(name);
    return it == _index.end() ? nullptr : &_entries[it->second];
}

std::string AssetBundleManifest::GetAssetBundleHash(std::string_view name) const {
    const Entry* e = Find(name);
    return e ? e->hash : std::string(kUnknownBundleHash);
}

const std::vector<std::string>& AssetBundleManifest::GetDirectDependencies(std::string_view name) const {
    // Static, so that the reference returned for an unknown name outlives the call.
    static const std::vector<std::string> kNone;
    const Entry* e = Find(name);
    return e ? e->dependencies : kNone;
}

// Lists a bundle before its own dependencies. With A needing B and C, B needing D, and D needing
// A, the result for A is B, D, C.
std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view name) const {
    std::vector<std::string> out;
    // Seeding with the name itself keeps it out of the result and ends cycles. The views refer to
    // the caller's name and to strings in the manifest, not to out, whose strings can move as it
    // grows.
    std::set<std::string_view> seen{name};
    // Depth first with an explicit stack: a long chain cannot exhaust the call stack.
    std::vector<std::pair<const std::vector<std::string>*, std::size_t>> stack{{&GetDirectDependencies(name), 0}};
    while (!stack.empty()) {
        auto& [deps, next] = stack.back();
        if (next == deps->size()) {
            stack.pop_back();
            continue;
        }
        // next must advance before the emplace_back below, which may reallocate the stack and
        // leave deps and next dangling. dep stays valid because it refers to a string in the
        // manifest.
        const std::string& dep = (*deps)[next++];
        if (!seen.insert(dep).second) continue;
        out.push_back(dep);
        stack.emplace_back(&GetDirectDependencies(dep), 0);
    }
    return out;
}

}  // namespace tavor
