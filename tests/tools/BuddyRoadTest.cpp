// The buddy screen in the running client, over the development server: the
// lobby's buddy button opens it, a doctor not in use goes into the stage
// play's doctor slot through its information popup's use button, the server
// keeps it, and the back key leaves for the lobby; a change the server
// refuses is taken back, and the screen shows the kept doctor when it is
// opened again.
#include <gtest/gtest.h>

#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "TapPlayer.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "characters/buddy/BuddyPopup.h"
#include "characters/info/PopupCharInfo.h"
#include "client/root/ClientLooks.h"
#include "engine/Engine.h"
#include "support/DevGameServer.h"
#include "support/FrameMessages.h"
#include "ui/popup/PopupManager.h"
#include "world/lobby/LobbyBottomMenu.h"

namespace tavor {
namespace {

class BuddyRoadTest : public DevServerRoadFixture {
protected:
    // A player past the first stage, in the lobby; from here on the test is
    // the player.
    void EnterTheLobby(test::DevGameServerScript script = {}) {
        script.editLogin = ClearedFirstStage;
        server->Game()->SetScript(script);
        StartHost();
        ASSERT_NO_FATAL_FAILURE(ReachTheLobbyAsThePlayer());
        ASSERT_TRUE(RunUntil([] { return NavigationBar() != nullptr; }, 400)) << All();
    }
    // The lobby's buddy button, then the screen once it has started.
    BuddyPopup* OpenBuddy() {
        RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / frameLength) + 2);
        auto* menu = engine::Engine::Instance().FindObjectOfType<LobbyBottomMenu>();
        EXPECT_TRUE(menu && menu->btnBuddy && menu->btnBuddy->Click()) << All();
        EXPECT_TRUE(RunUntil([] { return Top<BuddyPopup>() && Top<BuddyPopup>()->IsInitialized(); }, 600)) << All();
        return Top<BuddyPopup>();
    }
    // A doctor's row, its information, the use button: the doctor slot.
    void UseDoctor(BuddyPopup& buddy, proto::CharacterCode code) {
        CharacterListSlot* row = buddy.characterList->FindCharacterSlot(code);
        ASSERT_NE(row, nullptr) << All();
        EXPECT_EQ(row->selectBtn->gameObject().name(), "Character" + std::to_string(code));
        ASSERT_TRUE(row->selectBtn->Click());
        ASSERT_TRUE(RunUntil([] { return Top<PopupCharInfo>() != nullptr; }, 600)) << All();
        PopupCharInfo* info = Top<PopupCharInfo>();
        ASSERT_TRUE(info->okButton && info->okButton->gameObject().activeInHierarchy()) << "the use button";
        ASSERT_TRUE(info->okButton->Click());
        ASSERT_TRUE(RunUntil([] { return Top<BuddyPopup>() != nullptr; }, 600)) << All();
    }
    static proto::CharacterCode StageDoctor() {
        const auto* my = dynamic_cast<const GlobalMyInfo*>(Global::Inst().MyInfo());
        return my->GetAllCharacter(proto::GAME_MODE_SINGLE)->code[0].Value();
    }
    void PressBack() {
        RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / frameLength) + 2);
        engine::Engine::Instance().input().InjectBackKey();
    }
};

TEST_F(BuddyRoadTest, TheLobbysBuddyButtonPutsADoctorInTheServerKeepsItAndTheBackKeyLeaves) {
    EnterTheLobby();
    BuddyPopup* buddy = OpenBuddy();
    ASSERT_NE(buddy, nullptr);
    EXPECT_TRUE(Logged("buddy: ready, stage slots 1 1000 1001")) << All();
    auto* my = dynamic_cast<GlobalMyInfo*>(Global::Inst().MyInfo());
    EXPECT_EQ(my->Location().Value(), proto::BUDDY);
    BuddyCharacterSlot& slots = *buddy->characterSlot;
    ASSERT_EQ(slots.equipMainCard.size(), 1u);
    EXPECT_EQ(slots.equipMainCard[0]->CharacterCode, proto::CHARACTER_CODE_DR_01);

    UseDoctor(*buddy, proto::CHARACTER_CODE_DR_02);
    EXPECT_EQ(StageDoctor(), proto::CHARACTER_CODE_DR_02);
    EXPECT_EQ(slots.equipMainCard[0]->CharacterCode, proto::CHARACTER_CODE_DR_02);
    EXPECT_TRUE(Logged("buddy: mode 1 slot 0 gets 2")) << All();
    ASSERT_TRUE(RunUntil([&] { return server->Game()->Stats().equipChanges == 1; }, 400)) << All();
    EXPECT_TRUE(Logged("\"L_CHAR\":[")) << "the changed characters go to analytics\n" << All();

    PressBack();
    ASSERT_TRUE(RunUntil([] { return Top<BuddyPopup>() == nullptr && OpenPopups() == 0; }, 600)) << All();
    EXPECT_NE(my->Location().Value(), proto::BUDDY);
    // The server kept the change: nothing waits to be sent again.
    EXPECT_EQ(my->Requests().UnconfirmedChanges(), 0u);
    EXPECT_EQ(StageDoctor(), proto::CHARACTER_CODE_DR_02);
}

TEST_F(BuddyRoadTest, AChangeTheServerRefusesIsTakenBackAndShownWhenTheScreenOpensAgain) {
    test::DevGameServerScript script;
    script.answerFirst = [](test::LoopbackFramePeer& peer, test::LoopbackFramePeer::ConnectionId id,
                            const Skarn::Network::InternalPacket& frame) {
        if (!test::frames::Is<test::devgame::EquipCharacterReq>(frame)) return false;
        test::devgame::EquipCharacterRes refused;
        refused.set_error(test::devgame::NOT_HAVE_CHARACTER);
        peer.Reply(id, frame, refused);
        return true;
    };
    EnterTheLobby(script);
    BuddyPopup* buddy = OpenBuddy();
    ASSERT_NE(buddy, nullptr);
    UseDoctor(*buddy, proto::CHARACTER_CODE_DR_19);
    ASSERT_TRUE(RunUntil([] { return StageDoctor() == proto::CHARACTER_CODE_DR_01; }, 400))
        << "the refused change is taken back\n"
        << All();
    EXPECT_EQ(server->Game()->Stats().equipChanges, 0);

    ASSERT_TRUE(buddy->_btnBack && buddy->_btnBack->Click());
    ASSERT_TRUE(RunUntil([] { return Top<BuddyPopup>() == nullptr && OpenPopups() == 0; }, 600)) << All();
    buddy = OpenBuddy();
    ASSERT_NE(buddy, nullptr);
    EXPECT_EQ(buddy->characterSlot->equipMainCard[0]->CharacterCode, proto::CHARACTER_CODE_DR_01);
}

}  // namespace
}  // namespace tavor
