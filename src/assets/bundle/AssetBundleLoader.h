#pragma once
// The asset-bundle loader: the scene singleton that fetches the content
// server's manifest and size table once the service information is known,
// answers whether bundles are cached in their current version, and loads
// bundles (after their dependencies) and their assets, from the cache or
// from the bundles built into the client.
//
// Initialisation (`Initialize`, a task on the loader): waits for the
// management-server client and its service information, then, when the
// service lists downloadable bundles, runs a download job over no bundles to
// fetch the manifest and then the size table. The loader is uninitialised
// again after a failure or when no bundles are listed; `Initialize` starts
// over then. A game restart keeps it initialised.
//
// Failures reach the player through AssetBundleUtils (report once per text,
// restart box). Bundle names are checked (BundleName.h) before they are
// looked up: an invalid one is reported with the asset error ("Invalid
// AssetBundle name.(BundleName: ...)", code 10). A dependency cycle, a
// bundle missing from the manifest or from the size table are reported the
// same way and answered with none, false or 0.
//
// Bundles loaded from the cache stay loaded until `UnloadAllAssetBundles`
// (the game restart calls it).
//
// Threading: main thread only; every call may open the restart box before
// it returns, none calls back otherwise.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/Error.h"
#include "assets/bundle/AssetBundle.h"
#include "assets/bundle/AssetBundleUtils.h"
#include "assets/bundle/BuiltInAssets.h"
#include "assets/bundle/cache/AssetBundleCache.h"
#include "assets/bundle/format/AssetBundleManifest.h"
#include "assets/bundle/format/BundleName.h"
#include "assets/bundle/format/BundleServerFiles.h"
#include "engine/tasks/Task.h"
#include "foundation/MonoSingleton.h"

namespace tavor {

// Raised by an operation that needs the manifest before the loader has one:
// a call made in the wrong order, not a failure of outside data.
class NotInitializedAssetBundleManifestException : public std::logic_error {
public:
    explicit NotInitializedAssetBundleManifestException(const std::string& message) : std::logic_error(message) {}
};

// What the loader reads of the management-server client.
class IServiceInfoStatus {
public:
    virtual ~IServiceInfoStatus() = default;
    // True once the service information (content-server address, bundle
    // version and list, in Configuration) has been loaded.
    virtual bool IsLoadedServiceInfo() const = 0;
};

template <BundleAssetType T>
class AssetBundleRequestWrapper;

class AssetBundleLoader : public MonoSingleton<AssetBundleLoader> {
public:
    static constexpr const char* BUILTIN_ASSETBUNDLE = "BuiltInAssetBundles";
    static constexpr const char* FILE_ASSETBUNDLE_SIZE_INFO = "AssetBundleSizeInfo.json";
    static constexpr double kSizeTableTimeoutSeconds = 20.0;
    static constexpr std::uint64_t kMaxSizeTableBytes = 4ull * 1024 * 1024;
    // Longest chain of dependencies followed from one bundle.
    static constexpr std::size_t kMaxDependencyDepth = 64;

    // ---- Initialisation and bookkeeping ----
    void Initialize();
    bool Initialized() const { return _initialized; }
    bool IsInitializing() const { return _isInitializing; }
    std::shared_ptr<const AssetBundleManifest> Manifest() const { return _manifest; }
    const std::optional<AssetBundleSizeTable>& SizeInfo() const { return _assetBundleSizeInfo; }

    // Without `isUpToDate`: a built-in bundle or one with a row in the cache
    // index. With it: the cache holds the bundle under the manifest's hash,
    // and its file passes the cache's check (size from the size table, CRC
    // from the index); one that fails loses its row and file (throws
    // NotInitializedAssetBundleManifestException, after opening the restart
    // box, without a manifest).
    bool CheckIfAssetBundleCached(std::string_view bundleName, bool isUpToDate);
    // The bundle's size in the size table; none without a table or for a
    // bundle it lacks (nothing reported).
    std::optional<std::uint64_t> PublishedSize(std::string_view bundleName) const;
    // The download size from the size table; 0 (reported) without a table or
    // for a bundle the table lacks.
    std::uint32_t GetSize(std::string_view bundleName);
    std::uint32_t GetTotalSizeOfAssetBundles(const std::vector<std::string>& bundleNames);
    // What the data-download screen fetches: the service's downloadable
    // bundles, in order, that are not cached in their current version. None
    // (reported: "AssetBundleLoader is not initialized yet") before the
    // loader is initialised.
    std::optional<std::vector<std::string>> BundlesToDownload();

    bool IsDirty() const { return _isDirty; }
    // A download replaced a bundle that is loaded now.
    void SetDirty() { _isDirty = true; }
    bool IsLoaded(std::string_view bundleName) const { return _loadedBundles.contains(bundleName); }

    // ---- Loading ----
    bool IsBuiltInAssetBundle(std::string_view bundleName);
    // Loads the bundle's dependencies first (from the manifest, in order),
    // then the bundle; a bundle already loaded is answered as it is. None
    // when the cache has no row for it, or (reported) when its file does not
    // load or its dependencies form a cycle. Throws
    // NotInitializedAssetBundleManifestException without a manifest.
    std::shared_ptr<AssetBundle> LoadAssetBundleFromCache(std::string_view bundleName);
    void LoadSceneAssetBundle(std::string_view bundleName) { (void)LoadAssetBundleFromCache(bundleName); }

    // Synchronous. None, without a report, for an asset the bundle lacks.
    template <BundleAssetType T>
    T LoadAsset(std::string_view assetName, std::string_view bundleName);
    // A new request for one asset; nothing starts before its first poll.
    template <BundleAssetType T>
    std::shared_ptr<AssetBundleRequestWrapper<T>> LoadAssetAsync(std::string assetName, std::string bundleName) {
        return std::make_shared<AssetBundleRequestWrapper<T>>(std::move(assetName), std::move(bundleName));
    }

    // Bundles stay loaded until everything is unloaded.
    void UnloadAssetBundle(std::string_view bundleName) { (void)bundleName; }
    // Unloads every loaded bundle with what was loaded from it and clears
    // the dirty flag. Throws NotInitializedAssetBundleManifestException
    // without a manifest.
    void UnloadAllAssetBundles();

    // ---- Seams ----
    // Finds the management-server client, asked once per frame while the
    // loader initialises; nullptr while it does not exist.
    using ServiceInfoFinder = std::function<const IServiceInfoStatus*()>;
    static void SetServiceInfoFinder(ServiceInfoFinder finder);
    // Tests: forgets the finder.
    static void ResetForTests();

    // False (reported with the asset error) for an invalid bundle name.
    static bool CheckBundleName(std::string_view bundleName);

private:
    engine::Task InitializeRoutine();
    engine::Task FetchSizeTable();
    std::shared_ptr<AssetBundle> LoadFromCache(std::string_view bundleName, std::vector<std::string>& inProgress,
                                               bool& failed);

    bool _initialized = false;
    bool _isInitializing = false;
    bool _isDirty = false;
    std::shared_ptr<const AssetBundleManifest> _manifest;
    std::optional<AssetBundleSizeTable> _assetBundleSizeInfo;
    std::map<std::string, std::shared_ptr<AssetBundle>, std::less<>> _loadedBundles;
    std::optional<std::vector<std::string>> _builtInAssetBundles;
};

template <BundleAssetType T>
T AssetBundleLoader::LoadAsset(std::string_view assetName, std::string_view bundleName) {
    if (!CheckBundleName(bundleName)) return T();
    if (IsBuiltInAssetBundle(bundleName)) return LoadBuiltInAsset<T>(BuiltInAssetPath(bundleName, assetName));
    const std::string shown = ShownBundleName(bundleName);
    if (AssetBundleCache::HasCache(bundleName)) {
        if (std::shared_ptr<AssetBundle> bundle = LoadAssetBundleFromCache(bundleName)) {
            return bundle->LoadAsset<T>(assetName);
        }
        AssetBundleUtils::HandleAssetBundleError("Cached AssetBundle is null.(BundleName: " + shown + ")",
                                                 ErrorCode::ASSET_BUNDLE_ERROR);
        return T();
    }
    AssetBundleUtils::HandleAssetBundleError("Requested AssetBundle is not cached.(BundleName: " + shown + ")",
                                             ErrorCode::ASSET_BUNDLE_ERROR);
    return T();
}

}  // namespace tavor

#include "assets/bundle/AssetBundleRequestWrapper.h"
