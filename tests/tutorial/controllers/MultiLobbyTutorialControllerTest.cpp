// The versus lobby's controller over the real matching screen: the practice
// match it builds, its map request and the hand-over, a failed map answer,
// and the scripts of its other entries. Each step is run as the runner runs
// it (before-action, its wait once a frame, after-action).
#include "tutorial/controllers/MultiLobbyTutorialController.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "app/player/GlobalMyInfo.h"
#include "versus/lobby/MatchingFixture.h"
#include "versus/lobby/PuxmMainScene.h"

namespace tavor::test {
namespace {

// Keeps what the controller asks of its doors instead of answering it, so a test picks the moment
// a map arrives, a request fails or a popup closes. Each test starts with a controller that is
// initialised and has its doors, but has no entry loaded.
class MultiLobbyTutorialTest : public MatchingFixture {
protected:
    void SetUp() override {
        MatchingFixture::SetUp();
        rec.tutorial = true;
        me.SetUserNo(kMyUserNo);
        me.nickname.SetValue("Me");
        me.mmrPoints.SetValue(1234);
        me.SetCharacterProgress(proto::CHARACTER_CODE_DR_01, 3, 40, proto::COSTUME_TYPE_RARE);
        me.SetCharacterProgress(proto::CHARACTER_CODE_DR_02, 2, 5, proto::COSTUME_TYPE_NONE);
        me.SetSlot(proto::GAME_MODE_MULTI, proto::SLOT_TYPE_1, proto::CHARACTER_CODE_DR_01);
        me.SetSlot(proto::GAME_MODE_MULTI, proto::SLOT_TYPE_2, proto::CHARACTER_CODE_NONE);
        // The gap is in the middle on purpose: a filled slot 1, an empty slot 2 and a filled slot
        // 3 must give two cards at indexes 0 and 1, not at 0 and 2.
        me.SetSlot(proto::GAME_MODE_MULTI, proto::SLOT_TYPE_3, proto::CHARACTER_CODE_DR_02);

        auto& e = engine::Engine::Instance();
        // The lobby's root stays hidden: only its matching screen takes part.
        engine::GameObject* lobby = e.CreateObject("PuxmMainScene");
        lobby->SetActive(false);
        lobby->AddComponent<PuxmMainScene>()->searchingArea = engine::Ref<PuxmMatchingArea>(area);
        Search();
        controller = e.CreateObject("MultiLobbyTutorialController")->AddComponent<MultiLobbyTutorialController>();
        MultiLobbyTutorialDoors d;
        d.me = &me;
        // Nothing is answered here. Both callbacks are kept until the test calls one, and calling
        // either before a step has asked for a map would throw, because an empty std::function
        // cannot be called.
        d.requestPracticeMap = [this](const std::string& mapId, std::function<void(const std::string&)> onMap,
                                      std::function<void()> onFailed) {
            askedMaps.push_back(mapId);
            answerMap = std::move(onMap);
            failMap = std::move(onFailed);
        };
        // The name is built from the code's number, so CHARACTER_CODE_DR_07 comes out as the
        // "Doctor 7" that the hand-over test expects for the opponent.
        d.characterName = [](proto::CharacterCode code) { return "Doctor " + std::to_string(static_cast<int>(code)); };
        d.openTutorialTip = [this](const std::string& key, std::function<void()> onClosed) {
            tips.push_back(key);
            closeTip = std::move(onClosed);
        };
        controller->SetDoors(std::move(d));
        controller->Init(lobby);
    }

    // Makes one detail line per key, in order; an empty key still makes a line. The action value
    // is the same whatever the type, and it is the map id that the hand-over test finds in
    // askedMaps.
    static TutorialInfo Entry(std::int32_t eventId, proto::TutorialType type, std::vector<std::string> keys) {
        TutorialInfo info;
        info.baseData.set_eventid(eventId);
        info.baseData.set_tutorialtype(type);
        info.baseData.set_doactionvalue("practice-map");
        for (const std::string& key : keys) {
            gameproto::TutorialDetailBaseData line;
            line.set_event_id(eventId);
            line.set_tutorialmsgkey(key);
            line.set_time(0.05f);  // timed lines end by themselves
            info.detailList.push_back(line);
        }
        return info;
    }

    // The reference is to the controller's own list, which Clear or the end of a run can empty.
    // Tests therefore copy the result before they run any step.
    const std::vector<ScenarioData>& Load(TutorialInfo& info) {
        controller->LoadTutorialScenarios(info);
        return controller->Scenarios();
    }

    // Runs a step to its end (bounded): true once over, false while it waits.
    bool RunStep(const ScenarioData& step, int maxFrames = 200) {
        if (step.beforeEvent) step.beforeEvent();
        // A step without a wait is over after its before-action, and its after-action is not run.
        if (!step.waitForEvent) return true;
        // The wait is asked before the first frame, so a step that is already over uses no frame.
        // With the default limit, a step that never ends gives false after 200 frames.
        for (int i = 0; i < maxFrames; ++i) {
            bool success = false;
            if (step.waitForEvent(success)) {
                // True from this function means over, not successful: a step that ends with
                // success still false skips its after-action and returns true as well.
                if (success && step.afterEvent) step.afterEvent();
                return true;
            }
            Frames(1);
        }
        return false;
    }

    // Must stay above me, whose initialiser uses it: members are built in the order they are
    // declared.
    GlobalMaster master{"/nonexistent/tavor-versus-tutorial-test", [] { return std::optional<std::string>(); }};
    GlobalMyInfo me{master, {}};
    MultiLobbyTutorialController* controller = nullptr;
    std::vector<std::string> askedMaps;
    std::function<void(const std::string&)> answerMap;
    std::function<void()> failMap;
    std::vector<std::string> tips;
    std::function<void()> closeTip;
};

TEST_F(MultiLobbyTutorialTest, ThePracticeMatchHasThePlayersTeamAndTheScriptedOpponent) {
    // Called directly with the name as an argument, so no step, door or frame takes part; the
    // values expected below are the ones SetUp gave to me.
    const proto::UserMatchingRes res = BuildPracticeMatch(me, "Doctor 7");
    ASSERT_EQ(res.matchingusermap().size(), 2u);
    const proto::MatchingInfo& mine = res.matchingusermap().at(0);
    EXPECT_EQ(mine.userno(), kMyUserNo);
    EXPECT_EQ(mine.nickname(), "Me");
    EXPECT_EQ(mine.mmrpoints(), 1234);
    EXPECT_EQ(mine.maxap(), 100);
    EXPECT_EQ(mine.maxsp(), 100);
    // The empty middle slot is left out; each card carries the player's own record.
    ASSERT_EQ(mine.characterdata_size(), 2);
    EXPECT_EQ(mine.characterdata(0).charactercode(), proto::CHARACTER_CODE_DR_01);
    EXPECT_EQ(mine.characterdata(0).rank(), 3);
    EXPECT_EQ(mine.characterdata(0).rankupgauge(), 40);
    EXPECT_EQ(mine.characterdata(0).charactercostumetype(), proto::COSTUME_TYPE_RARE);
    EXPECT_EQ(mine.characterdata(1).charactercode(), proto::CHARACTER_CODE_DR_02);
    EXPECT_EQ(mine.characterdata(1).rank(), 2);

    const proto::MatchingInfo& opponent = res.matchingusermap().at(1);
    // The largest signed 64-bit number, written out here instead of being taken from
    // kPracticeOpponentUserNo.
    EXPECT_EQ(opponent.userno(), 9223372036854775807);
    EXPECT_EQ(opponent.nickname(), "Doctor 7");
    EXPECT_EQ(opponent.mmrpoints(), 100);
    EXPECT_EQ(opponent.maxap(), 100);
    EXPECT_EQ(opponent.maxsp(), 100);
    ASSERT_EQ(opponent.characterdata_size(), 1);
    EXPECT_EQ(opponent.characterdata(0).charactercode(), proto::CHARACTER_CODE_DR_07);
    EXPECT_EQ(opponent.characterdata(0).rank(), 1);
    EXPECT_EQ(opponent.characterdata(0).rankupgauge(), 0);
    EXPECT_EQ(opponent.characterdata(0).charactercostumetype(), proto::COSTUME_TYPE_NONE);
    // The built answer carries no map; in the hand-over test the map comes separately, through the
    // request's callback.
    EXPECT_TRUE(res.mapdata().empty());
}

TEST_F(MultiLobbyTutorialTest, FourLinesThenTheMapRequestAndTheHandOverToTheMatchingScreen) {
    TutorialInfo info = Entry(40010, proto::TUTORIAL_TYPE_AUTO_PLAY, {"L1", "L2", "L3", "L4"});
    const std::vector<ScenarioData> steps = Load(info);
    // Four lines and the hand-over step.
    ASSERT_EQ(steps.size(), 5u);
    for (std::size_t i = 0; i < 4; ++i) ASSERT_TRUE(RunStep(steps[i])) << "line " << i;

    const ScenarioData& hand = steps[4];
    // Driven by hand because the answer has to come between two polls. RunStep would use up its
    // frames waiting, as nothing inside it calls answerMap.
    hand.beforeEvent();
    ASSERT_EQ(askedMaps, std::vector<std::string>{"practice-map"});
    bool success = false;
    Frames(3);
    EXPECT_FALSE(hand.waitForEvent(success)) << "waits for the map";
    EXPECT_NE(play->gameState.Value(), GameState::Matching);

    answerMap(MapBytes());
    ASSERT_TRUE(hand.waitForEvent(success));
    EXPECT_TRUE(success);
    hand.afterEvent();

    // The matching screen took the built answer as the matchmaking one.
    EXPECT_EQ(play->gameState.Value(), GameState::Matching);
    ASSERT_NE(play->PuxMapData, nullptr);
    // The count belongs to the map that MapBytes supplies, so the bytes given to the callback were
    // read into the play session.
    EXPECT_EQ(play->PuxMapData->mapVirusCount, 7);
    EXPECT_EQ(play->User[0].userNo.Value(), kMyUserNo);
    EXPECT_EQ(play->User[1].userNo.Value(), kPracticeOpponentUserNo);
    EXPECT_EQ(play->User[1].nickname.Value(), "Doctor 7");
    EXPECT_EQ(play->User[1].characterInfo[0].characterCode.Value(), proto::CHARACTER_CODE_DR_07);
    EXPECT_EQ(play->User[0].maxAttackPoint.Value(), 100);
    EXPECT_EQ(play->User[1].maxAttackPoint.Value(), 100);
    // The attack maximum is kept per user, while the skill maximum is kept per character and as a
    // float.
    EXPECT_EQ(play->User[1].characterInfo[0].maxSp.Value(), 100.0f);
    EXPECT_TRUE(IsPracticeMatch(*play));
    EXPECT_TRUE(server.Sent().empty()) << "nothing went to the server from the lobby";
    // A friend battle afterwards is matched by the server, whoever was last.
    play->isFriendBattle = true;
    // User[1] still has the practice opponent's number at this point, so the flag alone changes
    // the result.
    EXPECT_FALSE(IsPracticeMatch(*play));
}

TEST_F(MultiLobbyTutorialTest, AFailedMapAnswerEndsTheStepWithoutAHandOver) {
    // A map of an earlier match is still in the play session.
    const auto earlier = std::make_shared<MapInfo>();
    // With a map already present, a non-null PuxMapData says nothing about this request. A
    // hand-over that relied on it would show in the checks below.
    play->PuxMapData = earlier;
    TutorialInfo info = Entry(40010, proto::TUTORIAL_TYPE_AUTO_PLAY, {"L1", "L2", "L3", "L4"});
    const std::vector<ScenarioData> steps = Load(info);
    ASSERT_EQ(steps.size(), 5u);
    const ScenarioData hand = steps[4];
    // The four line steps are not run; the last step's callbacks work without them.
    hand.beforeEvent();
    failMap();
    bool success = false;
    ASSERT_TRUE(hand.waitForEvent(success)) << "the step does not hang";
    // Run without looking at success, unlike in RunStep, so that even the after-action is shown to
    // hand nothing over. The copied step is still usable although the controller's own list ends
    // up empty.
    hand.afterEvent();
    EXPECT_NE(play->gameState.Value(), GameState::Matching);
    EXPECT_NE(play->User[1].userNo.Value(), kPracticeOpponentUserNo);
    EXPECT_FALSE(IsPracticeMatch(*play));
    EXPECT_TRUE(controller->Scenarios().empty()) << "the run was ended";
}

TEST_F(MultiLobbyTutorialTest, ATipEntryWaitsForItsPopupOnlyWhenItHasAKey) {
    struct Case {
        std::vector<std::string> keys;
        bool opens;
    };
    // No line at all and a line with an empty key must behave alike: one step, no popup, and a
    // wait that is over at the first poll.
    for (const Case& c : {Case{{}, false}, Case{{""}, false}, Case{{"Tip_Multi"}, true}}) {
        tips.clear();
        // Drops the previous case's steps, so the count of one below is for this case alone.
        controller->Clear();
        TutorialInfo info = Entry(40020, proto::TUTORIAL_TYPE_POPUP_IMAGE, c.keys);
        const std::vector<ScenarioData> steps = Load(info);
        ASSERT_EQ(steps.size(), 1u);
        steps[0].beforeEvent();
        bool success = false;
        EXPECT_EQ(steps[0].waitForEvent(success), !c.opens);
        if (!c.opens) {
            EXPECT_TRUE(tips.empty());
            continue;
        }
        EXPECT_EQ(tips, std::vector<std::string>{"Tip_Multi"});
        // Reached only when a tip was opened, since closeTip is set by that door. The same wait
        // that was false above must now be true.
        closeTip();
        EXPECT_TRUE(steps[0].waitForEvent(success));
    }
}

TEST_F(MultiLobbyTutorialTest, AnotherEntryShowsItsLinesAndEndsByHidingTheSkipButton) {
    engine::GameObject* skip = engine::Engine::Instance().CreateObject("Skip");
    // SetUp leaves the button unset, and the other tests run without one.
    controller->skipButton = engine::Ref<engine::Button>(skip->AddComponent<engine::Button>());
    TutorialInfo info = Entry(40030, proto::TUTORIAL_TYPE_DEMO, {"A", "0", "B"});
    const std::vector<ScenarioData> steps = Load(info);
    ASSERT_EQ(steps.size(), 4u);  // dimming, two lines ("0" is passed over), the end
    for (const ScenarioData& step : steps) ASSERT_TRUE(RunStep(step));
    EXPECT_FALSE(skip->activeSelf());
    EXPECT_FALSE(controller->skipButton->interactable);
    // This entry also has "practice-map" as its action value, so the value by itself does not
    // cause a request.
    EXPECT_TRUE(askedMaps.empty());
}

}  // namespace
}  // namespace tavor::test
