/*
 * Runs the lobby's side menu from one set of services. LobbyMenu keeps them and passes a pointer
 * to the my-position button, the offer icon and the mission pulse, which do little or nothing
 * until they have it. Its start-up binds the taps over a few frames, then starts a one-second tick
 * that re-evaluates the offer icon, so the countdown moves without a timer of its own. Bus
 * messages refresh the icons between ticks, and listening follows enable and disable. Popup and
 * notice callbacks can arrive late, so they capture a checked reference or the badges instead of
 * the bare menu.
 */
#include "world/lobby/LobbyMenu.h"

#include <utility>

#include "app/BusMessages.h"
#include "app/PubSubSystem.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "foundation/values/TextFormat.h"
#include "proto/rules/NotificationCounters.h"
#include "ui/navigation/PropertyInfoBar.h"
#include "ui/widgets/icons/ProfileIcon.h"
#include "assets/images/RemoteRawImage.h"
#include "world/lobby/LobbyBottomMenu.h"
#include "world/lobby/LobbyScene.h"
#include "world/lobby/LobbyWorld.h"
#include "world/lobby/NaviWorldList.h"
#include "world/map/LobbyCharacter.h"
#include "world/map/LobbyWorldMap.h"

namespace tavor {

namespace {

constexpr const char* kCommonSounds = "SOUND_COMMON";
constexpr auto kNoticeTapGap = std::chrono::seconds(3);

// Silent without services, so the tap handlers can call it before their own null checks.
void Play(const LobbyMenuServices* s, std::string_view group, std::string_view key) {
    if (s) s->sounds.Effect(group, key);
}

// Empty both without services and while the clock has no server time; callers treat the two alike.
std::optional<ServerTime> MenuServerNow(const LobbyMenuServices* s) {
    return s ? s->clock.ServerNow() : std::nullopt;
}

}  // namespace

// ---- LobbyMyPosButton ----

void LobbyMyPosButton::OnStart(LobbyWorld* world) {
    // A second run would subscribe the tap twice and could record an already mirrored layout as
    // the left-hand one.
    if (isInitialized) return;
    _world = world;
    if (button) button->onClick.Subscribe([this] { OnClick(); }).AddTo(lifetime());
    if (engine::RectTransform* rt = RectTransform()) {
        // These values are the reference for both sides. Show computes from them and not from the
        // current position, so switching sides repeatedly does not drift.
        posX_left = rt->anchoredPosition.x;
        pivotX_left = rt->pivot.x;
    }
    if (profileIcon) charImgX_left = profileIcon->transform().localPosition.x;
    if (rtCharacterMask) charMaskX_left = rtCharacterMask->transform().localPosition.x;
    RefreshCharacterImage();
    isInitialized = true;
}

void LobbyMyPosButton::Show(bool value, bool isLeft) {
    if (!isInitialized) return;
    SetObjectActive(&gameObject(), value);
    if (!value) return;
    // The right side mirrors the recorded layout. With a left pivot of 0 and x of 20, the right
    // side gets pivot 1, anchor 1 and x of -20, the same distance from the opposite edge.
    const float s = isLeft ? 1.0f : -1.0f;
    if (engine::RectTransform* rt = RectTransform()) {
        rt->pivot = {isLeft ? pivotX_left : 1.0f - pivotX_left, rt->pivot.y};
        rt->anchorMin = {isLeft ? 0.0f : 1.0f, 0.5f};
        rt->anchorMax = rt->anchorMin;
        rt->anchoredPosition.x = s * posX_left;
    }
    if (profileIcon) profileIcon->transform().localPosition.x = s * charImgX_left;
    if (rtCharacterMask) rtCharacterMask->transform().localPosition.x = s * charMaskX_left;
    // Half a turn around the vertical axis flips the background, while the portrait is only moved
    // and so is not mirrored.
    if (backImageTr) backImageTr->transform().localEulerAngles.y = isLeft ? 0.0f : 180.0f;
}

void LobbyMyPosButton::OnClick() {
    Play(_services, kCommonSounds, "Click_1");
    LobbyWorld* world = _world;
    if (!world) return;
    const LobbyWorldMap* map = world->worldMap;
    // Scrolling is enough only while the map shows the character's own chapter. Otherwise, and
    // also without a map or character, the world runs the task that shows the player's chapter.
    if (map && map->character && map->character->Chapter() == map->CurrentChapter()) {
        world->ScrollToCharacterPos();
    } else {
        world->StartTask(world->CoShowUserChapter());
    }
}

void LobbyMyPosButton::RefreshCharacterImage() {
    if (!profileIcon || !_services) return;
    const std::string thumbnail = _services->player.Thumbnail();
    // Pictures come only from secure addresses.
    if (ProfileIcon::IsRemoteAddress(thumbnail) && !IsFetchableImageUrl(thumbnail)) {
        engine::Debug::LogWarning("lobby my-position button: picture refused, not an https address");
        // A refused address leaves the present picture in place. A character code is not a remote
        // address, so it skips this check.
        return;
    }
    profileIcon->SetGameCharacterThumbnail(thumbnail);
}

engine::Task LobbyMyPosButton::WaitForThumbnailSpriteLoaded(std::function<bool()> isLoaded,
                                                            std::function<bool()> isIndicatorShown,
                                                            std::function<void()> showIndicator,
                                                            std::function<void()> hideIndicator) {
    // An indicator that was already up belongs to someone else, so it is neither shown again nor
    // hidden at the end. If the sprites are loaded at the first check, nothing is shown at all.
    const bool shownBefore = isIndicatorShown && isIndicatorShown();
    bool shownHere = false;
    while (isLoaded && !isLoaded()) {
        if (!shownBefore && !shownHere && showIndicator) {
            showIndicator();
            shownHere = true;
        }
        co_await engine::NextFrame();
    }
    if (shownHere && hideIndicator) hideIndicator();
}

void LobbyMyPosButton::OnCopied(const engine::CopyMap& map) {
    button = Remap(map, button);
    profileIcon = Remap(map, profileIcon);
    rtCharacterMask = Remap(map, rtCharacterMask);
    backImageTr = Remap(map, backImageTr);
    _services = nullptr;
    _world = nullptr;
}

// ---- LobbyMissionNotification ----

void LobbyMissionNotification::Start() {
    // Keeps the button still until a count is known; without services or a badge count it stays
    // that way.
    if (rewardAnim) rewardAnim->Stop();
    if (!_services || !_services->badgeCount) return;
    auto count = _services->badgeCount(proto::NOTIFICATION_TYPE_MISSION);
    if (!count) return;
    StartTask(Watch(*count));
}

// Polls the count each frame and acts only on a change. `seen` starts empty, so the first value is
// acted on even when it is 0. Going from 0 to 2 starts the pulse, 2 to 3 lets it run on without a
// restart, and 3 to 0 stops it.
engine::Task LobbyMissionNotification::Watch(engine::ReadOnlyReactiveProperty<std::int32_t> count) {
    std::optional<std::int32_t> seen;
    for (;;) {
        const std::int32_t value = count.Value();
        if (seen != value && rewardAnim) {
            if (value < 1) {
                rewardAnim->Stop();
            } else if (!rewardAnim->isPlaying()) {
                rewardAnim->Play();
            }
        }
        seen = value;
        co_await engine::NextFrame();
    }
}

void LobbyMissionNotification::OnCopied(const engine::CopyMap& map) {
    rewardAnim = Remap(map, rewardAnim);
    _services = nullptr;
}

// ---- MenuIconSpecialOffers ----

void MenuIconSpecialOffers::Start() {
    if (_menuButton) _menuButton->onClick.Subscribe([this] { OnMenuButtonClicked(); }).AddTo(lifetime());
}

std::vector<std::string> MenuIconSpecialOffers::CountdownArguments(std::chrono::seconds remaining) {
    const std::int64_t total = remaining.count() < 0 ? 0 : remaining.count();
    // Each unit is cut down by the next larger one, except days, which have no upper limit. 93784
    // seconds give 1, 2, 3 and 4, formatted as 01, 02, 03 and 04.
    const std::int64_t parts[] = {total / 86400, total / 3600 % 24, total / 60 % 60, total % 60};
    std::vector<std::string> out;
    for (const std::int64_t part : parts) out.push_back(FormatText("{0:D2}", part));
    return out;
}

// Reads the offer afresh on each call, so a changed offer or end time is picked up at the next
// tick. The flag must be set first, as UpdateTimer returns without it.
void MenuIconSpecialOffers::PresentTimer() {
    bInitialized = true;
    const auto offer = _services && _services->iconOffer ? _services->iconOffer() : std::nullopt;
    if (offer && !offer->expiredat().empty()) {
        expiredAtStr = offer->expiredat();
        const auto parsed = ParseClockText(expiredAtStr, _services->clock.LocalUtcOffset());
        // An end that does not read counts as none.
        if (!parsed) expiredAtStr.clear();
        // The fallback time is never compared, because UpdateTimer tests the cleared text first.
        expiredAt = parsed.value_or(ServerTime{});
        UpdateTimer();
    } else if (txtTimer) {
        // An offer without an end time keeps its icon and only loses the countdown text.
        txtTimer->text.clear();
    }
}

void MenuIconSpecialOffers::UpdateTimer() {
    if (!bInitialized) return;
    const auto now = MenuServerNow(_services);
    // The icon hides itself when the end is unknown or past, or when there is no server time to
    // compare with. An end equal to now still counts as open and shows zeros.
    if (expiredAtStr.empty() || !now || expiredAt < *now) {
        if (txtTimer) txtTimer->text.clear();
        SetObjectActive(&gameObject(), false);
        return;
    }
    if (!txtTimer) return;
    const auto args = CountdownArguments(std::chrono::duration_cast<std::chrono::seconds>(expiredAt - *now));
    // `now` has a value only when services are set, so the pointer needs no further check here.
    const std::string format = _services->menuText ? _services->menuText(TimerFile, TimerLabel) : std::string();
    txtTimer->text = FormatText(format, args[0], args[1], args[2], args[3]);
}

void MenuIconSpecialOffers::OnMenuButtonClicked() {
    Play(_services, kCommonSounds, "Click_1");
    if (!_services || !_services->iconOffer) return;
    // The offer is read at the tap and may differ from the one last drawn; if it is gone, the tap
    // only makes its sound.
    const auto offer = _services->iconOffer();
    if (!offer) return;
    const LobbyMenuServices& s = *_services;
    if (offer->specialoffertype() == proto::SPECIAL_OFFER_TYPE_SPOT_DIAMOND) {
        LobbyMenu::SpotDiamondArgs args{static_cast<std::int32_t>(ESpecialOfferType::Icon), offer->productid(),
                                        offer->saleround(),
                                        offer->displaytype() == proto::SPECIAL_OFFER_DISPLAY_POPUP_ONCE};
        s.popups.OpenPopup(LobbyMenu::SpotDiamondPopupName, std::move(args), {});
        return;
    }
    if (s.setOfferPopupClose) s.setOfferPopupClose(offer->productid(), offer->saleround());
    s.popups.ForceClosePopup(LobbyMenu::ShopPopupName);
    // The callback holds the badges and not this icon, which may be gone when the shop closes. The
    // badges must therefore outlive the popup.
    NotificationBadges* badges = &s.badges;
    s.popups.OpenPopup(LobbyMenu::ShopPopupName, PropertyInfoBar::ShopArgs{ShopType::Diamond},
                       [badges](POPUP_RESULT_ID result) {
                           if (result == POPUP_RESULT_ID::NONE) return;
                           badges->Refresh({proto::NOTIFICATION_TYPE_MISSION, proto::NOTIFICATION_TYPE_MAILBOX,
                                            proto::NOTIFICATION_TYPE_SHOP});
                       });
}

void MenuIconSpecialOffers::OnCopied(const engine::CopyMap& map) {
    _menuButton = Remap(map, _menuButton);
    txtTimer = Remap(map, txtTimer);
    _services = nullptr;
}

// ---- LobbyMenu ----

void LobbyMenu::SetServices(Services services) {
    _services.emplace(std::move(services));
    // The children keep a pointer into this menu's own storage, so it is valid only as long as the
    // menu holds its services.
    if (myPos) myPos->SetServices(GetServices());
    if (specialOffersButton) specialOffersButton->SetServices(GetServices());
    if (missionNotification) missionNotification->SetServices(GetServices());
}

engine::Task LobbyMenu::OnStart(LobbyScene* scene) {
    lobbyScene = scene;
    // Taps are bound once per menu, even if the start-up runs again. The flag is set before the
    // first wait, so an overlapping run cannot bind them twice.
    const bool bind = !_tapsBound;
    _tapsBound = true;
    if (bind && mission) mission->onClick.Subscribe([this] { OnClickMission(); }).AddTo(lifetime());
    RefreshEventButtons();
    RefreshSpecialOfferButton();
    co_await engine::NextFrame();

    if (bind && navigation) navigation->onClick.Subscribe([this] { OnClickNavigation(); }).AddTo(lifetime());
    co_await engine::NextFrame();

    StartTask(SpecialOfferTicks());
    if (bind && setting) setting->onClick.Subscribe([this] { OnClickOption(); }).AddTo(lifetime());
    if (bind && notice) notice->onClick.Subscribe([this] { OnClickNotice(); }).AddTo(lifetime());
    if (_services && _services->setBarOptionAction) {
        // The bar may keep this action longer than the menu lives, so the menu is looked up at
        // each call.
        _services->setBarOptionAction([self = engine::Ref<LobbyMenu>(this)] {
            if (LobbyMenu* menu = self.Get()) menu->OnClickOption();
        });
    }
    if (myPos) {
        // Must come before Show, which does nothing until the left-hand layout is recorded. The
        // button then starts hidden.
        myPos->OnStart(scene ? scene->world : nullptr);
        myPos->Show(false, true);
    }
    SetObjectActive(StageNumberInput, false);
    SetObjectActive(StageSelectButton, false);
    co_await engine::NextFrame();
}

// Runs on the menu and not on the icon, so it can bring back an icon that hid itself. Enabling the
// menu again does not restart it; only OnStart does.
engine::Task LobbyMenu::SpecialOfferTicks() {
    for (;;) {
        co_await engine::WaitForSeconds(1.0);
        // Stops for good once the menu is disabled.
        if (!isActiveAndEnabled()) co_return;
        RefreshSpecialOfferButton();
    }
}

void LobbyMenu::ShowMyPosButton(bool show, bool isLeftButton) {
    if (!myPos) return;
    // The event icons hold the right-hand edge while the column is long.
    if (!isLeftButton && PlaceHolder && PlaceHolder->transform().childCount() > ICON_COUNT_MAX_FOR_SHOW_MY_POS_BUTTON) {
        show = false;
    }
    myPos->Show(show, isLeftButton);
}

bool LobbyMenu::IsMyPosButtonShown() const { return myPos && myPos->gameObject().activeSelf(); }

// The first tap passes without a clock. Later ones need server time and a gap of more than three
// seconds, so a tap at exactly three seconds is still refused.
bool LobbyMenu::CanExposedDrestleNotice() const {
    if (!lastClickedNoticeClock) return true;
    const auto now = MenuServerNow(GetServices());
    return now && *now - *lastClickedNoticeClock > kNoticeTapGap;
}

void LobbyMenu::OnClickNotice() {
    if (!CanExposedDrestleNotice()) return;
    const auto now = MenuServerNow(GetServices());
    if (!now) return;
    // Stamped before the notice is requested, so quick repeat taps are dropped even if the request
    // fails.
    lastClickedNoticeClock = now;
    Play(GetServices(), kCommonSounds, "SFX_Button_in01");
    if (!_services || !_services->showImportantNotice) return;
    _services->showImportantNotice(true, [self = engine::Ref<LobbyMenu>(this)](GlobalDrestle::EResultCode code) {
        LobbyMenu* menu = self.Get();
        if (!menu) return;
        const Services* s = menu->GetServices();
        if (!s) return;
        // The location changes only once the notice really shows, so only a dismissal restores it.
        // The news list follows a dismissal and a failure alike, so a missing notice does not
        // block it.
        switch (code) {
            case GlobalDrestle::EResultCode::Shown:
                s->player.SetLocation(proto::NOTICE);
                break;
            case GlobalDrestle::EResultCode::Dismissed:
                s->player.RestorePrevLocation();
                menu->OpenNewsBanners();
                break;
            case GlobalDrestle::EResultCode::Failed:
                menu->OpenNewsBanners();
                break;
        }
    });
}

// Second step of the notice tap, with the same pairing of location set and restored. A failure
// here ends the chain and leaves the location alone.
void LobbyMenu::OpenNewsBanners() {
    if (!_services || !_services->showBannerList) return;
    _services->showBannerList([self = engine::Ref<LobbyMenu>(this)](GlobalDrestle::EResultCode code) {
        LobbyMenu* menu = self.Get();
        if (!menu) return;
        const Services* s = menu->GetServices();
        if (!s) return;
        if (code == GlobalDrestle::EResultCode::Shown) s->player.SetLocation(proto::NOTICE);
        if (code == GlobalDrestle::EResultCode::Dismissed) s->player.RestorePrevLocation();
    });
}

void LobbyMenu::OnClickOption() {
    if (_services) _services->popups.ForceClosePopup(SettingPopupName);
    Play(GetServices(), kCommonSounds, "SFX_Button_in01");
    if (_services) _services->popups.OpenPopup(SettingPopupName, LobbyMenuPopupArgs{this}, {});
}

void LobbyMenu::OnClickMission() {
    if (_services) _services->popups.ForceClosePopup(MissionPopupName);
    Play(GetServices(), kCommonSounds, "SFX_Button_in01");
    if (!_services) return;
    NotificationBadges* badges = &_services->badges;
    _services->popups.OpenPopup(MissionPopupName, LobbyMenuPopupArgs{this}, [badges](POPUP_RESULT_ID result) {
        if (result != POPUP_RESULT_ID::NONE)
            badges->Refresh({proto::NOTIFICATION_TYPE_MISSION, proto::NOTIFICATION_TYPE_MAILBOX});
    });
}

void LobbyMenu::OnClickNavigation() {
    Play(GetServices(), "SOUND_LOBBY", "SFX_Navi_in01");
    if (lobbyScene && lobbyScene->naviWorldList) lobbyScene->naviWorldList->Open();
}

void LobbyMenu::RefreshEventButtons() {
    if (_services && _services->refreshEventIcons && PlaceHolder) {
        _services->refreshEventIcons(PlaceHolder->transform());
    }
}

void LobbyMenu::RefreshSpecialOfferButton() {
    if (!specialOffersButton) return;
    // Until the tutorial is cleared, the icon is left as it is, neither shown nor hidden.
    if (!_services || !_services->tutorials.IsClearedInLoginTable(DemoMultiOpen)) return;
    const bool visible = _services->hasSpecialOfferLobbyIcon && _services->hasSpecialOfferLobbyIcon();
    // Activation comes before the timer, because PresentTimer may hide the icon again when the
    // offer has ended. In the other order an expired icon would reappear.
    SetObjectActive(&specialOffersButton->gameObject(), visible);
    if (visible) specialOffersButton->PresentTimer();
}

void LobbyMenu::Listen() {
    // Registering twice would run each handler twice per message. OnDisable clears the flag
    // together with the listeners, so the next enable registers again.
    if (_listening) return;
    _listening = true;
    PubSubSystem::AddListener<EventListChangedMessage>(this, [this](const EventListChangedMessage&) {
        RefreshEventButtons();
    });
    PubSubSystem::AddListener<SpecialOfferSoldoutMessage>(this, [this](const SpecialOfferSoldoutMessage&) {
        RefreshSpecialOfferButton();
    });
}

void LobbyMenu::OnEnable() { Listen(); }

void LobbyMenu::OnDisable() {
    PubSubSystem::RemoveAllListeners(this);
    _listening = false;
}

void LobbyMenu::OnCopied(const engine::CopyMap& map) {
    lobbyScene = Remap(map, lobbyScene);
    navigation = Remap(map, navigation);
    setting = Remap(map, setting);
    mission = Remap(map, mission);
    notice = Remap(map, notice);
    lobbyBottomMenu = Remap(map, lobbyBottomMenu);
    PlaceHolder = Remap(map, PlaceHolder);
    specialOffersButton = Remap(map, specialOffersButton);
    myPos = Remap(map, myPos);
    missionNotification = Remap(map, missionNotification);
    StageNumberInput = Remap(map, StageNumberInput);
    StageSelectButton = Remap(map, StageSelectButton);
    // Subscriptions belong to the source object, so the copy has to bind its taps and listen for
    // itself.
    _tapsBound = false;
    _listening = false;
    // Comes after the remapping, so the copy's children, not the source's, get the pointer to the
    // copy's services. The argument is taken by value, so it is complete before the stored
    // services are replaced.
    if (_services) SetServices(*_services);
}

}  // namespace tavor
