#pragma once
// Small character widgets of the character screens: the 3D character
// picture in a raw image, the rank indicator, and a scroll-list cell with a
// character's thumbnail and a change button.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <vector>

#include "Common.pb.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "foundation/MonoBehaviourUI.h"
#include "skills/characters/PuxCharacterManager.h"

namespace tavor {

// When it starts, the raw image on its object shows the character manager's
// render texture of the controller type.
class CharacterTextureSetter : public MonoBehaviourUI {
public:
    PuxCharacterManager::ControllerType modelControllerType = PuxCharacterManager::ControllerType::Main;

protected:
    void Start() override;
};

class CharacterLevelInfo : public MonoBehaviourUI {
public:
    CharacterLevelInfo() = default;
    CharacterLevelInfo(const CharacterLevelInfo& other) = default;

    engine::Image* typeMark = nullptr;
    engine::Sprite mainMark;
    engine::Sprite subMark;
    engine::Sprite mainDisableMark;
    engine::Sprite subDisableMark;
    std::vector<engine::GameObject*> levelObj;

    // The type mark (disabled below rank 1) and the lit level marks: the
    // first at rank 1, else the rank's count, one fewer without gauge.
    void SetData(bool isMain, std::int32_t rank, std::int32_t rankUpGauge);
    std::int32_t Rank() const { return _rank; }

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    bool _isMain = false;
    std::int32_t _rank = 0;
};

class CharacterSlot : public MonoBehaviourUI {
public:
    using Thumbnail = std::function<void(std::int32_t code, std::function<void(engine::Sprite)> done)>;

    CharacterSlot() = default;
    CharacterSlot(const CharacterSlot& other) = default;

    engine::Image* imagePanel = nullptr;
    engine::Sprite mainPanel;
    engine::Sprite subPanel;
    engine::Image* imageMark = nullptr;
    engine::Sprite mainMark;
    engine::Sprite subMark;
    engine::Image* character = nullptr;
    engine::Button* change = nullptr;
    // The thumbnail source (the sprite resource's); none: no picture.
    Thumbnail thumbnail;

    void SetButton(bool interactable);
    void SetType(proto::CharacterCode code);

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

}  // namespace tavor
