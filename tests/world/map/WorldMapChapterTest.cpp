// The map view's chapter loading: the template names asked for, failed
// loads, and placing and releasing the chapters it holds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "WorldMapFixture.h"
#include "world/map/chapters/LobbyCastle.h"

namespace tavor::test {
namespace {

using engine::LogKind;

class WorldMapChapterTest : public WorldMapFixture {};

// ---- Template names ----

struct NameCase {
    const char* name;
    // Kept apart from `entries`, so a case can ask for a chapter that has an entry and still lies
    // above the last one. A chapter missing from `worlds` gets world 1.
    std::int32_t last;
    std::int32_t entries;
    std::map<std::int32_t, std::int32_t> worlds;
    std::int32_t asked;
    const char* bundle;
    const char* asset;
    const char* logged;  // an error text, or nullptr for none
};

// A chapter above the last one is folded back by parity: an even number gives the last chapter, an
// odd one the chapter before it. With last 5, 8 loads chapter5 and 7 loads chapter4. The world is
// then the smaller of the asked and the last chapter's, so 6 in world 3 with last 4 in world 2
// asks worldmap.world2. If world or chapter ends below 1, an error is logged and both become 1,
// which is why chapter 2 in world 0 loads chapter1.
TEST_F(WorldMapChapterTest, TemplateOfChapterNamesItsWorldBundleAndChapterAsset) {
    const std::vector<NameCase> cases = {
        {"in range", 5, 5, {}, 3, "worldmap.world1", "chapter3", nullptr},
        {"second world", 5, 5, {{4, 2}, {5, 2}}, 4, "worldmap.world2", "chapter4", nullptr},
        {"even above last", 5, 8, {}, 8, "worldmap.world1", "chapter5", nullptr},
        {"odd above last", 5, 8, {}, 7, "worldmap.world1", "chapter4", nullptr},
        {"world of the last chapter when smaller", 4, 6, {{3, 2}, {4, 2}, {5, 3}, {6, 3}}, 6, "worldmap.world2",
         "chapter4", nullptr},
        {"world below 1", 5, 5, {{2, 0}}, 2, "worldmap.world1", "chapter1",
         "world or chapter index must be over 1. world:0 chapter:2"},
        {"last chapter 1, odd above", 1, 3, {}, 3, "worldmap.world1", "chapter1",
         "world or chapter index must be over 1. world:1 chapter:0"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest calls SetUp once for the whole test, so each case rebuilds the fixture by
        // hand; otherwise the requests of one case would count in the next.
        TearDown();
        SetUp();
        SetLastChapter(c.last);
        AddChapters(c.entries, c.worlds);
        MakeLobby();
        // The request is recorded before it is refused, so the names can be checked without a
        // chapter being built.
        refuseLoads = true;
        ASSERT_TRUE(Run(map->SetChapter(c.asked)));
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].bundle, c.bundle);
        EXPECT_EQ(requests[0].asset, c.asset);
        if (c.logged) {
            EXPECT_TRUE(Logged(c.logged, LogKind::Error));
        } else {
            EXPECT_FALSE(Logged("must be over 1", LogKind::Error));
        }
    }
}

TEST_F(WorldMapChapterTest, ChapterBelowOneLoadsTheFirstAndLogs) {
    SetLastChapter(3);
    AddChapters(3);
    // Chapter 0 needs an entry of its own: a chapter without one is dropped early, and neither the
    // error nor the request would come.
    AddChapter(0, 1);
    MakeLobby();
    refuseLoads = true;
    ASSERT_TRUE(Run(map->SetChapter(0)));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].bundle, "worldmap.world1");
    EXPECT_EQ(requests[0].asset, "chapter1");
    EXPECT_TRUE(Logged("world or chapter index must be over 1. world:1 chapter:0", LogKind::Error));
}

TEST_F(WorldMapChapterTest, LastChapterWithoutEntryIsLoggedAndReplacedByTheEntryCount) {
    SetLastChapter(9);
    AddChapters(4);
    // Entries 1 to 4, 6 and 7 make a count of 6 while the highest number is 7. The gap shows that
    // the count replaces the last chapter 9, not the highest chapter present.
    AddChapter(6, 1);
    AddChapter(7, 1);
    MakeLobby();
    refuseLoads = true;
    ASSERT_TRUE(Run(map->SetChapter(2)));
    EXPECT_TRUE(Logged("last chapter number is bigger than the total count of chapters. last chapter:9 chapter count:6",
                       LogKind::Error));
    EXPECT_EQ(map->LastChapterNumber(), 6);
    // From then on the replaced number limits the chapters.
    engine::Debug::Clear();
    // 7 has an entry but lies above the replaced last chapter 6, and being odd it goes to 6 - 1 =
    // 5. The asset is chapter5 although 5 has no entry; the check is made on the asked number.
    ASSERT_TRUE(Run(map->SetChapter(7)));
    EXPECT_FALSE(Logged("last chapter number is bigger", LogKind::Error));
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].asset, "chapter5");
}

TEST_F(WorldMapChapterTest, ChapterWithoutEntryLoadsNothing) {
    SetLastChapter(3);
    AddChapters(3);
    MakeLobby();
    ASSERT_TRUE(Run(map->SetChapter(4)));
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(map->CurrentChapter(), nullptr);
    EXPECT_TRUE(indicator.shows.empty());
}

TEST_F(WorldMapChapterTest, RefusedTemplateMakesNoChapterAndTakesTheIndicatorDown) {
    SetLastChapter(3);
    AddChapters(3);
    MakeLobby();
    refuseLoads = true;
    ASSERT_TRUE(Run(map->SetChapter(1)));
    EXPECT_TRUE(map->dicChapter.empty());
    EXPECT_TRUE(world->worldResources.empty());
    EXPECT_EQ(map->CurrentChapter(), nullptr);
    EXPECT_EQ(indicator.shows, std::vector<INDICATOR_TYPE>{INDICATOR_TYPE::MINI});
    EXPECT_EQ(indicator.hides, 1);
    EXPECT_FALSE(indicator.IsShown());

    // An indicator up already is left as it is.
    indicator.shown = true;
    // The flag was set by hand, so the recorder counted no show for it. Both counts staying at 1
    // means the map takes down an indicator only if it put it up itself.
    ASSERT_TRUE(Run(map->SetChapter(2)));
    EXPECT_EQ(indicator.shows.size(), 1u);
    EXPECT_EQ(indicator.hides, 1);
    EXPECT_TRUE(indicator.IsShown());
}

TEST_F(WorldMapChapterTest, TheWorldMusicIsTheLobbyMusicLooping) {
    MakeLobby();
    map->PlayWorldBGM(true);
    const RecordingSounds::Played music{"SOUND_LOBBY.BGM", SOUND_DATA_TYPE::BGM, SOUND_PLAY_TYPE::Loop};
    EXPECT_EQ(sounds.played, std::vector<RecordingSounds::Played>{music});
}

// ---- Placing and releasing ----

class WorldMapHeldChaptersTest : public WorldMapFixture {
protected:
    void SetUp() override {
        WorldMapFixture::SetUp();
        SetLastChapter(5);
        AddChapters(5);
        // Width, then startXPos and endXPos, the chapter's world x with its left and its right end
        // in view. The widths differ, so a position computed from the wrong chapter gives a wrong
        // number.
        shapes[1] = {1800, 400, -400};
        shapes[2] = {2400, 700, -700};
        shapes[3] = {2000, 500, -500};
        MakeLobby();
        ASSERT_NO_FATAL_FAILURE(Start());
    }
};

TEST_F(WorldMapHeldChaptersTest, FirstChapterSitsAtTheMapOriginWithItsLeftEndInView) {
    ASSERT_TRUE(Run(map->SetChapter(1)));
    LobbyChapter* first = map->GetChapter(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(map->CurrentChapter(), first);
    EXPECT_EQ(first->ChapterNumber(), 1);
    EXPECT_FLOAT_EQ(first->transform().localPosition.x, 0);
    // The chapter keeps local x 0, so it is the map that has moved to 400, the startXPos of this
    // shape.
    EXPECT_FLOAT_EQ(WorldX(first), 400);
    EXPECT_FLOAT_EQ(map->MapWidth(), 1800);
    EXPECT_EQ(world->worldResources.size(), 1u);
    EXPECT_TRUE(Logged("world map: chapter 1 shown", LogKind::Log));
}

TEST_F(WorldMapHeldChaptersTest, LoadingAThirdReleasesTheOneShownBeforeAndKeepsTheShownStill) {
    ASSERT_TRUE(Run(map->SetChapter(1)));
    ASSERT_TRUE(Run(map->SetChapter(2)));
    LobbyChapter* second = map->GetChapter(2);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(map->CurrentChapter(), second);
    EXPECT_FLOAT_EQ(map->MapWidth(), 1800 + 2400);
    // Side by side, touching, centred on the map's origin.
    EXPECT_FLOAT_EQ(map->GetChapter(1)->transform().localPosition.x, -2100 + 900);
    // -2100 is half the total of 4200. Chapter 1 is centred at -1200 and reaches to -300; chapter
    // 2 is centred at 900 and begins at -300, so they touch.
    EXPECT_FLOAT_EQ(second->transform().localPosition.x, -2100 + 1800 + 1200);

    // Releasing 1 and adding 3 lays the pair out anew, which changes chapter 2's local x. The map
    // has to move by the opposite amount, or the picture on screen would jump.
    const float before = WorldX(second);
    ASSERT_TRUE(Run(map->SetChapter(3)));
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].asset, "chapter3");
    // The held list belongs to the moment of the request, so it shows that chapter 1 is released
    // before chapter 3 loads and that three chapters are not held together.
    EXPECT_EQ(requests[2].held, std::vector<std::int32_t>{2});  // 1 went first
    EXPECT_EQ(map->GetChapter(1), nullptr);
    ASSERT_NE(map->GetChapter(3), nullptr);
    EXPECT_EQ(map->CurrentChapter(), map->GetChapter(3));
    EXPECT_EQ(map->dicChapter.size(), 2u);
    EXPECT_FLOAT_EQ(map->MapWidth(), 2400 + 2000);
    EXPECT_FLOAT_EQ(WorldX(second), before);
    EXPECT_FLOAT_EQ(map->GetChapter(3)->transform().localPosition.x - second->transform().localPosition.x,
                    1200 + 1000);
    EXPECT_FALSE(world->worldResources.contains(1));
    EXPECT_TRUE(world->worldResources.contains(2));
    EXPECT_TRUE(world->worldResources.contains(3));
    EXPECT_TRUE(Logged("world map: chapter 3 shown", LogKind::Log));
    EXPECT_EQ(memCleans, 2);  // once for the chapter, once after the last
}

TEST_F(WorldMapHeldChaptersTest, ReleasedChapterGivesItsNodesBack) {
    auto nodesInUse = [this] {
        int n = 0;
        map->stageBasePool->ForEach([&n](LobbyStageBase* node) { n += node->IsUsing() ? 1 : 0; });
        return n;
    };
    ASSERT_TRUE(Run(map->SetChapter(1)));
    ASSERT_TRUE(Run(map->SetChapter(2)));
    EXPECT_EQ(nodesInUse(), 2 * kStagesPerTestChapter);
    // A Ref can be asked whether its object still lives; a plain pointer to the released chapter
    // would dangle.
    engine::Ref<engine::GameObject> first(&map->GetChapter(1)->gameObject());
    ASSERT_TRUE(Run(map->SetChapter(3)));
    Frame();
    EXPECT_FALSE(first.IsAlive());
    // Chapter 3 has taken as many nodes as chapter 1 gave back. Were they not returned, three
    // chapters' worth would be in use.
    EXPECT_EQ(nodesInUse(), 2 * kStagesPerTestChapter);
    map->stageBasePool->ForEach([this](LobbyStageBase* node) {
        if (!node->IsUsing()) {
            EXPECT_EQ(node->transform().parent(), map->objectPoolTr);
        }
    });
}

TEST_F(WorldMapHeldChaptersTest, HeldChapterShowsAtOnceWithoutLoadOrIndicator) {
    ASSERT_TRUE(Run(map->SetChapter(1)));
    ASSERT_TRUE(Run(map->SetChapter(2)));
    const std::size_t shows = indicator.shows.size();
    // Started, not stepped: a held chapter is current before any frame.
    map->StartTask(map->SetChapter(1));
    EXPECT_EQ(map->CurrentChapter(), map->GetChapter(1));
    EXPECT_EQ(requests.size(), 2u);
    EXPECT_EQ(indicator.shows.size(), shows);
}

// ---- A chapter whose set-up fails or does not end ----

class WorldMapChapterSetUpTest : public WorldMapFixture {
protected:
    void SetUp() override {
        WorldMapFixture::SetUp();
        SetLastChapter(3);
        AddChapters(3);
        MakeLobby();
        LobbyWorldMap::Services s = Services();
        // Replaces just the error box and keeps the fixture's other services. It is in place
        // before the first SetChapter, so the chapters report into errorBoxes.
        s.chapter.openErrorBox = [this](std::int32_t code) { errorBoxes.push_back(code); };
        map->SetServices(std::move(s));
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_TRUE(Run(map->SetChapter(1)));
        ASSERT_NE(map->CurrentChapter(), nullptr);
    }
    std::int32_t Shown() const { return map->CurrentChapter() ? map->CurrentChapter()->ChapterNumber() : 0; }

    std::vector<std::int32_t> errorBoxes;
};

TEST_F(WorldMapChapterSetUpTest, AChapterWithoutItsStageTableIsGivenUpAtOnceAndLoadsAfreshLater) {
    // The key is erased as well, since a moved-from vector would leave an entry behind and the
    // table would be empty rather than absent.
    std::vector<SingleGameInfo::StagePtr> held = std::move(info->chapterStage[2]);
    info->chapterStage.erase(2);
    // Well inside the set-up bound: the fault ends the wait.
    ASSERT_TRUE(Run(map->SetChapter(2), 20));
    EXPECT_EQ(errorBoxes, (std::vector<std::int32_t>{9999})) << "the chapter's own box, no second one";
    EXPECT_TRUE(Logged("world map: chapter 2 not shown: its set-up failed", LogKind::Error));
    EXPECT_FALSE(map->dicChapter.contains(2));
    EXPECT_FALSE(world->worldResources.contains(2));
    EXPECT_EQ(Shown(), 1);

    info->chapterStage[2] = std::move(held);
    ASSERT_TRUE(Run(map->SetChapter(2)));
    // Chapter 1, the failed 2 and 2 again make three. A failed chapter left in dicChapter would
    // count as held and be shown without a load.
    EXPECT_EQ(requests.size(), 3u) << "chapter 2 asked for again";
    EXPECT_EQ(Shown(), 2);
    EXPECT_EQ(errorBoxes.size(), 1u);
}

TEST_F(WorldMapChapterSetUpTest, ASetUpThatNeverEndsIsGivenUpAtItsBoundWithBox9999) {
    // Chapter 2 ends the world: its castle waits for the flag picture of the
    // world's clear character, which never comes.
    hiddenChapter = 2;
    info->worldInfo[1].set_worldindex(1);
    info->worldInfo[1].set_clearcharacter(proto::CHARACTER_CODE_DR_01);
    auto* castle = engine::Engine::Instance().resources().CreatePrototype("test.Castle").AddComponent<LobbyCastle>();
    LobbyCastle::Services never{.sounds = NoSounds()};
    // The callback is dropped uncalled, which keeps the castle's wait, and with it chapter 2's
    // set-up, open for good.
    never.getCharacterFlagIcon = [](proto::CharacterCode, std::function<void(engine::Sprite)>) {};
    castle->SetServices(std::move(never));
    world->castleObj = castle;

    engine::TaskHandle showing = map->StartTask(map->SetChapter(2));
    auto& runner = engine::Engine::Instance().tasks();
    const double bound = LobbyWorldMap::kChapterSetUpSeconds;
    // Stops half a second short of the bound: the chapter is already in dicChapter but not
    // complete, and the task still waits. The loop further down allows 40 frames for the rest.
    Frames(static_cast<int>((bound - 0.5) / kFrame));
    ASSERT_TRUE(map->dicChapter.contains(2));
    EXPECT_FALSE(map->dicChapter.at(2)->IsInitComplete());
    EXPECT_TRUE(runner.IsRunning(showing)) << "given up before its bound";
    EXPECT_TRUE(errorBoxes.empty());

    for (int i = 0; i < 40 && runner.IsRunning(showing); ++i) Frame();
    EXPECT_FALSE(runner.IsRunning(showing));
    EXPECT_EQ(errorBoxes, (std::vector<std::int32_t>{9999}));
    // The 10 is written out while the wait above follows kChapterSetUpSeconds, so a change of the
    // constant touches this text as well.
    EXPECT_TRUE(Logged("world map: chapter 2 not set up after 10 s", LogKind::Error));
    EXPECT_FALSE(map->dicChapter.contains(2));
    EXPECT_EQ(Shown(), 1);
}

}  // namespace
}  // namespace tavor::test
