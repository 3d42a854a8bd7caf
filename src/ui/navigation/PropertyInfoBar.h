#pragma once
// The bar across the top of the lobby, versus lobby and single-player
// screens: hearts with the countdown to the next heart (or the remaining
// unlimited-heart time, or the free state before the stage from which hearts
// are spent), the coin and diamond counters, and the shop, option and
// mailbox buttons. While it exists it runs the client's one-second heart
// regeneration tick; the next wallet update from the server sets the count
// again.
//
// What the bar reads and opens comes through `Services` (SetServices);
// `FromGlobal()` wires them to the root's stores. Every service but the
// clock is required: one left unset would mean "none" (no heart data, no
// popup, no sound).
//
// Moments are whole seconds of the unscaled application clock (the player
// data's heart due times).
//
// Threading: main thread only. Clicks, the one-second ticks and the
// per-frame checks all run on the main thread; every subscription ends with
// the bar.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "GameBase.pb.h"
#include "app/player/GlobalMyInfo.h"
#include "app/play/UserData.h"
#include "app/scene/SceneType.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"
#include "ui/navigation/GNBPropertyUIController.h"
#include "ui/navigation/LobbyGNBNotificationBadge.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

// The shop's landing tab.
enum class ShopType : std::int32_t { None = 0, Diamond = 1, Heart = 2 };

class PropertyInfoBar : public MonoBehaviourUI, public IPropertyInfoBar, public HookOwner {
public:
    static constexpr const char* LobbyMessageFile = "Scene_Lobby";
    static constexpr float DisabledOptionAlpha = 70.0f / 255.0f;

    // A popup's return value (POPUP_RESULT_ID: 0 NONE, 1 FORCE, ...).
    using PopupClosed = std::function<void(std::int32_t returnValue)>;

    struct Services {
        // Hearts, wallet and location.
        GlobalMyInfo* myInfo = nullptr;
        // HeartBaseData.MaxHeart and timeInterval; SystemBaseData.HeartUnlimitedStage.
        std::function<std::int32_t()> maxHeart;
        std::function<std::int32_t()> heartUnlimitedStage;
        std::function<std::int32_t()> baseHeartInterval;
        // The open heart-interval event's seconds per heart; none without one.
        std::function<std::optional<std::int32_t>()> heartIntervalEvent;
        // The main index of the player's highest cleared stage (hearts are
        // free below the heart-unlimited stage).
        std::function<std::int32_t()> highestClearedMainIndex;
        // Unscaled application seconds; the engine's when unset.
        // optional: the engine's unscaled clock is the running client's clock.
        std::function<double()> unscaledTime;
        std::function<ScoutState()> scoutState;
        std::function<proto::GameMode()> currentGameMode;
        std::function<SCENE_TYPE()> mainScene;
        // The analytics property event of a regenerated heart.
        std::function<void(std::int32_t newBalance)> recordHeartRegeneration;
        std::function<void()> playClickSound;
        // One badge-store refresh of these types, in order.
        std::function<void(const std::vector<proto::NotificationType>&)> refreshBadges;
        // Force-closes open shops and opens the shop (dimmed, depth 20).
        std::function<void(ShopType landing, PopupClosed onClose)> openShop;
        // Opens the mailbox on its game-mail tab (dimmed, depth 20).
        std::function<void(PopupClosed onClose)> openMailbox;
        // The coin and diamond gain particles at a world position.
        std::function<void(ControllerType, engine::Vector3 worldPosition)> showGainEffect;
        // Plain and rich texts of a message file.
        std::function<std::string(std::string_view file, std::string_view label)> plainText;
        std::function<std::string(std::string_view file, std::string_view label, int fontSize)> richText;

        void DeclareRequired(RequiredHooks& hooks) const;
    };

    // The shop's and the mailbox's popups on the stack, and their arguments.
    static constexpr const char* ShopPopupName = "PopupShop";
    static constexpr const char* MailboxPopupName = "PopupMailbox";
    enum class MailBoxMenu : std::int32_t { GameMailBox = 0 };
    struct ShopArgs {
        ShopType LandingType = ShopType::None;
    };
    struct MailboxArgs {
        MailBoxMenu MenuToggle = MailBoxMenu::GameMailBox;
        MailBoxMenu ChangeMenu = MailBoxMenu::GameMailBox;
    };
    // Through the popup stack: open shops force-closed first, then the
    // popup dimmed at DEFAULT; the close result as a POPUP_RESULT_ID (NONE
    // when closed without one).
    static void OpenShopPopup(ShopType landing, PopupClosed onClose);
    static void OpenMailboxPopup(PopupClosed onClose);

    static void SetServices(Services services);
    static const Services& GetServices();

    // The bar's services are process-wide; each bar reports them.
    std::string HookOwnerName() const override { return "PropertyInfoBar"; }
    void DeclareRequired(RequiredHooks& hooks) const override { GetServices().DeclareRequired(hooks); }
    // The root's stores, texts and sound.
    static Services FromGlobal();

    // ---- Public operations ----
    void RefreshHeartData();
    void SetGameMode(proto::GameMode gameMode) override;
    void OnClickShop(ShopType shopType, PopupClosed onResult = {});
    void OnClickMailBox();
    void OpenPopupAction(std::function<void()> action) { openPopupAction = std::move(action); }
    void ClickOptionAction(std::function<void()> action) { clickOptionAction = std::move(action); }
    // Active: full alpha; inactive: 70/255, keeping the colour.
    void SetOptionButtonAlpha(bool active);
    void SetUnexposedGnbNotification(bool unexposed);
    GNBPropertyUIControllerBase* GetPropertyUIController(ControllerType type) const;
    void AddDisplayedValue(ControllerType type, std::int32_t value, bool immediate);
    void SetDisplayedValue(ControllerType type, std::int32_t value);
    std::int32_t GetDisplayedValue(ControllerType type) const;
    void PlayCoinAndDiamondGetDrama();
    void SetMailboxInteractable(bool interactable);

    // Remaining-time text of R seconds (the unlimited-heart labels).
    static std::string RemainingTimeText(std::int64_t remainingSeconds, int fontSize);
    // Seconds per heart: the event's value, else the master data's.
    static std::int32_t HeartTimeInterval();

    // ---- Template parts ----
    engine::Ref<engine::Image> imgHeartIcon;
    engine::Sprite sprHeart;
    engine::Ref<LobbyGNBNotificationBadge> gnbNotificationBadge;
    engine::Ref<engine::Text> textHeart;
    engine::Ref<engine::Text> textHeartInfinity;
    engine::Ref<engine::Text> textHeartTimer;
    engine::Ref<engine::Text> textHeartUnlimitedTimer;
    engine::Ref<engine::Text> textHeartFull;
    engine::Ref<engine::Text> textHeartFree;
    std::array<engine::Ref<GNBPropertyUIControllerBase>, 2> _propertyControllers;
    engine::Ref<engine::Button> buttonHeart;
    engine::Ref<engine::Button> buttonMoney;
    engine::Ref<engine::Button> buttonRuby;
    engine::Ref<engine::Button> btnOption;
    engine::Ref<engine::Button> btnMailBox;
    engine::Ref<engine::RectTransform> CoinGetRt;
    engine::Ref<engine::RectTransform> diamondRt;
    engine::Ref<engine::RectTransform> mailBoxRt;
    engine::Ref<engine::RectTransform> mailBoxStartRt;
    proto::GameMode _gameMode = proto::GAME_MODE_NONE;
    std::function<void()> openPopupAction;
    std::function<void()> clickOptionAction;

protected:
    void OnEnable() override;
    void Start() override;

private:
    std::int64_t Now() const;
    bool DrawUnderWay() const;
    void WireButtons();
    void WatchConnection();
    void RegenerationTick();
    void UnlimitedTick();
    void RefreshMailboxAvailability();
    void ShowGainEffect(ControllerType type);
    static void SetRemainTimeText(engine::Text* target, std::int64_t remainingSeconds);
    engine::Task SetGameModeTask();

    std::optional<std::int32_t> _seenHearts;
};

}  // namespace tavor
