// The character information popup in the running client, over the
// development server: from the stage-ready popup the player taps the
// doctor, sees its information (name, type, rank) and leaves with the exit
// button back to the stage-ready popup.
#include <gtest/gtest.h>

#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "app/root/Global.h"
#include "characters/info/PopupCharInfo.h"
#include "engine/Engine.h"
#include "popups/stage/ready/PopupStageReady.h"
#include "ui/popup/PopupManager.h"

namespace tavor {
namespace {

class CharacterInfoRoadTest : public DevServerRoadFixture {
protected:
    template <class T>
    static T* Top() {
        PopupManager* stack = PopupManager::GetInstance();
        if (!stack || stack->IsBlocking() || stack->Handles().empty() || !stack->Handles().back()->Visible)
            return nullptr;
        return dynamic_cast<T*>(stack->Handles().back()->Popup.Get());
    }
};

TEST_F(CharacterInfoRoadTest, TheDoctorOfTheStageReadyPopupShowsItsInformationAndTheExitGoesBack) {
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    std::shared_ptr<const MapInfo> map = Global::Inst().Master().GetMapInfo("1-1-0");
    ASSERT_NE(map, nullptr);
    PopupManager::GetInstance()->Open(PopupNameOf<PopupStageReady>(), PopupStageReady::Args{nullptr, nullptr, *map});
    ASSERT_TRUE(RunUntil([] { return Top<PopupStageReady>() != nullptr; }, 600)) << All();
    PopupStageReady* ready = Top<PopupStageReady>();
    ASSERT_TRUE(ready->btnMainCharacter && ready->btnMainCharacter->Click());

    ASSERT_TRUE(RunUntil([] { return Top<PopupCharInfo>() != nullptr; }, 600)) << All();
    PopupCharInfo* info = Top<PopupCharInfo>();
    EXPECT_EQ(info->Row().characterCode, proto::CHARACTER_CODE_DR_01);
    EXPECT_EQ(info->uiCharacterName->text, "Doctor 01");
    EXPECT_EQ(info->characterTypeText->text, "Doctor");
    EXPECT_TRUE(info->stageObj->activeSelf());
    EXPECT_FALSE(info->multiObj->activeSelf());
    EXPECT_FALSE(info->selectButtonParent->activeSelf() && info->selectButton->gameObject().activeSelf())
        << "the stage-ready popup opens it without the select button";
    ASSERT_TRUE(info->exitButton && info->exitButton->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupStageReady>() != nullptr; }, 600)) << All();
    EXPECT_EQ(Top<PopupCharInfo>(), nullptr);
}

}  // namespace
}  // namespace tavor
