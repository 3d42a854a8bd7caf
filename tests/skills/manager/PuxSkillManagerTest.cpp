// The skill manager's set-up from master data, the dispatch table, the use
// of the main skill through the cut-in door and the versus change message.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "skills/manager/SkillFixture.h"

namespace tavor::testing {
namespace {

namespace gp = gameproto;

class SkillManagerTest : public SkillTest {
protected:
    // Doctor 1 in slot 0 with rank 1, its adventure skill rows and SP row.
    void MasterWithDoctor(const std::vector<gp::SkillBaseData>& rows, std::int32_t spMax) {
        // The doctor's adventure numbers 7 and 8 lead to the skill rows and the SP row below. The
        // versus numbers 17 and 18 have no rows in this data.
        gp::MasterDataRes data;
        gp::CharacterBaseData doctor;
        doctor.set_charactercode(gp::CHARACTER_CODE_DR_01);
        doctor.set_adventureskill(7);
        doctor.set_adventuresp(8);
        doctor.set_multiskill(17);
        doctor.set_multisp(18);
        (*data.mutable_characterbasedata())[1] = doctor;
        int idx = 1;
        // The index is both the row's own number and its map key, counted up from 1 in the order
        // given. Tests rely on that order when they look at the entries of the built action list.
        for (auto row : rows) {
            row.set_idx(idx);
            row.set_skillno(7);
            row.set_level(1);
            (*data.mutable_skillbasedata())[idx++] = row;
        }
        gp::SkillPointBaseData sp;
        sp.set_idx(1);
        sp.set_spno(8);
        sp.set_characterrank(1);
        sp.set_skillpointmax(spMax);
        (*data.mutable_skillpointbasedata())[1] = sp;
        master.SaveMaster(data);
        // Rank 1 goes with the level 1 and character rank 1 given to the rows above. The tests
        // call this helper before ReadyRows, because the set-up there reads the saved data, the
        // ranks and the equipment.
        player.ranks[proto::CHARACTER_CODE_DR_01] = 1;
        player.Equip(proto::GAME_MODE_SINGLE, {proto::CHARACTER_CODE_DR_01});
        playInfo->User[0].characterInfo[0].characterCode.SetValue(proto::CHARACTER_CODE_DR_01);
    }

    // The task the row's action starts, as reported.
    std::optional<PuxSkillManager::TaskStart> StartOf(const gp::SkillBaseData& row) {
        // The list is cleared first, so the size check below counts the tasks of this one action
        // and not those of earlier rows.
        started.clear();
        SkillAction action = manager->FindSkill(proto::CHARACTER_CODE_DR_01, row);
        if (!action) return std::nullopt;
        action();
        EXPECT_EQ(started.size(), 1u);
        // EXPECT_EQ does not stop the test on failure, so the empty case is handled again here
        // before back() is read.
        return started.empty() ? std::nullopt : std::optional(started.back());
    }
};

TEST(SkillCountTest, ServerFloatsAreClampedBeforeTruncation) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float in;
        std::int32_t count;
        float seconds;
    };
    // Counts are cut towards zero, so -2.9 gives -2, and clamped to the int32 range, because
    // converting a float outside that range is undefined in C++. NaN becomes 0. Seconds are
    // clamped to 0 through 86400, one day. The last input is stored as 2147483648, the nearest
    // float, which is one past the int32 maximum and so has to saturate too.
    const Case cases[] = {
        {2.9f, 2, 2.9f},
        {-2.9f, -2, 0.0f},
        {nan, 0, 0.0f},
        {1e20f, std::numeric_limits<std::int32_t>::max(), 86400.0f},
        {-1e20f, std::numeric_limits<std::int32_t>::min(), 0.0f},
        {inf, std::numeric_limits<std::int32_t>::max(), 86400.0f},
        {2147483647.0f, std::numeric_limits<std::int32_t>::max(), 86400.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SkillCount(c.in), c.count) << c.in;
        EXPECT_FLOAT_EQ(SkillSeconds(c.in), c.seconds) << c.in;
    }
}

TEST_F(SkillManagerTest, DispatchRowsStartTheirTasksWithTheirArguments) {
    // The board is empty and no frames are run between the cases, so what is compared is the
    // reported start of each task and not its effect on blocks.
    ReadyRows({"....", "...."});
    struct Case {
        std::int32_t code;
        float value;
        const char* task;
        std::int32_t rewardType;
        std::int32_t num;
        float wait;
        bool removeOnce;
    };
    // The reported reward type is not always the row's code: 3014 reports 1013 and 1006 reports 0,
    // while 3029 keeps its own. The count is not always the row's value either: 1006, 1005 and
    // 1023 are given 9 and start with 3, 2 and 3. Waits differ between related codes, as with 0.21
    // s for 1003 and 0 s for 3003.
    const Case cases[] = {
        {1001, 3.0f, "BreakLowermostHLine", 1001, 3, 0.4f, false},
        {3001, 1.0f, "BreakLowermostHLine", 3001, 1, 0.4f, false},
        {1001, 2.9f, "BreakLowermostHLine", 1001, 2, 0.4f, false},
        {1001, std::numeric_limits<float>::quiet_NaN(), "BreakLowermostHLine", 1001, 0, 0.4f, false},
        {1013, 2.0f, "BreakRandomAdjacentHLine", 1013, 2, 1.3f, false},
        {3014, 2.0f, "BreakRandomAdjacentHLine", 1013, 2, 1.3f, false},
        {1027, 2.0f, "BreakRandomAdjacentHLine", 1027, 2, 1.3f, true},
        {3029, 2.0f, "BreakRandomAdjacentHLine", 3029, 2, 0.45f, true},
        {1002, 2.0f, "BreakRandomVLine", 1002, 2, 0.25f, false},
        {1003, 4.0f, "BreakRandomBlock", 1003, 4, 0.21f, false},
        {3003, 4.0f, "BreakRandomBlock", 3003, 4, 0.0f, false},
        {1011, 5.0f, "BreakRandomPoint", 1011, 5, 0.8f, false},
        {1012, 9.0f, "BreakRandomLLine", 1012, 9, 0.45f, false},
        {1026, 3.0f, "BreakMostVirus", 1026, 3, 0.2f, false},
        {1006, 9.0f, "BreakBlockStatus", 0, 3, 1.0f, false},
        {1005, 9.0f, "BreakBlockFromField", 1005, 2, 0.45f, false},
        {1030, 1.0f, "BreakBlock", 1030, 1, 2.0f, true},
        {1028, 2.0f, "BreakBurnLowerHLine", 1028, 2, 1.1f, true},
        {1023, 9.0f, "AimObject", 1023, 3, 0.5f, false},
        {1034, 500.0f, "AddScore", 1034, 500, 1.2f, false},
    };
    for (const auto& c : cases) {
        const auto start = StartOf(SkillRow(c.code, c.value));
        ASSERT_TRUE(start) << c.code;
        EXPECT_EQ(start->task, c.task) << c.code;
        EXPECT_EQ(start->rewardType, c.rewardType) << c.code;
        EXPECT_EQ(start->num, c.num) << c.code;
        EXPECT_FLOAT_EQ(start->waitTime, c.wait) << c.code;
        EXPECT_EQ(start->removeOnce, c.removeOnce) << c.code;
        EXPECT_EQ(start->character, proto::CHARACTER_CODE_DR_01) << c.code;
    }
}

TEST_F(SkillManagerTest, AttacksMoveVirusUpAndUnknownCodesGetNoAction) {
    ReadyRows({"...."});
    // For these codes FindSkill returns an empty action, which must be tested before it is called:
    // calling an empty std::function throws.
    for (const std::int32_t code :
         {3004, 3005, 3006, 3007, 3008, 3009, 3010, 3012, 3013, 3016, 3017, 3023, 3025, 3032, 3033, 1004, 2001, 0})
        EXPECT_FALSE(manager->FindSkill(proto::CHARACTER_CODE_DR_01, SkillRow(code, 1.0f))) << code;
    // Every other code of the two active families has one.
    for (std::int32_t code = 1001; code <= 1034; ++code) {
        if (code == 1004) continue;
        EXPECT_TRUE(manager->FindSkill(proto::CHARACTER_CODE_DR_01, SkillRow(code, 1.0f))) << code;
    }
}

// A manager never bound to a board (the versus field's old fault): each
// action and each assistant row that starts a task logs one error naming the
// skill and starts nothing.
TEST_F(SkillManagerTest, ATaskWithoutABoardLogsOneErrorNamingTheSkillAndStartsNothing) {
    // The helper counts error entries whose text contains the given part, so the same log can be
    // searched for one skill's message and for the total.
    const auto errorsNaming = [](const std::string& part) {
        int n = 0;
        for (const auto& entry : engine::Debug::Entries())
            n += entry.kind == engine::LogKind::Error && entry.text.find(part) != std::string::npos ? 1 : 0;
        return n;
    };
    ASSERT_EQ(manager->GameBoard(), nullptr);
    engine::Debug::Clear();
    // FindSkill still hands out an action without a board. The missing board is noticed when the
    // action runs, so the error appears at use.
    SkillAction line = manager->FindSkill(proto::CHARACTER_CODE_DR_01, SkillRow(3001, 1.0f));
    ASSERT_TRUE(line);
    line();
    SkillAction status = manager->FindSkill(proto::CHARACTER_CODE_DR_01, SkillRow(1009, 2.0f));
    ASSERT_TRUE(status);
    status();
    // An assistant's row takes no detour through an action: SetSubCharacterSkill tries to start
    // the task directly and meets the same check.
    manager->SetSubCharacterSkill(proto::CHARACTER_CODE_SUB_01, SkillRow(10018, 2.0f));
    EXPECT_TRUE(started.empty()) << "no task reported as started";
    EXPECT_EQ(errorsNaming("skill 3001 (BreakLowermostHLine): no board"), 1);
    // A task given no code of its own is still named by its row.
    EXPECT_EQ(errorsNaming("skill 1009 (BreakBlockStatus): no board"), 1);
    EXPECT_EQ(errorsNaming("skill 10018 (BreakBlock): no board"), 1);
    // Exactly three in total means that none of the three uses logged a second error under another
    // name.
    EXPECT_EQ(errorsNaming("no board"), 3);
    // A few frames pass so that a task started late would be noticed as well.
    Frames(5);
    EXPECT_FALSE(manager->IsSkillTaskRunning());

    // Bound, the same action starts its task and logs no error.
    ReadyRows({"R...", "RRBB"});
    // The three earlier errors are removed, or the count of 0 below could not hold.
    engine::Debug::Clear();
    // This action was built while the manager had no board. It works now without being built
    // again, so the board is looked up on each run and not captured.
    line();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].task, "BreakLowermostHLine");
    EXPECT_EQ(started[0].skillCode, 3001);
    EXPECT_EQ(errorsNaming("no board"), 0);
}

TEST_F(SkillManagerTest, TheActionReadsTheRowWhenItRuns) {
    ReadyRows({"...."});
    SkillAction action = manager->FindSkill(proto::CHARACTER_CODE_DR_01, SkillRow(1001, 1.0f));
    ASSERT_TRUE(action);
    EXPECT_TRUE(started.empty()) << "building the action starts nothing";
    // One action is called twice in a row and starts a task each time, so using it does not use it
    // up.
    action();
    action();
    ASSERT_EQ(started.size(), 2u) << "each use starts the task anew";
}

TEST_F(SkillManagerTest, BuildingThePillOrTimeActionAsksForTheIconAnew) {
    ReadyRows({"...."});
    // Both flags are set by hand, as if the icon had been loaded already. Building the action for
    // 1015 has to clear them, even though the action itself is not run here.
    manager->_preloadSkillIcon = true;
    manager->_sprSkillIconLoaded = true;
    ASSERT_TRUE(manager->FindSkill(proto::CHARACTER_CODE_DR_01, SkillRow(1015, 1.0f)));
    EXPECT_FALSE(manager->_preloadSkillIcon);
    EXPECT_FALSE(manager->_sprSkillIconLoaded);
}

TEST_F(SkillManagerTest, ASecondTouchRangeStopsTheFirstSelectTask) {
    ReadyRows({"...."});
    SkillAction first = manager->FindSkill(proto::CHARACTER_CODE_DR_01, SkillRow(1016, 3.0f));
    first();
    // The first handle is kept because the manager's own one is replaced by the second use.
    // Without it there would be no way to ask whether the first task ended.
    const engine::TaskHandle firstTask = manager->SelectTask();
    ASSERT_TRUE(engine().tasks().IsRunning(firstTask));
    // The versus code 3018 shares the select task with 1016, so starting it has to stop the one
    // already running, whichever code started that.
    manager->FindSkill(proto::CHARACTER_CODE_DR_01, SkillRow(3018, 3.0f))();
    EXPECT_FALSE(engine().tasks().IsRunning(firstTask));
    EXPECT_NE(manager->SelectTask(), firstTask);
    EXPECT_TRUE(manager->IsSelectTaskRunning());
}

TEST_F(SkillManagerTest, SetUpLoadsTheDoctorsRowsAndShowsItsSpMaximum) {
    // The row without an action comes first on purpose: if it were dropped from the list, the
    // entry for 1001 would move to index 0 and the checks at the end would fail.
    MasterWithDoctor({SkillRow(1004, 1.0f), SkillRow(1001, 1.0f)}, 120);
    ReadyRows({"....", "...."});
    EXPECT_EQ(manager->MaxSp(0), 120);
    EXPECT_FLOAT_EQ(playInfo->User[0].characterInfo[0].maxSp.Value(), 120.0f);
    // Slots 1 and 2 hold no character: skipped in single play.
    ASSERT_EQ(manager->Skills().size(), 1u);
    ASSERT_TRUE(manager->OnActiveSkill().at(0));
    const auto& list = *manager->OnActiveSkill().at(0);
    // The list has one entry per row, empty ones included. Whoever runs it has to test each entry
    // first.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FALSE(list[0]) << "1004 leaves its entry empty";
    EXPECT_TRUE(list[1]);
}

TEST_F(SkillManagerTest, VersusSlotWithoutACharacterHoldsNoRows) {
    MasterWithDoctor({SkillRow(3001, 1.0f)}, 50);
    player.Equip(proto::GAME_MODE_MULTI, {proto::CHARACTER_CODE_DR_01, proto::CHARACTER_CODE_NONE,
                                          proto::CHARACTER_CODE_DR_02});
    // The mode is set before ReadyRows because the set-up treats empty slots differently by mode:
    // single play leaves them out, versus play keeps an entry without a value for them.
    playInfo->gameMode.SetValue(proto::GAME_MODE_MULTI);
    ReadyRows({"...."});
    ASSERT_EQ(manager->Skills().size(), 3u);
    EXPECT_TRUE(manager->Skills().at(0).has_value());
    EXPECT_FALSE(manager->Skills().at(1).has_value());
    // Doctor 2 is equipped but not owned.
    EXPECT_FALSE(manager->Skills().at(2).has_value());
}

TEST_F(SkillManagerTest, ANewGameForgetsTheLastGamesRows) {
    MasterWithDoctor({SkillRow(1001, 1.0f)}, 50);
    ReadyRows({"...."});
    ASSERT_EQ(manager->OnActiveSkill().count(0), 1u);
    // What the last game left in the board's doors.
    manager->SkillValues().spBonusValue = 2.0f;
    // Each field gets a value other than its reset value, so a field left out of the reset shows
    // up in the checks below.
    manager->SkillValues().bonusScoreValueOfVirus[3] = 5.0f;
    manager->Counters().samePillColorCount = 2;
    manager->Counters().MultiRegenLine = 4;
    manager->Counters().RegenLineGimmickWall = 1;
    manager->Counters().rainbowSpawnCount = 3;
    manager->Counters().spawnRainbowCount_By_ActiveSkill = 2;
    manager->Counters().pillCoolTimeSpeedUpValue = 0.5f;
    manager->PillSkills().changeTwoHalfPillCount = 2;
    manager->gainScoreAddValue_Stat = 9;
    manager->SkillEffectPosCheck([](std::int32_t) {});
    // With no doctor equipped the new set-up has nothing to load, so rows or actions found
    // afterwards could only be left over from the last game.
    player.Equip(proto::GAME_MODE_SINGLE, {proto::CHARACTER_CODE_NONE});
    manager->InitSkillManager(*board);
    EXPECT_TRUE(manager->Skills().empty());
    EXPECT_TRUE(manager->OnActiveSkill().empty());
    EXPECT_EQ(manager->SkillValues().spBonusValue, 0.0f);
    EXPECT_EQ(manager->SkillValues().bonusScoreValueOfVirus[3], 0.0f);
    EXPECT_EQ(manager->Counters().samePillColorCount, 0);
    EXPECT_EQ(manager->Counters().MultiRegenLine, 0);
    EXPECT_EQ(manager->Counters().RegenLineGimmickWall, 0);
    EXPECT_EQ(manager->Counters().rainbowSpawnCount, 0);
    // This counter and changeTwoHalfPillCount go back to -1 and not to 0, unlike the other counts
    // checked here. A reset that cleared everything to zero would change what they mean at the
    // start of a game.
    EXPECT_EQ(manager->Counters().spawnRainbowCount_By_ActiveSkill, -1);
    EXPECT_EQ(manager->Counters().pillCoolTimeSpeedUpValue, 0.0f);
    EXPECT_EQ(manager->PillSkills().changeTwoHalfPillCount, -1);
    EXPECT_EQ(manager->gainScoreAddValue_Stat, 0);
    EXPECT_FALSE(manager->IsEffectWatcherRunning());
}

TEST_F(SkillManagerTest, UsedSkillRunsBehindTheCutInAndItsLineSkillBreaksAfterAnEmptyEntry) {
    MasterWithDoctor({SkillRow(1004, 1.0f), SkillRow(1001, 1.0f)}, 50);
    struct CutIn {
        proto::GameMode mode;
        proto::CharacterCode code;
        SkillActionList actions;
        SkillAction onEnd;
    };
    std::vector<CutIn> cutIns;
    PuxSkillManagerServices s{.sounds = NoSounds(), .connection = NoConnection()};
    s.playInfo = playInfo.get();
    s.master = &master;
    s.player = &player;
    // The random door returns the lower bound each time, so the run does not depend on chance.
    s.random = [](std::int32_t min, std::int32_t) { return min; };
    // This cut-in door records what it is given and runs nothing. The test then plays the cut-in's
    // part: it runs the actions and calls the end callback itself, which shows that
    // UseCharacterSkill leaves both to the door.
    s.playCutIn = [&](proto::GameMode mode, proto::CharacterCode code, SharedSkillActions actions, SkillAction onEnd) {
        ASSERT_TRUE(actions);
        cutIns.push_back({mode, code, *actions, std::move(onEnd)});
    };
    manager->SetServices(s);
    ReadyRows({"....",
               "....",
               "R.BR",
               "...."});
    bool ended = false;
    manager->UseCharacterSkill(0, [&] { ended = true; });
    ASSERT_EQ(cutIns.size(), 1u);
    EXPECT_EQ(cutIns[0].mode, proto::GAME_MODE_SINGLE);
    EXPECT_EQ(cutIns[0].code, proto::CHARACTER_CODE_DR_01);
    ASSERT_EQ(cutIns[0].actions.size(), 2u);
    // The cut-in runs the entries in order, skipping the empty one.
    for (const auto& action : cutIns[0].actions)
        if (action) action();
    cutIns[0].onEnd();
    EXPECT_TRUE(ended);
    EXPECT_EQ(Layout()[2], "R.BR") << "nothing breaks before the wait";
    // Twenty-five frames of 0.02 s make 0.5 s, enough to pass the 0.4 s wait of 1001 and let the
    // row break.
    Frames(25);
    EXPECT_EQ(Layout()[2], "....") << "the lowest occupied row breaks after 0.4 s";
    // Slot 1 has no action list, so its end callback must not run either; if it did, the flag
    // would turn false.
    manager->UseCharacterSkill(1, [&] { ended = false; });
    EXPECT_TRUE(ended) << "a slot without a list does nothing";
}

// ---- Versus change messages ----

BlockPtr MakeBlock(proto::BlockType type, Point cell, std::vector<MapInfo::BlockStatusInfo> statuses) {
    // Type, cell and statuses vary between the tests and the rest is fixed. The numbers 2, 5 and
    // 41 differ from one another, so a field copied into the wrong place is noticed.
    auto block = std::make_shared<PuxGameBlock>();
    block->blockData.blockType = type;
    block->blockData.colorType1 = proto::COLOR_TYPE_RED;
    block->blockData.colorType2 = proto::COLOR_TYPE_BLUE;
    block->blockData.hp = 2;
    block->blockData.attribute = 5;
    block->blockData.uid = 41;
    block->blockData.rotType = proto::ROTATION_TYPE_90;
    block->blockData.point = cell;
    block->blockData.statusInfoList = std::make_shared<MapInfo::StatusList>(std::move(statuses));
    return block;
}

TEST(ConvertServerDataTest, ACreatedBlockGoesToTheAddListWithATypelessBefore) {
    const BlockPtr made = MakeBlock(proto::BLOCK_TYPE_HELP_FLOWER, {3, 4}, {{proto::BLOCK_STATUS_ICE, 1}});
    proto::MultiGameSkillSigC1_3_5 msg;
    // A null old block means the cell was empty. The before entry is then filled from the new
    // block, but with type NONE and without its statuses, and the new block goes to the add list
    // instead of the after list.
    PuxSkillManager::ConvertServerData({3, 4}, nullptr, made.get(), msg);
    ASSERT_EQ(msg.beforeblocklist_size(), 1);
    EXPECT_EQ(msg.afterblocklist_size(), 0);
    ASSERT_EQ(msg.addblocklist_size(), 1);
    const auto& before = msg.beforeblocklist(0);
    EXPECT_EQ(before.blocktype(), proto::BLOCK_TYPE_NONE);
    EXPECT_EQ(before.colortype1(), proto::COLOR_TYPE_RED);
    EXPECT_EQ(before.colortype2(), proto::COLOR_TYPE_BLUE);
    EXPECT_EQ(before.hp(), 2);
    EXPECT_EQ(before.attribute(), 5);
    EXPECT_EQ(before.uid(), 41);
    EXPECT_EQ(before.rotationtype(), proto::ROTATION_TYPE_90);
    EXPECT_EQ(before.posx(), 3);
    EXPECT_EQ(before.posy(), 4);
    EXPECT_EQ(before.statusinfolist_size(), 0);
    const auto& added = msg.addblocklist(0);
    EXPECT_EQ(added.blocktype(), proto::BLOCK_TYPE_HELP_FLOWER);
    ASSERT_EQ(added.statusinfolist_size(), 1);
    EXPECT_EQ(added.statusinfolist(0).status(), proto::BLOCK_STATUS_ICE);
    // Statuses travel in the list alone; the single status fields of the message stay at their
    // defaults in both entries, even for the block that carries ice.
    for (const auto& info : {before, added}) {
        EXPECT_EQ(info.statustype(), proto::BLOCK_STATUS_NONE);
        EXPECT_EQ(info.statusvalue(), 0);
    }
}

TEST(ConvertServerDataTest, AChangeAddsOnlyTheStatusesNotHeldBefore) {
    const BlockPtr old = MakeBlock(proto::BLOCK_TYPE_VIRUS, {1, 2},
                                   {{proto::BLOCK_STATUS_ICE, 2}, {proto::BLOCK_STATUS_BUBBLE, 0}});
    // The old block holds ice 2 and bubble 0, the new one ice 2, ice 1 and dust 0. Ice 2 is held
    // already and is not repeated. Ice 1 is added although ice was there, because status and value
    // are compared together.
    const BlockPtr now = MakeBlock(proto::BLOCK_TYPE_HELP_RANDOM, {1, 2},
                                   {{proto::BLOCK_STATUS_ICE, 2}, {proto::BLOCK_STATUS_ICE, 1},
                                    {proto::BLOCK_STATUS_DUST, 0}});
    proto::MultiGameSkillSigC1_3_5 msg;
    PuxSkillManager::ConvertServerData({1, 2}, old.get(), now.get(), msg);
    ASSERT_EQ(msg.afterblocklist_size(), 1);
    EXPECT_EQ(msg.addblocklist_size(), 0);
    EXPECT_EQ(msg.beforeblocklist(0).blocktype(), proto::BLOCK_TYPE_VIRUS);
    const auto& after = msg.afterblocklist(0);
    EXPECT_EQ(after.blocktype(), proto::BLOCK_TYPE_HELP_RANDOM);
    std::vector<std::pair<int, int>> statuses;
    // The order matters to the comparison: the old block's statuses come first, then the added
    // ones in the new block's order. Bubble 0 stays in the result even though the new block does
    // not have it.
    for (const auto& s : after.statusinfolist()) statuses.emplace_back(s.status(), s.value());
    const std::vector<std::pair<int, int>> expected{{proto::BLOCK_STATUS_ICE, 2},
                                                    {proto::BLOCK_STATUS_BUBBLE, 0},
                                                    {proto::BLOCK_STATUS_ICE, 1},
                                                    {proto::BLOCK_STATUS_DUST, 0}};
    EXPECT_EQ(statuses, expected);
}

TEST_F(SkillManagerTest, ChangeMessagesAreSentOnlyWhileConnectedInVersusPlay) {
    ReadyRows({"...."});
    struct Case {
        proto::GameMode mode;
        bool connected;
        bool sent;
    };
    // Versus mode and a live connection are both needed; the two refused cases each lack just one
    // of them.
    const Case cases[] = {{proto::GAME_MODE_MULTI, true, true},
                          {proto::GAME_MODE_MULTI, false, false},
                          {proto::GAME_MODE_SINGLE, true, false}};
    for (const auto& c : cases) {
        playInfo->gameMode.SetValue(c.mode);
        connection.connected = c.connected;
        // The server keeps earlier messages, so each case compares with the count taken just
        // before its own call.
        const std::size_t before = server.Sent().size();
        proto::MultiGameSkillSigC1_3_5 msg;
        msg.set_charactercode(proto::CHARACTER_CODE_DR_01);
        EXPECT_EQ(manager->SendSkillChange(msg), c.sent);
        ASSERT_EQ(server.Sent().size(), before + (c.sent ? 1u : 0u));
        if (c.sent) {
            const auto sig = server.Sent().back().As<proto::MultiGameSkillSigC1_3_5>();
            ASSERT_TRUE(sig);
            EXPECT_EQ(sig->charactercode(), proto::CHARACTER_CODE_DR_01);
        }
    }
}

}  // namespace
}  // namespace tavor::testing
