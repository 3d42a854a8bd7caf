#pragma once
// The versus lobby's main panel: the battle button (start or cancel the
// search), the ranking, friend-battle and tutorial buttons (each after the
// character-content check), the locked ranking while the league rank is
// hidden, and at start the event popups (the app-review request, the
// lobby's special offer) and then the coins won in the last match flying
// into the navigation bar. The treasure box and the league badge on it are
// reached through `PuxmLobbyDoors`.
//
// A special offer closed with NONE stays for the next visit; any other
// result deletes it. No coins won: no trail, the no-touch panel as the box
// left it.
//
// Log lines: "versus lobby: coins flown <n>".
//
// Threading: main thread only; the steps are tasks of the panel.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Shop.pb.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/tasks/Lifetime.h"
#include "engine/ui/Button.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/Sounds.h"
#include "ui/popup/PopupTypes.h"
#include "ui/widgets/TooltipText.h"
#include "versus/lobby/PuxmLobbyDoors.h"
#include "versus/lobby/PuxmMainCharacterInfo.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class GlobalPlayInfo;
class PuxmMainScene;

class PuxmLobbyMainArea : public MonoBehaviourUI, public HookOwner {
public:
    static constexpr const char* BattleButtonName = "btnBattle";
    static constexpr const char* FriendBattlePopupName = "PopupFriendBattle";
    static constexpr const char* SpotDiamondPopupName = "PopupEventSpotDiamond";
    static constexpr const char* SpecialOffersPopupName = "PopupEventSpecialOffers";
    static constexpr std::int32_t MultiTutorialEventId = 40010;
    static constexpr float CoinFlightSeconds = 0.8f;
    static constexpr double NoTouchHoldSeconds = 1.2;
    static constexpr double GNBDramaDelaySeconds = 0.3;

    using Offer = proto::SpecialOfferBundleProductData;

    struct Services {
        // Roles first; the hooks start empty.
        Sounds& sounds;
        GlobalPlayInfo* play = nullptr;
        // `ContentManagement.UpdateCharacterDataIfAvailable`: `then` runs
        // unless new character content asks for a restart.
        std::function<void(std::function<void()> then)> contentCheck{};
        // Opens a popup by name, dimmed at DEFAULT; `onClosed` with its
        // result. False (and no call) when the stack holds no such popup.
        std::function<bool(const std::string& name, PopupParam param, std::function<void(POPUP_RESULT_ID)> onClosed)>
            openPopup{};
        // The lobby's offer popup (`SpotDiamondPopupName` or
        // `SpecialOffersPopupName`) for `offer`, with its arguments.
        std::function<bool(const std::string& name, const Offer& offer, std::function<void(POPUP_RESULT_ID)> onClosed)>
            openOfferPopup{};
        // The replay popup of the tutorial with that event id.
        std::function<void(std::int32_t eventId)> openReplayTutorial{};
        std::function<void(engine::Transform* parent)> initEffect{};
        std::function<std::int32_t()> leagueGrade{};
        // App review: due, shown, and waited for while the player data says so.
        std::function<bool()> appReviewDue{};
        std::function<void()> showRequestReview{};
        std::function<bool()> waitingForAppReview{};
        // The versus lobby's special offer and its deletion.
        std::function<std::optional<Offer>()> lobbyOffer{};
        std::function<void()> deleteLobbyOffer{};
        // The coin trail (`PuxEffectManager.ShowTrailCoin`), the navigation
        // bar's coin target, the coins credited (stored and shown at once),
        // and the bar's coin-and-diamond drama.
        std::function<void(engine::Vector3 from, engine::Vector3 to, float delay, float flight,
                           std::function<void()> onArrived)>
            showTrailCoin{};
        std::function<engine::Vector3()> coinTarget{};
        std::function<void(std::int32_t coins)> addCoins{};
        std::function<void()> playGNBDrama{};

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("play", play)
                .Need("contentCheck", contentCheck)
                .Need("openPopup", openPopup)
                .Need("leagueGrade", leagueGrade)
                .Need("lobbyOffer", lobbyOffer)
                .Need("deleteLobbyOffer", deleteLobbyOffer)
                .Need("openOfferPopup", openOfferPopup)
                .Need("showTrailCoin", showTrailCoin)
                .Need("addCoins", addCoins);
        }
    };

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    void SetDoors(PuxmLobbyDoors doors) { _doors = std::move(doors); }
    const PuxmLobbyDoors& Doors() const { return _doors; }
    std::string HookOwnerName() const override { return "PuxmLobbyMainArea"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _services); }

    void OnStart(PuxmMainScene* scene);
    void OnClickStart();
    void CharacterRefresh();
    void PlayGNBDrama();
    // The event popups have ended (the coin step has begun).
    bool EventPopupsDone() const { return _eventPopupsDone; }

    PuxmMainScene* mainScene = nullptr;
    engine::Ref<engine::Button> btnRankingLock;
    engine::Ref<engine::Button> btnRanking;
    engine::Ref<engine::Button> btnBattle;
    engine::Ref<engine::Button> btnFriendBattle;
    engine::Ref<engine::Button> btnTutorial;
    engine::Ref<TooltipText> ttRankingLock;
    engine::Ref<PuxmMainCharacterInfo> characterInfo;
    engine::Ref<engine::GameObject> objBtnArea;
    engine::Transform* trEffectPool = nullptr;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void WireButtons();
    void ShowRankingLock(bool hidden);
    engine::Task CoEventPopups();
    engine::Task CoPlayGNBDrama();
    engine::Task CoHideNoTouchLater();
    void CoinFlyIn();

    // The session of the installed services, or null.
    GlobalPlayInfo* PlayInfo() const { return _services ? _services->play : nullptr; }

    std::optional<Services> _services;
    PuxmLobbyDoors _doors;
    engine::Subscription _rankWatch;
    engine::Subscription _battleTap, _rankingTap, _rankingLockTap, _friendTap, _tutorialTap;
    engine::TaskHandle _coTimeCheck;
    bool _wired = false;
    bool _eventPopupsDone = false;
};

}  // namespace tavor
