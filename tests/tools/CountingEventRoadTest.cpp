// A counting event in the running client, over the development server: the
// lobby shows its icon with the dot of a reached step, the icon opens the
// popup, the player takes the step's reward (the server marks it and sends
// the wallet), closes the reward and leaves with the back key; a step the
// server refuses shows its error box and stays reached.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ClientHost.h"
#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "assets/text/Localization.h"
#include "engine/Engine.h"
#include "events/counting/PopupEventCounting.h"
#include "events/icons/MenuIconCounting.h"
#include "popups/events/PopupEventReward.h"
#include "support/DevGameServer.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"

namespace tavor {
namespace {

namespace devgame = test::devgame;


// Runs the client and the server on one scripted event, so each expected value follows from
// numbers fixed here. Script builds the server's side, EnterTheLobby installs it and logs the
// player in, and OpenThePopup and PressBack drive the screens as a player would. The tests then
// compare three views after each tap: the popup's reward state, the client's wallet and the
// server's counters. EnterTheLobby has to come first, because the other helpers use the icon and
// player data that exist only once the lobby is up.
class CountingEventRoadTest : public DevServerRoadFixture {
protected:
    // The map goes from a step's star count to whether its reward is taken. Progress is fixed at
    // 12, so step 10 is reached and step 30 is not. A step left out of the map is absent from the
    // progress message too, which the clear tag check relies on.
    test::DevGameServerScript Script(std::map<std::int32_t, bool> received) {
        test::DevGameServerScript script;
        script.editLogin = ClearedFirstStage;
        devgame::EventInfo stars;
        stars.set_eventid(31);
        stars.set_eventtype("CollectStars");
        // The window is built around the instant EnterTheLobby pins the server clock to: the event
        // opened a day ago, ends in six days and closes a day after that.
        stars.set_starttime(kMarch2nd2026Ms - kDayMs);
        stars.set_endtime(kMarch2nd2026Ms + 6 * kDayMs);
        stars.set_closetime(kMarch2nd2026Ms + 7 * kDayMs);
        stars.set_details(R"({"Rewards": {"10": [{"ItemType": "Coin", "Amount": 300}],
                                          "30": [{"ItemType": "Diamond", "Amount": 5}]}})");
        script.runningEvents = std::vector<devgame::EventInfo>{stars};
        devgame::EventProgressInfo progress;
        progress.set_eventid(31);
        progress.set_progress(12);
        for (const auto& [condition, taken] : received) (*progress.mutable_rewardreceivedmap())[condition] = taken;
        script.eventProgress = {progress};
        return script;
    }
    // Clock and script are set before the host starts, so the login already meets the running
    // event.
    void EnterTheLobby() {
        server->Game()->SetClockMilliseconds([] { return kMarch2nd2026Ms; });
        server->Game()->SetScript(Script({{10, false}}));
        StartHost();
        ReachTheLobbyAsThePlayer();
        ASSERT_TRUE(RunUntil([] { return Icon() != nullptr && Icon()->gameObject().activeInHierarchy(); }, 400))
            << All();
    }
    // Searches afresh on each call and gives null until the icon exists; EnterTheLobby waits for
    // it, so the tests use the result unchecked afterwards.
    static MenuIconCollectStars* Icon() { return engine::FindObjectOfType<MenuIconCollectStars>(); }
    static GlobalMyInfo& MyInfo() { return *dynamic_cast<GlobalMyInfo*>(Global::Inst().MyInfo()); }
    // The popup open with its gauge filled.
    PopupEventCollectStars* OpenThePopup() {
        // These are EXPECTs because gtest's fatal assertions need a function returning void; a
        // popup that fails to open comes back as nullptr, which the callers assert on.
        EXPECT_TRUE(Icon()->_menuButton->Click());
        EXPECT_TRUE(RunUntil([] { return Top<PopupEventCollectStars>() != nullptr; }, 200)) << All();
        PopupEventCollectStars* popup = Top<PopupEventCollectStars>();
        if (popup == nullptr) return nullptr;
        EXPECT_TRUE(RunUntil([&] { return popup->_rewards[0]->RewardState() == PuxEventRewardState::Completed; }, 200))
            << All();
        return popup;
    }
    // The cast drops any fraction of a frame and the two extra frames make up for it: a guard
    // lasting 10.5 frames becomes 10, then 12.
    void PressBack() {
        // The stack takes no back key for a moment after a popup began to open.
        RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / frameLength) + 2);
        engine::Engine::Instance().input().InjectBackKey();
    }
};

TEST_F(CountingEventRoadTest, TheIconOpensThePopupAReachedStepIsTakenAndTheBackKeyLeaves) {
    EnterTheLobby();
    EXPECT_TRUE(Icon()->_redDot->activeSelf()) << "step 10 waits to be taken";
    EXPECT_FALSE(Icon()->_clearTag->activeSelf());
    // The bar is measured against the last step, 30, not the next one to take.
    EXPECT_FLOAT_EQ(Icon()->_progressBar->value(), 12.0f / 30.0f);
    const std::int32_t coins = MyInfo().coins.Value();

    PopupEventCollectStars* popup = OpenThePopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(MyInfo().Location().Value(), proto::EVENT);
    // The event's texts in the language in use, not their labels.
    const auto eventText = [](const char* label) {
        return Localization::Inst().GetText(MS_FILE_TYPE::Popup_Event, label).Text();
    };
    const std::string detail = popup->_detailText1->text;
    // Without this check, two empty strings would compare equal below and a missing text would
    // pass.
    EXPECT_FALSE(eventText("EventCollectStarsDetail1").empty());
    EXPECT_TRUE(detail == eventText("EventCollectStarsDetail1") || detail == eventText("EventCollectStarsEndDesc1"))
        << detail;
    ASSERT_TRUE(popup->_rewards[0]->_requestRewardButton->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupEventReward>() != nullptr; }, 200)) << All();
    EXPECT_EQ(server->Game()->Stats().eventRewardsGranted, 1);
    EXPECT_TRUE(Logged("events: reward of event 31 step 10 received")) << All();
    EXPECT_EQ(MyInfo().coins.Value(), coins) << "nothing before the reward is seen";

    ASSERT_TRUE(Top<PopupEventReward>()->okButton->Click());
    ASSERT_TRUE(RunUntil([&] { return popup->_rewards[0]->RewardState() == PuxEventRewardState::Received; }, 100))
        << All();
    // Comparing the pointer shows that the same popup is back on top, not a new one, so `popup`
    // may still be used below.
    EXPECT_EQ(Top<PopupEventCollectStars>(), popup);
    ASSERT_TRUE(RunUntil([&] { return popup->_rewards[0]->_receiveEffect->activeSelf(); }, 40)) << All();
    EXPECT_EQ(MyInfo().coins.Value(), coins + 300) << "the wallet the server sent";

    // A second tap sends nothing.
    ASSERT_TRUE(popup->_rewards[0]->_requestRewardButton->Click());
    // Ten frames give a wrongly sent second claim time to reach the server's counter.
    RunUntil([] { return false; }, 10);
    EXPECT_EQ(server->Game()->Stats().eventRewardClaims, 1);

    PressBack();
    ASSERT_TRUE(RunUntil([] { return Top<PopupEventCollectStars>() == nullptr; }, 100)) << All();
    EXPECT_NE(MyInfo().Location().Value(), proto::EVENT);
    EXPECT_FALSE(Icon()->_redDot->activeSelf()) << "nothing waits once step 10 is taken";
    EXPECT_TRUE(Icon()->_clearTag->activeSelf()) << "every step the progress names is taken";
}

TEST_F(CountingEventRoadTest, AStepTheServerRefusesShowsItsErrorBoxAndStaysReached) {
    EnterTheLobby();
    // The server has the step taken meanwhile (another device).
    server->Game()->SetScript(Script({{10, true}}));
    PopupEventCollectStars* popup = OpenThePopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->_rewards[0]->_requestRewardButton->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupMsgErrorBox>() != nullptr; }, 200)) << All();
    EXPECT_EQ(Top<PopupMsgErrorBox>()->errorCode(), proto::EVENT_INVALID_REWARD_STEP_ACHIVEMENT);
    EXPECT_EQ(server->Game()->Stats().eventRewardsGranted, 0);
    ASSERT_TRUE(Top<PopupMsgErrorBox>()->okButton->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupEventCollectStars>() != nullptr; }, 100)) << All();
    // Completed means reached but not taken: the refusal must not move the step on to Received.
    EXPECT_EQ(popup->_rewards[0]->RewardState(), PuxEventRewardState::Completed);
    EXPECT_EQ(Top<PopupEventReward>(), nullptr);
}

}  // namespace
}  // namespace tavor
