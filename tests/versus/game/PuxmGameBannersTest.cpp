// The smaller banners of the versus game: the hurry-up's timer restarted by
// a second call, the main character's cut-in and its skill action once the
// animation has played (a second cut-in replaces the first's end), and the
// ready widget's count display and loading dots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/animation/Animation.h"
#include "engine/animation/TweenComponents.h"
#include "engine/ui/Text.h"
#include "versus/game/banners/PuxmGameHurryUp.h"
#include "versus/game/banners/PuxmGameReady.h"
#include "versus/game/banners/PuxmStillCut.h"
#include "versus/VersusFrames.h"

namespace tavor::test {
namespace {

class PuxmGameBannersTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::ResetForTests(); }
    void TearDown() override { engine::Engine::ResetForTests(); }
    static double Now() { return engine::Engine::Instance().time().time(); }
    void Until(double at) {
        // Stopping half a frame early absorbs the rounding of summed 0.02 steps, which could
        // otherwise cost an extra frame. The cap of 100000 frames ends the loop if the time stands
        // still.
        for (int i = 0; i < 100000 && Now() < at - kPlayFrame / 2; ++i) engine::Engine::Instance().RunFrames(1, kPlayFrame);
    }
    engine::Engine& E() { return engine::Engine::Instance(); }
};

TEST_F(PuxmGameBannersTest, AHurryUpShownAgainRestartsItsTweenAndStaysWaitTimeFromTheLatestCall) {
    auto* hurryUp = E().CreateObject("PuxmGameHurryUp")->AddComponent<PuxmGameHurryUp>();
    auto* tween = hurryUp->gameObject().AddComponent<engine::TweenAlpha>();
    tween->from = 0.0f;
    tween->to = 1.0f;
    tween->duration = 0.5;
    hurryUp->tcgHurryUp = tween;
    // With 2 s of waiting, the first call alone would hide the widget at 2.0 s. The second call at
    // 1.5 s moves that to 3.5 s, so the checks at 2.4 s and 3.6 s lie on either side of the new
    // end.
    hurryUp->waitTime = 2.0f;
    hurryUp->OnStart();
    EXPECT_FALSE(hurryUp->IsShown());

    const double start = Now();
    hurryUp->ShowHurryUp();
    EXPECT_TRUE(hurryUp->IsShown());
    Until(start + 1.5);
    // The 0.5 s tween must be complete before the second call, or its restart could not be told
    // from a tween still running.
    EXPECT_TRUE(tween->isComplete());
    hurryUp->ShowHurryUp();
    EXPECT_FALSE(tween->isComplete()) << "the tween plays from its beginning again";
    Until(start + 2.4);
    EXPECT_TRUE(hurryUp->IsShown()) << "the first call's timer was stopped";
    Until(start + 3.6);
    EXPECT_FALSE(hurryUp->IsShown());
}

TEST_F(PuxmGameBannersTest, TheMainCutInRunsItsSkillAfterItsAnimationAndASecondCutInReplacesTheFirstsEnd) {
    engine::GameObject* root = E().CreateObject("PuxmStillCut");
    auto* cut = root->AddComponent<PuxmStillCut>();
    // The order matters: entry 0 plays for the first character and entry 1 for the second.
    for (const char* name : {"Dr01", "Dr02"}) {
        auto* anim = E().CreateObject(name, &root->transform())->AddComponent<engine::Animation>();
        // The clips must wait for ShowStillCut, so that playing them is the widget's doing.
        anim->playAutomatically = false;
        anim->SetClip({name, 0.5, false});
        cut->animStillCut.emplace_back(anim);
    }
    std::vector<std::string> skills;
    const double start = Now();
    cut->ShowStillCut(proto::CHARACTER_CODE_DR_01, [&] { skills.push_back("Dr01"); });
    EXPECT_TRUE(cut->animStillCut[0]->isPlaying());
    Until(start + 0.2);
    cut->ShowStillCut(proto::CHARACTER_CODE_DR_02, [&] { skills.push_back("Dr02"); });
    // Dr02 ends at 0.7 s; its skill 0.1 s later, and then the widget hides.
    Until(start + 0.76);
    // The first cut-in alone would have ended at 0.5 s and run its skill at 0.6 s. An empty list
    // at 0.76 s shows that its end was dropped.
    EXPECT_TRUE(skills.empty());
    // The animation's object is hidden as soon as its clip ends, before the skill has run.
    EXPECT_FALSE(cut->animStillCut[1]->gameObject().activeSelf());
    Until(start + 0.9);
    EXPECT_EQ(skills, std::vector<std::string>{"Dr02"});
    EXPECT_FALSE(root->activeSelf());
    EXPECT_FALSE(cut->IsChecking());
}

TEST_F(PuxmGameBannersTest, TheCountShowsOneDigitAtATimeAndTheLoadingDotsCycleEveryHalfSecond) {
    engine::GameObject* root = E().CreateObject("PuxmGameReady");
    auto* ready = root->AddComponent<PuxmGameReady>();
    ready->loadingText = E().CreateObject("LoadingText", &root->transform())->AddComponent<engine::Text>();
    // The index is the digit shown, so the three objects cover 0 to 2 and the 7 used below has
    // none.
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* count = E().CreateObject("Count" + std::to_string(i), &root->transform());
        count->SetActive(false);
        ready->countObj.emplace_back(count);
    }
    ready->ShowCountDown(2);
    ready->ShowCountDown(1);
    EXPECT_FALSE(ready->countObj[2]->activeSelf());
    EXPECT_TRUE(ready->countObj[1]->activeSelf());
    ready->ShowCountDown(7);
    EXPECT_FALSE(ready->countObj[1]->activeSelf()) << "an unknown count hides the last and shows none";

    const double start = Now();
    ready->ShowLoading(true);
    EXPECT_TRUE(ready->loadingText->gameObject().activeSelf());
    std::vector<std::string> texts;
    // Each time lies 10 ms past a half-second tick, so the text is read just after it changed. The
    // fourth tick wraps from three dots to one.
    for (double at : {0.51, 1.01, 1.51, 2.01}) {
        Until(start + at);
        texts.push_back(ready->loadingText->text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Loading\n.", "Loading\n..", "Loading\n...", "Loading\n."}));
    ready->ShowLoading(false);
    // Had the cycle gone on, the tick at 2.5 s would have added a second dot. The single dot at
    // 3.0 s shows that hiding stops it.
    Until(start + 3.0);
    EXPECT_EQ(ready->loadingText->text, "Loading\n.");
}

}  // namespace
}  // namespace tavor::test
