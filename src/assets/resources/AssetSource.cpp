/*
 * Holds one process-wide slot for the installed source and falls back to a built-in source whose
 * requests fail at their first poll. Callers therefore always get a usable reference and need no
 * null test. A request moves on only when polled, which WaitForAsset does.
 */
#include "assets/resources/AssetSource.h"

#include <utility>

#include "engine/Debug.h"

namespace tavor {

namespace {

class UnavailableRequest final : public AssetRequest {
public:
    UnavailableRequest(std::string assetName, std::string bundleName)
        : _assetName(std::move(assetName)), _bundleName(std::move(bundleName)) {}

    bool KeepWaiting() override {
        // The error text doubles as the done flag, so later polls neither log again nor change the
        // state.
        if (_error.empty()) {
            _error = "no asset loader is installed";
            engine::Debug::LogError("asset " + _assetName + " of bundle " + _bundleName + ": " + _error);
        }
        return false;
    }
    bool IsDone() const override { return !_error.empty(); }
    const std::string& Error() const override { return _error; }
    LoadedAsset Asset() const override { return {}; }

private:
    std::string _assetName;
    std::string _bundleName;
    std::string _error;
};

class UnavailableSource final : public AssetSource {
public:
    std::unique_ptr<AssetRequest> LoadAssetAsync(AssetKind, std::string assetName, std::string bundleName) override {
        return std::make_unique<UnavailableRequest>(std::move(assetName), std::move(bundleName));
    }
    bool IsCached(std::string_view) const override { return false; }
};

std::shared_ptr<AssetSource>& InstalledAssets() {
    static std::shared_ptr<AssetSource> source;
    return source;
}

}  // namespace

// Looked up afresh on each call; a reference kept across SetAssets may outlive the source it
// names.
AssetSource& Assets() {
    static UnavailableSource unavailable;
    AssetSource* installed = InstalledAssets().get();
    return installed ? *installed : unavailable;
}

void SetAssets(std::shared_ptr<AssetSource> source) { InstalledAssets() = std::move(source); }

// The first poll comes before any suspension, so a request that ends at once costs no frame.
engine::Task WaitForAsset(AssetRequest& request) {
    while (request.KeepWaiting()) co_await engine::NextFrame();
}

}  // namespace tavor
