/*
 * Loads one sprite into the image beside it and keeps the image invisible meanwhile. LoadInto
 * clears the alpha and starts CoLoad, which polls the request each frame and ends in ShowSprite.
 * The bReservedImage flag links this to Start, which calls Reload while a load is still marked as
 * open.
 */
#include "versus/league/LeagueImage.h"

#include "engine/Engine.h"

namespace tavor {

LeagueImage::SpriteRequest LeagueImage::RequestSprite(std::string assetName, std::string bundleName) {
    AssetBundleLoader* loader = AssetBundleLoader::GetInstance();
    if (loader == nullptr) return nullptr;
    return loader->LoadAssetAsync<engine::Sprite>(std::move(assetName), std::move(bundleName));
}

engine::Image* LeagueImage::TargetImage() {
    // The lookup repeats while the reference is empty, so an image added later is still found.
    if (!_targetImage) _targetImage = engine::Ref<engine::Image>(GetComponent<engine::Image>());
    return _targetImage.Get();
}

engine::Color LeagueImage::color() {
    engine::Image* image = TargetImage();
    return image ? image->color : engine::Color::white();
}

void LeagueImage::SetColor(engine::Color value) {
    if (engine::Image* image = TargetImage()) image->color = value;
}

void LeagueImage::Start() {
    if (bReservedImage) Reload();
}

void LeagueImage::DisableImage() {
    if (engine::Image* image = TargetImage()) image->SetEnabled(false);
}

void LeagueImage::ShowSprite(const engine::Sprite& sprite) {
    engine::Image* image = TargetImage();
    if (image == nullptr) return;
    if (!sprite) {
        image->SetEnabled(false);
        return;
    }
    // Undoes the zero alpha set by LoadInto.
    image->color = engine::Color(1, 1, 1, 1);
    image->SetEnabled(true);
    image->sprite = sprite;
}

void LeagueImage::LoadInto(SpriteRequest request) {
    SetColor(engine::Color(1, 1, 1, 0));
    engine::Engine::Instance().tasks().Start(CoLoad(engine::Ref<LeagueImage>(this), std::move(request)));
}

engine::Task LeagueImage::CoLoad(engine::Ref<LeagueImage> view, SpriteRequest request) {
    // Without a request the flag stays set, so a later Start tries again.
    if (LeagueImage* self = view.Get()) self->bReservedImage = true;
    if (!request) {
        if (LeagueImage* self = view.Get()) self->ShowSprite(engine::Sprite());
        co_return;
    }
    while (request->keepWaiting()) co_await engine::NextFrame();
    // Fetched again because the view may have been destroyed during the wait.
    LeagueImage* self = view.Get();
    if (self == nullptr) co_return;
    self->bReservedImage = false;
    // A failed load leaves the image transparent.
    const engine::Sprite sprite = request->Asset();
    if (sprite) self->ShowSprite(sprite);
}

}  // namespace tavor
