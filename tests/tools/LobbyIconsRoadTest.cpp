// The lobby's icons over the development server, as a player meets them: the
// bonus-stage icon shows the day's free play or the paid play's ratio as the
// server counts the plays, and a tap leads through the shop's bonus-stage
// banner into the bonus stage; the castle at world 1's end carries the
// flag of the doctor who cleared the world, and a new clear of the world's
// last stage changes the flag with its sound; the question box above its
// stage goes as soon as the event list no longer holds an open question-box
// event.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ClientHost.h"
#include "DevServer.h"
#include "EffectPlays.h"
#include "LoginRoadFixture.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/scene/GlobalScene.h"
#include "app/stores/GlobalBonusStage.h"
#include "assets/sound/SoundManager.h"
#include "assets/sound/SoundPanel.h"
#include "engine/Engine.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "popups/stage/ready/PopupStageReady.h"
#include "popups/stage/ready/views/PopupStageReady_StartButton.h"
#include "rules/map/MapInfoParser.h"
#include "shop/bonus/ShopBonusStageBanner.h"
#include "shop/screens/PopupShop.h"
#include "support/DevGameServer.h"
#include "world/lobby/LobbyWorld.h"
#include "world/map/LobbyWorldMap.h"
#include "world/map/bonus/BonusStageIconPaidTag.h"
#include "world/map/bonus/LobbyBonusStageIcon.h"
#include "world/map/chapters/LobbyCastle.h"
#include "world/map/chapters/LobbyChapter.h"
#include "world/map/nodes/QuestionBoxIcon.h"

namespace tavor {
namespace {

namespace devgame = test::devgame;
namespace fs = std::filesystem;

// The bonus-stage icon stays hidden until the player's record holds this lesson, as the first icon
// case shows.
constexpr std::int32_t kBonusStageLesson = 40000;
constexpr std::int32_t kVersusMenuLesson = 20091;
// The lobby's lessons of the world map and of the menus, and the download
// lesson: behind the players who stand past stage 1-3.
constexpr std::int32_t kLobbyLessons[] = {20090, kVersusMenuLesson, 20400, 20080, kBonusStageLesson};

// The lookups below search the engine anew on every call and may return null. Scenes come and go
// during these tests, so a pointer found before a scene change must not be used after it.
class LobbyIconsRoadTest : public DevServerRoadFixture {
protected:
    static LobbyBonusStageIcon* Icon() { return engine::FindObjectOfType<LobbyBonusStageIcon>(); }
    static LobbyWorld* World() { return engine::FindObjectOfType<LobbyWorld>(); }
    // Null until both the world and its map exist, so it can be polled while the lobby is still
    // loading.
    static LobbyChapter* Chapter() {
        LobbyWorld* world = World();
        return world && world->worldMap ? world->worldMap->CurrentChapter() : nullptr;
    }
    // The cast result is used unchecked: call this only once the player's data is there, which
    // these tests ensure by reaching the lobby first.
    static SingleGameInfo& Single() { return dynamic_cast<GlobalMyInfo*>(Global::Inst().MyInfo())->singleGameInfo; }
    // An object under an inactive parent counts as not shown, even if it is active itself. Null
    // counts as not shown too, so where absence would be an error, a test must check the pointer
    // separately.
    static bool Shown(const engine::GameObject* object) { return object && object->activeInHierarchy(); }

    // Sets the script's player and login edits on the server's script.
    void SetPlayer(std::function<void(devgame::GameLoginRes&)> edit) {
        // Starts from the script in force and replaces only the edit for new players, so settings
        // made before, such as the bonus plays used, stay. A second call replaces the first edit.
        auto script = server->Game()->Script();
        script.editNewPlayer = std::move(edit);
        server->Game()->SetScript(script);
    }
    // The player's record: `stages` cleared with 3 stars, the last one the
    // highest, and the lobby's lessons behind them.
    static void Progress(devgame::GameLoginRes& player, std::initializer_list<const char*> stages) {
        auto& progress = *player.mutable_progressstate()->mutable_singleprogressstate();
        for (const char* id : stages) {
            const std::string mapId(id);
            // For "1-21-0" the text after the first dash is "21-0", and stoi stops at the next
            // dash, giving 21.
            const std::int32_t main = std::stoi(mapId.substr(mapId.find('-') + 1));
            devgame::Stage cleared;
            cleared.set_mapid(mapId);
            cleared.set_maptype(devgame::GAME_MAP_TYPE_STAGE);
            cleared.set_mainindex(main);
            // The world is fixed, so the ids passed in must be stages of world 1.
            cleared.set_worldindex(1);
            // A chapter has 20 stages: 20 gives 19 / 20 + 1 = 1, 21 gives 20 / 20 + 1 = 2, and 40
            // still gives 2.
            cleared.set_chapternumber((main - 1) / 20 + 1);
            cleared.set_star(3);
            cleared.set_clear(true);
            (*progress.mutable_stagemap())[mapId] = cleared;
            *progress.mutable_lastclearedstage() = cleared;
        }
        // Every listed stage has 3 stars, so eight stages make 24. The last cleared stage was
        // overwritten on each pass and is now the final id, which is why the list must be in
        // ascending order.
        progress.set_totalstars(3 * static_cast<std::int32_t>(stages.size()));
        for (const std::int32_t lesson : kLobbyLessons) player.add_tutorialeventidlist(lesson);
    }

    // Searches the record of all calls made on the animation, not what is playing now, so a clip
    // that has long ended still counts.
    static bool Played(const engine::Animation* anim, const std::string& clip) {
        if (!anim) return false;
        const auto& calls = anim->calls();
        return std::any_of(calls.begin(), calls.end(), [&](const engine::AnimationCall& call) {
            return call.kind == engine::AnimationCall::Kind::Play && call.name == clip;
        });
    }

    void WaitBackKeyGuard() {
        // The condition is never true, so all the frames run. The division is cut to a whole
        // number and the 2 extra frames make up for it: a guard of 0.52 s would give 10 + 2 = 12
        // frames, or 0.6 s.
        RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / 0.05) + 2, 0.05);
    }
};

// ---- The bonus-stage icon ----

struct IconCase {
    // Also becomes part of the test's name, so it may hold only letters and digits, and must be
    // unique among the cases.
    const char* name;
    bool lessonDone;
    // Plays the server counts as already used today, not plays left.
    std::int32_t freePlayed;
    std::int32_t paidPlayed;
    enum class Looks { Hidden, Free, Paid } looks;
};

// GoogleTest finds this overload by the argument's namespace and prints the case's name in
// failures instead of its raw bytes.
void PrintTo(const IconCase& c, std::ostream* out) { *out << c.name; }

class BonusStageIconRoadTest : public LobbyIconsRoadTest, public ::testing::WithParamInterface<IconCase> {};

TEST_P(BonusStageIconRoadTest, TheIconShowsTheDaysPlaysAsTheServerCountsThem) {
    const IconCase& c = GetParam();
    test::DevGameServerScript script;
    // Captures a copy of the case, so the edit stored in the server's script does not depend on
    // the reference `c`.
    script.editLogin = [c](devgame::GameLoginRes& res) {
        ClearedFirstStage(res);
        if (c.lessonDone) res.add_tutorialeventidlist(kBonusStageLesson);
    };
    script.bonusStageFreePlayed = c.freePlayed;
    script.bonusStagePaidPlayed = c.paidPlayed;
    server->Game()->SetScript(script);
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    // The icon is judged only after the entry checks, when the lobby has settled. An earlier look
    // could find it hidden simply because it is not set up yet.
    ASSERT_TRUE(RunUntil([&] { return Logged("lobby: entry checks done"); }, 2000)) << All();
    ASSERT_GE(server->Game()->Stats().bonusProgressRequests, 1) << "the lobby asked for the day's plays";

    LobbyBonusStageIcon* icon = Icon();
    ASSERT_NE(icon, nullptr) << "the lobby holds the icon";
    switch (c.looks) {
        case IconCase::Looks::Hidden:
            // Two different cases end here: the lesson is missing, or both kinds of play are used
            // up.
            EXPECT_FALSE(Shown(icon->objRoot));
            break;
        case IconCase::Looks::Free:
            ASSERT_TRUE(Shown(icon->objRoot));
            ASSERT_TRUE(Shown(&icon->txtFreeTag->gameObject()));
            EXPECT_EQ(icon->txtFreeTag->text, "FREE");
            EXPECT_FALSE(Shown(icon->paidTag));
            break;
        case IconCase::Looks::Paid: {
            ASSERT_TRUE(Shown(icon->objRoot));
            EXPECT_FALSE(Shown(&icon->txtFreeTag->gameObject()));
            ASSERT_TRUE(Shown(icon->paidTag));
            // The sample's paid medals per virus over the free ones: 3 / 1.
            EXPECT_EQ(icon->paidTag->GetComponent<BonusStageIconPaidTag>()->txtBonusRatio->text, "x3");
            break;
        }
    }
}

// The cases walk through a day: no play used shows the free tag, two free plays used switch to the
// paid tag, and three paid plays on top of that hide the icon. The first case has plays left but
// lacks the lesson, so it shows that the lesson alone can hide the icon.
INSTANTIATE_TEST_SUITE_P(
    Plays, BonusStageIconRoadTest,
    ::testing::Values(IconCase{"LessonNotBehindThePlayer", false, 0, 0, IconCase::Looks::Hidden},
                      IconCase{"AFreePlayLeft", true, 0, 0, IconCase::Looks::Free},
                      IconCase{"OnlyPaidPlaysLeft", true, 2, 0, IconCase::Looks::Paid},
                      IconCase{"NoPlayLeft", true, 2, 3, IconCase::Looks::Hidden}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LobbyIconsRoadTest, TheBonusStageIconLeadsThroughTheShopsBannerIntoTheBonusStage) {
    test::DevGameServerScript script;
    // The versus menu's demo behind the player too: the banner names the
    // bonus stage's map from then on.
    script.editLogin = [](devgame::GameLoginRes& res) {
        ClearedFirstStage(res);
        res.add_tutorialeventidlist(kVersusMenuLesson);
        res.add_tutorialeventidlist(kBonusStageLesson);
    };
    server->Game()->SetScript(script);
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    // The day's first lobby offers the free play itself: the player closes it.
    ASSERT_TRUE(RunUntil([] { return Top<PopupStageReady>() != nullptr; }, 2000)) << All();
    // A popup has just opened, so the guard time must pass before its exit button is clicked. The
    // same wait precedes the later clicks in the shop and in the ready popup.
    WaitBackKeyGuard();
    ASSERT_TRUE(Top<PopupStageReady>()->exitButton && Top<PopupStageReady>()->exitButton->Click());
    ASSERT_TRUE(RunUntil([&] { return OpenPopups() == 0 && Logged("lobby: entry checks done"); }, 400)) << All();
    auto& engine = engine::Engine::Instance();
    // TapPlayer may be absent, hence the check. It is destroyed at once, so it is gone before the
    // icon is clicked.
    if (auto* player = engine.FindObjectOfType<TapPlayer>()) engine.DestroyImmediate(&player->gameObject());

    LobbyBonusStageIcon* icon = Icon();
    ASSERT_TRUE(icon && Shown(icon->objRoot) && Shown(&icon->txtFreeTag->gameObject())) << All();
    ASSERT_TRUE(icon->btnIcon->Click());
    // The shop, on its diamond page with the bonus-stage banner offering the free play.
    ShopBonusStageBanner* banner = nullptr;
    // The banner is looked up again in each frame, and the last value found is used after the
    // wait. The busy indicator must be gone as well, because the banner can already be visible
    // while it still shows.
    ASSERT_TRUE(RunUntil(
        [&] {
            PopupShop* shop = Top<PopupShop>();
            banner = shop && shop->popupDiamond ? shop->popupDiamond->bonusStage.Get() : nullptr;
            return banner && banner->gameObject().activeInHierarchy() && banner->btnFree &&
                   banner->btnFree->gameObject().activeInHierarchy() && !Global::Inst().Indicator().IsShow();
        },
        400))
        << All();
    EXPECT_FALSE(icon->btnIcon->interactable) << "the icon waits for the shop to close";
    WaitBackKeyGuard();
    ASSERT_TRUE(banner->btnFree->Click());
    PopupStageReady* ready = nullptr;
    PopupStageReady_StartButton_BonusStage* start = nullptr;
    // Waits for the button to be interactable, not just visible, since the click below is asserted
    // to succeed.
    ASSERT_TRUE(RunUntil(
        [&] {
            ready = Top<PopupStageReady>();
            start = ready ? ready->gameObject().GetComponentInChildren<PopupStageReady_StartButton_BonusStage>() : nullptr;
            return start && start->btnFreeStart && start->btnFreeStart->gameObject().activeInHierarchy() &&
                   start->btnFreeStart->interactable;
        },
        400))
        << All();
    ASSERT_TRUE(ready->GetMapInfo().has_value());
    EXPECT_EQ(ready->GetMapInfo()->GetMapID(), GlobalBonusStage::kMapId);
    WaitBackKeyGuard();
    ASSERT_TRUE(start->btnFreeStart->Click());

    // The bonus stage's scene and room, its free play counted by the server.
    ASSERT_TRUE(RunUntil(
        [&] {
            const GlobalPlayInfo* play = Global::Inst().PlayInfo();
            // The scene changes before play begins, so both are awaited. The play info can still
            // be null in between.
            return Global::Inst().Scene().CurrentMainScene() == SCENE_TYPE::PuxsGameScene && play &&
                   play->gameState.Value() == GameState::Play;
        },
        2000))
        << All();
    const GlobalPlayInfo* play = Global::Inst().PlayInfo();
    ASSERT_TRUE(play->PuxMapData);
    EXPECT_EQ(play->PuxMapData->mapType, proto::GAME_MAP_TYPE_BONUS_STAGE);
    const auto stats = server->Game()->Stats();
    EXPECT_EQ(stats.lastSelectStage, GlobalBonusStage::kMapId);
    // One free play and no paid one: the whole way from the icon to the stage used exactly what
    // the tag offered.
    EXPECT_EQ(stats.bonusFreePlays, 1);
    EXPECT_EQ(stats.bonusPaidPlays, 0);
}

// ---- The castle ----

TEST_F(LobbyIconsRoadTest, TheCastleOfAClearedWorldCarriesTheFlagOfItsDoctorWithoutTheChangesSound) {
    // Stage 1-21-0 is the last one cleared and lies in chapter 2, so the lobby opens on the
    // chapter that holds the castle.
    SetPlayer([](devgame::GameLoginRes& player) {
        Progress(player, {"1-1-0", "1-2-0", "1-3-0", "1-4-0", "1-5-0", "1-6-0", "1-7-0", "1-21-0"});
        // The index operator creates the entry for world 1 if there is none. The doctor set here
        // decides which flag picture is expected below.
        auto& world = (*player.mutable_progressstate()->mutable_singleprogressstate()->mutable_worldmap())[1];
        world.set_clearcharacter(devgame::CHARACTER_CODE_DR_01);
    });
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    // The castle belongs to the chapter, so it is read only once the chapter has finished its
    // set-up.
    ASSERT_TRUE(RunUntil([] { return Chapter() && Chapter()->IsInitComplete(); }, 2000)) << All();
    ASSERT_EQ(Chapter()->ChapterNumber(), 2) << "the chapter of the player's stage 1-21-0";
    const LobbyCastle* castle = Chapter()->castle;
    ASSERT_NE(castle, nullptr) << "world 1's last chapter places its castle";
    ASSERT_NE(castle->flag, nullptr);
    EXPECT_EQ(castle->flag->sprite.name(), "Dr01_Lobby_Gate_Flag");
    EXPECT_TRUE(Shown(castle->flagObj));
    EXPECT_FALSE(Shown(castle->flagChangeObj));
    EXPECT_TRUE(Played(castle->anim, "AN_WorldMap_Castle_Idle"));
    EXPECT_FALSE(Played(castle->anim, "AN_WorldMap_Castle_Clear"));
    // Runs 40 more frames, so that a change sound starting late would still be counted.
    RunUntil([] { return false; }, 40);
    EXPECT_EQ(EffectPlays("Gate_Flag"), 0) << "the flag changes only on a new clear";
    EXPECT_FALSE(Logged("lobby castle: no flag picture")) << All();
}

// The counterpart of the test above: here the server's record names no clearing doctor, and the
// flag must come from a stage won during the run.
TEST_F(LobbyIconsRoadTest, ANewClearOfTheWorldsLastStageChangesTheCastlesFlagWithItsSound) {
    // World 1 ends with chapter 2's stage 40 here: the sample's castle road
    // served again under that id, the last stage of the world.
    EditMasterTable("maps.json", [](nlohmann::json& json) {
        // The table entry points to the map file written below; the two names must agree.
        json["maps"].push_back({{"key", "1-40-0"}, {"file", "../../stages/castle-end.map"}, {"updateYmdtUnix", 1767225600}});
    });
    {
        // The map is read from the source resources, but its changed copy goes into the test's own
        // folder, so the source stays as it is.
        std::ifstream in(fs::path(TAVOR_SOURCE_RESOURCE_DIR) / "stages" / "castle-road.map", std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::shared_ptr<MapInfo> map = MapInfoParser::ReadMapFromBytes(bytes);
        ASSERT_TRUE(map);
        // The rest depends on the map being marked as the last of its world. If the sample
        // changed, the test would stop here instead of waiting in vain for the flag.
        ASSERT_EQ(map->worldRelationType, proto::WORLD_RELATION_TYPE_LAST_WORLD);
        // The id and the index must tell the same stage. Stage 40 falls in chapter 2, the chapter
        // where 1-21-0 already puts the player.
        map->id = "1-40-0";
        map->mainIndex = 40;
        const std::vector<std::uint8_t> out = MapInfoParser::WriteMapToBytes(*map);
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the server starts.
        std::ofstream(folder / "resources" / "stages" / "castle-end.map", std::ios::binary)
            .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    }
    // The table and the map changed after the fixture had started its server, so a new one starts
    // with them in place. The old one is destroyed first, and any script it held goes with it, so
    // the script is set again below.
    server.reset();
    server.emplace(serverOptions);
    ASSERT_TRUE(server->Start());
    // The day's free bonus plays used: the lobby offers none on the way.
    auto script = server->Game()->Script();
    script.bonusStageFreePlayed = 2;
    server->Game()->SetScript(script);
    SetPlayer([](devgame::GameLoginRes& player) {
        Progress(player, {"1-1-0", "1-2-0", "1-3-0", "1-4-0", "1-5-0", "1-6-0", "1-7-0", "1-21-0"});
    });
    // Names the stage to be played, which leads from the first lobby into 1-40-0 without a tap on
    // the map.
    StartHost([](ClientHostOptions& o) { o.stage = "1-40-0"; });
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(RunUntil([&] { return Logged("stage: result Clear"); }, 6000)) << All();

    // Back on the map the castle takes the clearing doctor's flag and plays
    // the change with its sound.
    const LobbyCastle* castle = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The lobby is entered once before the stage and once after it. Waiting for the second
            // entry keeps the castle of the first visit out of the check.
            LobbyChapter* chapter = Count("scene LobbyScene") >= 2 ? Chapter() : nullptr;
            castle = chapter && chapter->ChapterNumber() == 2 ? chapter->castle : nullptr;
            return castle && Shown(castle->flagChangeObj);
        },
        2000))
        << All();
    ASSERT_NE(castle->flagChange, nullptr);
    EXPECT_EQ(castle->flagChange->sprite.name(), "Dr01_Lobby_Gate_Flag");
    // The two flag objects take turns: while the change is shown, the resting flag is hidden, the
    // reverse of the test above.
    EXPECT_FALSE(Shown(castle->flagObj));
    EXPECT_TRUE(Played(castle->anim, "AN_WorldMap_Castle_Clear"));
    EXPECT_EQ(EffectPlays("Gate_Flag"), 1);
    // The client's own record must name the doctor too, not just the picture on the castle.
    const auto world = Single().worldInfo.find(1);
    ASSERT_NE(world, Single().worldInfo.end());
    EXPECT_EQ(world->second.clearcharacter(), proto::CHARACTER_CODE_DR_01);
}

// ---- The question box ----

devgame::EventInfo QuestionBoxEvent(std::int64_t startMs, std::int64_t closeMs) {
    // Both times are offsets in milliseconds when the script counts times from the push, so a
    // negative value lies in the past. The end and the close of the event are the same moment
    // here.
    devgame::EventInfo event;
    event.set_eventid(9201);
    event.set_eventtype("QuestionBox");
    event.set_starttime(startMs);
    event.set_endtime(closeMs);
    event.set_closetime(closeMs);
    event.set_details("{}");
    return event;
}

struct ListChange {
    const char* name;
    // The list the server pushes next (times from the push).
    std::vector<devgame::EventInfo> next;
    // Decides both expectations at the end: whether the marker is active, and whether the player's
    // data still names its stage.
    bool shownAfter;
};

void PrintTo(const ListChange& c, std::ostream* out) { *out << c.name; }

class QuestionBoxRoadTest : public LobbyIconsRoadTest, public ::testing::WithParamInterface<ListChange> {};

// All cases start from the same open event with the box visible above 1-3-0. They differ only in
// the list pushed next, so a changed marker can be put down to that list.
TEST_P(QuestionBoxRoadTest, TheMarkerStaysOnlyWhileTheListHoldsAnOpenQuestionBoxEvent) {
    const ListChange& c = GetParam();
    test::DevGameServerScript script;
    script.questionBoxStage = "1-3-0";
    script.editLogin = ClearedFirstStage;
    // Open since an hour before the push (3,600,000 ms) and for kDayMs after it, so it cannot
    // close by itself while the test runs.
    script.runningEvents = std::vector<devgame::EventInfo>{QuestionBoxEvent(-3'600'000, kDayMs)};
    script.eventTimesFromPush = true;
    server->Game()->SetScript(script);
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    // Looks the box up anew on every call and gives null while there is no world.
    auto marker = [] {
        LobbyWorld* world = World();
        return world ? world->LiveQuestionBox() : nullptr;
    };
    ASSERT_TRUE(RunUntil([&] { return marker() && marker()->gameObject().activeSelf() && Logged("events: 1 listed"); },
                         2000))
        << "the open event's box above 1-3-0\n" << All();
    ASSERT_EQ(Single().questionBoxStageId, "1-3-0");
    // The entry sequences over (the marker shows again a second after them).
    ASSERT_TRUE(RunUntil([&] { return Logged("lobby: entry checks done"); }, 2000)) << All();
    // Covers the second during which the marker may still be hidden after the entry sequences.
    // Otherwise that pause could be taken for an effect of the new list.
    RunUntil([] { return false; }, 40);
    ASSERT_TRUE(marker()->gameObject().activeSelf());

    // Both counts are taken before the push, so the messages about the first list cannot satisfy
    // the wait below.
    const int pushes = server->Game()->Stats().eventListPushes;
    const int changes = Count(" listed, ");
    script = server->Game()->Script();
    script.runningEvents = c.next;
    server->Game()->SetScript(script);
    // The result 1 says that the push reached one client, the host of this test.
    ASSERT_EQ(server->Game()->PushRunningEventsToAll(), 1);
    ASSERT_TRUE(RunUntil([&] { return Count(" listed, ") > changes; }, 400)) << "the client took the new list\n" << All();
    EXPECT_EQ(server->Game()->Stats().eventListPushes, pushes + 1);
    // Some frames for the marker to follow the list after the line about it was logged.
    RunUntil([] { return false; }, 10);

    // The marker is expected to exist in every case; a closed event only deactivates it.
    ASSERT_NE(marker(), nullptr);
    EXPECT_EQ(marker()->gameObject().activeSelf(), c.shownAfter) << All();
    // The stage id is cleared together with the marker, so the data and the picture agree.
    EXPECT_EQ(Single().questionBoxStageId, c.shownAfter ? "1-3-0" : "");
}

// The last case still lists the event, but it closed 1,000 ms before the push. It shows that being
// listed is not enough: the event must also be open.
INSTANTIATE_TEST_SUITE_P(
    Lists, QuestionBoxRoadTest,
    ::testing::Values(ListChange{"StillOpen", {QuestionBoxEvent(-3'600'000, kDayMs)}, true},
                      ListChange{"NoLongerListed", {}, false},
                      ListChange{"ClosedSinceTheLastList", {QuestionBoxEvent(-3'600'000, -1'000)}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavor
