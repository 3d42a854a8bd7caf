// Pausing in the running stage scene over the development server: a box
// raised in play pauses the game on the server and its close resumes it,
// and an in-game item slot the player cannot pay for refuses with the
// diamond box.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/scene/GlobalScene.h"
#include "client/ClientAssembly.h"
#include "client/stage/StageSceneBuilder.h"
#include "stage/hud/PuxsPanelPlay.h"
#include "stage/items/PuxsGameActiveItemSlot.h"
#include "support/DevGameServer.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"

namespace tavor {
namespace {

class PauseRoadTest : public DevServerRoadFixture {
protected:
    // From the lobby into the stage's play.
    bool PlayStage(const std::string& id) {
        StartHost();
        if (!ReachTheLobby()) return false;
        MapInfo chosen;
        chosen.id = id;
        auto map = std::make_shared<MapInfo>(chosen);
        auto* myInfo = dynamic_cast<GlobalMyInfo*>(Global::Inst().MyInfo());
        if (!myInfo) return false;
        myInfo->singleGameInfo.selectedMapInfo = map;
        GlobalPlayInfo* play = Global::Inst().PlayInfo();
        play->gameMode.SetValue(proto::GAME_MODE_SINGLE);
        play->PuxMapData = map;
        Global::Inst().Scene().GoToScene(SCENE_TYPE::PuxsGameScene);
        return RunUntil([this] { return State() == GameState::Play; }, 2000);
    }
    GameState State() const { return Global::Inst().PlayInfo()->gameState.Value(); }
    test::DevGameServerStats Stats() { return server->Game()->Stats(); }
    // GamePause {true} and {false} received.
    int Pauses() { return Stats().pauseSignals - Stats().resumeSignals; }
    int Resumes() { return Stats().resumeSignals; }

};

TEST_F(PauseRoadTest, ABoxRaisedInPlayPausesTheGameAndItsCloseResumesIt) {
    ASSERT_TRUE(PlayStage("1-1-0")) << All();
    PopupManager* stack = PopupManager::Inst();
    ASSERT_NE(stack, nullptr);
    PopupMsgBox::Args args;
    args.Message = "A word in the middle of play";
    stack->Open<PopupMsgBox>(std::move(args));
    ASSERT_TRUE(RunUntil([&] { return Pauses() == 1; }, 400)) << server->Summary() << All();
    EXPECT_EQ(State(), GameState::Pause);
    EXPECT_EQ(Resumes(), 0);

    stack->Close<PopupMsgBox>();
    ASSERT_TRUE(RunUntil([&] { return Resumes() == 1; }, 400)) << server->Summary() << All();
    EXPECT_EQ(State(), GameState::Play);
    EXPECT_EQ(Pauses(), 1);
    EXPECT_EQ(host->client()->Seams().Missing(), std::vector<std::string>{}) << All();
}

// The sample stage's in-game items cost diamonds the new player does not
// have. The slots stay locked until the item tutorials are cleared; the
// test opens the first one as such a tutorial would.
TEST_F(PauseRoadTest, AnUnaffordableInGameItemShowsNotEnoughDiamonds) {
    ASSERT_TRUE(PlayStage("1-1-0")) << All();
    StageSceneParts* parts = StageSceneParts::Current();
    ASSERT_NE(parts, nullptr);
    const auto& slots = parts->Panel()->activeItemSlots;
    ASSERT_FALSE(slots.empty());
    auto* slot = dynamic_cast<PuxsGameActiveItemSlot*>(slots[0]);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->ItemCode(), proto::ITEM_CODE_ONE_BLOCK_DEL);
    EXPECT_EQ(slot->ItemCount(), 0);
    EXPECT_EQ(slot->textItemCount->text, "+");
    EXPECT_EQ(slot->PropertyType(), proto::DIAMOND);
    EXPECT_GT(slot->Price(), 0);
    EXPECT_TRUE(slot->IsLocked());

    slot->SetLock(false);
    ASSERT_TRUE(slot->useItemButton->Click());
    PopupMsgBox* box = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (box = PopupManager::Inst()->GetActivePopup<PopupMsgBox>()) != nullptr; }, 200))
        << All();
    const std::string expected = box->GetMessage(MS_FILE_TYPE::Base_Error, "NotEnoughDiamonds");
    EXPECT_FALSE(expected.empty());
    EXPECT_NE(expected, "NotEnoughDiamonds");
    EXPECT_NE(box->messageText->text.find(expected), std::string::npos) << box->messageText->text;
    EXPECT_TRUE(box->cancelButton->gameObject().activeSelf());
    // The box pauses the play like any other.
    ASSERT_TRUE(RunUntil([&] { return Pauses() == 1; }, 200)) << server->Summary();
    EXPECT_EQ(State(), GameState::Pause);
}

}  // namespace
}  // namespace tavor
