// The character information popup and the badge popups in the running
// client, over the development server: from the stage-ready popup the player
// taps the doctor, sees its information (name, type, rank), puts the rare
// costume on (the server keeps it) and leaves with the exit button back to
// the stage-ready popup; its versus panel opens and closes inside it; a
// badge's detail wears it and the server keeps the worn badge; a first look
// at a new badge tells the server.
#include <gtest/gtest.h>

#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "TapPlayer.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "characters/badges/BadgePopups.h"
#include "client/root/ClientLooks.h"
#include "support/DevGameServer.h"
#include "ui/navigation/PropertyInfoBar.h"
#include "assets/sound/SoundManager.h"
#include "characters/info/PopupCharInfo.h"
#include "characters/info/PopupMultiChaInfo.h"
#include "engine/Engine.h"
#include "popups/stage/ready/PopupStageReady.h"
#include "ui/popup/PopupManager.h"

namespace tavor {
namespace {

class CharacterInfoRoadTest : public DevServerRoadFixture {
protected:
    // `key` played at or after game time `since`.
    static bool PlayedSince(const std::string& key, double since) {
        const auto& played = SoundManager::Inst()->soundPanel()->lastPlayedTime();
        const auto at = played.find(key);
        return at != played.end() && at->second >= since;
    }
    // In the lobby with the host's own player gone: from here on the test
    // is the player.
    void EnterTheLobby() {
        StartHost();
        ASSERT_TRUE(ReachTheLobby());
        ASSERT_TRUE(RunUntil([] { return OpenPopups() == 0 && NavigationBar() != nullptr; }, 2000)) << All();
        auto& engine = engine::Engine::Instance();
        if (auto* player = engine.FindObjectOfType<TapPlayer>()) engine.DestroyImmediate(&player->gameObject());
    }
};

TEST_F(CharacterInfoRoadTest, TheDoctorOfTheStageReadyPopupShowsItsInformationAndTheExitGoesBack) {
    test::DevGameServerScript script;
    // The starter doctor owns the rare costume.
    script.editNewPlayer = [](proto::GameLoginRes& player) {
        (*player.mutable_ownedcharacters()->mutable_charactercostumemap())[proto::CHARACTER_CODE_DR_01].add_costumlist(
            proto::COSTUME_TYPE_RARE);
    };
    server->Game()->SetScript(script);
    EnterTheLobby();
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
    // The rare costume goes on and the server keeps it.
    ASSERT_TRUE(info->costumeBtn->gameObject().activeSelf());
    ASSERT_TRUE(info->costumeBtn->Click());
    ASSERT_TRUE(RunUntil([&] { return !server->Game()->Stats().costumeChanges.empty(); }, 400)) << All();
    EXPECT_EQ(server->Game()->Stats().costumeChanges,
              (std::vector<std::string>{"1 1 " + std::to_string(proto::COSTUME_TYPE_RARE)}));
    const auto* my = dynamic_cast<const GlobalMyInfo*>(Global::Inst().MyInfo());
    EXPECT_EQ(my->GetCharacterInfo(proto::CHARACTER_CODE_DR_01)->data.charactercostumetype(), proto::COSTUME_TYPE_RARE);
    ASSERT_TRUE(RunUntil([] { return Top<PopupCharInfo>() != nullptr; }, 400)) << All();
    ASSERT_TRUE(info->exitButton && info->exitButton->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupStageReady>() != nullptr; }, 600)) << All();
    EXPECT_EQ(Top<PopupCharInfo>(), nullptr);
}

// The versus panel inside the popup: its info button shows it above the
// popup, its exit hides it with the button sound and leaves the popup open;
// the back key while it shows closes the popup as the popup's exit does.
TEST_F(CharacterInfoRoadTest, TheVersusPanelOpensAndClosesByItsExitAndTheBackKeyLeavesThePopup) {
    EnterTheLobby();
    std::shared_ptr<const MapInfo> map = Global::Inst().Master().GetMapInfo("1-1-0");
    ASSERT_NE(map, nullptr);
    PopupManager::GetInstance()->Open(PopupNameOf<PopupStageReady>(), PopupStageReady::Args{nullptr, nullptr, *map});
    ASSERT_TRUE(RunUntil([] { return Top<PopupStageReady>() != nullptr; }, 600)) << All();
    ASSERT_TRUE(Top<PopupStageReady>()->btnMainCharacter->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupCharInfo>() != nullptr; }, 600)) << All();
    PopupCharInfo* info = Top<PopupCharInfo>();
    ASSERT_NE(info->multiInfoPopup, nullptr);
    auto* panel = info->multiInfoPopup->GetComponent<PopupMultiChaInfo>();
    ASSERT_TRUE(panel != nullptr && panel->canvas && panel->exitButton) << "the panel is built with its parts";
    EXPECT_FALSE(info->multiInfoPopup->activeSelf()) << "hidden at every opening";
    const int order = panel->canvas->sortingOrder;

    ASSERT_TRUE(info->infoBtn->Click());
    EXPECT_TRUE(info->multiInfoPopup->activeInHierarchy());
    EXPECT_EQ(panel->canvas->sortingOrder, order + 1);
    RunUntil([] { return false; }, 2);
    const double tapped = engine::Engine::Instance().time().time();
    ASSERT_TRUE(panel->exitButton->Click());
    EXPECT_FALSE(info->multiInfoPopup->activeSelf());
    EXPECT_TRUE(PlayedSince("SOUND_COMMON.SFX_Button_Out01", tapped));
    RunUntil([] { return false; }, 5);
    EXPECT_EQ(Top<PopupCharInfo>(), info) << "the panel's exit leaves the popup open";

    // Shown again it rises once more; the back key then closes the popup.
    ASSERT_TRUE(info->infoBtn->Click());
    EXPECT_EQ(panel->canvas->sortingOrder, order + 2);
    RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / frameLength) + 2);
    engine::Engine::Instance().input().InjectBackKey();
    ASSERT_TRUE(RunUntil([] { return Top<PopupStageReady>() != nullptr && Top<PopupCharInfo>() == nullptr; }, 600))
        << All();

    // Opened again, the panel starts hidden.
    ASSERT_TRUE(Top<PopupStageReady>()->btnMainCharacter->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupCharInfo>() != nullptr; }, 600)) << All();
    EXPECT_FALSE(Top<PopupCharInfo>()->multiInfoPopup->activeSelf());
}

TEST_F(CharacterInfoRoadTest, ABadgesDetailWearsItAndAFirstLookTellsTheServer) {
    test::DevGameServerScript script;
    script.editNewPlayer = [](proto::GameLoginRes& player) {
        proto::UserBadgeData& badge = *player.add_badgedatalist();
        badge.set_badgetype(proto::BADGE_TYPE_EVENT_STAGE_1);
        badge.set_badgegradetype(proto::BADGE_GRADE_TYPE_GOLD);
        badge.set_order(1);
        badge.set_isnew(true);
    };
    server->Game()->SetScript(script);
    EnterTheLobby();
    auto* my = dynamic_cast<GlobalMyInfo*>(Global::Inst().MyInfo());
    const proto::UserBadgeData* held = my->badge.GetBadgeData(proto::BADGE_TYPE_EVENT_STAGE_1);
    ASSERT_NE(held, nullptr);
    // The list cell's first tap on the new badge.
    EXPECT_TRUE(my->Requests().ViewBadge(proto::BADGE_TYPE_EVENT_STAGE_1));
    ASSERT_TRUE(RunUntil([&] { return !server->Game()->Stats().badgeViews.empty(); }, 400)) << All();
    EXPECT_EQ(server->Game()->Stats().badgeViews, (std::vector<std::int32_t>{proto::BADGE_TYPE_EVENT_STAGE_1}));

    // The detail as the list opens it; its equip button wears the badge.
    PopupManager::GetInstance()->Open<PopupBadgeDetailWrapper>(PopupBadgeDetailWrapper::Args{*held});
    ASSERT_TRUE(RunUntil([] { return Top<PopupBadgeDetailWrapper>() != nullptr; }, 400)) << All();
    BadgeDetailInfo* detail = Top<PopupBadgeDetailWrapper>()->badgeDetailInfo;
    ASSERT_TRUE(RunUntil([&] { return detail->btnEquip->gameObject().activeInHierarchy(); }, 100)) << All();
    RunUntil([] { return false; }, 2);
    ASSERT_TRUE(detail->btnEquip->Click());
    ASSERT_TRUE(RunUntil([&] { return !server->Game()->Stats().badgesWorn.empty(); }, 400)) << All();
    EXPECT_EQ(server->Game()->Stats().badgesWorn, (std::vector<std::int32_t>{proto::BADGE_TYPE_EVENT_STAGE_1}));
    ASSERT_TRUE(RunUntil([] { return Top<PopupBadgeDetailWrapper>() == nullptr; }, 400)) << All();
    EXPECT_EQ(my->badge.badgeType(), proto::BADGE_TYPE_EVENT_STAGE_1);
}

}  // namespace
}  // namespace tavor
