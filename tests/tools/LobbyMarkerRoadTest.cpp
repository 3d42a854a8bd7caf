// The player's marker on the lobby map in the running client, over the
// development server: it stands on the player's current stage with the
// player's portrait, and a tap on it is a tap on that stage's node; a new
// profile picture chosen on the settings' icon page reaches the marker, the
// side menu's my-position button and the world list's portrait.
#include <gtest/gtest.h>

#include <string>

#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "engine/Engine.h"
#include "popups/stage/ready/PopupStageReady.h"
#include "support/DevGameServer.h"
#include "tutorial/runner/TutorialListViews.h"
#include "settings/hub/PopupSetting.h"
#include "settings/hub/PopupSettingProfileThumbnail.h"
#include "ui/popup/PopupManager.h"
#include "ui/widgets/icons/ProfileIcon.h"
#include "ui/widgets/icons/UiResources.h"
#include "world/lobby/LobbyMenu.h"
#include "world/lobby/LobbyScene.h"
#include "world/lobby/LobbyWorld.h"
#include "world/lobby/NaviWorldList.h"
#include "world/lobby/WorldListScrollerController.h"
#include "world/map/LobbyCharacter.h"
#include "world/map/LobbyWorldMap.h"

namespace tavor {
namespace {

class LobbyMarkerRoadTest : public DevServerRoadFixture {
protected:
    // A player past the first stage whose picture is doctor 1, in the lobby
    // with its entry checks done.
    void EnterTheLobby() {
        auto script = server->Game()->Script();
        script.editLogin = [](test::devgame::GameLoginRes& res) {
            ClearedFirstStage(res);
            res.set_thumbnail("1");
        };
        server->Game()->SetScript(script);
        StartHost();
        ASSERT_NO_FATAL_FAILURE(ReachTheLobbyAsThePlayer());
        ASSERT_TRUE(RunUntil([&] { return Logged("lobby: entry checks done") && OpenPopups() == 0; }, 1200)) << All();
    }
    static LobbyWorld* World() { return engine::FindObjectOfType<LobbyWorld>(); }
    static LobbyCharacter* Marker() {
        LobbyWorld* world = World();
        return world && world->worldMap ? world->worldMap->character : nullptr;
    }
    static GlobalMyInfo& Me() { return *dynamic_cast<GlobalMyInfo*>(Global::Inst().MyInfo()); }
    // Whether `icon` shows the portrait of doctor `code`: its picture on,
    // over the doctor's colour (the pictures themselves come with the
    // downloaded bundles, which these players have not fetched).
    static ::testing::AssertionResult ShowsDoctor(const ProfileIcon* icon, const std::string& code) {
        if (icon == nullptr || !icon->imgProfile || !icon->imgProfileBack) {
            return ::testing::AssertionFailure() << "no portrait";
        }
        if (!icon->imgProfile->enabled()) return ::testing::AssertionFailure() << "the picture is off";
        const engine::Color want = UiResources::Colors()->GetCharacterColor(std::stoi(code));
        const engine::Color shown = icon->imgProfileBack->color;
        if (!(shown == want)) {
            return ::testing::AssertionFailure() << "the colour " << shown.r << "," << shown.g << "," << shown.b
                                                 << " is not doctor " << code << "'s";
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(LobbyMarkerRoadTest, TheMarkerStandsOnTheCurrentStageWithThePortraitAndItsTapOpensThatStage) {
    ASSERT_NO_FATAL_FAILURE(EnterTheLobby());
    LobbyCharacter* marker = Marker();
    ASSERT_NE(marker, nullptr);
    ASSERT_TRUE(marker->IsShow());
    const auto& userStage = Me().singleGameInfo.userStage;
    ASSERT_TRUE(userStage && userStage->mapInfo);
    const std::string current = userStage->mapInfo->id;
    EXPECT_EQ(current, "1-2-0") << "the stage after the cleared one";

    // The player's own portrait.
    ASSERT_EQ(Me().thumbnail.Value(), "1");
    EXPECT_TRUE(ShowsDoctor(marker->profileIcon, "1"));

    // A tap on the marker is a tap on the node it stands on: the offer to
    // replay the stage's cleared lesson first, and declining it opens the
    // stage's ready popup.
    ASSERT_NO_FATAL_FAILURE(TapWhenAllowed(marker->selectButton));
    auto* offer = WaitForTop<TutorialReplayPopup>();
    ASSERT_NE(offer, nullptr) << All();
    ASSERT_NO_FATAL_FAILURE(TapWhenAllowed(offer->exitButton.Get()));
    auto* ready = WaitForTop<PopupStageReady>();
    ASSERT_NE(ready, nullptr) << All();
    ASSERT_TRUE(ready->GetMapInfo());
    EXPECT_EQ(ready->GetMapInfo()->id, current);
    EXPECT_TRUE(Logged("lobby: stage " + current + " tapped")) << All();
}

TEST_F(LobbyMarkerRoadTest, ANewProfilePictureReachesTheMarkerTheMyPositionButtonAndTheWorldListsPortrait) {
    ASSERT_NO_FATAL_FAILURE(EnterTheLobby());
    LobbyCharacter* marker = Marker();
    ASSERT_NE(marker, nullptr);
    auto* menu = engine::FindObjectOfType<LobbyMenu>();
    ASSERT_TRUE(menu && menu->myPos && menu->setting && menu->navigation);
    const std::string before = Me().thumbnail.Value();
    ASSERT_TRUE(ShowsDoctor(menu->myPos->profileIcon, before));
    ASSERT_TRUE(ShowsDoctor(marker->profileIcon, before));

    // The settings' icon page: another of the player's doctors.
    ASSERT_NO_FATAL_FAILURE(TapWhenAllowed(menu->setting));
    auto* hub = WaitForTop<PopupSetting>();
    ASSERT_NE(hub, nullptr) << All();
    ASSERT_TRUE(hub->profileIcon && hub->profileIcon->btnIcon);
    ASSERT_NO_FATAL_FAILURE(TapWhenAllowed(hub->profileIcon->btnIcon.Get()));
    auto* page = WaitForTop<PopupSettingProfileThumbnail>();
    ASSERT_NE(page, nullptr) << All();
    ASSERT_TRUE(RunUntil([&] { return !engine::FindObjectsOfType<SettingProfileIcon>().empty(); }, 100));
    const auto& choices = page->ThumbnailList();
    int pick = -1;
    for (int i = 1; i < static_cast<int>(choices.size()) && pick < 0; ++i) {
        if (choices[static_cast<std::size_t>(i)] != before) pick = i;
    }
    ASSERT_GT(pick, 0) << "the new player owns more than one doctor";
    const std::string after = choices[static_cast<std::size_t>(pick)];
    SettingProfileIcon* cell = nullptr;
    for (SettingProfileIcon* icon : engine::FindObjectsOfType<SettingProfileIcon>()) {
        if (icon->CachedIndex() == pick && icon->gameObject().activeInHierarchy()) cell = icon;
    }
    ASSERT_NE(cell, nullptr);
    ASSERT_NO_FATAL_FAILURE(TapWhenAllowed(cell->profileIcon->btnIcon.Get()));
    ASSERT_TRUE(RunUntil([&] { return Logged("settings: icon " + after); }, 400)) << All();
    ASSERT_FALSE(UiResources::Colors()->GetCharacterColor(std::stoi(after)) ==
                 UiResources::Colors()->GetCharacterColor(std::stoi(before)))
        << "doctors " << before << " and " << after << " look alike";

    // The lobby's two portraits show the new picture at once, under the page.
    EXPECT_TRUE(ShowsDoctor(marker->profileIcon, after));
    EXPECT_TRUE(ShowsDoctor(menu->myPos->profileIcon, after));

    // Back in the lobby, the world list marks the player's chapter with it.
    while (OpenPopups() > 0) {
        const std::size_t open = OpenPopups();
        WaitOutBackKeyGuard();
        engine::Engine::Instance().input().InjectBackKey();
        ASSERT_TRUE(RunUntil([&] { return OpenPopups() < open; }, 200)) << All();
    }
    ASSERT_NO_FATAL_FAILURE(TapWhenAllowed(menu->navigation));
    auto* panel = engine::FindObjectOfType<NaviWorldList>();
    WorldListScrollerController* list = panel != nullptr ? panel->listController : nullptr;
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(RunUntil([&] { return list->myPosButton && list->myPosButton->activeInHierarchy(); }, 400)) << All();
    auto* listPortrait = list->myPosButton->GetComponent<LobbyMyPosButton>();
    ASSERT_NE(listPortrait, nullptr);
    EXPECT_TRUE(ShowsDoctor(listPortrait->profileIcon, after));
}

}  // namespace
}  // namespace tavor
