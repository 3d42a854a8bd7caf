/*
 * Runs the top bar: heart display and regeneration, shop and mailbox buttons, and the coin and
 * diamond counters. Everything from outside comes through one process-wide Services object, read
 * again at each use, and most hooks have a fallback when unset. OnEnable binds the counters to the
 * wallet; Start wires the buttons and starts the timers. Heart times are absolute whole seconds on
 * the clock that Now reads, and RefreshHeartData and RegenerationTick both move the next due
 * moment.
 */
#include "ui/navigation/PropertyInfoBar.h"

#include <cmath>
#include <utility>

#include "app/root/GameServerConnection.h"
#include "app/master/GlobalMaster.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/Global.h"
#include "app/scene/GlobalScene.h"
#include "assets/sound/SoundManager.h"
#include "assets/text/Localization.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/tasks/Observable.h"
#include "foundation/values/TextFormat.h"

namespace tavor {

namespace {

// Built on first use, so no static initialisation order can expose it unbuilt.
PropertyInfoBar::Services& InfoBarServices() {
    static PropertyInfoBar::Services services;
    return services;
}

std::size_t Index(ControllerType type) { return static_cast<std::size_t>(type); }

void ShowText(const engine::Ref<engine::Text>& text, bool show) {
    MonoBehaviourUI::SetObjectActive(text ? &text->gameObject() : nullptr, show);
}

// Without a text hook the label itself is shown, here and in Rich.
std::string Plain(std::string_view label) {
    const auto& s = InfoBarServices();
    return s.plainText ? s.plainText(PropertyInfoBar::LobbyMessageFile, label) : std::string(label);
}

std::string Rich(std::string_view label, int fontSize) {
    const auto& s = InfoBarServices();
    return s.richText ? s.richText(PropertyInfoBar::LobbyMessageFile, label, fontSize) : std::string(label);
}

}  // namespace

// unscaledTime is left out because Now falls back to the engine's clock.
void PropertyInfoBar::Services::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("myInfo", myInfo)
        .Need("maxHeart", maxHeart)
        .Need("heartUnlimitedStage", heartUnlimitedStage)
        .Need("baseHeartInterval", baseHeartInterval)
        .Need("heartIntervalEvent", heartIntervalEvent)
        .Need("highestClearedMainIndex", highestClearedMainIndex)
        .Need("scoutState", scoutState)
        .Need("currentGameMode", currentGameMode)
        .Need("mainScene", mainScene)
        .Need("recordHeartRegeneration", recordHeartRegeneration)
        .Need("playClickSound", playClickSound)
        .Need("refreshBadges", refreshBadges)
        .Need("openShop", openShop)
        .Need("openMailbox", openMailbox)
        .Need("showGainEffect", showGainEffect)
        .Need("plainText", plainText)
        .Need("richText", richText);
}

void PropertyInfoBar::SetServices(Services services) { InfoBarServices() = std::move(services); }
const PropertyInfoBar::Services& PropertyInfoBar::GetServices() { return InfoBarServices(); }

namespace {

// Adapts a callback that takes a number to the popup stack's close callback; a popup closed
// without a result reports NONE.
PopupManager::CloseCallback ResultOf(PropertyInfoBar::PopupClosed onClose) {
    return [onClose = std::move(onClose)](PopupHandle& handle) {
        if (!onClose) return;
        onClose(static_cast<std::int32_t>(handle.ResultId().value_or(POPUP_RESULT_ID::NONE)));
    };
}

}  // namespace

// Shops already on the stack are force-closed first, so the new one opens on its own landing page
// instead of on top of another shop.
void PropertyInfoBar::OpenShopPopup(ShopType landing, PopupClosed onClose) {
    PopupManager* stack = PopupManager::Inst();
    if (!stack) return;
    // Bounded: each close removes one shop from the stack.
    for (int i = 0; i < 32 && stack->GetActivePopup(ShopPopupName); ++i) {
        stack->Close(ShopPopupName, POPUP_RESULT_ID::FORCE);
    }
    stack->Open(ShopPopupName, ShopArgs{landing}, ResultOf(std::move(onClose)), true, POPUP_DEPTH::DEFAULT);
}

void PropertyInfoBar::OpenMailboxPopup(PopupClosed onClose) {
    PopupManager* stack = PopupManager::Inst();
    if (!stack) return;
    stack->Open(MailboxPopupName, MailboxArgs{}, ResultOf(std::move(onClose)), true, POPUP_DEPTH::DEFAULT);
}

// Fills what the root can supply. heartIntervalEvent, highestClearedMainIndex,
// recordHeartRegeneration and showGainEffect stay empty and must be set by the caller before the
// services are installed.
PropertyInfoBar::Services PropertyInfoBar::FromGlobal() {
    Services s;
    Global& root = Global::Inst();
    // Null when the root holds another kind of info; the heart methods then return at once and
    // Start sets up no timers.
    s.myInfo = dynamic_cast<GlobalMyInfo*>(root.MyInfo());
    // The master is captured by pointer and must outlive these services, whereas the play info,
    // scene and badges are looked up at each call.
    const GlobalMaster* master = &root.Master();
    s.maxHeart = [master] { return master->MasterData().heartbasedata().maxheart(); };
    s.baseHeartInterval = [master] { return master->MasterData().heartbasedata().timeinterval(); };
    s.heartUnlimitedStage = [master] { return master->MasterData().systembasedata().heartunlimitedstage(); };
    s.scoutState = [] {
        GlobalPlayInfo* play = Global::Inst().PlayInfo();
        return play ? play->scoutState : ScoutState::Idle;
    };
    s.currentGameMode = [] {
        GlobalPlayInfo* play = Global::Inst().PlayInfo();
        return play ? play->gameMode.Value() : proto::GAME_MODE_NONE;
    };
    s.mainScene = [] { return Global::Inst().Scene().CurrentMainScene(); };
    s.refreshBadges = [](const std::vector<proto::NotificationType>& list) {
        Global::Inst().NotificationBadge().Refresh(list);
    };
    s.playClickSound = [] {
        if (SoundManager* sound = SoundManager::Inst()) {
            sound->PlaySound(SOUND_COMMON::Click_1, SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once);
        }
    };
    s.openShop = OpenShopPopup;
    s.openMailbox = OpenMailboxPopup;
    s.plainText = [](std::string_view file, std::string_view label) {
        Localization* texts = Localization::GetInstance();
        return texts ? texts->GetText(file, label).Text() : std::string(label);
    };
    s.richText = [](std::string_view file, std::string_view label, int fontSize) {
        Localization* texts = Localization::GetInstance();
        return texts ? texts->GetRichText(file, label, fontSize) : std::string(label);
    };
    return s;
}

std::int32_t PropertyInfoBar::HeartTimeInterval() {
    const auto& s = InfoBarServices();
    if (s.heartIntervalEvent) {
        // An event's interval takes precedence over the base one, even when it is longer.
        if (auto v = s.heartIntervalEvent()) return *v;
    }
    return s.baseHeartInterval ? s.baseHeartInterval() : 0;
}

std::int64_t PropertyInfoBar::Now() const {
    const auto& s = InfoBarServices();
    const double t = s.unscaledTime ? s.unscaledTime() : engine::Engine::Instance().time().unscaledTime();
    // Floored to whole seconds, so differences between two moments are exact integers.
    return static_cast<std::int64_t>(std::floor(t));
}

bool PropertyInfoBar::DrawUnderWay() const {
    const auto& s = InfoBarServices();
    // Without the hook no draw is assumed, and the buttons stay usable.
    if (!s.scoutState) return false;
    const ScoutState state = s.scoutState();
    return state == ScoutState::Scout_Wait || state == ScoutState::Scout;
}

// ---- Heart area ----

std::string PropertyInfoBar::RemainingTimeText(std::int64_t r, int fontSize) {
    constexpr std::int64_t hour = 3600;
    // From 100 hours (360000 seconds) on, the text stays at 99 and 59, as the fields are meant for
    // two digits.
    if (r >= 100 * hour) return FormatText(Rich("Unlimitheart_MoreThananHour_99", fontSize), "99", "59");
    // Hours and minutes: 3725 seconds gives "01" and "02", and the odd 5 seconds are dropped.
    if (r >= hour) {
        return FormatText(Rich("Unlimitheart_MoreThananHour", fontSize), FormatText("{0:D2}", r / hour),
                          FormatText("{0:D2}", r % hour / 60));
    }
    // Minutes and seconds: 125 seconds gives "02" and "05".
    if (r > 0) {
        return FormatText(Rich("Unlimitheart_LessThananHour", fontSize), FormatText("{0:D2}", r / 60),
                          FormatText("{0:D2}", r % 60));
    }
    // Zero and negative remainders end here, so a moment already past never shows a minus sign.
    return FormatText(Plain("Unlimitheart_LessThananHour"), "00", "00");
}

void PropertyInfoBar::SetRemainTimeText(engine::Text* target, std::int64_t remainingSeconds) {
    if (!target) return;
    target->text = RemainingTimeText(remainingSeconds, target->fontSize);
}

// Picks one of three displays in order of precedence: free hearts before the unlimited stage, a
// running unlimited period, then the counted hearts. The first two return early and so leave the
// regeneration moment untouched.
void PropertyInfoBar::RefreshHeartData() {
    const auto& s = InfoBarServices();
    GlobalMyInfo* info = s.myInfo;
    if (!info) return;
    const std::int64_t now = Now();
    if (imgHeartIcon) imgHeartIcon->sprite = sprHeart;

    if (s.highestClearedMainIndex && s.heartUnlimitedStage &&
        s.highestClearedMainIndex() < s.heartUnlimitedStage()) {
        ShowText(textHeartInfinity, true);
        ShowText(textHeartFree, true);
        ShowText(textHeart, false);
        ShowText(textHeartTimer, false);
        ShowText(textHeartFull, false);
        return;
    }

    // Strictly before the end: in the last second itself the counted display is already back.
    if (now < info->remainingHeartUnlimitedTime.Value()) {
        ShowText(textHeartUnlimitedTimer, true);
        ShowText(textHeartInfinity, true);
        ShowText(textHeart, false);
        ShowText(textHeartTimer, false);
        ShowText(textHeartFull, false);
        ShowText(textHeartFree, false);
        SetRemainTimeText(textHeartUnlimitedTimer.Get(), info->remainingHeartUnlimitedTime.Value() - now);
        return;
    }

    const std::int32_t hearts = info->hearts.Value();
    const std::int32_t maxHeart = s.maxHeart ? s.maxHeart() : 0;
    if (textHeart) textHeart->text = std::to_string(hearts);
    ShowText(textHeartUnlimitedTimer, false);
    ShowText(textHeartInfinity, false);
    ShowText(textHeart, true);
    if (hearts < maxHeart) {
        ShowText(textHeartTimer, true);
        ShowText(textHeartFull, false);
        ShowText(textHeartFree, false);
        // A due moment that has been reached starts a full interval from now without granting a
        // heart. With an interval of 600 at second 5000, the next heart is due at 5600.
        if (now >= info->remainingHeartTime.Value()) info->remainingHeartTime.SetValue(now + HeartTimeInterval());
    } else {
        ShowText(textHeartTimer, false);
        ShowText(textHeartFull, true);
        ShowText(textHeartFree, false);
        // While hearts are full, the due moment is pulled up to now, so the first heart spent
        // later starts a whole interval instead of using up time already passed.
        info->remainingHeartTime.SetValue(now);
    }
    SetRemainTimeText(textHeartTimer.Get(), info->remainingHeartTime.Value() - now);
}

void PropertyInfoBar::RegenerationTick() {
    const auto& s = InfoBarServices();
    GlobalMyInfo* info = s.myInfo;
    if (!info) return;
    const std::int32_t maxHeart = s.maxHeart ? s.maxHeart() : 0;
    const std::int32_t hearts = info->hearts.Value();
    // Hearts may stand above the maximum; regeneration then simply pauses.
    if (hearts >= maxHeart) return;
    const std::int64_t now = Now();
    const std::int64_t secs = info->remainingHeartTime.Value() - now;
    // Strictly negative, so the due second itself shows "00:00" and the heart comes after it. Due
    // at 1000 with an interval of 600, a tick at 1003 sets 1600, not 1603.
    if (secs < 0) {
        // The next due moment counts from the old one, not from now.
        info->remainingHeartTime.SetValue(info->remainingHeartTime.Value() + HeartTimeInterval());
        // Only the count changes here; the per-frame check in Start notices it and redraws the
        // heart area.
        info->hearts.SetValue(hearts + 1);
        if (s.recordHeartRegeneration) s.recordHeartRegeneration(hearts + 1);
        return;
    }
    // Minutes do not roll over into hours: 75 seconds reads "01:15" and 3725 reads "62:05".
    if (textHeartTimer) textHeartTimer->text = FormatText("{0:00}:{1:00}", secs / 60, secs % 60);
}

void PropertyInfoBar::UnlimitedTick() {
    GlobalMyInfo* info = InfoBarServices().myInfo;
    // Equality is included on purpose of the last redraw: at the end second RefreshHeartData no
    // longer sees a running period and switches back to the counted hearts.
    if (info && info->remainingHeartUnlimitedTime.Value() >= Now()) RefreshHeartData();
}

// ---- Mode, buttons and popups ----

void PropertyInfoBar::SetGameMode(proto::GameMode gameMode) {
    _gameMode = gameMode;
    // Only multi mode hides the heart button; NONE, the value without play info, keeps it visible.
    SetObjectActive(buttonHeart ? &buttonHeart->gameObject() : nullptr, gameMode != proto::GAME_MODE_MULTI);
}

void PropertyInfoBar::OnClickShop(ShopType shopType, PopupClosed onResult) {
    // Comes before the sound and openPopupAction, so a click during a draw has no effect at all.
    if (DrawUnderWay()) return;
    const auto& s = InfoBarServices();
    if (s.playClickSound) s.playClickSound();
    if (openPopupAction) openPopupAction();
    if (!s.openShop) return;
    // Captures the caller's callback but not the bar, so closing the shop stays valid after the
    // bar is gone. The caller hears the result first; the badges refresh only for a nonzero one.
    s.openShop(shopType, [onResult = std::move(onResult)](std::int32_t returnValue) {
        if (onResult) onResult(returnValue);
        const auto& services = InfoBarServices();
        if (returnValue != 0 && services.refreshBadges) {
            services.refreshBadges({proto::NOTIFICATION_TYPE_MISSION, proto::NOTIFICATION_TYPE_MAILBOX,
                                    proto::NOTIFICATION_TYPE_SHOP});
        }
    });
}

void PropertyInfoBar::OnClickMailBox() {
    if (DrawUnderWay()) return;
    const auto& s = InfoBarServices();
    if (s.playClickSound) s.playClickSound();
    if (!s.openMailbox) return;
    // Like the shop's callback it holds no bar, and a zero result skips the refresh.
    s.openMailbox([](std::int32_t returnValue) {
        const auto& services = InfoBarServices();
        if (returnValue != 0 && services.refreshBadges) services.refreshBadges({proto::NOTIFICATION_TYPE_MAILBOX});
    });
}

void PropertyInfoBar::SetOptionButtonAlpha(bool active) {
    if (!btnOption) return;
    engine::Image* image = btnOption->GetComponent<engine::Image>();
    if (!image) return;
    // Only the look changes; the button still takes clicks.
    image->color.a = active ? 1.0f : DisabledOptionAlpha;
}

void PropertyInfoBar::SetUnexposedGnbNotification(bool unexposed) {
    if (gnbNotificationBadge) gnbNotificationBadge->SetUnexposed(unexposed);
}

GNBPropertyUIControllerBase* PropertyInfoBar::GetPropertyUIController(ControllerType type) const {
    const std::size_t i = Index(type);
    // A type beyond the array gives null just like an empty slot, and the callers below treat both
    // as nothing to do.
    return i < _propertyControllers.size() ? _propertyControllers[i].Get() : nullptr;
}

void PropertyInfoBar::AddDisplayedValue(ControllerType type, std::int32_t value, bool immediate) {
    if (auto* c = GetPropertyUIController(type)) c->AddValue(value, immediate);
}

void PropertyInfoBar::SetDisplayedValue(ControllerType type, std::int32_t value) {
    if (auto* c = GetPropertyUIController(type)) c->SetValue(value);
}

std::int32_t PropertyInfoBar::GetDisplayedValue(ControllerType type) const {
    auto* c = GetPropertyUIController(type);
    // A missing counter reads 0, which cannot be told apart from a counter showing 0.
    return c ? c->_displayedValue : 0;
}

void PropertyInfoBar::PlayCoinAndDiamondGetDrama() {
    if (auto* c = GetPropertyUIController(ControllerType::Coin)) c->PlayGainingDrama();
    if (auto* c = GetPropertyUIController(ControllerType::Diamond)) c->PlayGainingDrama();
}

void PropertyInfoBar::SetMailboxInteractable(bool interactable) {
    if (btnMailBox) btnMailBox->interactable = interactable;
}

void PropertyInfoBar::RefreshMailboxAvailability() {
    const auto& s = InfoBarServices();
    if (!s.myInfo) return;
    const auto location = s.myInfo->Location().Value();
    const bool inSingleGame = s.mainScene && s.mainScene() == SCENE_TYPE::PuxsGameScene;
    // Both conditions must hold: being in the shop outside PuxsGameScene leaves the mailbox
    // usable. A missing mainScene hook counts as outside.
    SetMailboxInteractable(!(inSingleGame && (location == proto::SHOP || location == proto::SINGLE)));
}

void PropertyInfoBar::ShowGainEffect(ControllerType type) {
    const auto& s = InfoBarServices();
    // Every type other than Coin uses the diamond anchor.
    const auto& anchor = type == ControllerType::Coin ? CoinGetRt : diamondRt;
    if (!s.showGainEffect || !anchor) return;
    s.showGainEffect(type, anchor->transform().position());
}

// ---- Lifecycle ----

void PropertyInfoBar::OnEnable() {
    const auto& s = InfoBarServices();
    // The wallet hooks must be bound before Init, which reads the wallet through them; otherwise
    // the counter would start at 0.
    for (std::size_t i = 0; i < _propertyControllers.size(); ++i) {
        auto* counter = dynamic_cast<GNBWalletCounter*>(_propertyControllers[i].Get());
        if (counter && s.myInfo) {
            GlobalMyInfo* info = s.myInfo;
            const auto type = static_cast<ControllerType>(i);
            // A hook set beforehand is kept. One bound here keeps this info pointer for good, so
            // the info must outlive the counter, and installing other services later does not
            // rebind it.
            if (!counter->walletValue) {
                counter->walletValue = [info, type] {
                    return type == ControllerType::Coin ? info->coins.Value() : info->diamonds.Value();
                };
            }
            if (!counter->gainEffect) {
                // Holds a checked reference to the bar, since the counter may call it after the
                // bar is destroyed.
                counter->gainEffect = [bar = engine::Ref<PropertyInfoBar>(this), type] {
                    if (bar) bar->ShowGainEffect(type);
                };
            }
        }
        if (auto* c = _propertyControllers[i].Get()) {
            // Once per counter: enabling the bar again redraws the number last shown instead of
            // jumping to the wallet and swallowing a pending gain.
            if (!c->IsInitialized) c->Init();
            c->RefreshDisplayedText();
        }
    }
}

void PropertyInfoBar::WatchConnection() {
    if (GameServerConnected().Value()) return;
    for (const auto* button : {&buttonHeart, &buttonMoney, &buttonRuby}) {
        if (*button) (*button)->interactable = false;
    }
    // The buttons the down server turned off come back once it connects.
    auto watch = std::make_shared<engine::Subscription>();
    *watch = GameServerConnected().SubscribeChanges([this, watch](const bool& connected) {
        if (!connected) return;
        for (const auto* button : {&buttonHeart, &buttonMoney, &buttonRuby}) {
            if (*button) (*button)->interactable = true;
        }
        watch->Dispose();
    });
    // Covers the other ending, where the bar goes before the server connects, as the handler uses
    // `this`.
    lifetime().Add([watch] { watch->Dispose(); });
}

void PropertyInfoBar::WireButtons() {
    for (const auto* button : {&buttonHeart, &buttonMoney, &buttonRuby}) {
        SetObjectActive(*button ? &(*button)->gameObject() : nullptr, true);
    }
    // All handlers here capture `this` and are tied to the bar's lifetime, so none can fire after
    // it ends.
    if (buttonHeart) buttonHeart->onClick.Subscribe([this] { OnClickShop(ShopType::Heart); }).AddTo(lifetime());
    if (buttonRuby) buttonRuby->onClick.Subscribe([this] { OnClickShop(ShopType::Diamond); }).AddTo(lifetime());
    if (btnOption) {
        btnOption->onClick.Subscribe([this] {
            if (clickOptionAction) clickOptionAction();
        }).AddTo(lifetime());
    }
    if (btnMailBox) btnMailBox->onClick.Subscribe([this] { OnClickMailBox(); }).AddTo(lifetime());
}

void PropertyInfoBar::Start() {
    WatchConnection();
    // Shows all three buttons, so it must run before the game mode task below, which may hide the
    // heart button again.
    WireButtons();
    auto& runner = engine::Engine::Instance().tasks();
    const auto& s = InfoBarServices();
    if (s.myInfo) {
        // The heart count is compared once per frame (and once now).
        auto checkHearts = [this] {
            GlobalMyInfo* info = InfoBarServices().myInfo;
            // An unchanged count costs one comparison per frame; only a change redraws the heart
            // area.
            if (!info || _seenHearts == info->hearts.Value()) return;
            _seenHearts = info->hearts.Value();
            RefreshHeartData();
        };
        checkHearts();
        engine::Interval(runner, 0, [checkHearts](int64_t) { checkHearts(); }, true).AddTo(lifetime());
        // Two separate one-second timers: this one grants hearts and counts down, the next redraws
        // while an unlimited period runs.
        engine::Interval(runner, 1.0, [this](int64_t) { RegenerationTick(); }, true).AddTo(lifetime());
        engine::Interval(runner, 1.0, [this](int64_t) { UnlimitedTick(); }, true).AddTo(lifetime());
        // Mailbox availability is recomputed on location updates only; a scene change alone does
        // not trigger it.
        s.myInfo->Location().Subscribe([this](const proto::UserLocationCode&) { RefreshMailboxAvailability(); })
            .AddTo(lifetime());
    }
    StartTask(SetGameModeTask());
}

engine::Task PropertyInfoBar::SetGameModeTask() {
    const auto& s = InfoBarServices();
    // The mode is read once, at start; later changes must come through SetGameMode.
    if (s.currentGameMode) SetGameMode(s.currentGameMode());
    co_await engine::NextFrame();
}

}  // namespace tavor
