#pragma once
// The lobby's side menu over the world map: the notice, settings, missions
// and world-list buttons, the column of event icons and the special-offer
// icon, and the my-position button; with the missions button's pulse and
// the special-offer icon's countdown.
//
// What the menu reads and opens comes through `Services`, set before the
// lobby's objects wake.
//
// Threading: main thread only. Taps, bus messages, the one-second refresh and
// the callbacks of the promotion bridge all run on the main thread.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Common.pb.h"
#include "GameBase.pb.h"
#include "Shop.pb.h"
#include "app/stores/GlobalDrestle.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/animation/Animation.h"
#include "engine/tasks/Observable.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "proto/rules/ServerClockText.h"
#include "roles/NotificationBadges.h"
#include "roles/Clock.h"
#include "roles/PlayerData.h"
#include "roles/Popups.h"
#include "roles/Sounds.h"
#include "roles/Tutorials.h"
#include "ui/popup/PopupTypes.h"
#include "ui/popup/LobbyMenuPopupArgs.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class LobbyBottomMenu;
class LobbyMenu;
class LobbyScene;
class LobbyWorld;
class ProfileIcon;

// Everything the side menu and its icons use from outside the lobby.
struct LobbyMenuServices {
    // Roles first; the hooks start empty.
    Sounds& sounds;
    // The server clock, and the device's offset from UTC for expiry texts.
    Clock& clock;
    // The player's location (the notice while one shows, then back), and
    // profile thumbnail: a character code as text, or an address.
    PlayerData& player;
    // The setting, mission and shop popups, each opened once (an open one
    // is force-closed first).
    Popups& popups;
    // After the mission or shop popup closed with a result: the badges of
    // what it may have changed.
    NotificationBadges& badges;
    // The login table's clear flags: the special-offer icon waits for the
    // versus demo.
    Tutorials& tutorials;
    // The promotion bridge: the important-notice channel and the news list.
    std::function<void(bool force, GlobalDrestle::OnDrestleEventCallback callback)> showImportantNotice{};
    std::function<void(GlobalDrestle::OnDrestleEventCallback callback)> showBannerList{};
    // The badge store's count of a type; none without one.
    std::function<std::optional<engine::ReadOnlyReactiveProperty<std::int32_t>>(proto::NotificationType type)>
        badgeCount{};
    // Gives the top bar's option button its action.
    std::function<void(std::function<void()> action)> setBarOptionAction{};
    // The special-offer store: the icon slot's offer, whether the icon shows
    // (see `GlobalSpecialOffers::HasSpecialOfferLobbyIcon`), the offer-closed
    // signal.
    std::function<std::optional<proto::SpecialOfferBundleProductData>()> iconOffer{};
    std::function<bool()> hasSpecialOfferLobbyIcon{};
    std::function<void(const std::string& productId, std::int32_t saleRound)> setOfferPopupClose{};
    // The text of a message file's label.
    std::function<std::string(std::string_view file, std::string_view label)> menuText{};
    // The event icons of the column under `placeHolder`.
    std::function<void(engine::Transform& placeHolder)> refreshEventIcons{};

    void DeclareRequired(RequiredHooks& hooks) const {
        hooks.Need("showImportantNotice", showImportantNotice)
            .Need("showBannerList", showBannerList)
            .Need("badgeCount", badgeCount)
            .Need("setBarOptionAction", setBarOptionAction)
            .Need("iconOffer", iconOffer)
            .Need("hasSpecialOfferLobbyIcon", hasSpecialOfferLobbyIcon)
            .Need("setOfferPopupClose", setOfferPopupClose)
            .Need("menuText", menuText)
            .Need("refreshEventIcons", refreshEventIcons);
    }
};

// The button with the player's portrait that brings the map back to the
// player's stage; laid out for the left edge, mirrored for the right.
class LobbyMyPosButton : public MonoBehaviourUI {
public:
    engine::Button* button = nullptr;
    ProfileIcon* profileIcon = nullptr;
    engine::RectTransform* rtCharacterMask = nullptr;
    engine::RectTransform* backImageTr = nullptr;
    proto::CharacterCode characterCode = proto::CHARACTER_CODE_NONE;

    bool isInitialized = false;
    float posX_left = 0;
    float pivotX_left = 0;
    float charImgX_left = 0;
    float charMaskX_left = 0;

    void SetServices(const LobbyMenuServices* services) { _services = services; }
    // Records the left-hand layout, binds the tap, loads the portrait; once.
    void OnStart(LobbyWorld* world);
    void Show(bool value, bool isLeft);
    void RefreshCharacterImage();
    // Shows the small indicator until the thumbnail sprites are loaded.
    engine::Task WaitForThumbnailSpriteLoaded(std::function<bool()> isLoaded, std::function<bool()> isIndicatorShown,
                                              std::function<void()> showIndicator,
                                              std::function<void()> hideIndicator);
    LobbyWorld* World() const { return _world; }

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    void OnClick();

    const LobbyMenuServices* _services = nullptr;
    LobbyWorld* _world = nullptr;
};

// The missions button's pulse while a mission reward waits.
class LobbyMissionNotification : public MonoBehaviourUI {
public:
    engine::Animation* rewardAnim = nullptr;

    void SetServices(const LobbyMenuServices* services) { _services = services; }

protected:
    void Start() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    engine::Task Watch(engine::ReadOnlyReactiveProperty<std::int32_t> count);

    const LobbyMenuServices* _services = nullptr;
};

// The special-offer icon with its countdown to the offer's end.
class MenuIconSpecialOffers : public MonoBehaviourUI {
public:
    static constexpr const char* TimerFile = "Popup_Shop";
    static constexpr const char* TimerLabel = "TimeLimit";

    engine::Button* _menuButton = nullptr;
    engine::Text* txtTimer = nullptr;
    ServerTime expiredAt{};
    std::string expiredAtStr;
    bool bInitialized = false;

    void SetServices(const LobbyMenuServices* services) { _services = services; }
    void PresentTimer();
    void UpdateTimer();
    void OnMenuButtonClicked();
    // The countdown's four arguments for a remaining time: days, hours,
    // minutes, seconds, each of at least two digits.
    static std::vector<std::string> CountdownArguments(std::chrono::seconds remaining);

protected:
    void Start() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    const LobbyMenuServices* _services = nullptr;
};

class LobbyMenu : public MonoBehaviourUI, public HookOwner {
public:
    using Services = LobbyMenuServices;

    static constexpr int ICON_COUNT_MAX_FOR_SHOW_MY_POS_BUTTON = 4;
    // The tutorial after which the special-offer icon may show.
    static constexpr std::int32_t DemoMultiOpen = 20091;
    static constexpr const char* SettingPopupName = "PopupSetting";
    static constexpr const char* MissionPopupName = "PopupMission";
    static constexpr const char* ShopPopupName = "PopupShop";
    static constexpr const char* SpotDiamondPopupName = "PopupEventSpotDiamond";

    // The spot-diamond popup's arguments.
    using SpotDiamondArgs = SpotDiamondPopupArgs;

    LobbyScene* lobbyScene = nullptr;
    engine::Button* navigation = nullptr;
    engine::Button* setting = nullptr;
    engine::Button* mission = nullptr;
    engine::Button* notice = nullptr;
    LobbyBottomMenu* lobbyBottomMenu = nullptr;
    engine::GameObject* PlaceHolder = nullptr;
    MenuIconSpecialOffers* specialOffersButton = nullptr;
    LobbyMyPosButton* myPos = nullptr;
    LobbyMissionNotification* missionNotification = nullptr;
    engine::GameObject* StageNumberInput = nullptr;
    engine::GameObject* StageSelectButton = nullptr;
    std::optional<ServerTime> lastClickedNoticeClock;

    // Also hands the services to the icons and the my-position button.
    void SetServices(Services services);
    // The installed services, or null.
    const Services* GetServices() const { return _services ? &*_services : nullptr; }
    std::string HookOwnerName() const override { return "LobbyMenu"; }
    void DeclareRequired(RequiredHooks& hooks) const override {
        DeclareInstalled(hooks, _services);
    }

    // The start-up; the lobby waits for it.
    engine::Task OnStart(LobbyScene* scene);
    void ShowMyPosButton(bool show, bool isLeftButton);
    bool IsMyPosButtonShown() const;

    void OnClickNotice();
    bool CanExposedDrestleNotice() const;
    void OnClickOption();
    void OnClickMission();
    void OnClickNavigation();
    void RefreshEventButtons();
    void RefreshSpecialOfferButton();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void Listen();
    void OpenNewsBanners();
    engine::Task SpecialOfferTicks();

    std::optional<Services> _services;
    bool _tapsBound = false;
    bool _listening = false;
};

}  // namespace tavor
