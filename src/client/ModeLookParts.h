#pragma once
// The mode-styled elements of built-in templates: pictures and texts that
// carry a game-mode widget, with the looks the character screens share.
// Lists are by `GameMode` value: entry 0 None (the template's own look),
// 1 Single (blue), 2 Multi (gold), the colours of the character detail
// panel's skill part.
//
// Main thread only.
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "skills/characters/GameModeUIBase.h"
#include "skills/characters/PuxGameCharacterCardInfo.h"

namespace tavor::mode_looks {

// Frames and backgrounds.
inline std::vector<engine::Color> FrameColors() {
    const auto& byMode = PuxGameCharacterCardInfo::_skillBackGroundColor;
    return {engine::Color::white(), byMode[0], byMode[1]};
}

// Titles and texts on those frames.
inline std::vector<engine::Color> TextColors() {
    const auto& byMode = PuxGameCharacterCardInfo::_skillTextColor;
    return {engine::Color::white(), byMode[0], byMode[1]};
}

// The pictures "{prefix}_Single" and "{prefix}_Multi"; None shows the
// Single one.
inline std::vector<engine::Sprite> Pictures(const std::string& prefix) {
    engine::Sprite single = engine::Sprite::Create(prefix + "_Single");
    return {single, single, engine::Sprite::Create(prefix + "_Multi")};
}

// `object`'s picture styled per mode (the picture is added when missing).
inline GameModeImage* ModeImage(engine::GameObject& object, std::vector<engine::Color> colors,
                                std::vector<engine::Sprite> pictures = {}) {
    engine::Image* image = object.GetComponent<engine::Image>();
    if (image == nullptr) image = object.AddComponent<engine::Image>();
    auto* look = object.AddComponent<GameModeImage>();
    look->image = image;
    look->colorData = std::move(colors);
    look->spriteData = std::move(pictures);
    return look;
}

// `text` coloured per mode.
inline GameModeText* ModeText(engine::Text& text, std::vector<engine::Color> colors = TextColors()) {
    auto* look = text.gameObject().AddComponent<GameModeText>();
    look->text = &text;
    look->colorData = std::move(colors);
    return look;
}

}  // namespace tavor::mode_looks
