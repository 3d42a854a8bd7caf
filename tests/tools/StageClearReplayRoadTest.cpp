// A first clear replayed on the world map in the running client, over the
// development server serving the sample content as scripts/run starts it:
// the host's --stage plays the stage from a new player's lobby and, back on
// the map, watches its replay to the lobby's entry checks. On the way the
// download lesson (past stage 1-3-1) opens the data-download screen, which
// the player answers; past stage 10 the promotion notices show and are
// closed. A next stage in a chapter the map does not show takes the map
// there, as after a chapter clear.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ClientHost.h"
#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "StagePlayer.h"
#include "app/play/SingleGameInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "engine/Engine.h"
#include "world/lobby/LobbyWorld.h"
#include "world/map/LobbyCharacter.h"
#include "world/map/LobbyWorldMap.h"
#include "world/map/chapters/LobbyChapter.h"
#include "world/map/nodes/LobbyStageBase.h"

namespace tavor {
namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kDownloadTutorial = 20400;

struct ReplayCase {
    const char* name;
    const char* stage;
    // The chapter the map shows once the replay is over, and the stage the
    // map character is moved to (none: no next stage to move to).
    std::int32_t chapterShown;
    const char* marker;
    // The log lines of the replay, in order, from the lobby's return on.
    std::vector<std::string> inOrder;
    bool noticesShown;
};

void PrintTo(const ReplayCase& c, std::ostream* out) { *out << c.name; }

class StageClearReplayRoadTest : public DevServerRoadFixture, public ::testing::WithParamInterface<ReplayCase> {
protected:
    void SetUp() override {
        LoginRoadFixture::SetUp();
        serverOptions.contentFolder = fs::path(TAVOR_SOURCE_RESOURCE_DIR) / "content";
        server.emplace(serverOptions);
        ASSERT_TRUE(server->Start());
    }
    static const SingleGameInfo* Single() {
        const auto* my = dynamic_cast<const GlobalMyInfo*>(Global::Inst().MyInfo());
        return my ? &my->singleGameInfo : nullptr;
    }
    static LobbyStageBase* NodeOf(const std::string& stage) {
        for (LobbyStageBase* node : engine::FindObjectsOfType<LobbyStageBase>()) {
            const auto& data = node->StageData();
            if (data && data->mapInfo && data->mapInfo->id == stage) return node;
        }
        return nullptr;
    }
};

TEST_P(StageClearReplayRoadTest, TheFirstClearIsReplayedOnTheMapToTheEntryChecks) {
    const ReplayCase& c = GetParam();
    StartHost([&](ClientHostOptions& o) { o.stage = c.stage; });
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(RunUntil([&] { return host->Stage() && host->Stage()->Done(); }, 6000)) << All();

    EXPECT_EQ(host->Stage()->Missing(), std::vector<std::string>{}) << All();
    EXPECT_EQ(host->Stage()->Outcome().rfind("cleared", 0), 0u) << host->Stage()->Outcome();
    EXPECT_EQ(FirstOutOfOrder(c.inOrder, LineOf("stage: exit on PopupGameResultClear")), "") << All();
    EXPECT_EQ(Count("lobby: entry checks done"), 2) << "the first visit's and the replay's\n" << All();

    // The map as the player sees it at the end.
    auto* world = engine::FindObjectOfType<LobbyWorld>();
    ASSERT_TRUE(world != nullptr && world->worldMap != nullptr);
    const LobbyChapter* shown = world->worldMap->CurrentChapter();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->ChapterNumber(), c.chapterShown);
    EXPECT_TRUE(world->IsOpenedDrestleNotice()) << "the nodes take taps again";
    if (c.marker != nullptr) {
        const LobbyStageBase* marked = NodeOf(c.marker);
        const LobbyCharacter* marker = world->worldMap->character;
        ASSERT_TRUE(marked != nullptr && marker != nullptr) << All();
        EXPECT_TRUE(marker->IsShow());
        EXPECT_LT((marker->transform().position() - marked->transform().position()).magnitude(), 1.0f);
        ASSERT_TRUE(Single() != nullptr && Single()->userStage && Single()->userStage->mapInfo);
        EXPECT_EQ(Single()->userStage->mapInfo->id, c.marker);
    }

    // The download was the player's: answered, done and counted by the server.
    EXPECT_EQ(FirstOutOfOrder({"stage: continue on PopupDataDownloadWithTips", "data download: done, 100%",
                               "stage: closed PopupDataDownloadWithTips", "tutorial: 20400 ended"}),
              "")
        << All();
    ASSERT_TRUE(RunUntil([&] { return server->Game()->Stats().tutorialCompletions.count(kDownloadTutorial) > 0; },
                         200))
        << All();
    EXPECT_EQ(server->Game()->Stats().contentRewardsReceived, 1) << "the download's reward claimed";
    EXPECT_EQ(Logged("promotion IMPORTANT_NOTICE: 1002, key 1 (closed)"), c.noticesShown) << All();
}

INSTANTIATE_TEST_SUITE_P(
    Stages, StageClearReplayRoadTest,
    ::testing::Values(
        // 1-4-0's next stage is 1-5-0 on the same chapter: its node lights
        // and the character moves onto it.
        ReplayCase{"NextStageInTheSameChapter",
                   "1-4-0",
                   1,
                   "1-5-0",
                   {"stage: lobby replay: node 1-4-0 shows ", "lobby: sequence OnStageClear",
                    "stage: lobby replay: node 1-5-0 lit", "stage: lobby replay: marker on 1-5-0",
                    "stage: lobby replay: entry checks done"},
                   false},
        // 1-7-0's next stage is chapter 2's 1-21-0: the map moves there to
        // light it and put the character on it; no notices below stage 11.
        ReplayCase{"NextStageInTheNextChapter",
                   "1-7-0",
                   2,
                   "1-21-0",
                   {"stage: lobby replay: node 1-7-0 shows ", "lobby: sequence OnStageClear",
                    "world map: chapter 2 shown", "stage: lobby replay: node 1-21-0 lit",
                    "stage: lobby replay: marker on 1-21-0", "tutorial: 20400 started", "tutorial: 20091 ended",
                    "tutorial: 40000 ended", "lobby: entry check CoCheckBonusStageReadyPopup",
                    "stage: lobby replay: entry checks done"},
                   false},
        // 1-21-0 has no next stage: the checks follow its stars, and their
        // notices are closed.
        ReplayCase{"NoNextStage",
                   "1-21-0",
                   2,
                   nullptr,
                   {"lobby: sequence OnStageClear",
                    "tutorial: 20400 started", "lobby: entry check OnShowDrestleNotices",
                    "promotion IMPORTANT_NOTICE: 1002, key 1 (closed)", "promotion LOBBY: 1002, key 2 (closed)",
                    "stage: lobby replay: entry checks done"},
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavor
