/*
 * Opens and closes an overlay with two ways out, both wired to their buttons in Awake. Pause
 * records the game state it finds, and the replay path uses that record a frame later to decide
 * whether to set Play again. The home path goes through the leaveRoom door in a versus match and
 * through the scenes role alone otherwise.
 */
#include "versus/game/banners/PuxmGamePause.h"

#include <string>

#include "app/play/GlobalPlayInfo.h"
#include "engine/Engine.h"
#include "foundation/ServicesSlot.h"
#include "foundation/logging/CLog.h"

namespace tavor {

namespace {

void Restart(const engine::Ref<engine::TweenScale>& ref) {
    if (engine::TweenScale* tween = ref.Get()) {
        tween->ResetToBeginning();
        tween->PlayForward();
    }
}

template <class C>
void SetComponentShown(const engine::Ref<C>& ref, bool active) {
    if (C* c = ref.Get()) c->gameObject().SetActive(active);
}

}  // namespace

void PuxmGamePause::DeclareRequired(RequiredHooks& hooks) const {
    DeclareInstalled(hooks, _doors, "doors");
    hooks.Need("homBtn", homBtn.Get())
        .Need("replayBtn", replayBtn.Get());
}

void PuxmGamePause::Awake() {
    _countShown = _count.SubscribeChanges([this](const int& count) {
        if (engine::Text* text = TextCount.Get()) text->text = std::to_string(count);
        Restart(TweenCount);
    });
    // The buttons are looked up once, here, so they must be assigned before Awake; the count's
    // text and tween are looked up at each change.
    if (engine::Button* home = homBtn.Get()) _homeTap = home->onClick.Subscribe([this] { OnHome(); });
    if (engine::Button* replay = replayBtn.Get()) _replayTap = replay->onClick.Subscribe([this] { OnReplay(); });
}

void PuxmGamePause::Pause() {
    gameObject().SetActive(true);
    SetComponentShown(homBtn, true);
    SetComponentShown(replayBtn, true);
    Restart(homeTween);
    Restart(replayTween);
    SetComponentShown(TextCount, false);
    const GlobalPlayInfo* info = _doors ? _doors->playInfo : nullptr;
    // Without a play session this records None, so closing the panel later sets no state.
    _pausedState = info ? info->gameState.Value() : GameState::None;
    _count.SetValue(kStartCount);
}

void PuxmGamePause::OnHome() {
    if (!_doors) return;
    GlobalPlayInfo* info = _doors->playInfo;
    if (!info || info->gameMode.Value() != proto::GAME_MODE_MULTI) {
        _doors->scenes.GoToLobby();
        return;
    }
    if (!_doors->leaveRoom) return;
    // The answer may arrive after the panel is gone, so the callback holds a reference it can test
    // instead of a bare this.
    _doors->leaveRoom([alive = engine::Ref<PuxmGamePause>(this)](int result) {
        PuxmGamePause* self = alive.Get();
        if (!self) return;
        if (result != kLeaveSuccess) {
            CLog::WRN("versus pause: leaving the room failed (", result, "); the panel stays");
            return;
        }
        // The time scale belongs to the engine, not to this scene, so it is put back before the
        // lobby loads.
        engine::Engine::Instance().time().SetTimeScale(1.0);
        if (self->_doors) self->_doors->scenes.GoToLobby();
    });
}

void PuxmGamePause::OnReplay() { StartTask(CloseNextFrame()); }

engine::Task PuxmGamePause::CloseNextFrame() {
    co_await engine::NextFrame();
    SetComponentShown(homBtn, false);
    SetComponentShown(replayBtn, false);
    // Play comes back only to a match the panel interrupted in play and
    // that has not ended since; a count-down or an end keeps its state.
    if (GlobalPlayInfo* info = _doors ? _doors->playInfo : nullptr;
        info && _pausedState == GameState::Play && !info->IsGameEndState()) {
        info->SetGameState(GameState::Play);
    }
    gameObject().SetActive(false);
}

}  // namespace tavor
