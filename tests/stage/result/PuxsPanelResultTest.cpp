// The single-player result panel: the show sequence by end type (continue
// offer, fail path, game-over picture, clear picture and its follow-up),
// the tutorial stage, the play-state steps, and the three result buttons
// with the room leave, over a fresh engine with recorded doors and a
// scripted link. Frames are 1/64 s (exact in binary).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/play/SingleGameInfo.h"
#include "assets/sound/AudioClipTable.h"
#include "stage/ClipKey.h"
#include "assets/text/TextService.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "platform/preferences/MemoryPreferenceStore.h"
#include "platform/preferences/PreferenceStore.h"
#include "stage/field/PuxsGameField.h"
#include "stage/result/PuxsPanelResult.h"
#include "support/FakeGameServer.h"
#include "support/StageMapBuilder.h"

namespace tavor::test {
namespace {

using LeaveRoom = PuxsStageLink::LeaveRoomResult;
// The two leave answers the tests feed through AnswerLeave: one success, and one failure that
// stands in for a leave that did not go through. In the tests below nothing but kLeft moves the
// player on to a scene or popup outside the room.
constexpr auto kLeft = LeaveRoom::LEAVE_ROOM_SUCCESS;
constexpr auto kRefused = LeaveRoom::LEAVE_ROOM_FAIL_CONTENT;

// Texts read "<file>/<label>".
class NamingTexts final : public ITextService {
public:
    MS_LANG_TYPE language() override { return MS_LANG_TYPE::Max; }
    // The result names both the file and the label, so a title check proves which text entry the
    // panel asked for and needs no text tables. The third argument plays no part in the result.
    std::string GetRichText(std::string_view file, std::string_view label, int) override {
        return std::string(file) + "/" + std::string(label);
    }
    engine::Subscription AddLanguageChangeListener(std::function<void()>) override { return {}; }
    std::int32_t RevisionNumber() override { return 0; }
    void Initialize() override {}
};

// Builds one panel on an inactive field, with its sounds, popups, scenes and server link replaced
// by recorders. Tests set an ending with Play, call Show or press a button, run frames, then read
// the records. Looping tests call SetUp and TearDown by hand for each case, on top of the calls
// gtest makes around the body, so SetUp must work straight after another SetUp, and TearDown
// straight after another TearDown.
class PuxsPanelResultTest : public ::testing::Test {
protected:
    // Half a second is exactly 32 of these frames, so adding them up gives no rounding drift and a
    // test can check the very frame on which a delay ends.
    static constexpr double kFrame = 1.0 / 64.0;

    // The preference store is installed here and not in SetUp, so one store lasts through all the
    // cases of a looping test.
    PuxsPanelResultTest() { platform::SetPreferences(std::make_shared<platform::MemoryPreferenceStore>()); }
    ~PuxsPanelResultTest() override { platform::SetPreferences(nullptr); }

    void SetUp() override {
        // The reset comes before link, progress and playInfo are replaced below, because the panel
        // of an earlier pass was given raw pointers to them.
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        SetTextService(std::make_shared<NamingTexts>());
        // A loop of cases sets up again: every record starts empty.
        doors = RecordingResultDoors{};
        // The indicator is assigned in place, so the address handed to the services further down
        // stays the same from one pass to the next.
        indicator = RecordingIndicator{};
        // Only the link is rebuilt here; the fake server and the master behind it are fixture
        // members and carry over between cases.
        link = std::make_unique<ScriptedStageLink>(server);
        proto::MasterDataRes part;
        // This caps the story at chapter 1, which is what makes main stage 20 the last one in the
        // test for Next.
        part.mutable_drquillobasedata()->mutable_game()->set_lastchapternumber(1);
        master.SaveMaster(part);
        progress = std::make_unique<SingleGameInfo>(master);
        playInfo = std::make_unique<GlobalPlayInfo>(server);
        playInfo->InitData();
        playInfo->gameMode.SetValue(proto::GAME_MODE_SINGLE);
        // The fail and clear popups are later expected to carry this character code, so it has to
        // be set before an ending is played.
        playInfo->User[0].characterInfo[0].characterCode.SetValue(proto::CHARACTER_CODE_DR_02);
        // Kept inactive: the field's own start would open a room.
        auto* fieldObject = engine::Engine::Instance().CreateObject("Field");
        fieldObject->SetActive(false);
        field = fieldObject->AddComponent<PuxsGameField>();
        panel = PuxsPanelResult::MakeWidget("PuxsPanelResult");
        PuxsPanelResultServices s{.sounds = doors, .popups = doors.popups, .scenes = doors};
        s.playInfo = playInfo.get();
        s.link = link.get();
        s.indicator = &indicator;
        s.progress = progress.get();
        // The doors are built from the recorder that was just cleared, so a test has to set its
        // switches, such as tutorialFrames or sceneLoading, after SetUp or they are lost.
        s.doors = doors.Doors();
        // Services go in before OnStart because starting already calls doors: the first test finds
        // hideWarning and initRegenArrow recorded with nothing else run.
        panel->SetServices(std::move(s));
        panel->OnStart(*field);
    }
    // Resetting the engine here, while the fixture is still whole, lets the panel go before the
    // services it points to are destroyed with the fixture's members.
    void TearDown() override {
        SetTextService(nullptr);
        engine::Engine::ResetForTests();
    }

    // Builds a small stage with the given id, type and indexes. A playType of 1 acts as a time
    // stage and 2 as a pill stage, which matters to the short-pill report.
    static MapInfo Map(const std::string& id, proto::GameMapType type, std::int32_t main, std::int32_t sub = 0,
                       std::int32_t playType = 1) {
        StageMapBuilder builder(6, 8);
        builder.Id(id).Type(type, main, sub);
        builder.Map().rule.playType = playType;
        return builder.Build();
    }
    // Puts the stage into its ended state but does not show the panel; the test does that itself
    // or presses a button directly. The map and the continue count are stored before the state and
    // end type change, so whatever reacts to those changes finds the new stage. With the default
    // of zero continues, running out of time or pills goes straight to the fail path.
    void Play(MapInfo map, proto::GameEndType end, std::int32_t continues = 0) {
        // The map gets a fresh shared pointer each time, so comparing a popup's MapInfo with
        // PuxMapData checks that both are the same object, not just equal content.
        playInfo->PuxMapData = std::make_shared<MapInfo>(std::move(map));
        playInfo->continueLimitCount = continues;
        playInfo->SetGameState(GameState::GameEnd);
        playInfo->gameEndType.SetValue(end);
    }
    void PlayStage(proto::GameEndType end, std::int32_t continues = 0) {
        Play(Map("1-5-0", proto::GAME_MAP_TYPE_STAGE, 5), end, continues);
    }

    void Step(int n = 1) { engine::Engine::Instance().RunFrames(n, kFrame); }
    // Gives the first whole frame at or after a delay: 0.7 s is 44.8 frames and becomes 45, while
    // 0.5 s is exactly 32. The tiny subtraction keeps a product that lands a hair above a whole
    // number from being rounded up to one frame too many.
    static int FramesOf(double seconds) { return static_cast<int>(std::ceil(seconds * 64.0 - 1e-9)); }
    // Steps until `done` holds; the frames it took, or -1 past the limit.
    template <class Pred>
    int StepUntil(Pred done, int limit = 64 * 10) {
        // The condition is tested before each step, so a condition that already holds returns 0
        // without running a frame. It is tested once more after the last step, so success exactly
        // at the limit still counts. The default limit of 640 frames is ten seconds.
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            Step();
        }
        return done() ? limit : -1;
    }
    // The dim layer is the zero point for the delays in these tests: the frame counts that follow
    // ShowUntilLayer start on the frame where this first turned true.
    bool LayerShown() const { return panel->IsSimpleResultShown(); }
    // Shows the panel and steps until its dim layer is up (the tutorial steps
    // are behind it); asserts it comes.
    void ShowUntilLayer() {
        panel->Show();
        // A fatal assertion inside a helper returns from the helper only. The calling test keeps
        // running, so later failures in the same test may just follow from this one.
        ASSERT_GE(StepUntil([this] { return LayerShown(); }), 0) << "the result layer never showed";
    }
    // Counts by clip key alone, so effects and looping music are counted alike; a test that cares
    // about the kind reads the type and play fields of the record.
    int SoundCount(const std::string& key) const {
        int n = 0;
        for (const auto& s : doors.sounds) n += s.key == key ? 1 : 0;
        return n;
    }
    // The stage as cleared in the progress model.
    void Cleared(MapInfo map) {
        auto entry = std::make_shared<SingleGameInfo::StageData>();
        entry->mapInfo = std::make_shared<MapInfo>(std::move(map));
        progress->clearedStage = entry;
    }

    // The server and the master are declared ahead of the objects built on them, so they are
    // destroyed after those objects.
    FakeGameServer server;
    // The path does not exist and the callback yields nothing, so the chapter limit the tests rely
    // on is the one SetUp saves.
    GlobalMaster master{"/nonexistent/tavor-result-panel", [] { return std::optional<std::string>(); }};
    std::unique_ptr<SingleGameInfo> progress;
    std::unique_ptr<GlobalPlayInfo> playInfo;
    std::unique_ptr<ScriptedStageLink> link;
    RecordingIndicator indicator;
    RecordingResultDoors doors;
    // The engine owns the field and the panel. Both pointers dangle after an engine reset, until
    // SetUp assigns them again.
    PuxsGameField* field = nullptr;
    PuxsPanelResult* panel = nullptr;
};

// ---- Start ----

TEST_F(PuxsPanelResultTest, StartHidesThePanelBindsTheFieldAndResetsTheResultLook) {
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ(panel->gameField(), field);
    EXPECT_FALSE(panel->OnClickButton());
    EXPECT_GE(doors.Count("hideWarning"), 1);
    EXPECT_GE(doors.Count("initRegenArrow"), 1);
    ASSERT_NE(panel->lastBonus.Get(), nullptr);
    // Beyond existing, the last bonus object has to hang directly under the panel, so it belongs
    // to the panel's own part of the tree.
    EXPECT_EQ(panel->lastBonus.Get()->gameObject().transform().parent(), &panel->transform());
}

// ---- Time or pills out ----

TEST_F(PuxsPanelResultTest, WithContinuesLeftTheContinuePopupOpensHalfASecondLater) {
    // Running out of time and running out of pills must behave alike, so both go through the same
    // checks.
    for (const auto end : {proto::GAME_END_TYPE_TIMEOVER, proto::GAME_END_TYPE_PILLOVER}) {
        SCOPED_TRACE(proto::GameEndType_Name(end));
        SetUp();
        PlayStage(end, 1);
        ShowUntilLayer();
        EXPECT_FALSE(panel->simpleResultImg.Get()->enabled()) << "the dim is off while the offer waits";
        // The delay tests share this pattern: run to one frame before the deadline, check that
        // nothing has happened, then run the last frame. For half a second that is 31 frames and
        // then the 32nd, which catches a popup that is early as well as one that is late.
        Step(FramesOf(PuxsPanelResult::kContinueDelay) - 1);
        EXPECT_TRUE(doors.continuePopups.empty());
        Step();
        ASSERT_EQ(doors.continuePopups.size(), 1u);
        EXPECT_EQ(doors.continuePopups[0].PanelResult.Get(), panel);
        EXPECT_EQ(doors.continuePopups[0].MapInfo, playInfo->PuxMapData);
        EXPECT_TRUE(panel->simpleResultImg.Get()->enabled());
        EXPECT_TRUE(doors.failPopups.empty());
        EXPECT_TRUE(doors.gameEnds.empty());
        EXPECT_FALSE(panel->IsFailed());
        // The offer has no timeout of its own: three more seconds without an answer bring neither
        // the fail popup nor the fail sound.
        Step(FramesOf(3.0));
        EXPECT_TRUE(doors.failPopups.empty());
        EXPECT_EQ(SoundCount(ClipKey(SOUND_GAME_PUXS::GameEnd_Fail)), 0);
        TearDown();
    }
}

TEST_F(PuxsPanelResultTest, WithoutContinuesTheFailPopupOpensAtOnceAndTheFailMusicThreeSecondsLater) {
    for (const auto end : {proto::GAME_END_TYPE_TIMEOVER, proto::GAME_END_TYPE_PILLOVER}) {
        SCOPED_TRACE(proto::GameEndType_Name(end));
        SetUp();
        PlayStage(end, 0);
        ShowUntilLayer();
        EXPECT_TRUE(doors.continuePopups.empty());
        // No frame is run after the layer appears, so the popup has to open on that same frame.
        ASSERT_EQ(doors.failPopups.size(), 1u);
        EXPECT_EQ(doors.failPopups[0].PanelResult.Get(), panel);
        EXPECT_EQ(doors.failPopups[0].CharacterCode, proto::CHARACTER_CODE_DR_02);
        // The end is reported once, with the type that really happened. In the continue case above
        // the list stays empty, since the game may still go on.
        EXPECT_EQ(doors.gameEnds, std::vector<proto::GameEndType>{end});
        EXPECT_TRUE(panel->IsFailed());
        const int stop = doors.IndexOf("stopBgm");
        ASSERT_GE(stop, 0);
        EXPECT_EQ(SoundCount(ClipKey(SOUND_GAME_PUXS::GameEnd_Fail)), 1);
        EXPECT_EQ(SoundCount(ClipKey(SOUND_GAME_PUXS::GameEnd_BGM_Fail)), 0);
        // The short fail sound has already played by now; only the looping music waits. Three
        // seconds are 192 frames, so it must still be silent after 191.
        Step(FramesOf(PuxsPanelResult::kFailMusicDelay) - 1);
        EXPECT_EQ(SoundCount(ClipKey(SOUND_GAME_PUXS::GameEnd_BGM_Fail)), 0);
        Step();
        ASSERT_EQ(SoundCount(ClipKey(SOUND_GAME_PUXS::GameEnd_BGM_Fail)), 1);
        // The music must be the latest sound recorded, and it has to be started as looping
        // background music, not as a one-shot effect.
        EXPECT_EQ(doors.sounds.back().type, SOUND_DATA_TYPE::BGM);
        EXPECT_EQ(doors.sounds.back().play, SOUND_PLAY_TYPE::Loop);
        TearDown();
    }
}

TEST_F(PuxsPanelResultTest, ARefusedContinueRunsTheFailPathWithTheFailMusicAtOnce) {
    PlayStage(proto::GAME_END_TYPE_PILLOVER, 1);
    ShowUntilLayer();
    Step(FramesOf(PuxsPanelResult::kContinueDelay));
    ASSERT_EQ(doors.continuePopups.size(), 1u);
    // Calls the fail path directly, as a refused offer would. With a delay of zero the music
    // starts inside this call, with no frame run, and with the second argument false neither the
    // fail sound nor the stopping of the music takes place.
    panel->ShowFail(0.0f, false);
    EXPECT_EQ(doors.failPopups.size(), 1u);
    EXPECT_EQ(SoundCount(ClipKey(SOUND_GAME_PUXS::GameEnd_BGM_Fail)), 1);
    EXPECT_EQ(SoundCount(ClipKey(SOUND_GAME_PUXS::GameEnd_Fail)), 0);
    EXPECT_EQ(doors.Count("stopBgm"), 0);
}

// ---- Fail ----

TEST_F(PuxsPanelResultTest, AFailShowsTheGameOverPictureForTwoAndAHalfSecondsBeforeTheFailPopup) {
    PlayStage(proto::GAME_END_TYPE_FAIL);
    ShowUntilLayer();
    EXPECT_TRUE(panel->gameOverObj.Get()->activeSelf());
    EXPECT_EQ(SoundCount(ClipKey(SOUND_GAME_PUXS::GameEnd_Fail)), 1);
    // The end is reported as soon as the layer is up, not after the picture, so it does not depend
    // on the player waiting the picture out.
    EXPECT_EQ(doors.gameEnds, std::vector<proto::GameEndType>{proto::GAME_END_TYPE_FAIL});
    // Two and a half seconds are 160 frames. The picture must still stand after 159, and on the
    // next frame it goes and the popup comes together.
    Step(FramesOf(PuxsPanelResult::kGameOverShowSeconds) - 1);
    EXPECT_TRUE(doors.failPopups.empty());
    EXPECT_TRUE(panel->gameOverObj.Get()->activeSelf());
    Step();
    EXPECT_EQ(doors.failPopups.size(), 1u);
    EXPECT_FALSE(panel->gameOverObj.Get()->activeSelf());
}

// ---- Clear ----

TEST_F(PuxsPanelResultTest, AClearShowsItsPictureAndMusicAfterSevenTenthsOfASecond) {
    PlayStage(proto::GAME_END_TYPE_CLEAR);
    ShowUntilLayer();
    EXPECT_FALSE(panel->_clearObj.Get()->activeSelf());
    // The title is already written while the picture is still hidden, so it never appears with an
    // old text.
    EXPECT_EQ(panel->_textTitleOfClearObj.Get()->text, "Scene_Game_Single/Single_Clear");
    // 0.7 s falls between two frames: after 44 frames 0.6875 s have passed and the picture is
    // hidden, after 45 it is 0.703 s and the picture shows.
    Step(FramesOf(PuxsPanelResult::kClearPictureDelay) - 1);
    EXPECT_FALSE(panel->_clearObj.Get()->activeSelf());
    Step();
    EXPECT_TRUE(panel->_clearObj.Get()->activeSelf());
    EXPECT_EQ(SoundCount(ClipKey(SOUND_GAME_PUXS::GameEnd_BGM_Clear)), 1);
    EXPECT_TRUE(doors.failPopups.empty());
    // A clear that has only reached its picture has sent no game end through the panel; that call
    // belongs to the fail path.
    EXPECT_TRUE(doors.gameEnds.empty());
}

// Covers the choice made when the clear picture has had its time. The hidden and bonus stage types
// are decided first, and only an ordinary stage looks at the question box. The 2.3 s are counted
// from the layer, not from the picture, which makes 148 frames.
TEST_F(PuxsPanelResultTest, TheClearFollowUpComesAfterTwoPointThreeSecondsByStage) {
    struct Case {
        const char* name;
        MapInfo map;
        bool newHidden;
        // An empty optional leaves the reward unset, while 0 sets a reward with no quantity. Both
        // must lead to the last bonus without a popup. The bonus stage carries a quantity of 3 to
        // show that its reward does not open the question box here.
        std::optional<std::int32_t> questionBox;
        GameState state;  // after the follow-up
        int questionPopups;
        int leaves;
    };
    const std::vector<Case> cases = {
        {"new hidden stage", Map("2-20-0", proto::GAME_MAP_TYPE_HIDDEN_STAGE, 20), true, std::nullopt,
         GameState::HiddenStageReward, 0, 0},
        {"hidden stage cleared before", Map("2-20-0", proto::GAME_MAP_TYPE_HIDDEN_STAGE, 20), false, std::nullopt,
         GameState::GameEnd, 0, 1},
        {"bonus stage", Map("7-1-0", proto::GAME_MAP_TYPE_BONUS_STAGE, 1), false, 3, GameState::Result, 0, 0},
        {"question box", Map("1-5-0", proto::GAME_MAP_TYPE_STAGE, 5), false, 2, GameState::GameEnd, 1, 0},
        {"empty question box", Map("1-5-0", proto::GAME_MAP_TYPE_STAGE, 5), false, 0, GameState::LastBonus, 0, 0},
        {"no question box", Map("1-5-0", proto::GAME_MAP_TYPE_STAGE, 5), false, std::nullopt, GameState::LastBonus,
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // For a hidden stage this flag alone separates the reward state from leaving the room,
        // since the two cases use the same map.
        progress->clearedNewHiddenStage = c.newHidden;
        if (c.questionBox) {
            proto::RewardData reward;
            reward.set_itemid(11);
            reward.set_quantity(*c.questionBox);
            // The reward has to be set after SetUp, which makes a new panel for each case.
            panel->QuestionBoxReward = reward;
        }
        Play(c.map, proto::GAME_END_TYPE_CLEAR);
        ShowUntilLayer();
        EXPECT_TRUE(panel->HasPendingClearFollowUp());
        Step(FramesOf(PuxsPanelResult::kClearFollowUpSeconds) - 1);
        EXPECT_EQ(playInfo->gameState.Value(), GameState::GameEnd) << "the follow-up came early";
        Step();
        EXPECT_EQ(playInfo->gameState.Value(), c.state);
        // With a quantity of 2 the popup opens but the state stays at GameEnd; the move to the
        // last bonus waits for the popup to close.
        EXPECT_EQ(static_cast<int>(doors.questionBoxes.size()), c.questionPopups);
        EXPECT_EQ(static_cast<int>(link->leaves.size()), c.leaves);
        EXPECT_FALSE(panel->HasPendingClearFollowUp());
        TearDown();
    }
}

TEST_F(PuxsPanelResultTest, TheQuestionBoxPopupLeadsToTheLastBonusWhenItCloses) {
    proto::RewardData reward;
    reward.set_quantity(2);
    panel->QuestionBoxReward = reward;
    PlayStage(proto::GAME_END_TYPE_CLEAR);
    ShowUntilLayer();
    Step(FramesOf(PuxsPanelResult::kClearFollowUpSeconds));
    ASSERT_EQ(doors.questionBoxes.size(), 1u);
    EXPECT_EQ(doors.questionBoxes[0].reward.quantity(), 2);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::GameEnd);
    // The close callback changes the state at once, with no frame run in between. Without that
    // call the stage would stay at GameEnd.
    doors.questionBoxes[0].onClose();
    EXPECT_EQ(playInfo->gameState.Value(), GameState::LastBonus);
}

TEST_F(PuxsPanelResultTest, AHiddenStageClearedBeforeGoesToTheLobbyOnceTheRoomIsLeft) {
    // The new-hidden-stage flag is left untouched here, which counts as cleared before and leads
    // to the leave, not to the reward.
    Play(Map("2-20-0", proto::GAME_MAP_TYPE_HIDDEN_STAGE, 20), proto::GAME_END_TYPE_CLEAR);
    ShowUntilLayer();
    Step(FramesOf(PuxsPanelResult::kClearFollowUpSeconds));
    ASSERT_EQ(link->leaves.size(), 1u);
    EXPECT_EQ(indicator.shows, std::vector<INDICATOR_TYPE>{INDICATOR_TYPE::FULL});
    EXPECT_TRUE(doors.scenes.empty()) << "the scene waits for the leave";
    ASSERT_TRUE(link->AnswerLeave(kLeft));
    // The scene change happens inside the answer itself; no frame is run between the two.
    EXPECT_EQ(doors.scenes, std::vector<SCENE_TYPE>{SCENE_TYPE::LobbyScene});
    EXPECT_TRUE(doors.clearPopups.empty());
}

// A failed leave there would strand the player (no popup, no button): the
// indicator goes and the clear popup offers the lobby again.
TEST_F(PuxsPanelResultTest, AFailedLeaveAfterAHiddenStageClearedBeforeOffersTheLobbyAgain) {
    Play(Map("2-20-0", proto::GAME_MAP_TYPE_HIDDEN_STAGE, 20), proto::GAME_END_TYPE_CLEAR);
    ShowUntilLayer();
    Step(FramesOf(PuxsPanelResult::kClearFollowUpSeconds));
    ASSERT_TRUE(link->AnswerLeave(kRefused));
    EXPECT_FALSE(indicator.shown);
    EXPECT_TRUE(doors.scenes.empty());
    // Recovery goes through the Result state, the same one a bonus stage reaches after its clear,
    // and that brings up the clear popup.
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Result);
    ASSERT_EQ(doors.clearPopups.size(), 1u);
    EXPECT_EQ(doors.clearPopups[0].PanelResult.Get(), panel);

    // The first leave must have released the button guard, or this press would be dropped and no
    // second leave would be sent.
    panel->OnClick_Lobby();
    ASSERT_EQ(link->leaves.size(), 2u);
    ASSERT_TRUE(link->AnswerLeave(kLeft));
    EXPECT_EQ(doors.scenes, std::vector<SCENE_TYPE>{SCENE_TYPE::LobbyScene});
    EXPECT_EQ(doors.Blockers(), 0);
}

TEST_F(PuxsPanelResultTest, ABonusStageClearReadsItsOwnTitleAndMusicAndOpensTheClearPopup) {
    Play(Map("7-1-0", proto::GAME_MAP_TYPE_BONUS_STAGE, 1), proto::GAME_END_TYPE_CLEAR);
    ShowUntilLayer();
    // Only the map type differs from an ordinary clear, yet both the title and the music change
    // with it.
    EXPECT_EQ(panel->_textTitleOfClearObj.Get()->text, "Scene_Game_Single/BonusStage_Ingame_Finish");
    Step(FramesOf(PuxsPanelResult::kClearFollowUpSeconds));
    EXPECT_EQ(SoundCount(ClipKey(SOUND_EVENT_STAGE::Event_Stage_BonusResultBGM)), 1);
    EXPECT_EQ(SoundCount(ClipKey(SOUND_GAME_PUXS::GameEnd_BGM_Clear)), 0);
    // The bonus stage skips the last bonus and goes straight to Result, so its clear popup is open
    // as soon as the follow-up has run.
    ASSERT_EQ(doors.clearPopups.size(), 1u);
    EXPECT_EQ(doors.clearPopups[0].MapInfo, playInfo->PuxMapData);
    EXPECT_EQ(doors.clearPopups[0].CharacterCode, proto::CHARACTER_CODE_DR_02);
}

TEST_F(PuxsPanelResultTest, HideCancelsThePendingClearFollowUpAndThePicture) {
    PlayStage(proto::GAME_END_TYPE_CLEAR);
    ShowUntilLayer();
    // One second lies after the picture at 0.7 s and before the follow-up at 2.3 s, so Hide has to
    // take down a visible picture and cancel a pending step at the same time.
    Step(FramesOf(1.0));
    panel->Hide();
    EXPECT_FALSE(panel->IsShown());
    EXPECT_FALSE(panel->IsSimpleResultShown());
    EXPECT_FALSE(panel->_clearObj.Get()->activeSelf());
    EXPECT_FALSE(panel->HasPendingClearFollowUp());
    // Four seconds have now passed in total, well beyond the time the follow-up was due, so an
    // unchanged state proves it was cancelled and not merely late.
    Step(FramesOf(3.0));
    EXPECT_EQ(playInfo->gameState.Value(), GameState::GameEnd);
}

// ---- Show: once, tutorial stages, the tutorial's events ----

TEST_F(PuxsPanelResultTest, ASecondShowIsIgnored) {
    PlayStage(proto::GAME_END_TYPE_PILLOVER, 1);
    ShowUntilLayer();
    panel->Show();
    // Two seconds are enough for a second sequence to reach its own popup if the second Show had
    // started one.
    Step(FramesOf(2.0));
    EXPECT_EQ(doors.continuePopups.size(), 1u);
    EXPECT_EQ(doors.tutorialEvents, std::vector<std::int32_t>{kTutorialEventIngameEnd});
}

TEST_F(PuxsPanelResultTest, ATutorialStageOnlyLeavesTheRoom) {
    Play(Map("4-1-0", proto::GAME_MAP_TYPE_TUTORIAL, 1), proto::GAME_END_TYPE_CLEAR);
    panel->Show();
    EXPECT_EQ(doors.Blockers(), 1);
    // The leave goes out from Show itself, before a frame is run. The steps after it only confirm
    // that nothing of the usual sequence follows.
    ASSERT_EQ(link->leaves.size(), 1u);
    Step(FramesOf(3.0));
    EXPECT_FALSE(panel->IsShown());
    EXPECT_TRUE(doors.sounds.empty());
    EXPECT_TRUE(doors.tutorialEvents.empty());
    EXPECT_TRUE(doors.clearPopups.empty() && doors.failPopups.empty() && doors.continuePopups.empty());
    EXPECT_EQ(playInfo->gameState.Value(), GameState::GameEnd);
    // The answer is a refusal on purpose: the blocker must not depend on success, or the player
    // could not touch the screen any more.
    ASSERT_TRUE(link->AnswerLeave(kRefused));
    EXPECT_EQ(doors.Blockers(), 0) << "the blocker goes whatever the answer";
}

TEST_F(PuxsPanelResultTest, TheTutorialsEndEventsHoldTheSequence) {
    struct Case {
        proto::GameEndType end;
        std::vector<std::int32_t> events;
    };
    const std::vector<Case> cases = {
        {proto::GAME_END_TYPE_CLEAR, {kTutorialEventFlagIngameClear, kTutorialEventIngameEnd}},
        {proto::GAME_END_TYPE_FAIL, {kTutorialEventIngameEnd}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(proto::GameEndType_Name(c.end));
        SetUp();
        // Makes each tutorial event last 20 frames. The layer must wait for the events in turn, so
        // a clear with two events needs at least 40 frames and a fail with one at least 20.
        doors.tutorialFrames = 20;
        PlayStage(c.end);
        panel->Show();
        const int frames = StepUntil([this] { return LayerShown(); });
        EXPECT_EQ(doors.tutorialEvents, c.events);
        // Only a lower bound is checked, since the steps around the events may take frames of
        // their own.
        EXPECT_GE(frames, 20 * static_cast<int>(c.events.size()));
        EXPECT_TRUE(doors.failPopups.empty()) << "nothing follows before the layer";
        TearDown();
    }
}

TEST_F(PuxsPanelResultTest, ShortPillsAreReportedOnlyForAPillOverOnAPillStage) {
    struct Case {
        const char* name;
        std::int32_t playType;
        proto::GameEndType end;
        bool on;
        std::int32_t count;
    };
    const std::vector<Case> cases = {
        {"pill stage, pills out", 2, proto::GAME_END_TYPE_PILLOVER, true, 3},
        {"pill stage, fail", 2, proto::GAME_END_TYPE_FAIL, false, 0},
        {"time stage, pills out", 1, proto::GAME_END_TYPE_PILLOVER, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The report is expected to carry this limit as its count, but only when it is switched
        // on; in the other cases the count is 0.
        playInfo->User[0].moveCountLimit.SetValue(3);
        Play(Map("1-5-0", proto::GAME_MAP_TYPE_STAGE, 5, 0, c.playType), c.end, 1);
        ShowUntilLayer();
        // A report goes out in the off cases too, so a condition that was on from an earlier stage
        // is switched off instead of lingering.
        ASSERT_EQ(doors.needConditions.size(), 1u);
        EXPECT_EQ(doors.needConditions[0].kind, kTutorialNeedShortPillCount);
        EXPECT_EQ(doors.needConditions[0].on, c.on);
        EXPECT_EQ(doors.needConditions[0].count, c.count);
        TearDown();
    }
}

TEST_F(PuxsPanelResultTest, ShowClosesAnItemPopupOrPauseMenuOnTopWhileTheLinkIsUp) {
    // The list runs from the top popup down. Closing goes on while the top one is a pause menu or
    // item popup and stops at the first other kind, so the shop stays open and shields the pause
    // menu beneath it.
    doors.topPopups = {"PopupPauseMenu", "PopupActiveItemScene", "PopupShop", "PopupPauseMenu"};
    PlayStage(proto::GAME_END_TYPE_FAIL);
    panel->Show();
    EXPECT_EQ(doors.closedTopPopups, (std::vector<std::string>{"PopupPauseMenu", "PopupActiveItemScene"}));

    // Starts again with an empty record and a new link. The link has to be marked as down after
    // this call, since SetUp replaces it.
    SetUp();
    link->connected = false;
    doors.topPopups = {"PopupPauseMenu"};
    PlayStage(proto::GAME_END_TYPE_FAIL);
    panel->Show();
    EXPECT_TRUE(doors.closedTopPopups.empty());
}

// ---- Play-state steps ----

TEST_F(PuxsPanelResultTest, EnteringLastBonusResetsTheHudAndPlacesTheScore) {
    struct Case {
        const char* name;
        proto::GameMapType type;
        bool roundOne;
        bool withGauge;
    };
    const std::vector<Case> cases = {
        {"stage", proto::GAME_MAP_TYPE_STAGE, true, true},
        {"event stage, round one", proto::GAME_MAP_TYPE_EVENT_STAGE, true, false},
        {"event stage, later round", proto::GAME_MAP_TYPE_EVENT_STAGE, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The plain stage also has round one set, yet its score is placed with the gauge, which
        // shows that the round counts only for event stages.
        doors.eventRoundOne = c.roundOne;
        playInfo->User[0].characterInfo[0].sp.SetValue(80.0f);
        Play(Map("x", c.type, 5), proto::GAME_END_TYPE_CLEAR);
        // The panel is never shown in this test: the change of state alone must trigger the step,
        // and it must do so exactly once.
        playInfo->SetGameState(GameState::LastBonus);
        EXPECT_EQ(playInfo->User[0].characterInfo[0].sp.Value(), 0.0f);
        EXPECT_EQ(doors.Count("resetCombo"), 1);
        EXPECT_EQ(doors.Count("hideMissionBlock"), 1);
        EXPECT_EQ(doors.scoreWithGauge, std::vector<bool>{c.withGauge});
        TearDown();
    }
}

// ---- Result buttons ----

TEST_F(PuxsPanelResultTest, ButtonsAreOneAtATimeAndLeaveTheRoomBeforeTheScene) {
    PlayStage(proto::GAME_END_TYPE_FAIL);
    // The first press takes the guard and the next three are dropped, whichever button they belong
    // to. The single leave and the single Lobby sound below both depend on this.
    panel->OnClick_Lobby();
    panel->OnClick_Next();
    panel->OnClick_Retry();
    panel->OnClick_Lobby();
    ASSERT_EQ(link->leaves.size(), 1u);
    EXPECT_TRUE(panel->OnClickButton());
    EXPECT_EQ(doors.Blockers(), 1);
    EXPECT_EQ(indicator.shows, std::vector<INDICATOR_TYPE>{INDICATOR_TYPE::FULL});
    EXPECT_EQ(SoundCount(ClipKey(SOUND_COMMON::SFX_Button_Out01)), 1);
    EXPECT_EQ(SoundCount(ClipKey(SOUND_COMMON::Click_1)), 0);
    EXPECT_TRUE(doors.coins.empty());
    EXPECT_EQ(doors.Count("stopBgm"), 1) << "the music stops before the leave";
    EXPECT_TRUE(doors.scenes.empty());
    ASSERT_TRUE(link->AnswerLeave(kLeft));
    EXPECT_EQ(doors.scenes, std::vector<SCENE_TYPE>{SCENE_TYPE::LobbyScene});
    // The guard and the blocker are released once the answer has been handled, so neither outlives
    // the leave.
    EXPECT_FALSE(panel->OnClickButton());
    EXPECT_EQ(doors.Blockers(), 0);
}

TEST_F(PuxsPanelResultTest, AFailedLeaveUnblocksEveryButton) {
    using Press = void (PuxsPanelResult::*)();
    struct Case {
        const char* name;
        Press press;
    };
    const std::vector<Case> cases = {
        {"lobby", &PuxsPanelResult::OnClick_Lobby},
        {"next", &PuxsPanelResult::OnClick_Next},
        {"retry", &PuxsPanelResult::OnClick_Retry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        PlayStage(proto::GAME_END_TYPE_FAIL);
        panel->Show();
        // Three seconds run past the 2.5 s of the game-over picture, so the press happens with the
        // fail popup already open, as it would for a player.
        Step(FramesOf(3.0));
        (panel->*c.press)();
        ASSERT_EQ(link->leaves.size(), 1u);
        ASSERT_TRUE(link->AnswerLeave(kRefused));
        EXPECT_FALSE(panel->OnClickButton());
        EXPECT_EQ(doors.Blockers(), 0);
        EXPECT_FALSE(indicator.shown);
        EXPECT_TRUE(doors.scenes.empty());
        EXPECT_TRUE(doors.readyPopups.empty());
        EXPECT_TRUE(panel->IsShown()) << "the panel stays as it was";
        (panel->*c.press)();
        EXPECT_EQ(link->leaves.size(), 2u) << "the button can be pressed again";
        TearDown();
    }
}

TEST_F(PuxsPanelResultTest, LobbyIsIgnoredWhileASceneLoads) {
    // The press is dropped before it takes the guard, so the buttons are not left blocked when the
    // scene has finished loading.
    doors.sceneLoading = true;
    PlayStage(proto::GAME_END_TYPE_FAIL);
    panel->OnClick_Lobby();
    EXPECT_TRUE(link->leaves.empty());
    EXPECT_FALSE(panel->OnClickButton());
}

TEST_F(PuxsPanelResultTest, LobbyGoesWhereTheStageCameFrom) {
    struct Case {
        const char* name;
        proto::GameMapType type;
        INDICATOR_TYPE indicator;
        const char* call;
    };
    const std::vector<Case> cases = {
        {"stage", proto::GAME_MAP_TYPE_STAGE, INDICATOR_TYPE::FULL, "goToScene"},
        {"event stage", proto::GAME_MAP_TYPE_EVENT_STAGE, INDICATOR_TYPE::MINI, "openEventStagePopup"},
        {"event world", proto::GAME_MAP_TYPE_EVENT_WORLD, INDICATOR_TYPE::FULL, "loadLastWorld"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Play(Map("x", c.type, 5), proto::GAME_END_TYPE_FAIL);
        panel->OnClick_Lobby();
        EXPECT_EQ(indicator.shows, std::vector<INDICATOR_TYPE>{c.indicator});
        ASSERT_TRUE(link->AnswerLeave(kLeft));
        EXPECT_EQ(doors.Count(c.call), 1);
        // The three ways out exclude each other, so their calls must add up to one; the check
        // above names the right one.
        EXPECT_EQ(doors.Count("goToScene") + doors.Count("openEventStagePopup") + doors.Count("loadLastWorld"), 1);
        // The flag tells the event stage popup whether to move on to the next stage. Lobby passes
        // false, while Next passes true in its own test.
        for (const bool next : doors.eventStagePopups) EXPECT_FALSE(next);
        TearDown();
    }
}

TEST_F(PuxsPanelResultTest, RetryCreditsTheCoinsBeforeLeavingThenReopensTheReadyPopup) {
    // The two amounts differ so that the credit can be told apart: only the 120 is paid out, not
    // 135, and both counters are cleared all the same.
    playInfo->gameClearGainTotalMoney = 120;
    playInfo->UserSkillRewardCoin = 15;
    PlayStage(proto::GAME_END_TYPE_CLEAR);
    ShowUntilLayer();
    panel->OnClick_Retry();
    // The coins are credited on the press, while the leave is still unanswered. Clearing the
    // counters at the same time keeps a later press from paying them again.
    EXPECT_EQ(doors.coins, std::vector<std::int32_t>{120});
    EXPECT_EQ(playInfo->gameClearGainTotalMoney, 0);
    EXPECT_EQ(playInfo->UserSkillRewardCoin, 0);
    EXPECT_EQ(indicator.shows, std::vector<INDICATOR_TYPE>{INDICATOR_TYPE::MINI});
    EXPECT_EQ(SoundCount(ClipKey(SOUND_COMMON::Click_1)), 1);
    EXPECT_EQ(doors.Blockers(), 0) << "retry shows no blocker";
    EXPECT_TRUE(doors.readyPopups.empty());
    ASSERT_TRUE(link->AnswerLeave(kLeft));
    EXPECT_EQ(playInfo->gameState.Value(), GameState::GameEnd);
    EXPECT_FALSE(panel->IsShown());
    // The follow-up was still pending when Retry was pressed. If it survived, it would change the
    // state of the round about to start.
    EXPECT_FALSE(panel->HasPendingClearFollowUp());
    const int reset = doors.IndexOf("resetGameInfo");
    ASSERT_GE(reset, 0);
    // The ready popup must come after the reset, or the reset would wipe what the popup has just
    // set up.
    EXPECT_GT(doors.IndexOf("openStageReadyPopup"), reset);
    ASSERT_EQ(doors.readyPopups.size(), 1u);
    EXPECT_EQ(doors.readyPopups[0], playInfo->PuxMapData);
    // Checked again after the answer: handling the leave must not credit the coins a second time.
    EXPECT_EQ(doors.coins.size(), 1u);
}

TEST_F(PuxsPanelResultTest, RetryWithAnAutoPlayTutorialOpensItsReplayFirst) {
    doors.autoPlayTutorial = 30100;
    PlayStage(proto::GAME_END_TYPE_FAIL);
    panel->OnClick_Retry();
    ASSERT_TRUE(link->AnswerLeave(kLeft));
    ASSERT_EQ(doors.replays.size(), 1u);
    EXPECT_EQ(doors.replays[0].tutorialId, 30100);
    EXPECT_TRUE(doors.readyPopups.empty());
    // The ready popup waits for the replay to be left. If this callback were lost, the player
    // would be stuck without a way into the retry.
    doors.replays[0].onExit();
    EXPECT_EQ(doors.readyPopups.size(), 1u);
}

TEST_F(PuxsPanelResultTest, NextReservesTheNextStageOnlyForAClearedMainStageBelowTheLastOne) {
    // The last chapter is 1: the last main index is 20.
    struct Case {
        const char* name;
        std::optional<MapInfo> cleared;
        // Whether the next stage gets reserved. The hidden stage uses index 19, which is below the
        // last one, so it is its type and not its index that rules it out; likewise the sub stage
        // has a valid main index of 5 and fails only on its sub index.
        bool reserved;
    };
    const std::vector<Case> cases = {
        {"main stage", Map("1-5-0", proto::GAME_MAP_TYPE_STAGE, 5), true},
        {"last main stage", Map("1-20-0", proto::GAME_MAP_TYPE_STAGE, 20), false},
        {"sub stage", Map("1-5-1", proto::GAME_MAP_TYPE_STAGE, 5, 1), false},
        {"hidden stage", Map("2-19-0", proto::GAME_MAP_TYPE_HIDDEN_STAGE, 19), false},
        {"nothing cleared", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.cleared) Cleared(*c.cleared);
        PlayStage(proto::GAME_END_TYPE_CLEAR);
        panel->OnClick_Next();
        EXPECT_EQ(SoundCount(ClipKey(SOUND_COMMON::Click_1)), 1);
        EXPECT_EQ(doors.Blockers(), 1);
        EXPECT_FALSE(progress->isGoToNextStage) << "nothing before the leave";
        ASSERT_TRUE(link->AnswerLeave(kLeft));
        EXPECT_EQ(progress->isGoToNextStage, c.reserved);
        // The flag in the progress model and the call to the door must agree; one without the
        // other would send the player to the lobby with only half the move prepared.
        EXPECT_EQ(doors.Count("reserveNextStageToOpen"), c.reserved ? 1 : 0);
        EXPECT_EQ(doors.scenes, std::vector<SCENE_TYPE>{SCENE_TYPE::LobbyScene});
        EXPECT_TRUE(doors.coins.empty());
        EXPECT_EQ(doors.Blockers(), 0);
        TearDown();
    }
}

TEST_F(PuxsPanelResultTest, NextAfterAnEventStageReopensTheEventStagePopupWithoutABlocker) {
    Cleared(Map("5-3-2", proto::GAME_MAP_TYPE_EVENT_STAGE, 3, 2));
    Play(Map("5-3-2", proto::GAME_MAP_TYPE_EVENT_STAGE, 3, 2), proto::GAME_END_TYPE_CLEAR);
    panel->OnClick_Next();
    // An event stage leads to a popup and not to a scene, so the small indicator is used, as it is
    // for Lobby on an event stage.
    EXPECT_EQ(indicator.shows, std::vector<INDICATOR_TYPE>{INDICATOR_TYPE::MINI});
    ASSERT_TRUE(link->AnswerLeave(kLeft));
    EXPECT_EQ(doors.eventStagePopups, std::vector<bool>{true});
    EXPECT_TRUE(doors.scenes.empty());
    EXPECT_EQ(doors.Blockers(), 0);
    EXPECT_TRUE(panel->OnClickButton()) << "the event-stage popup takes over";
}

TEST_F(PuxsPanelResultTest, ALeaveAnsweredAfterThePanelIsGoneDoesNothing) {
    PlayStage(proto::GAME_END_TYPE_FAIL);
    panel->OnClick_Lobby();
    engine::Destroy(&panel->gameObject());
    // A frame runs between the destroy call and the answer, so the panel is gone by the time the
    // link calls back.
    Step();
    // The link still holds the request and delivers the answer, so the panel's callback has to
    // notice by itself that its owner no longer exists.
    ASSERT_TRUE(link->AnswerLeave(kLeft));
    EXPECT_TRUE(doors.scenes.empty());
}

TEST_F(PuxsPanelResultTest, DeclaresTheHooksItCannotWorkWithout) {
    RequiredHooks full("PuxsPanelResult");
    panel->DeclareRequired(full);
    EXPECT_TRUE(full.Complete());

    // This widget never receives services, so every hook it declares as required must be reported
    // as missing.
    auto* bare = PuxsPanelResult::MakeWidget("Bare");
    RequiredHooks missing("PuxsPanelResult");
    bare->DeclareRequired(missing);
    const std::vector<std::string> expected = {
        "playInfo",      "link",           "indicator",           "progress",      "openClearPopup",
        "openContinuePopup", "openFailPopup", "openQuestionBoxReward",
        "loadLastWorld", "openStageReadyPopup", "sendGameEnd",    "resetGameInfo", "addCoins"};
    // Comparing vectors checks the order as well as the names, so this list has to follow the
    // order in which DeclareRequired names its hooks. Adding a required hook means adding it here
    // too.
    EXPECT_EQ(missing.Missing(), expected);
}

}  // namespace
}  // namespace tavor::test
