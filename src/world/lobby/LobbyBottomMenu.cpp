/*
 * Runs the lobby's bottom row of buttons and the event tags on two of them. `Start` wires each
 * button to its action, sending some through a check first, and then evaluates the tags.
 * `StartEvent` recomputes both tags from the server clock and the known events, and runs again
 * when the event list changes or a coming event begins, so the tags follow time without polling.
 * Popup actions may finish after the menu is gone, so their callbacks reach it through a `Ref`.
 * The services are optional throughout: without them a click does nothing and the tags stay
 * hidden.
 */
#include "world/lobby/LobbyBottomMenu.h"

#include <chrono>
#include <utility>

#include "app/BusMessages.h"
#include "app/PubSubSystem.h"
#include "engine/Engine.h"
#include "ui/navigation/PropertyInfoBar.h"

namespace tavor {

namespace {

constexpr const char* kCommon = "SOUND_COMMON";
constexpr const char* kButtonIn = "SFX_Button_in01";

double Seconds(Ticks span) { return std::chrono::duration<double>(span).count(); }

void SetInteractable(engine::Button* button, bool value) {
    if (button) button->interactable = value;
}

}  // namespace

void LobbyBottomMenu::Start() {
    // Shows the button that leads to the other mode: in multi play the stage button, in single
    // play the multi button. Another mode leaves both as the scene set them.
    if (gameMode == proto::GAME_MODE_MULTI) {
        SetObjectActive(goMulti, false);
        SetObjectActive(goStage, true);
    } else if (gameMode == proto::GAME_MODE_SINGLE) {
        SetObjectActive(goMulti, true);
        SetObjectActive(goStage, false);
    }
    if (reddotScout) reddotScout->SetActive(false);
    if (reddotMulti) reddotMulti->SetActive(false);
    auto bind = [this](engine::Button* button, void (LobbyBottomMenu::*action)(), bool gated) {
        if (!button) return;
        button->onClick.Subscribe([this, action, gated] {
            if (gated) {
                // The check may call back later, when the menu may already be destroyed, so the
                // action goes through a `Ref`. The ungated branch runs within the click itself and
                // can use `this`, as the subscription ends with the menu's lifetime.
                Gated([self = engine::Ref<LobbyBottomMenu>(this), action] {
                    if (LobbyBottomMenu* menu = self.Get()) (menu->*action)();
                });
            } else {
                (this->*action)();
            }
        }).AddTo(lifetime());
    };
    bind(btnShop, &LobbyBottomMenu::OnClickShop, false);
    bind(btnScout, &LobbyBottomMenu::OnClickScout, true);
    bind(btnBuddy, &LobbyBottomMenu::OnClickBuddy, true);
    bind(btnFriend, &LobbyBottomMenu::OnClickFriend, true);
    bind(btnMulti, &LobbyBottomMenu::OnClickMulti, true);
    bind(btnStage, &LobbyBottomMenu::OnClickStage, false);
    StartEvent();
    _started = true;
}

// With the check installed, the action is handed over and runs only if the check calls it; without
// it, the action runs at once.
void LobbyBottomMenu::Gated(std::function<void()> action) {
    if (_services && _services->checkCharacterContents) {
        _services->checkCharacterContents(std::move(action));
    } else {
        action();
    }
}

void LobbyBottomMenu::OnEnable() {
    // Keeps a repeated enable from adding a second listener, which would evaluate the tags twice
    // for each message. `OnDisable` removes the listener and clears the flag as a pair.
    if (_listening) return;
    _listening = true;
    PubSubSystem::AddListener<EventListChangedMessage>(this, [this](const EventListChangedMessage&) { StartEvent(); });
}

void LobbyBottomMenu::OnDisable() {
    PubSubSystem::RemoveAllListeners(this);
    _listening = false;
}

// ---- Tags ----

void LobbyBottomMenu::After(double seconds, std::function<void()> action) {
    // An inactive menu schedules nothing, so the action is dropped, not postponed.
    if (!gameObject().activeInHierarchy()) return;
    StartTask(AfterTask(seconds < 0 ? 0.0 : seconds, std::move(action)));
}

// Holds the action by value, as it has to survive in the coroutine's frame until the delay is
// over.
engine::Task LobbyBottomMenu::AfterTask(double seconds, std::function<void()> action) {
    co_await engine::WaitForSeconds(seconds);
    action();
}

// Handles one event and one balloon. A missing event hides the balloon; an open one sets the tag
// and a timer to hide it at the end; a coming one sets a timer that evaluates all tags again. At
// 10:00, an event from 10:30 to 12:00 gives a 1800 s timer; the evaluation at 10:30 then sets the
// tag and a 5400 s timer.
void LobbyBottomMenu::EvaluateTag(TagEvent kind, ReddotBalloon* balloon, ReddotBase::TAG_TYPE tag,
                                  std::optional<ServerTime> now) {
    const PuxEvent* event = _services && _services->findEvent ? _services->findEvent(kind) : nullptr;
    if (!event) {
        if (balloon) balloon->SetActive(false);
        return;
    }
    // The branch reads `*now`, so it depends on `IsOpen` being false when the server time is
    // unknown.
    if (event->IsOpen(now)) {
        if (!balloon) return;
        balloon->SetTag(tag);
        const engine::Ref<ReddotBalloon> shown(balloon);
        After(Seconds(event->OriginalEndTime() - *now), [shown] {
            if (ReddotBalloon* b = shown.Get()) b->SetActive(false);
        });
        return;
    }
    if (now && event->OriginalStartTime() > *now) {
        After(Seconds(event->OriginalStartTime() - *now), [this] { StartEvent(); });
    }
}

void LobbyBottomMenu::StartEvent() {
    const auto now = _services ? _services->clock.ServerNow() : std::nullopt;
    // Hidden up front because `EvaluateTag` leaves the balloon alone for an event that is over or
    // still to come, and an old tag would otherwise remain.
    if (reddotScout) reddotScout->SetActive(false);
    if (reddotMulti) reddotMulti->SetActive(false);
    EvaluateTag(TagEvent::LeagueBoxInitCoolTimeDiscount, reddotMulti, ReddotBase::TAG_TYPE::Sale, now);
    // The probability-up event is evaluated last: it decides the scout tag.
    EvaluateTag(TagEvent::ScoutPriceDown, reddotScout, ReddotBase::TAG_TYPE::Sale, now);
    // Asked for first because `EvaluateTag` hides the balloon when the event is missing, which
    // would wipe the Sale tag set just above. With both events open, Event replaces Sale; with
    // only the price event, Sale stays.
    if (_services && _services->findEvent && _services->findEvent(TagEvent::ScoutProbUp)) {
        EvaluateTag(TagEvent::ScoutProbUp, reddotScout, ReddotBase::TAG_TYPE::Event, now);
    }
}

// ---- Actions ----

void LobbyBottomMenu::OnClickShop() {
    if (_services) _services->sounds.Effect(kCommon, kButtonIn);
    if (!_services) return;
    _services->popups.ForceClosePopup(ShopPopupName);
    // Disabled until the popup closes, so a second tap cannot open another shop on top.
    SetInteractable(btnShop, false);
    // Taken separately from the menu so that the badges are refreshed even when the menu is gone
    // by the time the shop closes; the badges object has to outlive the popup.
    NotificationBadges* badges = &_services->badges;
    // The button comes back on every close, one without a result too.
    _services->popups.OpenPopup(ShopPopupName, PropertyInfoBar::ShopArgs{ShopType::Diamond},
                                [self = engine::Ref<LobbyBottomMenu>(this), badges](POPUP_RESULT_ID result) {
                                    if (result != POPUP_RESULT_ID::NONE) {
                                        badges->Refresh({proto::NOTIFICATION_TYPE_MISSION,
                                                         proto::NOTIFICATION_TYPE_MAILBOX,
                                                         proto::NOTIFICATION_TYPE_SHOP});
                                    }
                                    if (LobbyBottomMenu* menu = self.Get()) SetInteractable(menu->btnShop, true);
                                });
}

void LobbyBottomMenu::OnClickScout() {
    if (_services) _services->sounds.Effect(kCommon, kButtonIn);
    // Leaves before the button is disabled: with no new popup there would be no close callback to
    // enable it again.
    if (!_services || _services->popups.TopPopupName() == ScoutPopupName) return;
    SetInteractable(btnScout, false);
    _services->popups.OpenPopup(ScoutPopupName, {}, [self = engine::Ref<LobbyBottomMenu>(this)](POPUP_RESULT_ID) {
        if (LobbyBottomMenu* menu = self.Get()) SetInteractable(menu->btnScout, true);
    });
}

void LobbyBottomMenu::OnClickBuddy() {
    // Unlike the scout button, this one checks before playing the sound, so a tap while its popup
    // is on top is silent.
    if (!_services || _services->popups.TopPopupName() == BuddyPopupName) return;
    _services->sounds.Effect(kCommon, kButtonIn);
    SetInteractable(btnBuddy, false);
    _services->popups.OpenPopup(BuddyPopupName, {}, [self = engine::Ref<LobbyBottomMenu>(this)](POPUP_RESULT_ID) {
        if (LobbyBottomMenu* menu = self.Get()) SetInteractable(menu->btnBuddy, true);
    });
}

void LobbyBottomMenu::OnClickFriend() {
    if (_services) _services->sounds.Effect(kCommon, kButtonIn);
    if (!_services) return;
    NotificationBadges* badges = &_services->badges;
    // Touches only the badges, so no `Ref` to the menu is needed. A close with result NONE
    // refreshes nothing.
    _services->popups.OpenPopup(FriendPopupName, {}, [badges](POPUP_RESULT_ID result) {
        if (result != POPUP_RESULT_ID::NONE) {
            badges->Refresh({proto::NOTIFICATION_TYPE_FRIENDS, proto::NOTIFICATION_TYPE_MISSION,
                             proto::NOTIFICATION_TYPE_MAILBOX});
        }
    });
}

void LobbyBottomMenu::OnClickMulti() {
    if (_services) _services->sounds.Effect(kCommon, kButtonIn);
    // The mode is set before the scene change is requested, so the next scene finds the new mode
    // when it loads.
    if (_services && _services->setGameMode) _services->setGameMode(proto::GAME_MODE_MULTI);
    if (_services) _services->scenes.GoToScene(SCENE_TYPE::PuxmMainScene);
}

void LobbyBottomMenu::OnClickStage() {
    if (_services) _services->sounds.Effect(kCommon, kButtonIn);
    if (_services && _services->setGameMode) _services->setGameMode(proto::GAME_MODE_SINGLE);
    if (_services) _services->scenes.GoToLobby();
}

void LobbyBottomMenu::OnCopied(const engine::CopyMap& map) {
    btnShop = Remap(map, btnShop);
    btnScout = Remap(map, btnScout);
    btnBuddy = Remap(map, btnBuddy);
    btnMulti = Remap(map, btnMulti);
    btnFriend = Remap(map, btnFriend);
    btnStage = Remap(map, btnStage);
    goStage = Remap(map, goStage);
    goMulti = Remap(map, goMulti);
    reddotScout = Remap(map, reddotScout);
    reddotMulti = Remap(map, reddotMulti);
    _started = false;
    // A clone has no listener of its own yet. If the flag were copied as true, its `OnEnable`
    // would return early and event list changes would never reach it.
    _listening = false;
}

}  // namespace tavor
