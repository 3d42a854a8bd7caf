// The chapter's look, its locking cloud and its coins.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "world/map/ChapterFixture.h"
#include "world/map/nodes/LobbyCoinVirus.h"

namespace tavor::test {
namespace {

using Clean = LobbyChapter::CleanState;

// Checks the chapter's look, skies, idle clips and cloud on a chapter that has not been
// initialised. The tests set the progress and call the single step they are about, so nothing from
// Init can mask the result.
class ChapterCleanTest : public ChapterFixture {
protected:
    // A chapter object that answers from the progress without running Init.
    LobbyChapter* Bare(std::int32_t n) {
        // The build may fail and give null, which is passed on for the caller's assertion. World
        // and number are what Init would otherwise have supplied, and the look is worked out from
        // them.
        LobbyChapter* chapter = Build(n);
        if (chapter) {
            chapter->world = world;
            chapter->SetChapterNumber(n);
        }
        return chapter;
    }
};

// A pending clear takes the look back by one step, because the change has yet to be played. With
// stage 20 cleared the chapter is clean, but while that clear is pending it still looks half
// clean; with only stage 10 cleared, pending means still painted.
TEST_F(ChapterCleanTest, ChapterOneLooksByItsStagesTenAndTwenty) {
    struct Case {
        const char* name;
        bool hasStages;
        bool ten;
        bool twenty;
        bool pending;
        Clean expected;
    };
    const std::vector<Case> cases = {
        {"stages missing", false, false, false, false, Clean::Paint},
        {"nothing cleared", true, false, false, false, Clean::Paint},
        {"stage 10 cleared", true, true, false, false, Clean::HalfClean},
        {"stage 10 just cleared", true, true, false, true, Clean::Paint},
        {"stage 20 cleared", true, true, true, false, Clean::Clean},
        {"stage 20 just cleared", true, true, true, true, Clean::HalfClean},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs its own progress, as stages added for one row would otherwise carry over
        // to the next.
        SetUp();
        AddWorldOne(0);
        // The first row leaves stages 10 and 20 without data, which must read as not cleared.
        if (c.hasStages) {
            AddStage(10, 0, {}, c.ten);
            AddStage(20, 0, {}, c.twenty);
        }
        world->dramaChapterClear = c.pending;
        LobbyChapter* chapter = Bare(1);
        ASSERT_NE(chapter, nullptr);
        EXPECT_EQ(chapter->CheckCleanState(), c.expected);
    }
}

// Chapter 2 has no half-clean step. Its last stage, 40, decides alone, and a pending clear leads
// straight back to the painted look.
TEST_F(ChapterCleanTest, OtherChaptersAreCleanOnceClearedUnlessTheClearIsPending) {
    struct Case {
        bool cleared;
        bool pending;
        Clean expected;
    };
    for (const Case c : {Case{false, false, Clean::Paint}, Case{true, false, Clean::Clean},
                         Case{true, true, Clean::Paint}}) {
        SCOPED_TRACE(std::to_string(c.cleared) + std::to_string(c.pending));
        SetUp();
        AddWorldOne(21);
        AddStage(40, 0, {}, c.cleared);
        world->dramaChapterClear = c.pending;
        LobbyChapter* chapter = Bare(2);
        ASSERT_NE(chapter, nullptr);
        EXPECT_EQ(chapter->CheckCleanState(), c.expected);
    }
}

// The looks are applied one after another to the same chapter, so each call must also switch off
// what the previous one had switched on.
TEST_F(ChapterCleanTest, EachLookShowsItsSceneryAndSkies) {
    AddWorldOne(0);
    LobbyChapter* chapter = Bare(1);
    ASSERT_NE(chapter, nullptr);
    // Reads the object's own flag, so the result does not depend on whether its parents are
    // active.
    auto shown = [](engine::GameObject* o) { return o->activeSelf(); };
    // Half clean shows both sceneries and both skies together, while the front paint layers are
    // off.
    chapter->InitCleanState(Clean::HalfClean);
    EXPECT_TRUE(shown(chapter->paintObj));
    EXPECT_TRUE(shown(chapter->cleanObj));
    EXPECT_FALSE(shown(chapter->paintSky_front));
    EXPECT_FALSE(shown(chapter->paintSky_front_gradient));
    EXPECT_TRUE(shown(chapter->cleanSky));
    EXPECT_TRUE(shown(chapter->paintSky));
    EXPECT_TRUE(shown(chapter->paintSky_back_gradient));
    // Coming from half clean, everything painted has to disappear and the clean parts have to
    // stay.
    chapter->InitCleanState(Clean::Clean);
    EXPECT_FALSE(shown(chapter->paintObj));
    EXPECT_FALSE(shown(chapter->paintSky));
    EXPECT_TRUE(shown(chapter->cleanObj));
    EXPECT_TRUE(shown(chapter->cleanSky));
    EXPECT_FALSE(shown(chapter->paintSky_back_gradient));
    // Going back to paint must restore the front sky that half clean had switched off.
    chapter->InitCleanState(Clean::Paint);
    EXPECT_TRUE(shown(chapter->paintObj));
    EXPECT_TRUE(shown(chapter->paintSky));
    EXPECT_FALSE(shown(chapter->cleanObj));
    EXPECT_FALSE(shown(chapter->cleanSky));
    EXPECT_TRUE(shown(chapter->paintSky_front));
    // Chapter 1 never joins a previous sky.
    EXPECT_FALSE(shown(chapter->gradientSky));
}

TEST_F(ChapterCleanTest, TheJoiningSkyShowsOnlyWhenThePreviousChapterIsCleared) {
    for (const bool previousCleared : {false, true}) {
        SCOPED_TRACE(previousCleared);
        SetUp();
        // Clears chapter 1 both through its early stages and through its last stage, 20, which is
        // the one that ends the chapter.
        AddWorldOne(previousCleared ? 4 : 0);
        AddStage(20, 0, {}, previousCleared);
        LobbyChapter* chapter = Bare(2);
        ASSERT_NE(chapter, nullptr);
        // The look is the same in both runs, so the joining sky can depend only on the previous
        // chapter.
        chapter->InitCleanState(Clean::Paint);
        EXPECT_EQ(chapter->gradientSky->activeSelf(), previousCleared);
    }
}

TEST_F(ChapterCleanTest, TheIdleClipsFollowTheLook) {
    AddWorldOne(0);
    LobbyChapter* chapter = Bare(1);
    ASSERT_NE(chapter, nullptr);
    // The animation references are filled in by hand because Init, which has not run, would
    // normally do it.
    chapter->anim_paint = chapter->paintObj->GetComponent<engine::Animation>();
    chapter->animationComp = chapter->GetComponent<engine::Animation>();
    ASSERT_NE(chapter->anim_paint, nullptr);
    chapter->InitCleanState(Clean::Paint);
    // The look has to be set first, as it selects the clips. Two of them start: one on the painted
    // scenery and one on the chapter object itself.
    chapter->PlayCleanStateAnimation();
    EXPECT_TRUE(chapter->anim_paint->IsPlaying("AN_WorldMap_Chapter_01_Paint_Idle"));
    EXPECT_TRUE(chapter->animationComp->IsPlaying("AN_WorldMap_Chapter_01_Paint_Normal_Idle"));
}

// Chapter 1 has no chapter before it and so never gets a cloud. For chapter 2 a clear of stage 20
// removes the cloud, except while that clear is pending, when the chapter still counts as locked.
TEST_F(ChapterCleanTest, ACloudCoversALaterChapterUntilTheOneBeforeIsCleared) {
    struct Case {
        const char* name;
        std::int32_t chapter;
        bool previousCleared;
        bool pending;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"chapter 1", 1, false, false, false},
        {"chapter 2, chapter 1 not cleared", 2, false, false, true},
        {"chapter 2, chapter 1 cleared", 2, true, false, false},
        {"chapter 2, chapter 1 just cleared", 2, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        auto& e = engine::Engine::Instance();
        auto* templates = e.CreateObject("CloudTemplates");
        // The template sits under an inactive parent, so only the instance made from it is seen in
        // the map.
        templates->SetActive(false);
        auto* cloud = e.CreateObject("Cloud", &templates->transform());
        // The animation is on a child and not on the cloud's root, so finding it requires a search
        // below the root.
        e.CreateObject("CloudBody", &cloud->transform())->AddComponent<engine::Animation>();
        world->cloud = cloud;
        AddWorldOne(0);
        AddStage(20, 0, {}, c.previousCleared);
        // The highest stage has to agree with the stage data: it points to stage 20 when that is
        // cleared and is null when nothing is.
        single.highestStage = c.previousCleared ? single.GetStageData(20, 0, proto::GAME_MAP_TYPE_STAGE) : nullptr;
        world->dramaChapterClear = c.pending;
        LobbyChapter* chapter = Bare(c.chapter);
        ASSERT_NE(chapter, nullptr);
        // An unusual x shows that the cloud copies the chapter's position, although it hangs under
        // a different parent.
        chapter->transform().localPosition = engine::Vector3{1234, 0, 0};
        chapter->InitCloud();
        ASSERT_EQ(chapter->Cloud() != nullptr, c.expected);
        // Without a cloud the remaining checks would go through a null pointer.
        if (!c.expected) continue;
        EXPECT_EQ(chapter->Cloud()->transform().parent(), map->cloudParentTr);
        EXPECT_EQ(chapter->Cloud()->transform().localPosition.x, 1234);
        EXPECT_NE(chapter->CloudAnimation(), nullptr);
        // Once made, it is not made again; it follows the chapter's visibility.
        engine::GameObject* first = chapter->Cloud();
        chapter->InitCloud();
        EXPECT_EQ(chapter->Cloud(), first);
        chapter->Show(false);
        EXPECT_FALSE(first->activeSelf());
        chapter->Show(true);
        EXPECT_TRUE(first->activeSelf());
    }
}

class ChapterCoinsTest : public ChapterFixture {
protected:
    // Searches the lists of all stages by id and gives null if none matches. Most callers use the
    // result directly, so they may ask only for ids that the sample chapter contains.
    LobbyCoinVirus* Virus(LobbyChapter* chapter, std::int32_t id) {
        for (const auto& data : chapter->baseData) {
            for (LobbyCoinVirus* v : data.coinVirus) {
                if (v->id == id) return v;
            }
        }
        return nullptr;
    }
};

TEST_F(ChapterCoinsTest, ClearedStagesShowTheirUncollectedCoinsWhereTheVirusesStood) {
    AddWorldOne(2);
    // A coin's bit is its id minus one, so coin 2 is bit 1. The mask must be set before Init,
    // which decides from it which coins to lay out.
    single.worldCoin = 1 << 1;  // coin 2 collected
    LobbyChapter* chapter = Build(1);
    ASSERT_NE(chapter, nullptr);
    ASSERT_TRUE(RunInit(chapter, 1));

    LobbyCoin* coin = chapter->GetLobbyCoin(1);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->ID(), 1);
    EXPECT_EQ(coin->CoinValue(), 10);
    EXPECT_TRUE(coin->IsUsing());
    LobbyCoinVirus* virus = Virus(chapter, 1);
    // The virus is only hidden, not removed. Its parent and position are still needed to place the
    // coin.
    EXPECT_FALSE(virus->gameObject().activeSelf());
    EXPECT_EQ(coin->transform().parent(), virus->transform().parent());
    EXPECT_EQ(coin->transform().localPosition.x, virus->transform().localPosition.x);
    // Collected: hidden, no coin.
    EXPECT_EQ(chapter->GetLobbyCoin(2), nullptr);
    EXPECT_FALSE(Virus(chapter, 2)->gameObject().activeSelf());
    // Stage 3 is not cleared: its viruses stay.
    EXPECT_EQ(chapter->GetLobbyCoin(3), nullptr);
    EXPECT_TRUE(Virus(chapter, 3)->gameObject().activeSelf());
    EXPECT_TRUE(Virus(chapter, 4)->gameObject().activeSelf());
    // Of the four viruses, 1 is the only one whose stage is cleared and whose coin is uncollected.
    EXPECT_EQ(chapter->coinDic.size(), 1u);
}

TEST_F(ChapterCoinsTest, AJustClearedStageLeavesItsVirusForTheChangeSequence) {
    AddWorldOne(2);
    // Both values have to be in place before Init: they mark stage 2 as cleared just now, and Init
    // then leaves its virus alone and requests the change sequence.
    single.highestStageChanged = true;
    single.clearedStage = single.GetStageData("1-2-0");
    LobbyChapter* chapter = Build(1);
    ASSERT_NE(chapter, nullptr);
    ASSERT_TRUE(RunInit(chapter, 1));
    EXPECT_TRUE(world->dramaCoinVirusChange);
    EXPECT_NE(chapter->GetLobbyCoin(1), nullptr);
    // Stage 1 was cleared earlier and gets its coin at once, while stage 2 has to wait, although
    // both count as cleared.
    EXPECT_EQ(chapter->GetLobbyCoin(2), nullptr);
    EXPECT_TRUE(Virus(chapter, 2)->gameObject().activeSelf());

    // This is the step the sequence performs: it hides the virus, puts coin 2 with its value of 15
    // in its place and plays the sound.
    chapter->CoinVirusChange(Virus(chapter, 2));
    ASSERT_NE(chapter->GetLobbyCoin(2), nullptr);
    EXPECT_EQ(chapter->GetLobbyCoin(2)->CoinValue(), 15);
    EXPECT_FALSE(Virus(chapter, 2)->gameObject().activeSelf());
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "SOUND_LOBBY.Coin_Change"), sounds.end());
}

TEST_F(ChapterCoinsTest, AStageWithoutVirusesStartsNoChangeSequence) {
    AddWorldOne(4);
    single.highestStageChanged = true;
    // Stage 4 is newly cleared but carries no virus, so there is nothing to change and the request
    // flag must stay down.
    single.clearedStage = single.GetStageData("1-4-0");
    LobbyChapter* chapter = Build(1);
    ASSERT_NE(chapter, nullptr);
    ASSERT_TRUE(RunInit(chapter, 1));
    EXPECT_FALSE(world->dramaCoinVirusChange);
}

TEST_F(ChapterCoinsTest, ACollectedCoinGoesBackToThePoolOnceAndComesBackWhenTheCollectFailed) {
    AddWorldOne(2);
    LobbyChapter* chapter = Build(1);
    ASSERT_NE(chapter, nullptr);
    ASSERT_TRUE(RunInit(chapter, 1));
    LobbyCoin* coin = chapter->GetLobbyCoin(1);
    ASSERT_NE(coin, nullptr);

    // No frame is run before the checks, so the coin has to leave the map in the task's first
    // step. Code that looks the coin up right after starting the task already finds nothing.
    engine::Engine::Instance().tasks().Start(chapter->DramaGetLobbyCoin(1));
    EXPECT_FALSE(coin->IsUsing());
    // The coin object is kept and moved under the pool, not destroyed, which is why the old
    // pointer can still be read here.
    EXPECT_EQ(coin->transform().parent(), map->objectPoolTr);
    EXPECT_EQ(chapter->GetLobbyCoin(1), nullptr);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "SOUND_LOBBY.Coin_Get"), sounds.end());
    // A second collect of the same id finds nothing.
    engine::Engine::Instance().tasks().Start(chapter->DramaGetLobbyCoin(1));

    // Undoes the collect when it failed. The id and the value of 10 are set again from the virus
    // with that id, so the caller passes nothing but the id.
    EXPECT_TRUE(chapter->PutCoinBack(1));
    LobbyCoin* back = chapter->GetLobbyCoin(1);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsUsing());
    EXPECT_EQ(back->ID(), 1);
    EXPECT_EQ(back->CoinValue(), 10);
    EXPECT_EQ(back->transform().parent(), Virus(chapter, 1)->transform().parent());
    // Shown already, or no virus with the id: nothing.
    EXPECT_FALSE(chapter->PutCoinBack(1));
    // The sample has no virus 9, and 0 is not a valid id at all. Both are refused without changing
    // the map.
    EXPECT_FALSE(chapter->PutCoinBack(9));
    EXPECT_FALSE(chapter->PutCoinBack(0));

    // Empties the chapter's table and also releases each coin, so `back` is no longer in use.
    chapter->ReturnAllCoin();
    EXPECT_TRUE(chapter->coinDic.empty());
    EXPECT_FALSE(back->IsUsing());
}

TEST_F(ChapterCoinsTest, VirusesWithoutAValidIdAreLeftAlone) {
    AddWorldOne(2);
    LobbyChapter* chapter = Build(1);
    ASSERT_NE(chapter, nullptr);
    // The ids are changed after the build and before Init, which reads them. Id 0 lies below the
    // first coin, and id 40 would need bit 39, beyond a 32-bit mask.
    Virus(chapter, 1)->id = 0;
    Virus(chapter, 2)->id = 40;
    ASSERT_TRUE(RunInit(chapter, 1));
    EXPECT_TRUE(chapter->coinDic.empty());
    // The viruses are reached through their stages here, since they can no longer be found by
    // their old ids. The copied entries still point to the same objects.
    for (const auto& data : {chapter->baseData[0], chapter->baseData[1]}) {
        EXPECT_TRUE(data.coinVirus[0]->gameObject().activeSelf());
    }
}


// In the first row stage 30 is cleared but chapter 2 ends at 40, so the cloud stays. In the last
// row stage 40 has no data of its own, and the later clears at 41 and 60 have to be enough to keep
// the cloud away.
TEST_F(ChapterCleanTest, EveryUnclearedChapterAfterAnUnclearedOneCarriesACloud) {
    struct Case {
        const char* name;
        std::int32_t highestCleared;
        bool expected;
    };
    // Chapter 3: its chapter 2 is stages 21..40.
    const std::vector<Case> cases = {
        {"chapter 2 not cleared", 30, true},
        {"chapter 2 cleared", 40, false},
        {"chapter 3 cleared itself", 60, false},
    };
    // One stage is enough here because the cloud depends on the progress and not on the layout.
    const std::string layout = R"({"width": 960, "startXPos": 0, "endXPos": 0, "stages": [{"x": 0}]})";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        auto& e = engine::Engine::Instance();
        auto* templates = e.CreateObject("CloudTemplates");
        templates->SetActive(false);
        auto* cloud = e.CreateObject("Cloud", &templates->transform());
        e.CreateObject("CloudBody", &cloud->transform())->AddComponent<engine::Animation>();
        world->cloud = cloud;
        AddStage(c.highestCleared, 0, {}, true);
        // Stage 41, the first of chapter 3, is cleared only in the row where the highest clear is
        // 60.
        AddStage(41, 0, {}, c.highestCleared >= 41);
        LobbyChapter* chapter = Build(3, layout);
        ASSERT_NE(chapter, nullptr);
        chapter->world = world;
        chapter->SetChapterNumber(3);
        chapter->InitCloud();
        EXPECT_EQ(chapter->Cloud() != nullptr, c.expected);
    }
}

// ---- Collecting every coin at a chapter clean ----

class ChapterAllCoinsTest : public ChapterCoinsTest {
protected:
    // Replaces the outgoing services with recorders, so a test can tell a request to the server
    // from a local credit. Tests that loop call it again, and it therefore resets every recorder
    // as well.
    void SetUp() override {
        // Must come first, because the world whose services are copied below is created there.
        ChapterCoinsTest::SetUp();
        sent.clear();
        analytics.clear();
        added.clear();
        trails = 0;
        // Writes to the player's coins through the reference, so each test starts with a balance
        // of 500.
        wallet = 500;
        // Starts from a copy of the services already in place, so those that are not replaced
        // below keep working.
        LobbyWorld::Services s = *world->GetServices();
        // The answer callback is accepted but not called. Whatever the tests observe after a
        // request therefore happens without waiting for a reply.
        s.sendCollectWorldMapReward = [this](std::int32_t value, std::int32_t mask, bool blocker, auto&&) {
            sent.push_back({value, mask, blocker});
        };
        s.addCoins = [this](std::int32_t amount, LobbyWorld::CoinDisplay display) {
            // Changes the player's real balance, so that a balance reported afterwards can be
            // checked against it.
            wallet += amount;
            added.emplace_back(amount, display == LobbyWorld::CoinDisplay::CountingUp);
        };
        s.sendAnalytics = [this](std::int32_t reason, std::int32_t change, std::int32_t balance) {
            analytics.push_back({reason, change, balance});
        };
        world->SetServices(std::move(s));
    }

    // Chapter 1 of the sample with stages 1..3 cleared and coin 2 collected:
    // coins 1 (10), 3 (20) and 4 (25) lie on the map.
    LobbyChapter* WithThreeCoins() {
        AddWorldOne(3);
        // Set before Init, so coin 2 is left out of the map from the start.
        single.worldCoin = 1 << 1;
        LobbyChapter* chapter = Build(1);
        // Gives null if either the build or Init fails, and the caller asserts on that.
        if (chapter == nullptr || !RunInit(chapter, 1)) return nullptr;
        LobbyChapter::Services cs;
        cs.showTrailCoin = [this](engine::Vector3) { ++trails; };
        chapter->SetServices(cs);
        return chapter;
    }

    // Runs the collection to its end (bounded); its length in seconds.
    std::optional<double> Collect(LobbyChapter* chapter, LobbyChapter::CleaningType type) {
        auto& engine = engine::Engine::Instance();
        const double start = engine.time().time();
        const engine::TaskHandle h = engine.tasks().Start(chapter->DramaGetAllCoin(type));
        // At most 500 frames of 0.01 s, so a collection longer than 5 s counts as stuck and gives
        // an empty result.
        for (int i = 0; i < 500 && engine.tasks().IsRunning(h); ++i) engine.Frame(0.01);
        if (engine.tasks().IsRunning(h)) return std::nullopt;
        return engine.time().time() - start;
    }

    struct Sent {
        std::int32_t value;
        std::int32_t mask;
        bool blocker;
    };
    struct Analytics {
        std::int32_t reason;
        std::int32_t change;
        std::int32_t balance;
    };
    std::vector<Sent> sent;
    std::vector<Analytics> analytics;
    std::vector<std::pair<std::int32_t, bool>> added;
    // An alias and not a copy: the player's coins and `wallet` are the same number.
    std::int32_t& wallet = player.coins;
    int trails = 0;
};

TEST_F(ChapterAllCoinsTest, AHalfFrontCleanSendsTheSumOfItsCoinsInOneRequest) {
    LobbyChapter* chapter = WithThreeCoins();
    ASSERT_NE(chapter, nullptr);
    ASSERT_EQ(chapter->coinDic.size(), 3u);
    std::vector<LobbyCoin*> shown;
    // The pointers are saved first because the collection empties the table, and the coins' state
    // still has to be checked afterwards.
    for (const auto& [id, coin] : chapter->coinDic) shown.push_back(coin);
    // A result is waiting on purpose, to show that this kind of clean leaves it for a later one.
    single.chapterClearGainCoin = 70;

    const auto took = Collect(chapter, LobbyChapter::CleaningType::Half_Front);
    ASSERT_TRUE(took);
    // One coin every 0.1 s.
    EXPECT_NEAR(*took, 0.3, 0.02);
    ASSERT_EQ(sent.size(), 1u);
    // The values are added up to 55 and sent once, not coin by coin.
    EXPECT_EQ(sent[0].value, 10 + 20 + 25);
    // The mask is the full collected state and not just the new coins: bit 1 was set before, and
    // bits 0, 2 and 3 join it.
    EXPECT_EQ(sent[0].mask, 0b1111);
    EXPECT_FALSE(sent[0].blocker);
    EXPECT_EQ(single.worldCoin, 0b1111);
    EXPECT_TRUE(chapter->coinDic.empty());
    for (LobbyCoin* coin : shown) EXPECT_FALSE(coin->IsUsing());
    EXPECT_EQ(trails, 3);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "SOUND_LOBBY.Coin_Get"), 3);
    // The game result's coins are not this clean's.
    EXPECT_EQ(single.chapterClearGainCoin, 70);
    EXPECT_TRUE(added.empty());
    EXPECT_TRUE(analytics.empty());
}

// These cleans also clear the map coin by coin, but send no request for them. They credit the 70
// coins of the game result instead, once, with a counting display.
TEST_F(ChapterAllCoinsTest, NormalAndHalfBackCleansCreditTheResultsCoinsLocally) {
    for (const auto type : {LobbyChapter::CleaningType::Normal, LobbyChapter::CleaningType::Half_Back}) {
        SCOPED_TRACE(static_cast<int>(type));
        SetUp();
        LobbyChapter* chapter = WithThreeCoins();
        ASSERT_NE(chapter, nullptr);
        single.chapterClearGainCoin = 70;

        ASSERT_TRUE(Collect(chapter, type));
        EXPECT_TRUE(sent.empty());
        EXPECT_TRUE(chapter->coinDic.empty());
        EXPECT_EQ(trails, 3);
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(added[0].first, 70);
        EXPECT_TRUE(added[0].second);
        EXPECT_EQ(wallet, 570);
        ASSERT_EQ(analytics.size(), 1u);
        EXPECT_EQ(analytics[0].reason, 13);
        EXPECT_EQ(analytics[0].change, 70);
        // The reported balance already contains the 70, so the credit has to happen before the
        // report.
        EXPECT_EQ(analytics[0].balance, 570);
        // Setting the result back to 0 keeps a following clean from crediting it a second time.
        EXPECT_EQ(single.chapterClearGainCoin, 0);
        // The next chapter's coins start uncollected.
        EXPECT_EQ(single.worldCoin, 0);
    }
}

// Crediting the result and resetting the mask must not depend on there being a coin to collect.
TEST_F(ChapterAllCoinsTest, AChapterWithoutCoinsStillCreditsTheResult) {
    AddWorldOne(0);
    LobbyChapter* chapter = Build(1);
    ASSERT_NE(chapter, nullptr);
    ASSERT_TRUE(RunInit(chapter, 1));
    ASSERT_TRUE(chapter->coinDic.empty());
    single.chapterClearGainCoin = 40;
    // Bits left from earlier coins show that the mask is reset even when the table is empty.
    single.worldCoin = 0b110;
    const auto took = Collect(chapter, LobbyChapter::CleaningType::Normal);
    ASSERT_TRUE(took);
    // Without coins there is no 0.1 s step, so the task may take one frame of 0.01 s at most.
    EXPECT_LT(*took, 0.02);
    EXPECT_EQ(wallet, 540);
    EXPECT_EQ(single.worldCoin, 0);
    EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace tavor::test
