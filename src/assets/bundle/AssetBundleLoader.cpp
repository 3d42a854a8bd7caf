/*
 * Brings up the bundle system and loads cached bundles together with their dependencies.
 * Initialize starts a coroutine that waits for the service info, downloads the manifest and then
 * fetches the size table; the bookkeeping methods answer from these two. BundlesToDownload
 * compares the configured list with the cache, and LoadAssetBundleFromCache walks the manifest's
 * dependencies depth first. Loaded bundles stay in one shared map until UnloadAllAssetBundles.
 * Failures go to the common bundle error handler, and calls that cannot work without a manifest
 * also throw.
 */
#include "assets/bundle/AssetBundleLoader.h"

#include <algorithm>
#include <utility>

#include "assets/bundle/cache/AssetBundleDownloadOperation.h"
#include "assets/bundle/format/BundleName.h"
#include "engine/Engine.h"
#include "foundation/prefs/Configuration.h"
#include "platform/http/HttpClient.h"

namespace tavor {

namespace {

// One slot shared by all loaders, built on first use so that it does not depend on the order of
// static initialisation.
AssetBundleLoader::ServiceInfoFinder& FinderSlot() {
    static AssetBundleLoader::ServiceInfoFinder finder;
    return finder;
}

// Answers nullptr both when no finder is set and when the finder has nothing yet; the
// initialisation treats the two alike and keeps waiting.
const IServiceInfoStatus* FindServiceInfo() {
    const auto& finder = FinderSlot();
    return finder ? finder() : nullptr;
}

void Report(const std::string& message) {
    AssetBundleUtils::HandleAssetBundleError(message, ErrorCode::ASSET_BUNDLE_ERROR);
}

}  // namespace

void AssetBundleLoader::SetServiceInfoFinder(ServiceInfoFinder finder) { FinderSlot() = std::move(finder); }

void AssetBundleLoader::ResetForTests() { FinderSlot() = nullptr; }

// Has a side effect: a bad name is reported here, so callers just return and need no message of
// their own.
bool AssetBundleLoader::CheckBundleName(std::string_view bundleName) {
    if (IsValidBundleName(bundleName)) return true;
    Report("Invalid AssetBundle name.(BundleName: " + ShownBundleName(bundleName) + ")");
    return false;
}

// ---- Initialisation ---------------------------------------------------------

void AssetBundleLoader::Initialize() {
    // Repeated calls are ignored while a run is going on or after one succeeded. A failed run
    // leaves both flags false, so Initialize can be called again.
    if (_initialized || _isInitializing) return;
    _isInitializing = true;
    _initialized = false;
    StartTask(InitializeRoutine());
}

engine::Task AssetBundleLoader::InitializeRoutine() {
    while (!FindServiceInfo()) co_await engine::NextFrame();
    for (;;) {
        // The client may go away meanwhile; then it is looked for again.
        const IServiceInfoStatus* service = FindServiceInfo();
        // The pointer is fetched anew each frame and never kept across a co_await, since the
        // object may be gone by the next frame.
        if (service && service->IsLoadedServiceInfo()) break;
        co_await engine::NextFrame();
    }
    const auto& bundles = Configuration::DownloadableAssetBundles();
    if (!bundles || bundles->empty()) {
        // With nothing to download the routine ends without a manifest and with _initialized still
        // false.
        _isInitializing = false;
        co_return;
    }
    auto job = std::make_unique<AssetBundleDownloadOperation>(
        Configuration::CdnUrl(), std::to_string(Configuration::AssetBundleVersion()), std::nullopt, true);
    while (job->keepWaiting()) co_await engine::NextFrame();
    // Both are required: no error text and a manifest in hand.
    if (job->Error().empty() && job->Manifest()) {
        // Taken over before the job that produced it is released.
        _manifest = job->Manifest();
        job.reset();
        // _isInitializing stays true during this wait, so a second Initialize does nothing and
        // BundlesToDownload still refuses. A failed size table is reported but does not undo the
        // initialisation.
        co_await FetchSizeTable();
        _initialized = true;
        _isInitializing = false;
    } else {
        AssetBundleUtils::HandleAssetBundleError("Initializing AssetBundleLoader failed", job->ErrorCode());
        _isInitializing = false;
    }
}

engine::Task AssetBundleLoader::FetchSizeTable() {
    const std::string url = AssetBundleUtils::CombinePath({AssetBundleDownloadOperation::BundleRootPath(),
                                                           FILE_ASSETBUNDLE_SIZE_INFO})
                                .value_or(std::string());
    auto request = platform::HttpRequest::Get(url, kSizeTableTimeoutSeconds);
    // Caps the response body, so an unexpectedly large answer is not taken in whole.
    request.maxBodyBytes = kMaxSizeTableBytes;
    platform::HttpCall call = platform::Http().Send(std::move(request));
    while (!call.IsDone()) co_await engine::NextFrame();
    // Dropped only once the request has finished: an earlier table stays readable during the
    // download, and after a failure there is none. PublishedSize then answers nothing and GetSize
    // reports an error.
    _assetBundleSizeInfo.reset();
    const platform::HttpResponse& response = call.Response();
    if (!response.Succeeded()) {
        Report("Downloading size of AssetBundles failed.(req.error: " + response.error + ")");
        co_return;
    }
    auto table = ParseSizeTable(response.body);
    if (!table) {
        Report("Downloading size of AssetBundles failed.(req.error: " + table.Error().Describe() + ")");
        co_return;
    }
    _assetBundleSizeInfo = std::move(*table);
}

// ---- Bookkeeping ------------------------------------------------------------

bool AssetBundleLoader::CheckIfAssetBundleCached(std::string_view bundleName, bool isUpToDate) {
    if (!CheckBundleName(bundleName)) return false;
    // Asks only whether some version is at hand, so it works without a manifest and counts
    // built-in bundles. The strict check below looks at the downloaded cache alone.
    if (!isUpToDate) return IsBuiltInAssetBundle(bundleName) || AssetBundleCache::HasCache(bundleName);
    if (!_manifest) {
        // The handler is told before the throw, so the error surfaces even if a caller catches the
        // exception.
        AssetBundleUtils::HandleAssetBundleError("", ErrorCode::ASSET_BUNDLE_ERROR);
        throw NotInitializedAssetBundleManifestException("CheckIfAssetBundleCached. (Bundle Name: " +
                                                         std::string(bundleName));
    }
    const std::string hash = _manifest->GetAssetBundleHash(bundleName);
    // The manifest has two ways to say it does not know a bundle: an empty hash and the
    // unknown-hash value.
    if (hash.empty() || hash == kUnknownBundleHash) {
        Report(std::string(bundleName) + " is not in the manifest");
        return false;
    }
    // A row is no proof: the file may have been damaged or removed since it
    // was verified. A bundle that fails the check loses its row and is
    // fetched again.
    return AssetBundleCache::HasCache(bundleName, hash) &&
           AssetBundleCache::VerifyCache(bundleName, PublishedSize(bundleName));
}

// The quiet counterpart of GetSize: a missing table or row is a normal answer here, meaning that
// the size cannot be checked.
std::optional<std::uint64_t> AssetBundleLoader::PublishedSize(std::string_view bundleName) const {
    if (!_assetBundleSizeInfo) return std::nullopt;
    auto it = _assetBundleSizeInfo->find(bundleName);
    if (it == _assetBundleSizeInfo->end()) return std::nullopt;
    return static_cast<std::uint64_t>(it->second);
}

// Reports a missing table or row and answers 0, so a result of 0 alone does not tell an empty
// bundle from an unknown one.
std::uint32_t AssetBundleLoader::GetSize(std::string_view bundleName) {
    if (!_assetBundleSizeInfo) {
        Report("Not initialized AssetBundle Size Info");
        return 0;
    }
    auto it = _assetBundleSizeInfo->find(bundleName);
    if (it == _assetBundleSizeInfo->end()) {
        Report("Not found requested bundle within size info: " + ShownBundleName(bundleName));
        return 0;
    }
    return static_cast<std::uint32_t>(it->second);
}

std::uint32_t AssetBundleLoader::GetTotalSizeOfAssetBundles(const std::vector<std::string>& bundleNames) {
    std::uint32_t total = 0;
    // Unknown names add 0 and are each reported, and a name listed twice counts twice: sizes 100,
    // unknown and 50 give 150.
    for (const auto& name : bundleNames) total += GetSize(name);
    return total;
}

// No value means "not initialised", while an empty list means "nothing to fetch"; callers must
// keep the two apart.
std::optional<std::vector<std::string>> AssetBundleLoader::BundlesToDownload() {
    if (!_initialized) {
        Report("AssetBundleLoader is not initialized yet");
        return std::nullopt;
    }
    std::vector<std::string> names;
    const auto& listed = Configuration::DownloadableAssetBundles();
    if (!listed) return names;
    for (const auto& name : *listed) {
        // Any false answer puts the name on the list, whether the bundle is absent, outdated or
        // failed its verification.
        if (!CheckIfAssetBundleCached(name, true)) names.push_back(name);
    }
    return names;
}

// ---- Loading ----------------------------------------------------------------

bool AssetBundleLoader::IsBuiltInAssetBundle(std::string_view bundleName) {
    // The list is read once, at the first question. A missing resource is remembered as an empty
    // list and not looked for again.
    if (!_builtInAssetBundles) {
        auto text = engine::Engine::Instance().resources().LoadText(BUILTIN_ASSETBUNDLE);
        _builtInAssetBundles = text ? AssetBundleCache::SplitRows(*text) : std::vector<std::string>{};
    }
    return std::find(_builtInAssetBundles->begin(), _builtInAssetBundles->end(), bundleName) !=
           _builtInAssetBundles->end();
}

std::shared_ptr<AssetBundle> AssetBundleLoader::LoadAssetBundleFromCache(std::string_view bundleName) {
    if (!_manifest) {
        AssetBundleUtils::HandleAssetBundleError("", ErrorCode::ASSET_BUNDLE_ERROR);
        throw NotInitializedAssetBundleManifestException("LoadAssetBundleFromCache. (Bundle Name: " +
                                                         ShownBundleName(bundleName) + ")");
    }
    // The path and the failure flag start fresh for each outside call and are shared by the whole
    // recursion below it.
    std::vector<std::string> inProgress;
    bool failed = false;
    return LoadFromCache(bundleName, inProgress, failed);
}

// Loads the dependencies first, then the bundle itself. inProgress holds the names on the current
// path from the requested bundle down, and `failed` carries a cycle or excess depth up through
// every level. Each exit after the push must pop its own name.
std::shared_ptr<AssetBundle> AssetBundleLoader::LoadFromCache(std::string_view bundleName,
                                                              std::vector<std::string>& inProgress, bool& failed) {
    if (!CheckBundleName(bundleName)) return nullptr;
    if (!AssetBundleCache::HasCache(bundleName)) return nullptr;
    // Tested before the push, so a path never holds more than kMaxDependencyDepth names.
    if (inProgress.size() >= kMaxDependencyDepth) {
        Report("AssetBundle dependencies nested too deeply.(BundleName: " + std::string(bundleName) + ")");
        failed = true;
        return nullptr;
    }
    // Names are kept by value: a dependency list belongs to the manifest,
    // which may be replaced while this runs only by a new initialisation.
    const std::vector<std::string> dependencies = _manifest->GetDirectDependencies(bundleName);
    inProgress.emplace_back(bundleName);
    for (const std::string& dependency : dependencies) {
        // If A needs B and B needs A, the path is [A, B] when A turns up again: B fails and pops,
        // then A sees `failed` and does the same. Two bundles sharing a third are no cycle,
        // because the first has left the path by the time the second is handled.
        if (std::find(inProgress.begin(), inProgress.end(), dependency) != inProgress.end()) {
            Report("Cyclic AssetBundle dependency.(BundleName: " + std::string(bundleName) +
                   ", Dependency: " + dependency + ")");
            failed = true;
        } else if (!_loadedBundles.contains(dependency)) {
            // The result is not used, because a loaded dependency is found through _loadedBundles.
            // Only `failed` stops the parent; a dependency that merely has no cache entry leaves
            // the flag unset and the parent goes on.
            LoadFromCache(dependency, inProgress, failed);
        }
        if (failed) {
            inProgress.pop_back();
            return nullptr;
        }
    }
    inProgress.pop_back();
    // Looked up after the dependencies, so asking for a loaded bundle again also loads any
    // dependency that was not there before.
    if (auto it = _loadedBundles.find(bundleName); it != _loadedBundles.end()) return it->second;
    std::shared_ptr<AssetBundle> bundle = AssetBundleCache::GetCache(bundleName, PublishedSize(bundleName));
    if (!bundle) {
        Report("AssetBundle Cache has been corrupted.(BundleName: " + std::string(bundleName) + ")");
        return nullptr;
    }
    // Entered only after a successful read, so a failed bundle is tried again at the next request.
    _loadedBundles.emplace(std::string(bundleName), bundle);
    return bundle;
}

void AssetBundleLoader::UnloadAllAssetBundles() {
    if (!_manifest) throw NotInitializedAssetBundleManifestException("UnloadAllAssetBundles");
    // Unloaded explicitly, because clearing the map only drops this loader's share: whoever still
    // holds the pointer would keep the bundle and its prototypes alive.
    for (auto& [name, bundle] : _loadedBundles) bundle->Unload();
    _loadedBundles.clear();
    _isDirty = false;
}

}  // namespace tavor
