#pragma once
// The versus lobby's scene component as far as matchmaking goes: the lobby
// view with its start button, and the matching screen (`PuxmMatchingArea`)
// while a search runs. One button starts a search and, pressed again,
// cancels it; the matching screen's cancel button does the same. A match
// time-out (its notice shown by the game-server facade) cancels the search
// once the notice is confirmed; a refused start ends it. The back key
// cancels a running search and, in the idle lobby, returns to the world
// lobby in single-player mode. The league, treasure box, lobby panel and
// badge steps of the full lobby are not part of it.
//
// Log lines a run can be followed by: "versus lobby: searching", "versus
// lobby: matched" and "versus lobby: search ended (<why>)".
//
// Threading and re-entrancy: main thread only. The facade's answers arrive
// inside its pump; a callback that outlives the scene does nothing.
#include <functional>
#include <memory>
#include <string>

#include "Common.pb.h"
#include "app/scene/SceneBase.h"
#include "app/scene/SceneType.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/tasks/Lifetime.h"
#include "engine/tasks/Observable.h"
#include "engine/ui/Button.h"
#include "foundation/RequiredHooks.h"
#include "versus/lobby/PuxmMatchingArea.h"

namespace tavor {

class GlobalPlayInfo;

class PuxmMainScene : public SceneBase, public HookOwner {
public:
    static constexpr const char* RoomTypeMulti = "multi";
    static constexpr const char* StartButtonName = "btnStart";

    struct Services {
        GlobalPlayInfo* play = nullptr;
        // Starts matchmaking for the "multi" room type (the facade's
        // `OnMatchMake`): false when it could not be sent.
        std::function<bool(std::function<void(bool)> cancelPossible, std::function<void()> timeOut,
                           std::function<void()> error)>
            matchMake;
        // Cancels it (`OnMatchCancel`); `cancelled` when the server ended it.
        std::function<bool(std::function<void()> cancelled)> matchCancel;
        std::function<void(SCENE_TYPE scene)> goToScene;
        std::function<void(MatchingTag tag, MultiPlayMode mode, float matchingTime, std::int32_t enemyMmrPoints)>
            trackMatching;
        std::function<void()> flushAnalytics;
        std::function<void(const std::string& key)> playBgm;
        std::function<void(proto::UserLocationCode location)> setLocation;
        std::function<bool()> tutorialRunning;
        // Closes the top popup with FORCE; false when none is open.
        std::function<bool()> closeTopPopup;
        // The character controllers back to their previous places (unless a
        // character info or the scout is open).
        std::function<void()> restoreCharacters;

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("play", play)
                .Need("matchMake", matchMake)
                .Need("matchCancel", matchCancel)
                .Need("goToScene", goToScene)
                .Need("trackMatching", trackMatching)
                .Need("flushAnalytics", flushAnalytics)
                .Need("playBgm", playBgm)
                .Need("setLocation", setLocation)
                .Need("tutorialRunning", tutorialRunning)
                .Need("closeTopPopup", closeTopPopup)
                .Need("restoreCharacters", restoreCharacters);
        }
    };

    PuxmMainScene() = default;
    PuxmMainScene(const PuxmMainScene&) = delete;

    void SetServices(Services services) { _services = std::move(services); }
    std::string HookOwnerName() const override { return "PuxmMainScene"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    // Starts a search, or cancels the running one.
    void OnStartMatching();
    // Back to the idle lobby view.
    void MatchCancelSuccess();
    bool MatchCancelPossible() const;
    void EventPrevKey() override;

    // From the matching screen: a response was stored (`OnMatched`), or the
    // match failed and the search ends (`EndSearch`).
    void OnMatched();
    void EndSearch(const std::string& why);

    bool IsSearching() const { return _isSearch.Value(); }

    // ---- Views ----
    engine::Ref<PuxmMatchingArea> searchingArea;
    engine::Ref<engine::Button> btnStart;
    // The lobby's heads-up view, shown while no search runs.
    engine::Ref<engine::GameObject> objHUD;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Task CoStart();
    void SetSerching(bool searching);
    void Cancel();
    // The server ended the search on a cancel (no CANCEL event after a
    // time-out).
    void OnCancelled();

    Services _services;
    engine::ReactiveProperty<bool> _isSearch{false};
    engine::Subscription _searchWatch;
    engine::Subscription _timeOutWatch;
    engine::Subscription _startTap;
    // Read by the facade's callbacks, which may outlive the scene.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
