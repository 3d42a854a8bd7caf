#pragma once
// The lobby's world-map controller: starts the map view, routes the drag
// input to it, keeps the per-visit sequence flags, offers the scroll and
// focus operations, opens the stage-ready popup for a tapped stage and sends
// the map-coin and question-box requests.
//
// Threading: main thread only. Request replies arrive on the main thread
// from the request pump; the hooks must outlive the lobby.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Single.pb.h"
#include "User.pb.h"
#include "app/root/GlobalIndicator.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Math.h"
#include "engine/render/Camera.h"
#include "engine/tasks/Observable.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskRunner.h"
#include "engine/ui/RectTransform.h"
#include "proto/rules/ServerClockText.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/NotificationBadges.h"
#include "roles/BusyIndicator.h"
#include "roles/Clock.h"
#include "roles/Connection.h"
#include "roles/PlayerData.h"
#include "roles/Popups.h"
#include "roles/ShopDoor.h"
#include "roles/Sounds.h"
#include "roles/Tutorials.h"
#include "rules/map/MapInfo.h"
#include "ui/popup/PopupTypes.h"
#include "world/map/chapters/LobbyChapter.h"
#include "popups/stage/ready/StageReadyLinks.h"

namespace tavor {

class LobbyCastle;
class LobbyCharacter;
class LobbyPipe;
class LobbyScene;
class LobbyStageBase;
class LobbyWorldMap;
class QuestionBoxIcon;
class SingleGameInfo;
// ---- Lobby-entry checks ----
class GlobalBonusStage;
class GlobalDrestle;
class GlobalMaster;
class GlobalNotificationBadge;
class PuxEvent;
class PuxEventLoginBonusContext;

class LobbyWorld : public MonoBehaviourUI, public HookOwner, public IStageReadyWorld {
public:
    // How coins credited here reach the top bar's display.
    enum class CoinDisplay { None, AtOnce, CountingUp };

    // ---- Lobby-entry checks ----
    struct LoginBonusEvent {
        PuxEventLoginBonusContext* context = nullptr;
        const PuxEvent* event = nullptr;
    };

    struct Services {
        // Roles first; the hooks start empty. The lobby's effects
        // ("SOUND_LOBBY", "Coin_Get"); the loading indicator, MINI or FULL.
        Sounds& sounds;
        BusyIndicator& indicator;
        // The player's coins now.
        PlayerData& player;
        // The game server's re-login flag, watched while the lobby lives.
        FlagSink& relogin;
        // The server clock; none while unknown (no login bonus, no
        // bonus-stage offer).
        Clock& clock;
        // The login table's clear flags (the entry checks' lessons); the
        // conditions reported ("WorldMapStay"); whether a tutorial runs or
        // all are hidden.
        Tutorials& tutorials;
        // The input blocker over the drama and the scrolls.
        Popups& popups;
        // Every badge, once the lobby has started.
        NotificationBadges& badges;
        // The bonus stage's way to the diamond shop: the navigation bar's;
        // without the bar the lobby opens the shop popup itself.
        ShopDoor& shops;
        // The player's single-player progress (flags, worldCoin, question box).
        SingleGameInfo* singleGameInfo = nullptr;
        // The progress record while the player data lives (none once it has
        // gone, at shutdown); without it `singleGameInfo`.
        std::function<SingleGameInfo*()> liveSingleGameInfo{};
        // Opens the stage-ready popup for a map; `onClosed` gets its close
        // result (not called when no popup opened).
        std::function<void(const MapInfo& mapInfo, std::function<void(POPUP_RESULT_ID result)> onClosed)>
            openStageReadyPopup{};
        // `CollectWorldMapRewardReq` {coinValue, worldCoin}, with the input
        // blocker when `withBlocker`; the reply, or none when no answer came.
        std::function<void(std::int32_t coinValue, std::int32_t worldCoin, bool withBlocker,
                           std::function<void(std::optional<proto::CollectWorldMapRewardRes>)> onReply)>
            sendCollectWorldMapReward{};
        // `RefreshStageEventInfoReq` (no blocker); the reply, or none.
        std::function<void(std::function<void(std::optional<proto::RefreshStageEventInfoRes>)> onReply)>
            sendRefreshStageEventInfo{};
        // Sets the player's coins (and the top bar's coin display) from a reply.
        std::function<void(const proto::UserPropertyData& propertyData)> applyPropertyData{};
        // Analytics property event of the coins: reason (`G_WORLD_REWARD` 13),
        // change and new balance; the queue is flushed after it.
        std::function<void(std::int32_t reason, std::int32_t change, std::int32_t balance)> sendAnalytics{};
        // The top bar's heart display.
        std::function<void()> refreshHeartDisplay{};
        // Gives the effect service the parent of this screen's effects.
        std::function<void(engine::Transform* effectParent)> initEffect{};
        // The new-offer flag; watched while the lobby lives.
        std::optional<engine::ReadOnlyReactiveProperty<bool>> newSpecialOffer{};
        // Lobby notices at the end of the sequences.
        std::function<void()> checkSpecialOffers{};
        std::function<void()> showNicknameChangedByAdmin{};

        // ---- Lobby-entry checks ----
        // Each store or hook left unset skips what needs it (said per member).

        // (Re)arms the player data's daily count-reset timer.
        std::function<void()> registerCountResetTimer{};
        // The player data's next daily reset moment after a time; none when
        // unknown (no bonus-stage offer once one was shown).
        std::function<std::optional<ServerTime>(ServerTime now)> targetResetTime{};
        // The login-bonus event and the player's record of it (see
        // `LoginBonusFromRegistry`); unset or empty: no login-bonus popup.
        std::function<LoginBonusEvent()> loginBonusContext{};
        // The tutorial table's `beginStageCondition_mainIndex` of a tutorial,
        // none without an entry; unset: no entry (no login-bonus popup).
        std::function<std::optional<std::int32_t>(std::int32_t tutorialId)> tutorialBeginMainIndex{};
        // The mailbox trail from the navigation bar's mailbox start point to
        // its mailbox button (see `ShowMailBoxTrailOnBar`).
        std::function<void(float waitTime, float animTime)> showMailBoxTrail{};
        // The game server is connected and its user agent logged in; the
        // network recovery's device status is `Available`. Unset: yes.
        std::function<bool()> isServerLoggedIn{};
        std::function<bool()> isNetworkAvailable{};
        // The notice SDK's store; none: no notices.
        GlobalDrestle* drestle = nullptr;
        // The bonus-stage store; none: no refresh and no offer.
        GlobalBonusStage* bonusStage = nullptr;
        // The red-dot store (mission and mailbox after a login bonus, the
        // support inquiry); none: no refresh.
        GlobalNotificationBadge* notificationBadge = nullptr;
        // Master data (the bonus stage's map and minimum level); none: no offer.
        const GlobalMaster* master = nullptr;

        // ---- Post-game sequences ----
        // All optional; what an unset hook means is said with it.
        // The service gate (maintenance, pending update); it shows its own
        // box when it refuses. Unset: available.
        std::function<bool()> checkServiceAvailable{};
        // The popup stack: opens popup `popupName` dimmed at the default
        // depth with `param`; `onClosed` gets its close result. Whether a
        // popup of that name is in the stack, and whether the stack is
        // empty. Unset: nothing opens (a close of NONE is reported at once),
        // nothing is open.
        std::function<void(std::string_view popupName, PopupParam param,
                           std::function<void(POPUP_RESULT_ID result)> onClosed)>
            openPopup{};
        std::function<bool(std::string_view popupName)> isPopupOpen{};
        std::function<bool()> isPopupStackEmpty{};
        // App review: first or reserved review due, the store's review
        // prompt, and the player data's `waitForAppReview`. Unset: no review
        // is due, nothing is awaited.
        std::function<bool()> isShowFirstAppReview{};
        std::function<bool()> isShowReservedAppReview{};
        std::function<void()> showRequestReview{};
        std::function<bool()> waitForAppReview{};
        std::function<void(bool waiting)> setWaitForAppReview{};
        // The play state's stage coins not shown yet (`gameClearGainTotalMoney`)
        // and their reset (with `UserSkillRewardCoin`). Unset: none.
        std::function<std::int32_t()> clearGainCoins{};
        std::function<void()> resetClearGainCoins{};
        // Adds to the player's coins, and to the top bar's shown coins at
        // once, counting up, or not at all. Without it the coins the
        // sequences and a chapter clean show are not credited.
        std::function<void(std::int32_t amount, CoinDisplay display)> addCoins{};
        // The play state's chapter-clear reward and its reset. Unset: none.
        std::function<std::optional<proto::RewardData>()> chapterClearReward{};
        std::function<void()> clearChapterClearReward{};
        // The bar: the world position of its coin target, its coin and
        // diamond drama, and its shop button on the diamond tab. Unset
        // shop: the shop popup opens through `openPopup`.
        std::function<engine::Vector3()> coinGetTarget{};
        std::function<void()> playCoinAndDiamondGetDrama{};
        // Analytics sequential event by its value (21, 35, 38).
        std::function<void(std::int32_t eventType)> trackSequentialEvent{};
        // The friend store's cached invite token and its request. Unset: not
        // watched.
        std::function<std::string()> friendInviteToken{};
        std::function<void()> inviteTokenFriendRequest{};
        // The social login's reconnect offer: whether it is due, and the
        // popup (`PopupTutorialSnsConnect`, RetryConnect). Unset: not due.
        std::function<bool()> isShowPopupRetryConnectSNS{};
        std::function<void()> openRetryConnectSns{};

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("singleGameInfo", singleGameInfo)
                .Need("openStageReadyPopup", openStageReadyPopup)
                .Need("sendCollectWorldMapReward", sendCollectWorldMapReward)
                .Need("sendRefreshStageEventInfo", sendRefreshStageEventInfo);
        }
    };

    LobbyScene* lobbyScene = nullptr;
    engine::Camera* worldCam = nullptr;
    LobbyWorldMap* worldMap = nullptr;
    // Loaded chapter templates by chapter number; filled and pruned by the
    // map view, emptied when the lobby goes.
    std::map<std::int32_t, engine::GameObject*> worldResources;
    // Templates the chapters place.
    LobbyPipe* gate_in = nullptr;
    LobbyPipe* gate_out = nullptr;
    LobbyCastle* castleObj = nullptr;
    engine::GameObject* hiddenStageBaseObj = nullptr;
    engine::GameObject* twowayBox = nullptr;
    engine::GameObject* cloud = nullptr;
    engine::GameObject* questionBoxTemplate = nullptr;
    // Made from the template on first use.
    QuestionBoxIcon* questionBox = nullptr;
    engine::Transform* trEffectPool = nullptr;
    engine::GameObject* coinVirusChangeEffect = nullptr;
    std::optional<MapInfo> selectedMapInfo;
    bool dragStart = false;
    engine::Vector2 dragPos{};
    bool dramaChapterClear = false;
    LobbyChapter::CleaningType cleaningType = LobbyChapter::CleaningType::Normal;
    bool dramaWorldUnlock = false;
    bool dramaUnlockTwoway = false;
    bool dramaTwowayBoxOpen = false;
    bool dramaCoinVirusChange = false;
    // Cleared when a chapter's cleaning sequence ends.
    bool onDramaTest = false;
    bool bOpendImportantNotice = false;
    bool bCachedGoToNextStage = false;
    bool isOpenedDrestleNotice = false;
    engine::TaskHandle loginBonusRecheck{};
    bool bCachedisFirstEnterWorldmapAfterLogin = false;
    bool bWaitForRunningEvent = false;
    bool bGainLoginBonusReward = false;
    engine::TaskHandle coWaitForRunningEvent{};

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    // The installed services, or null.
    const Services* GetServices() const { return _services ? &*_services : nullptr; }
    // The installed services' `singleGameInfo`; null before they are installed.
    SingleGameInfo* InstalledSingleGameInfo() const { return _services ? _services->singleGameInfo : nullptr; }
    std::string HookOwnerName() const override { return "LobbyWorld"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _services); }

    // The lobby's start; the scene waits for it.
    engine::Task OnStart(LobbyScene* scene);
    void OpenStageReadyPopup(const MapInfo& mapInfo, bool playOpenSound);

    void ScrollToCharacterPos();
    void ScrollToStagePos(LobbyStageBase* stageBase, float duration);
    void ScrollToPos(engine::RectTransform* target, float duration);
    engine::Task CoScrollToPos(engine::Vector3 targetPos, float duration);
    void ShowUserChapter();
    engine::Task CoShowUserChapter();
    void GoToChapter(std::int32_t chapterNumber);
    engine::Task CoGoToChapter(std::int32_t chapterNumber);
    engine::Task AnchorAnim(LobbyStageBase* stageBase);

    // Drag input; positions are screen points.
    void OnBeginDrag(engine::Vector2 screenPos);
    void OnDragEvent(engine::Vector2 screenPos);
    void OnDragEnd();

    void RefreshStageEvent();
    void SetQuestionBox(engine::Transform* parent, engine::Transform* stageBase);
    void HideQuestionBox();
    // A tapped map coin.
    void SendGetCoin(std::int32_t coinId, std::int32_t coinValue);
    // All coins of a half-cleaned chapter.
    void SendGetCoin(std::int32_t coinValue);
    void ShowMyPosButton(bool show, bool isLeftButton);
    void ShowNowBaseEffect();
    void RefreshCharacterImage();
    void BlockInput(bool value, bool force = false);
    void CheckSpecialOffers();
    void ShowPopupNicknameChangedByAdmin();

    // ---- Lobby-entry checks ----
    // Tutorial keys the checks wait on or test.
    static constexpr std::int32_t kFlag5Stage = 20090;
    static constexpr std::int32_t kDemoMultiOpen = 20091;
    static constexpr std::int32_t kDemoBonusStage = 40000;
    static constexpr std::int32_t kAutoPillPass4 = 10053;
    static constexpr const char* kLoginBonusPopup = "PopupLoginBonus";
    // Ends a sequence: stops a running check list, starts a new one and puts
    // the map character to idle.
    void OnLobbyDramaEnd();
    // The four checks in order, each to its end.
    engine::Task CoProcessEventContents();
    engine::Task CoRegisterCountResetTime();
    engine::Task CheckLoginBonus();
    engine::Task OnShowDrestleNotices();
    engine::Task CoCheckBonusStageReadyPopup();
    bool CanOpenDrestleNotices() const;
    void ShowPopupBonusStageNotfound();
    // Ends on the bonus-stage store's answer, error or not.
    engine::Task CoRefreshBonusStageInfo();
    engine::Task CoRefreshNotificationBadgeCsInquiry();
    // Waits for the connection, then reruns the login-bonus part of the checks.
    engine::Task CoCheckBackgroundLoginBonus();
    // Starts the background re-check, stopping a running one.
    void StartBackgroundLoginBonusCheck();
    // The bonus-stage offer may open at `now` as far as the daily rule goes:
    // never shown, or last shown before the latest daily reset.
    bool IsBonusStageOfferDue(std::optional<ServerTime> now) const;
    // Defaults for the running client's hooks: the events registry's
    // login-bonus record with its event; the navigation bar's mailbox trail.
    static LoginBonusEvent LoginBonusFromRegistry();
    static void ShowMailBoxTrailOnBar(float waitTime, float animTime);
    void ShowCharacter(bool show);

    // ---- Post-game sequences ----
    // Turns the stage's hand-over flags into this lobby's flags (once, at
    // the start).
    void ChangeState_FlowFlag();
    // Focus, badges and the choice of one sequence.
    engine::Task OnSetFocusAndDrama();
    engine::Task OnStageClear(bool isSubStage);
    engine::Task OnDramaGetMoreStar();
    engine::Task OnHiddenStageClear();
    engine::Task OnChapterClear();
    engine::Task OpenPopupNextStage();
    engine::Task OpenPopupShopFromBonusStage();
    engine::Task DramaBaseGetStar(SingleGameInfo::StagePtr stage);
    engine::Task DramaCoinVirusChange();
    engine::Task DramaUnlockTwoway(SingleGameInfo::StagePtr startStage);
    engine::Task OnHiddenStageOpen(bool scrollToBase);
    engine::Task DramaNextChapter(bool nextWorld);
    // The map's move to the chapter after the shown one: the move, the
    // lifting of that chapter's cloud and its reveal pan.
    engine::Task MoveToNextChapter();
    // The chapter reveal pan.
    engine::Task Scroll(bool onFirstLogin);
    // Stores the next world's records of the stage result.
    void OnOpenNextWorld();
    // The first lobby visit after login.
    engine::Task OnFirstStart();

    LobbyChapter::CleaningType CleaningType() const { return cleaningType; }
    bool IsOpenedDrestleNotice() const { return isOpenedDrestleNotice; }
    void SetIsOpenedDrestleNotice(bool value) { isOpenedDrestleNotice = value; }
    const std::optional<MapInfo>& SelectedMapInfo() const { return selectedMapInfo; }
    void SetSelectedMapInfo(std::optional<MapInfo> mapInfo) { selectedMapInfo = std::move(mapInfo); }
    void ClearSelectedMapInfo() override { selectedMapInfo.reset(); }

    // The question-box icon while it lives.
    QuestionBoxIcon* LiveQuestionBox();

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Task DramaGetCoin(std::int32_t coinId);
    void OnCollectWorldMapReward(const std::optional<proto::CollectWorldMapRewardRes>& res, std::int32_t coinId,
                                 std::int32_t chapterNumber);
    bool TweenRunning() const;
    SingleGameInfo* Single() const;
    engine::Vector2 ToWorld(engine::Vector2 screenPos) const;
    void Play(std::string_view group, std::string_view key) const;

    // ---- Post-game sequences ----
    void SetCondition(std::string_view condition);
    engine::Task SetConditionAndWait(std::string_view condition);
    // The condition this lobby set last.
    const std::string& CurrentCondition() const { return _lastCondition; }
    // The sequences' share of the popup stack's blocker: shown or not, as
    // often as they ask.
    void ShowDramaBlocker();
    void HideDramaBlocker();
    bool TutorialRunning() const;
    bool FirstAppReviewDue() const;
    bool AnyAppReviewDue() const;
    engine::Task RequestReviewAndWait(bool setWaiting);
    void CreditStageCoins(bool withBarAnimation);
    void QuietEnding();
    SingleGameInfo::StagePtr NextStageOf(const SingleGameInfo::StageData* stage) const;
    LobbyStageBase* NodeOf(const SingleGameInfo::StageData* stage) const;
    // Whether `next`, the next stage of `cleared`, lies in a later chapter
    // of the same world than the one shown.
    bool LiesInALaterChapter(const SingleGameInfo::StageData* cleared, const SingleGameInfo::StageData* next) const;
    LobbyCharacter* Character() const;
    bool CharacterAnimating() const;
    void RefreshMyPosButton();
    // Opens a popup and reports its close into `closed` (the result, once
    // it closed).
    void OpenPopup(std::string_view popupName, PopupParam param,
                   std::shared_ptr<std::optional<POPUP_RESULT_ID>> closed,
                   std::function<void(POPUP_RESULT_ID)> onClosed = {});
    bool IsPopupOpen(std::string_view popupName) const;
    bool PopupStackEmpty() const;
    engine::Task WaitForPopupStackEmpty();
    engine::Task WatchFriendInviteToken();

    std::optional<Services> _services;
    engine::Ref<QuestionBoxIcon> _questionBox;
    std::optional<bool> _lastRelogin;
    std::optional<bool> _lastNewOffer;
    std::string _lastCondition;
    bool _dramaBlockerShown = false;

    // ---- Lobby-entry checks ----
    // The re-check's two triggers, for the lobby's lifetime.
    void WatchBackgroundRecheck();
    void OnRelogin();
    void OnApplicationResume();
    void OnLoginBonusClosed(const PopupHandle& handle);
    std::int32_t HighestMainIndex() const;
    bool TutorialCleared(std::int32_t tutorialId) const;
};

}  // namespace tavor
