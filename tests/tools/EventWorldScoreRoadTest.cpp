// An event-world stage's score panel over the development server: a player
// past the world's first two stages taps node 3 in the event world and
// plays it; in play the panel shows the stage's star-piece missions (each
// row uncleared, with its text) where a normal stage shows the star gauge,
// and the clear leads back to the world.
#include <gtest/gtest.h>

#include <string>

#include "ClientHost.h"
#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "StagePlayer.h"
#include "engine/Engine.h"
#include "popups/stage/ready/views/StarPieceSetter.h"
#include "stage/score/PuxsGameScore.h"

namespace tavor {
namespace {

class EventWorldScoreRoadTest : public DevServerRoadFixture {
protected:
    void SetUp() override {
        serverOptions.startAt = "6-3-0";
        DevServerRoadFixture::SetUp();
    }
};

struct SeenRows {
    bool seen = false;
    StarPieceSetter::Location location = StarPieceSetter::Location::NONE;
    int uncleared = 0;
    int cleared = 0;
    int withText = 0;
    bool gauge = false;
};

SeenRows LookAtTheScorePanel() {
    SeenRows seen;
    auto* score = engine::FindObjectOfType<PuxsGameScore_EventWorld>();
    if (!score) return seen;
    seen.gauge = engine::FindObjectOfType<PuxsGameScoreGauge>() != nullptr;
    auto* setter = score->gameObject().GetComponentInChildren<StarPieceSetter>(true);
    if (!setter || !setter->KeptMapInfo()) return seen;
    seen.seen = true;
    seen.location = setter->KeptLocation();
    for (const auto& ref : setter->_desc) {
        const StarPieceMissionDesc* row = ref.Get();
        if (!row) continue;
        const bool normal = row->_normal && row->_normal->activeSelf();
        const bool cleared = row->_cleared && row->_cleared->activeSelf();
        seen.uncleared += normal ? 1 : 0;
        seen.cleared += cleared ? 1 : 0;
        for (const auto& text : row->_descriptions)
            if (text && text->gameObject().activeInHierarchy() && !text->text.empty()) {
                ++seen.withText;
                break;
            }
    }
    return seen;
}

TEST_F(EventWorldScoreRoadTest, ThePanelShowsTheStagesStarPieceMissionsInPlay) {
    StartHost([](ClientHostOptions& o) { o.stage = "6-3-0"; });
    ASSERT_TRUE(ReachTheLobby());
    SeenRows inPlay;
    const auto watch = [&] {
        if (!inPlay.seen && Logged("state Play")) inPlay = LookAtTheScorePanel();
    };
    ASSERT_TRUE(RunUntil([&] { return host->Stage() && host->Stage()->Done(); }, 60000, 0, watch)) << All();
    ASSERT_TRUE(inPlay.seen) << "no star-piece rows on the event world's score panel\n" << All();
    EXPECT_EQ(inPlay.location, StarPieceSetter::Location::POPUP_INGAME);
    EXPECT_EQ(inPlay.uncleared, 3) << "the stage's three missions, none cleared yet";
    EXPECT_EQ(inPlay.cleared, 0);
    EXPECT_EQ(inPlay.withText, 3);
    EXPECT_FALSE(inPlay.gauge) << "an event-world stage has no star gauge";
    EXPECT_EQ(host->Stage()->Outcome().rfind("cleared, ", 0), 0u) << host->Stage()->Outcome() << "\n" << All();
    EXPECT_TRUE(Logged("stage: tapped the node of 6-3-0")) << All();
    EXPECT_TRUE(Logged("stage: back in the event world")) << All();
}

}  // namespace
}  // namespace tavor
