#pragma once
// The shared half of the league pictures (the emblem and the box): the
// image on the same object, the load of one sprite through the asset-bundle
// loader, and the reload of a load that was cut short.
//
// A load runs as a task on the app-wide host, so it outlives the view; it
// holds the view by handle and sets nothing once the view is destroyed.
// `bReservedImage` is set while a load is under way; when the view starts
// and it is still set, `Reload` asks for the picture again.
//
// Threading: main thread only. The answer arrives from a later frame's task
// pass, or inside the call when there is no request at all.
#include <memory>
#include <string>

#include "assets/bundle/AssetBundleLoader.h"
#include "assets/bundle/AssetBundleRequestWrapper.h"
#include "engine/Object.h"
#include "engine/animation/Math.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Image.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

class LeagueImage : public MonoBehaviourUI {
public:
    using SpriteRequest = std::shared_ptr<AssetBundleRequestWrapper<engine::Sprite>>;

    LeagueImage() = default;
    // A copy finds its own image; no load state is copied.
    LeagueImage(const LeagueImage& other) : MonoBehaviourUI(other) {}

    bool bReservedImage = false;

    // A request for one sprite; none when no loader exists.
    static SpriteRequest RequestSprite(std::string assetName, std::string bundleName);

    // The image colour (white when the object has no image).
    engine::Color color();
    void SetColor(engine::Color value);

    // The image on the same object, looked up on first use.
    engine::Image* TargetImage();

protected:
    void Start() override;
    // Asks again for the picture last set.
    virtual void Reload() = 0;

    // Makes the image transparent and loads `request`'s sprite into it; a
    // missing request disables the image.
    void LoadInto(SpriteRequest request);
    void DisableImage();
    // A loaded sprite: opaque white, enabled, shown; none: image disabled.
    void ShowSprite(const engine::Sprite& sprite);

private:
    static engine::Task CoLoad(engine::Ref<LeagueImage> view, SpriteRequest request);

    engine::Ref<engine::Image> _targetImage;
};

}  // namespace tavor
