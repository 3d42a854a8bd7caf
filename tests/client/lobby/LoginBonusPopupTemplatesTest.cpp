// The client's login bonus: the template opens by name with its fields
// wired, its skin comes from the built-in bundle "login.bonus" through the
// asset source the client installs, the skin is listed in the
// downloadable-popup table, and a claim stamps the built-in card.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "Event.pb.h"
#include "assets/bundle/BuiltInAssets.h"
#include "assets/resources/BundleAssetSource.h"
#include "client/lobby/LoginBonusPopupTemplates.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "platform/preferences/MemoryPreferenceStore.h"
#include "platform/preferences/PreferenceStore.h"
#include "popups/loginbonus/PopupLoginBonus.h"
#include "roles/NotificationBadges.h"
#include "roles/Clock.h"
#include "roles/Connection.h"
#include "support/FakeGameServer.h"
#include "ui/popup/PopupHooks.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/MsgBoxTemplates.h"

namespace tavor::test {
namespace {

// Runs the login bonus popup against the built-in skin and a fake server, for a 7-day and a 14-day
// card. SetUp resets the engine and installs process-wide parts (preferences, asset source, loader
// hook), which TearDown takes out again. A test builds an event with MakeEvent, registers the
// templates with Services, which point into the fixture, and only then gets the stack. From there
// frames are run by hand: the popup sends its claim, the test answers it, and further frames play
// the stamping.
class LoginBonusPopupTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        platform::SetPreferences(std::make_shared<platform::MemoryPreferenceStore>());
        SetAssets(std::make_shared<BundleAssetSource>(BundleAssetSource::Mode::BuiltInOnly));
        // The hook reports the bundle loader as ready, and the subscription is kept in a field so
        // that TearDown can dispose of it.
        ready = PopupHooks::bundleLoaderReady.Install([] { return true; });
        // This comes after the engine reset, so the message boxes land in the resources of the
        // engine the test goes on to use.
        RegisterMessageBoxTemplates(Eng().resources());
    }
    void TearDown() override {
        ready.Dispose();
        PopupHooks::ResetForTests();
        engine::Engine::ResetForTests();
        SetAssets(nullptr);
        platform::SetPreferences(nullptr);
    }
    static engine::Engine& Eng() { return engine::Engine::Instance(); }

    // Builds the event the way the server would send it, with its card as JSON in the details, and
    // parses it. For two days the details hold a MaxStampCount of 2 and Rewards with the keys "1"
    // and "2", ten coins each. The event runs from 0 to 86400000 ms, and the fixture's clock
    // stands at 3600000, one hour in.
    void MakeEvent(int days) {
        std::string rewards;
        for (int d = 1; d <= days; ++d) {
            // The inner parentheses matter: they make the right side a std::string first, and
            // without them two plain character pointers would be added, which does not compile.
            // The comma goes before each day but the first, so the JSON has no trailing one.
            rewards += (d > 1 ? "," : "") + ("\"" + std::to_string(d) + "\": [{\"ItemId\": 0, \"ItemType\": \"Coin\", " +
                                             "\"Amount\": 10}]");
        }
        proto::EventInfo info;
        info.set_eventid(3);
        info.set_eventtype("LoginBonus");
        info.set_starttime(0);
        info.set_endtime(86400000);
        info.set_closetime(86400000);
        info.set_details("{\"MaxStampCount\": " + std::to_string(days) + ", \"Rewards\": {" + rewards + "}}");
        event = std::move(PuxEvent::Parse(info)).Value().event;
        // The context must carry the same id as the event, since eventOf finds the event by it.
        context.EventId = 3;
    }

    // The services hold references and pointers to the fixture's fields, so a popup that uses them
    // must not outlive the fixture.
    PopupLoginBonus::Services Services() {
        // The templates are under test here, not the sounds or the indicator.
        PopupLoginBonus::Services s{
            .indicator = NoBusyIndicator(), .connection = connection, .badges = badges, .skin = {.sounds = NoSounds(), .clock = clock, .account = NoAccount()}};
        s.loginBonusContext = [this] { return &context; };
        // Gives null for another id and also before MakeEvent has run, when there is no event to
        // compare with.
        s.eventOf = [this](std::int32_t id) -> const PuxEvent* { return event && event->EventId == id ? event.get() : nullptr; };
        s.server = &server;

        return s;
    }

    PopupManager* MakeStack() {
        PopupManager* stack = PopupManager::Inst();
        Eng().RunFrames(1);
        return stack;
    }

    // Counts the claim requests in all that was sent so far. The server is a field that SetUp does
    // not renew, so a caller compares with an earlier count instead of expecting a fixed number.
    std::size_t Claims() const {
        std::size_t n = 0;
        for (const auto& m : server.Sent()) n += m.As<proto::ReceiveDailyLoginBonusEventReq>() ? 1 : 0;
        return n;
    }

    engine::Subscription ready;
    FakeGameServer server;
    std::unique_ptr<PuxEvent> event;
    PuxEventLoginBonusContext context;
    RecordingNotificationBadges badges;
    RecordingConnection connection;
    RecordingClock clock{ServerTimeFromEpochMilliseconds(3600000)};
};

TEST_F(LoginBonusPopupTemplatesTest, TheSkinIsABuiltInAssetListedInTheDownloadablePopupTable) {
    // A table the host loaded keeps its entries.
    Eng().resources().AddText(PopupManager::DownloadablePopupAssetBundleTableFilename, R"({"shop_banner": "popup.shop"})");
    // Registered after the host's table was added, so the skin's entry has to be merged into it;
    // the shop_banner lookup below fails if the table is replaced instead.
    RegisterLoginBonusPopupTemplates(Eng().resources(), [this] { return Services(); });
    PopupManager* stack = MakeStack();
    EXPECT_TRUE(stack->IsDownloadablePopupAsset("login_bonus_normal"));
    EXPECT_EQ(stack->GetBundleNameOfDownloadablePopupAsset("login_bonus_normal"), std::string("login.bonus"));
    EXPECT_EQ(stack->GetBundleNameOfDownloadablePopupAsset("shop_banner"), std::string("popup.shop"));

    engine::GameObject* asset = LoadBuiltInAsset<engine::GameObject*>(BuiltInAssetPath("login.bonus", "login_bonus_normal"));
    ASSERT_NE(asset, nullptr);
    auto* skin = asset->GetComponent<LoginBonusSkinPack>();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->skinType, LoginBonusSkinPack::ESkinType::Normal);
    EXPECT_TRUE(skin->titleText && skin->eventPeriodText && skin->informationText);
    ASSERT_TRUE(skin->transDays_7 && skin->transDays_14);
    // One skin serves both card lengths, so both layouts must be complete, with exactly 7 and 14
    // stamp views. The stamp index is printed on failure to tell which view lacks a part.
    for (const auto& [layout, days] : {std::pair{skin->transDays_7, 7}, std::pair{skin->transDays_14, 14}}) {
        const auto views = layout->GetComponentsInChildren<LoginBonusStampView>(true);
        ASSERT_EQ(static_cast<int>(views.size()), days);
        for (const LoginBonusStampView* view : views) {
            EXPECT_TRUE(view->itemImage && view->quantityText && view->heartTimeHolder && view->checkMark &&
                        view->footprint && view->footprintBack && view->checkEffect && view->footprintEffect &&
                        view->goOpenNextReward)
                << view->stampIndex;
            EXPECT_NE(view->goOpenNextReward->GetComponent<engine::Animation>(), nullptr);
            EXPECT_FALSE(view->openNextRewardClip.empty());
        }
    }
    // Registering again keeps the one skin and the one entry.
    RegisterLoginBonusSkins(Eng().resources());
    // The same pointer as before shows that the second registration did not put a new skin in
    // place of the first.
    EXPECT_EQ(LoadBuiltInAsset<engine::GameObject*>(BuiltInAssetPath("login.bonus", "login_bonus_normal")), asset);
}

TEST_F(LoginBonusPopupTemplatesTest, ThePopupOpensByNameLoadsTheBuiltInSkinAndStampsTheCard) {
    struct Case {
        int days;
        bool week;
    };
    for (const Case c : {Case{7, true}, Case{14, false}}) {
        SCOPED_TRACE(c.days);
        // Tearing down and setting up by hand gives each case a fresh engine and stack inside one
        // test. The fixture's other fields live on, which is why claims are counted from before
        // and the badges are cleared at the end of the loop.
        TearDown();
        SetUp();
        MakeEvent(c.days);
        // One stamp is already on the card, so today's claim is for the second.
        context.Progress = 1;
        const std::size_t before = Claims();
        RegisterLoginBonusPopupTemplates(Eng().resources(), [this] { return Services(); });
        PopupManager* stack = MakeStack();
        stack->Open("PopupLoginBonus", {}, {}, true, POPUP_DEPTH::OVER_THE_TUTORIAL);
        Eng().RunFrames(3, 0.1);
        auto* popup = stack->GetActivePopup<PopupLoginBonus>();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->viewTrans && popup->exitButton && popup->closeButtonScale);
        LoginBonusSkinPack* pack = popup->loadedPack();
        ASSERT_NE(pack, nullptr) << "the built-in skin did not load";
        // The skin hangs under the popup's own view transform, so it moves and goes with the
        // popup.
        EXPECT_EQ(pack->transform().parent(), popup->viewTrans.Get());
        EXPECT_EQ(pack->transDays_7->activeSelf(), c.week);
        ASSERT_EQ(static_cast<int>(pack->pack().size()), c.days);
        // The exit button stays locked while the claim is open. It is free again only in the
        // checks after the answer and the stamping frames.
        EXPECT_FALSE(popup->exitButton->interactable);
        // Exactly one claim went out on opening, without any click.
        ASSERT_EQ(Claims(), before + 1);

        proto::ReceiveDailyLoginBonusEventRes res;
        res.set_receivedstampindex(2);
        res.set_remaintimetonextinsec(3600);
        ASSERT_TRUE(server.AnswerNextWith(FakeGameServer::Reply::Of(res)));
        // 25 frames of 0.1 s give 2.5 s for the answer to arrive and the stamp to play out before
        // the result is checked.
        Eng().RunFrames(25, 0.1);
        EXPECT_EQ(context.Progress, 2);
        EXPECT_EQ(badges.refreshes,
                  std::vector<std::vector<proto::NotificationType>>{{proto::NOTIFICATION_TYPE_MAILBOX}});
        // The stamp list counts from 0 and the server from 1: received stamp 2 is entry 1, and
        // entry 2 is the third day, which now shows the next-reward mark.
        EXPECT_TRUE(pack->pack()[1]->checkEffect->activeSelf());
        EXPECT_TRUE(pack->pack()[2]->goOpenNextReward->activeSelf());
        EXPECT_TRUE(popup->exitButton->interactable);
        popup->exitButton->Click();
        Eng().RunFrames(3, 0.1);
        EXPECT_EQ(stack->GetActivePopup<PopupLoginBonus>(), nullptr);
        // Without this the second case would find two refreshes where one is expected.
        badges = RecordingNotificationBadges{};
    }
}

}  // namespace
}  // namespace tavor::test
