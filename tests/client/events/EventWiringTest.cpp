// The continue offer's door to the registry's continue discount event: the
// event is found through its context, offered only while it runs and is
// open, and the table the offer loads stays on the event.
#include "client/events/EventWiring.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "popups/stage/results/ResultPopupServices.h"
#include "session/events/PuxEventManager.h"

namespace tavor {
namespace {

constexpr std::int64_t kStart = 1'700'000'000'000;
constexpr std::int64_t kDay = 86'400'000;

TEST(EventWiringTest, TheContinueDiscountDoorNeedsTheContextAndARunningOpenEvent) {
    PuxEventManager registry{PuxEventManager::Services{.clock = NoClock()}};
    proto::OnGoingEventSig list;
    proto::EventInfo& info = *list.add_eventinfos();
    info.set_eventid(5);
    info.set_eventtype("ContinueDiscount");
    info.set_starttime(kStart);
    info.set_endtime(kStart + kDay);
    info.set_closetime(kStart + 2 * kDay);
    registry.OnReceiveEventList(list);
    const auto during = ServerTimeFromEpochMilliseconds(kStart + 1000);
    EXPECT_EQ(OpenContinueDiscountEvent(during), nullptr) << "no context yet";

    proto::EventProgressSig progress;
    progress.add_eventinfos()->set_eventid(5);
    registry.OnReceiveEventProgress(progress);
    IContinueDiscountEvent* door = OpenContinueDiscountEvent(during);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(OpenContinueDiscountEvent(ServerTimeFromEpochMilliseconds(kStart + kDay)), nullptr) << "ended";
    EXPECT_EQ(OpenContinueDiscountEvent(std::nullopt), nullptr);

    EXPECT_FALSE(door->OnInit());
    std::map<std::int32_t, proto::InReadyGameItemBaseData> rows;
    rows[1].set_itemid(11010);
    rows[1].set_price(7);
    door->SetDiscountData(rows);
    EXPECT_TRUE(door->OnInit());
    ASSERT_TRUE(door->ContinueRow().has_value());
    EXPECT_EQ(door->ContinueRow()->price(), 7);
    EXPECT_TRUE(registry.GetEvent<PuxEventContinueDiscount>()->OnInit()) << "the table is the event's";
}

}  // namespace
}  // namespace tavor
