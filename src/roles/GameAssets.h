#pragma once
// The assets a component loads: one asset of a bundle, the client's own or
// a downloaded one, and a picture downloaded from an address. (The name
// `Assets` is the process-wide asset source's lookup.)
//
// `NoAssets()` has nothing to load: a load gives no request (the caller
// goes on as with an asset that is not there) and a download answers at
// once with an empty texture. `RecordingAssets` hands out what a test
// registers and keeps each load and download asked for; it answers a
// download when the test says so.
//
// Main thread only. `Load` never calls back (its request moves on only when
// polled, AssetSource.h). `DownloadTexture` calls back once, later or before
// it returns.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assets/resources/AssetSource.h"
#include "engine/render/Texture.h"

namespace tavor {

class GameAssets {
public:
    virtual ~GameAssets() = default;

    // A new request for `asset` of `bundle`; null when there is nothing to
    // load from. Nothing starts before its first poll.
    virtual std::unique_ptr<AssetRequest> Load(AssetKind kind, std::string asset, std::string bundle) = 0;
    // The picture at `url`; an empty texture when the download failed.
    virtual void DownloadTexture(const std::string& url, std::function<void(engine::Texture)> onTexture) = 0;
};

// Nothing to load: no request, and an empty texture at once.
GameAssets& NoAssets();

class RecordingAssets final : public GameAssets {
public:
    struct Asked {
        AssetKind kind;
        std::string asset;
        std::string bundle;
    };

    // A registered asset's request (done at its first poll); one that is not
    // registered fails at its first poll with "not registered: <bundle>/<asset>".
    std::unique_ptr<AssetRequest> Load(AssetKind kind, std::string asset, std::string bundle) override;
    // Kept until `AnswerDownload`.
    void DownloadTexture(const std::string& url, std::function<void(engine::Texture)> onTexture) override;

    void Register(const std::string& bundle, const std::string& asset, LoadedAsset loaded);
    // Answers the download at `index` (in the order asked) once; false when
    // there is none or it was answered.
    bool AnswerDownload(std::size_t index, engine::Texture texture);

    std::vector<Asked> loads;
    // Each address asked, in order.
    std::vector<std::string> downloads;

private:
    std::map<std::pair<std::string, std::string>, LoadedAsset> _registered;
    std::vector<std::function<void(engine::Texture)>> _pending;
};

}  // namespace tavor
