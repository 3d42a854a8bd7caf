#pragma once
// Shows a picture from a bundle on the image and/or sprite renderer of its
// object: set `BundleName` and `AssetName` on the template (or pass them to
// AddComponent), and each time the component is enabled it requests the
// sprite and shows it once it has arrived; when disabled it shows none.
// Without both names, or without an image or a sprite renderer on the
// object, it does nothing by itself; `SetSprite` still works.
//
// Threading: main thread only.
#include <string>

#include "engine/Component.h"
#include "engine/ui/Image.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace tavor {

class AssetBundleSpriteSetter : public engine::Component {
public:
    AssetBundleSpriteSetter() = default;
    AssetBundleSpriteSetter(std::string bundleName, std::string assetName)
        : BundleName(std::move(bundleName)), AssetName(std::move(assetName)) {}
    // A copy keeps the names and finds its own image and renderer.
    AssetBundleSpriteSetter(const AssetBundleSpriteSetter& other)
        : engine::Component(other), BundleName(other.BundleName), AssetName(other.AssetName) {}

    std::string BundleName;
    std::string AssetName;

    void SetSprite(const engine::Sprite& sprite);
    bool autoset() const { return _autoset; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Task LoadAndSet();

    engine::Ref<engine::Image> _image;
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    bool _autoset = false;
    engine::TaskHandle _loading;
};

}  // namespace tavor
