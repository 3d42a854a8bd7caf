#pragma once
// An asset request that completes over frames: one asset by name, or (with
// an empty asset name) every asset of type T in the bundle. The routine that
// waits for it polls `keepWaiting` once per frame:
//
//   auto request = AssetBundleLoader::Inst()->LoadAssetAsync<engine::Sprite>("heart", "sprite.asset.resource");
//   while (request->keepWaiting()) co_await engine::NextFrame();
//   image->sprite = request->Asset();
//
// Nothing is requested before the first poll, and while the loader is not
// initialised a request of a downloaded bundle waits without error (a
// built-in bundle needs no manifest and answers). A built-in bundle's asset,
// or a cached bundle's, is read in the frame after the poll that asked for
// it; all assets of a built-in bundle are read at once, on the first poll.
// A failure ends the request with `Error` set and a crash report (code 10),
// but no restart box: the caller decides.
//
// Threading: main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "assets/bundle/AssetBundle.h"
#include "assets/bundle/BuiltInAssets.h"

namespace tavor {

class AssetBundleLoader;

class AssetBundleRequestBase {
public:
    virtual ~AssetBundleRequestBase() = default;
    AssetBundleRequestBase(const AssetBundleRequestBase&) = delete;
    AssetBundleRequestBase& operator=(const AssetBundleRequestBase&) = delete;

    // The poll: moves the request on and answers whether it still runs.
    bool keepWaiting();
    bool IsDone() const { return _isDone; }
    // None while there is no error.
    const std::optional<std::string>& Error() const { return _error; }
    float Progress() const { return _isDone ? 1.0f : 0.0f; }
    const std::string& bundleName() const { return _bundleName; }
    const std::string& assetName() const { return _assetName; }

protected:
    AssetBundleRequestBase(std::string assetName, std::string bundleName)
        : _bundleName(std::move(bundleName)), _assetName(std::move(assetName)) {}

    enum class Source { BuiltIn, Bundle };
    // Reads the result of the started request (in a later frame).
    virtual void Complete(Source source, const std::shared_ptr<AssetBundle>& bundle) = 0;
    // All assets of a built-in bundle, at once.
    virtual void ReadAllBuiltIn() = 0;

private:
    // Starts the one-asset or all-assets load once; fails the request when
    // the bundle is neither built in nor cached.
    void Begin(AssetBundleLoader& loader);
    // Starts the bundle request; false when the request failed.
    bool StartBundleRequest(AssetBundleLoader& loader);
    void Fail(std::string message);

    std::string _bundleName;
    std::string _assetName;
    bool _isDone = false;
    std::optional<std::string> _error;
    std::optional<Source> _started;
    std::int64_t _startFrame = 0;
    std::shared_ptr<AssetBundle> _bundle;
};

template <BundleAssetType T>
class AssetBundleRequestWrapper final : public AssetBundleRequestBase {
public:
    AssetBundleRequestWrapper(std::string assetName, std::string bundleName)
        : AssetBundleRequestBase(std::move(assetName), std::move(bundleName)) {}
    explicit AssetBundleRequestWrapper(std::string bundleName)
        : AssetBundleRequestBase(std::string(), std::move(bundleName)) {}

    // With all assets: the first that is not none. Otherwise the one asset;
    // none while not done, on failure, or when the bundle lacks it.
    T Asset() const {
        if (_allAssets) {
            for (const T& asset : *_allAssets) {
                if (asset) return asset;
            }
            return T();
        }
        return _asset;
    }
    // The assets of an all-assets request; none otherwise, or when the
    // bundle holds none of type T.
    const std::optional<std::vector<T>>& AllAssets() const { return _allAssets; }

private:
    void Complete(Source source, const std::shared_ptr<AssetBundle>& bundle) override {
        if (assetName().empty()) {
            std::vector<T> all = bundle ? bundle->LoadAllAssets<T>() : std::vector<T>{};
            if (!all.empty()) _allAssets = std::move(all);
        } else if (source == Source::BuiltIn) {
            _asset = LoadBuiltInAsset<T>(BuiltInAssetPath(bundleName(), assetName()));
        } else if (bundle) {
            _asset = bundle->LoadAsset<T>(assetName());
        }
    }
    void ReadAllBuiltIn() override { _allAssets = LoadAllBuiltInAssets<T>(bundleName()); }

    T _asset{};
    std::optional<std::vector<T>> _allAssets;
};

}  // namespace tavor
