/*
 * Runs EventRequests against a fake game server, with a real event registry and player data next
 * to it. Events and progress arrive as pushed signals that the registry listens for, then a test
 * makes a request, checks what was sent and supplies the reply. Errors end up as message boxes,
 * rewards as a popup that the test closes by hand, and several checks depend on what happens
 * before and after that close. Time comes from a clock the test sets, while delayed work needs
 * engine frames to be run.
 */
#include "session/events/EventRequests.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "engine/Engine.h"
#include "support/FakeGameServer.h"

#include "session/events/EventInfoRows.h"

namespace tavor {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Bytes = std::vector<std::uint8_t>;
using Reply = test::FakeGameServer::Reply;

using test::Info;
using test::kDay;
using test::kStart;

class EventRequestsTest : public ::testing::Test {
protected:
    // Listening has to start before the first push, since List and Progress reach the registry
    // through the server.
    void SetUp() override { registry.StartListen(server); }
    // Applies to every test here: whichever indicator was shown must have been the small one.
    void TearDown() override {
        for (INDICATOR_TYPE type : indicator.shows) EXPECT_EQ(type, INDICATOR_TYPE::MINI);
    }

    GlobalMyInfo::Services MyInfoServices() {
        GlobalMyInfo::Services s;
        s.unscaledTime = [] { return 10.0; };
        return s;
    }
    // Login state is read through the fixture at each call, so a test can change it midway. The
    // popup hook shows nothing: it keeps the items and the close callback, and a test plays the
    // player by calling closePopup. A new popup replaces the callback of the one before.
    EventRequests::Services Services() {
        EventRequests::Services s{.indicator = indicator, .clock = clock, .badges = badges};
        s.isLoggedIn = [this] { return loggedIn; };
        s.openRewardPopup = [this](const std::vector<PuxEventRewardItem>& items, std::function<void()> onClosed) {
            popups.push_back(items);
            closePopup = std::move(onClosed);
        };
        return s;
    }
    // Sends all the given events in one signal, as the list of events now going on.
    void List(std::vector<proto::EventInfo> infos) {
        proto::OnGoingEventSig sig;
        for (auto& info : infos) *sig.add_eventinfos() = std::move(info);
        server.Push(sig);
    }
    // Reports the player's count for one event. It is a separate signal from the list, so a test
    // can have an event without progress.
    void Progress(std::int32_t id, std::int32_t count) {
        proto::EventProgressSig sig;
        auto* info = sig.add_eventinfos();
        info->set_eventid(id);
        info->set_progress(count);
        server.Push(sig);
    }
    // Boxes are never closed by these tests, so the codes add up over a test and each check lists
    // the earlier ones again.
    std::vector<int> BoxCodes() const {
        std::vector<int> codes;
        for (const auto& box : boxes.OpenBoxes()) codes.push_back(box->code);
        return codes;
    }
    // The list is stored in a member so that the returned reference stays valid after the call;
    // the next call replaces it. There must be at least one request, as back() on an empty vector
    // is undefined.
    const test::FakeGameServer::SentMessage& LastRequest() {
        requests = server.Requests();
        return requests.back();
    }

    test::FakeGameServer server;
    // One second after the start of an unshifted event, so such an event is running unless a test
    // moves the clock.
    RecordingClock clock{ServerTimeFromEpochMilliseconds(kStart + 1000)};
    bool loggedIn = true;
    GlobalMaster master{"/nonexistent/tavor-event-requests-test", [] { return std::optional<std::string>(); }};
    GlobalMyInfo myInfo{master, MyInfoServices()};
    RecordingSessionUi boxes;
    PuxEventManager registry{{.clock = clock}};
    // The small spinner only: its turns, on (true) and off (false), in order.
    RecordingBusyIndicator indicator;
    RecordingNotificationBadges badges;
    std::vector<std::vector<PuxEventRewardItem>> popups;
    std::function<void()> closePopup;
    std::vector<test::FakeGameServer::SentMessage> requests;
    // Comes last because it is built from the members above and from Services(), which hands over
    // the indicator, clock and badges.
    EventRequests events{server, registry, myInfo, boxes, engine::Engine::Instance().tasks(), Services()};
};

// ---- Counting events ----

TEST_F(EventRequestsTest, ACountingRewardIsRefusedOnTheSpotWithoutItsEventProgressOrOpenTime) {
    using Ask = EventRequests::RewardAsk;
    // An unknown event and a known one without progress are refused with the same code, so the
    // first two boxes are alike.
    EXPECT_EQ(events.RequestEventReward(7, 10), Ask::Refused);  // no event
    List({Info(7, "CollectStars", R"({"Rewards": {"10": [], "30": []}})")});
    EXPECT_EQ(events.RequestEventReward(7, 10), Ask::Refused);  // no progress
    // 12 reaches the step at 10 but not the one at 30.
    Progress(7, 12);
    // Exactly the close time, which already counts as closed.
    clock.now = ServerTimeFromEpochMilliseconds(kStart + 2 * kDay);  // closed
    EXPECT_EQ(events.RequestEventReward(7, 10), Ask::Refused);
    EXPECT_THAT(BoxCodes(), ElementsAre(proto::EVENT_INVALID_EVENT_ID, proto::EVENT_INVALID_EVENT_ID,
                                        proto::EVENT_INVALID_OPEN_TIME));
    // Open but past its end: its rewards can still be taken.
    clock.now = ServerTimeFromEpochMilliseconds(kStart + kDay + 1000);
    // A step not reached answers NotReceivable, which is a different result from Refused.
    EXPECT_EQ(events.RequestEventReward(7, 30), Ask::NotReceivable) << "not reached";
    // Covers all four attempts so far: none of them got as far as the server.
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(events.RequestEventReward(7, 10), Ask::Sent);
    EXPECT_EQ(LastRequest().body, (Bytes{0x08, 0x07, 0x10, 0x0A}));  // event 7, condition 10
    EXPECT_TRUE(LastRequest().blocking);
    EXPECT_THAT(popups, IsEmpty());
}

// The reply's result code is its field 3; replies written by hand.
TEST_F(EventRequestsTest, ATakenRewardMarksItsStepAppliesItsItemsAndLaterTheWallet) {
    List({Info(7, "VirusRemoval", R"({"Rewards": {"10": [{"ItemType": "Coin", "Amount": 300}]}})")});
    Progress(7, 12);
    // A starting amount that makes the two later changes easy to tell apart.
    myInfo.SetCoinTotal(100);

    ASSERT_EQ(events.RequestEventReward(7, 10), EventRequests::RewardAsk::Sent);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Raw({0x08, 0x07, 0x10, 0x0A, 0x18, 0x91, 0x27})));  // 5009
    EXPECT_THAT(BoxCodes(), ElementsAre(proto::EVENT_INVALID_REWARD_INFO));
    // The error reply did not use up the step, so the same reward can be asked for again. The same
    // holds after the absent reply.
    ASSERT_EQ(events.RequestEventReward(7, 10), EventRequests::RewardAsk::Sent);
    ASSERT_TRUE(server.AnswerNextWith(Reply::None()));
    EXPECT_THAT(BoxCodes(), ElementsAre(proto::EVENT_INVALID_REWARD_INFO, proto::INVALID_RESPONSE));
    EXPECT_THAT(popups, IsEmpty());

    ASSERT_EQ(events.RequestEventReward(7, 10), EventRequests::RewardAsk::Sent);
    // Event 7, condition 10, the wallet: 500 coins, 80 diamonds.
    ASSERT_TRUE(server.AnswerNextWith(Reply::Raw({0x08, 0x07, 0x10, 0x0A, 0x22, 0x05, 0x08, 0xF4, 0x03, 0x10, 0x50})));
    // The registry hands out a general context; the cast gives access to the received marks of a
    // counting event and yields null for another kind.
    const auto* counted = dynamic_cast<const PuxEventCountingContext*>(registry.GetContext(7));
    ASSERT_NE(counted, nullptr);
    EXPECT_TRUE(counted->RewardReceivedMap->at(10));
    EXPECT_EQ(events.RequestEventReward(7, 10), EventRequests::RewardAsk::NotReceivable) << "taken";
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0], (std::vector<PuxEventRewardItem>{{proto::ITEM_CHARACTER_CODE_NONE, proto::ITEM_TYPE_COIN, 300}}));
    // The step is marked as taken right away, but the coins wait.
    EXPECT_EQ(myInfo.coins.Value(), 100) << "nothing until the popup closes";

    closePopup();
    // 100 held plus the 300 listed in the event's own details.
    EXPECT_EQ(myInfo.coins.Value(), 400) << "the step's own items";
    auto& engine = engine::Engine::Instance();
    // 0.2 s after the close is still short of 0.35 s, so nothing changes. The second frame brings
    // it to 0.4 s and the wallet is applied. Its 500 replaces the total and is not added to it,
    // which would give 900.
    engine.RunFrames(1, 0.2);
    EXPECT_EQ(myInfo.coins.Value(), 400);
    engine.RunFrames(1, 0.2);
    EXPECT_EQ(myInfo.coins.Value(), 500) << "the reply's wallet, 0.35 s after the close";
    EXPECT_EQ(myInfo.diamonds.Value(), 80);
}

// ---- Event world ----

TEST_F(EventRequestsTest, TheEventWorldsStateIsAskedWithoutBlockingAndAFailureIsDropped) {
    std::vector<std::string> infos;
    // The callback takes only the reply, with no error argument, so a failure has no way to reach
    // the caller. The checks below confirm that it shows no box either.
    const auto ask = [&] { events.RequestRichEventInfo([&](const proto::RichEventInfoRes& r) { infos.push_back(r.eventid()); }); };
    ask();
    EXPECT_TRUE(LastRequest().body.empty()) << "the event id is left empty";
    EXPECT_FALSE(LastRequest().blocking);
    proto::RichEventInfoRes failed;
    failed.set_error(proto::RICH_EVENT_INVALID_RESULT);
    // The id is filled in so that a failed reply passed on by mistake would appear in infos.
    failed.set_eventid("AstrineEvent");
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(failed)));
    ask();
    ASSERT_TRUE(server.AnswerNextWith(Reply::None()));
    EXPECT_THAT(infos, IsEmpty());
    EXPECT_THAT(boxes.OpenBoxes(), IsEmpty());
    ask();
    // The very same message with its error cleared is delivered, so the error code was the sole
    // reason it was dropped before.
    failed.set_error(proto::NONE);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(failed)));
    EXPECT_THAT(infos, ElementsAre("AstrineEvent"));
}

TEST_F(EventRequestsTest, StarPieceRewardsAskForTheirStepAndABonusMovesTheStepsOn) {
    proto::RichEventInfoRes held;
    // 25 main pieces reach the step at 20 but not the one at 40, which the two takeable checks
    // below confirm.
    held.set_currentusermainstarpiece(25);
    held.set_currentuserbonusstarpiece(7);
    auto* main = held.add_mainstarpiecerewardlist();
    main->set_rewardcondition(20);
    auto* coins = main->add_itemdatalist();
    coins->set_itemtype(proto::ITEM_TYPE_COIN);
    coins->set_quantity(50);
    held.add_mainstarpiecerewardlist()->set_rewardcondition(40);
    held.add_bonusstarpiecerewardlist()->set_rewardcondition(5);
    held.add_bonusstarpiecerewardlist()->set_rewardcondition(8);
    EXPECT_TRUE(IsMainStarPieceRewardTakeable(held, held.mainstarpiecerewardlist(0)));
    EXPECT_FALSE(IsMainStarPieceRewardTakeable(held, held.mainstarpiecerewardlist(1)));

    // Main step 20: its type 0 is left off the wire; a failure of any kind
    // shows the invalid-response code.
    int mainReceived = 0;
    proto::ReceiveStarPieceRewardRes refused;
    refused.set_error(proto::RICH_EVENT_INVALID_RESULT);
    // The callback is for a reward received and closed. It must not run for the refused or the
    // unanswered request.
    events.ReceiveMainStarPieceReward(held.mainstarpiecerewardlist(0), [&] { ++mainReceived; });
    const Bytes mainRequest = {0x0A, 0x0C, 'A', 's', 't', 'r', 'i', 'n', 'e', 'E', 'v', 'e', 'n', 't', 0x18, 0x14};
    EXPECT_EQ(LastRequest().body, mainRequest);
    EXPECT_TRUE(LastRequest().blocking);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(refused)));
    EXPECT_THAT(BoxCodes(), ElementsAre(proto::INVALID_RESPONSE));
    events.ReceiveMainStarPieceReward(held.mainstarpiecerewardlist(0), [&] { ++mainReceived; });
    ASSERT_TRUE(server.AnswerNextWith(Reply::None()));
    EXPECT_THAT(BoxCodes(), ElementsAre(proto::INVALID_RESPONSE, proto::INVALID_RESPONSE));
    EXPECT_EQ(mainReceived, 0);
    events.ReceiveMainStarPieceReward(held.mainstarpiecerewardlist(0), [&] { ++mainReceived; });
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(proto::ReceiveStarPieceRewardRes())));
    ASSERT_EQ(popups.size(), 1u);
    // The reply has arrived and the popup is open, but the coins and the callback both wait for
    // the close.
    EXPECT_EQ(mainReceived, 0);
    closePopup();
    EXPECT_EQ(myInfo.coins.Value(), 50);
    EXPECT_EQ(mainReceived, 1);

    // Bonus step 5: type 1; a failure shows its own code.
    auto* bonusCoins = held.mutable_bonusstarpiecerewardlist(0)->add_itemdatalist();
    bonusCoins->set_itemtype(proto::ITEM_TYPE_COIN);
    bonusCoins->set_quantity(30);
    std::vector<int> nextConditions;
    int rewardClosed = 0;
    // Used for a refusal and then for a success. It reads held by reference, so it sees the coin
    // item that was added to the bonus step just before.
    const auto takeBonus = [&] {
        events.ReceiveBonusStarPieceReward(
            held.bonusstarpiecerewardlist(0),
            [&](const proto::StarPieceReward& next) { nextConditions.push_back(next.rewardcondition()); },
            [&] { ++rewardClosed; });
    };
    takeBonus();
    const Bytes bonusRequest = {0x0A, 0x0C, 'A', 's', 't', 'r', 'i', 'n', 'e', 'E',
                                'v',  'e',  'n', 't', 0x10, 0x01, 0x18, 0x05};
    EXPECT_EQ(LastRequest().body, bonusRequest);
    EXPECT_TRUE(LastRequest().blocking);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(refused)));
    // The third code is the server's own, unlike the main steps, where the same refusal was shown
    // as an invalid response.
    EXPECT_THAT(BoxCodes(), ElementsAre(proto::INVALID_RESPONSE, proto::INVALID_RESPONSE,
                                        proto::RICH_EVENT_INVALID_RESULT));
    EXPECT_THAT(nextConditions, IsEmpty());
    takeBonus();
    proto::ReceiveStarPieceRewardRes next;
    // The reply names the step that comes next, and the first callback receives it.
    next.mutable_nextreward()->set_rewardcondition(12);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(next)));
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_THAT(nextConditions, ElementsAre(12)) << "given at once, the reward popup still open";
    EXPECT_EQ(rewardClosed, 0);
    EXPECT_EQ(myInfo.coins.Value(), 50);
    closePopup();
    // 50 from the main step plus 30 from this one.
    EXPECT_EQ(myInfo.coins.Value(), 80) << "the items go to the player when the reward popup closes";
    EXPECT_EQ(rewardClosed, 1);
}

// ---- Login bonus ----

TEST_F(EventRequestsTest, TheDailyStampBecomesTheLoginBonusProgress) {
    List({Info(30, "LoginBonus")});
    std::vector<bool> done;
    // The return value says whether a request was made; the callback later says whether the stamp
    // was received.
    const auto take = [&] { return events.ReceiveDailyLoginBonus([&](bool received) { done.push_back(received); }); };
    // Logged out, the call returns false and sends nothing. The callback is not run either, since
    // done holds just one entry after the next attempt.
    loggedIn = false;
    EXPECT_FALSE(take());
    EXPECT_TRUE(server.Requests().empty());
    loggedIn = true;

    ASSERT_TRUE(take());
    EXPECT_TRUE(LastRequest().body.empty());
    EXPECT_TRUE(LastRequest().blocking);
    ASSERT_TRUE(server.AnswerNextWith(Reply::None()));
    EXPECT_THAT(done, ElementsAre(false));
    EXPECT_THAT(BoxCodes(), ElementsAre(proto::INVALID_RESPONSE));
    // Being in the event list is not enough: the login bonus has no context until a stamp reply
    // has come in.
    EXPECT_EQ(registry.GetContext(30), nullptr);

    ASSERT_TRUE(take());
    ASSERT_TRUE(server.AnswerNextWith(Reply::Raw({0x10, 0x03, 0x18, 0x90, 0x1C})));  // stamp 3, next in 3600 s
    EXPECT_THAT(done, ElementsAre(false, true));
    // Looked up by its type this time, without the event id.
    const auto* bonus = registry.GetEventContext<PuxEventLoginBonusContext>();
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->GetCurrentIndex(), 3);
    // Two seconds more than the reply's 3600, at a clock that has not moved since.
    EXPECT_EQ(bonus->RemainTimeToNextInSec(), 3602);
    EXPECT_EQ(bonus->RemainTime(clock.now), std::chrono::seconds(3602));
    // One mailbox badge and one refresh over both attempts together, the unanswered one included.
    EXPECT_EQ(badges.Count(proto::NOTIFICATION_TYPE_MAILBOX), 1);
    EXPECT_EQ(badges.refreshes.size(), 1u);
    // One on and off pair for each request sent. The attempt while logged out turned nothing on.
    EXPECT_THAT(indicator.turns, ElementsAre(true, false, true, false));
}

// ---- Event scout ----

// The reply type is the event file's, though the request is the game-base
// file's; it has no result code. Written by hand: the group's diamond price
// 300, then diamond 250, doctor medal 40 and a character entry (ignored).
TEST_F(EventRequestsTest, TheEventScoutsPricesPerCurrencyAndNoReplyShowsThree) {
    std::vector<ScoutDiscount> prices;
    events.RequestScoutDiscount([&](const ScoutDiscount& p) { prices.push_back(p); });
    // Compared by full type name, so a request or reply type from the wrong file would fail even
    // if its bytes were alike.
    EXPECT_EQ(LastRequest().type, proto::EventScoutDiscountInfoReq::descriptor()->full_name());
    EXPECT_EQ(LastRequest().responseType, proto::EventScoutDiscountInfoRes1_3_5::descriptor()->full_name());
    EXPECT_TRUE(LastRequest().blocking);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Raw({0x0A, 0x03, 0x18, 0xAC, 0x02, 0x12, 0x05, 0x08, 0x02, 0x10,
                                                  0xFA, 0x01, 0x12, 0x04, 0x08, 0x07, 0x10, 0x28, 0x12, 0x04,
                                                  0x08, 0x05, 0x10, 0x09})));
    ASSERT_EQ(prices.size(), 1u);
    EXPECT_EQ(prices[0].scoutGroup.paycountdia(), 300);
    EXPECT_EQ(prices[0].diamond, 250);
    EXPECT_EQ(prices[0].doctorMedal, 40);
    // Each currency is optional, so a caller can tell "no discount" from a price of zero.
    EXPECT_FALSE(prices[0].coin.has_value()) << "no coin entry: no coin discount";

    events.RequestScoutDiscount([&](const ScoutDiscount& p) { prices.push_back(p); });
    ASSERT_TRUE(server.AnswerNextWith(Reply::None()));
    // Without a reply the callback is not run, so the list keeps its one entry and the player sees
    // a box.
    EXPECT_EQ(prices.size(), 1u);
    EXPECT_THAT(BoxCodes(), ElementsAre(proto::INVALID_RESPONSE));
    // The spinner is turned off after the unanswered request as well as after the good one.
    EXPECT_THAT(indicator.turns, ElementsAre(true, false, true, false));
}

}  // namespace
}  // namespace tavor
