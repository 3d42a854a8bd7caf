/*
 * Builds the lobby's side and bottom menus, then connects them to the client's stores, popups and
 * event registry. The order is build, wire, start, log: BuildLobbyMenuObjects creates the tree,
 * WireLobbyMenus finds the menus in it and sets their services, and LogLobbyMenus reports what
 * started and waits for the badge counts. Many callbacks look up their store when called and fall
 * back to a plain answer if it is absent. Others keep a pointer or reference into the root, so
 * these services must be dropped before the root ends.
 */
#include "client/lobby/LobbyMenuParts.h"

#include "client/RootParts.h"
#include "client/UiTemplateParts.h"
#include "events/icons/EventMenuIcons.h"
#include <memory>
#include <string>
#include <utility>

#include "app/master/GlobalMaster.h"
#include "app/master/TutorialTable.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/scene/GlobalScene.h"
#include "app/stores/GlobalDrestle.h"
#include "app/stores/GlobalNotificationBadge.h"
#include "assets/images/RemoteRawImage.h"
#include "assets/sound/SoundManager.h"
#include "assets/text/Localization.h"
#include "client/ClientRoles.h"
#include "client/events/EventStagePopupTemplates.h"
#include "client/login/ClientLogin.h"
#include "client/root/ClientLooks.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/device/DeviceInfo.h"
#include "session/events/PuxEventManager.h"
#include "session/shop/GlobalSpecialOffers.h"
#include "ui/navigation/PropertyInfoBar.h"
#include "ui/popup/PopupManager.h"
#include "ui/widgets/Reddot.h"
#include "ui/widgets/icons/ProfileIcon.h"
#include "world/lobby/LobbyBottomMenu.h"
#include "world/lobby/LobbyMenu.h"

namespace tavor {

namespace {

// How long the badge line waits for the store's answer (game seconds).
constexpr double kBadgeAnswerWaitSeconds = 10.0;

using root_parts::MyInfo;
using root_parts::Offers;

// Null when there is no root, or when the root's object is not a GlobalDrestle; the menu callbacks
// answer Failed in both cases.
GlobalDrestle* Drestle() {
    Global* root = Global::GetInstance();
    return root ? dynamic_cast<GlobalDrestle*>(root->Drestle()) : nullptr;
}

using ui_parts::ButtonOf;
using ui_parts::Child;

// The balloon starts hidden with no text set, and its owner shows it when there is something to
// tell. It becomes a child of the object passed in, so it moves and hides with that object.
ReddotBalloon* BalloonOn(engine::GameObject& parent) {
    engine::GameObject* object = Child(parent, "Tag");
    auto* balloon = object->AddComponent<ReddotBalloon>();
    engine::GameObject* text = Child(*object, "Text");
    balloon->tagText = text->AddComponent<engine::Text>();
    object->SetActive(false);
    return balloon;
}

// Translates the menu's tag kind into the event type the registry is asked for. A null result
// covers a missing registry, a kind without a case here and whatever the registry itself reports
// as null, so a new kind needs its own case to show a tag.
const PuxEvent* FindBottomEvent(LobbyBottomMenu::TagEvent kind) {
    const PuxEventManager* registry = PuxEventManager::GetInstance();
    if (!registry) return nullptr;
    switch (kind) {
        case LobbyBottomMenu::TagEvent::ScoutPriceDown:
            return registry->GetEvent<PuxEventScoutPriceDown>();
        case LobbyBottomMenu::TagEvent::ScoutProbUp:
            return registry->GetEvent<PuxEventScoutProbUp>();
        case LobbyBottomMenu::TagEvent::LeagueBoxInitCoolTimeDiscount:
            return registry->GetEvent<PuxEventLeagueBoxInitCoolTimeDiscount>();
    }
    return nullptr;
}

// Needs the root to exist already, because the badge store is taken from it at once. The other
// stores are looked up inside the callbacks.
LobbyMenu::Services MenuServices() {
    LobbyMenu::Services s{.sounds = Roles().sounds,
                          .clock = Roles().clock,
                          .player = Roles().player,
                          .popups = Roles().popups,
                          .badges = Roles().badges,
                          .tutorials = Roles().tutorials};
    s.refreshEventIcons = [](engine::Transform& placeHolder) {
        // The icons are judged by the server's time at the moment of the refresh. The event stage
        // icon is handled by a separate call on the same place holder, so both are needed for a
        // full refresh.
        RefreshEventMenuIcons(placeHolder, engine::Engine::Instance().resources(), Roles().clock.ServerNow());
        RefreshEventStageIcon(placeHolder);
    };
    s.showImportantNotice = [](bool force, GlobalDrestle::OnDrestleEventCallback callback) {
        if (GlobalDrestle* drestle = Drestle()) {
            drestle->ShowImportantNotice(force, std::move(callback));
        } else if (callback) {
            // The callback is still answered when the store is missing, so a chain of notices that
            // waits for it can go on.
            callback(GlobalDrestle::EResultCode::Failed);
        }
    };
    s.showBannerList = [](GlobalDrestle::OnDrestleEventCallback callback) {
        if (GlobalDrestle* drestle = Drestle()) {
            drestle->ShowBannerList(std::move(callback));
        } else if (callback) {
            callback(GlobalDrestle::EResultCode::Failed);
        }
    };
    // This pointer is held for as long as the services live and is not checked again, unlike the
    // lookups around it.
    GlobalNotificationBadge* badges = &Global::Inst().NotificationBadge();
    s.badgeCount = [badges](proto::NotificationType type)
        -> std::optional<engine::ReadOnlyReactiveProperty<std::int32_t>> { return badges->GetReactiveProperty(type); };
    s.setBarOptionAction = [](std::function<void()> action) {
        // Without a navigation bar the action is dropped, not kept for a bar that appears later.
        if (PropertyInfoBar* bar = NavigationBar()) bar->ClickOptionAction(std::move(action));
    };
    s.iconOffer = []() -> std::optional<proto::SpecialOfferBundleProductData> {
        const GlobalSpecialOffers* offers = Offers();
        return offers ? offers->Get(ESpecialOfferType::Icon) : std::nullopt;
    };
    // Answers from the offers, the server's time with the local offset, and the player's saved
    // purchases. Without the offers store there is no icon.
    s.hasSpecialOfferLobbyIcon = [] {
        const GlobalSpecialOffers* offers = Offers();
        if (!offers) return false;
        const Clock& clock = Roles().clock;
        return offers->HasSpecialOfferLobbyIcon(clock.ServerNow(), clock.LocalUtcOffset(), [](std::string_view productId,
                                                                                             std::int32_t round) {
            const GlobalMyInfo* info = MyInfo();
            // With no player data an item counts as not purchased.
            return info && info->CheckSavedPurchaseItem(productId, round);
        });
    };
    s.setOfferPopupClose = [](const std::string& productId, std::int32_t saleRound) {
        if (GlobalSpecialOffers* offers = Offers()) offers->SetPopupClose(productId, saleRound);
    };
    s.menuText = [](std::string_view file, std::string_view label) {
        Localization* texts = Localization::GetInstance();
        // Without the text store the label itself is shown, so the menu has a visible caption and
        // not an empty one.
        return texts ? texts->GetText(file, label).Text() : std::string(label);
    };
    return s;
}

}  // namespace

LobbyBottomMenu::Services BottomMenuServices() {
    LobbyBottomMenu::Services s{.sounds = Roles().sounds,
                                .clock = Roles().clock,
                                .scenes = Roles().scenes,
                                .popups = Roles().popups,
                                .badges = Roles().badges};
    s.findEvent = FindBottomEvent;
    // The root must exist here, and the character callback keeps a reference to it. The bottom
    // menu's services therefore have the same lifetime limit as the side menu's.
    Global& root = Global::Inst();
    s.checkCharacterContents = [&root](std::function<void()> action) {
        root.Contents().UpdateCharacterDataIfAvailable(std::move(action));
    };
    // Read once: if the play info is null now, setting the game mode does nothing for the life of
    // these services, even if one is made later.
    GlobalPlayInfo* play = root.PlayInfo();
    s.setGameMode = [play](proto::GameMode mode) {
        if (play) play->gameMode.SetValue(mode);
    };
    return s;
}

namespace {

// Runs on the lobby scene, which ends before the root's stores.
engine::Task LogBadgesWhenAnswered(const GlobalNotificationBadge& badges, std::int32_t answersBefore) {
    double waited = 0.0;
    auto answered = [&badges, answersBefore] { return badges.AppliedAnswers() > answersBefore; };
    // The count is tested before the first wait, so an answer that has already come costs no
    // frame.
    while (!answered() && waited < kBadgeAnswerWaitSeconds) {
        co_await engine::NextFrame();
        waited += engine::Engine::Instance().time().deltaTime();
    }
    // Tested once more after the loop, so an answer that lands on the last frame is logged as
    // counts and not as a timeout.
    if (!answered()) {
        engine::Debug::Log("lobby: badges not answered");
        co_return;
    }
    engine::Debug::Log("lobby: badges shop " + std::to_string(badges.Count(proto::NOTIFICATION_TYPE_SHOP)) +
                       ", mission " + std::to_string(badges.Count(proto::NOTIFICATION_TYPE_MISSION)) + ", mailbox " +
                       std::to_string(badges.Count(proto::NOTIFICATION_TYPE_MAILBOX)) + ", friends " +
                       std::to_string(badges.Count(proto::NOTIFICATION_TYPE_FRIENDS)) + ", scout " +
                       std::to_string(badges.Count(proto::NOTIFICATION_TYPE_SCOUT)) + ", navigation " +
                       std::to_string(badges.Count(proto::NOTIFICATION_TYPE_NAVIGATION)));
}

}  // namespace

// The back image goes on the object itself, while the player's picture and the remote picture get
// a child each. The object must not carry a ProfileIcon yet, as the component is added without a
// check.
ProfileIcon* AddProfileIcon(engine::GameObject& object) {
    auto* profile = object.AddComponent<ProfileIcon>();
    profile->imgProfileBack = object.AddComponent<engine::Image>();
    profile->imgProfile = Child(object, "Picture")->AddComponent<engine::Image>();
    profile->imgRemoteProfile = Child(object, "Remote")->AddComponent<RemoteRawImage>();
    return profile;
}

// Creates the objects and links their fields but sets no services, so WireLobbyMenus has to follow
// on the same `top` before the menus are used.
void BuildLobbyMenuObjects(engine::GameObject& top) {
    // The side menu.
    engine::GameObject* menuObj = Child(top, "LobbyMenu");
    auto* menu = menuObj->AddComponent<LobbyMenu>();
    menu->navigation = ButtonOf(*menuObj, "Navigation");
    menu->setting = ButtonOf(*menuObj, "Setting");
    menu->mission = ButtonOf(*menuObj, "Mission");
    menu->notice = ButtonOf(*menuObj, "Notice");
    // The notification is placed on the mission button's own object, with its animation on a
    // child, so the reward effect follows the button.
    auto* pulse = menu->mission->gameObject().AddComponent<LobbyMissionNotification>();
    pulse->rewardAnim = Child(menu->mission->gameObject(), "RewardAnim")->AddComponent<engine::Animation>();
    menu->missionNotification = pulse;
    menu->PlaceHolder = Child(*menuObj, "PlaceHolder");
    // The offer icon lives under the same place holder that the event icons are refreshed into. It
    // starts hidden, and the menu keeps a direct pointer to it.
    engine::GameObject* offerObj = Child(*menu->PlaceHolder, "SpecialOffers");
    auto* offer = offerObj->AddComponent<MenuIconSpecialOffers>();
    offerObj->AddComponent<engine::Image>();
    offer->_menuButton = offerObj->AddComponent<engine::Button>();
    offer->txtTimer = Child(*offerObj, "Timer")->AddComponent<engine::Text>();
    offerObj->SetActive(false);
    menu->specialOffersButton = offer;

    // The my-position button, laid out for the left edge.
    engine::GameObject* myPosObj = Child(*menuObj, "MyPos");
    // Relies on Child giving the object a RectTransform; the result is used without a check.
    auto* myPosRect = myPosObj->GetComponent<engine::RectTransform>();
    // Anchors and pivot both sit at the middle of the left edge, so the offset is measured from
    // that edge: the button spans 24 to 120 units from the left (24 + 96) and is centred
    // vertically at any screen height.
    myPosRect->anchorMin = myPosRect->anchorMax = {0.0f, 0.5f};
    myPosRect->pivot = {0.0f, 0.5f};
    myPosRect->anchoredPosition = {24.0f, 0.0f};
    myPosRect->sizeDelta = {96.0f, 96.0f};
    auto* myPos = myPosObj->AddComponent<LobbyMyPosButton>();
    myPosObj->AddComponent<engine::Image>();
    myPos->button = myPosObj->AddComponent<engine::Button>();
    myPos->backImageTr = Child(*myPosObj, "Back")->GetComponent<engine::RectTransform>();
    myPos->rtCharacterMask = Child(*myPosObj, "Mask")->GetComponent<engine::RectTransform>();
    myPos->rtCharacterMask->transform().localPosition = {8.0f, 0.0f, 0.0f};
    engine::GameObject* profileObj = Child(*myPosObj, "Profile");
    profileObj->transform().localPosition = {12.0f, 0.0f, 0.0f};
    myPos->profileIcon = AddProfileIcon(*profileObj);
    // Hidden until the menu decides that the marker's position is worth pointing to.
    myPosObj->SetActive(false);
    menu->myPos = myPos;
    menu->StageNumberInput = Child(*menuObj, "StageNumberInput");
    // The menu keeps the button's object here, not the Button component as for the buttons above.
    menu->StageSelectButton = &ButtonOf(*menuObj, "StageSelectButton")->gameObject();

    // The bottom menu is a sibling of the side menu under `top`, not its child, so hiding the side
    // menu's object leaves it visible. The side menu still links to it, and LogLobbyMenus reads it
    // through that link.
    menu->lobbyBottomMenu = BuildLobbyBottomMenu(top, proto::GAME_MODE_SINGLE);
}

// Separate from the side menu so that another screen can have the bottom menu alone, in its own
// game mode.
LobbyBottomMenu* BuildLobbyBottomMenu(engine::GameObject& parent, proto::GameMode mode) {
    engine::GameObject* bottomObj = Child(parent, "LobbyBottomMenu");
    auto* bottom = bottomObj->AddComponent<LobbyBottomMenu>();
    bottom->gameMode = mode;
    bottom->btnShop = ButtonOf(*bottomObj, "Shop");
    bottom->btnScout = ButtonOf(*bottomObj, "Scout");
    bottom->btnBuddy = ButtonOf(*bottomObj, "Buddy");
    bottom->btnFriend = ButtonOf(*bottomObj, "Friend");
    bottom->goMulti = Child(*bottomObj, "Multi");
    bottom->btnMulti = ButtonOf(*bottom->goMulti, "Button");
    bottom->goStage = Child(*bottomObj, "Stage");
    bottom->btnStage = ButtonOf(*bottom->goStage, "Button");
    bottom->reddotScout = BalloonOn(bottom->btnScout->gameObject());
    // This balloon hangs on the "Multi" group and not on the button inside it, whereas the scout
    // balloon sits on its button.
    bottom->reddotMulti = BalloonOn(*bottom->goMulti);
    return bottom;
}

// Either menu may be absent, so a tree that holds just a bottom menu is wired as well. Each search
// takes one menu, so call this for each tree that has its own.
void WireLobbyMenus(engine::GameObject& top) {
    if (auto* menu = top.GetComponentInChildren<LobbyMenu>(true)) menu->SetServices(MenuServices());
    if (auto* bottom = top.GetComponentInChildren<LobbyBottomMenu>(true)) bottom->SetServices(BottomMenuServices());
}

// Works with a missing menu too: the line then says "no" and 0 icons, and the badge wait still
// starts as long as there is a root.
void LogLobbyMenus(LobbyScene& scene) {
    const LobbyMenu* menu = scene.menu;
    const LobbyBottomMenu* bottom = menu ? menu->lobbyBottomMenu : nullptr;
    const int icons = menu && menu->PlaceHolder ? menu->PlaceHolder->transform().childCount() : 0;
    engine::Debug::Log(std::string("lobby: menus started: side menu ") + (menu ? "yes" : "no") + " (" +
                       std::to_string(icons) + " icons), bottom menu " +
                       (bottom && bottom->IsStarted() ? "yes" : "no"));
    const Global* root = Global::GetInstance();
    if (!root) return;
    const GlobalNotificationBadge& badges = root->NotificationBadge();
    // The answer count is taken before the task starts, so an earlier answer does not satisfy it:
    // if 3 answers were applied by now, the task waits for the 4th.
    scene.StartTask(LogBadgesWhenAnswered(badges, badges.AppliedAnswers()));
}

LobbyGNBNotificationBadge::Services GnbBadgeServices() {
    LobbyGNBNotificationBadge::Services s;
    // The function is copied into the callback, so a later change to the root's services does not
    // reach it. If none is set, the callback stays unset as well; if it gives no value, the index
    // reads as 0.
    if (const auto& highest = Global::Services().highestStageMainIndex) {
        s.highestClearedMainIndex = [highest] { return highest().value_or(0); };
    }
    // Made with the root and emptied before it goes (the client's looks).
    const GlobalMaster* master = &Global::Inst().Master();
    // The value is read from the master data at each call, so data replaced in the same store is
    // picked up.
    s.unlimitedStage = [master] { return master->MasterData().heartbasedata().unlimitedstage(); };
    s.serverClock = [] { return Roles().clock.ServerNow(); };
    s.findEvent = [](LobbyGNBNotificationBadge::TagEvent kind) -> const PuxEvent* {
        const PuxEventManager* registry = PuxEventManager::GetInstance();
        if (!registry) return nullptr;
        // The same scheme as FindBottomEvent, for the heart and diamond tags: a kind without a
        // case gives null.
        switch (kind) {
            case LobbyGNBNotificationBadge::TagEvent::HeartDiscount:
                return registry->GetEvent<PuxEventHeartDiscount>();
            case LobbyGNBNotificationBadge::TagEvent::HeartBonus:
                return registry->GetEvent<PuxEventHeartBonus>();
            case LobbyGNBNotificationBadge::TagEvent::HeartTimeInterval:
                return registry->GetEvent<PuxEventHeartTimeInterval>();
            case LobbyGNBNotificationBadge::TagEvent::SpotDiamond:
                return registry->GetEvent<PuxEventSpotDiamond>();
        }
        return nullptr;
    };
    s.isSavedPurchase = [](std::string_view productId, std::int32_t eventId) {
        const GlobalMyInfo* info = MyInfo();
        // As with the side menu's offers, missing player data means not purchased.
        return info && info->CheckSavedPurchaseItem(productId, eventId);
    };
    return s;
}

}  // namespace tavor
