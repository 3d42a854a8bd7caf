// The bonus-stage and hidden-stage mission panels and the left-virus gauge,
// on the built-in panel templates.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "GameBase.pb.h"
#include "app/master/GlobalMaster.h"
#include "engine/Engine.h"
#include "stage/missions/MissionPanelTemplate.h"
#include "stage/missions/PuxGameMissionBlock_BonusStage.h"
#include "stage/missions/PuxsGameLeftVirus.h"
#include "stage/missions/PuxsGameMission_BonusStage.h"
#include "stage/missions/PuxsGameMission_HiddenStage.h"
#include "support/FakeGameServer.h"
#include "support/StageMapBuilder.h"
#include "MissionFixture.h"

namespace tavor::test {
namespace {

// Step length in seconds for the engine runs made through Seconds. At this length the bonus test's
// breaks, 0.1 s apart, lie two frames apart.
constexpr double kFrame = 0.05;

// Gives each test a new play session in single mode. The engine is one shared instance, so it is
// reset both before and after a test, which keeps what one test leaves there from reaching the
// next.
class PanelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        playInfo = std::make_unique<GlobalPlayInfo>(server);
        playInfo->InitData();
        playInfo->gameMode.SetValue(proto::GAME_MODE_SINGLE);
    }
    void TearDown() override { engine::Engine::ResetForTests(); }

    // The pointers and the lambda refer to the fixture's own members, so the services must not be
    // used after the fixture is gone. Call it only after SetUp has made playInfo, or the pointer
    // handed over is null.
    PuxsGameMissionServices Services() {
        PuxsGameMissionServices s;
        s.playInfo = playInfo.get();
        s.board = &board;
        s.lockPlayButtons = [this] { ++buttonLocks; };
        return s;
    }

    // Takes the map by value and stores a new shared object, so later changes to the caller's map
    // do not reach the session. In the bonus tests the session map and rulesMap are therefore two
    // separate objects.
    void SetMap(MapInfo map) { playInfo->PuxMapData = std::make_shared<MapInfo>(std::move(map)); }

    // The added half rounds to the nearest frame, because the cast cuts off the fraction. In
    // doubles 0.3 / 0.05 comes out just under 6, which would run only 5 frames without it.
    static void Seconds(double seconds) {
        engine::Engine::Instance().RunFrames(static_cast<int>(seconds / kFrame + 0.5), kFrame);
    }
    // Reports one broken virus of the given colour and passes back the panel's answer. Tests
    // assert that it is not null where the break has to match a target.
    static PuxGameMissionBlock* Break(PuxsGameMission_Base& panel, proto::ColorType color) {
        return panel.CheckMissionCount(proto::BLOCK_TYPE_VIRUS, proto::BLOCK_STATUS_NONE, color, nullptr, 1);
    }

    FakeGameServer server;
    std::unique_ptr<GlobalPlayInfo> playInfo;
    RecordingStageBoardDoor board;
    int buttonLocks = 0;
};

// ---- Bonus stage ----

class BonusPanelTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        // The two ratios differ so that CoinRatio tells which one the panel took: 3 for paid play,
        // 1 for free play.
        system.set_bonusstagepaidratiotocoin(3);
        system.set_bonusstagefreeratiotocoin(1);
        rulesMap = VirusMap(6, 0).Map();
        rulesMap.rule.playType = 2;
        // Starts equal to the session's moveCountLimit set at the end of SetUp, so one round must
        // take both from 3 to 8.
        rulesMap.rule.pillMoveLimitCount = 3;
        rulesMap.mapType = proto::GAME_MAP_TYPE_BONUS_STAGE;
        rulesMap.mission = {{proto::MISSION_TYPE_ALL_VIRUS, {}}};
        SetMap(rulesMap);
        panel = static_cast<PuxsGameMission_BonusStage*>(BuildMissionPanel(MissionPanelKind::BonusStage));
        panel->SetServices(Services());
        PuxsGameMissionBonusServices b{.sounds = sounds, .texts = texts};
        b.systemBaseData = [this] { return &system; };
        // Reads the flag at the time of the call, so a test can still switch to free play after
        // SetUp, as long as it does so before OnInit.
        b.isPaidPlay = [this] { return paid; };
        // Hands out the address of the fixture's map, not a copy, so a pill limit written by the
        // panel can be read back from rulesMap.
        b.rulesMap = [this] { return &rulesMap; };
        panel->SetBonusServices(std::move(b));
        playInfo->User[0].moveCountLimit.SetValue(3);
    }

    std::string CoinText() const { return panel->_textCoin.Get()->text; }
    PuxsGameLeftVirusGauge* Gauge() const { return panel->_virusGauge.Get()->Gauge(); }

    proto::SystemBaseData system;
    bool paid = true;
    MapInfo rulesMap;
    RecordingSounds sounds;
    // The round label's format, so the round number shows.
    RecordingTexts texts = [] {
        RecordingTexts t;
        t.table["Popup_BonusStage.BonusStage_Ingame_Round_Plural"] = "Round {0}";
        return t;
    }();
    PuxsGameMission_BonusStage* panel = nullptr;
};

TEST_F(BonusPanelTest, PaidCoinsShowEachTotalEightTenthsAfterItsBreak) {
    panel->OnInit(nullptr);
    ASSERT_EQ(panel->CoinRatio(), 3);
    EXPECT_EQ(CoinText(), "0");
    // Breaks at 0, 0.1 and 0.2 s.
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(Break(*panel, proto::COLOR_TYPE_RED), nullptr);
        Seconds(0.1);
    }
    // The total is counted at once, 3 breaks at ratio 3, while the label still reads 0. The later
    // checks cover only the delayed display.
    EXPECT_EQ(panel->GainTotalCoin(), 9);
    Seconds(0.45);  // 0.75 s; the checks below fall at 0.85, 0.95 and 1.05 s
    EXPECT_EQ(CoinText(), "0") << "shown before its 0.8 s";
    EXPECT_TRUE(sounds.played.empty());
    // Each total 0.8 s after its own break (checked half a frame on).
    for (const char* total : {"3", "6", "9"}) {
        Seconds(0.1);
        EXPECT_EQ(CoinText(), total);
    }
    const std::string coin =
        AudioClipTable::ConvertAudioClipKeyToGeneralizedStringKey(SOUND_EVENT_STAGE::Event_Stage_BonusCoin);
    const RecordingSounds::Played once{coin, SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once};
    // Comparing the whole list also fixes the number of sounds: one for each break, with none
    // merged or repeated.
    EXPECT_EQ(sounds.played, (std::vector<RecordingSounds::Played>{once, once, once}));

    // Counting up never clears the panel.
    PuxGameMissionBlock* block = panel->missionBlock.Get();
    panel->RefreshMissionCount();  // as the trails land
    // The block counts broken viruses, not coins, so it holds 3 where the coin total is 9.
    EXPECT_EQ(block->missionCount(), 3);
    EXPECT_EQ(block->textCount.Get()->text, "3");
    EXPECT_FALSE(block->IsCleared);
    EXPECT_FALSE(panel->IsMissionAllClear());
    EXPECT_EQ(buttonLocks, 0);
}

TEST_F(BonusPanelTest, FreePlayUsesTheFreeRatioAndAShowOutlivesThePanel) {
    paid = false;
    panel->OnInit(nullptr);
    EXPECT_EQ(panel->CoinRatio(), 1);
    Break(*panel, proto::COLOR_TYPE_RED);
    engine::GameObject* root = &panel->gameObject();
    // The panel pointer must not be used from here on. The break's 0.8 s have not run yet, so the
    // one sound found afterwards can only come from a show that does not depend on the panel.
    engine::Destroy(root);
    Seconds(1.0);
    EXPECT_EQ(sounds.played.size(), 1u) << "the coin show ended with the panel";
}

// Follows one round change by its times. By 0.3 s the gauge is empty but the limit is still 3; by
// 0.5 s the limit, the rules map, the round number and the label have moved on; by 2.0 s the
// change has finished.
TEST_F(BonusPanelTest, ARoundAddsFivePillsAndRewritesTheLabel) {
    panel->OnInit(nullptr);
    EXPECT_EQ(panel->_textRound.Get()->text, "Round 1");
    playInfo->User[0].totalVirusCount.SetValue(6);
    playInfo->User[0].displayVirusCount.SetValue(3);
    // The counts were set after OnInit, so the gauge has to follow the session's values: (6 - 3) /
    // 6 = 0.5.
    EXPECT_FLOAT_EQ(Gauge()->Fill(), 0.5f);

    panel->StartGoToNextRound();
    EXPECT_TRUE(panel->IsGoToNextRoundRunning());
    Seconds(0.3);
    EXPECT_FLOAT_EQ(Gauge()->Fill(), 0.0f) << "the gauge is reset for the new board";
    EXPECT_EQ(playInfo->User[0].moveCountLimit.Value(), 3);
    Seconds(0.2);
    EXPECT_EQ(playInfo->User[0].moveCountLimit.Value(), 8);
    EXPECT_EQ(rulesMap.rule.pillMoveLimitCount, 8);
    EXPECT_EQ(panel->Round(), 2);
    EXPECT_EQ(panel->_textRound.Get()->text, "Round 2");
    EXPECT_TRUE(panel->IsGoToNextRoundRunning());
    Seconds(1.5);
    EXPECT_FALSE(panel->IsGoToNextRoundRunning());

    EXPECT_FLOAT_EQ(Gauge()->Fill(), 0.0f) << "empty until the new board's counts arrive";

    // The new board's counts refill the gauge.
    playInfo->User[0].displayVirusCount.SetValue(2);
    EXPECT_FLOAT_EQ(Gauge()->Fill(), 0.0f) << "no maximum yet";
    playInfo->User[0].totalVirusCount.SetValue(8);
    EXPECT_FLOAT_EQ(Gauge()->Fill(), 0.75f);
}

// The forced clear shows in IsMissionAllClear at once, but the end of the play follows later: the
// end type is still NONE after 0.5 s and is CLEAR by 1.0 s.
TEST_F(BonusPanelTest, ForcedClearStillEndsThePlay) {
    panel->OnInit(nullptr);
    playInfo->SetGameState(GameState::Play);
    panel->ForceToClearAllMission();
    EXPECT_TRUE(panel->IsMissionAllClear());
    Seconds(0.5);
    EXPECT_EQ(playInfo->gameEndType.Value(), proto::GAME_END_TYPE_NONE);
    Seconds(0.5);
    EXPECT_EQ(playInfo->gameEndType.Value(), proto::GAME_END_TYPE_CLEAR);
}

TEST(BonusMissionBlockTest, WritesThePlainCount) {
    engine::Engine::ResetForTests();
    auto* block = PuxGameMissionBlock_BonusStage::MakeWidget("Block", nullptr);
    // One widget takes the counts in turn, so each pass also proves that the former text is
    // replaced. A count of zero is written as a digit, not left blank.
    for (const auto& [count, text] : std::vector<std::pair<int, std::string>>{{12, "12"}, {0, "0"}, {7, "7"}}) {
        block->SetMissionCount(count, false);
        block->RefreshMissionCount();
        EXPECT_EQ(block->textCount.Get()->text, text) << count;
    }
    engine::Engine::ResetForTests();
}

// ---- Gauge ----

struct GaugeCase {
    const char* name;
    int max;
    int left;
    // The share cleared, (max - left) / max, or 0 when max is 0.
    float fill;
    // How many of the three marks are reached, one at each quarter. A fill of 0.24 shows none and
    // 0.25 shows one, while a full gauge stays at three.
    int marks;
    friend void PrintTo(const GaugeCase& c, std::ostream* os) { *os << c.name; }
};

class LeftVirusGaugeTest : public ::testing::TestWithParam<GaugeCase> {
protected:
    void SetUp() override { engine::Engine::ResetForTests(); }
    void TearDown() override { engine::Engine::ResetForTests(); }
};

// Drives the gauge directly. The panel is built only to supply the template's gauge and is not
// initialised, so no play session is needed.
TEST_P(LeftVirusGaugeTest, FillsAndMarksTheShareCleared) {
    const GaugeCase& c = GetParam();
    auto* panel = static_cast<PuxsGameMission_HiddenStage*>(BuildMissionPanel(MissionPanelKind::HiddenStage));
    PuxsGameLeftVirusGauge* gauge = panel->_leftVirus.Get()->Gauge();
    ASSERT_EQ(gauge->scaleMarks.size(), 3u);
    gauge->OnInit(c.max);
    gauge->SetLeftCount(c.left);
    EXPECT_FLOAT_EQ(gauge->Fill(), c.fill);
    EXPECT_EQ(gauge->ShownMarks(), c.marks);
}

// The first two rows cover a zero maximum, where the share has no divisor. The names become part
// of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, LeftVirusGaugeTest,
                         ::testing::Values(GaugeCase{"NoMaxIsEmpty", 0, 0, 0.0f, 0},
                                           GaugeCase{"NoMaxWithLeft", 0, 5, 0.0f, 0},
                                           GaugeCase{"NothingCleared", 8, 8, 0.0f, 0},
                                           GaugeCase{"JustBelowAQuarter", 100, 76, 0.24f, 0},
                                           GaugeCase{"AQuarter", 8, 6, 0.25f, 1},
                                           GaugeCase{"AHalf", 8, 4, 0.5f, 2},
                                           GaugeCase{"ThreeQuarters", 8, 2, 0.75f, 3},
                                           GaugeCase{"AllCleared", 8, 0, 1.0f, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// With 4 left, a maximum of 8 gives 0.5 and one of 16 gives (16 - 4) / 16 = 0.75. SetMaxCount
// ignores zero, so ResetCount is the call that brings the maximum back to 0.
TEST(LeftVirusGaugeMaxTest, MaxOfZeroLeavesTheGaugeAndAPositiveMaxRefreshes) {
    engine::Engine::ResetForTests();
    auto* panel = static_cast<PuxsGameMission_HiddenStage*>(BuildMissionPanel(MissionPanelKind::HiddenStage));
    PuxsGameLeftVirusGauge* gauge = panel->_leftVirus.Get()->Gauge();
    gauge->OnInit(8);
    gauge->SetLeftCount(4);
    gauge->SetMaxCount(0);
    EXPECT_EQ(gauge->MaxCount(), 8);
    EXPECT_FLOAT_EQ(gauge->Fill(), 0.5f);
    gauge->SetMaxCount(16);
    EXPECT_FLOAT_EQ(gauge->Fill(), 0.75f);
    EXPECT_EQ(gauge->ShownMarks(), 3);
    gauge->ResetCount();
    EXPECT_EQ(gauge->MaxCount(), 0);
    EXPECT_FLOAT_EQ(gauge->Fill(), 0.0f);
    EXPECT_EQ(gauge->ShownMarks(), 0);
    engine::Engine::ResetForTests();
}

// ---- Hidden stage ----

class HiddenPanelTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        StageMapBuilder b = VirusMap(10, 0);
        // The ten red viruses take up rows 0 and 1, so row 3 is free for the blue ones. The
        // mission below asks for 10 red and 5 blue, which makes the gauge's maximum 15.
        for (int i = 0; i < 5; ++i) b.Virus(i, 3, proto::COLOR_TYPE_BLUE);
        MapInfo map = b.Map();
        map.mapType = proto::GAME_MAP_TYPE_HIDDEN_STAGE;
        map.mainIndex = 20;
        map.mission = {{proto::MISSION_TYPE_SELECT_VIRUS,
                        {{proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED, proto::BLOCK_STATUS_NONE, 10},
                         {proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_BLUE, proto::BLOCK_STATUS_NONE, 5}}}};
        SetMap(std::move(map));
        panel = static_cast<PuxsGameMission_HiddenStage*>(BuildMissionPanel(MissionPanelKind::HiddenStage));
        panel->SetServices(Services());
        PuxsGameMissionHiddenServices h;
        // Notes each index asked for and answers with entry as it stands at that moment, so a test
        // can set it after SetUp. An empty optional stands for a stage with no entry.
        h.hiddenStageCleared = [this](std::int32_t mainIndex) -> std::optional<bool> {
            asked.push_back(mainIndex);
            return entry;
        };
        panel->SetHiddenServices(std::move(h));
    }

    PuxsGameLeftVirusGauge* Gauge() const { return panel->_leftVirus.Get()->Gauge(); }
    HiddenStageRewardBoxController* Box() const { return panel->_hiddenStageRewardBoxController.Get(); }

    std::optional<bool> entry;
    std::vector<std::int32_t> asked;
    PuxsGameMission_HiddenStage* panel = nullptr;
};

TEST_F(HiddenPanelTest, GaugeIsEmptyAtTheStartAndFullWhenBothTargetsAreDone) {
    panel->OnInit(nullptr);
    ASSERT_EQ(panel->CurMissionBlocks().size(), 3u) << "two targets use the several-target blocks";
    EXPECT_TRUE(panel->_leftVirus.Get()->gameObject().activeSelf());
    EXPECT_EQ(Gauge()->MaxCount(), 15);
    EXPECT_FLOAT_EQ(Gauge()->Fill(), 0.0f);
    for (int i = 0; i < 10; ++i) ASSERT_NE(Break(*panel, proto::COLOR_TYPE_RED), nullptr);
    EXPECT_EQ(Gauge()->LeftCount(), 5);
    EXPECT_FLOAT_EQ(Gauge()->Fill(), 10.0f / 15.0f);
    EXPECT_FALSE(panel->IsMissionAllClear());
    // A red piece more matches a cleared block: the count stays.
    Break(*panel, proto::COLOR_TYPE_RED);
    EXPECT_EQ(Gauge()->LeftCount(), 5);
    // Blue is the only target still open, so these five breaks take the left count from 5 to 0 and
    // clear the mission.
    for (int i = 0; i < 5; ++i) Break(*panel, proto::COLOR_TYPE_BLUE);
    EXPECT_FLOAT_EQ(Gauge()->Fill(), 1.0f);
    EXPECT_EQ(Gauge()->ShownMarks(), 3);
    EXPECT_TRUE(panel->IsMissionAllClear());
}

// Three blue breaks bring the left count from 15 to 12, and adding one blue target brings it back
// up to 13.
TEST_F(HiddenPanelTest, AnAddedTargetRaisesTheLeftCount) {
    panel->OnInit(nullptr);
    for (int i = 0; i < 3; ++i) Break(*panel, proto::COLOR_TYPE_BLUE);
    EXPECT_EQ(Gauge()->LeftCount(), 12);
    panel->AddMissionCount(proto::BLOCK_TYPE_VIRUS, proto::BLOCK_STATUS_NONE, proto::COLOR_TYPE_BLUE);
    EXPECT_EQ(Gauge()->LeftCount(), 13);
}

struct BoxCase {
    const char* name;
    std::optional<bool> cleared;
    // The box's state before OnInit, needed to tell a state that was written from one that was
    // left alone.
    bool before;
    bool after;
    friend void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }
};

// HiddenPanelTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class HiddenRewardBoxTest : public HiddenPanelTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(HiddenRewardBoxTest, ShowsTheBoxAsStillToWinUntilCleared) {
    const BoxCase& c = GetParam();
    entry = c.cleared;
    Box()->SetActive(c.before);
    panel->OnInit(nullptr);
    // Compares the whole list, so the panel must ask exactly once, and with the map's mainIndex.
    EXPECT_EQ(asked, std::vector<std::int32_t>{20});
    EXPECT_EQ(Box()->IsActive(), c.after);
    EXPECT_EQ(Box()->activeBox.Get()->activeSelf(), c.after);
    EXPECT_EQ(Box()->inactiveBox.Get()->activeSelf(), !c.after);
    EXPECT_EQ(Gauge()->MaxCount(), 15) << "the gauge is set up either way";
}

// Where an entry exists, the box starts in the opposite state, so the panel has to change it.
// Without an entry both starting states are run, and each must stay as it was.
INSTANTIATE_TEST_SUITE_P(Cases, HiddenRewardBoxTest,
                         ::testing::Values(BoxCase{"NotCleared", false, false, true},
                                           BoxCase{"Cleared", true, true, false},
                                           BoxCase{"NoEntryKeepsWon", std::nullopt, false, false},
                                           BoxCase{"NoEntryKeepsToWin", std::nullopt, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavor::test
