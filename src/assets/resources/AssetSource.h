#pragma once
// The seam through which lookups and sound controls load assets by asset and
// bundle name: an asynchronous request polled once per frame by the task
// that waits for it, and the cache test of a bundle. The asset-bundle loader
// implements it; tests install scripted sources.
//
//   auto request = Assets().LoadAssetAsync(AssetKind::Sprite, "Dr01_Card", "character.dr01");
//   co_await WaitForAsset(*request);
//   engine::Sprite sprite = request->AssetAs<engine::Sprite>();   // none on failure
//
// Threading: main thread only. A request never calls back: it moves on only
// inside `KeepWaiting`, the poll. A request may be dropped at any time; the
// load it started is then abandoned.
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "assets/bundle/AudioClipRef.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/tasks/Task.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace tavor {

enum class AssetKind { Sprite, Texture, Material, AudioClip, Template };

// A template object (outside every scene) that callers instantiate.
using TemplateAsset = engine::Ref<engine::GameObject>;

// One asset of the kind asked for, or none.
using LoadedAsset =
    std::variant<std::monostate, engine::Sprite, engine::Texture, engine::Material, AudioClipRef, TemplateAsset>;

class AssetRequest {
public:
    virtual ~AssetRequest() = default;

    // The poll: moves the request on; true while it is worth waiting for.
    virtual bool KeepWaiting() = 0;
    virtual bool IsDone() const = 0;
    // Empty while there is no error.
    virtual const std::string& Error() const = 0;
    // The asset once done; none on failure.
    virtual LoadedAsset Asset() const = 0;

    // The asset as T; none when there is none or it is of another kind.
    template <class T>
    T AssetAs() const {
        const LoadedAsset asset = Asset();
        const T* value = std::get_if<T>(&asset);
        return value ? *value : T();
    }
};

class AssetSource {
public:
    virtual ~AssetSource() = default;

    // A new request; nothing is started before its first poll.
    virtual std::unique_ptr<AssetRequest> LoadAssetAsync(AssetKind kind, std::string assetName,
                                                         std::string bundleName) = 0;
    // Whether the bundle is in the cache in any version (whether it is up to
    // date is not asked).
    virtual bool IsCached(std::string_view bundleName) const = 0;
};

// The process-wide source. Until one is installed, every request ends at its
// first poll with the error "no asset loader is installed" (logged) and no
// bundle is cached. nullptr restores that state.
AssetSource& Assets();
void SetAssets(std::shared_ptr<AssetSource> source);

// Polls `request` at once and then once per frame until it no longer asks
// to be waited for. The request must outlive the wait.
engine::Task WaitForAsset(AssetRequest& request);

}  // namespace tavor
