#pragma once
// The bottom menu of the single-player and the versus lobby: shop, scout,
// buddy, friends and the switch between versus and single-player play, with
// the sale and event tags of the scout and versus buttons.
//
// Threading: main thread only. Taps, bus messages and the delayed
// re-evaluations (tasks on this object, never cancelled one by one) run on
// the main thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Common.pb.h"
#include "GameBase.pb.h"
#include "app/scene/SceneType.h"
#include "engine/GameObject.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "proto/rules/PuxEvent.h"
#include "proto/rules/ServerClockText.h"
#include "roles/NotificationBadges.h"
#include "roles/Clock.h"
#include "roles/Popups.h"
#include "roles/Scenes.h"
#include "roles/Sounds.h"
#include "ui/popup/PopupTypes.h"
#include "ui/widgets/Reddot.h"

namespace tavor {

class LobbyBottomMenu : public MonoBehaviourUI, public HookOwner {
public:
    static constexpr const char* ShopPopupName = "PopupShop";
    static constexpr const char* ScoutPopupName = "ScoutPopup";
    static constexpr const char* BuddyPopupName = "BuddyPopup";
    static constexpr const char* FriendPopupName = "PopupFriend";

    // The events whose state the tags show.
    enum class TagEvent { ScoutPriceDown, ScoutProbUp, LeagueBoxInitCoolTimeDiscount };

    struct Services {
        // Roles first; the hooks start empty.
        Sounds& sounds;
        // The server clock, for the events' tags.
        Clock& clock;
        // The versus and single-player buttons switch to their lobby.
        Scenes& scenes;
        // The shop, scout, buddy and friend popups (the scout and buddy
        // ones not again while on top; an open shop is force-closed first).
        Popups& popups;
        // After the shop or friend popup closed with a result: the badges
        // of what it may have changed.
        NotificationBadges& badges;
        // The first registered event of the kind's class; null without one.
        std::function<const PuxEvent*(TagEvent kind)> findEvent{};
        // Runs the action unless the server's character contents changed (the
        // player is then asked to restart).
        std::function<void(std::function<void()> action)> checkCharacterContents{};
        // The play state's game mode.
        std::function<void(proto::GameMode mode)> setGameMode{};

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("findEvent", findEvent)
                .Need("checkCharacterContents", checkCharacterContents)
                .Need("setGameMode", setGameMode);
        }
    };

    proto::GameMode gameMode = proto::GAME_MODE_SINGLE;
    engine::Button* btnShop = nullptr;
    engine::Button* btnScout = nullptr;
    engine::Button* btnBuddy = nullptr;
    engine::Button* btnMulti = nullptr;
    engine::Button* btnFriend = nullptr;
    engine::Button* btnStage = nullptr;
    engine::GameObject* goStage = nullptr;
    engine::GameObject* goMulti = nullptr;
    ReddotBalloon* reddotScout = nullptr;
    ReddotBalloon* reddotMulti = nullptr;

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    void ClearServices() { _services.reset(); }
    std::string HookOwnerName() const override { return "LobbyBottomMenu"; }
    void DeclareRequired(RequiredHooks& hooks) const override {
        DeclareInstalled(hooks, _services);
    }

    bool IsStarted() const { return _started; }
    // The tag evaluation; again on every event-list change.
    void StartEvent();

    void OnClickShop();
    void OnClickScout();
    void OnClickBuddy();
    void OnClickFriend();
    void OnClickMulti();
    void OnClickStage();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    // Runs `action` on the first frame after `seconds` (0 for a negative time).
    void After(double seconds, std::function<void()> action);
    engine::Task AfterTask(double seconds, std::function<void()> action);
    // One event's tag on a balloon: shown with `tag` while open, hidden at
    // its end; a later start re-runs the evaluation.
    void EvaluateTag(TagEvent kind, ReddotBalloon* balloon, ReddotBase::TAG_TYPE tag, std::optional<ServerTime> now);
    void Gated(std::function<void()> action);

    std::optional<Services> _services;
    bool _started = false;
    bool _listening = false;
};

}  // namespace tavor
