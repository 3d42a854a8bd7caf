#pragma once
// The scout screen: a full-screen popup with two draw machines (basis and
// doctor). It loads the price record and the balances, follows a price-down
// event, offers the pay buttons the balances allow, confirms a draw, plays
// the draw and shows its result in the screen's own result views
// (`scoutResult`, and `costumeTicket` for a costume ticket drawn). The exchanges with the game server are those of
// `ScoutRequests`, made for each screen through `ScoutServices`.
//
// What it needs of the running client comes through `ScoutServices`,
// process-wide (one scout screen at a time).
//
// Threading: main thread only. Server answers arrive from the request API's
// pump; the appear, switch, draw and timer tasks run on the screen's task
// list and stop when the screen is disabled.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/RandomSource.h"
#include "app/scene/SceneType.h"
#include "characters/scout/result/ScoutResult.h"
#include "engine/Object.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/tasks/Observable.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/NotificationBadges.h"
#include "roles/Analytics.h"
#include "roles/BusyIndicator.h"
#include "roles/Connection.h"
#include "roles/GameAssets.h"
#include "roles/PlayerData.h"
#include "roles/ShopDoor.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"
#include "rules/PuxRand.h"
#include "rules/PuxSound.h"
#include "session/SessionUi.h"
#include "session/events/EventRequests.h"
#include "session/user/ScoutRequests.h"
#include "shop/products/DiscountText.h"
#include "shop/screens/PopupConfirmPurchase.h"
#include "ui/popup/PopupBase.h"
#include "ui/widgets/Reddot.h"

namespace tavor {

class PopupManager;

// The states the screen plays on its background, machine screens and
// machines, each lasting `stateSeconds`.
std::shared_ptr<const engine::AnimatorController> MakeScoutAnimatorController(double stateSeconds);

// Where a price-down event stands against the server clock.
struct ScoutPriceDown {
    // start <= now < close.
    bool isOpen = false;
    // end - now (negative between end and close).
    double remainSeconds = 0;
    // start - now.
    double openRemainSeconds = 0;
};

struct ScoutServices {
    // Effects, music and loops by key text.
    Sounds& sounds;
    // The service gate before a draw; a draw lost with the link is asked
    // again when the relogin flag rises.
    Connection& connection;
    // The player's location: the scout while it shows, then back.
    PlayerData& player;
    // The small spinner during the scout's exchanges with the game server.
    BusyIndicator& indicator;
    // The wallet's analytics of a draw (the wrapper's reasons as numbers).
    Analytics& analytics;
    // The banner's label (Scene_Scout).
    Texts& texts;
    // The banner's picture (an empty texture when the download failed).
    GameAssets& assets;
    // The shop's diamond page after the shortage notice.
    ShopDoor& shops;
    // Once the scout has closed: the mission, mailbox and scout badges, a
    // request each.
    NotificationBadges& badges;
    // The player data and the play session (its `scoutState`); required.
    std::function<GlobalMyInfo*()> myInfo{};
    std::function<GlobalPlayInfo*()> playInfo{};
    // The scout's exchanges with the game server, with the screen's hooks;
    // required.
    std::function<std::unique_ptr<ScoutRequests>(ScoutRequests::Services)> makeRequests{};
    // The boxes of the screen; required.
    std::function<SessionUi*()> boxes{};
    // The price-down event (none: no event); the reduced prices.
    std::function<std::optional<ScoutPriceDown>()> priceDown{};
    std::function<void(std::function<void(const ScoutDiscount&)>)> requestDiscount{};
    // Runs `onChange` on every event-list change until the subscription ends.
    std::function<engine::Subscription(std::function<void()> onChange)> watchEventList{};
    // The popup stack (default: the running one).
    // optional: the running popup stack is the client's
    std::function<PopupManager*()> stack{};
    // Runs `action` unless the server's character data changed.
    std::function<void(std::function<void()> action)> updateCharacterDataIfAvailable{};
    // The engine's generator, for the door decoration's seed; required.
    RandomSource random{};
    // The scout-ticket analytics (the wrapper's reasons as numbers).
    std::function<void(std::int32_t reason, std::int32_t quantity, std::int32_t balance)> trackScoutTicketEvent{};
    // The language of numbers shown.
    std::function<std::string()> languageCode{};
    // Tutorials: hidden, the scout's content type, the scene's, a condition;
    // the automatic scout tutorials marked done on the server.
    std::function<bool()> tutorialsHidden{};
    std::function<void()> setScoutTutorialContent{};
    std::function<void()> setTutorialContentFromScene{};
    std::function<void(std::int32_t condition)> setTutorialCondition{};
    std::function<void()> completeAutoScoutTutorials{};
    // The scene's canvases, the shared character display.
    std::function<void(bool enabled)> sceneCanvases{};
    std::function<void()> placeCharacterDisplay{};
    std::function<void()> restoreCharacterDisplay{};
    // What leaving restores in the main scene below (as the buddy screen).
    std::function<SCENE_TYPE()> mainScene{};
    std::function<void()> refreshLobbyWorld{};
    std::function<bool()> isStageFail{};
    std::function<void()> showStageFail{};
    std::function<void()> refreshVersusLobby{};
    std::function<void()> showVersusResult{};
    std::function<bool()> stageReadyWithStageOpen{};
    std::function<bool()> stageReadyOfEventStage{};
    std::function<void()> stageReadySetCharacterInfo{};
    // The buddy screen opened this one; its back handling.
    std::function<bool()> isCalledByBuddy{};
    std::function<void()> clearCalledByBuddy{};
    std::function<void()> closeBuddy{};
    // A line for whoever follows the run from outside (optional).
    std::function<void(const std::string& line)> log{};
    // The rates popup (`PopupScoutInfo`) with the rates of a machine.
    std::function<void(const std::vector<proto::ScoutPercentData>& rates, proto::ScoutType machine)> openScoutInfo{};

    void DeclareRequired(RequiredHooks& hooks) const;
    static void Set(ScoutServices services);
    static void Clear();
    // The installed services; without them, empty hooks with silent sounds
    // (each call does nothing).
    static const ScoutServices& Get();
    // The installed services, or null.
    static const ScoutServices* Installed();
};

class ScoutPopup : public PopupBase, public HookOwner {
public:
    enum class PayType : std::int32_t { Coin = 0, Dia = 1, Ticket = 2, DoctorMedal = 3, MAX = 4 };

    static constexpr const char* kConfirmPopup = "PopupConfirmPurchase_Scout";
    static constexpr const char* kBuddyPopup = "BuddyPopup";
    static constexpr const char* kEventStagePopup = "PopupEventEventStage";
    static constexpr double kScreenGateSeconds = 1.5;
    static constexpr double kOpenSeconds = 1.2;
    static constexpr double kMascotSeconds = 1.8;
    static constexpr std::int32_t kConditionIngamePlaying = 1;
    static constexpr std::int32_t kConditionWorldMapStay = 4;
    static constexpr std::int32_t kConditionStageReadyOpen = 7;
    static constexpr std::int32_t kConditionScoutSceneStay = 11;

    // The item type sent and the icon code of each pay type.
    static proto::ItemType ItemTypeOf(PayType pay);
    static proto::ItemCode IconCodeOf(PayType pay);

    ScoutPopup() = default;
    ScoutPopup(const ScoutPopup&) = delete;
    ~ScoutPopup() override;

    // The buddy screen was opened from this one.
    static inline bool callByScout = false;

    // ---- Elements ----
    // Index i pays with pay type i (coins, diamonds, a ticket).
    std::vector<engine::Ref<engine::Button>> btnScout;
    engine::Ref<engine::Button> btnDoctorScout;
    engine::Ref<DiscountText> textGoldValue;
    engine::Ref<DiscountText> textGoldOffValue;
    engine::Ref<DiscountText> textDiaValue;
    engine::Ref<engine::Text> textTicketValue;
    engine::Ref<DiscountText> textDoctorMedalValue;
    engine::Ref<DiscountText> textDoctorMedalOffValue;
    std::vector<engine::Ref<engine::Text>> textDoctorMedal;
    engine::Ref<ReddotBalloon> reddotGold;
    engine::Ref<ReddotBalloon> reddotDia;
    engine::Ref<ReddotBalloon> reddotDoctorMedal;
    engine::Ref<engine::Button> btnScoutDetailInfo;
    engine::Ref<engine::GameObject> goScoutCaution;
    engine::Ref<engine::GameObject> goBottomButton;
    engine::Ref<engine::GameObject> touchBlocker;
    engine::Ref<engine::GameObject> goDoorFrame;
    engine::Ref<engine::GameObject> goDoorDeco_1;
    engine::Ref<engine::GameObject> goDoorDeco_2;
    engine::Ref<ScoutResult> scoutResult;
    engine::Ref<ScoutCostumeTicket> costumeTicket;
    engine::Ref<engine::GameObject> goBanner;
    engine::Ref<engine::RawImage> bannerImage;
    engine::Ref<engine::Text> bannerText;
    engine::Ref<engine::Animator> animatorMain;
    engine::Ref<engine::Animator> animatorScoutScreen;
    engine::Ref<engine::Animator> animatorDoctorScoutScreen;
    engine::Ref<engine::Animator> defaultScout;
    engine::Ref<engine::Animator> doctorScout;
    engine::Ref<engine::Animation> animationScoutMurbel;
    engine::Ref<engine::Animation> animationActiveMurbel;
    engine::Ref<engine::Animation> animationDoctorScoutMurbel;
    engine::Ref<engine::Animation> animationDoctorActiveMurbel;
    engine::Ref<engine::Button> btnBack;
    engine::Ref<engine::Button> btnBuddy;
    engine::Ref<engine::Button> btnShiftDoctorScout;
    engine::Ref<engine::Button> btnShiftDefaultScout;
    std::vector<engine::Ref<engine::Button>> btnDoctorScoutInfo;
    engine::Ref<engine::GameObject> doctorScoutDetailInfoPopup;
    engine::Ref<engine::GameObject> noticePopup;
    engine::Ref<engine::Button> noticeOk;

    // ---- Prices and pay types ----
    std::int32_t GetPay(PayType pay) const;
    void SetScoutData(const proto::ScoutGroup* group);
    void SetGoldButton();
    void SetTicketButton();
    void SetDoctorMedalButton();
    void UpdateTicketCount();
    bool IsPossibleScout() const;
    proto::ScoutType CurrentScoutType() const;
    void OnCheckEvent();
    void OnEndEvent();
    void OnRequestEventScoutDiscountInfo(std::function<void()> onDone);

    const std::optional<proto::ScoutGroup>& ScoutGroupData() const { return scoutGroup; }
    const std::map<PayType, std::int32_t>& DiscountInfos() const { return discountInfos; }
    std::int32_t ScoutTicketCount() const { return scoutTicketCount.Value(); }
    std::int32_t PayCount() const { return _payCount; }
    bool IsInitialised() const { return _initialised; }
    bool HasPriceTimer() const { return eventDisposable.has_value(); }

    // ---- The draw ----
    void OpenPurchasePopup(PayType pay);
    void ClickScoutButton(proto::ItemType itemType);
    void CheckRequestRetryScoutReq();
    void ResetScoutSetting();
    ScoutRequests* Requests() { return _requests.get(); }

    // ---- Showing, switching, banner, leaving ----
    void OnClick_ShiftButton(proto::ScoutType target);
    void OnScoutBannerShown(const engine::Texture& picture, const std::string& label);
    void OnBtnBack();
    void SetInteractableScoutButton(bool on);
    engine::Animator* CurrentScout() const;
    engine::Animator* CurrentScoutScreen() const;
    engine::Animation* GetAnimationCurrentScoutMurbel() const;
    engine::Animation* GetAnimationCurrentActiveMurbel() const;

    // ---- Popup hooks ----
    engine::Task OnInit(const PopupParam& param) override;
    void OnShow(const PopupParam& param) override;
    void OnClose() override;
    void OnExitButtonClicked() override;
    bool OnBackButtonClicked() override;

    std::string HookOwnerName() const override { return "ScoutPopup"; }
    void DeclareRequired(RequiredHooks& hooks) const override { ScoutServices::Get().DeclareRequired(hooks); }

protected:
    void OnAwake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    ScoutState State() const;
    void SetState(ScoutState state);
    ScoutRequests::Services RequestHooks();
    void OnRequestScoutData(std::function<void()> onDone, std::function<void()> onError);
    void OnDraw(const ScoutDrawResult& result);
    void OnDrawFailed();
    void OnDrawCost(proto::ItemType paidWith, std::int32_t spent);
    void ShowDoorDecoration(bool shown);
    void ShowResult(const ScoutDrawResult& result);
    void ResultNotShown();
    void OnClosePopupResultCharacter();
    void StartTimer(double seconds, std::function<void()> action);
    void StopTimer();
    void PlaySound(const std::string& key, SOUND_DATA_TYPE type = SOUND_DATA_TYPE::Effect,
                   SOUND_PLAY_TYPE play = SOUND_PLAY_TYPE::Once);
    void Checked(std::function<void()> action);
    void BindButtons();
    engine::Task CoMainAppear();
    engine::Task CoStart();
    engine::Task CoScoutChange(proto::ScoutType target);
    engine::Task CoScout(ScoutDrawResult result);
    engine::Task CoScreenCheck();
    engine::Task CoMurbel();
    engine::Task CoTimer(double seconds, std::function<void()> action);
    GlobalMyInfo* MyInfo() const;

    std::unique_ptr<ScoutRequests> _requests;
    bool isPossibleScout = true;
    bool isPossibleScoutOnlyDoctor = true;
    std::optional<proto::ScoutGroup> scoutGroup;
    std::optional<engine::TaskHandle> eventDisposable;
    std::map<PayType, std::int32_t> discountInfos;
    PayType _payType = PayType::Coin;
    std::int32_t _payCount = 0;
    engine::ReactiveProperty<std::int32_t> scoutTicketCount{0};
    std::optional<engine::TaskHandle> _coScout;
    std::optional<engine::TaskHandle> _coScoutMurbelAnim;
    std::optional<engine::TaskHandle> _coScoutScreenCheck;
    bool _isScreenOneTime = false;
    PuxRand _rand;
    bool _initialised = false;
    bool _started = false;
    std::int32_t _shownMedals = -1;
    std::vector<engine::Subscription> _lifetime;
    std::vector<engine::Subscription> _shown;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// The scout's confirmation of a draw's price: the purchase confirmation with
// the scout's texts, and the rates of the machine behind its detail button.
class PopupConfirmPurchase_Scout : public PopupConfirmPurchase {
public:
    struct Args {
        PopupConfirmPurchase::Args purchase;
        proto::ScoutType scoutType = proto::SCOUT_TYPE_BASIS;
    };

    engine::Ref<engine::Button> btnDetail;
    bool _isCharacterInfo = true;

    void OnShow(const PopupParam& param) override;
    proto::ScoutType ScoutType() const { return _scoutType; }

protected:
    void OnAwake() override;

private:
    proto::ScoutType _scoutType = proto::SCOUT_TYPE_BASIS;
};

}  // namespace tavor
