// The lobby's side menu (notice taps, the my-position button beside the
// icon column, the special-offer icon and its countdown), the bottom menu's
// tags and shop button, and the world-map profile picture.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Event.pb.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "proto/rules/PuxEvent.h"
#include "roles/NotificationBadges.h"
#include "roles/Clock.h"
#include "roles/Popups.h"
#include "roles/Scenes.h"
#include "roles/Sounds.h"
#include "roles/Tutorials.h"
#include "support/EngineTimeClock.h"
#include "ui/widgets/Reddot.h"
#include "world/lobby/LobbyBottomMenu.h"
#include "world/lobby/LobbyMenu.h"
#include "world/lobby/ProfileIcon_World.h"

namespace tavor {
namespace {

using namespace std::chrono_literals;

// 14 November 2023, 22:13:20 UTC. The expiry texts in the countdown tests are worked out from this
// moment.
const ServerTime kBase = ServerTimeFromEpochMilliseconds(1'700'000'000'000);

// Builds the side menu on an engine with just a root object. The recorders stand in for its
// services, and the two notice callbacks are kept so that a test can play the SDK's answers in any
// order.
class LobbyMenusTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        root = engine::Engine::Instance().CreateObject("Lobby");
    }
    void TearDown() override { engine::Engine::ResetForTests(); }

    // Adds the RectTransform that UI parts need for their layout, so callers add only the
    // component under test.
    static engine::GameObject* Child(const char* name, engine::GameObject& parent) {
        engine::GameObject* object = engine::Engine::Instance().CreateObject(name, &parent.transform());
        object->AddComponent<engine::RectTransform>();
        return object;
    }
    // A tenth of a second per frame by default: ten frames make one second, which the refresh
    // tests below count on.
    void Frames(int n, double delta = 0.1) { engine::Engine::Instance().RunFrames(n, delta); }

    // The menu with its icon column, offer icon and my-position button.
    LobbyMenu* MakeMenu() {
        engine::GameObject* object = Child("LobbyMenu", *root);
        auto* menu = object->AddComponent<LobbyMenu>();
        menu->notice = object->AddComponent<engine::Button>();
        menu->PlaceHolder = Child("PlaceHolder", *object);
        engine::GameObject* offerObj = Child("Offer", *menu->PlaceHolder);
        menu->specialOffersButton = offerObj->AddComponent<MenuIconSpecialOffers>();
        menu->specialOffersButton->txtTimer = offerObj->AddComponent<engine::Text>();
        // The icon starts hidden, so a test that finds it active knows the menu showed it.
        offerObj->SetActive(false);
        engine::GameObject* myPos = Child("MyPos", *object);
        menu->myPos = myPos->AddComponent<LobbyMyPosButton>();
        LobbyMenu::Services s{
            .sounds = sounds, .clock = clock, .player = player, .popups = popups, .badges = badges, .tutorials = tutorials};
        // Records whether the notice was forced and holds on to the callback; nothing is reported
        // until the test calls it.
        s.showImportantNotice = [this](bool force, GlobalDrestle::OnDrestleEventCallback done) {
            noticeShown.push_back(force);
            noticeDone = std::move(done);
        };
        s.showBannerList = [this](GlobalDrestle::OnDrestleEventCallback done) {
            ++bannerLists;
            bannersDone = std::move(done);
        };
        s.hasSpecialOfferLobbyIcon = [this] { return offerShows; };
        s.iconOffer = [this] { return offer; };
        // Returns the file and label names followed by a pattern with four places. The finished
        // text then shows both which entry was asked for and which numbers went in.
        s.menuText = [](std::string_view file, std::string_view label) {
            return std::string(file) + "/" + std::string(label) + " {0}d {1}:{2}:{3}";
        };
        menu->SetServices(s);
        return menu;
    }

    engine::GameObject* root = nullptr;
    RecordingClock clock;
    RecordingSounds sounds;
    RecordingPlayerData player;
    RecordingPopups popups;
    RecordingNotificationBadges badges;
    std::vector<bool> noticeShown;
    GlobalDrestle::OnDrestleEventCallback noticeDone;
    int bannerLists = 0;
    GlobalDrestle::OnDrestleEventCallback bannersDone;
    RecordingTutorials tutorials;
    bool offerShows = false;
    std::optional<proto::SpecialOfferBundleProductData> offer;
};

// The first tap comes with no server time. It is refused without a sound and without setting the
// last-tap time, so it cannot delay the first tap that counts.
TEST_F(LobbyMenusTest, NoticeTapsNeedMoreThanThreeSecondsBetweenThemAndAServerClock) {
    LobbyMenu* menu = MakeMenu();
    menu->OnClickNotice();
    EXPECT_TRUE(noticeShown.empty()) << "no server clock, no tap";
    EXPECT_FALSE(menu->lastClickedNoticeClock);

    struct Case {
        std::chrono::milliseconds gap;
        bool second;
    };
    EXPECT_TRUE(sounds.played.empty()) << "a refused tap is silent";
    // A gap of exactly 3000 ms is still refused and 3100 ms is accepted, so the limit itself is
    // not enough. The last-tap time is cleared in each round, which makes the first tap pass and
    // leaves the gap to decide the second.
    for (const Case c : {Case{3000ms, false}, Case{3100ms, true}}) {
        noticeShown.clear();
        sounds.played.clear();
        clock.now = kBase + 1h;
        menu->lastClickedNoticeClock.reset();
        menu->OnClickNotice();
        clock.now = *clock.now + c.gap;
        menu->OnClickNotice();
        EXPECT_EQ(noticeShown.size(), c.second ? 2u : 1u) << c.gap.count() << " ms";
        // One sound for each notice shown: the refused second tap in the 3000 ms round adds
        // neither.
        EXPECT_EQ(sounds.Keys(), std::vector<std::string>(noticeShown.size(), "SOUND_COMMON.SFX_Button_in01"));
        EXPECT_EQ(noticeShown.front(), true) << "the important notice is forced";
    }
    // A refused tap does not move the last accepted one.
    clock.now = kBase;
    // The last tap stays at kBase after a refusal two seconds later. If refusals moved it, a
    // player who kept tapping would push the wait ahead of himself without end.
    menu->lastClickedNoticeClock = kBase;
    clock.now = kBase + 2s;
    menu->OnClickNotice();
    EXPECT_EQ(menu->lastClickedNoticeClock, kBase);
}

// While the important notice or a news banner shows, the player is at the
// notice; a dismissal works the location out again, and the banners follow
// the notice once it is gone, whether it was dismissed or failed.
TEST_F(LobbyMenusTest, TheNoticeAndItsBannersAreThePlayersLocationWhileTheyShow) {
    using Code = GlobalDrestle::EResultCode;
    // Plays the callbacks by hand, first the usual way with Shown then Dismissed, and then as
    // failures. Locations counts entries to the notice and restores counts returns, so the two can
    // be followed separately.
    LobbyMenu* menu = MakeMenu();
    clock.now = kBase + 1h;
    menu->OnClickNotice();
    ASSERT_TRUE(noticeDone);

    noticeDone(Code::Shown);
    EXPECT_EQ(player.locations, std::vector<proto::UserLocationCode>{proto::NOTICE});
    EXPECT_EQ(player.restores, 0);
    EXPECT_EQ(bannerLists, 0) << "the banners wait for the notice";

    noticeDone(Code::Dismissed);
    EXPECT_EQ(player.restores, 1);
    ASSERT_EQ(bannerLists, 1);
    // The banner reports the notice location again because the dismissal before it had already
    // restored the player's own.
    bannersDone(Code::Shown);
    EXPECT_EQ(player.locations, (std::vector<proto::UserLocationCode>{proto::NOTICE, proto::NOTICE}));
    bannersDone(Code::Dismissed);
    EXPECT_EQ(player.restores, 2);

    // The kept callback is called again without a new tap. Nothing was shown this time, so there
    // is no location to leave: restores stays at 2 while the banner list opens a second time.
    noticeDone(Code::Failed);
    bannersDone(Code::Failed);
    EXPECT_EQ(bannerLists, 2) << "a failed notice still opens the banners";
    EXPECT_EQ(player.locations.size(), 2u) << "nothing shown, the location stays";
    EXPECT_EQ(player.restores, 2);
}

TEST_F(LobbyMenusTest, AColumnOfFiveIconsKeepsTheMyPositionButtonOffTheRightEdge) {
    LobbyMenu* menu = MakeMenu();
    // The button needs no world for the question where it may stand, so it is started with none.
    menu->myPos->OnStart(nullptr);
    // Three icons and the offer icon make four children. The offer icon is hidden but still
    // counts, as the assertion below shows.
    for (int i = 0; i < 3; ++i) Child("Icon", *menu->PlaceHolder);
    ASSERT_EQ(menu->PlaceHolder->transform().childCount(), 4);
    menu->ShowMyPosButton(true, false);
    EXPECT_TRUE(menu->IsMyPosButtonShown()) << "four icons leave room on the right";

    Child("Icon", *menu->PlaceHolder);
    // The second argument picks the left edge. With five children the right edge is refused but
    // the left is still allowed, where the anchor's x of 0 confirms the side.
    menu->ShowMyPosButton(true, false);
    EXPECT_FALSE(menu->IsMyPosButtonShown());
    menu->ShowMyPosButton(true, true);
    EXPECT_TRUE(menu->IsMyPosButtonShown()) << "the left edge is free";
    EXPECT_EQ(menu->myPos->RectTransform()->anchorMin.x, 0.0f);
}

TEST_F(LobbyMenusTest, TheCountdownWritesDaysHoursMinutesAndSecondsWithTwoDigits) {
    // Days are taken out first and the hours are what remains: 26 h 3 min 4 s becomes 1 day and 2
    // hours. A negative rest is written as zeros, so an offer just past its end shows no minus
    // signs.
    EXPECT_EQ(MenuIconSpecialOffers::CountdownArguments(24h + 2h + 3min + 4s),
              (std::vector<std::string>{"01", "02", "03", "04"}));
    EXPECT_EQ(MenuIconSpecialOffers::CountdownArguments(std::chrono::seconds(-5)),
              (std::vector<std::string>{"00", "00", "00", "00"}));

    LobbyMenu* menu = MakeMenu();
    clock.now = kBase;
    offer.emplace();
    offer->set_expiredat("2023-11-16T00:16:24Z");  // 1 d 2 h 3 min 4 s after kBase
    // Writes the text straight away, without waiting for a frame.
    menu->specialOffersButton->PresentTimer();
    EXPECT_EQ(menu->specialOffersButton->txtTimer->text, "Popup_Shop/TimeLimit 01d 02:03:04");

    // Past its end the countdown empties and the icon hides.
    menu->specialOffersButton->gameObject().SetActive(true);
    // The offer ends 26 h 3 min 4 s after kBase, so 27 hours is almost an hour past it. The icon
    // was made active above because it starts hidden; otherwise its being hidden at the end would
    // prove nothing.
    clock.now = kBase + 27h;
    menu->specialOffersButton->UpdateTimer();
    EXPECT_EQ(menu->specialOffersButton->txtTimer->text, "");
    EXPECT_FALSE(menu->specialOffersButton->gameObject().activeSelf());
}

// The offer is there and has time left from the beginning, so the tutorial is the only thing that
// keeps the icon away.
TEST_F(LobbyMenusTest, TheSpecialOfferIconWaitsForTheVersusTutorial) {
    LobbyMenu* menu = MakeMenu();
    clock.now = kBase;
    offer.emplace();
    offer->set_expiredat("2023-11-16T00:16:24Z");
    offerShows = true;
    menu->RefreshSpecialOfferButton();
    EXPECT_FALSE(menu->specialOffersButton->gameObject().activeSelf());
    // The menu's one-second refresh does not show it either.
    menu->StartTask(menu->OnStart(nullptr));
    // Three seconds, time enough for several of the menu's refreshes.
    Frames(30);
    EXPECT_FALSE(menu->specialOffersButton->gameObject().activeSelf());
    // Cleared by the manager only: the login's table decides.
    tutorials.clearedByManager = {LobbyMenu::DemoMultiOpen};
    // Eleven frames are 1.1 seconds, so at least one refresh falls within them.
    Frames(11);
    EXPECT_FALSE(menu->specialOffersButton->gameObject().activeSelf());

    // The same tutorial, now entered in the login's table, brings the icon out at the next refresh
    // with no further call from the test.
    tutorials.clearedInLoginTable = {LobbyMenu::DemoMultiOpen};
    Frames(11);
    EXPECT_TRUE(menu->specialOffersButton->gameObject().activeSelf());
    offerShows = false;
    Frames(11);
    EXPECT_FALSE(menu->specialOffersButton->gameObject().activeSelf()) << "hidden within a second of its end";
}

// ---- Bottom menu ----

std::unique_ptr<PuxEvent> Event(const char* type, ServerTime start, ServerTime end) {
    // Makes the event from its message through PuxEvent::Parse, so that it gets the class that
    // belongs to its type. End and close are the same moment here, and a message that does not
    // parse gives a null pointer.
    proto::EventInfo info;
    info.set_eventid(7);
    info.set_eventtype(type);
    const auto ms = [](ServerTime t) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
    };
    info.set_starttime(ms(start));
    info.set_endtime(ms(end));
    info.set_closetime(ms(end));
    auto parsed = PuxEvent::Parse(info);
    return parsed ? std::move(parsed->event) : nullptr;
}

// Adds the bottom menu to the side menu's fixture. Its clock moves with the engine's frames, so
// event starts and ends are reached by running frames and not by setting a time.
class LobbyBottomMenuTest : public LobbyMenusTest {
protected:
    // The server clock runs with the game clock.
    EngineTimeClock gameClock{kBase};
    // The object stays inactive until buttons, tag and services are in place, because the menu
    // looks for its events when it starts. A test that wants an event seen at the start therefore
    // sets it before this call.
    LobbyBottomMenu* MakeBottomMenu() {
        engine::GameObject* object = Child("LobbyBottomMenu", *root);
        object->SetActive(false);
        auto* menu = object->AddComponent<LobbyBottomMenu>();
        menu->btnShop = Child("Shop", *object)->AddComponent<engine::Button>();
        engine::GameObject* scout = Child("Scout", *object);
        menu->btnScout = scout->AddComponent<engine::Button>();
        menu->reddotScout = Child("Tag", *scout)->AddComponent<ReddotBalloon>();
        menu->btnBuddy = Child("Buddy", *object)->AddComponent<engine::Button>();
        menu->btnMulti = Child("Multi", *object)->AddComponent<engine::Button>();
        menu->btnStage = Child("Stage", *object)->AddComponent<engine::Button>();
        LobbyBottomMenu::Services s{
            .sounds = sounds, .clock = gameClock, .scenes = scenes, .popups = popups, .badges = badges};
        // Hands out plain pointers to events the test owns, and null for any kind that has none.
        // Setting priceDown or probUp later changes the answer of the next search only.
        s.findEvent = [this](LobbyBottomMenu::TagEvent kind) -> const PuxEvent* {
            if (kind == LobbyBottomMenu::TagEvent::ScoutPriceDown) return priceDown.get();
            if (kind == LobbyBottomMenu::TagEvent::ScoutProbUp) return probUp.get();
            return nullptr;
        };
        s.setGameMode = [this](proto::GameMode mode) { modes.push_back(mode); };
        menu->SetServices(s);
        object->SetActive(true);
        return menu;
    }
    bool ScoutTagShown(const LobbyBottomMenu& menu) const { return menu.reddotScout->gameObject().activeSelf(); }

    std::unique_ptr<PuxEvent> priceDown;
    std::unique_ptr<PuxEvent> probUp;
    RecordingScenes scenes;
    std::vector<proto::GameMode> modes;
};

// The price-down runs for the whole test so that it could claim the tag at any moment; the
// probability-up is added later and takes it over.
TEST_F(LobbyBottomMenuTest, TheScoutTagShowsSaleForAPriceDownAndEventForAProbabilityUpWhoseEndHidesIt) {
    priceDown = Event("ScoutPriceDown", kBase - 1h, kBase + 1h);
    LobbyBottomMenu* menu = MakeBottomMenu();
    Frames(1);
    ASSERT_TRUE(menu->IsStarted());
    EXPECT_TRUE(ScoutTagShown(*menu));
    EXPECT_EQ(menu->reddotScout->tag(), ReddotBase::TAG_TYPE::Sale);

    // Both open: the probability-up decides; its end hides the tag while
    // the price-down still runs.
    probUp = Event("ScoutProbUp", kBase - 1h, kBase + 5s);
    // The new event was set after the menu had started, so the choice of tag is made anew by hand.
    menu->StartEvent();
    EXPECT_TRUE(ScoutTagShown(*menu));
    EXPECT_EQ(menu->reddotScout->tag(), ReddotBase::TAG_TYPE::Event);
    // The first frame and these forty make 4.1 seconds, short of the end at 5. Twenty more reach
    // 6.1 seconds, past it.
    Frames(40);
    EXPECT_TRUE(ScoutTagShown(*menu));
    Frames(20);
    EXPECT_FALSE(ScoutTagShown(*menu));
    // Confirms that the price-down is still open at that time, so the tag went because the
    // probability-up ended and the menu did not fall back to Sale.
    ASSERT_TRUE(priceDown->IsOpen(kBase + 6s));
}

TEST_F(LobbyBottomMenuTest, AScoutEventThatStartsLaterShowsItsTagOnTheFirstFrameAfterItsStart) {
    // A quarter second adds up without rounding: seven frames reach 1.75 s, and the eighth reaches
    // exactly the start at 2 s. The tag must appear on that frame and not one later.
    priceDown = Event("ScoutPriceDown", kBase + 2s, kBase + 1h);
    LobbyBottomMenu* menu = MakeBottomMenu();
    // Frames of a quarter second: the start is reached on the eighth.
    Frames(1, 0.25);
    EXPECT_FALSE(ScoutTagShown(*menu));
    Frames(6, 0.25);
    EXPECT_FALSE(ScoutTagShown(*menu));
    Frames(1, 0.25);
    EXPECT_TRUE(ScoutTagShown(*menu));
    EXPECT_EQ(menu->reddotScout->tag(), ReddotBase::TAG_TYPE::Sale);
}

TEST_F(LobbyBottomMenuTest, TheShopButtonComesBackOnEveryCloseAndOnlyAResultRefreshesTheBadges) {
    LobbyBottomMenu* menu = MakeBottomMenu();
    Frames(1);
    // NONE stands for a close without a result and FORCE for one with a result. The button is
    // blocked while the shop is open and must be freed by both, or the shop could not be opened
    // again.
    for (const POPUP_RESULT_ID result : {POPUP_RESULT_ID::NONE, POPUP_RESULT_ID::FORCE}) {
        badges.refreshes.clear();
        sounds.played.clear();
        ASSERT_TRUE(menu->btnShop->Click());
        ASSERT_EQ(popups.TopPopupName(), "PopupShop");
        EXPECT_EQ(sounds.Keys(), std::vector<std::string>{"SOUND_COMMON.SFX_Button_in01"});
        EXPECT_FALSE(menu->btnShop->interactable);
        ASSERT_TRUE(popups.CloseTopPopup(result));
        EXPECT_TRUE(menu->btnShop->interactable) << static_cast<int>(result);
        // Even a close with a result refreshes just the three badges named below, not all of them.
        EXPECT_EQ(badges.allRefreshes, 0);
        if (result == POPUP_RESULT_ID::NONE) {
            EXPECT_TRUE(badges.refreshes.empty());
        } else {
            EXPECT_EQ(badges.refreshes, (std::vector<std::vector<proto::NotificationType>>{
                                     {proto::NOTIFICATION_TYPE_MISSION, proto::NOTIFICATION_TYPE_MAILBOX,
                                      proto::NOTIFICATION_TYPE_SHOP}}));
        }
    }
}

// A tap on the shop closes the shop already open and opens it anew; a tap
// on the scout or buddy button opens nothing while that popup is on top.
TEST_F(LobbyBottomMenuTest, ATapOpensItsPopupOnceAndNotAgainOverItself) {
    // Rows name their button through a pointer to member, so one loop can press each of them on
    // the same menu.
    struct Row {
        const char* name;
        engine::Button* LobbyBottomMenu::*button;
        std::string onTop;
        std::vector<std::string> opened;
        bool shopForceClosed;
    };
    // The opened column includes the popup that was already on top. Shop over shop therefore lists
    // two, the first closed with FORCE, while scout or buddy over itself lists one. The scout row
    // with another popup below shows that only its own popup stops it.
    const std::vector<Row> rows = {
        {"shop", &LobbyBottomMenu::btnShop, "", {"PopupShop"}, false},
        {"shop over the shop", &LobbyBottomMenu::btnShop, "PopupShop", {"PopupShop", "PopupShop"}, true},
        {"scout", &LobbyBottomMenu::btnScout, "PopupFriend", {"PopupFriend", "ScoutPopup"}, false},
        {"scout over the scout", &LobbyBottomMenu::btnScout, "ScoutPopup", {"ScoutPopup"}, false},
        {"buddy", &LobbyBottomMenu::btnBuddy, "", {"BuddyPopup"}, false},
        {"buddy over the buddy", &LobbyBottomMenu::btnBuddy, "BuddyPopup", {"BuddyPopup"}, false},
    };
    LobbyBottomMenu* menu = MakeBottomMenu();
    Frames(1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        popups.opened.clear();
        // Puts the popup on the stack without a tap, so the button is still free when it is
        // pressed.
        if (!row.onTop.empty()) popups.Push(row.onTop);
        ASSERT_TRUE((menu->*row.button)->Click());
        EXPECT_EQ(popups.Names(), row.opened);
        // Looks at the first popup of the row only: a forced close is expected just where the shop
        // replaces itself. The empty check comes first because front on an empty list is not
        // allowed.
        EXPECT_EQ(!popups.opened.empty() && popups.opened.front().result == POPUP_RESULT_ID::FORCE,
                  row.shopForceClosed);
        // Whatever opened closes, so the button takes taps again.
        while (popups.CloseTopPopup(POPUP_RESULT_ID::NONE)) {
        }
    }
}

// Both taps are made before the checks, so each list also shows the order: versus first, then
// stage, with one mode and one scene move for each tap.
TEST_F(LobbyBottomMenuTest, TheVersusAndStageButtonsSetTheirModeAndSwitchToTheirLobby) {
    LobbyBottomMenu* menu = MakeBottomMenu();
    Frames(1);
    ASSERT_TRUE(menu->btnMulti->Click());
    ASSERT_TRUE(menu->btnStage->Click());
    EXPECT_EQ(modes, (std::vector<proto::GameMode>{proto::GAME_MODE_MULTI, proto::GAME_MODE_SINGLE}));
    EXPECT_EQ(scenes.moves, (std::vector<SCENE_TYPE>{SCENE_TYPE::PuxmMainScene, SCENE_TYPE::LobbyScene}));
}

// ---- Profile picture ----

TEST_F(LobbyMenusTest, TheWorldProfilePictureLoadsOnlySecureAddressesAndKeepsTheDefaultColourOfAnAssistant) {
    engine::GameObject* object = Child("Profile", *root);
    auto* icon = object->AddComponent<ProfileIcon_World>();
    icon->imgProfile = Child("Picture", *object)->AddComponent<engine::Image>();
    icon->imgProfileBack = Child("Back", *object)->AddComponent<engine::Image>();
    icon->imgRemoteProfile = Child("Remote", *object)->AddComponent<RemoteRawImage>();
    // A colour unlike white, so that the last check can tell the default from the white set before
    // it.
    icon->defaultColor = engine::Color{0.2f, 0.4f, 0.6f, 1.0f};

    // A secure address gives way to the remote picture (not fetched here:
    // the remote image is left out).
    RemoteRawImage* remote = icon->imgRemoteProfile;
    // Without the remote part nothing can be fetched, yet the local picture is still switched off.
    // That shows the secure address was taken as remote, and the part is put back for the checks
    // that follow.
    icon->imgRemoteProfile = nullptr;
    icon->SetGameCharacterThumbnail("https://pictures.example/me.png");
    EXPECT_FALSE(icon->imgProfile->enabled());
    icon->imgRemoteProfile = remote;

    // An address without encryption and a text that is neither an address nor a code end the same
    // way: the local picture comes back on, after the step above switched it off, and the saved
    // address stays empty.
    for (const char* text : {"http://pictures.example/me.png", "not-a-code"}) {
        icon->SetGameCharacterThumbnail(text);
        EXPECT_TRUE(icon->imgProfile->enabled()) << text;
        EXPECT_EQ(icon->imgRemoteProfile->savedUrl, "") << text << ": nothing is fetched";
    }
    // The picture of a social account goes through a different method and must keep the same rule
    // for plain addresses.
    icon->SetSnsProfileThumbnail("http://pictures.example/me.png");
    EXPECT_TRUE(icon->imgProfile->enabled());
    EXPECT_EQ(icon->imgRemoteProfile->savedUrl, "");

    // Set to white first, so that the match with defaultColor below can only come from the call in
    // between.
    icon->imgProfileBack->color = engine::Color::white();
    icon->SetGameCharacterThumbnail("1003");
    EXPECT_EQ(icon->imgProfileBack->color, icon->defaultColor);
}

}  // namespace
}  // namespace tavor
