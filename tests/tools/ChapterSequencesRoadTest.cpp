// A chapter's last stage and a world's last stage cleared in the running
// client, over the development server serving a sample that ends chapters:
// stage 1-20-0 closes chapter 1, stage 1-40-0 closes chapter 2 and world 1,
// and world 2 begins with chapter 3 (stage 1-41-0, its piece in bundle
// "worldmap.world2"). The host plays the stage from its node as a player
// who has cleared the stages before it; back on the map the chapter-clear
// sequence plays and the next chapter (or world) opens. When the server
// opens a world whose first chapter's stage table it has not published,
// that chapter cannot be set up: its error box shows over the map and
// closing it restarts the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ClientHost.h"
#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "StagePlayer.h"
#include "app/play/SingleGameInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "engine/Engine.h"
#include "platform/files/FileIo.h"
#include "rules/map/MapInfoParser.h"
#include "support/DevGameServer.h"
#include "support/DevMasterData.h"
#include "assets/text/Localization.h"
#include "assets/text/MsFileType.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"
#include "world/lobby/LobbyWorld.h"
#include "world/map/LobbyCharacter.h"
#include "world/map/LobbyWorldMap.h"
#include "world/map/chapters/LobbyChapter.h"
#include "world/map/nodes/LobbyStageBase.h"

namespace tavor {
namespace {

namespace fs = std::filesystem;

// The assistant-character lesson that opens chapters past 2.
constexpr std::int32_t kChapterThreeLesson = 10070;

// A sample stage re-placed on the map: its board from `source`, its place
// from the rest.
struct PlacedStage {
    const char* key;
    const char* source;  // a file of resources/stages
    std::int32_t main;
    std::int32_t world;
    std::int32_t chapter;
    std::int32_t chapterIndex;
    proto::WorldRelationType relation;
    std::vector<std::string> next;
};

// Chapter 1 ends at 1-20-0, chapter 2 and world 1 at 1-40-0; world 2 is
// chapter 3.
const std::vector<PlacedStage> kWorldOfTwoChapters = {
    {"1-6-0", "tall-board.map", 6, 1, 1, 1, proto::WORLD_RELATION_TYPE_NONE, {"1-20-0"}},
    {"1-20-0", "time-items.map", 20, 1, 1, 1, proto::WORLD_RELATION_TYPE_NONE, {"1-40-0"}},
    {"1-40-0", "castle-road.map", 40, 1, 2, 2, proto::WORLD_RELATION_TYPE_LAST_WORLD, {"1-41-0"}},
    {"1-41-0", "chains-locks.map", 41, 2, 3, 1, proto::WORLD_RELATION_TYPE_NONE, {}},
};
// World 1 ends with chapter 1 at 1-20-0; world 2 is chapters 2 and 3.
const std::vector<PlacedStage> kWorldOfOneChapter = {
    {"1-6-0", "tall-board.map", 6, 1, 1, 1, proto::WORLD_RELATION_TYPE_NONE, {"1-20-0"}},
    {"1-20-0", "time-items.map", 20, 1, 1, 1, proto::WORLD_RELATION_TYPE_LAST_WORLD, {"1-40-0"}},
    {"1-40-0", "castle-road.map", 40, 2, 2, 1, proto::WORLD_RELATION_TYPE_NONE, {"1-41-0"}},
    {"1-41-0", "chains-locks.map", 41, 2, 3, 2, proto::WORLD_RELATION_TYPE_NONE, {}},
};

class ChapterSequencesRoadTest : public LoginRoadFixture {
protected:
    void TearDown() override {
        LoginRoadFixture::TearDown();
        server.reset();
    }

    // The sample master data with the stages of `placed` in place of
    // 1-7-0, 1-21-0 and 1-45-0 (1-6-0 re-linked), and the sample content
    // with world 2's chapter pieces `worldTwo`, each a copy of world 1's
    // chapter 2 (a world's last chapter, with its castle).
    // A `lastChapter` above 0 becomes the master's last chapter number.
    void WriteChapterEndsSample(const std::vector<PlacedStage>& placed, const std::vector<std::int32_t>& worldTwo,
                                std::int32_t lastChapter = 0) {
        const std::map<std::string, std::string> replaced = {
            {"1-6-0", "1-6-0"}, {"1-7-0", "1-20-0"}, {"1-21-0", "1-40-0"}, {"1-45-0", "1-41-0"}};
        EditMasterTable("maps.json", [&replaced](nlohmann::json& maps) {
            for (auto& entry : maps["maps"]) {
                const auto it = replaced.find(entry["key"].get<std::string>());
                if (it == replaced.end()) continue;
                entry["key"] = it->second;
                entry["file"] = "../../stages/placed-" + it->second + ".map";
            }
        });
        for (const PlacedStage& stage : placed) ASSERT_NO_FATAL_FAILURE(PlaceStage(folder / "resources/stages", stage));
        if (lastChapter > 0) {
            const fs::path table = serverOptions.masterFolder / "table-14.json";
            nlohmann::json json;
            {
                std::ifstream in(table);
                json = nlohmann::json::parse(in);
            }
            json["drQuilloBaseData"]["game"]["lastChapterNumber"] = lastChapter;
            std::ofstream(table) << json.dump();
        }

        const fs::path source(TAVOR_SOURCE_RESOURCE_DIR);
        const fs::path content = folder / "content";
        fs::copy(source / "content", content, fs::copy_options::recursive);
        for (const std::int32_t chapter : worldTwo) {
            const fs::path bundle = content / "worldmap.world2";
            const std::string name = "chapter" + std::to_string(chapter);
            fs::create_directories(bundle);
            fs::copy_file(content / "worldmap.world1/bundle.json", bundle / "bundle.json",
                          fs::copy_options::overwrite_existing);
            fs::copy_file(content / "worldmap.world1/chapter2.layout.json", bundle / (name + ".layout.json"),
                          fs::copy_options::overwrite_existing);
            nlohmann::json piece;
            {
                std::ifstream in(content / "worldmap.world1/chapter2.template.json");
                piece = nlohmann::json::parse(in);
            }
            piece["name"] = "Chapter" + std::to_string(chapter);
            std::ofstream(bundle / (name + ".template.json")) << piece.dump(2);
        }
        serverOptions.contentFolder = content;
        serverOptions.tutorialsDone = {kChapterThreeLesson};
    }

    static void PlaceStage(const fs::path& stages, const PlacedStage& stage) {
        auto bytes = platform::ReadWholeFile(stages / stage.source);
        ASSERT_TRUE(bytes) << stage.source;
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
        std::shared_ptr<MapInfo> map = MapInfoParser::ReadMapFromBytes(std::span<const std::uint8_t>(data, bytes->size()));
        ASSERT_NE(map, nullptr) << stage.source;
        map->id = stage.key;
        map->mainIndex = stage.main;
        map->subIndex = 0;
        map->worldIndex = stage.world;
        map->chapterNumber = stage.chapter;
        map->chapterIndex = stage.chapterIndex;
        map->worldRelationType = stage.relation;
        map->nextId = stage.next;
        const std::vector<std::uint8_t> written = MapInfoParser::WriteMapToBytes(*map);
        std::ofstream(stages / ("placed-" + std::string(stage.key) + ".map"), std::ios::binary)
            .write(reinterpret_cast<const char*>(written.data()), static_cast<std::streamsize>(written.size()));
    }

    // Starts the server with a new player who has cleared, with three stars,
    // every stage of world 1 below main index `main`; `edit` changes the
    // script.
    void StartServerBefore(std::int32_t main, const std::function<void(test::DevGameServerScript&)>& edit = {}) {
        server.emplace(serverOptions);
        ASSERT_TRUE(server->Start());
        auto master = test::LoadDevMasterData(serverOptions.masterFolder);
        ASSERT_TRUE(master);
        std::vector<proto::Stage> before = test::DevGameServer::WorldStagesCleared(*master, 1);
        std::erase_if(before, [main](const proto::Stage& s) { return s.mainindex() >= main; });
        ASSERT_FALSE(before.empty());
        test::DevGameServerScript script = server->Game()->Script();
        script.editNewPlayer = [before](proto::GameLoginRes& player) {
            test::DevGameServer::ClearStages(player, before);
        };
        // Today's free bonus play is used up, so the lobby offers none over
        // the map the player taps.
        script.bonusStageFreePlayed = 100;
        if (edit) edit(script);
        server->Game()->SetScript(std::move(script));
    }

    static const SingleGameInfo* Single() {
        const auto* my = dynamic_cast<const GlobalMyInfo*>(Global::Inst().MyInfo());
        return my ? &my->singleGameInfo : nullptr;
    }
    static LobbyWorldMap* Map() {
        auto* world = engine::FindObjectOfType<LobbyWorld>();
        return world ? world->worldMap : nullptr;
    }
    static LobbyStageBase* NodeOf(const std::string& stage) {
        for (LobbyStageBase* node : engine::FindObjectsOfType<LobbyStageBase>()) {
            const auto& data = node->StageData();
            if (data && data->mapInfo && data->mapInfo->id == stage) return node;
        }
        return nullptr;
    }
    // The map shows `chapter`, with the marker on `stage`'s node.
    ::testing::AssertionResult ShowsWithMarkerOn(std::int32_t chapter, const std::string& stage) const {
        LobbyWorldMap* map = Map();
        const LobbyChapter* shown = map ? map->CurrentChapter() : nullptr;
        if (!shown) return ::testing::AssertionFailure() << "no chapter shown\n" << All();
        if (shown->ChapterNumber() != chapter)
            return ::testing::AssertionFailure() << "chapter " << shown->ChapterNumber() << " shown\n" << All();
        const LobbyStageBase* node = NodeOf(stage);
        const LobbyCharacter* marker = map->character;
        if (!node || !marker || !marker->IsShow()) return ::testing::AssertionFailure() << "no marker on " << stage;
        if ((marker->transform().position() - node->transform().position()).magnitude() >= 1.0f)
            return ::testing::AssertionFailure() << "the marker is not on " << stage;
        return ::testing::AssertionSuccess();
    }

    // The host plays `stage` from its node and follows the map's replay:
    // the chapter-clear sequence, then `chapter` shown with `next` lit and
    // the marker on it.
    ::testing::AssertionResult PlayAndFollowTheReplay(const std::string& stage, std::int32_t chapter,
                                                      const std::string& next) {
        StartHost([&](ClientHostOptions& o) { o.stage = stage; });
        if (auto reached = ReachTheLobby(); !reached) return reached;
        if (!RunUntil([&] { return host->Stage() && host->Stage()->Done(); }, 8000))
            return ::testing::AssertionFailure() << "the play did not end\n" << All();
        if (!host->Stage()->Missing().empty())
            return ::testing::AssertionFailure() << "missing " << host->Stage()->Missing().front() << "\n" << All();
        if (host->Stage()->Outcome().rfind("cleared", 0) != 0)
            return ::testing::AssertionFailure() << host->Stage()->Outcome();
        const std::string out = FirstOutOfOrder(
            {"lobby: stage " + stage + " tapped", "stage: exit on PopupGameResultClear", "lobby: sequence OnChapterClear",
             "world map: chapter " + std::to_string(chapter) + " shown", "stage: lobby replay: node " + next + " lit",
             "stage: lobby replay: marker on " + next, "stage: lobby replay: entry checks done"});
        if (!out.empty()) return ::testing::AssertionFailure() << "out of order: " << out << "\n" << All();
        return ShowsWithMarkerOn(chapter, next);
    }

    std::optional<DevServer> server;
};

TEST_F(ChapterSequencesRoadTest, TheLastStageOfAChapterPlaysTheChapterClearAndOpensTheNextChapter) {
    ASSERT_NO_FATAL_FAILURE(WriteChapterEndsSample(kWorldOfTwoChapters, {3}));
    ASSERT_NO_FATAL_FAILURE(StartServerBefore(20));
    EXPECT_TRUE(PlayAndFollowTheReplay("1-20-0", 2, "1-40-0"));
    EXPECT_FALSE(Logged("lobby: sequence OnStageClear")) << "the chapter's clear, not a stage's";
    const LobbyStageBase* next = NodeOf("1-40-0");
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->GetState(), LobbyStageBase::State::Disabled);
    // The map moved on: the cleared chapter is held but hidden.
    const LobbyChapter* first = Map() ? Map()->GetChapter(1) : nullptr;
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->IsShow());
}

TEST_F(ChapterSequencesRoadTest, TheLastStageOfWorldOneLeadsToWorldTwo) {
    ASSERT_NO_FATAL_FAILURE(WriteChapterEndsSample(kWorldOfTwoChapters, {3}));
    ASSERT_NO_FATAL_FAILURE(StartServerBefore(40));
    EXPECT_TRUE(PlayAndFollowTheReplay("1-40-0", 3, "1-41-0"));
    const SingleGameInfo* single = Single();
    ASSERT_NE(single, nullptr);
    ASSERT_TRUE(single->chapterInfo.contains(3));
    EXPECT_EQ(single->chapterInfo.at(3).worldindex(), 2);
    ASSERT_TRUE(single->worldInfo.contains(2));
    EXPECT_TRUE(single->worldInfo.at(2).open()) << "the server's answer opened world 2";
    EXPECT_FALSE(Logged("world map: error box")) << All();
}

// The master data's last chapter is 2: clearing its last stage ends on the
// waiting notice, or, when the server has announced new chapter content,
// on the question to restart for it, whose OK restarts the game.
struct LastChapterCase {
    const char* name;
    const char* announced;  // the content version the server pushes; nullptr: none
    const char* message;    // the box's message label of Scene_Lobby
    bool restarts;
};

void PrintTo(const LastChapterCase& c, std::ostream* out) { *out << c.name; }

class LastChapterRoadTest : public ChapterSequencesRoadTest, public ::testing::WithParamInterface<LastChapterCase> {};

TEST_P(LastChapterRoadTest, TheLastChaptersLastStageEndsOnTheWaitingNoticeOrTheRestartForNewChapters) {
    const LastChapterCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(WriteChapterEndsSample(kWorldOfTwoChapters, {3}, 2));
    ASSERT_NO_FATAL_FAILURE(StartServerBefore(40));
    StartHost([&](ClientHostOptions& o) { o.stage = "1-40-0"; });
    ASSERT_TRUE(ReachTheLobby());
    if (c.announced) {
        ASSERT_EQ(server->Game()->PushContentsVersion(c.announced), 1);
    }

    const std::string expected = Localization::Inst().GetText(MS_FILE_TYPE::Scene_Lobby, c.message).Text();
    ASSERT_FALSE(expected.empty());
    // The box as the player meets it; the player taps its OK.
    PopupMsgBox* box = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        box = Top<PopupMsgBox>();
        return box && box->messageText && box->messageText->text == expected;
    }, 8000))
        << All();
    EXPECT_EQ(FirstOutOfOrder({"stage: exit on PopupGameResultClear", "lobby: sequence OnChapterClear"}), "") << All();
    EXPECT_FALSE(Logged("world map: chapter 3 shown")) << "no chapter past the last";
    const int logins = Count("scene LoginScene");
    ASSERT_TRUE(box->okButton && box->okButton->Click());
    if (c.restarts) {
        EXPECT_TRUE(RunUntil([&] { return Count("scene LoginScene") > logins; }, 400)) << All();
    } else {
        ASSERT_TRUE(RunUntil([] { return OpenPopups() == 0; }, 400)) << All();
        EXPECT_EQ(Count("scene LoginScene"), logins);
        ASSERT_TRUE(Map() && Map()->CurrentChapter());
        EXPECT_EQ(Map()->CurrentChapter()->ChapterNumber(), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Content, LastChapterRoadTest,
                         ::testing::Values(LastChapterCase{"Current", nullptr, "World_Wait_Msg1", false},
                                           LastChapterCase{"NewChapters", "2-1", "World_Wait_Msg_TapToStart", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChapterSequencesRoadTest, ANextWorldWithoutItsStageTableShowsBox9999AndClosingItRestarts) {
    ASSERT_NO_FATAL_FAILURE(WriteChapterEndsSample(kWorldOfOneChapter, {2, 3}));
    ASSERT_NO_FATAL_FAILURE(
        StartServerBefore(20, [](test::DevGameServerScript& script) { script.stageTableLeftOutOfChapter = 2; }));
    StartHost([&](ClientHostOptions& o) { o.stage = "1-20-0"; });
    ASSERT_TRUE(ReachTheLobby());

    // The box as the player meets it: its code, over the tutorials, dimmed.
    std::optional<std::string> code;
    std::optional<POPUP_DEPTH> depth;
    bool dimmed = false;
    auto watchTheBox = [&] {
        const PopupManager* stack = PopupManager::GetInstance();
        if (code || !stack) return;
        for (const auto& handle : stack->Handles()) {
            auto* box = handle->Visible ? dynamic_cast<PopupMsgErrorBox*>(handle->Popup.Get()) : nullptr;
            if (!box || !box->errorCodeText) continue;
            code = box->errorCodeText->text;
            depth = handle->SortingOrder;
            dimmed = handle->Dimmed;
        }
    };
    ASSERT_TRUE(RunUntil([&] { return code.has_value(); }, 8000, 0, watchTheBox)) << All();
    // The player taps its OK once it takes taps; the lobby of the login, the
    // lobby after the play, then the lobby after the restart.
    ASSERT_TRUE(RunUntil([] { return Top<PopupMsgErrorBox>() != nullptr; }, 400)) << "the box takes no taps\n" << All();
    ASSERT_TRUE(Top<PopupMsgErrorBox>()->okButton->Click());
    ASSERT_TRUE(RunUntil([&] { return Count("scene LobbyScene") >= 3; }, 4000)) << All();

    EXPECT_EQ(FirstOutOfOrder({"stage: exit on PopupGameResultClear", "lobby: sequence OnChapterClear",
                               "LobbyChapter: no stage table for chapter 2", "world map: error box 9999",
                               "popup shown PopupMsgErrorBox", "world map: chapter 2 not shown: its set-up failed",
                               "scene LoginScene", "scene LobbyScene"}),
              "")
        << All();
    ASSERT_TRUE(code.has_value()) << All();
    EXPECT_NE(code->find("9999"), std::string::npos) << *code;
    EXPECT_EQ(depth, POPUP_DEPTH::OVER_THE_TUTORIAL);
    EXPECT_TRUE(dimmed);

    // After the restart the map shows the player's chapter again: world 1's
    // last, as the map part the server sends still lacks chapter 2.
    ASSERT_TRUE(RunUntil([] {
        LobbyWorldMap* map = Map();
        return map && map->CurrentChapter() && map->CurrentChapter()->IsInitComplete();
    }, 2000))
        << All();
    EXPECT_EQ(Map()->CurrentChapter()->ChapterNumber(), 1);
}

}  // namespace
}  // namespace tavor
