// A chapter's cleaning sequence: its clips by cleaning type, its sounds, the
// sweep of the map and the chapters whose scenery has more pieces to switch.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/TweenComponents.h"
#include "world/map/ChapterFixture.h"
#include "world/map/LobbyWorldMapDragging.h"
#include "world/map/chapters/LobbyChapter16.h"
#include "world/map/chapters/LobbyChapter18.h"

namespace tavor::test {
namespace {

using Clean = LobbyChapter::CleanState;
using Cleaning = LobbyChapter::CleaningType;

// Frame length in engine seconds. The time tolerances below are multiples of it, and the 2000-step
// loops stand for 20 s of engine time, so a new value shifts both.
constexpr double kStep = 0.01;

// Every clip name a chapter's cleaning and idle looks may ask for.
std::string ClipsOf(std::int32_t n) {
    // Chapter 1 gives "01" and chapter 12 gives "12". snprintf cuts anything longer to what fits
    // the buffer.
    char two[8];
    std::snprintf(two, sizeof two, "%02d", static_cast<int>(n));
    const std::string c = std::string("AN_WorldMap_Chapter_") + two;
    // The result is a bare "clips" member without outer braces, to be spliced into a layout object
    // after a comma. The three AN_WorldMap_Chapter_Clean names carry no chapter number, so the
    // chapters share them.
    return R"("clips": {"chapter": [")" + c + R"(_Paint_Normal_Idle", ")" + c + R"(_Clean_Normal_Idle", ")" + c +
           R"(_Clean_Normal_T_Idle", "AN_WorldMap_Chapter_Clean_01_01", "AN_WorldMap_Chapter_Clean_01_02",
                        "AN_WorldMap_Chapter_Clean"],
              "paint": [")" + c + R"(_Paint_Idle", ")" + c + R"(_Paint_Disappear", ")" + c +
           R"(_01_Paint_Disappear", ")" + c + R"(_02_Paint_Disappear"],
              "clean": [")" + c + R"(_Clean_Idle", ")" + c + R"(_Clean_Appear", ")" + c + R"(_01_Clean_Appear", ")" +
           c + R"(_02_Clean_Appear"]})";
}

// 20 stages 100 apart from x -950, the view's bounds 500 .. -500.
std::string TwentyStageLayout(std::int32_t n, bool withClips = true) {
    // Stage i stands at -950 + 100 * i: the first at -950, the tenth at -50 and the twentieth at
    // 950.
    std::string stages;
    for (int i = 0; i < 20; ++i) {
        if (i > 0) stages += ", ";
        stages += R"({"x": )" + std::to_string(-950 + 100 * i) + "}";
    }
    // Without clips the key is left out altogether rather than left empty. The test for missing
    // scenery animations counts on that to get a chapter whose anim_paint is null.
    return R"({"width": 2000, "startXPos": 500, "endXPos": -500, "stages": [)" + stages + "]" +
           (withClips ? ", " + ClipsOf(n) : std::string()) + "}";
}

// Adds to the base fixture what a cleaning sequence acts on: a map tween, the map's dragging and a
// sound log with times. Tests add stages first, get a chapter from Ready, then either drive
// DramaCleaning themselves or let RunCleaning step it and record what it saw.
class ChapterCleaningTest : public ChapterFixture {
protected:
    // Runs once by gtest and again for each case in tests that loop. The base call comes first
    // because it resets the engine and makes a new map, so the tween and dragging have to be added
    // afresh each time.
    void SetUp() override {
        ChapterFixture::SetUp();
        // The base clears its own `sounds` but knows nothing of this list, so a repeated SetUp
        // would otherwise keep the times of the case before.
        soundTimes.clear();
        // The key without its group, with the time it played.
        worldSounds.onPlay = [this](std::string_view key) {
            // "SOUND_LOBBY.Cleaning" is kept as "Cleaning". A key without a dot is kept whole,
            // since npos + 1 wraps round to 0.
            soundTimes.emplace_back(std::string(key.substr(key.find('.') + 1)), Now());
        };
        tween = map->gameObject().AddComponent<engine::TweenPosition>();
        // The tween starts disabled because RunCleaning takes an enabled tween for a scroll. Left
        // on, it would be noted as a first scroll at time 0.
        tween->SetEnabled(false);
        map->SetTweener(tween);
        dragging = map->gameObject().AddComponent<LobbyWorldMapDragging>();
        dragging->worldMap = map;
        map->SetDragging(dragging);
    }

    // Engine time, which Step moves on, so the measured times don't depend on how fast the test
    // machine runs.
    static double Now() { return engine::Engine::Instance().time().time(); }
    void Step() { engine::Engine::Instance().Frame(kStep); }

    // The 20 main stages of chapter n, cleared up to main `clearedUpTo`.
    void AddChapter(std::int32_t n, std::int32_t clearedUpTo) {
        // Main indices run through the whole world: chapter 1 has 1 to 20, chapter 2 has 21 to 40.
        // `clearedUpTo` counts the same way, so AddChapter(1, 40) clears all of chapter 1 and
        // AddChapter(1, 10) its first half.
        for (std::int32_t i = 1; i <= 20; ++i) {
            const std::int32_t main = 20 * (n - 1) + i;
            std::vector<std::string> next;
            // The twentieth stage gets no next stage, so two chapters added this way are not
            // linked to each other.
            if (i < 20) next.push_back(MapInfo::MakeMapID(proto::GAME_MAP_TYPE_STAGE, main + 1, 0));
            AddStage(main, 0, next, main <= clearedUpTo);
        }
    }

    // Chapter n, initialised from its 20-stage layout with its clear
    // sequence pending, and shown as the map's.
    LobbyChapter* Ready(std::int32_t n, bool withClips = true) {
        // Set before the chapter is initialised, so that Init already finds the clear sequence
        // pending.
        world->dramaChapterClear = true;
        LobbyChapter* chapter = Build(n, TwentyStageLayout(n, withClips));
        // Null means that the layout didn't build or that Init was still running at RunInit's
        // frame limit. Callers assert on the result before they use it.
        if (chapter == nullptr || !RunInit(chapter, n)) return nullptr;
        map->SetCurrentChapter(chapter);
        return chapter;
    }

    // One change of the map tween seen while the sequence ran.
    struct Scroll {
        // Seconds since the sequence was started, not engine time. The x values are the tween's
        // own ends as they stood when the new target was noticed.
        double at = 0;
        float fromX = 0;
        float toX = 0;
        double duration = 0;
    };
    struct Run {
        // Stays false when the step limit is reached first, in which case endedAt keeps its 0.
        // Tests therefore assert `ended` before they read any time.
        bool ended = false;
        double endedAt = 0;
        std::vector<Scroll> scrolls;
        // Both optionals stay empty when the change was not seen, which keeps "never" apart from
        // "at 0 s".
        std::optional<double> paintHiddenAt;
        std::optional<double> cleanPlatesAt;
    };

    // Runs the sequence to its end (bounded), noting when the map tween is
    // given a new target and when the painted scenery goes.
    Run RunCleaning(LobbyChapter* chapter, std::function<bool()> cleanPlatesShown = {}) {
        // The sequence is watched from outside: its state is sampled once at the start and then
        // after each step. A change is thus noticed up to one step late, which the tolerances in
        // the tests allow for.
        Run run;
        engine::TaskRunner& runner = engine::Engine::Instance().tasks();
        const double start = Now();
        const engine::TaskHandle h = runner.Start(chapter->DramaCleaning());
        // A scroll is recognised by a new target x alone. Two scrolls in a row to the same x would
        // count as one, so tests that expect two need targets that differ.
        std::optional<engine::Vector3> lastTo;
        // 2000 steps of 0.01 s make 20 s, well over the 7 s of a normal clean, so a sequence that
        // hangs fails the test instead of blocking it.
        for (int i = 0; i < 2000; ++i) {
            if (tween->isActiveAndEnabled() && (!lastTo || lastTo->x != tween->to.x)) {
                lastTo = tween->to;
                run.scrolls.push_back({Now() - start, tween->from.x, tween->to.x, tween->duration});
            }
            // The samples are taken before the running check, so a change made in the sequence's
            // last step is still recorded. Only the first sighting is kept.
            if (!run.paintHiddenAt && !chapter->paintObj->activeSelf()) run.paintHiddenAt = Now() - start;
            // The callback is optional. An empty std::function tests as false and is skipped.
            if (cleanPlatesShown && !run.cleanPlatesAt && cleanPlatesShown()) run.cleanPlatesAt = Now() - start;
            if (!runner.IsRunning(h)) {
                run.ended = true;
                run.endedAt = Now() - start;
                break;
            }
            Step();
        }
        return run;
    }

    // Keys without their group, paired with absolute engine time. Tests subtract their own start
    // time.
    std::vector<std::pair<std::string, double>> soundTimes;
    engine::TweenPosition* tween = nullptr;
    LobbyWorldMapDragging* dragging = nullptr;
};

// Each case is checked twice: right after Start for the clips and the sound that open the
// sequence, then after the run for the idle look it leaves. Only the front half keeps its painted
// scenery.
TEST_F(ChapterCleaningTest, EachCleaningTypePlaysItsClipsAndEndsInItsIdleLook) {
    struct Case {
        const char* name;
        std::int32_t chapter;
        Cleaning type;
        const char* chapterClip;
        const char* paintClip;
        const char* cleanClip;
        const char* endChapterClip;
        const char* endCleanClip;
        const char* endPaintClip;  // nullptr: the painted scenery goes
    };
    // The half cleans use chapter 1, whose clips are numbered _01_ for the front half and _02_ for
    // the back. The normal clean uses chapter 2, whose clips have no such part.
    const std::vector<Case> cases = {
        {"half front", 1, Cleaning::Half_Front, "AN_WorldMap_Chapter_Clean_01_01",
         "AN_WorldMap_Chapter_01_01_Paint_Disappear", "AN_WorldMap_Chapter_01_01_Clean_Appear",
         "AN_WorldMap_Chapter_01_Clean_Normal_T_Idle", "AN_WorldMap_Chapter_01_Clean_Idle",
         "AN_WorldMap_Chapter_01_Paint_Idle"},
        {"half back", 1, Cleaning::Half_Back, "AN_WorldMap_Chapter_Clean_01_02",
         "AN_WorldMap_Chapter_01_02_Paint_Disappear", "AN_WorldMap_Chapter_01_02_Clean_Appear",
         "AN_WorldMap_Chapter_01_Clean_Normal_Idle", "AN_WorldMap_Chapter_01_Clean_Idle", nullptr},
        {"normal", 2, Cleaning::Normal, "AN_WorldMap_Chapter_Clean", "AN_WorldMap_Chapter_02_Paint_Disappear",
         "AN_WorldMap_Chapter_02_Clean_Appear", "AN_WorldMap_Chapter_02_Clean_Normal_Idle",
         "AN_WorldMap_Chapter_02_Clean_Idle", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a fresh engine and empty progress. Objects made for the case before must
        // not be used after this.
        SetUp();
        // The front half is cleaned with stages 1 to 10 cleared, the other types with all 20.
        AddChapter(1, c.type == Cleaning::Half_Front ? 10 : 20);
        if (c.chapter == 2) AddChapter(2, 40);
        world->cleaningType = c.type;
        // Set so that the check for false at the end shows the sequence itself resets it.
        world->onDramaTest = true;
        LobbyChapter* chapter = Ready(c.chapter);
        ASSERT_NE(chapter, nullptr);
        // The clean scenery's pieces start hidden; the clips bring them in.
        engine::GameObject* piece = engine::Engine::Instance().CreateObject("Piece", &chapter->cleanObj->transform());
        // Switched on by hand for the same reason: the final check then proves that the sequence
        // turned the effect off.
        chapter->cleaningEffect->SetActive(true);

        engine::TaskRunner& runner = engine::Engine::Instance().tasks();
        const engine::TaskHandle h = runner.Start(chapter->DramaCleaning());
        // No step has run yet. The sequence's opening part runs inside Start, so the hidden piece,
        // the clips and the sound can be checked at once.
        EXPECT_FALSE(piece->activeSelf());
        EXPECT_TRUE(chapter->animationComp->IsPlaying(c.chapterClip));
        EXPECT_TRUE(chapter->anim_paint->IsPlaying(c.paintClip));
        EXPECT_TRUE(chapter->anim_clean->IsPlaying(c.cleanClip));
        // Fatal, because back() on an empty vector is undefined. `sounds` holds the full key with
        // its group, unlike soundTimes.
        ASSERT_FALSE(sounds.empty());
        EXPECT_EQ(sounds.back(), "SOUND_LOBBY.Cleaning");

        for (int i = 0; i < 2000 && runner.IsRunning(h); ++i) Step();
        ASSERT_FALSE(runner.IsRunning(h));
        EXPECT_TRUE(chapter->animationComp->IsPlaying(c.endChapterClip));
        EXPECT_TRUE(chapter->anim_clean->IsPlaying(c.endCleanClip));
        // The front half goes back to the idle paint clip with the scenery still shown. In the
        // other cases the painted object must be inactive.
        if (c.endPaintClip) {
            EXPECT_TRUE(chapter->paintObj->activeSelf());
            EXPECT_TRUE(chapter->anim_paint->IsPlaying(c.endPaintClip));
        } else {
            EXPECT_FALSE(chapter->paintObj->activeSelf());
        }
        EXPECT_FALSE(chapter->cleaningEffect->activeSelf());
        EXPECT_FALSE(world->onDramaTest);
    }
}

// The parts add up to 0.5 + 3 + 1 + 2.5 = 7 s. Scroll targets, scroll times, the moment the paint
// goes and the final map position are all checked against that one timeline.
TEST_F(ChapterCleaningTest, ANormalCleanSweepsFromTheLeftEndToTheRightEndOnTime) {
    AddChapter(1, 40);
    AddChapter(2, 40);
    world->cleaningType = Cleaning::Normal;
    LobbyChapter* chapter = Ready(2);
    ASSERT_NE(chapter, nullptr);
    // 120 is neither end of the chapter (500 and -500), so the first scroll's fromX shows that the
    // sweep starts where the map stands.
    map->transform().localPosition = engine::Vector3{120, 0, 0};

    // If the paint were hidden from the start, RunCleaning would note it at time 0 and the check
    // on paintHiddenAt would say nothing about the sequence.
    ASSERT_TRUE(chapter->paintObj->activeSelf());
    const Run run = RunCleaning(chapter);
    ASSERT_TRUE(run.ended);
    ASSERT_EQ(run.scrolls.size(), 2u);
    // After 0.5 s, 3 s to the left end (easing in and out).
    EXPECT_NEAR(run.scrolls[0].at, 0.5, 2 * kStep);
    EXPECT_FLOAT_EQ(run.scrolls[0].fromX, 120);
    EXPECT_FLOAT_EQ(run.scrolls[0].toX, chapter->startXPos);
    EXPECT_DOUBLE_EQ(run.scrolls[0].duration, 3.0);
    // Then 1 s on the clean plates, and 2.5 s to the right end.
    EXPECT_NEAR(run.scrolls[1].at, 0.5 + 3.0 + 1.0, 4 * kStep);
    EXPECT_FLOAT_EQ(run.scrolls[1].fromX, chapter->startXPos);
    EXPECT_FLOAT_EQ(run.scrolls[1].toX, chapter->endXPos);
    EXPECT_DOUBLE_EQ(run.scrolls[1].duration, 2.5);
    ASSERT_TRUE(run.paintHiddenAt);
    // The painted scenery goes as the second sweep sets off, about 4.5 s in, not when the clean
    // plates appear.
    EXPECT_NEAR(*run.paintHiddenAt, run.scrolls[1].at, 2 * kStep);
    // Each wait or scroll can end only on a step, so the possible lag grows along the sequence.
    // That is why the tolerance widens from 2 to 4 to 6 steps.
    EXPECT_NEAR(run.endedAt, 0.5 + 3.0 + 1.0 + 2.5, 6 * kStep);
    EXPECT_FLOAT_EQ(map->transform().localPosition.x, chapter->endXPos);
    // The second sweep eases out: past halfway in distance before halfway in time.
    const auto& curve = *tween->curve;
    // A straight line or a symmetric ease in and out gives 0.5 at half time. A value above 0.6
    // tells an ease-out from both.
    EXPECT_GT(curve.Evaluate(0.5f), 0.6f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 1.0f);
}

// Both halves share one timeline and differ in their targets. The first scroll takes 2 s here
// instead of the normal clean's 3 s.
TEST_F(ChapterCleaningTest, TheHalfCleansOfChapterOneSweepToStageTen) {
    for (const Cleaning type : {Cleaning::Half_Front, Cleaning::Half_Back}) {
        SCOPED_TRACE(static_cast<int>(type));
        SetUp();
        AddChapter(1, type == Cleaning::Half_Front ? 10 : 20);
        world->cleaningType = type;
        LobbyChapter* chapter = Ready(1);
        ASSERT_NE(chapter, nullptr);
        // Away from both ends of the chapter, so the front half's return to 300 can't be mistaken
        // for a scroll to startXPos or endXPos.
        map->transform().localPosition = engine::Vector3{300, 0, 0};
        LobbyStageBase* ten = chapter->GetStageBase("1-10-0");
        ASSERT_NE(ten, nullptr);
        const float tenFocusX = dragging->GetFocusPos(&ten->transform()).x;
        // If stage 10's focus fell on the left end, the targets of the two halves could not be
        // told apart.
        ASSERT_NE(tenFocusX, chapter->startXPos);

        const Run run = RunCleaning(chapter);
        ASSERT_TRUE(run.ended);
        ASSERT_EQ(run.scrolls.size(), 2u);
        EXPECT_DOUBLE_EQ(run.scrolls[0].duration, 2.0);
        EXPECT_DOUBLE_EQ(run.scrolls[1].duration, 2.5);
        // 0.5 s of waiting, 2 s of scrolling and 1 s of standing put the second scroll at 3.5 s.
        EXPECT_NEAR(run.scrolls[1].at, 0.5 + 2.0 + 1.0, 4 * kStep);
        if (type == Cleaning::Half_Back) {
            // Stage 10's focus, then the chapter's right end.
            EXPECT_FLOAT_EQ(run.scrolls[0].toX, tenFocusX);
            EXPECT_FLOAT_EQ(run.scrolls[1].toX, chapter->endXPos);
        } else {
            // The chapter's left end, then back where the map stood.
            EXPECT_FLOAT_EQ(run.scrolls[0].toX, chapter->startXPos);
            EXPECT_FLOAT_EQ(run.scrolls[1].toX, 300);
        }
    }
}

// Checks the gaps between neighbouring sounds as well as the total, so that a burst or a pause
// can't hide behind a correct end time.
TEST_F(ChapterCleaningTest, TwentyObjectSoundsFollowTheCleaningSound) {
    AddChapter(1, 40);
    AddChapter(2, 40);
    LobbyChapter* chapter = Ready(2);
    ASSERT_NE(chapter, nullptr);
    const double start = Now();
    ASSERT_TRUE(RunCleaning(chapter).ended);
    std::vector<double> objects;
    std::optional<double> cleaning;
    for (const auto& [key, at] : soundTimes) {
        // A second "Cleaning" would overwrite the time of the first, and the check for 0 below
        // would then fail if it came later.
        if (key == "Cleaning") cleaning = at - start;
        if (key == "Cleaning_Object") objects.push_back(at - start);
    }
    ASSERT_TRUE(cleaning);
    // Half a step is less than the first frame, so the sound has to play inside Start.
    EXPECT_NEAR(*cleaning, 0, kStep / 2);
    ASSERT_EQ(objects.size(), 20u);
    double previous = *cleaning;
    for (const double at : objects) {
        // 0.13 s is 13 steps. A gap may run one step over or under, and 1e-6 covers the rounding
        // of summed frame times.
        EXPECT_NEAR(at - previous, 0.13, kStep + 1e-6);
        previous = at;
    }
    // The twentieth sound falls at 2.6 s, with one step of slack for each of the 20 gaps.
    EXPECT_NEAR(objects.back(), 20 * 0.13, 20 * kStep);
}

// A layout without clips leaves anim_paint null. The sequence then hides the clean pieces and
// ends, with no sound, no scroll and no waiting.
TEST_F(ChapterCleaningTest, WithoutTheSceneryAnimationsOnlyTheCleanPiecesAreHidden) {
    AddChapter(1, 40);
    AddChapter(2, 40);
    LobbyChapter* chapter = Ready(2, false);
    ASSERT_NE(chapter, nullptr);
    ASSERT_EQ(chapter->anim_paint, nullptr);
    engine::GameObject* piece = engine::Engine::Instance().CreateObject("Piece", &chapter->cleanObj->transform());
    const float x = map->transform().localPosition.x;
    const Run run = RunCleaning(chapter);
    ASSERT_TRUE(run.ended);
    // Exactly 0, because the sequence is over before the first step, and RunCleaning sees that on
    // its first pass.
    EXPECT_EQ(run.endedAt, 0);
    EXPECT_FALSE(piece->activeSelf());
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(run.scrolls.empty());
    EXPECT_EQ(map->transform().localPosition.x, x);
}

// ---- Chapters with more scenery ----

class ChapterPiecesTest : public ChapterCleaningTest {
protected:
    // A template whose chapter component is `T`, with its extra pieces.
    template <class T>
    T* BuildWith(std::int32_t n, const std::function<void(T&, engine::GameObject& root)>& fill) {
        // The component is added and filled on the template before BuildChapter copies it. The
        // copy's piece pointers then lead to its own children, which the tests check.
        engine::GameObject* root = MakeChapterTemplate(n);
        T* own = root->AddComponent<T>();
        fill(*own, *root);
        const auto layout = ChapterLayout::Parse(TwentyStageLayout(n));
        if (!layout) return nullptr;
        LobbyChapter* made = BuildChapter(root, *layout, chapters);
        if (made == nullptr) return nullptr;
        // The template is inactive and so is what is built from it until this call. Init is not
        // run here, so the world and the chapter number are set by hand.
        made->gameObject().SetActive(true);
        made->world = world;
        made->SetChapterNumber(n);
        // Null when the built chapter's component is not a T, which the tests catch with their
        // first assertion.
        return dynamic_cast<T*>(made);
    }
    static engine::GameObject* Piece(engine::GameObject& root, const std::string& name) {
        // Pieces hang directly under the chapter's root, so in the copy their parent is the
        // chapter's own transform.
        return engine::Engine::Instance().CreateObject(name, &root.transform());
    }
};

// HalfClean has no plate look of its own: after Clean the clean plates stay, after Paint the
// painted ones stay. ShowCleanPlate switches them without a change of state.
TEST_F(ChapterPiecesTest, ChapterSixteensPlatesFollowPaintAndCleanAndStayForHalfClean) {
    engine::GameObject* templatePlate = nullptr;
    LobbyChapter16* chapter = BuildWith<LobbyChapter16>(16, [&](LobbyChapter16& c, engine::GameObject& root) {
        for (int i = 0; i < 3; ++i) {
            c.plates_Paint.push_back(Piece(root, "PlatePaint" + std::to_string(i)));
            c.plates_Clean.push_back(Piece(root, "PlateClean" + std::to_string(i)));
        }
        templatePlate = c.plates_Paint[0];
    });
    ASSERT_NE(chapter, nullptr);
    // The copy points at its own plates.
    ASSERT_EQ(chapter->plates_Paint.size(), 3u);
    EXPECT_NE(chapter->plates_Paint[0], templatePlate);
    EXPECT_EQ(chapter->plates_Paint[0]->transform().parent(), &chapter->transform());

    // True only when all three pairs agree. A mixed set fails for both arguments, so
    // platesAre(false) is stricter than !platesAre(true).
    auto platesAre = [chapter](bool clean) {
        for (std::size_t i = 0; i < 3; ++i) {
            if (chapter->plates_Paint[i]->activeSelf() == clean || chapter->plates_Clean[i]->activeSelf() != clean)
                return false;
        }
        return true;
    };
    chapter->InitCleanState(Clean::Clean);
    EXPECT_TRUE(platesAre(true));
    EXPECT_TRUE(chapter->cleanObj->activeSelf());
    chapter->InitCleanState(Clean::HalfClean);
    EXPECT_TRUE(platesAre(true));
    chapter->InitCleanState(Clean::Paint);
    EXPECT_TRUE(platesAre(false));
    EXPECT_FALSE(chapter->cleanObj->activeSelf());
    chapter->InitCleanState(Clean::HalfClean);
    EXPECT_TRUE(platesAre(false));
    chapter->ShowCleanPlate();
    EXPECT_TRUE(platesAre(true));
}

TEST_F(ChapterPiecesTest, ChapterSixteensCleaningShowsTheCleanPlatesAfterTheFirstScroll) {
    world->cleaningType = Cleaning::Normal;
    LobbyChapter16* chapter = BuildWith<LobbyChapter16>(16, [](LobbyChapter16& c, engine::GameObject& root) {
        c.plates_Paint.push_back(Piece(root, "PlatePaint"));
        c.plates_Clean.push_back(Piece(root, "PlateClean"));
    });
    ASSERT_NE(chapter, nullptr);
    // BuildWith doesn't run Init, so the animations are wired by hand. With anim_paint null the
    // sequence would end at once without showing a plate.
    chapter->anim_paint = chapter->paintObj->GetComponent<engine::Animation>();
    chapter->anim_clean = chapter->cleanObj->GetComponent<engine::Animation>();
    chapter->animationComp = chapter->GetComponent<engine::Animation>();
    map->SetCurrentChapter(chapter);
    // Starts with the clean plates hidden. Otherwise RunCleaning would see them on its first pass
    // and note time 0.
    chapter->InitCleanState(Clean::Paint);
    ASSERT_FALSE(chapter->plates_Clean[0]->activeSelf());

    const Run run = RunCleaning(chapter, [chapter] { return chapter->plates_Clean[0]->activeSelf(); });
    ASSERT_TRUE(run.ended);
    ASSERT_TRUE(run.cleanPlatesAt);
    ASSERT_EQ(run.scrolls.size(), 2u);
    // 0.5 + 3 = 3.5 s, when the first scroll arrives. The second scroll starts a second later, so
    // the plates are seen clean before the map moves on.
    EXPECT_NEAR(*run.cleanPlatesAt, 0.5 + 3.0, 3 * kStep);
    EXPECT_FALSE(chapter->plates_Paint[0]->activeSelf());
}

// The two river pieces follow the look. The joining piece depends on chapter 17 as well, and only
// the painted look sets it.
TEST_F(ChapterPiecesTest, ChapterEighteensRiverFollowsTheLookAndJoinsAClearedChapterSeventeen) {
    for (const bool seventeenCleared : {false, true}) {
        SCOPED_TRACE(seventeenCleared);
        SetUp();
        // With 20 stages to a chapter, 340 (17 * 20) is the last stage of chapter 17 and 341 the
        // first of chapter 18.
        AddStage(340, 0, {}, seventeenCleared);
        AddStage(341, 0, {}, false);
        LobbyChapter18* chapter = BuildWith<LobbyChapter18>(18, [](LobbyChapter18& c, engine::GameObject& root) {
            c.river_paint = Piece(root, "RiverPaint");
            c.river_clean = Piece(root, "RiverClean");
            c.connectRiver = Piece(root, "ConnectRiver");
        });
        ASSERT_NE(chapter, nullptr);
        EXPECT_EQ(chapter->river_paint->transform().parent(), &chapter->transform());

        chapter->InitCleanState(Clean::Paint);
        EXPECT_TRUE(chapter->river_paint->activeSelf());
        EXPECT_FALSE(chapter->river_clean->activeSelf());
        EXPECT_EQ(chapter->connectRiver->activeSelf(), seventeenCleared);

        // Forced on, since the painted look has just hidden it in the uncleared case. The check
        // below then shows that the clean look doesn't touch it.
        chapter->connectRiver->SetActive(true);
        chapter->InitCleanState(Clean::Clean);
        EXPECT_TRUE(chapter->river_clean->activeSelf());
        EXPECT_FALSE(chapter->river_paint->activeSelf());
        // The joining piece is left as it stands in the clean look.
        EXPECT_TRUE(chapter->connectRiver->activeSelf());
        chapter->InitCleanState(Clean::HalfClean);
        EXPECT_TRUE(chapter->river_clean->activeSelf());
        EXPECT_FALSE(chapter->river_paint->activeSelf());
    }
}

}  // namespace
}  // namespace tavor::test
