// The lobby's later tutorials in the running client over the development
// server, each on the real screens as a player further on meets them, the
// host's tutorial player answering the steps: the first assistant's reward
// and the buddy button, then the buddy screen's walkthrough; the
// stage-ready popup's item slots opening, first one, then the rest; the
// platform account's link offer, linked or put off, then the nickname.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "TutorialPlayer.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "characters/buddy/BuddyPopup.h"
#include "characters/scout/reward/RewardCharacter.h"
#include "engine/Engine.h"
#include "popups/rewards/PopupChapterClearRewardCharacter.h"
#include "popups/stage/ready/PopupStageReady.h"
#include "sdk/halvern/PopupLinkHalvern.h"
#include "sdk/halvern/SocialHalvern.h"
#include "sdk/login/LoginPopups.h"
#include "settings/hub/PopupCreateNickname.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "stage/items/PuxsGameItemSlot.h"
#include "world/map/nodes/LobbyStageBase.h"
#include "support/DevGameServer.h"
#include "tutorial/engine/TutorialManager.h"
#include "tutorial/runner/TutorialListViews.h"
#include "platform/preferences/PreferenceStore.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"
#include "world/lobby/LobbyBottomMenu.h"

namespace tavor {
namespace {

namespace devgame = test::devgame;

constexpr const char* kDownloadOnInitKey = "tavor.downloadassetbundles.oninit";

// Behind the players here: the lobby's demos of the world map and of the
// friend, versus and bonus-stage menus (the lobby's login bonus waits on
// them from stage 1-3 on).
constexpr std::int32_t kBehind[] = {20090, 20091, 40000};

class LobbyTutorialsRoadTest : public DevServerRoadFixture {
protected:
    // The player's record: `stages` cleared with 3 stars, the last one the
    // highest; `open` taken off the completed tutorials, `done` put on.
    static void Progress(devgame::GameLoginRes& player, std::initializer_list<const char*> stages,
                         std::initializer_list<std::int32_t> open, std::span<const std::int32_t> done) {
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
    void SetPlayer(std::function<void(devgame::GameLoginRes&)> edit) {
        auto script = server->Game()->Script();
        script.editNewPlayer = std::move(edit);
        server->Game()->SetScript(script);
    }
    // The server again, on master data whose table `file` is edited by `edit`.
    void RestartOnEditedTable(const std::string& file, const std::function<void(nlohmann::json&)>& edit) {
        server.reset();
        EditMasterTable(file, edit);
        server.emplace(serverOptions);
        ASSERT_TRUE(server->Start());
    }
    // The world map's node of `stage` tapped, as a player would, once the
    // lobby's entry checks are behind and nothing is open; again while the
    // map does not take it (its input is held a moment after a popup). An
    // offer to replay the chapter's lesson is declined.
    ::testing::AssertionResult TapNode(const std::string& stage) {
        const std::string taken = "lobby: stage " + stage + " tapped";
        const int before = Count(taken);
        for (int attempt = 0; attempt < 20; ++attempt) {
            if (!RunUntil([&] { return Logged("lobby: entry checks done") && OpenPopups() == 0; }, 400)) break;
            for (LobbyStageBase* node : engine::FindObjectsOfType<LobbyStageBase>()) {
                const auto& data = node->StageData();
                if (data && data->mapInfo && data->mapInfo->id == stage && node->StageButton) node->StageButton->Click();
            }
            RunUntil([&] { return Count(taken) > before || Top<TutorialReplayPopup>() != nullptr; }, 10);
            if (auto* offer = Top<TutorialReplayPopup>()) offer->exitButton->Click();
            if (RunUntil([&] { return Count(taken) > before; }, 10)) return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "the map did not take the tap on " << stage << "\n" << All();
    }
    std::int32_t Completions(std::int32_t id) {
        const auto stats = server->Game()->Stats();
        const auto it = stats.tutorialCompletions.find(id);
        return it == stats.tutorialCompletions.end() ? 0 : it->second;
    }
};

// 10070 comes at 1-4-1 on the world map (the highest stage here 1-21-0);
// 10071 on the buddy screen it opens.
struct AssistantCase {
    const char* name;
    bool downloaded;  // 20400 behind the player
};

void PrintTo(const AssistantCase& c, std::ostream* out) { *out << c.name; }

class AssistantRewardRoadTest : public LobbyTutorialsRoadTest,
                                public ::testing::WithParamInterface<AssistantCase> {};

TEST_P(AssistantRewardRoadTest, TheRewardUnlocksTheBuddyButtonAndTheBuddyScreenWalksThroughTheFirstAssistant) {
    const AssistantCase& c = GetParam();
    if (!c.downloaded) {
        // The download's own row is past this player: only 10070 brings it.
        ASSERT_NO_FATAL_FAILURE(RestartOnEditedTable("table-07.json", [](nlohmann::json& json) {
            json["tutorialBaseData"]["2"]["stageLvConditionStart"] = "1-45-1";
        }));
    }
    SetPlayer([c](devgame::GameLoginRes& player) {
        Progress(player, {"1-1-0", "1-2-0", "1-3-0", "1-4-0", "1-21-0"}, {10070, 10071}, kBehind);
        if (c.downloaded) player.add_tutorialeventidlist(20400);
        // The stage play's first assistant slot is empty, for the walkthrough to fill.
        auto& slots = *(*player.mutable_ownedcharacters()->mutable_equippedcharactermap())[devgame::GAME_MODE_SINGLE]
                           .mutable_slotmap();
        slots.erase(1);
    });
    StartHost([](ClientHostOptions& o) { o.lobbySeconds = 120; });
    ASSERT_TRUE(ReachTheLobby()) << All();
    // The character the reward popup shows, while it is on top.
    std::int32_t rewardShown = 0;
    ASSERT_TRUE(RunUntil([&] { return Logged("tutorial: 10071 ended"); }, 3000, 0, [&] {
        auto* reward = Top<PopupChapterClearRewardCharacter>();
        auto* view = reward != nullptr ? dynamic_cast<RewardCharacter*>(reward->rewardCharacter) : nullptr;
        if (view != nullptr) rewardShown = view->Record().code;
    })) << All();

    EXPECT_EQ(host->Tutorials()->Started(), (std::vector<std::int32_t>{10070, 10071})) << All();
    EXPECT_EQ(rewardShown, proto::CHARACTER_CODE_SUB_01);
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
    // Back in the lobby, the screen gone and the buddy button taking taps again.
    ASSERT_TRUE(RunUntil([] { return engine::FindObjectOfType<BuddyPopup>() == nullptr; }, 400)) << All();
    auto* menu = engine::FindObjectOfType<LobbyBottomMenu>();
    ASSERT_TRUE(menu != nullptr && menu->btnBuddy != nullptr);
    EXPECT_TRUE(menu->btnBuddy->IsInteractable());

    // The download came first only when it was not behind the player.
    EXPECT_EQ(Completions(20400), c.downloaded ? 0 : 1) << All();
    EXPECT_EQ(Completions(20700), c.downloaded ? 0 : 1) << All();
    EXPECT_EQ(platform::Preferences().GetInt(kDownloadOnInitKey).value_or(0), c.downloaded ? 0 : 1);
    // Both are reported once, as the assistant is chosen (the closing task
    // reports no lesson); the server keeps it in the empty slot.
    ASSERT_TRUE(RunUntil([&] { return Completions(10071) > 0; }, 200)) << All();
    EXPECT_EQ(Completions(10070), 1);
    EXPECT_EQ(Completions(10071), 1);
    EXPECT_GE(server->Game()->Stats().equipChanges, 1) << All();
    const auto* my = dynamic_cast<const GlobalMyInfo*>(Global::Inst().MyInfo());
    ASSERT_NE(my, nullptr);
    EXPECT_EQ(my->GetCharacter(proto::GAME_MODE_SINGLE, proto::SLOT_TYPE_2).charactercode(),
              proto::CHARACTER_CODE_SUB_01);
}

INSTANTIATE_TEST_SUITE_P(Download, AssistantRewardRoadTest,
                         ::testing::Values(AssistantCase{"BundlesIn", true}, AssistantCase{"BundlesFirst", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A slot of the popup as a player sees it: its item (0: none) and count.
struct SlotView {
    std::int32_t item = 0;
    std::int32_t count = 0;
    friend bool operator==(const SlotView&, const SlotView&) = default;
};

std::ostream& operator<<(std::ostream& out, const SlotView& v) { return out << v.item << " x" << v.count; }

// The first of `views` whose slot `k` shows `v`; past the end when none.
std::size_t FirstIndexOf(const std::vector<std::vector<SlotView>>& views, std::size_t k, const SlotView& v) {
    for (std::size_t i = 0; i < views.size(); ++i) {
        if (k < views[i].size() && views[i][k] == v) return i;
    }
    return views.size();
}

std::vector<SlotView> Slots(const PopupStageReady& popup) {
    std::vector<SlotView> views;
    for (const auto& slot : popup.GetItemSlot()) {
        if (!slot) continue;
        const auto* item = slot->ItemBaseData();
        views.push_back({item != nullptr ? item->itemid() : 0, item != nullptr ? slot->ItemQuantity() : 0});
    }
    return views;
}

// 20220 on the ready popup of 1-3-0 (the first past 1-2-1; 20230 waits for
// 1-3-1), then 20230 on that of 1-4-0: each slot is shown empty, opens with
// its item and the count the player holds, and the step ends on the slot's
// tap under the hand.
TEST_F(LobbyTutorialsRoadTest, TheStageReadyPopupsItemSlotsOpenFirstOneThenTheRest) {
    SetPlayer([](devgame::GameLoginRes& player) {
        Progress(player, {"1-1-0", "1-2-0", "1-3-0"}, {20220, 20230}, kBehind);
        for (const auto& [code, quantity] : {std::pair{11003, 2}, {11004, 4}, {11005, 3}, {11006, 1}}) {
            devgame::ItemData item;
            item.set_itemid(static_cast<devgame::ItemCode>(code));
            item.set_itemtype(devgame::ITEM_TYPE_GAME_ITEM);
            item.set_quantity(quantity);
            (*player.mutable_gameitemdatamap())[code] = item;
        }
    });
    // Today's free bonus plays used: the lobby offers no bonus stage.
    auto script = server->Game()->Script();
    script.bonusStageFreePlayed = 2;
    server->Game()->SetScript(script);
    StartHost([](ClientHostOptions& o) { o.lobbySeconds = 120; });
    // The host's tutorial player stays; the test taps the map.
    ASSERT_TRUE(ReachTheLobby()) << All();

    // Each frame while a tutorial runs: the slots as shown, when they change.
    std::vector<std::vector<SlotView>> seen;
    const auto watch = [&] {
        const auto* manager = TutorialManager::GetInstance();
        auto* popup = Top<PopupStageReady>();
        if (popup == nullptr || manager == nullptr || !manager->OnTutorial()) return;
        auto now = Slots(*popup);
        if (seen.empty() || seen.back() != now) seen.push_back(std::move(now));
    };

    ASSERT_TRUE(RunUntil([&] { return Logged("lobby: entry checks done"); }, 400)) << All();
    ASSERT_TRUE(TapNode("1-3-0"));
    ASSERT_TRUE(RunUntil([&] { return Logged("tutorial: 20220 ended"); }, 2000, 0, watch)) << All();
    // Empty first, then its item with the count held (one less once the
    // tap has taken it).
    EXPECT_EQ(FirstIndexOf(seen, 0, SlotView{}), 0u) << All();
    EXPECT_LT(FirstIndexOf(seen, 0, SlotView{11003, 2}), seen.size()) << All();
    EXPECT_EQ(seen.back()[0], (SlotView{11003, 1})) << All();
    EXPECT_EQ(FirstOutOfOrder({"tutorial: 20220 started", "tutorial: 20220 tapped the line \"An item slot",
                               "tutorial: 20220 tapped the line \"Tap the slot",
                               "tutorial: 20220 pressed ItemSlot(Clone) under the hand", "tutorial: 20220 ended"}),
              "")
        << All();
    EXPECT_EQ(Count("tutorial: 20220 tapped the line"), 4);
    PopupStageReady* first = Top<PopupStageReady>();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->GetItemSlot()[0]->IsSelect());
    EXPECT_FALSE(Logged("tutorial: 20230 started")) << All();
    ASSERT_TRUE(RunUntil([&] { return Completions(20220) == 1; }, 200)) << All();

    // The popup closed, the next stage's node.
    RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / frameLength) + 2);
    engine::Engine::Instance().input().InjectBackKey();
    ASSERT_TRUE(RunUntil([] { return OpenPopups() == 0; }, 400)) << All();
    seen.clear();
    ASSERT_TRUE(TapNode("1-4-0"));
    ASSERT_TRUE(RunUntil([&] { return Logged("tutorial: 20230 ended"); }, 2000, 0, watch)) << All();
    ASSERT_GE(seen.size(), 2u) << All();
    // Slots 2 on shown empty, then each with its item; the first one kept.
    ASSERT_GE(seen.front().size(), 3u);
    EXPECT_EQ(seen.front()[1], SlotView{});
    EXPECT_EQ(seen.front()[2], SlotView{});
    EXPECT_LT(FirstIndexOf(seen, 1, SlotView{11005, 3}), seen.size()) << All();
    EXPECT_EQ(seen.back()[0], (SlotView{11004, 4})) << All();
    EXPECT_EQ(seen.back()[1], (SlotView{11005, 2})) << All();
    EXPECT_EQ(seen.back()[2], (SlotView{11006, 1})) << All();
    EXPECT_EQ(FirstOutOfOrder({"tutorial: 20230 started", "tutorial: 20230 tapped the line \"More item slots",
                               "tutorial: 20230 pressed ItemSlot(Clone) under the hand", "tutorial: 20230 ended"}),
              "")
        << All();
    PopupStageReady* second = Top<PopupStageReady>();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->GetItemSlot()[1]->IsSelect());
    ASSERT_TRUE(RunUntil([&] { return Completions(20230) == 1; }, 200)) << All();
    EXPECT_EQ(Completions(20220), 1);
}

// The link offer (20082) as the world map brings it past stage 1-10-1
// (the row is the test's: the sample data has none), to a player far on
// who has linked nothing and has no nickname of their choosing yet.
class LinkOfferRoadTest : public LobbyTutorialsRoadTest {
protected:
    void SetUp() override {
        LobbyTutorialsRoadTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(RestartOnEditedTable("table-07.json", [](nlohmann::json& json) {
            json["tutorialBaseData"]["90"] = {{"idx", 90},
                                              {"tutorialType", 2},
                                              {"eventId", 20082},
                                              {"eventConditionType", 4},
                                              {"stageLvConditionStart", "1-10-1"},
                                              {"stageLvConditionEnd", "0"},
                                              {"firstEvent", 1}};
        }));
        SetPlayer([](devgame::GameLoginRes& player) {
            Progress(player, {"1-1-0", "1-2-0", "1-3-0", "1-4-0", "1-21-0"}, {}, kBehind);
            player.add_tutorialeventidlist(20400);
        });
        StartHost([](ClientHostOptions& o) { o.lobbySeconds = 120; });
        ASSERT_TRUE(ReachTheLobby()) << All();
        ASSERT_TRUE(RunUntil([] { return Top<PopupLinkHalvern>() != nullptr; }, 2000)) << All();
        offer = Top<PopupLinkHalvern>();
        ASSERT_TRUE(Logged("tutorial: 20082 started")) << All();
    }
    // The top box once it shows `text`.
    PopupMsgBox* BoxSaying(const std::string& text) {
        RunUntil([&] {
            auto* box = Top<PopupMsgBox>();
            return box != nullptr && box->messageText && box->messageText->text == text;
        }, 400);
        auto* box = Top<PopupMsgBox>();
        return box != nullptr && box->messageText && box->messageText->text == text ? box : nullptr;
    }
    // The nickname entry, answered with `name`, and its confirmation closed;
    // the tutorial then ends.
    void EnterTheNickname(const std::string& name) {
        ASSERT_TRUE(RunUntil([] { return Top<PopupCreateNickname>() != nullptr; }, 400)) << All();
        PopupCreateNickname* entry = Top<PopupCreateNickname>();
        entry->idInput->Type(name);
        ASSERT_TRUE(entry->okButton->Click());
        ASSERT_TRUE(RunUntil([&] { return server->Game()->Stats().nicknameChanges == 1; }, 400)) << All();
        // The tutorial waits on the confirmation.
        ASSERT_TRUE(RunUntil([] { return Top<PopupMsgBox>() != nullptr; }, 400)) << All();
        RunUntil([] { return false; }, 20);
        EXPECT_FALSE(Logged("tutorial: 20082 ended")) << All();
        ASSERT_TRUE(Top<PopupMsgBox>()->okButton->Click());
        ASSERT_TRUE(RunUntil([&] { return Logged("tutorial: 20082 ended"); }, 400)) << All();
        const auto* my = dynamic_cast<const GlobalMyInfo*>(Global::Inst().MyInfo());
        EXPECT_EQ(my->nickname.Value(), name);
        ASSERT_TRUE(RunUntil([&] { return Completions(20082) > 0; }, 200)) << All();
        EXPECT_EQ(Completions(20082), 1);
        EXPECT_EQ(Completions(20170), 1);
    }

    PopupLinkHalvern* offer = nullptr;
};

TEST_F(LinkOfferRoadTest, ALinkShowsTheSavedDataBoxThenTheNickname) {
    EXPECT_EQ(offer->messageText->text, "Link a platform account now and get a reward!");
    EXPECT_FALSE(SocialHalvern::Inst().IsLinkedHalvern());
    ASSERT_TRUE(offer->btnLinkHalvern->Click());
    // The platform account's country (JP) is not the player's: its terms
    // come first, and the player agrees.
    ASSERT_TRUE(RunUntil([] { return Top<PopupUserAgreement>() != nullptr; }, 400)) << All();
    ASSERT_TRUE(Top<PopupUserAgreement>()->okButton->Click());
    PopupMsgBox* saved = BoxSaying("Your account is linked. Your player data will now be saved to it.");
    ASSERT_NE(saved, nullptr) << All();
    EXPECT_EQ(Top<PopupLinkHalvern>(), nullptr);
    EXPECT_TRUE(SocialHalvern::Inst().IsLinkedHalvern());
    EXPECT_EQ(server->Game()->Stats().halvernAccountInfos, std::vector<std::string>{"halvern-1 JP"}) << All();
    ASSERT_TRUE(saved->okButton->Click());
    ASSERT_NO_FATAL_FAILURE(EnterTheNickname("Rin"));
}

// Put off ("later", a cancel without a link): no box, the nickname at once.
TEST_F(LinkOfferRoadTest, PuttingTheLinkOffGoesStraightToTheNickname) {
    ASSERT_TRUE(offer->btnLater->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupCreateNickname>() != nullptr; }, 400)) << All();
    EXPECT_FALSE(SocialHalvern::Inst().IsLinkedHalvern());
    ASSERT_NO_FATAL_FAILURE(EnterTheNickname("Mio"));
    EXPECT_TRUE(server->Game()->Stats().halvernAccountInfos.empty());
}

}  // namespace
}  // namespace tavor
