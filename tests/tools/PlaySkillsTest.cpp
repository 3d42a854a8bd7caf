// The doctor's skill in a headless board play: the gauge filled by breaks,
// the skill used whenever it is full, the cut-in's delay, the line printed
// per use, and the sample master data of the development server.
#include "TavorSourceDir.h"
#include "PlayCommand.h"
#include "PlayRunner.h"
#include "ToolTestFiles.h"
#include "app/master/GlobalMaster.h"
#include "support/DevMasterData.h"
#include "support/StageMapBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tavor::play {
namespace {

const std::string kSource = TAVOR_SOURCE_DIR;
const std::string kDevMaster = kSource + "/resources/devserver/master";

// Dr01 with one line skill (1001, one row) and a gauge of `maxSp` that
// fills by breaks alone.
proto::MasterDataRes LineSkillMaster(std::int32_t maxSp) {
    proto::MasterDataRes master;
    auto& doctor = (*master.mutable_characterbasedata())[1];
    doctor.set_charactercode(proto::CHARACTER_CODE_DR_01);
    doctor.set_adventureskill(101);
    doctor.set_adventuresp(10);
    auto& row = (*master.mutable_skillbasedata())[1];
    row.set_idx(1);
    row.set_skillno(101);
    row.set_level(1);
    row.set_rewardtype(proto::A_REMOVE_LINE_WIDTH);
    row.set_rewardvalue(1.9f);  // one row: counts are truncated
    auto& sp = (*master.mutable_skillpointbasedata())[1];
    sp.set_spno(10);
    sp.set_characterrank(1);
    sp.set_skillpointmax(maxSp);
    return master;
}

// The red pill stood up in column 2 breaks three cells at the far end: the
// gauge of 3 is full. The lowest row with blocks is row 2 (three viruses),
// which the skill takes; the blue virus far up is left.
test::StageMapBuilder LineStage() {
    test::StageMapBuilder stage(4, 6);
    stage.Rows({"RR.B", "....", "....", "BY.Y", "....", "...."});
    stage.FixedPill(proto::COLOR_TYPE_RED, proto::COLOR_TYPE_RED);
    return stage;
}

PlayOptions LineOptions(std::int32_t maxSp) {
    PlayOptions options;
    options.board = true;
    options.masterData = LineSkillMaster(maxSp);
    options.doctor = proto::CHARACTER_CODE_DR_01;
    options.moves = std::vector<PlayMove>{{2, 1, proto::ROTATION_TYPE_90}};
    options.cutInTimings = {SkillAnimationInfo{0.1f, 0.2f, 0.6f, 0.6f}};
    return options;
}

TEST(PlaySkills, AFullGaugeFiresTheLineSkillWhichBreaksTheLowestRowTheSameEveryRun) {
    const auto bytes = LineStage().Bytes();
    const PlayOptions options = LineOptions(3);
    const PlayRun a = RunStage(bytes, options);
    const PlayRun b = RunStage(bytes, options);
    ASSERT_TRUE(a.error.empty()) << a.error;
    EXPECT_EQ(a.output, b.output);
    EXPECT_EQ(a.outcome.steps, b.outcome.steps);
    ASSERT_EQ(a.outcome.skillUses.size(), 1u) << a.output;
    EXPECT_EQ(a.outcome.skillUses[0].afterPill, 1);
    EXPECT_EQ(a.outcome.skillUses[0].cellsBroken, 3);
    // The board as the pill left it, then after the use: row 2 is gone, the
    // rest stays.
    // The gauge is the skill button: its full sound comes as the break fills it.
    EXPECT_NE(a.output.find("pill 1: red/red at 2,1 rotation 90\n"
                            "gauge sound Skill_Full\n"
                            "...B\n..r.\n....\nBY.Y\n....\n....\n"
                            "skill 1001 ARemoveLineWidth after pill 1: 3 cells broken\n"
                            "...B\n..r.\n....\n....\n....\n....\n"),
              std::string::npos)
        << a.output;
    EXPECT_EQ(a.outcome.virusesLeft, 1);
    EXPECT_NE(a.output.find("skills used: 1\n"), std::string::npos);
    ASSERT_FALSE(a.outcome.gameEnd);
}

TEST(PlaySkills, TheSkillWaitsForTheCutInAndAGaugeNotFullFiresNothing) {
    const auto bytes = LineStage().Bytes();
    PlayOptions quick = LineOptions(3);
    quick.cutInTimings.clear();
    PlayOptions slow = LineOptions(3);
    slow.cutInTimings = {SkillAnimationInfo{0.0f, 0.0f, 2.0f, 0.0f}};
    const PlayRun a = RunStage(bytes, quick);
    const PlayRun b = RunStage(bytes, slow);
    ASSERT_EQ(a.outcome.skillUses.size(), 1u) << a.output;
    ASSERT_EQ(b.outcome.skillUses.size(), 1u) << b.output;
    // Two seconds of cut-in before the actions: 100 frames more (the wait
    // may end on the frame after).
    EXPECT_NEAR(static_cast<double>(b.outcome.steps - a.outcome.steps), 100.0, 1.0);
    EXPECT_EQ(a.outcome.skillUses[0].cellsBroken, b.outcome.skillUses[0].cellsBroken);

    const PlayRun notFull = RunStage(bytes, LineOptions(4));
    ASSERT_TRUE(notFull.error.empty()) << notFull.error;
    EXPECT_TRUE(notFull.outcome.skillUses.empty()) << notFull.output;
    EXPECT_EQ(notFull.output.find("skill 1001"), std::string::npos);
    EXPECT_NE(notFull.output.find("skills used: 0\n"), std::string::npos);
}

test::CommandRun RunPlay(const std::vector<std::string>& args) { return test::RunCommand(RunPlayCommand, args); }

TEST(PlaySkills, CommandLineRefusesBadSkillOptionsWithAReason) {
    const test::ScratchDir dir;
    const std::string map = kSource + "/resources/stages/classic-virus.map";
    const std::string lineMaster = dir.Write("line.bin", LineSkillMaster(3).SerializeAsString());
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{map, "--board", "--master-tables", kDevMaster, "--doctor", "Dr99"},
         2,
         "tavor-play: unknown doctor Dr99 (a doctor's code: Dr01 to Dr35, or 1 to 35)"},
        {{map, "--board", "--master-tables", kDevMaster, "--doctor", "Sub01"},
         2,
         "tavor-play: unknown doctor Sub01 (a doctor's code: Dr01 to Dr35, or 1 to 35)"},
        {{map, "--board", "--master-tables", kDevMaster, "--doctor"}, 2, "tavor-play: --doctor needs a doctor's code"},
        {{map, "--board", "--doctor", "Dr01"}, 2, "tavor-play: --doctor needs --board and master data"},
        {{map, "--board", "--master-tables", kDevMaster, "--doctor", "Dr06", "--skill-cell", "3"},
         2,
         "tavor-play: --skill-cell 3: not a cell X,Y of two whole numbers"},
        {{map, "--board", "--master-tables", kDevMaster, "--doctor", "Dr06", "--skill-cell", "3,x"},
         2,
         "tavor-play: --skill-cell 3,x: not a cell X,Y of two whole numbers"},
        {{map, "--master-tables", kDevMaster}, 2, "tavor-play: --master-tables needs --board"},
        {{map, "--board", "--master-tables", kSource + "/nowhere"},
         1,
         "tavor-play: " + kSource + "/nowhere not a folder"},
        {{map, "--board", "--master-tables", kDevMaster, "--skill-cell", "1,1"},
         2,
         "tavor-play: --skill-cell needs --doctor"},
        {{map, "--board", "--master", lineMaster, "--doctor", "Dr02"},
         1,
         "tavor-play: " + map + ": the master data has no single-play skill rows for Dr02 at rank 1"},
        {{map, "--board", "--master-tables", kDevMaster, "--doctor", "Dr06"},
         1,
         "tavor-play: " + map +
             ": the skill of Dr06 (1016 ARemoveTouchRange + 1007 AChangeToRandomBlock + 1022 AMoveVirusFillUp) "
             "aims at a cell: give --skill-cell x,y"},
        {{map, "--board", "--master-tables", kDevMaster, "--doctor", "Dr06", "--skill-cell", "7,0"},
         1,
         "tavor-play: " + map + ": skill cell (7, 0) is off the 7 x 10 board"},
        {{map, "--board", "--master", dir.Write("bad.bin", std::string("\xff\xff\xff", 3)), "--doctor", "Dr01"},
         1,
         "tavor-play: " + dir.Path("bad.bin") + ": not a master-data encoding (MasterDataRes)"},
        {{map, "--board", "--master-tables", kDevMaster, "--doctor", "1", "--assistant", "Dr01"},
         2,
         "tavor-play: unknown assistant Dr01 (an assistant's code: Sub01 to Sub58, or 1000 to 1057)"},
        {{map, "--board", "--master-tables", kDevMaster, "--assistant", "1000"},
         2,
         "tavor-play: --assistant needs --doctor"},
        {{map, "--board", "--master-tables", kDevMaster, "--doctor", "1", "--assistant", "1000", "--assistant",
          "Sub02", "--assistant", "1000"},
         2,
         "tavor-play: --assistant at most twice (slots 1 and 2)"},
        {{map, "--board", "--master-tables", kDevMaster, "--doctor", "1", "--assistant", "1005"},
         1,
         "tavor-play: " + map + ": the master data has no single-play skill rows for the assistant Sub06 at rank 1"},
        {{map, "--board", "--master", dir.Write("empty.bin", ""), "--doctor", "Dr01"},
         1,
         "tavor-play: " + map + ": the master data has no single-play skill rows for Dr01 at rank 1"},
    };
    for (const Case& c : cases) {
        const test::CommandRun run = RunPlay(c.args);
        EXPECT_EQ(run.status, c.status) << c.err;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.err);
        EXPECT_TRUE(run.out.empty()) << c.err;
    }
}

// What scripts/run plays at its end: the sample stage with the development
// server's master data and its starter doctor.
TEST(PlaySkills, TheStarterDoctorFiresItsSampleLineSkillOnTheSampleStage) {
    const std::string map = kSource + "/resources/stages/classic-virus.map";
    const std::vector<std::string> args = {map, "--board", "--master-tables", kDevMaster, "--doctor", "Dr01", "--quiet"};
    const test::CommandRun a = RunPlay(args);
    const test::CommandRun b = RunPlay(args);
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    const auto at = a.out.find("skill 1001 ARemoveLineWidth after pill ");
    ASSERT_NE(at, std::string::npos) << a.out;
    const std::string line = a.out.substr(at, a.out.find('\n', at) - at);
    EXPECT_NE(line.find(" broken"), std::string::npos) << line;
    EXPECT_EQ(line.find(": 0 cells"), std::string::npos) << line;
    EXPECT_NE(a.out.find("outcome: "), std::string::npos);
}

// An aimed skill takes its tap at --skill-cell: Dr06's touch square breaks
// the square around the cell, and a cell with nothing around breaks none.
TEST(PlaySkills, TheTouchSkillBreaksTheSquareAtTheSkillCell) {
    const std::string map = kSource + "/resources/stages/classic-virus.map";
    auto line = [&](const std::string& cell) {
        const test::CommandRun run = RunPlay(
            {map, "--board", "--master-tables", kDevMaster, "--doctor", "Dr06", "--skill-cell", cell, "--quiet"});
        EXPECT_EQ(run.status, 0) << run.err;
        const auto at = run.out.find("skill 1016 ARemoveTouchRange");
        if (at == std::string::npos) return std::string("no skill line: ") + run.out;
        return run.out.substr(at, run.out.find('\n', at) - at);
    };
    const std::string use = "skill 1016 ARemoveTouchRange + 1007 AChangeToRandomBlock + 1022 AMoveVirusFillUp after pill 11: ";
    EXPECT_EQ(line("1,8"), use + "3 cells broken");
    EXPECT_EQ(line("1,1"), use + "0 cells broken");
}

// Every sample doctor and assistant has its skill, gauge and rank-up rows in
// both modes, and the doctors' skills reach every task family.
TEST(PlaySkills, TheSampleMasterDataHoldsTheSampleCharactersSkills) {
    auto sample = test::LoadDevMasterData(kDevMaster);
    ASSERT_TRUE(sample) << sample.Error().Describe();
    GlobalMaster master{"/nonexistent/tavor-play-test", [] { return std::optional<std::string>(); }};
    master.SaveFile = false;
    for (const auto& [code, part] : sample->parts) master.SaveMaster(part);

    const proto::CharacterCode doctors[] = {proto::CHARACTER_CODE_DR_01, proto::CHARACTER_CODE_DR_02,
                                            proto::CHARACTER_CODE_DR_06};
    const proto::CharacterCode assistants[] = {proto::CHARACTER_CODE_SUB_01, proto::CHARACTER_CODE_SUB_02};
    std::set<std::int32_t> codes;
    for (const auto mode : {proto::GAME_MODE_SINGLE, proto::GAME_MODE_MULTI}) {
        for (const auto doctor : doctors) {
            for (const std::int32_t rank : {1, 2}) {
                const auto rows = master.GetSkillDataList(mode, doctor, rank);
                ASSERT_TRUE(rows && !rows->empty()) << doctor << " mode " << mode << " rank " << rank;
                for (const auto* row : *rows) codes.insert(row->rewardtype());
                const auto* sp = master.GetSP(mode, doctor, rank);
                ASSERT_NE(sp, nullptr) << doctor;
                EXPECT_GT(sp->skillpointmax(), 0);
            }
        }
        for (const auto assistant : assistants) {
            const auto rows = master.GetSkillDataList(mode, assistant, 1);
            ASSERT_TRUE(rows && !rows->empty()) << assistant;
        }
    }
    for (const auto character : {proto::CHARACTER_CODE_DR_01, proto::CHARACTER_CODE_SUB_02}) {
        for (std::int32_t rank = 1; rank <= 5; ++rank) EXPECT_NE(master.GetRankUpData(character, rank), nullptr);
    }
    const auto dr01 = master.GetSkillDataList(proto::GAME_MODE_SINGLE, proto::CHARACTER_CODE_DR_01, 1);
    EXPECT_EQ(dr01->front()->rewardtype(), proto::A_REMOVE_LINE_WIDTH);
    // Line, burning, targeted, changing, fill-up and pill skills.
    for (const std::int32_t family : {1001, 1028, 1016, 1007, 1022, 1019})
        EXPECT_TRUE(codes.contains(family)) << family;
}

// The starter doctor with the two sample assistants: the plain rows apply
// at the start, the GameStart rows in the start directing (10006: two
// capsules more), the check-point row 10033 after the launch that leaves its
// 25 capsules, and the chance row by its roll; the doctor's gauge is the
// skill button, whose full sound prints.
TEST(PlaySkills, TheSampleAssistantsApplyAtTheStartAndAtTheirCheckPoint) {
    const std::string map = kSource + "/resources/stages/classic-virus.map";
    auto play = [&](const std::string& seed) {
        return RunPlay({map, "--board", "--master-tables", kDevMaster, "--doctor", "1", "--assistant", "1000",
                        "--assistant", "1001", "--seed", seed, "--quiet"});
    };
    const test::CommandRun a = play("1");
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, play("1").out);
    EXPECT_NE(a.out.find("stage 1-1-0 7x10 seed 1 (board)\n"
                         "assistant 1000 skill 10012 ASpRecoverTime at start\n"
                         "assistant 1001 skill 10017 AGainBonusSp at start\n"
                         "assistant 1000 skill 10006 ABonusPill at start\n"
                         "pill 1: "),
              std::string::npos)
        << a.out;
    // 30 + 2 capsules: the seventh launch leaves 25, which 10033 doubles.
    EXPECT_NE(a.out.find("pill 7: blue/yellow at 0,0 rotation 180\n"
                         "assistant 1000 skill 10033 ACheckPillAdd after pill 7\n"),
              std::string::npos)
        << a.out;
    const auto pills = a.out.find("\npills: ");
    ASSERT_NE(pills, std::string::npos);
    const int used = std::stoi(a.out.substr(pills + 8));
    EXPECT_NE(a.out.find("remainingCapsuleCount " + std::to_string(30 + 2 - used + 25) + "\n"), std::string::npos)
        << a.out;
    EXPECT_NE(a.out.find("subSkillActiveCount_1 3\n"), std::string::npos) << a.out;
    EXPECT_NE(a.out.find("gauge sound Skill_Full\n"), std::string::npos);
    EXPECT_NE(a.out.find("skill 1001 ARemoveLineWidth after pill "), std::string::npos);

    // The chance row (50 %) fires on some seeds and not on others.
    std::set<bool> fired;
    for (const char* seed : {"1", "2", "3", "4", "5", "6"}) {
        const test::CommandRun run = play(seed);
        ASSERT_EQ(run.status, 0) << run.err;
        fired.insert(run.out.find("assistant 1001 skill 10007 ABonusScore at start\n") != std::string::npos);
    }
    EXPECT_EQ(fired.size(), 2u);
}

// An assistant with 10034 gives pills once when they run out: play goes on
// with them, and the next time they run out the play fails.
TEST(PlaySkills, AnEndCheckAssistantKeepsThePlayGoingOnceWhenThePillsRunOut) {
    proto::MasterDataRes master = LineSkillMaster(99);
    auto& assistant = (*master.mutable_characterbasedata())[1000];
    assistant.set_charactercode(proto::CHARACTER_CODE_SUB_01);
    assistant.set_adventureskill(1100);
    auto& row = (*master.mutable_skillbasedata())[2];
    row.set_idx(2);
    row.set_skillno(1100);
    row.set_level(1);
    row.set_invoketype(3);
    row.set_rewardtype(proto::A_END_CHECK_PILL_ADD);
    row.set_rewardvalue(2.0f);

    test::StageMapBuilder stage(4, 6);
    stage.Rows({"RB.Y", "....", "....", "....", "....", "...."});
    stage.Rule().playType = 2;
    stage.Rule().pillMoveLimitCount = 1;
    PlayOptions options;
    options.board = true;
    options.masterData = master;
    options.doctor = proto::CHARACTER_CODE_DR_01;
    options.assistants = {proto::CHARACTER_CODE_SUB_01};
    options.moves = std::vector<PlayMove>{
        {0, 0, proto::ROTATION_TYPE_0}, {2, 0, proto::ROTATION_TYPE_0}, {0, 1, proto::ROTATION_TYPE_0},
        {2, 1, proto::ROTATION_TYPE_0}};
    options.printBoards = false;
    const PlayRun run = RunStage(stage.Bytes(), options);
    ASSERT_TRUE(run.error.empty()) << run.error;
    EXPECT_NE(run.output.find("pill 1: "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("assistant 1000 skill 10034 AEndCheckPillAdd after pill 1\n"), std::string::npos)
        << run.output;
    EXPECT_EQ(run.outcome.pills, 3) << run.output;
    EXPECT_EQ(run.outcome.result, PlayResultType::Failed) << run.output;
    EXPECT_EQ(run.outcome.reason, "out of pills");
    ASSERT_TRUE(run.outcome.gameEnd);
    EXPECT_EQ(run.outcome.gameEnd->gameendtype(), proto::GAME_END_TYPE_PILLOVER);
}

}  // namespace
}  // namespace tavor::play
