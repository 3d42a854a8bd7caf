/*
 * Reads shipped pictures in a task and puts them on raw images. The setter and the loader meet in
 * a shared texture slot: the loader's callback fills it, and the setter's own task checks it once
 * per frame. Disabling the setter stops only that check; a read under way still finishes and fills
 * a slot that is no longer watched.
 */
#include "assets/images/StreamingAssetLoader.h"

#include <utility>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/render/ImageDecoder.h"
#include "platform/files/FileIo.h"

namespace tavor {

// --- StreamingAssetLoader -------------------------------------------------

void StreamingAssetLoader::Awake() {
    _streamingAssetsPath = engine::Engine::Instance().application().streamingAssetsPath();
}

void StreamingAssetLoader::LoadRawTexture(std::string textureName, TextureCallback onLoaded) {
    StartTask(LoadRoutine(std::move(textureName), std::move(onLoaded)));
}

engine::Task StreamingAssetLoader::LoadRoutine(std::string textureName, TextureCallback onLoaded) {
    // Waiting a frame first means the callback does not run inside LoadRawTexture, even for a
    // refused name. The parameters are taken by value because the task outlives the call that
    // started it.
    co_await engine::NextFrame();
    engine::Texture texture;
    const auto path = platform::JoinInside(_streamingAssetsPath / RAW_TEXTURES_PATH, textureName);
    if (!path) {
        engine::Debug::LogError("raw texture: " + path.Error().Describe());
    } else if (auto bytes = platform::ReadWholeFile(path.Value(), kMaxRawTextureBytes); !bytes) {
        engine::Debug::LogError("raw texture: " + bytes.Error().Describe());
    } else {
        engine::DecodedTexture decoded = engine::DecodeTexture(textureName, bytes.Value());
        if (!decoded.texture) {
            engine::Debug::LogError("raw texture " + path.Value().string() + ": " + decoded.error + " at offset " +
                                    std::to_string(decoded.errorOffset));
        }
        texture = std::move(decoded.texture);
    }
    // Every failure above ends here too, with an empty texture, so the caller gets an answer
    // either way.
    if (onLoaded) onLoaded(std::move(texture));
}

// --- StreamingAssetTextureSetter ------------------------------------------

void StreamingAssetTextureSetter::Awake() {
    _rawImage = engine::Ref<engine::RawImage>(GetComponent<engine::RawImage>());
    // Decided once: a path name assigned after Awake does not turn automatic setting on.
    _autoset = !TexturePathName.empty() && _rawImage;
}

void StreamingAssetTextureSetter::OnEnable() {
    if (!_autoset) return;
    // Each enable gets its own slot, so a late texture from an earlier enable cannot appear in
    // this one. The callback holds the slot and not the setter, which may be gone by then.
    auto arrived = std::make_shared<engine::Texture>();
    StreamingAssetLoader* loader = StreamingAssetLoader::Inst();
    if (loader == nullptr) return;
    loader->LoadRawTexture(TexturePathName, [arrived](engine::Texture texture) { *arrived = std::move(texture); });
    _waiting = StartTask(WaitAndSet(std::move(arrived)));
}

engine::Task StreamingAssetTextureSetter::WaitAndSet(std::shared_ptr<engine::Texture> arrived) {
    // An unreadable file sends none: the check goes on until disabled.
    while (!*arrived) co_await engine::NextFrame();
    SetTexture(*arrived);
}

void StreamingAssetTextureSetter::OnDisable() {
    // Stopped before the texture is cleared, so the task cannot set one again afterwards.
    if (_waiting.valid()) StopTask(_waiting);
    _waiting = {};
    SetTexture({});
}

void StreamingAssetTextureSetter::SetTexture(engine::Texture texture) {
    if (engine::RawImage* image = _rawImage.Get()) image->texture = std::move(texture);
}

}  // namespace tavor
