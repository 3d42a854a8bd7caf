// The mission notice: which views show which targets, its text and the
// swallowed back key.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/play/GlobalPlayInfo.h"
#include "popups/stage/pause/PopupGameMissionNotice.h"
#include "roles/Texts.h"
#include "stage/missions/PuxGameMissionBlock.h"
#include "support/FakeGameServer.h"
#include "support/StageMapBuilder.h"
#include "ui/popup/MsgBoxFixture.h"
#include "ui/util/GamePopupHelper.h"

namespace tavor::test {
namespace {

// Builds a mission notice from a registered prefab template, opens it for a given map through
// GamePopupHelper and checks what it displays. A test sets up its map, and any mission text in
// playInfo, before it calls Show, which opens the popup, runs a frame and hands back the active
// notice. The views are then read directly: either the single view is shown or the list views are,
// and Shown turns the list into short strings. The last test also sends a back key and closes the
// notice through the helper.
class MissionNoticeTest : public MsgBoxFixture {
protected:
    void SetUp() override {
        MsgBoxFixture::SetUp();
        playInfo = std::make_unique<GlobalPlayInfo>(server);
        engine().resources().RegisterTemplate("Prefabs/Common/PopupGameMissionNotice", [this](engine::Transform* parent) {
            auto* go = engine::GameObject::Create("PopupGameMissionNotice", parent);
            // Kept inactive until the text, the block views and the services are set, so nothing
            // that runs on activation meets a half-filled notice.
            go->SetActive(false);
            auto* notice = go->AddComponent<PopupGameMissionNotice>();
            notice->textMission = engine::GameObject::Create("Text", &go->transform())->AddComponent<engine::Text>();
            for (int i = 0; i < 3; ++i)
                notice->missionBlocks.push_back(
                    PuxGameMissionBlock::MakeWidget("Block" + std::to_string(i), &go->transform()));
            notice->singleMissionBlock = PuxGameMissionBlock::MakeWidget("Single", &go->transform());
            PopupGameMissionNotice::Services s{.texts = texts};
            s.playInfo = playInfo.get();
            notice->SetServices(std::move(s));
            go->SetActive(true);
            return go;
        });
    }
    void TearDown() override {
        // Undoes SetUp in reverse: playInfo was made after the base fixture was ready, so it goes
        // before the base is torn down.
        playInfo.reset();
        MsgBoxFixture::TearDown();
    }

    PopupGameMissionNotice* Show(MapInfo map) {
        // The popup's arguments share ownership of the map, so it can outlive this call.
        auto shared = std::make_shared<const MapInfo>(std::move(map));
        GamePopupHelper::OpenMissionNotice(*shared, PopupGameMissionNotice::Args{shared});
        Frame();
        return Active<PopupGameMissionNotice>();
    }
    // "type:count" of each shown block view, in view order.
    static std::vector<std::string> Shown(const PopupGameMissionNotice& notice) {
        std::vector<std::string> out;
        // Hidden views are skipped, so the result doesn't tell which position a shown view holds.
        // The first number is the mission type, not the block type.
        for (const auto& view : notice.missionBlocks)
            if (view->IsShown())
                out.push_back(std::to_string(view->missionType()) + ":" + std::to_string(view->missionCount()));
        return out;
    }
    static MapInfo::MissionBlock Entry(proto::BlockType type, std::int32_t count) {
        MapInfo::MissionBlock b;
        b.blockType = type;
        b.colorType = proto::COLOR_TYPE_RED;
        b.count = count;
        return b;
    }

    // Declared before playInfo, which is built on it, so the server is also destroyed after it.
    FakeGameServer server;
    std::unique_ptr<GlobalPlayInfo> playInfo;
    RecordingTexts texts;
};

TEST_F(MissionNoticeTest, OneTargetUsesTheSingleViewOnly) {
    StageMapBuilder b(3, 2);
    b.Rows({"R..", ".B."});
    b.Mission(proto::MISSION_TYPE_ALL_VIRUS);
    // The expected count is the sum of both numbers: 2 on the map + 3 regenerated = 5.
    b.Map().mapVirusCount = 2;
    b.Map().regenVirusCount = 3;
    PopupGameMissionNotice* notice = Show(b.Build());
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(Shown(*notice).empty());
    ASSERT_TRUE(notice->singleMissionBlock->IsShown());
    EXPECT_EQ(notice->singleMissionBlock->missionType(), proto::MISSION_TYPE_ALL_VIRUS);
    EXPECT_EQ(notice->singleMissionBlock->missionCount(), 5);
    // No mission text was set in playInfo, so the virus text is used, and it reads as its key.
    EXPECT_EQ(notice->textMission->text, "Popup_StageReady.Mission_Virus");
}

TEST_F(MissionNoticeTest, SeveralTargetsFillTheViewsInOrderSkippingEmptyCoinAndBulbMissions) {
    StageMapBuilder b(3, 3);
    b.Cell(0, 0, proto::BLOCK_TYPE_GIMMICK_MISSION_DOOR);
    b.Cell(2, 1, proto::BLOCK_TYPE_GIMMICK_MISSION_DOOR);
    b.Mission(proto::MISSION_TYPE_BIG_COIN);
    b.Mission(proto::MISSION_TYPE_OPEN_DOOR);
    b.Mission(proto::MISSION_TYPE_TURN_ON_LIGHT_BULB);
    b.Mission(proto::MISSION_TYPE_SELECT_VIRUS, {Entry(proto::BLOCK_TYPE_VIRUS, 0), Entry(proto::BLOCK_TYPE_VIRUS, -1)});
    // A text set here wins over the default mission text, unlike on a tutorial stage.
    playInfo->singleMissionInfo = "Break them all";
    PopupGameMissionNotice* notice = Show(b.Build());
    ASSERT_NE(notice, nullptr);
    // Big coins and bulbs have nothing to count; the door counts its two
    // cells; the count-0 entry is left out and -1 shows 0.
    EXPECT_EQ(Shown(*notice), (std::vector<std::string>{"5:2", "1:0"}));
    EXPECT_FALSE(notice->singleMissionBlock->IsShown());
    EXPECT_EQ(notice->textMission->text, "Break them all");
}

TEST_F(MissionNoticeTest, ATutorialStageAlwaysReadsTheVirusMissionAndTheBackKeyIsSwallowed) {
    StageMapBuilder b(3, 2);
    b.Type(proto::GAME_MAP_TYPE_TUTORIAL, 1);
    b.Mission(proto::MISSION_TYPE_ALL_VIRUS);
    // Set so that the test can tell that the tutorial stage ignores it.
    playInfo->singleMissionInfo = "Break them all";
    PopupGameMissionNotice* notice = Show(b.Build());
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->textMission->text, "Popup_StageReady.Mission_Virus");
    Frame(12);  // past the stack's back-key guard
    // True means the key was handled, yet the notice must still be open a frame later.
    EXPECT_TRUE(stack->OnBackButtonClicked());
    Frame();
    EXPECT_NE(Active<PopupGameMissionNotice>(), nullptr);
    // A default map is enough to close the notice; it needn't be the one it was opened with.
    GamePopupHelper::CloseMissionNotice(MapInfo{});
    Frame();
    EXPECT_EQ(Active<PopupGameMissionNotice>(), nullptr);
}

}  // namespace
}  // namespace tavor::test
