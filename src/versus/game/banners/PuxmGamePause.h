#pragma once
// The pause panel of the versus game: an overlay over a match that runs on
// (opening it changes no game state). Home leaves: outside a versus game
// straight to the lobby; in a match it leaves the room first and goes to
// the lobby (time scale back to 1) only when the leave succeeds, and stays
// on the panel when it fails. Replay closes the panel one frame later and
// gives play back: the state the panel found is restored when that was
// Play and the match has not ended since, and is otherwise left alone (a
// count-down goes on counting, an end stays an end).
//
// Threading: main thread only. The leave's answer may come in a later
// frame; the close is this widget's task.
#include <functional>
#include <optional>

#include "app/play/GameState.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/animation/TweenComponents.h"
#include "engine/tasks/Lifetime.h"
#include "engine/tasks/Observable.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "roles/Scenes.h"

namespace tavor {

class GlobalPlayInfo;

class PuxmGamePause final : public engine::Component, public HookOwner {
public:
    static constexpr int kLeaveSuccess = 0;
    static constexpr int kStartCount = 3;

    struct Doors {
        // Roles first; the hooks start empty. Home's way to the lobby.
        Scenes& scenes;
        GlobalPlayInfo* playInfo = nullptr;
        // Leaves the versus room; the answer gets the leave's result code.
        std::function<void(std::function<void(int result)>)> leaveRoom{};

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("playInfo", playInfo).Need("leaveRoom", leaveRoom);
        }
    };

    engine::Ref<engine::Button> homBtn;
    engine::Ref<engine::Button> replayBtn;
    engine::Ref<engine::Text> TextCount;
    engine::Ref<engine::TweenScale> homeTween;
    engine::Ref<engine::TweenScale> replayTween;
    engine::Ref<engine::TweenScale> TweenCount;

    void SetDoors(Doors doors) { _doors.emplace(std::move(doors)); }
    std::string HookOwnerName() const override { return "PuxmGamePause"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    void Pause();
    void OnHome();
    void OnReplay();
    int Count() const { return _count.Value(); }
    bool IsShown() const { return gameObject().activeSelf(); }

protected:
    void Awake() override;

private:
    engine::Task CloseNextFrame();

    std::optional<Doors> _doors;
    engine::ReactiveProperty<int> _count{0};
    engine::Subscription _countShown;
    engine::Subscription _homeTap;
    engine::Subscription _replayTap;
    // The state Pause found.
    GameState _pausedState = GameState::None;
};

}  // namespace tavor
