// The versus game's controller feeding a real versus field: the scripted
// match's breaks and attacks reach the play session as the server's would,
// with both gauges' maxima at 100. The script is walked as a skip-free pass
// over its steps (each step's before-action, then its after-action), so the
// signals are handed over in script order without playing the pills.
#include "tutorial/controllers/MultiTutorialController.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "app/play/GlobalPlayInfo.h"
#include "app/root/GlobalIndicator.h"
#include "board/game/PuxBoardServices.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "support/FakeGameServer.h"
#include "support/StageMapBuilder.h"
#include "versus/game/field/PuxmGameField.h"

namespace tavor::test {
namespace {

constexpr std::int64_t kMe = 11;
constexpr std::int64_t kOpponent = 9223372036854775807;

class MultiTutorialTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        play = std::make_unique<GlobalPlayInfo>(server);
        play->InitData();
        play->gameMode.SetValue(proto::GAME_MODE_MULTI);
        for (int i = 0; i < 2; ++i) {
            proto::MatchingInfo card;
            card.set_userno(i == 0 ? kMe : kOpponent);
            card.set_maxap(100);
            card.set_maxsp(100);
            proto::CharacterData* main = card.add_characterdata();
            main->set_charactercode(i == 0 ? proto::CHARACTER_CODE_DR_01 : proto::CHARACTER_CODE_DR_07);
            main->set_rank(1);
            play->SetUserMatchingInfoData(i, card);
        }
        StageMapBuilder builder(8, 12);
        builder.Id("practice");
        play->PuxMapData = std::make_shared<MapInfo>(builder.Build());
        play->SetGameState(GameState::Play);

        auto& e = engine::Engine::Instance();
        field = e.CreateObject("PuxmGameField")->AddComponent<PuxmGameField>();
        field->SetPlayInfo(play.get());
        tutorials.running = true;
        PuxmGameFieldDoors d{.sounds = NoSounds(), .popups = NoPopups(), .tutorials = tutorials};
        d.server = &server;
        d.link = &link;
        d.indicator = &indicator;
        d.myUserNo = [] { return kMe; };
        field->SetDoors(std::move(d));
        controller = e.CreateObject("MultiTutorialController")->AddComponent<MultiTutorialController>();
        controller->Init(&field->gameObject());

        for (int i = 0; i < 2; ++i) {
            subs.push_back(play->User[i].attackPoint.SubscribeChanges(
                [this, i](const std::int32_t& v) { attack[static_cast<std::size_t>(i)].push_back(v); }));
        }
        subs.push_back(play->User[0].characterInfo[0].sp.SubscribeChanges([this](const float& v) { mySp.push_back(v); }));
    }
    void TearDown() override {
        subs.clear();
        engine::Engine::ResetForTests();
    }

    void Walk(const std::vector<ScenarioData>& steps) {
        for (const ScenarioData& step : steps) {
            if (step.beforeEvent) step.beforeEvent();
            if (step.waitForEvent && step.afterEvent) step.afterEvent();
        }
    }

    static TutorialInfo Entry() {
        TutorialInfo info;
        info.baseData.set_eventid(40011);
        info.baseData.set_tutorialtype(proto::TUTORIAL_TYPE_AUTO_PLAY);
        return info;
    }

    FakeGameServer server;
    FixedBoardLink link;
    RecordingIndicator indicator;
    RecordingTutorials tutorials;
    std::unique_ptr<GlobalPlayInfo> play;
    PuxmGameField* field = nullptr;
    MultiTutorialController* controller = nullptr;
    std::vector<engine::Subscription> subs;
    std::array<std::vector<std::int32_t>, 2> attack;
    std::vector<float> mySp;
};

TEST_F(MultiTutorialTest, TheScriptedMatchsGaugesReachThePlaySession) {
    TutorialInfo info = Entry();
    controller->LoadTutorialScenarios(info);
    const std::vector<ScenarioData> steps = controller->Scenarios();
    Walk(steps);
    // Mine: breaks of 33, 33, 33 and 100; my attack raises me to the maximum
    // + 1 and the field, firing it, empties the gauge; then breaks of 33 and 33.
    EXPECT_EQ(attack[0], (std::vector<std::int32_t>{33, 66, 99, 199, 101, 0, 33, 66}));
    // The skill gauge is set, not added, while the tutorial runs.
    EXPECT_EQ(mySp, (std::vector<float>{20, 40, 60, 80, 100}));
    // The opponent's four breaks of 25; its defended attack raises it to 101
    // before it is fired.
    EXPECT_EQ(attack[1], (std::vector<std::int32_t>{25, 50, 75, 100, 101, 0}));
}

TEST_F(MultiTutorialTest, ADefendedAttackCarriesNoLinesAndOnlyAnAttackOnTheOpponentHasASecondStep) {
    const std::size_t before = controller->Scenarios().size();
    controller->OnAttack(static_cast<int>(MULTI_PLAYER_TYPE::PLAYER), true, 0);
    EXPECT_EQ(controller->Scenarios().size(), before + 1);
    controller->OnAttack(static_cast<int>(MULTI_PLAYER_TYPE::ENEMY), true, 0);
    EXPECT_EQ(controller->Scenarios().size(), before + 3);
    controller->Scenarios().at(before).beforeEvent();
    // The attacker is raised to its maximum + 1, then fired by the field.
    EXPECT_EQ(attack[1], (std::vector<std::int32_t>{101, 0}));
    EXPECT_TRUE(attack[0].empty());
}

TEST_F(MultiTutorialTest, ADelayedBreakReachesTheFieldWhenItsWaitIsOver) {
    const int idx = controller->OnBreakBlockSig(static_cast<int>(MULTI_PLAYER_TYPE::ENEMY), proto::BLOCK_TYPE_VIRUS,
                                                {{3, 6}, {4, 6}}, 25, 0, 0, 1.5f);
    const ScenarioData step = controller->Scenarios().at(static_cast<std::size_t>(idx));
    step.beforeEvent();
    double waited = 0;
    bool success = false;
    for (int frame = 0; frame < 100 && !step.waitForEvent(success); ++frame) {
        EXPECT_TRUE(attack[1].empty()) << "delivered before its time";
        engine::Engine::Instance().RunFrames(1, 0.05);
        waited += 0.05;
    }
    EXPECT_NEAR(waited, 1.5, 0.051);
    step.afterEvent();
    EXPECT_EQ(attack[1], std::vector<std::int32_t>{25});
}

TEST_F(MultiTutorialTest, WhileSkippingNoSignalReachesTheField) {
    TutorialInfo info = Entry();
    controller->LoadTutorialScenarios(info);
    const std::vector<ScenarioData> steps = controller->Scenarios();
    controller->ForceSkip();
    Walk(steps);
    EXPECT_TRUE(attack[0].empty());
    EXPECT_TRUE(attack[1].empty());
    EXPECT_TRUE(mySp.empty());
}

TEST_F(MultiTutorialTest, ATipEntryWithoutLinesIsOneStepThatEndsAtOnce) {
    TutorialInfo info;
    info.baseData.set_eventid(40020);
    info.baseData.set_tutorialtype(proto::TUTORIAL_TYPE_POPUP_IMAGE);
    controller->LoadTutorialScenarios(info);
    ASSERT_EQ(controller->Scenarios().size(), 1u);
    bool success = false;
    EXPECT_TRUE(controller->Scenarios()[0].waitForEvent(success));
    EXPECT_TRUE(success);
}

}  // namespace
}  // namespace tavor::test
