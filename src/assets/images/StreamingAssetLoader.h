#pragma once
// Textures shipped in the application's streaming-assets folder, under
// "RawTextures": tutorial tips, data-download tips, speech bubbles.
//
// `LoadRawTexture` reads the file in a task on the loader's object and
// answers from the next frame's task pass: the texture, or none (logged)
// when the name leaves the folder ("..", an absolute path), the file cannot
// be read, is larger than kMaxRawTextureBytes or is not an image.
//
// StreamingAssetTextureSetter fills the raw image on its object with the
// texture named by `TexturePathName` while it is enabled, and shows none
// once disabled.
//
// Threading: main thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/RawImage.h"
#include "engine/tasks/TaskRunner.h"
#include "engine/render/Texture.h"
#include "foundation/MonoSingleton.h"

namespace tavor {

class StreamingAssetLoader final : public MonoSingleton<StreamingAssetLoader> {
public:
    static constexpr const char* RAW_TEXTURES_PATH = "RawTextures";
    static constexpr std::uint64_t kMaxRawTextureBytes = 32ull * 1024 * 1024;

    using TextureCallback = std::function<void(engine::Texture)>;

    void LoadRawTexture(std::string textureName, TextureCallback onLoaded);

    const std::filesystem::path& streamingAssetsPath() const { return _streamingAssetsPath; }

protected:
    void Awake() override;

private:
    engine::Task LoadRoutine(std::string textureName, TextureCallback onLoaded);

    std::filesystem::path _streamingAssetsPath;
};

class StreamingAssetTextureSetter final : public engine::Component {
public:
    StreamingAssetTextureSetter() = default;
    StreamingAssetTextureSetter(const StreamingAssetTextureSetter& other)
        : Component(other), TexturePathName(other.TexturePathName) {}

    // Set on the template.
    std::string TexturePathName;

    bool autoset() const { return _autoset; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Task WaitAndSet(std::shared_ptr<engine::Texture> arrived);
    // Drops the texture shown before (the raw image is its only holder).
    void SetTexture(engine::Texture texture);

    engine::Ref<engine::RawImage> _rawImage;
    bool _autoset = false;
    engine::TaskHandle _waiting;
};

}  // namespace tavor
