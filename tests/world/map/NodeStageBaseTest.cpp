// Stage nodes: the state a node takes from the progress, its look per state,
// its labels, its taps, stars, the reward bubble, the shared effects and the
// star-gain sequence.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "NodeFixture.h"
#include "engine/animation/Animator.h"

namespace tavor::test {
namespace {

using State = LobbyStageBase::State;

class NodeStageBaseTest : public NodeFixture {};

// The state after Init, for the cases that decide it.
TEST_F(NodeStageBaseTest, InitDecidesTheStateFromTheProgress) {
    // `setup` fills the progress and returns the stage under test, `flags` then marks sequences as
    // pending on the world, and `twowayUnlocked` goes straight to `Init`.
    struct Case {
        const char* name;
        std::function<SingleGameInfo::StagePtr(NodeStageBaseTest&)> setup;
        bool twowayUnlocked = false;
        std::function<void(LobbyWorld&)> flags;
        State expected;
    };
    const std::vector<Case> cases = {
        {"first stage, nobody leads to it",
         [](NodeStageBaseTest& t) { return t.AddStage(1, 0, false); }, false, {}, State::NotCleared},
        {"previous stage cleared",
         [](NodeStageBaseTest& t) {
             t.AddStage(1, 0, true, 3);
             return t.AddStage(2, 0, false, 0, std::pair{1, 0});
         },
         false, {}, State::Normal},
        {"previous stage not cleared",
         [](NodeStageBaseTest& t) {
             // Inside a chapter an uncleared predecessor gives NotCleared; the same gap across a
             // chapter border, 20 to 21 below, gives Disabled.
             t.AddStage(1, 0, false);
             return t.AddStage(2, 0, false, 0, std::pair{1, 0});
         },
         false, {}, State::NotCleared},
        {"cleared wins even in a locked chapter",
         [](NodeStageBaseTest& t) {
             t.AddStage(20, 0, false);
             return t.AddStage(21, 0, true, 2, std::pair{20, 0});
         },
         false, {}, State::Cleared},
        {"chapter 2 while chapter 1's last stage is not cleared",
         [](NodeStageBaseTest& t) {
             t.AddStage(20, 0, false);
             return t.AddStage(21, 0, false, 0, std::pair{20, 0});
         },
         false, {}, State::Disabled},
        {"crossway with its crossway still locked",
         [](NodeStageBaseTest& t) {
             // The stage leading here is cleared, so the missing crossway unlock alone is what
             // disables the node.
             t.AddStage(5, 0, true, 3);
             return t.AddStage(5, 1, false, 0, std::pair{5, 0});
         },
         false, {}, State::Disabled},
        {"crossway unlocked but its unlock sequence pending",
         [](NodeStageBaseTest& t) {
             // The unlock is already granted, yet the node stays disabled so that the pending
             // sequence can reveal it.
             t.AddStage(5, 0, true, 3);
             return t.AddStage(5, 1, false, 0, std::pair{5, 0});
         },
         true, [](LobbyWorld& w) { w.dramaUnlockTwoway = true; }, State::Disabled},
        {"crossway unlocked, nothing pending",
         [](NodeStageBaseTest& t) {
             t.AddStage(5, 0, true, 3);
             return t.AddStage(5, 1, false, 0, std::pair{5, 0});
         },
         true, {}, State::Normal},
        {"chapter-clear sequence pending, next chapter not yet shown",
         [](NodeStageBaseTest& t) {
             t.AddStage(19, 0, true, 3);
             t.AddStage(20, 0, true, 3, std::pair{19, 0});
             // The highest stage stays in chapter 1 for the pending sequence.
             t.single.highestStage = t.single.stageInfo[19][0];
             return t.AddStage(21, 0, false, 0, std::pair{20, 0});
         },
         false, [](LobbyWorld& w) { w.dramaChapterClear = true; }, State::Disabled},
        {"chapter-clear sequence pending with Half_Front cleaning",
         [](NodeStageBaseTest& t) {
             // Same progress as the case above. Only the cleaning type differs, and it turns
             // Disabled into Normal while the sequence is still pending.
             t.AddStage(19, 0, true, 3);
             t.AddStage(20, 0, true, 3, std::pair{19, 0});
             t.single.highestStage = t.single.stageInfo[19][0];
             return t.AddStage(21, 0, false, 0, std::pair{20, 0});
         },
         false,
         [](LobbyWorld& w) {
             w.dramaChapterClear = true;
             w.cleaningType = LobbyChapter::CleaningType::Half_Front;
         },
         State::Normal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // World and progress are shared by all the cases, so whatever a case may have set goes
        // back to its default first. `highestStage` needs its own reset because it holds a stage
        // independently of the table.
        single.stageInfo.clear();
        single.highestStage.reset();
        world->dramaChapterClear = false;
        world->dramaUnlockTwoway = false;
        world->cleaningType = LobbyChapter::CleaningType::Normal;
        auto stage = c.setup(*this);
        // The flags must be in place before `Init`, which decides the state from what it finds at
        // that moment.
        if (c.flags) c.flags(*world);
        Node n = MakeNode();
        n.base->Init(stage, world, c.twowayUnlocked);
        EXPECT_EQ(n.base->GetState(), c.expected);
        EXPECT_TRUE(Logged("lobby node " + stage->stage.mapid() + ": " +
                           std::string(LobbyStageBase::StateName(c.expected))));
    }
}

TEST_F(NodeStageBaseTest, LabelsNameMainAndCrosswayStages) {
    AddStage(11, 0, true, 3);
    auto main = AddStage(12, 0, false, 0, std::pair{11, 0});
    single.worldInfo[3] = proto::World();
    AddStage(5, 0, true, 3, std::nullopt, 3);
    // Main 5, sub 2, world 3: three different numbers, so the label shows which ones it uses. The
    // digit comes from the world index and the letter from the sub index, giving "3B".
    auto cross = AddStage(5, 2, false, 0, std::pair{5, 0}, 3);

    Node a = MakeNode();
    a.base->Init(main, world, false);
    EXPECT_EQ(a.label->text, "12");
    // Both labels receive the text, although only the one under the selected base is seen.
    EXPECT_EQ(a.label2->text, "12");
    EXPECT_EQ(a.base->_normalObj, a.normal);
    // Blue is 0.3 in the normal text colour and 0.6 in the crossway one, so this channel tells
    // which was applied.
    EXPECT_FLOAT_EQ(a.label->color.b, 0.3f);

    Node b = MakeNode();
    b.base->Init(cross, world, true);
    EXPECT_EQ(b.label->text, "3B");
    EXPECT_EQ(b.base->_normalObj, b.crossroad);
    EXPECT_FLOAT_EQ(b.label2->color.b, 0.6f);
    EXPECT_EQ(b.base->GetState(), State::Normal);
    EXPECT_TRUE(b.crossroad->activeSelf());
    EXPECT_FALSE(b.normal->activeSelf());
}

TEST_F(NodeStageBaseTest, EachStateShowsItsLookAndTapArea) {
    auto stage = AddStage(1, 0, false);
    Node n = MakeNode();
    n.base->Init(stage, world, false);
    auto* button = n.base->StageButton;
    ASSERT_NE(button, nullptr);

    // `SetState` is called directly from here on, so each look is checked without arranging
    // progress that leads to it.
    n.base->SetState(State::Disabled);
    EXPECT_TRUE(n.deactive->activeSelf());
    EXPECT_FALSE(n.label->gameObject().activeSelf());
    EXPECT_FALSE(button->interactable);

    n.base->SetState(State::NotCleared);
    EXPECT_FALSE(n.deactive->activeSelf());
    EXPECT_TRUE(n.unlock->activeSelf());
    EXPECT_TRUE(n.label->gameObject().activeSelf());
    EXPECT_FALSE(button->interactable);

    n.base->SetState(State::Normal);
    EXPECT_FALSE(n.unlock->activeSelf());
    EXPECT_TRUE(n.normal->activeSelf());
    EXPECT_TRUE(button->interactable);

    // The Cleared look takes its star count from the stage, so the message is changed before the
    // state. Two stars light the first two star objects, pick sprite "s2" and text colour entry 2,
    // which is green.
    stage->stage.set_clear(true);
    stage->stage.set_star(2);
    n.base->SetState(State::Cleared);
    EXPECT_TRUE(n.stars[0]->activeSelf());
    EXPECT_TRUE(n.stars[1]->activeSelf());
    EXPECT_FALSE(n.stars[2]->activeSelf());
    EXPECT_EQ(ClearSpriteName(n), "s2");
    EXPECT_FLOAT_EQ(n.label->color.g, 1.0f);

    // The stage still records two stars, but Current hides them and brings back the template's own
    // sprite.
    n.base->SetState(State::Current);
    EXPECT_EQ(ClearSpriteName(n), "current");
    EXPECT_FALSE(n.stars[0]->activeSelf());
    EXPECT_TRUE(button->interactable);
}

TEST_F(NodeStageBaseTest, ATapBeforeTheNoticeStepDoesNothing) {
    auto stage = AddStage(1, 0, false);
    Node n = MakeNode();
    n.base->Init(stage, world, false);
    n.base->SetState(State::Current);

    world->SetIsOpenedDrestleNotice(false);
    // The button accepts the click and returns true; it is the handling behind it that stops. A
    // locked node differs, since its button refuses the click itself.
    EXPECT_TRUE(n.base->StageButton->Click());
    EXPECT_TRUE(opened.empty());

    // Needs the lobby world's stage-ready entry.
    world->SetIsOpenedDrestleNotice(true);
    n.base->StageButton->Click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, stage->stage.mapid());
    // True means the button sound was the last one the world played before the popup opened.
    EXPECT_TRUE(opened[0].second);
}

TEST_F(NodeStageBaseTest, ALockedNodeTakesNoTap) {
    auto stage = AddStage(1, 0, false);
    Node n = MakeNode();
    n.base->Init(stage, world, false);
    ASSERT_EQ(n.base->GetState(), State::NotCleared);
    // NotCleared leaves the button not interactable, so `Click` reports false and no handler runs.
    EXPECT_FALSE(n.base->StageButton->Click());
    EXPECT_TRUE(opened.empty());
}

TEST_F(NodeStageBaseTest, AReplayableTutorialOpensItsReplayInsteadOfTheReadyPopup) {
    auto stage = AddStage(3, 0, true, 3);
    std::function<void()> exit;
    LobbyStageBase::Services services = NodeServices();
    // Returning true claims the tap, so the ready popup stays closed; the exit callback is kept so
    // the test can end the replay when it chooses.
    services.openReplayTutorial = [&](std::int32_t main, std::function<void()> onExit) {
        if (main != 3) return false;
        exit = std::move(onExit);
        return true;
    };
    Node n = MakeNode(std::move(services));
    n.base->Init(stage, world, false);
    // The click sound is expected from the node's own sounds, because the world's open path, which
    // has its own sound, is not taken.
    n.base->StageButton->Click();
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(nodeSounds.Keys(), std::vector<std::string>{"SOUND_COMMON.Click_1"});
    // Leaving the replay opens the ready popup without its sound (lobby world).
    ASSERT_TRUE(exit);
    exit();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_FALSE(opened[0].second);
}

TEST_F(NodeStageBaseTest, StarCountsAreClampedToTheTables) {
    auto stage = AddStage(1, 0, true, 3);
    Node n = MakeNode();
    n.base->Init(stage, world, false);
    // The lower limit is one star, not none: 0 lights the first star and picks "s1". At the other
    // end 5 is cut to 3.
    n.base->SetStar(0);
    EXPECT_TRUE(n.stars[0]->activeSelf());
    EXPECT_FALSE(n.stars[1]->activeSelf());
    EXPECT_EQ(ClearSpriteName(n), "s1");
    n.base->SetStar(5);
    for (auto* star : n.stars) EXPECT_TRUE(star->activeSelf());
    EXPECT_EQ(ClearSpriteName(n), "s3");

    // Index 9 is cut to 3, the blue entry. Below range the limit is 1, the red entry, so -1 does
    // not reach the black entry for zero stars.
    n.base->SetClearTextColor(9);
    EXPECT_FLOAT_EQ(n.label->color.b, 1.0f);
    n.base->SetClearTextColor(-1);
    EXPECT_FLOAT_EQ(n.label->color.r, 1.0f);

    // SetClearBase leaves the stars alone.
    n.base->SetStar(1);
    n.base->SetClearBase(2);
    EXPECT_EQ(ClearSpriteName(n), "s2");
    EXPECT_FALSE(n.stars[1]->activeSelf());
}

TEST_F(NodeStageBaseTest, TheRewardBubbleOfALockedNode) {
    // `flagStage` and `flagPending` feed the flag hooks and `hasReward` the chapter reward hook;
    // `key` matters only where `shown` is true.
    struct Case {
        const char* name;
        bool preCleared;
        bool hasReward;
        bool flagStage;
        bool flagPending;
        bool shown;
        const char* key;
    };
    // A flag stage with its reward pending shows the flag message, even when a chapter reward
    // exists too. A chapter reward on an ordinary stage shows its own message, and with neither
    // the bubble is hidden.
    const std::vector<Case> cases = {
        {"reward, previous not cleared", false, true, false, false, true, "Tooltip_Msg_StageReward"},
        {"flag stage wins over a reward", false, true, true, true, true, "Tooltip_Msg_5_Stage"},
        {"flag stage without reward, flag pending", false, false, true, true, true, "Tooltip_Msg_5_Stage"},
        {"flag stage, flag reward taken", false, false, true, false, false, ""},
        {"no reward, nothing pending", false, false, false, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        single.stageInfo.clear();
        AddStage(1, 0, c.preCleared, c.preCleared ? 3 : 0);
        auto stage = AddStage(2, 0, false, 0, std::pair{1, 0});
        LobbyStageBase::Services services = NodeServices();
        // Answers for stage 2-0 alone, so the flag message also proves that the node asked with
        // its own indices.
        services.isFlagStage = [&](std::int32_t m, std::int32_t s) { return c.flagStage && m == 2 && s == 0; };
        services.isFlagRewardPending = [&] { return c.flagPending; };
        services.hasChapterClearReward = [&](const std::string&) { return c.hasReward; };
        Node n = MakeNode(std::move(services));
        n.base->Init(stage, world, false);
        // The bubble belongs to the NotCleared state, so the checks below mean nothing if the node
        // ended up in another one.
        ASSERT_EQ(n.base->GetState(), State::NotCleared);
        EXPECT_EQ(n.bubble->gameObject().activeSelf(), c.shown);
        if (c.shown) {
            EXPECT_EQ(n.bubble->_messageKey, c.key);
            EXPECT_EQ(n.bubble->_messageType, MS_FILE_TYPE::Tutorial_Explain);
        }
        // Any other state hides it.
        n.base->SetState(State::Normal);
        EXPECT_FALSE(n.bubble->gameObject().activeSelf());
    }
}

TEST_F(NodeStageBaseTest, TheRewardBubbleTooltipOpensAboveTheBubble) {
    auto stage = AddStage(1, 0, false);
    LobbyStageBase::Services services = NodeServices();
    services.hasChapterClearReward = [](const std::string&) { return true; };
    Node n = MakeNode(std::move(services));
    // The tooltip is expected 118 above the bubble: 20 + 118 = 138. The position is set by hand so
    // that the offset can be read from the result.
    n.bubble->transform().SetPosition({10, 20, 0});
    n.base->Init(stage, world, false);
    n.bubble->OnTooltipButtonClicked();
    ASSERT_EQ(tooltips.size(), 1u);
    EXPECT_FLOAT_EQ(tooltips[0].position.y, 138);
    EXPECT_EQ(tooltips[0].key, "Tooltip_Msg_StageReward");
    EXPECT_FLOAT_EQ(tooltips[0].autoClose, 3);
}

TEST_F(NodeStageBaseTest, TheSharedEffectsMoveToTheNodeAndAreHandedBack) {
    auto stage = AddStage(1, 0, false);
    Node n = MakeNode();
    auto* effectPos = Child(&n.base->gameObject(), "EffectPos");
    auto* currentPos = Child(&n.base->gameObject(), "CurrentPos");
    // The anchors are assigned before the effects are handed over, since the node parents the
    // effect under them.
    n.base->effectPos_Normal = effectPos;
    n.base->currentObjPos_Normal = currentPos;
    n.base->Init(stage, world, false);

    auto* effect = engine::Engine::Instance().CreateObject("BaseEffect")->AddComponent<engine::Animator>();
    auto* current = engine::Engine::Instance().CreateObject("Current");
    // Starts away from zero, so the later check for 0 proves that the node resets the local
    // position after reparenting.
    effect->transform().localPosition = {5, 5, 5};

    // A main stage needs the current object too.
    n.base->SetBaseEffectObject(effect, nullptr);
    EXPECT_FALSE(n.base->HasCurrentEffect());

    n.base->SetBaseEffectObject(effect, current);
    EXPECT_TRUE(n.base->HasCurrentEffect());
    EXPECT_TRUE(n.base->HasCurrentObject());
    EXPECT_EQ(effect->transform().parent(), &effectPos->transform());
    EXPECT_FLOAT_EQ(effect->transform().localPosition.x, 0);
    // A handed-over effect stays hidden until a directing call shows it.
    EXPECT_FALSE(effect->gameObject().activeSelf());

    n.base->ShowBaseDirecting(LobbyStageBase::BaseDirectingState::Active);
    EXPECT_TRUE(effect->gameObject().activeSelf());
    EXPECT_TRUE(n.normal->activeSelf());
    // The animation is not expected at once, so the engine is run until the animator records a
    // call, within a limit of 5.
    ASSERT_TRUE(engine::Engine::Instance().RunUntil([&] { return !effect->calls().empty(); }, 5));
    // Played by its id: the name, or "#id" without a controller naming it.
    const std::string played = effect->calls().back().name;
    EXPECT_TRUE(played == "AN_WorldMap_Base_Active" ||
                played == "#" + std::to_string(engine::Animator::StringToHash("AN_WorldMap_Base_Active")))
        << played;
    EXPECT_TRUE(current->activeSelf());

    // Taken back by the map view: no longer held here.
    current->transform().SetParent(nullptr);
    EXPECT_FALSE(n.base->HasCurrentObject());
    EXPECT_EQ(n.base->OnReturnCurrentEffect(), effect);
    EXPECT_EQ(n.base->OnReturnCurrentObject(), current);
    EXPECT_FALSE(n.base->HasCurrentEffect());
}

TEST_F(NodeStageBaseTest, DirectingWithoutAHeldEffectDoesNothing) {
    auto stage = AddStage(1, 0, false);
    Node n = MakeNode();
    n.base->Init(stage, world, false);
    // The node is NotCleared at this point, with its normal base hidden and its button off.
    // Without an effect the call must leave both as they are.
    n.base->ShowBaseDirecting(LobbyStageBase::BaseDirectingState::Now);
    EXPECT_FALSE(n.normal->activeSelf());
    EXPECT_FALSE(n.base->StageButton->interactable);
}

TEST_F(NodeStageBaseTest, TheStarGainSequencePlaysOneSoundPerNewStar) {
    auto stage = AddStage(1, 0, true, 3);
    // Each sound with the game time it played at.
    struct TimedSounds final : Sounds {
        using Sounds::Play;
        // Time is read from the engine's clock, so the gaps measured below do not depend on how
        // fast the test runs.
        void Play(std::string_view key, SOUND_DATA_TYPE, SOUND_PLAY_TYPE) override {
            played.emplace_back(std::string(key), engine::Engine::Instance().time().time());
        }
        void Stop(SOUND_DATA_TYPE) override {}
        bool IsPlaying(std::string_view) const override { return false; }
        std::vector<std::pair<std::string, double>> played;
    } timed;
    std::vector<std::pair<std::string, double>>& sounds = timed.played;
    std::int32_t collected = 0;
    int effects = 0;
    auto& e = engine::Engine::Instance();
    LobbyStageBase::Services services{.sounds = timed};
    services.clearGainCoins = [] { return 40; };
    services.collectClearGainCoins = [&](std::int32_t coins) { collected += coins; };
    services.showCoinEffects = [&](engine::Vector3, engine::Vector3) { ++effects; };
    Node n = MakeNode(std::move(services));
    n.base->Init(stage, world, false);
    // `Init` makes this three-star stage Cleared; going back to Normal gives the sequence a node
    // that does not show its result yet.
    n.base->SetState(State::Normal);
    // The 1 is the star count held before. The stage now has 3, so stars two and three are new,
    // which gives two sounds and two coin effects. The task is started with the node as its owner.
    auto handle = e.tasks().Start(n.base->ShowStarDirecting({}, 1), n.base);
    ASSERT_TRUE(e.RunUntil([&] { return !e.tasks().IsRunning(handle); }, 120));
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].first, "SOUND_LOBBY.Achieve_Silver");
    EXPECT_EQ(sounds[1].first, "SOUND_LOBBY.Achieve_Gold");
    // The two sounds are 0.3 apart in game time, with one frame at 30 frames per second as
    // tolerance, because a wait can only end on a frame.
    EXPECT_NEAR(sounds[1].second - sounds[0].second, 0.3, 1.0 / 30);
    EXPECT_EQ(effects, 2);
    // A running total, so it holds whether the 40 coins are handed over at once or in parts.
    EXPECT_EQ(collected, 40);
    EXPECT_TRUE(n.stars[1]->activeSelf());
    EXPECT_TRUE(n.stars[2]->activeSelf());
    EXPECT_EQ(ClearSpriteName(n), "s3");
}

TEST_F(NodeStageBaseTest, ACopiedNodeDrivesItsOwnParts) {
    auto cleared = AddStage(1, 0, true, 3);
    auto stage = AddStage(2, 0, false);
    Node n = MakeNode();
    // The original is bound to another stage before copying, so a copy that kept using the
    // original's parts or stage would show up below.
    n.base->Init(cleared, world, false);
    auto* copyObj = engine::Instantiate(n.base->gameObject());
    ASSERT_NE(copyObj, nullptr);
    auto* copy = copyObj->GetComponent<LobbyStageBase>();
    ASSERT_NE(copy, nullptr);
    // Taken from the pool.
    copy->SetIsUsing(true);
    // References to child objects must point into the copy's own children; otherwise its state
    // changes would redraw the original.
    EXPECT_NE(copy->unlockObj, n.unlock);
    // The copy takes its own button, and its taps, on its first attach.
    EXPECT_EQ(copy->StageButton, nullptr);
    copy->OnStart(world);
    EXPECT_EQ(copy->StageButton, copyObj->GetComponent<engine::Button>());
    copy->Init(stage, world, false);
    EXPECT_EQ(copy->GetState(), State::NotCleared);
    EXPECT_TRUE(copy->unlockObj->activeSelf());
    // The original stays Cleared and untouched while the copy shows its lock.
    EXPECT_FALSE(n.unlock->activeSelf());
    // Current makes the copy's button interactable, so the click gets through and must open the
    // copy's stage 2, not the original's stage 1.
    copy->SetState(State::Current);
    copy->StageButton->Click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, stage->stage.mapid());
}

}  // namespace
}  // namespace tavor::test
