/*
 * Applies a game mode to a picture or text by using the mode's number as an index into the
 * configured lists. Following a property only stores it; Update then compares values and calls
 * SetGameMode on a change.
 */
#include "skills/characters/GameModeUIBase.h"

namespace tavor {

void GameModeUIBase::SetReact(const GameModeProperty&) {
    _followed.reset();
    _applied.reset();
}

void GameModeUIBase::SetGameMode(proto::GameMode) {}

void GameModeUIBase::Follow(const GameModeProperty& gameMode) {
    _followed = gameMode;
    // Forgetting the applied mode makes the next Update apply the new property's value even if it
    // equals the old one.
    _applied.reset();
}

void GameModeUIBase::Update() {
    if (!_followed) return;
    const proto::GameMode now = _followed->Value();
    if (_applied && *_applied == now) return;
    _applied = now;
    SetGameMode(now);
}

void GameModeImage::SetReact(const GameModeProperty& gameMode) {
    GameModeUIBase::SetReact(gameMode);
    Follow(gameMode);
}

void GameModeImage::SetGameMode(proto::GameMode gameMode) {
    if (!image) image = GetComponent<engine::Image>();
    engine::Image* target = image.Get();
    if (!target) return;
    const auto index = static_cast<std::size_t>(gameMode);
    if (gameMode < 0) return;
    // Each list is checked separately, so with two colours and three sprites mode 2 changes only
    // the sprite.
    if (index < colorData.size()) target->color = colorData[index];
    if (index < spriteData.size()) target->sprite = spriteData[index];
}

void GameModeText::SetReact(const GameModeProperty& gameMode) {
    GameModeUIBase::SetReact(gameMode);
    if (!text) text = GetComponent<engine::Text>();
    Follow(gameMode);
}

void GameModeText::SetGameMode(proto::GameMode gameMode) {
    if (!text) text = GetComponent<engine::Text>();
    engine::Text* target = text.Get();
    if (!target || gameMode < 0) return;
    const auto index = static_cast<std::size_t>(gameMode);
    if (index < colorData.size()) target->color = colorData[index];
}

}  // namespace tavor
