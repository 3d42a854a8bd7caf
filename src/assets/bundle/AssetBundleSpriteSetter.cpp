/*
 * Ties the sprite request to the component's enabled state: enabling starts a task that polls the
 * request once per frame, disabling stops the task and clears the picture.
 */
#include "assets/bundle/AssetBundleSpriteSetter.h"

#include "assets/bundle/AssetBundleLoader.h"

namespace tavor {

void AssetBundleSpriteSetter::Awake() {
    _image = engine::Ref<engine::Image>(GetComponent<engine::Image>());
    _spriteRenderer = engine::Ref<engine::SpriteRenderer>(GetComponent<engine::SpriteRenderer>());
    // Decided once here, so names filled in after Awake do not turn automatic loading on.
    _autoset = !BundleName.empty() && !AssetName.empty() && (_image || _spriteRenderer);
}

void AssetBundleSpriteSetter::OnEnable() {
    if (_autoset) _loading = StartTask(LoadAndSet());
}

void AssetBundleSpriteSetter::OnDisable() {
    // A load still under way must not set its picture after this.
    StopTask(_loading);
    SetSprite(engine::Sprite());
}

engine::Task AssetBundleSpriteSetter::LoadAndSet() {
    // The request gets its own copies of the names; changing them during a load takes effect at
    // the next enable.
    auto request = AssetBundleLoader::Inst()->LoadAssetAsync<engine::Sprite>(AssetName, BundleName);
    while (request->keepWaiting()) co_await engine::NextFrame();
    // A failed request yields an empty sprite, which clears the picture.
    SetSprite(request->Asset());
}

void AssetBundleSpriteSetter::SetSprite(const engine::Sprite& sprite) {
    if (engine::Image* image = _image.Get()) {
        image->sprite = engine::Sprite();
        image->sprite = sprite;
    }
    if (engine::SpriteRenderer* renderer = _spriteRenderer.Get()) {
        renderer->sprite = engine::Sprite();
        renderer->sprite = sprite;
    }
}

}  // namespace tavor
