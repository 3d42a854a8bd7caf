/*
 * Swaps the widget's background once, in Start, so the grade hook and both template lists must be
 * set before then.
 */
#include "versus/game/hud/PuxmBackGround.h"

#include "engine/Engine.h"

namespace tavor {

void PuxmBackGround::Start() {
    if (engine::GameObject* old = _objBg.Get()) engine::Destroy(old);
    _objBg.Reset();
    // The preview goes before any early return, so it disappears even when no template fits.
    if (engine::GameObject* preview = previewBG.Get()) engine::Destroy(preview);
    previewBG.Reset();
    const auto& list = bgType == MULTI_BG_TYPE::Lobby ? lobbyBackgrounds : gameBackgrounds;
    // Grade 3 gives index 2; a missing hook counts as grade 0 and gives -1, which shows nothing.
    const std::int32_t index = (_leagueGrade ? _leagueGrade() : 0) - 1;
    // A grade the scene has no background for shows none.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return;
    const engine::GameObject* original = list[static_cast<std::size_t>(index)].Get();
    if (!original) return;
    engine::GameObject* made = engine::Engine::Instance().Instantiate(*original, &transform());
    if (!made) return;
    made->transform().localPosition = {0.0f, 0.0f, 0.0f};
    made->transform().localScale = {1.0f, 1.0f, 1.0f};
    _objBg = engine::Ref<engine::GameObject>(made);
}

}  // namespace tavor
