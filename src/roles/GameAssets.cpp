/*
 * Gives the asset role a form with nothing to load and a recording form that a test drives. A
 * recorded load looks its asset up at the time of the call and wraps the outcome in a request that
 * reveals it at the first poll. A recorded download waits in a list next to its address until the
 * test answers it by index, so the two lists must grow together.
 */
#include "roles/GameAssets.h"

namespace tavor {

namespace {

class NothingToLoad final : public GameAssets {
public:
    std::unique_ptr<AssetRequest> Load(AssetKind, std::string, std::string) override { return nullptr; }
    void DownloadTexture(const std::string&, std::function<void(engine::Texture)> onTexture) override {
        if (onTexture) onTexture(engine::Texture());
    }
};

// Done at its first poll, with the asset or the error it was made with.
class RegisteredAssetRequest final : public AssetRequest {
public:
    RegisteredAssetRequest(LoadedAsset asset, std::string error)
        : _asset(std::move(asset)), _error(std::move(error)) {}

    bool KeepWaiting() override {
        _done = true;
        return false;
    }
    bool IsDone() const override { return _done; }
    const std::string& Error() const override { return _done ? _error : _noError; }
    LoadedAsset Asset() const override { return _done ? _asset : LoadedAsset(); }

private:
    LoadedAsset _asset;
    std::string _error;
    // `Error` returns a reference, so the empty text it gives before the first poll has to live as
    // long as the request.
    std::string _noError;
    bool _done = false;
};

}  // namespace

GameAssets& NoAssets() {
    static NothingToLoad nothing;
    return nothing;
}

std::unique_ptr<AssetRequest> RecordingAssets::Load(AssetKind kind, std::string asset, std::string bundle) {
    loads.push_back(Asked{kind, asset, bundle});
    // The key is (bundle, asset), the reverse of this call's parameter order.
    const auto it = _registered.find({bundle, asset});
    if (it == _registered.end()) {
        return std::make_unique<RegisteredAssetRequest>(LoadedAsset(), "not registered: " + bundle + "/" + asset);
    }
    return std::make_unique<RegisteredAssetRequest>(it->second, std::string());
}

void RecordingAssets::DownloadTexture(const std::string& url, std::function<void(engine::Texture)> onTexture) {
    downloads.push_back(url);
    _pending.push_back(std::move(onTexture));
}

void RecordingAssets::Register(const std::string& bundle, const std::string& asset, LoadedAsset loaded) {
    _registered[{bundle, asset}] = std::move(loaded);
}

bool RecordingAssets::AnswerDownload(std::size_t index, engine::Texture texture) {
    if (index >= _pending.size() || !_pending[index]) return false;
    // The callback may ask for the next download.
    std::function<void(engine::Texture)> onTexture = std::move(_pending[index]);
    // A moved-from `std::function` has an unspecified state, so the slot is emptied by hand; the
    // empty slot makes a second answer give false.
    _pending[index] = nullptr;
    onTexture(std::move(texture));
    return true;
}

}  // namespace tavor
