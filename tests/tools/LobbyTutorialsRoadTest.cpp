// The lobby's later tutorials in the running client over the development
// server, each on the real screens as a player further on meets them, the
// host's tutorial player answering the steps: the first assistant's reward
// and the buddy button, then the buddy screen's walkthrough.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "TutorialPlayer.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "characters/buddy/BuddyPopup.h"
#include "engine/Engine.h"
#include "popups/rewards/PopupChapterClearRewardCharacter.h"
#include "support/DevGameServer.h"
#include "tutorial/engine/TutorialManager.h"
#include "platform/PreferenceStore.h"
#include "ui/popup/PopupManager.h"
#include "world/lobby/LobbyBottomMenu.h"

namespace tavor {
namespace {

namespace devgame = test::devgame;

constexpr const char* kDownloadOnInitKey = "tavor.downloadassetbundles.oninit";

class LobbyTutorialsRoadTest : public LoginRoadFixture {
protected:
    // The player's record: `stages` cleared with 3 stars, the last one the
    // highest; `open` taken off the completed tutorials, `done` put on.
    static void Progress(devgame::GameLoginRes& player, std::initializer_list<const char*> stages,
                         std::initializer_list<std::int32_t> open, std::initializer_list<std::int32_t> done) {
        auto& progress = *player.mutable_progressstate()->mutable_singleprogressstate();
        for (const char* id : stages) {
            const std::string mapId(id);
            devgame::Stage cleared;
            cleared.set_mapid(mapId);
            cleared.set_maptype(devgame::GAME_MAP_TYPE_STAGE);
            cleared.set_mainindex(std::stoi(mapId.substr(mapId.find('-') + 1)));
            cleared.set_subindex(std::stoi(mapId.substr(mapId.rfind('-') + 1)));
            cleared.set_worldindex(1);
            cleared.set_chapternumber(1);
            cleared.set_star(3);
            cleared.set_clear(true);
            (*progress.mutable_stagemap())[mapId] = cleared;
            *progress.mutable_lastclearedstage() = cleared;
        }
        progress.set_totalstars(3 * static_cast<std::int32_t>(stages.size()));
        auto& listed = *player.mutable_tutorialeventidlist();
        for (const std::int32_t id : open) listed.erase(std::remove(listed.begin(), listed.end(), id), listed.end());
        for (const std::int32_t id : done) listed.Add(id);
    }
    void SetPlayer(DevServer& server, std::function<void(devgame::GameLoginRes&)> edit) {
        auto script = server.Game()->Script();
        script.editNewPlayer = std::move(edit);
        server.Game()->SetScript(script);
    }
    static std::int32_t Completions(DevServer& server, std::int32_t id) {
        const auto stats = server.Game()->Stats();
        const auto it = stats.tutorialCompletions.find(id);
        return it == stats.tutorialCompletions.end() ? 0 : it->second;
    }
};

// 10070 comes at 1-4-1 on the world map (the highest stage here 1-21-0);
// 10071 on the buddy screen it opens. The friend and versus menus' unlock,
// the first chapter's demo and the versus lobby's are behind this player.
constexpr std::int32_t kBehind[] = {20090, 20091, 40000};

struct AssistantCase {
    const char* name;
    bool downloaded;  // 20400 behind the player
};

class AssistantRewardRoadTest : public LobbyTutorialsRoadTest,
                                public ::testing::WithParamInterface<AssistantCase> {};

TEST_P(AssistantRewardRoadTest, TheRewardUnlocksTheBuddyButtonAndTheBuddyScreenWalksThroughTheFirstAssistant) {
    const AssistantCase& c = GetParam();
    if (!c.downloaded) {
        // The download's own row is past this player: only 10070 brings it.
        EditMasterTable("table-07.json", [](nlohmann::json& json) {
            json["tutorialBaseData"]["2"]["stageLvConditionStart"] = "1-45-1";
        });
    }
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    SetPlayer(server, [c](devgame::GameLoginRes& player) {
        Progress(player, {"1-1-0", "1-2-0", "1-3-0", "1-4-0", "1-21-0"}, {10070, 10071}, {});
        for (const std::int32_t id : kBehind) player.add_tutorialeventidlist(id);
        if (c.downloaded) player.add_tutorialeventidlist(20400);
        // The stage play's first assistant slot is empty, for the walkthrough to fill.
        auto& slots = *(*player.mutable_ownedcharacters()->mutable_equippedcharactermap())[devgame::GAME_MODE_SINGLE]
                           .mutable_slotmap();
        slots.erase(1);
    });
    StartHost([](ClientHostOptions& o) { o.lobbySeconds = 120; });
    ASSERT_TRUE(ReachTheLobby()) << All();
    bool rewardShown = false;
    ASSERT_TRUE(RunUntil([&] { return Logged("tutorial: 10071 ended"); }, 3000, 0, [&] {
        auto* reward = Top<PopupChapterClearRewardCharacter>();
        rewardShown = rewardShown || (reward != nullptr && reward->rewardCharacter != nullptr);
    })) << All();

    EXPECT_EQ(host->Tutorials()->Started(), (std::vector<std::int32_t>{10070, 10071})) << All();
    EXPECT_TRUE(rewardShown);
    EXPECT_EQ(FirstOutOfOrder({"tutorial: 10070 started", "tutorial: 10070 tapped the line \"An assistant",
                               "tutorial: 10070 tapped the line \"Here is your first assistant",
                               "tutorial: 10070 pressed exit under the hand",
                               "tutorial: 10070 tapped the line \"Open the buddy menu",
                               "tutorial: 10070 pressed Buddy under the hand", "buddy: ready",
                               "tutorial: 10070 ended", "tutorial: 10071 started",
                               "tutorial: 10071 tapped the line \"This is the buddy screen",
                               "tutorial: 10071 tapped the line \"Tap the first assistant slot",
                               "tutorial: 10071 pressed SubCard1 under the hand",
                               "tutorial: 10071 pressed TutorialSubButton under the hand",
                               "tutorial: 10071 tapped the line \"Well done",
                               "tutorial: 10071 pressed BackButton under the hand", "tutorial: 10071 ended"}),
              "")
        << All();
    EXPECT_EQ(Count("tutorial: 10071 tapped the line"), 8) << All();
    // Back in the lobby, with the buddy button unlocked and the screen gone.
    ASSERT_TRUE(RunUntil([] { return engine::FindObjectOfType<BuddyPopup>() == nullptr; }, 400)) << All();
    auto* menu = engine::FindObjectOfType<LobbyBottomMenu>();
    ASSERT_TRUE(menu != nullptr && menu->btnBuddy != nullptr);
    EXPECT_TRUE(menu->btnBuddy->IsInteractable());

    // The download came first only when it was not behind the player.
    EXPECT_EQ(Completions(server, 20400), c.downloaded ? 0 : 1) << All();
    EXPECT_EQ(Completions(server, 20700), c.downloaded ? 0 : 1) << All();
    EXPECT_EQ(platform::Preferences().GetInt(kDownloadOnInitKey).value_or(0), c.downloaded ? 0 : 1);
    // Both are reported as the assistant is chosen; the server keeps it in
    // the empty slot.
    EXPECT_GE(Completions(server, 10070), 1);
    EXPECT_GE(Completions(server, 10071), 1);
    EXPECT_GE(server.Game()->Stats().equipChanges, 1) << All();
    const auto* my = dynamic_cast<const GlobalMyInfo*>(Global::Inst().MyInfo());
    ASSERT_NE(my, nullptr);
    EXPECT_EQ(my->GetCharacter(proto::GAME_MODE_SINGLE, proto::SLOT_TYPE_2).charactercode(),
              proto::CHARACTER_CODE_SUB_01);
}

INSTANTIATE_TEST_SUITE_P(Download, AssistantRewardRoadTest,
                         ::testing::Values(AssistantCase{"BundlesIn", true}, AssistantCase{"BundlesFirst", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavor
