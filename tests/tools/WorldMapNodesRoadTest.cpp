// The world map's nodes over the development server, as a player meets
// them: world 1's hidden-stage node tapped with too few stars (the star
// popup with the hidden stage's rewards) and with all of them (the
// stage-ready popup, whose reward bubble opens by itself once per world, a
// restart included, and the stage played from the node); the pull past
// chapter 2, refused before the assistant lesson is done and taken after;
// the reward bubbles of locked nodes. The sample master data is served
// with a chapter-clear reward on 1-7-0 and rewards for the hidden stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ClientHost.h"
#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "StagePlayer.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "client/ClientAssembly.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/values/TextFormat.h"
#include "platform/account/KestraNativeStandIn.h"
#include "platform/bridge/NativeCode.h"
#include "popups/rewards/PopupChapterClearRewardTooltip.h"
#include "popups/stage/ready/PopupStageReady.h"
#include "popups/stage/ready/views/PopupStarSpecialStage.h"
#include "support/DevGameServer.h"
#include "world/lobby/LobbyWorld.h"
#include "world/map/LobbyWorldMap.h"
#include "world/map/LobbyWorldMapDragging.h"
#include "world/map/chapters/LobbyChapter.h"
#include "world/map/nodes/LobbyHiddenStageBase.h"
#include "world/map/nodes/LobbyStageBase.h"
#include "world/map/rewards/HiddenBoxIcon.h"
#include "world/map/rewards/HiddenRewardBubbleItemInfo.h"
#include "world/map/rewards/HiddenRewardBubble_BoxIcon.h"

namespace tavor {
namespace {

constexpr const char* kHiddenStage = "2-20-0";
constexpr std::int32_t kAssistantLesson = 10070;

class WorldMapNodesRoadTest : public DevServerRoadFixture {
protected:
    static GlobalMyInfo* MyInfo() { return dynamic_cast<GlobalMyInfo*>(Global::Inst().MyInfo()); }
    static LobbyWorld* World() { return engine::FindObjectOfType<LobbyWorld>(); }
    static LobbyWorldMap* Map() { return World() ? World()->worldMap : nullptr; }
    static LobbyChapter* Chapter() { return Map() ? Map()->CurrentChapter() : nullptr; }
    static bool TakesTaps() {
        return World() && World()->IsOpenedDrestleNotice() && Chapter() && Chapter()->IsInitComplete() &&
               OpenPopups() == 0;
    }
    static LobbyHiddenStageBase* HiddenNode() { return Chapter() ? Chapter()->HiddenStageBase() : nullptr; }
    static std::string HiddenBubbleKey() { return HiddenRewardBubble_BoxIcon::ShownPreferenceKey(1); }

    // The sample master data with a chapter-clear reward on 1-7-0 (500
    // coins) and the hidden stage's rewards (doctor 2 and two mushrooms),
    // served by a server started afresh on `serverOptions`.
    void ServeNodeRewards() {
        EditMasterTable("table-03.json", [](nlohmann::json& json) {
            json["stageBaseData"]["1-7-0"]["chapterClearRewardId"] = 5001;
            json["stageBaseData"][kHiddenStage]["hiddenStageRewardId"] = 5002;
        });
        const std::filesystem::path rewards = serverOptions.masterFolder / "table-10.json";
        nlohmann::json json;
        {
            std::ifstream in(rewards);
            json = nlohmann::json::parse(in);
        }
        auto row = [](int idx, int group, int itemType, int id, int amount) {
            return nlohmann::json{{"idx", idx},      {"rewardType", 0},    {"rewardGroup", group}, {"itemType", itemType},
                                  {"rewardId", id},  {"amountMin", amount}, {"amountMax", amount}, {"rate", 100}};
        };
        json["rewardBaseData"]["5001"] = row(5001, 5001, 1, 10001, 500);
        json["rewardBaseData"]["5002"] = row(5002, 5002, 5, 2, 1);
        json["rewardBaseData"]["5003"] = row(5003, 5002, 4, 11001, 2);
        std::ofstream(rewards) << json.dump();
        server.reset();
        server.emplace(serverOptions);
        ASSERT_TRUE(server->Start());
    }

    // The names of the open popups, bottom first.
    static std::string OpenPopupNames() {
        std::string names;
        if (const PopupManager* stack = PopupManager::GetInstance())
            for (const auto& handle : stack->Handles())
                names += (handle->Popup ? handle->Popup->PopupName() : std::string("?")) + " ";
        return names;
    }
    // The notices the promotion SDK shows over the map of a player past
    // stage 10 are closed as the player closes them.
    void ReachTheMap() {
        if (auto* native = dynamic_cast<platform::KestraNativeStandIn*>(platform::NativeCode()))
            native->promotion.closeShown = true;
        ASSERT_TRUE(ReachTheLobby());
        // The entry checks run to their end (after the offer they open, the
        // bonus stage's ready popup, has shown); the offer is left by its exit.
        ASSERT_TRUE(RunUntil(
            [&] {
                if (auto* offer = Top<PopupStageReady>(); offer && offer->exitButton) offer->exitButton->Click();
                return Logged("lobby: entry checks done") && TakesTaps();
            },
            3000))
            << "open: " << OpenPopupNames() << "\n" << All();
    }
    // A player who has cleared 1-1-0, on the map of the served rewards.
    void StartPastTheFirstStage() {
        ServeNodeRewards();
        test::DevGameServerScript script;
        script.editLogin = ClearedFirstStage;
        server->Game()->SetScript(script);
        StartHost();
        ReachTheMap();
    }
    // Flings to the shown chapter's right end, then pulls on past it.
    void PullRight() {
        LobbyWorldMapDragging* dragging = Map()->Dragging();
        const auto settled = [&] { return std::abs(dragging->softDragValue) < 1; };
        for (int i = 0; i < 10 && Chapter()->transform().position().x > Chapter()->endXPos + 0.5; ++i) {
            Drag(700, 400, 2);
            ASSERT_TRUE(RunUntil(settled, 600)) << All();
        }
        Drag(600, 500, 4);
        ASSERT_TRUE(RunUntil([&] { return !dragging->bLoadingChapter && TakesTaps(); }, 1200)) << All();
    }
    void ShowChapterTwo() {
        if (Chapter()->ChapterNumber() == 1) PullRight();
        ASSERT_EQ(Chapter()->ChapterNumber(), 2) << All();
    }
    // The stage-ready popup of the hidden stage, opened from its node.
    PopupStageReady* TapTheHiddenNodeForItsReadyPopup() {
        LobbyHiddenStageBase* node = HiddenNode();
        EXPECT_NE(node, nullptr) << All();
        if (!node || !node->StageButton) return nullptr;
        EXPECT_EQ(node->state, LobbyHiddenStageBase::State::Activated) << All();
        EXPECT_TRUE(node->StageButton->Click());
        PopupStageReady* ready = nullptr;
        EXPECT_TRUE(RunUntil([&] { return (ready = Top<PopupStageReady>()) != nullptr; }, 400)) << All();
        return ready;
    }
    static HiddenBoxIcon* ReadyBox(PopupStageReady& ready) {
        return ready.gameObject().GetComponentInChildren<HiddenBoxIcon>(true);
    }
    static bool BubbleShown(const HiddenBoxIcon* box) {
        return box && box->hiddenRewardBubble && box->hiddenRewardBubble->gameObject().activeInHierarchy();
    }
};

// With the stars of world 1 still missing, the hidden node answers its tap
// with the star popup: the stars won and wanted and the hidden stage's
// rewards; its button takes no second tap until the popup has closed.
TEST_F(WorldMapNodesRoadTest, TheHiddenNodeWithTooFewStarsOpensTheStarPopupWithTheRewards) {
    StartPastTheFirstStage();
    ShowChapterTwo();
    LobbyHiddenStageBase* node = HiddenNode();
    ASSERT_NE(node, nullptr) << All();
    ASSERT_NE(node->StageButton, nullptr);
    EXPECT_EQ(node->state, LobbyHiddenStageBase::State::Disabled);
    ASSERT_TRUE(node->StageButton->Click());
    PopupStarSpecialStage* popup = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (popup = Top<PopupStarSpecialStage>()) != nullptr; }, 400)) << All();
    EXPECT_FALSE(node->StageButton->interactable) << "no second tap while the popup is open";
    const SingleGameInfo& single = MyInfo()->singleGameInfo;
    const std::int32_t won = single.GetStarCount(1, false);
    const std::int32_t wanted = single.GetMaxStarCount(1, false);
    EXPECT_EQ(won, 3);
    EXPECT_GT(wanted, won);
    EXPECT_EQ(popup->star->text, FormatText(PopupStarSpecialStage::kStarFormat, won, wanted));
    // The rewards: the doctor in its slot, the mushrooms in the first item slot.
    auto* bubble = dynamic_cast<HiddenRewardBubble_BoxIcon*>(popup->rewardIcons.Get());
    ASSERT_NE(bubble, nullptr);
    ASSERT_FALSE(bubble->rewards_character.empty());
    EXPECT_TRUE(bubble->rewards_character[0]->gameObject().activeSelf());
    ASSERT_GE(bubble->rewards_item.size(), 2u);
    EXPECT_TRUE(bubble->rewards_item[0]->gameObject().activeSelf());
    EXPECT_EQ(bubble->rewards_item[0]->quantityText->text, "2");
    EXPECT_FALSE(bubble->rewards_item[1]->gameObject().activeSelf());
    EXPECT_EQ(Top<PopupStageReady>(), nullptr);

    ASSERT_TRUE(popup->exitButton->Click());
    EXPECT_TRUE(RunUntil([&] { return OpenPopups() == 0 && node->StageButton->interactable; }, 400)) << All();
    EXPECT_EQ(host->client()->Seams().Missing(), std::vector<std::string>{}) << All();
}

// With every star of world 1 the node opens the hidden stage's ready popup,
// whose reward bubble opens by itself the first time only, a restart over
// the same data folder included; a tap on the box opens it again.
TEST_F(WorldMapNodesRoadTest, TheHiddenNodeWithEveryStarOpensItsReadyPopupWhoseBubbleOpensOncePerWorld) {
    serverOptions.startAt = kHiddenStage;
    ServeNodeRewards();
    StartHost();
    ReachTheMap();
    ShowChapterTwo();
    EXPECT_FALSE(AdvancedPlayerPrefs::GetBool(HiddenBubbleKey(), false));
    {
        PopupStageReady* ready = TapTheHiddenNodeForItsReadyPopup();
        ASSERT_NE(ready, nullptr);
        ASSERT_TRUE(ready->GetMapInfo().has_value());
        EXPECT_EQ(ready->GetMapInfo()->GetMapID(), kHiddenStage);
        HiddenBoxIcon* box = nullptr;
        ASSERT_TRUE(RunUntil([&] { return BubbleShown(box = ReadyBox(*ready)); }, 200)) << All();
        EXPECT_TRUE(AdvancedPlayerPrefs::GetBool(HiddenBubbleKey(), false));
        // It closes by itself when its clip ends.
        ASSERT_TRUE(RunUntil([&] { return !BubbleShown(box); }, 400)) << All();
        ASSERT_TRUE(ready->exitButton->Click());
        ASSERT_TRUE(RunUntil(TakesTaps, 400)) << All();
    }

    ASSERT_TRUE(host->Shutdown());
    host.reset();
    ResetHostProcess();
    platform::SetDeviceInfo(std::make_shared<platform::FixedDeviceInfo>());
    lines.clear();
    StartHost();
    ReachTheMap();
    ShowChapterTwo();
    EXPECT_TRUE(AdvancedPlayerPrefs::GetBool(HiddenBubbleKey(), false)) << "the flag was saved";
    PopupStageReady* ready = TapTheHiddenNodeForItsReadyPopup();
    ASSERT_NE(ready, nullptr);
    HiddenBoxIcon* box = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (box = ReadyBox(*ready)) != nullptr && box->gameObject().activeInHierarchy(); },
                         200))
        << All();
    RunUntil([] { return false; }, 40);
    EXPECT_FALSE(BubbleShown(box)) << "the bubble opened by itself once in this world already";
    ASSERT_NE(box->buttonBoxArea, nullptr);
    ASSERT_TRUE(box->buttonBoxArea->Click());
    ASSERT_TRUE(RunUntil([&] { return BubbleShown(box); }, 40)) << All();
    EXPECT_EQ(host->client()->Seams().Missing(), std::vector<std::string>{}) << All();
}

// The host's stage road (scripts/run --stage 2-20-0) enters the hidden
// stage from its node and plays it.
TEST_F(WorldMapNodesRoadTest, TheStageRoadEntersTheHiddenStageFromItsNode) {
    server.reset();
    serverOptions.startAt = kHiddenStage;
    server.emplace(serverOptions);
    ASSERT_TRUE(server->Start());
    StartHost([](ClientHostOptions& o) { o.stage = kHiddenStage; });
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(RunUntil([&] { return host->Stage() && host->Stage()->Done(); }, 40000)) << All();
    EXPECT_TRUE(Logged(std::string("stage: tapped the node of ") + kHiddenStage)) << All();
    EXPECT_FALSE(Logged("stage: no node to tap")) << All();
    EXPECT_FALSE(Logged("popup shown PopupStarSpecialStage")) << All();
    EXPECT_EQ(FirstOutOfOrder({"stage: tapped the node of 2-20-0", "popup shown PopupStageReady",
                               "scene PuxsGameScene", "stage: result Clear, ", "state HiddenStageReward",
                               "scene LobbyScene"}),
              "")
        << All();
}

// The pull from chapter 2 into chapter 3 waits for the assistant lesson: a
// player without it stays in chapter 2; with it (and the data download
// behind, which brings world 2's map) the pull opens chapter 3.
TEST_F(WorldMapNodesRoadTest, ThePullIntoChapterThreeIsRefusedBeforeTheAssistantLessonAndTakenAfter) {
    struct Case {
        const char* name;
        bool lessonDone;
        std::int32_t chapterAfterThePull;
    };
    const std::vector<Case> cases = {
        {"before the lesson", false, 2},
        {"after the lesson", true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.reset();
        serverOptions.contentFolder = std::filesystem::path(TAVOR_SOURCE_RESOURCE_DIR) / "content";
        server.emplace(serverOptions);
        ASSERT_TRUE(server->Start());
        test::DevGameServerScript script;
        script.loginTutorials = {20400};
        const bool lessonDone = c.lessonDone;
        script.editLogin = [lessonDone](test::devgame::GameLoginRes& res) {
            ClearedFirstStage(res);
            if (lessonDone) return;
            auto& lessons = *res.mutable_tutorialeventidlist();
            lessons.erase(std::remove(lessons.begin(), lessons.end(), kAssistantLesson), lessons.end());
        };
        server->Game()->SetScript(script);
        tapsFile = std::filesystem::path(TAVOR_SOURCE_RESOURCE_DIR) / "host/download.taps";
        std::filesystem::remove_all(folder / "data");
        StartHost();
        ReachTheMap();
        ASSERT_TRUE(RunUntil([&] { return Logged("taps: " + tapsFile.string() + " done"); }, 400)) << All();
        ShowChapterTwo();
        PullRight();
        EXPECT_EQ(Chapter()->ChapterNumber(), c.chapterAfterThePull) << All();
        EXPECT_EQ(Logged("world map: chapter 3 shown"), c.chapterAfterThePull == 3) << All();
        EXPECT_FALSE(Logged("world map: chapter 3 did not load")) << All();
        ASSERT_TRUE(host->Shutdown());
        host.reset();
        ResetHostProcess();
        platform::SetDeviceInfo(std::make_shared<platform::FixedDeviceInfo>());
        lines.clear();
    }
}

// The locked nodes of a player past 1-1-0: 1-7-0 carries the chapter's
// clear reward and shows its bubble, 1-4-0 (the flag lesson's stage, its
// download reward not taken) the flag bubble, 1-5-0 none; a tap on a bubble
// opens its tooltip.
TEST_F(WorldMapNodesRoadTest, LockedNodesShowTheirRewardBubblesAndATapOpensTheTooltip) {
    StartPastTheFirstStage();
    struct Case {
        const char* stage;
        bool shown;
        const char* key;
    };
    const std::vector<Case> cases = {
        {"1-7-0", true, "Tooltip_Msg_StageReward"},
        {"1-4-0", true, "Tooltip_Msg_5_Stage"},
        {"1-5-0", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        LobbyStageBase* node = Chapter()->GetStageBase(c.stage);
        ASSERT_NE(node, nullptr) << All();
        EXPECT_EQ(node->GetState(), LobbyStageBase::State::NotCleared);
        ASSERT_NE(node->_rewardBubble, nullptr);
        ChapterClearRewardBubble& bubble = *node->_rewardBubble;
        ASSERT_EQ(bubble.gameObject().activeInHierarchy(), c.shown) << All();
        if (!c.shown) continue;
        EXPECT_EQ(bubble._messageKey, c.key);
        ASSERT_NE(bubble._tooltipButton, nullptr);
        ASSERT_TRUE(bubble._tooltipButton->Click());
        PopupChapterClearRewardTooltip* tooltip = nullptr;
        ASSERT_TRUE(RunUntil([&] { return (tooltip = Top<PopupChapterClearRewardTooltip>()) != nullptr; }, 100))
            << All();
        ASSERT_NE(tooltip->messageText, nullptr);
        EXPECT_FALSE(tooltip->messageText->text.empty());
        // It closes by itself, its closing played out before the next tap.
        ASSERT_TRUE(RunUntil([] { return OpenPopups() == 0; }, 200)) << All();
        RunUntil([] { return false; }, 20);
    }
}

}  // namespace
}  // namespace tavor
