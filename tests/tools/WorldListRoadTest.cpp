// The lobby's world list over the development server, as a player uses it:
// a tap on the side menu's navigation button opens the list on the
// player's world (world 1 at the bottom, world 2 above it), a tap on
// chapter 2 moves the map there and closes the list; opened again, the
// back key closes it with its animation. The server answers the world
// list's hidden-stage reward claim from the player's record.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ClientHost.h"
#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "client/ClientAssembly.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "session/BrisaNet.h"
#include "support/DevGameServer.h"
#include "world/lobby/LobbyMenu.h"
#include "world/lobby/LobbyWorld.h"
#include "world/lobby/NaviWorldList.h"
#include "world/lobby/WorldListScrollerController.h"
#include "world/lobby/WorldListSlotView.h"
#include "world/map/LobbyWorldMap.h"
#include "world/map/chapters/ChapterListSlotView.h"
#include "world/map/chapters/LobbyChapter.h"

namespace tavor {
namespace {

class WorldListRoadTest : public DevServerRoadFixture {
protected:
    static GlobalMyInfo* MyInfo() { return dynamic_cast<GlobalMyInfo*>(Global::Inst().MyInfo()); }
    static LobbyWorld* World() { return engine::FindObjectOfType<LobbyWorld>(); }
    static NaviWorldList* List() { return engine::FindObjectOfType<NaviWorldList>(); }
    static LobbyChapter* Chapter() { return World() && World()->worldMap ? World()->worldMap->CurrentChapter() : nullptr; }
    static bool TakesTaps() {
        return World() && World()->IsOpenedDrestleNotice() && Chapter() && Chapter()->IsInitComplete() &&
               !Global::Inst().Indicator().IsShow();
    }
    static engine::Button* NavigationButton() {
        auto* menu = engine::FindObjectOfType<LobbyMenu>();
        if (!menu) return nullptr;
        for (engine::Transform* child : menu->transform().children())
            if (child->gameObject().name() == "Navigation") return child->gameObject().GetComponent<engine::Button>();
        return nullptr;
    }
    // The shown row view of world w.
    static WorldListSlotView* RowOf(std::int32_t w) {
        WorldListScrollerController* list = List() ? List()->listController : nullptr;
        if (!list) return nullptr;
        for (int i = 0; i < static_cast<int>(list->_data.size()); ++i) {
            const auto* row = dynamic_cast<const WorldListScrollerData*>(list->_data[i].get());
            if (row && row->worldIndex == w) return list->ViewOfRow(i);
        }
        return nullptr;
    }
    bool OpenByTap() {
        engine::Button* button = NavigationButton();
        if (!button || !button->Click()) return false;
        if (!RunUntil([] { return List()->IsOpen() && RowOf(1) != nullptr; }, 200)) return false;
        // The rows bind their taps when they start, the frame after.
        host->RunFrame(frameLength);
        return true;
    }
};

TEST_F(WorldListRoadTest, ATapOpensTheListAChapterTapMovesTheMapAndTheBackKeyCloses) {
    test::DevGameServerScript script;
    script.editLogin = ClearedFirstStage;
    server->Game()->SetScript(script);
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(RunUntil(TakesTaps, 2000)) << All();
    ASSERT_EQ(Chapter()->ChapterNumber(), 1);
    ASSERT_NE(List(), nullptr);
    EXPECT_FALSE(List()->IsOpen());

    ASSERT_TRUE(OpenByTap()) << All();
    EXPECT_EQ(MyInfo()->Location().Value(), proto::WORLD_NAVIGATION);
    // The sample map: world 1 (chapters 1, 2) under world 2 (chapter 3),
    // under the event world's row.
    const auto& rows = List()->listController->_data;
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_NE(dynamic_cast<const EventWorldListScrollerData*>(rows[1].get()), nullptr);
    WorldListSlotView* world1 = RowOf(1);
    ASSERT_NE(world1, nullptr);
    EXPECT_EQ(world1->worldIndex->text, "World 1");
    ChapterListSlotView* chapter1 = world1->SlotOfChapter(1);
    ChapterListSlotView* chapter2 = world1->SlotOfChapter(2);
    ASSERT_NE(chapter1, nullptr);
    ASSERT_NE(chapter2, nullptr);
    EXPECT_EQ(chapter1, world1->chapterSlots.back()) << "the lowest chapter in the bottom slot";
    EXPECT_EQ(chapter1->chapterNumber->text, "Chapter 1");
    EXPECT_EQ(chapter2->chapterNumber->text, "Chapter 2");
    // The portrait marks the player's chapter.
    engine::GameObject* myPos = List()->listController->myPosButton;
    ASSERT_NE(myPos, nullptr);
    EXPECT_TRUE(myPos->activeSelf());
    EXPECT_EQ(myPos->transform().parent(), &chapter1->transform());

    // Chapter 2: the map moves there, then the list closes at once.
    ASSERT_TRUE(chapter2->button->Click());
    ASSERT_TRUE(RunUntil([] { return Chapter() && Chapter()->ChapterNumber() == 2 && !List()->IsOpen(); }, 600))
        << All();
    EXPECT_TRUE(Logged("world map: chapter 2 shown")) << All();
    EXPECT_FALSE(List()->IsClosing());
    EXPECT_NE(MyInfo()->Location().Value(), proto::WORLD_NAVIGATION);
    ASSERT_TRUE(RunUntil([] { return !Global::Inst().Indicator().IsShow(); }, 200)) << All();

    // Opened again, the back key closes it with its animation.
    ASSERT_TRUE(OpenByTap()) << All();
    engine::Engine::Instance().input().InjectBackKey();
    host->RunFrame(frameLength);
    EXPECT_TRUE(List()->IsClosing()) << All();
    ASSERT_TRUE(RunUntil([] { return !List()->IsOpen() && !List()->IsClosing(); }, 100)) << All();
    EXPECT_NE(MyInfo()->Location().Value(), proto::WORLD_NAVIGATION);
    EXPECT_EQ(OpenPopups(), 0u) << "the back key went to the list, not to the exit offer\n" << All();
    EXPECT_EQ(host->client()->Seams().Missing(), std::vector<std::string>{}) << All();
}

// The server's side of the hidden-stage claim: a cleared hidden stage whose
// reward is still due pays the script's rewards once; a second claim, a
// world without a record and one whose hidden stage is not cleared are
// refused.
TEST_F(WorldListRoadTest, TheServerPaysAClearedHiddenStagesRewardOnce) {
    test::DevGameServerScript script;
    script.editLogin = ClearedFirstStage;
    // The player's record: world 1's hidden stage cleared, its reward due;
    // world 2 open, its hidden stage not cleared.
    script.editNewPlayer = [](test::devgame::GameLoginRes& player) {
        auto& worlds = *player.mutable_progressstate()->mutable_singleprogressstate()->mutable_worldmap();
        worlds[1].set_hiddenstageclear(true);
        worlds[2].set_worldindex(2);
        worlds[2].set_open(true);
    };
    server->Game()->SetScript(script);
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(RunUntil(TakesTaps, 2000)) << All();

    const auto claim = [&](std::int32_t world) {
        std::optional<proto::HiddenStageRewardRes> answer;
        bool answered = false;
        proto::HiddenStageRewardReq req;
        req.set_worldindex(world);
        Global::Inst().Server().Request<proto::HiddenStageRewardRes>(
            req,
            [&](std::optional<proto::HiddenStageRewardRes> res) {
                answered = true;
                answer = std::move(res);
            },
            false);
        EXPECT_TRUE(RunUntil([&] { return answered; }, 200)) << All();
        return answer;
    };
    const auto paid = claim(1);
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->error(), proto::NONE);
    ASSERT_EQ(paid->rewardlist_size(), 1);
    EXPECT_EQ(paid->rewardlist(0).itemid(), proto::ITEM_CODE_MUSHROOM);
    EXPECT_EQ(paid->rewardlist(0).quantity(), 2);
    EXPECT_TRUE(paid->has_propertydata());
    // The second claim of world 1 is refused: the record kept the reward.
    struct Row {
        std::int32_t world;
        proto::ErrorCode error;
    };
    for (const Row row : {Row{1, proto::ALREADY_RECEIVED_REWARD}, Row{2, proto::NOT_CLEARED_STAGE},
                          Row{3, proto::NOT_OPENED_WORLD}}) {
        const auto res = claim(row.world);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->error(), row.error) << "world " << row.world;
        EXPECT_EQ(res->rewardlist_size(), 0);
    }
    const auto stats = server->Game()->Stats();
    EXPECT_EQ(stats.hiddenRewardClaims, 4);
    EXPECT_EQ(stats.hiddenRewardsGiven, 1);
}

}  // namespace
}  // namespace tavor
