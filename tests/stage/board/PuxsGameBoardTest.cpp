// The single-player board on the play-field layout with the shipped piece
// views and the real rules engine; the server is the fake game server and
// the stage around the board its recording doors.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/game/MissionCountLogicValidator.h"
#include "board/game/PlayFieldFixture.h"
#include "board/game/PuxGameCombo.h"
#include "board/pieces/PuxGameBlockResource.h"
#include "board/pieces/helper/PuxGameBlockHelpObjs.h"
#include "rules/records/PuxUpdateChangeBlock.h"
#include "rules/records/PuxUpdateMoveBlock.h"
#include "stage/board/PuxsGameBoard.h"

namespace tavor::testing {
namespace {

using BREAK = PuxUpdateBreak::BREAK_TYPE;

// Puts a PuxsGameBoard where PlayFieldTest expects its board, and recording objects around it. A
// test readies a map, changes cells through the rules engine or calls the board directly, then
// reads what reached the doors, the stage or the server.
class PuxsGameBoardTest : public PlayFieldTest {
protected:
    // The base fixture sees the result as a PuxGameBoard; sboard keeps the derived pointer for the
    // calls that only the single-player board has. The doors are set before the board is handed
    // back.
    PuxGameBoard* MakeBoard(engine::GameObject& on) override {
        sboard = on.AddComponent<PuxsGameBoard>();
        sboard->SetDoors(doors.Doors());
        return sboard;
    }
    // The validator keeps its events in static state, so it is reset before anything else runs.
    // The base SetUp has to come before the services are filled, since it provides the board and
    // playInfo used below. The 5 set here is the SP a broken mushroom gives in the mushroom test.
    void SetUp() override {
        MissionCountLogicValidator::ResetForTests();
        PlayFieldTest::SetUp();
        master.mutable_drquillobasedata()->mutable_game()->set_supermushroomblocksp(5);
        combo = engine().CreateObject("Combo")->AddComponent<PuxGameCombo>();
        combo->Bind(playInfo.get(), &sound);
        PuxGameBoardServices s = BoardServices();
        s.master = &master;
        s.stage = &stage;
        s.combo = combo;
        s.playStageSound = [this](SOUND_GAME_PUXS key) { stageSounds.push_back(key); };
        board->SetServices(s);
    }
    // The reset comes after the base teardown, so events left over from the board's last moments
    // do not reach the next test.
    void TearDown() override {
        PlayFieldTest::TearDown();
        MissionCountLogicValidator::ResetForTests();
    }

    PuxGameLogic& Logic() { return board->gameLogic; }
    BlockPtr BlockAt(int x, int y) { return Logic().MainCellData.At(x, y).block; }
    // Returns null both for a cell without a block and for a block that has no view, so tests that
    // rely on a view check it first.
    PuxGameBaseObj* ViewAt(int x, int y) {
        const BlockPtr b = BlockAt(x, y);
        return b ? board->FindBlockOrNull(b->ID) : nullptr;
    }
    // The rules engine hits the cells into one record of the type; the
    // board drains it.
    void HitAndDrain(std::vector<Point> cells, BREAK type = BREAK::Match) {
        // The chain count is set by hand after the hits, which is why the reports carry a chain
        // count of 2. With an empty cell list the record is still added, but holds no block.
        // Nothing reaches the board until UpdatedResultList drains the result, here with a step of
        // 0.02 s.
        PuxGameUpdateResult& result = Logic().UpdateResult();
        auto record = result.Make<PuxUpdateBreak>(type);
        for (const Point& c : cells) Logic().OnBreak_FromSkill(c.x, c.y, 0, *record);
        record->chainCount = 2;
        result.Add(record);
        board->UpdatedResultList(0.02f);
    }

    // Looks only at messages from index sentFrom on and skips those of another type. A test that
    // readies a board by itself has to move sentFrom, or messages from the stage start are
    // searched too.
    std::vector<proto::GameBreakBlockSig> SentBreaks() const {
        std::vector<proto::GameBreakBlockSig> out;
        for (std::size_t i = sentFrom; i < server.Sent().size(); ++i)
            if (auto sig = server.Sent()[i].As<proto::GameBreakBlockSig>()) out.push_back(*sig);
        return out;
    }
    // In the skill tests below, state 0 is the start of a use and state 1 its end.
    std::vector<int> SentSkillStates() const {
        std::vector<int> out;
        for (std::size_t i = sentFrom; i < server.Sent().size(); ++i)
            if (auto sig = server.Sent()[i].As<proto::GameSkillSig>()) out.push_back(sig->state());
        return out;
    }

    // A 4 × 6 stage: red viruses at (0..2, 0), a blue one far up, and the
    // cell (1, 2) as the test wants it.
    void ReadyWith(proto::BlockType at12 = proto::BLOCK_TYPE_NONE, proto::GameMapType type = proto::GAME_MAP_TYPE_STAGE) {
        // The map holds four viruses in 24 cells, so hitting the three red ones leaves the blue
        // one at (3, 5) and the stage is not empty by accident.
        test::StageMapBuilder b(4, 6);
        b.Type(type, 1);
        for (int x = 0; x < 3; ++x) b.Virus(x, 0, proto::COLOR_TYPE_RED);
        b.Virus(3, 5, proto::COLOR_TYPE_BLUE);
        // With BLOCK_TYPE_NONE the cell stays empty; otherwise the block there is yellow and so
        // matches neither virus colour.
        if (at12 != proto::BLOCK_TYPE_NONE) b.Cell(1, 2, at12, proto::COLOR_TYPE_YELLOW);
        b.Rule().playType = 1;
        b.Rule().gameTimeLimit = 60;
        Ready(b.Build());
        // Taken after Ready, so whatever the stage start sends is not counted as a result of the
        // test's own actions.
        sentFrom = server.Sent().size();
    }

    RecordingBoardDoors doors;
    RecordingBoardStage stage;
    proto::MasterDataRes master;
    PuxGameCombo* combo = nullptr;
    std::vector<SOUND_GAME_PUXS> stageSounds;
    PuxsGameBoard* sboard = nullptr;
    // Index into server.Sent() of the first message that belongs to the part under test.
    std::size_t sentFrom = 0;
};

// ---- Stage start ---------------------------------------------------------------------

TEST_F(PuxsGameBoardTest, TheReadyMakesAViewPerCellAndAsksForTheBreakEffectsOfItsBlockTypes) {
    ReadyWith(proto::BLOCK_TYPE_HELP_SHELL);
    // Idle and active views are added up because the ready has already put some of them on the
    // board.
    const auto held = [](BlockObjectTypes kind) {
        return PuxGameBlockResource::IdleCount(kind) + PuxGameBlockResource::ActiveCount(kind);
    };
    // The board has 4 × 6 = 24 cells, hence 24 views for the virus and the shell, and 26 for the
    // pill. The checks are lower bounds, so a pool that already holds more views passes too.
    EXPECT_GE(held(BlockObjectTypes::BlockPill), 26u);
    EXPECT_GE(held(BlockObjectTypes::BlockVirus), 24u);
    EXPECT_GE(held(BlockObjectTypes::BlockHelpShell), 24u);
    ASSERT_EQ(doors.effectPreloads.size(), 1u);
    // The vectors are compared in order. Both pill types come first although the map places no
    // pill, and the four viruses of two colours make a single entry.
    EXPECT_EQ(doors.effectPreloads[0].first,
              (std::vector<proto::BlockType>{proto::BLOCK_TYPE_PILL_TWO, proto::BLOCK_TYPE_PILL_ONE,
                                             proto::BLOCK_TYPE_VIRUS, proto::BLOCK_TYPE_HELP_SHELL}));
    EXPECT_EQ(doors.effectPreloads[0].second, 24);
}

// ---- Reports to the game server ------------------------------------------------------

TEST_F(PuxsGameBoardTest, EachBreakRecordWithABlockIsReportedOnceWithTheComboPlusOne) {
    ReadyWith();
    combo->AddCombo(2);
    const std::int32_t comboBefore = combo->GetComboCount();
    // The uids are read before the hit because the broken cells no longer hold their blocks
    // afterwards.
    const std::int32_t uid0 = BlockAt(0, 0)->blockData.uid;
    const std::int32_t uid1 = BlockAt(1, 0)->blockData.uid;
    // Two cells in one record make one message with two blocks, listed in the order in which they
    // were hit.
    HitAndDrain({{0, 0}, {1, 0}});

    auto sent = SentBreaks();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].blocklist_size(), 2);
    EXPECT_EQ(sent[0].blocklist(0).uid(), uid0);
    EXPECT_EQ(sent[0].blocklist(1).uid(), uid1);
    EXPECT_EQ(sent[0].blocklist(0).blocktype(), proto::BLOCK_TYPE_VIRUS);
    EXPECT_EQ(sent[0].chaincount(), 2);
    EXPECT_EQ(sent[0].combocount(), comboBefore + 1);
    EXPECT_EQ(sent[0].edgelist_size(), 0);

    // A second record is a second report.
    HitAndDrain({{2, 0}});
    EXPECT_EQ(SentBreaks().size(), 2u);
}

TEST_F(PuxsGameBoardTest, APlayedPillThatMatchesIsReportedAsOneBreakWithItsBlocks) {
    // Two red viruses at the top of column 1; the red pill enters at columns
    // 1 and 2 and travels up under them.
    test::StageMapBuilder b(4, 6);
    // The viruses fill (1, 5) and (1, 4). Once the pill stops below them, its half in column 1
    // makes the third red cell in a row, while the half in column 2 has no partner there.
    b.Virus(1, 5, proto::COLOR_TYPE_RED);
    b.Virus(1, 4, proto::COLOR_TYPE_RED);
    b.Virus(3, 5, proto::COLOR_TYPE_BLUE);
    b.FixedPill(proto::COLOR_TYPE_RED, proto::COLOR_TYPE_RED);
    b.Rule().playType = 1;
    b.Rule().gameTimeLimit = 60;
    Ready(b.Build());
    const std::int32_t top = BlockAt(1, 5)->blockData.uid;
    const std::int32_t below = BlockAt(1, 4)->blockData.uid;
    ASSERT_NE(WaitForSpawn(), nullptr);
    // Moved up to the launch, so messages sent while waiting for the pill to spawn are left out of
    // the search.
    sentFrom = server.Sent().size();
    const std::int32_t comboBefore = combo->GetComboCount();
    ASSERT_TRUE(board->LaunchPill());
    // At 0.02 s a frame, 500 frames are the 10 s named in the failure message; the loop ends with
    // the first reported break.
    for (int i = 0; i < 500 && SentBreaks().empty(); ++i) Frame();

    const auto sent = SentBreaks();
    ASSERT_EQ(sent.size(), 1u) << "no break reported within 10 s";
    std::vector<std::int32_t> viruses;
    int pills = 0;
    for (const auto& block : sent[0].blocklist()) {
        if (block.blocktype() == proto::BLOCK_TYPE_VIRUS) viruses.push_back(block.uid());
        // The comparison adds 0 or 1. The pill covers two cells but is one block, so the expected
        // total is 1 and not 2.
        pills += block.blocktype() == proto::BLOCK_TYPE_PILL_TWO || block.blocktype() == proto::BLOCK_TYPE_PILL_ONE;
        EXPECT_EQ(block.colortype1(), proto::COLOR_TYPE_RED);
    }
    // Both lists are sorted because the order of the viruses within the report is not what this
    // test is about.
    std::sort(viruses.begin(), viruses.end());
    std::vector<std::int32_t> want{top, below};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(viruses, want);
    EXPECT_EQ(pills, 1);
    EXPECT_EQ(sent[0].combocount(), comboBefore + 1);
    EXPECT_EQ(BlockAt(1, 5), nullptr);
    EXPECT_EQ(BlockAt(1, 4), nullptr);
}

TEST_F(PuxsGameBoardTest, TheClearSequencesBreaksAndEmptyRecordsAreNotReported) {
    ReadyWith();
    HitAndDrain({{0, 0}}, BREAK::ClearBreak);
    // Without this check the empty report list at the end could also mean that the hit had no
    // effect at all.
    EXPECT_EQ(BlockAt(0, 0), nullptr) << "the clear break did break the virus";
    HitAndDrain({}, BREAK::Match);
    EXPECT_TRUE(SentBreaks().empty());
}

TEST_F(PuxsGameBoardTest, AChangedBlockSendsItsPreviousStateWhileMissionsRemain) {
    // A helmeted red virus that the rules turn into a shell.
    test::StageMapBuilder b(4, 6);
    // The status value 2 is the number of helmet units, which the count of mission offers below
    // depends on.
    b.Virus(0, 0, proto::COLOR_TYPE_RED).Status(0, 0, proto::BLOCK_STATUS_HELMET, 2);
    b.Virus(3, 5, proto::COLOR_TYPE_BLUE);
    // Turns the block at (0, 0) into a shell with a fresh, empty status list and drains the
    // record. Logic() is looked up on each call, so the lambda also works for the second Ready.
    auto change = [&] {
        PuxGameUpdateResult& result = Logic().UpdateResult();
        auto record = result.Make<PuxUpdateChangeBlock>();
        Logic().ChangeBlock(Point(0, 0), proto::BLOCK_TYPE_HELP_SHELL, std::make_shared<MapInfo::StatusList>(),
                            *record);
        result.Add(record);
        board->UpdatedResultList(0.02f);
    };
    Ready(b.Build());
    sentFrom = server.Sent().size();
    doors.missionAnswer = PuxsMissionTarget{};
    const std::int32_t uid = BlockAt(0, 0)->blockData.uid;
    change();
    auto sent = SentBreaks();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].blocklist_size(), 1);
    EXPECT_EQ(sent[0].blocklist(0).uid(), uid);
    // The report describes the red virus that was there before, although the cell already holds
    // the shell when the message is read. Unlike a break report, which carries the combo plus one,
    // a change goes out with combo and chain count 0.
    EXPECT_EQ(sent[0].blocklist(0).blocktype(), proto::BLOCK_TYPE_VIRUS);
    EXPECT_EQ(sent[0].blocklist(0).colortype1(), proto::COLOR_TYPE_RED);
    EXPECT_EQ(sent[0].combocount(), 0);
    EXPECT_EQ(sent[0].chaincount(), 0);
    // The virus was offered bare once and once per unit of its helmet.
    ASSERT_EQ(doors.missionChecks.size(), 3u);
    // One bare offer plus two for the helmet of 2 gives the three checks, with the bare one first.
    EXPECT_EQ(doors.missionChecks[0].status, proto::BLOCK_STATUS_NONE);
    EXPECT_EQ(doors.missionChecks[1].status, proto::BLOCK_STATUS_HELMET);
    EXPECT_EQ(doors.missionChecks[2].type, proto::BLOCK_TYPE_VIRUS);
    EXPECT_EQ(BlockAt(0, 0)->Type(), proto::BLOCK_TYPE_HELP_SHELL);

    // Once all missions are clear a change is not reported.
    Ready(b.Build());
    sentFrom = server.Sent().size();
    // Set after the second Ready and before the change, so the one difference from the first half
    // is that the missions are done.
    stage.missionAllClear = true;
    change();
    EXPECT_TRUE(SentBreaks().empty());
}

TEST_F(PuxsGameBoardTest, MovesPlaceTheViewsAtTheirDestinationsAndAnUnpairedEntryIsSkipped) {
    ReadyWith();
    PuxGameBaseObj* view = ViewAt(0, 0);
    ASSERT_NE(view, nullptr);
    PuxUpdatePriority order;
    PuxUpdateMoveBlock record(order);
    // Add stores the block together with its destination, which makes a complete pair. The block
    // pushed into data afterwards has no partner, so the record holds one block more than it has
    // moves.
    record.Add(*view->Block(), Point(0, 0), Point(0, 3), proto::COLOR_TYPE_RED, PuxUpdateBase::CHANGE_TYPE::MoveCell);
    record.data.push_back(ViewAt(1, 0)->Block()->ToProto());  // no destination
    const engine::Vector3 before = ViewAt(1, 0)->transform().position();
    // Called directly with the record, without a drain, so no other step of the board can have
    // moved the views.
    sboard->SendUpdateMoveCell(record);
    const engine::Vector2 want = board->GetScreenPosByBorderPos(PuxGameBoardPieces::POS_TYPE::BLOCK, Point(0, 3));
    EXPECT_FLOAT_EQ(view->transform().position().x, want.x);
    EXPECT_FLOAT_EQ(view->transform().position().y, want.y);
    // The view computes the position of a cell by itself; it has to agree with the board's own
    // result, or a block would jump when the other one places it.
    const engine::Vector2 own = view->GetScreenPosByBorderPos(PuxGameBaseObj::GetBoardPos(Point(0, 3)));
    EXPECT_FLOAT_EQ(own.x, want.x);
    EXPECT_FLOAT_EQ(own.y, want.y);
    EXPECT_EQ(ViewAt(1, 0)->transform().position(), before);
    // Moving views is a matter of display only: no message goes to the server.
    EXPECT_EQ(server.Sent().size(), sentFrom);
}

// ---- Skill use -----------------------------------------------------------------------

TEST_F(PuxsGameBoardTest, ASkillUseSendsOneStartAndOneEndAndRestoresTheTutorialCondition) {
    ReadyWith();
    // A value other than 0, so that both the clearing during the skill and the restoring after it
    // can be seen.
    doors.eventCondition = 2;
    // This only makes the request; the board starts the skill in the following frame, and the
    // state, the start message and the stored end callback all come from that step.
    board->isSkillOn(true);
    Frame();
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Skill);
    EXPECT_EQ(doors.eventCondition, 0);
    EXPECT_FALSE(board->isSkillOn()) << "the base clears the request in the same step";
    ASSERT_EQ(doors.skillEnds.size(), 1u);
    EXPECT_EQ(SentSkillStates(), std::vector<int>{0});
    Frames(5);
    EXPECT_EQ(SentSkillStates(), std::vector<int>{0}) << "no second start while the skill runs";

    // The skill door calls back twice: END goes out once.
    std::function<void()> end = doors.skillEnds[0];
    // The first call returns the game to Play, restores the condition and sends state 1. The
    // second one must change nothing, so the list stays at {0, 1} and the count of ended uses at
    // 1.
    end();
    end();
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Play);
    EXPECT_EQ(doors.eventCondition, 2);
    EXPECT_EQ(SentSkillStates(), (std::vector<int>{0, 1}));
    EXPECT_EQ(sboard->EndedSkillUses(), 1);
}

TEST_F(PuxsGameBoardTest, APauseDuringTheSkillKeepsItsStateButEndIsStillSent) {
    ReadyWith();
    board->isSkillOn(true);
    Frame();
    // The pause arrives between start and end. If the end callback set Play unconditionally, it
    // would resume a paused game; the end message must go out all the same, so that the start has
    // its counterpart.
    playInfo->SetGameState(GameState::Pause);
    ASSERT_TRUE(doors.EndSkill());
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Pause);
    EXPECT_EQ(SentSkillStates(), (std::vector<int>{0, 1}));
}

TEST_F(PuxsGameBoardTest, AMainCharacterWithoutAnActiveSkillEndsTheUseAtOnce) {
    ReadyWith();
    // Without an active skill there is nothing to wait for, so start and end are both sent within
    // the one frame and the game is back in Play without the door calling back.
    doors.hasActiveSkill = false;
    board->isSkillOn(true);
    Frame();
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Play);
    EXPECT_EQ(SentSkillStates(), (std::vector<int>{0, 1}));
    EXPECT_EQ(sboard->EndedSkillUses(), 1);
}

// ---- Missions and the helper block -----------------------------------------------------

TEST_F(PuxsGameBoardTest, ACountedBlockFliesItsTrailAndRefreshesTheCountsOnArrival) {
    ReadyWith();
    doors.missionAnswer = PuxsMissionTarget{proto::MISSION_TYPE_ALL_VIRUS, {40.0f, 1200.0f}};
    PuxGameBaseObj* view = ViewAt(0, 0);
    // The position is copied before the hit, since the cell has no block to look a view up by
    // afterwards. The trail has to start from this point.
    const engine::Vector3 at = view->transform().position();
    HitAndDrain({{0, 0}});

    ASSERT_EQ(doors.missionChecks.size(), 1u);
    EXPECT_EQ(doors.missionChecks[0].type, proto::BLOCK_TYPE_VIRUS);
    EXPECT_EQ(doors.missionChecks[0].color, proto::COLOR_TYPE_RED);
    ASSERT_EQ(doors.trails.size(), 1u);
    const auto& trail = doors.trails[0];
    EXPECT_EQ(trail.type, proto::BLOCK_TYPE_VIRUS);
    EXPECT_FLOAT_EQ(trail.from.x, at.x);
    EXPECT_FLOAT_EQ(trail.from.y, at.y);
    EXPECT_FLOAT_EQ(trail.to.y, 1200.0f);
    EXPECT_FLOAT_EQ(trail.wait, 0.3f);
    EXPECT_FLOAT_EQ(trail.travel, 0.5f);
    // The break alone leaves one event pending in the validator and the counts untouched. Only the
    // landing settles the event and refreshes the display, so each counted block needs its trail
    // to arrive.
    EXPECT_EQ(MissionCountLogicValidator::PendingEventCount(), 1u);
    EXPECT_EQ(stage.missionRefreshes, 0);
    ASSERT_TRUE(doors.LandTrail());
    EXPECT_EQ(MissionCountLogicValidator::PendingEventCount(), 0u);
    EXPECT_EQ(stage.missionRefreshes, 1);
}

TEST_F(PuxsGameBoardTest, PillsAndBlocksBrokenInTheClearSequenceOrAfterTheEndNeverCount) {
    test::StageMapBuilder b(4, 6);
    // Rows run from the top down: the last string is y = 0 with three red viruses, and the
    // lower-case pair above it is the pill at (0, 1) and (1, 1).
    b.Rows({"...B", "....", "....", "....", "rr..", "RRR."});
    Ready(b.Build());
    doors.missionAnswer = PuxsMissionTarget{};
    HitAndDrain({{0, 1}, {1, 1}});
    EXPECT_TRUE(doors.missionChecks.empty()) << "pills were offered to the missions";
    // The virus hit in this state does break, so the later steps use (1, 0) instead of (0, 0).
    playInfo->SetGameState(GameState::ClearBreak);
    HitAndDrain({{0, 0}});
    playInfo->SetGameState(GameState::GameEnd);
    // Called directly because only the guard on the game state is of interest here; the virus at
    // (1, 0) stays in place for the last step.
    sboard->EnableMissionCheck(ViewAt(1, 0), proto::BLOCK_TYPE_VIRUS, proto::BLOCK_STATUS_NONE, proto::COLOR_TYPE_RED, 1);
    EXPECT_TRUE(doors.missionChecks.empty());
    playInfo->SetGameState(GameState::Play);
    // The counter-check: the same kind of hit in Play is offered once, so the empty lists before
    // came from the block type and the game state, not from the set-up.
    HitAndDrain({{1, 0}});
    EXPECT_EQ(doors.missionChecks.size(), 1u);
}

// One changed block: the status and its value before the change, the hp handed to the board, and
// the statuses expected to be offered to the missions, in order.
struct ChangeCountCase {
    std::string name;
    proto::BlockStatus status;
    std::int32_t value;
    std::int32_t hp;
    std::vector<proto::BlockStatus> offered;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of the raw bytes of the struct.
void PrintTo(const ChangeCountCase& c, std::ostream* os) { *os << c.name; }

class ChangeCounting : public PuxsGameBoardTest, public ::testing::WithParamInterface<ChangeCountCase> {};

TEST_P(ChangeCounting, AChangedBlockIsOfferedOnceBareAndOncePerUnitOfAStatusThatStaysBehind) {
    const ChangeCountCase& c = GetParam();
    ReadyWith();
    PuxGameBaseObj* view = ViewAt(0, 0);
    ASSERT_NE(view, nullptr);
    // The old status is passed as an argument and is not on the map, so each case can run on the
    // same bare virus. The rules engine is not involved and the block in the cell stays a virus.
    sboard->OnChangeBlockTo(*view, proto::BLOCK_TYPE_VIRUS, MapInfo::BlockStatusInfo{c.status, c.value},
                            proto::COLOR_TYPE_RED, c.hp, proto::BLOCK_TYPE_HELP_SHELL);
    std::vector<proto::BlockStatus> offered;
    for (const auto& check : doors.missionChecks) {
        offered.push_back(check.status);
        // A unit is always offered with hp 1; larger amounts appear as further offers.
        EXPECT_EQ(check.hp, 1);
    }
    EXPECT_EQ(offered, c.offered);
}

// A helmet of 2 gives 1 + 2 = 3 offers. Ice with value 0 still counts as one unit, so 1 + 1 = 2.
// Dust of 3 adds nothing to the bare offer, and with hp 0 even the bare offer is dropped. The
// names become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Statuses, ChangeCounting,
    ::testing::Values(
        ChangeCountCase{"Bare", proto::BLOCK_STATUS_NONE, 0, 1, {proto::BLOCK_STATUS_NONE}},
        ChangeCountCase{"HelmetOfTwo", proto::BLOCK_STATUS_HELMET, 2, 1,
                        {proto::BLOCK_STATUS_NONE, proto::BLOCK_STATUS_HELMET, proto::BLOCK_STATUS_HELMET}},
        ChangeCountCase{"IceOfZeroCountsOnce", proto::BLOCK_STATUS_ICE, 0, 1,
                        {proto::BLOCK_STATUS_NONE, proto::BLOCK_STATUS_ICE}},
        ChangeCountCase{"DustBreaksWithItsBlock", proto::BLOCK_STATUS_DUST, 3, 1, {proto::BLOCK_STATUS_NONE}},
        ChangeCountCase{"NoHpNoCount", proto::BLOCK_STATUS_HELMET, 2, 0, {}}),
    [](const auto& info) { return info.param.name; });

// The expected type is a plain integer because a trail can carry either a block type or a block
// status. An empty sprite name stands for a trail without a picture of its own.
struct TrailCase {
    std::string name;
    proto::MissionType mission;
    proto::BlockType block;
    proto::BlockStatus status;
    std::int32_t type;
    std::string sprite;
    bool fromCoinCentre;
};
void PrintTo(const TrailCase& c, std::ostream* os) { *os << c.name; }

class MissionTrails : public PuxsGameBoardTest, public ::testing::WithParamInterface<TrailCase> {};

TEST_P(MissionTrails, TheTrailFollowsTheMissionType) {
    const TrailCase& c = GetParam();
    // A copy of the recording doors with just the three sprite functions replaced; the board gets
    // the copy. The fake sprites carry the enum number in their name, so the test can tell which
    // door was asked and with which value.
    PuxsBoardDoors d = doors.Doors();
    d.missionVirusSprite = [](proto::ColorType color) { return engine::Sprite::Create("virus" + std::to_string(color)); };
    d.missionHiddenCoinSprite = [] { return engine::Sprite::Create("coin"); };
    d.missionGimmickSprite = [](proto::BlockType t) { return engine::Sprite::Create("gimmick" + std::to_string(t)); };
    sboard->SetDoors(d);
    const auto trail = sboard->MissionTrailOf(c.mission, c.block, c.status, proto::COLOR_TYPE_BLUE);
    EXPECT_EQ(trail.type, c.type);
    EXPECT_EQ(trail.sprite.name(), c.sprite);
    EXPECT_EQ(trail.fromBigCoinCentre, c.fromCoinCentre);
}

// Every case passes blue, hence "virus2" for both virus missions. SelectVirus flies the broken
// block's own type, 8. For a gimmick mission the status is the type, except that a helmet falls
// back to the block, here 1. A mission type without a rule gives type 0 and no sprite.
INSTANTIATE_TEST_SUITE_P(
    Types, MissionTrails,
    ::testing::Values(
        TrailCase{"AllVirus", proto::MISSION_TYPE_ALL_VIRUS, proto::BLOCK_TYPE_VIRUS, proto::BLOCK_STATUS_NONE, 1,
                  "virus2", false},
        TrailCase{"SelectVirus", proto::MISSION_TYPE_SELECT_VIRUS, proto::BLOCK_TYPE_MOVE_VIRUS,
                  proto::BLOCK_STATUS_NONE, 8, "virus2", false},
        TrailCase{"GimmickByStatus", proto::MISSION_TYPE_SELECT_GIMMICK, proto::BLOCK_TYPE_VIRUS,
                  proto::BLOCK_STATUS_ICE, proto::BLOCK_STATUS_ICE, "", false},
        TrailCase{"GimmickHelmetShowsTheBlock", proto::MISSION_TYPE_SELECT_GIMMICK, proto::BLOCK_TYPE_VIRUS,
                  proto::BLOCK_STATUS_HELMET, 1, "", false},
        TrailCase{"BigCoin", proto::MISSION_TYPE_BIG_COIN, proto::BLOCK_TYPE_SPECIAL_BIG_COIN,
                  proto::BLOCK_STATUS_NONE, 2001, "coin", true},
        TrailCase{"LightBulb", proto::MISSION_TYPE_TURN_ON_LIGHT_BULB, proto::BLOCK_TYPE_GIMMICK_MISSION_LIGHT_BULB,
                  proto::BLOCK_STATUS_NONE, 111, "gimmick111", false},
        TrailCase{"Door", proto::MISSION_TYPE_OPEN_DOOR, proto::BLOCK_TYPE_GIMMICK_MISSION_DOOR,
                  proto::BLOCK_STATUS_NONE, 114, "gimmick114", false},
        TrailCase{"Unknown", proto::MISSION_TYPE_MAX, proto::BLOCK_TYPE_VIRUS, proto::BLOCK_STATUS_NONE, 0, "",
                  false}),
    [](const auto& info) { return info.param.name; });

TEST_F(PuxsGameBoardTest, ABrokenMushroomFliesToTheSkillIconAndGivesItsSpOnArrivalUnlessAllIsClear) {
    ReadyWith(proto::BLOCK_TYPE_HELP_MUSHROOM);
    // The reference is kept across the second ready further down, where the SP of the same
    // character is read again.
    CharacterInfo& main = playInfo->User[0].characterInfo[0];
    HitAndDrain({{1, 2}});
    ASSERT_EQ(doors.trails.size(), 1u);
    EXPECT_EQ(doors.trails[0].type, proto::BLOCK_TYPE_HELP_MUSHROOM);
    EXPECT_FLOAT_EQ(doors.trails[0].to.x, 500.0f);
    EXPECT_FLOAT_EQ(doors.trails[0].to.y, 900.0f);
    EXPECT_FLOAT_EQ(doors.trails[0].wait, 0.3f);
    EXPECT_FLOAT_EQ(doors.trails[0].travel, 0.8f);
    const float sp = main.sp.Value();
    // The character's SP and the board's running total are separate values, and the landing has to
    // raise both by the 5 from SetUp.
    const float total = board->GainTotalSp();
    ASSERT_TRUE(doors.LandTrail());
    EXPECT_FLOAT_EQ(main.sp.Value(), sp + 5.0f);
    EXPECT_FLOAT_EQ(board->GainTotalSp(), total + 5.0f);

    ReadyWith(proto::BLOCK_TYPE_HELP_MUSHROOM);
    // Drops the trail of the first half, so the size check and LandTrail below concern the new
    // one.
    doors.trails.clear();
    HitAndDrain({{1, 2}});
    ASSERT_EQ(doors.trails.size(), 1u);
    // Set after the break but before the landing: whether the SP is given is decided on arrival,
    // so a mushroom already in flight gives nothing once the missions are done.
    stage.missionAllClear = true;
    const float spClear = main.sp.Value();
    ASSERT_TRUE(doors.LandTrail());
    EXPECT_FLOAT_EQ(main.sp.Value(), spClear);
}

// ---- Regeneration ----------------------------------------------------------------------

TEST_F(PuxsGameBoardTest, TheLastLineOfTheSchedulerOrAnEndLineOfTheServerEndsTheRegenArrow) {
    // The map has two lines to regenerate, one cell in each. The first AddNewLine therefore leaves
    // one over, and the second uses up the last.
    test::StageMapBuilder b(4, 6, 2);
    b.Virus(3, 5, proto::COLOR_TYPE_BLUE);
    b.RegenCell(0, 0, proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED);
    b.RegenCell(1, 1, proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_YELLOW);
    Ready(b.Build());
    ASSERT_TRUE(board->gameRegen().AddNewLine());
    EXPECT_EQ(doors.endRegenArrows, 0);
    Frames(2);
    ASSERT_TRUE(board->gameRegen().AddNewLine());
    EXPECT_EQ(doors.endRegenArrows, 1);

    proto::GameNewLineSig line;
    // One empty entry for each of the four columns. The server's line ends the arrow only through
    // its end flag, so the same message counts once the flag is set and not before.
    for (int x = 0; x < 4; ++x) line.add_newlines();
    board->OnGameNewLineSig(line);
    EXPECT_EQ(doors.endRegenArrows, 1);
    line.set_endline(true);
    board->OnGameNewLineSig(line);
    EXPECT_EQ(doors.endRegenArrows, 2);
}

TEST_F(PuxsGameBoardTest, ABonusStageWithoutVirusesIsBrokenAndRegeneratedOnce) {
    test::StageMapBuilder b(4, 6);
    b.Type(proto::GAME_MAP_TYPE_BONUS_STAGE, 1);
    b.Virus(0, 0, proto::COLOR_TYPE_RED);
    b.Virus(1, 0, proto::COLOR_TYPE_RED);
    b.Rule().playType = 1;
    b.Rule().gameTimeLimit = 60;
    // The map's own virus count matches the two viruses placed above.
    b.Map().mapVirusCount = 2;
    Ready(b.Build());
    HitAndDrain({{0, 0}});
    EXPECT_FALSE(sboard->GeneratingRandomMap()) << "a virus is left";
    HitAndDrain({{1, 0}});
    ASSERT_TRUE(sboard->GeneratingRandomMap());
    // The blocker goes up as soon as the last virus is gone, before any frame has passed.
    EXPECT_EQ(doors.blocker, std::vector<bool>{true});
    EXPECT_EQ(Logic().GetNumOfVirusesInMap(), 0);
    // A second trigger while it runs starts nothing.
    sboard->OnChangeEnd(*Logic().UpdateResult().Make<PuxUpdateChangeBlock>());
    Frames(1);
    EXPECT_EQ(doors.blocker, std::vector<bool>{true});
    // The layout the loader draws once the start layout is dropped.
    auto& random = Logic().MapData()->rule.mapGeneration.randomInfo;
    // One to three lines, always exactly 4 blocks, and a weight list with nothing but viruses. A
    // drawn layout therefore cannot be without a virus, which the count after the regeneration
    // relies on.
    random.blockLineMin = 1;
    random.blockLineMax = 3;
    random.blockNumMin = random.blockNumMax = 4;
    random.blockWeightList = {{proto::BLOCK_TYPE_VIRUS, proto::BLOCK_STATUS_NONE, 1, 1}};
    random.blockColorWeight = {0, 1, 1};

    // The round's panel holds the regeneration until its round is over.
    doors.bonusStageMission = true;
    // Set while the regeneration is already running, so the state of the panel has to be read when
    // it is needed and not when the regeneration starts.
    doors.goToNextRoundRunning = true;
    // With the one frame above, these make 45 frames of 0.02 s, which is 0.9 s.
    Frames(44);  // 0.9 s: the board has been broken
    EXPECT_TRUE(doors.liquidArrows.empty());
    Frames(50);
    EXPECT_TRUE(doors.liquidArrows.empty()) << "regenerated while the next round was still being directed";
    doors.goToNextRoundRunning = false;
    Frames(2);
    // The liquid arrow is switched off and on again exactly once, and not before the panel's round
    // is over.
    EXPECT_EQ(doors.liquidArrows, (std::vector<bool>{false, true}));
    EXPECT_EQ(doors.nextRounds, 1) << "the board runs the panel's round change once";
    EXPECT_EQ(stageSounds, std::vector<SOUND_GAME_PUXS>{SOUND_GAME_PUXS::Game_Infection});
    EXPECT_GT(Logic().GetNumOfVirusesInMap(), 0) << "the random layout has no virus";
    // The blocker is released at the very end; a missing release would leave the list at {true}.
    EXPECT_EQ(doors.blocker, (std::vector<bool>{true, false}));
    EXPECT_FALSE(sboard->GeneratingRandomMap());
    EXPECT_GT(playInfo->User[0].displayVirusCount.Value(), 0);
}

TEST_F(PuxsGameBoardTest, TheRegenerationWaitsForAShellStillMovingInSteps) {
    test::StageMapBuilder b(4, 6);
    b.Type(proto::GAME_MAP_TYPE_BONUS_STAGE, 1);
    b.Virus(0, 0, proto::COLOR_TYPE_RED);
    b.Cell(3, 5, proto::BLOCK_TYPE_HELP_SHELL, proto::COLOR_TYPE_BLUE);
    Ready(b.Build());
    // ViewAt returns the base type, and the cast also confirms that the cell really shows a shell
    // view.
    auto* shell = dynamic_cast<PuxGameBlockHelpShellObj*>(ViewAt(3, 5));
    ASSERT_NE(shell, nullptr);
    const BlockPtr shellBlock = BlockAt(3, 5);
    shell->ActiveShell();
    ASSERT_TRUE(shell->isActive());
    HitAndDrain({{0, 0}});
    ASSERT_TRUE(sboard->GeneratingRandomMap());
    // 60 frames are 1.2 s, longer than the 0.9 s after which the board was already broken in the
    // test before, so the wait here is due to the shell.
    Frames(60);
    EXPECT_TRUE(shell->IsUsing()) << "the board was broken under a moving shell";
    EXPECT_TRUE(doors.liquidArrows.empty());
    // The shell comes to rest: the next 0.1 s test lets the regeneration on.
    shell->IsUsing(false);
    // Six frames are 0.12 s, just enough for one more 0.1 s test to come round.
    Frames(6);
    EXPECT_EQ(Logic().GetNumOfVirusesInMap(), 0);
    Frames(40);
    EXPECT_EQ(doors.liquidArrows, (std::vector<bool>{false, true}));
    EXPECT_FALSE(sboard->GeneratingRandomMap());
    EXPECT_EQ(doors.blocker, (std::vector<bool>{true, false}));
}

TEST_F(PuxsGameBoardTest, AStageThatIsNoBonusStageOrHasItsMissionsDoneIsNotRegenerated) {
    ReadyWith();
    // The three red viruses and then the blue one empty the map, the same trigger as on a bonus
    // stage; only the map type is different.
    HitAndDrain({{0, 0}, {1, 0}, {2, 0}});
    HitAndDrain({{3, 5}});
    EXPECT_EQ(Logic().GetNumOfVirusesInMap(), 0);
    EXPECT_FALSE(sboard->GeneratingRandomMap());

    test::StageMapBuilder b(4, 6);
    b.Type(proto::GAME_MAP_TYPE_BONUS_STAGE, 1);
    b.Virus(0, 0, proto::COLOR_TYPE_RED);
    Ready(b.Build());
    // Now the map type is right but the missions are done. The blocker list stays empty through
    // both halves, so not even the start of a regeneration was made.
    stage.missionAllClear = true;
    HitAndDrain({{0, 0}});
    EXPECT_FALSE(sboard->GeneratingRandomMap());
    EXPECT_TRUE(doors.blocker.empty());
}

// ---- Pill preview, retry and pause -------------------------------------------------------

TEST_F(PuxsGameBoardTest, WithThePillLimitThePreviewShowsAgainWhileMoreThanOnePillIsLeft) {
    test::StageMapBuilder b(4, 6);
    b.Virus(3, 5, proto::COLOR_TYPE_BLUE);
    b.Rule().playType = 2;
    b.Rule().pillMoveLimitCount = 5;
    Ready(b.Build());
    PuxGameBaseObj* preview = board->NextBlockObj();
    ASSERT_NE(preview, nullptr);
    UserData& user = playInfo->User[0];
    // The preview is hidden by hand before the limit changes, so it can be visible again only if
    // the board showed it.
    preview->Hide();
    // No frame runs between setting the value and the check: the board reacts to the change
    // itself. At 1 the preview stays hidden, and at 2 it comes back.
    user.moveCountLimit.SetValue(1);
    EXPECT_FALSE(preview->gameObject().activeSelf());
    user.moveCountLimit.SetValue(2);
    EXPECT_TRUE(preview->gameObject().activeSelf());
    // Only while the board steps.
    preview->Hide();
    playInfo->SetGameState(GameState::Pause);
    // 4 would be enough to show the preview in Play, so the pause alone keeps it hidden.
    user.moveCountLimit.SetValue(4);
    EXPECT_FALSE(preview->gameObject().activeSelf());
}

TEST_F(PuxsGameBoardTest, ARetryResetsTheBoardTheDisplayAndThePlayersScore) {
    ReadyWith();
    UserData& user = playInfo->User[0];
    user.score.SetValue(120.0f);
    user.totalScore.SetValue(300);
    user.characterInfo[0].sp.SetValue(7.0f);
    playInfo->gameEndType.SetValue(proto::GAME_END_TYPE_TIMEOVER);
    // Makes sure there are blocks in use to begin with, as the empty list after the reset would
    // otherwise prove nothing. The score, total and SP above start from non-zero values for the
    // same reason.
    ASSERT_FALSE(board->ListUseBlock().empty());
    sboard->ResetGameInfo();
    EXPECT_TRUE(board->ListUseBlock().empty());
    EXPECT_EQ(board->SpawnBlockObj(), nullptr);
    EXPECT_EQ(doors.hudGameReadies, 1);
    EXPECT_EQ(doors.playLimitHides, 1);
    EXPECT_EQ(doors.hideMissionBlocks, 1);
    EXPECT_EQ(doors.hiddenRewardHides, 1);
    EXPECT_EQ(playInfo->gameEndType.Value(), proto::GAME_END_TYPE_NONE);
    EXPECT_EQ(user.score.Value(), 0.0f);
    EXPECT_EQ(user.totalScore.Value(), 0);
    EXPECT_EQ(user.characterInfo[0].sp.Value(), 0.0f);
}

TEST_F(PuxsGameBoardTest, AppPauseAndDisconnectOpenThePauseMenuOnlyWhenItCanBeOpened) {
    ReadyWith();
    // The ready has already reported the location once, and only once.
    EXPECT_EQ(doors.locations, std::vector<proto::UserLocationCode>{proto::SINGLE});
    auto& app = engine().application();
    app.NotifyPause(true);
    // The app's pause is followed by a frame before the menu is checked; the disconnect listener
    // further down opens it within the call.
    Frame();
    EXPECT_EQ(doors.pauseMenus, 1);
    app.NotifyPause(false);
    Frame();
    EXPECT_EQ(doors.pauseMenus, 1) << "a resume opened the menu";

    // Stands for a menu that is loading or already open; a further pause must not add another.
    doors.pauseMenuLoadingOrOpen = true;
    app.NotifyPause(true);
    Frame();
    EXPECT_EQ(doors.pauseMenus, 1) << "a second pause menu";
    app.NotifyPause(false);
    Frame();

    doors.pauseMenuLoadingOrOpen = false;
    ASSERT_TRUE(doors.disconnectListener);
    doors.disconnectListener();
    EXPECT_EQ(doors.pauseMenus, 2);
    // With the pause not interactable, the disconnect is ignored too, so both ways into the menu
    // respect a guard.
    doors.pauseInteractable = false;
    doors.disconnectListener();
    EXPECT_EQ(doors.pauseMenus, 2);

    // An inactive board no longer listens.
    board->gameObject().SetActive(false);
    // Deactivating the board takes its listener out of the door and activating it puts one back,
    // so a disconnect never calls into an inactive board.
    EXPECT_FALSE(doors.disconnectListener);
    board->gameObject().SetActive(true);
    EXPECT_TRUE(doors.disconnectListener);
}

}  // namespace
}  // namespace tavor::testing
