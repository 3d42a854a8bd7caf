// The sample time stage with items (1-7-0) played by the host's stage player
// over the development server: its ready popup offers the time stage's
// items (the extra-time item, not the extra-pills one), the play runs on
// the clock and ends in a clear, and the player goes back to the lobby.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ClientHost.h"
#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "StagePlayer.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/Global.h"
#include "engine/Engine.h"
#include "popups/stage/ready/PopupStageReady.h"

namespace tavor {
namespace {

class TimeItemsStageRoadTest : public DevServerRoadFixture {};

TEST_F(TimeItemsStageRoadTest, TheReadyPopupOffersTheTimeItemsAndThePlayRunsOnTheClockToAClear) {
    StartHost([](ClientHostOptions& o) { o.stage = "1-7-0"; });
    ASSERT_TRUE(ReachTheLobby());

    std::vector<std::int32_t> offered;
    std::int64_t timeAtPlay = -1;
    std::int64_t timeLeft = -1;
    std::int32_t playType = 0;
    auto watch = [&] {
        if (offered.empty()) {
            if (const auto* popup = engine::FindObjectOfType<PopupStageReady>()) {
                for (const auto& slot : popup->GetItemSlot()) {
                    const auto* item = slot ? slot->ItemBaseData() : nullptr;
                    if (item) offered.push_back(item->itemid());
                }
            }
        }
        const GlobalPlayInfo* play = Global::Inst().PlayInfo();
        if (!play || !play->PuxMapData || play->PuxMapData->id != "1-7-0") return;
        playType = play->PuxMapData->rule.playType;
        if (play->gameState.Value() != GameState::Play) return;
        if (timeAtPlay < 0) timeAtPlay = play->gameTime;
        timeLeft = play->gameTime;
    };
    ASSERT_TRUE(RunUntil([&] { return host->Stage() && host->Stage()->Done(); }, 60000, 0, watch)) << All();

    auto offers = [&](proto::ItemCode code) {
        return std::find(offered.begin(), offered.end(), static_cast<std::int32_t>(code)) != offered.end();
    };
    EXPECT_TRUE(offers(proto::ITEM_CODE_TIMEPLUS)) << "the extra-time item\n" << All();
    EXPECT_FALSE(offers(proto::ITEM_CODE_MOVECOUNT)) << "no extra pills on a time stage";

    EXPECT_EQ(playType, 1) << "a time stage";
    EXPECT_GT(timeAtPlay, 0) << All();
    EXPECT_GT(timeLeft, 0) << "cleared before the time ran out";
    EXPECT_LT(timeLeft, timeAtPlay) << "the clock ran while the pills were played";

    EXPECT_EQ(host->Stage()->Outcome().rfind("cleared, ", 0), 0u) << host->Stage()->Outcome() << "\n" << All();
    EXPECT_EQ(server->Game()->Stats().gameResults, 1) << All();
    EXPECT_TRUE(Logged("stage: back in the lobby")) << All();
}

}  // namespace
}  // namespace tavor
