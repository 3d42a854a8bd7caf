// The top bar's heart-shop tag: a discount outranks a bonus and an interval
// event, and no tag shows below the stage from which hearts are spent.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "Event.pb.h"
#include "engine/Engine.h"
#include "proto/rules/PuxEvent.h"
#include "ui/navigation/LobbyGNBNotificationBadge.h"
#include "ui/widgets/Reddot.h"

namespace tavor {
namespace {

using Kind = LobbyGNBNotificationBadge::TagEvent;

// Lies between the start and end times that OpenEvent sets (1.6 and 1.8 trillion milliseconds), so
// those events are running at this moment.
const ServerTime kNow = ServerTimeFromEpochMilliseconds(1'700'000'000'000);

// Builds an event through the real parser. Returns null if the parser refuses the message, which
// findEvent would then report as no event.
std::unique_ptr<PuxEvent> OpenEvent(const char* type) {
    proto::EventInfo info;
    info.set_eventid(3);
    info.set_eventtype(type);
    info.set_starttime(1'600'000'000'000);
    info.set_endtime(1'800'000'000'000);
    info.set_closetime(1'800'000'000'000);
    auto parsed = PuxEvent::Parse(info);
    return parsed ? std::move(parsed->event) : nullptr;
}

// The badge's services are static and their lambdas capture the fixture, so TearDown must clear
// them before the fixture goes away.
class LobbyGNBNotificationBadgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::GameObject* object = engine::Engine::Instance().CreateObject("Tags");
        badge = object->AddComponent<LobbyGNBNotificationBadge>();
        badge->heartShopTag =
            engine::Engine::Instance().CreateObject("Heart", &object->transform())->AddComponent<ReddotBalloon>();
        // Hidden at first, so a visible tag is the badge's own doing.
        badge->heartShopTag->SetActive(false);
        LobbyGNBNotificationBadge::Services s;
        s.highestClearedMainIndex = [this] { return highest; };
        // Equal to the default of highest: a player exactly at stage 10 already sees tags, and 9
        // is the first value that hides them.
        s.unlimitedStage = [] { return 10; };
        s.serverClock = [] { return std::optional<ServerTime>(kNow); };
        // Looks in the map at call time, so a test can add an event and call SetUnexposed(false)
        // again to have the tag chosen anew. The map keeps ownership.
        s.findEvent = [this](Kind kind) -> const PuxEvent* {
            auto it = events.find(kind);
            return it == events.end() ? nullptr : it->second.get();
        };
        // Reports nothing as already purchased, so no event is held back on that account.
        s.isSavedPurchase = [](std::string_view, std::int32_t) { return false; };
        LobbyGNBNotificationBadge::SetServices(s);
    }
    void TearDown() override {
        LobbyGNBNotificationBadge::SetServices({});
        engine::Engine::ResetForTests();
    }
    bool HeartTagShown() const { return badge->heartShopTag->gameObject().activeSelf(); }

    LobbyGNBNotificationBadge* badge = nullptr;
    std::int32_t highest = 10;
    std::map<Kind, std::unique_ptr<PuxEvent>> events;
};

TEST_F(LobbyGNBNotificationBadgeTest, ADiscountOutranksABonusWhichOutranksAnIntervalEvent) {
    events[Kind::HeartTimeInterval] = OpenEvent("HeartTimeInterval");
    badge->SetUnexposed(false);
    EXPECT_TRUE(HeartTagShown());
    EXPECT_EQ(badge->heartShopTag->tag(), ReddotBase::TAG_TYPE::Event);

    // The interval event stays in the map, so the change of tag shows rank and not mere presence.
    // The discount below is added on top of both in the same way.
    events[Kind::HeartBonus] = OpenEvent("HeartBonus");
    badge->SetUnexposed(false);
    EXPECT_EQ(badge->heartShopTag->tag(), ReddotBase::TAG_TYPE::Bonus);

    events[Kind::HeartDiscount] = OpenEvent("HeartDiscount");
    badge->SetUnexposed(false);
    EXPECT_EQ(badge->heartShopTag->tag(), ReddotBase::TAG_TYPE::Sale);

    badge->SetUnexposed(true);
    EXPECT_FALSE(HeartTagShown()) << "unexposed hides the tag";
    badge->SetUnexposed(false);
    EXPECT_TRUE(HeartTagShown()) << "and shows it again at once";
}

TEST_F(LobbyGNBNotificationBadgeTest, BelowTheUnlimitedStageNoHeartTagShows) {
    events[Kind::HeartDiscount] = OpenEvent("HeartDiscount");
    events[Kind::HeartBonus] = OpenEvent("HeartBonus");
    // One below the stage: neither event gives a tag. Raising it to 10 with the same events shows
    // one.
    highest = 9;
    badge->SetUnexposed(false);
    EXPECT_FALSE(HeartTagShown());
    highest = 10;
    badge->SetUnexposed(false);
    EXPECT_TRUE(HeartTagShown());
}

}  // namespace
}  // namespace tavor
