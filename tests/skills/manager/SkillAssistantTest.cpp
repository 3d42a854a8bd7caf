// The assistants' passive skills over the real board: the chance rule on the
// reseeded generator, the single-play start and its directing, the board's
// check points through the doors the running client uses, the effect table
// with its sounds, and the versus made blocks and signals.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <tuple>

#include "Single.pb.h"
#include "app/play/GlobalPlayInfo.h"
#include "skills/effects/PooledBoardEffects.h"
#include "skills/manager/SkillFixture.h"

namespace tavor::testing {
namespace {

namespace gp = gameproto;

// The doctor goes into slot 0 and the two assistants into slots 1 and 2. The slots matter later,
// because each assistant slot has its own activation counter.
constexpr auto kDoctor = proto::CHARACTER_CODE_DR_01;
constexpr auto kFirst = proto::CHARACTER_CODE_SUB_01;
constexpr auto kSecond = proto::CHARACTER_CODE_SUB_02;

// Fields left out of a row stay 0. Condition type 0 fires without a roll, so a row that names just
// its code always passes the chance rule.
struct RowSpec {
    std::int32_t code = 0;
    float value = 0.0f;
    std::int32_t invoke = 0;
    std::int32_t conditionType = 0;
    std::int32_t conditionValue = 0;
    float time = 0.0f;
};

gp::SkillBaseData SpecRow(const RowSpec& s) {
    // The row gets no index, skill number or level here. Rows handed straight to
    // SetSubCharacterSkill do without them, and Characters fills them in for rows that go through
    // the master data.
    gp::SkillBaseData row;
    row.set_rewardtype(s.code);
    row.set_rewardvalue(s.value);
    row.set_invoketype(s.invoke);
    row.set_conditionvaluetype(s.conditionType);
    row.set_conditionvalue(s.conditionValue);
    row.set_rewardtime(s.time);
    return row;
}

class SkillAssistantTest : public SkillTest {
protected:
    void SetUp() override {
        // The base set-up comes first because everything below uses the manager and the board it
        // makes.
        SkillTest::SetUp();
        // The board's doors as the game scene sets them: the pooled effects
        // pass the check points on to the manager.
        pooled = std::make_unique<PooledBoardEffects>(&manager->AssistantEffects());
        PuxGameBoardServices b;
        b.playInfo = playInfo.get();
        b.server = &server;
        b.sound = &sound;
        // The board gets pointers to the manager's own values and counters, not copies. A skill
        // that changes them is therefore seen by the board's rules at once, with no further call.
        b.skill = &manager->SkillValues();
        b.counters = &manager->Counters();
        b.pillSkills = &manager->PillSkills();
        b.skillTaps = &manager->SkillTaps();
        b.effects = pooled.get();
        b.assistants = &manager->Assistants();
        board->SetServices(b);
        auto services = Services(skillEffects);
        services.versusWidgets = &widgets;
        services.showSkillButtonFullGain = [this] { ++fullGainShown; };
        manager->SetServices(services);
        // The hook records each applied row with its character, in order. Most tests here read
        // this list to tell whether a row has fired.
        manager->onSubSkillApplied = [this](proto::CharacterCode c, const gp::SkillBaseData& row) {
            applied.push_back({c, row.rewardtype()});
        };
    }

    // The doctor in slot 0 and the two assistants with their single-play rows
    // (rank 1), as the player equips them.
    void Characters(const std::vector<RowSpec>& first, const std::vector<RowSpec>& second,
                    proto::GameMode mode = proto::GAME_MODE_SINGLE) {
        gp::MasterDataRes data;
        int key = 1;
        auto character = [&](proto::CharacterCode code, std::int32_t skillNo) {
            gp::CharacterBaseData c;
            c.set_charactercode(static_cast<gp::CharacterCode>(code));
            // Adventure and versus play use the same skill number for each character, so the same
            // rows can be set up in either mode. The doctor's number 0 matches no row, which keeps
            // doctor skills out of these tests.
            c.set_adventureskill(skillNo);
            c.set_multiskill(skillNo);
            c.set_adventuresp(skillNo);
            (*data.mutable_characterbasedata())[key++] = c;
        };
        character(kDoctor, 0);
        character(kFirst, 21);
        character(kSecond, 22);
        // The index runs on across both assistants. Starting again at 1 for the second one would
        // overwrite the first one's rows in the map.
        int idx = 1;
        auto rows = [&](const std::vector<RowSpec>& specs, std::int32_t skillNo) {
            for (const RowSpec& s : specs) {
                gp::SkillBaseData row = SpecRow(s);
                row.set_idx(idx);
                row.set_skillno(skillNo);
                row.set_level(1);
                (*data.mutable_skillbasedata())[idx++] = row;
            }
        };
        rows(first, 21);
        rows(second, 22);
        master.SaveMaster(data);
        for (auto code : {kDoctor, kFirst, kSecond}) player.ranks[code] = 1;
        player.Equip(mode, {kDoctor, kFirst, kSecond});
        playInfo->gameMode.SetValue(mode);
        // The characters are set in the play info as well as in the player's equipment, since both
        // are part of what the set-up works from.
        playInfo->User[0].characterInfo[0].characterCode.SetValue(kDoctor);
        playInfo->User[0].characterInfo[1].characterCode.SetValue(kFirst);
        playInfo->User[0].characterInfo[2].characterCode.SetValue(kSecond);
    }

    // A stage of the play type and map type, the manager set up on it.
    void ReadyStage(std::int32_t playType, proto::GameMapType mapType = proto::GAME_MAP_TYPE_STAGE,
                    std::vector<std::string> rows = {"...", "R.B"}) {
        // The width is taken from the first row, so the list must not be empty and its rows should
        // be equally long.
        test::StageMapBuilder map(static_cast<std::int32_t>(rows.front().size()),
                                  static_cast<std::int32_t>(rows.size()));
        map.Rows(rows).Type(mapType, 1);
        // The tests use play type 1 for a time stage, 2 for a pill stage and 0 in versus play.
        map.Rule().playType = playType;
        ReadyMap(map.Build());
    }

    // The messages sent since the last ClearSent.
    void ClearSent() { sentFrom = server.Sent().size(); }
    // Messages are counted from the last mark and not from the start, so those sent during set-up
    // do not disturb a test.
    std::size_t SentCount() const { return server.Sent().size() - sentFrom; }
    template <class T>
    std::vector<T> SentOf() {
        // Messages of other types are passed over, and the ones returned keep the order in which
        // they were sent.
        std::vector<T> out;
        for (std::size_t i = sentFrom; i < server.Sent().size(); ++i)
            if (auto sig = server.Sent()[i].template As<T>()) out.push_back(*sig);
        return out;
    }
    int SupporterSounds() const {
        int n = 0;
        for (const auto& r : sound.requests) n += r.key == SOUND_GAME_PUX::Skill_Supporter_Active ? 1 : 0;
        return n;
    }
    CharacterInfo& Main() { return playInfo->User[0].characterInfo[0]; }

    std::unique_ptr<PooledBoardEffects> pooled;
    std::size_t sentFrom = 0;
    RecordingVersusSkillWidgets widgets;
    int fullGainShown = 0;
    std::vector<std::pair<proto::CharacterCode, std::int32_t>> applied;
};

// ---- The chance rule ----

TEST_F(SkillAssistantTest, AChanceRollReseedsFromTheClockAndAnEngineDraw) {
    ReadyStage(2);
    Frames(37);  // the clock away from 0
    // The clock is read once before the loop. No frames run inside it, so each roll sees the same
    // time and the expected seed can be worked out here.
    const double now = engine::Engine::Instance().time().realtimeSinceStartup();
    for (std::int32_t draw : {0, 12345, 99999999}) {
        SCOPED_TRACE(draw);
        Draws({draw});
        bounds.clear();
        const auto row = SpecRow({.code = 10007, .conditionType = 3, .conditionValue = 50});
        const bool fired = manager->CalcConditionValue(&row);
        ASSERT_EQ(bounds, std::vector<std::int32_t>{2147483647}) << "one draw in [0, 2147483647)";
        // Clock and draw are added as floats and then cut to an integer, so large draws lose
        // precision: 99999999 is stored as 100000000, and adding a clock of less than 4 s leaves
        // it there. The test has to do its sum the same way to reach the same seed.
        const auto seed = static_cast<std::int32_t>(static_cast<float>(now) + static_cast<float>(draw));
        EXPECT_EQ(manager->ConditionRand().Seed(), seed);
        EXPECT_EQ(manager->ConditionRand().RandCount(), 1) << "one roll after the reseed";
        // A second generator with the same seed gives the same first roll. A roll from 0 to 99
        // passes when it is below the condition value, here 50.
        PuxRand same;
        same.Seed(seed);
        EXPECT_EQ(fired, same.Range(0, 100) < 50);
    }
    // A draw near the top passes the int32 range as a float sum: saturated.
    Draws({2147483646});
    const auto row = SpecRow({.code = 10007, .conditionType = 3, .conditionValue = 50});
    manager->CalcConditionValue(&row);
    // As a float the draw 2147483646 becomes 2147483648, one past the int32 maximum. The seed is
    // held at 2147483647, because converting the larger value would be undefined.
    EXPECT_EQ(manager->ConditionRand().Seed(), std::numeric_limits<std::int32_t>::max());
}

TEST_F(SkillAssistantTest, TheChanceRuleByValueTypeAndValue) {
    ReadyStage(2);
    struct Case {
        const char* name;
        std::int32_t type, value;
        bool fires;
        bool draws;
    };
    // Types 0 and 1 ignore their value and take no random draw. For type 3 the roll lies between 0
    // and 99, so a chance of 0 can never be met and one of 100 always is.
    const Case cases[] = {
        {"type 0 always fires, even at 0", 0, 0, true, false},
        {"type 1 always fires", 1, -5, true, false},
        {"chance 0 never fires", 3, 0, false, true},
        {"chance 100 always fires", 3, 100, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::int32_t draw : {0, 7, 1000003, 2000000000}) {
            Draws({draw});
            bounds.clear();
            const auto row = SpecRow({.code = 10007, .conditionType = c.type, .conditionValue = c.value});
            EXPECT_EQ(manager->CalcConditionValue(&row), c.fires) << draw;
            // The recorded bounds show whether a random number was asked for at all, which the
            // result alone would not tell for chances of 0 and 100.
            EXPECT_EQ(!bounds.empty(), c.draws);
        }
    }
    EXPECT_FALSE(manager->CalcConditionValue(nullptr)) << "no row";
}

// ---- Single-play start ----

TEST_F(SkillAssistantTest, TheStartAppliesPlainRowsAndListsThosePassed) {
    // One row stands for each path. The 10002 row has no invoke type and applies at once, as does
    // 10010 with type 2. The 10006 row, type 1, is listed but held back. The 10007 row has a
    // chance of 0 and drops out.
    Characters({{.code = 10002, .value = 15.0f}, {.code = 10006, .value = 2.0f, .invoke = 1},
                {.code = 10007, .value = 9.0f, .invoke = 3, .conditionType = 3, .conditionValue = 0}},
               {{.code = 10010, .value = 4.0f, .invoke = 2}});
    ReadyStage(2);
    // Plain rows (invoke neither 1 nor 3) at once; GameStart waits for the directing.
    EXPECT_FLOAT_EQ(manager->SkillValues().gainScoreAddPercent_Skill, 15.0f);
    EXPECT_EQ(manager->SkillValues().gainLastBonusScoreAddValue_Skill, 4);
    EXPECT_EQ(manager->SkillValues().gainScoreAddValue_Skill, 0);
    const auto& listed = manager->ListSubSkillApplyData();
    ASSERT_EQ(listed.size(), 3u) << "the failed chance row is not listed";
    EXPECT_EQ(listed[0].characterCode, kFirst);
    EXPECT_EQ(listed[0].skillData.rewardtype(), 10002);
    EXPECT_EQ(listed[1].skillData.rewardtype(), 10006);
    EXPECT_EQ(listed[2].characterCode, kSecond);
    // The first assistant has two listed rows but a count of 1: a row counts when it is applied,
    // and 10006 still waits for the directing.
    EXPECT_EQ(playInfo->subSkillActiveCount1, 1);
    EXPECT_EQ(playInfo->subSkillActiveCount2, 1);

    // A new game resets the modifiers and lists before its own start.
    playInfo->gameMode.SetValue(proto::GAME_MODE_MULTI);
    // The same manager is set up a second time, now in versus mode, so a value or list entry left
    // from the first game would show.
    manager->InitSkill();
    EXPECT_FLOAT_EQ(manager->SkillValues().gainScoreAddPercent_Skill, 0.0f);
    EXPECT_TRUE(manager->ListSubSkillApplyData().empty()) << "versus takes its assistants from the server";
}

// ---- Start directing ----

TEST_F(SkillAssistantTest, TheDirectingAppliesGameStartRowsHalfASecondApart) {
    Characters({{.code = 10006, .value = 2.0f, .invoke = 1}, {.code = 10002, .value = 5.0f}},
               {{.code = 10007, .value = 100.0f, .invoke = 1}});
    ReadyStage(2);
    playInfo->User[0].moveCountLimit.SetValue(10);
    // The stage's set-up has already applied the plain 10002 row, so the record is cleared to
    // leave just what the directing does.
    applied.clear();
    std::vector<std::int32_t> limitEffects;
    std::function<void(const PuxSkillManager::SkillInfo&)> onLimit = [&](const PuxSkillManager::SkillInfo& row) {
        limitEffects.push_back(row.skillData.rewardtype());
    };
    // The first row is applied as soon as the task starts, before a frame has run: the state
    // changes and the limit goes from 10 to 12 within this call.
    manager->StartTask(manager->SubCharacterSkillDirecting(onLimit));
    EXPECT_EQ(playInfo->gameState.Value(), GameState::SubCharacterSkill);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0], std::make_pair(kFirst, 10006));
    EXPECT_EQ(playInfo->User[0].moveCountLimit.Value(), 12);
    EXPECT_EQ(limitEffects, std::vector<std::int32_t>{10006}) << "10006 on a pill stage shows the extra count";

    Frames(24);  // 0.48 s
    EXPECT_EQ(applied.size(), 1u);
    Frames(2);  // 0.52 s
    ASSERT_EQ(applied.size(), 2u) << "the plain row is not applied again";
    EXPECT_EQ(applied[1], std::make_pair(kSecond, 10007));
    EXPECT_EQ(manager->SkillValues().gainScoreAddValue_Skill, 100);
    // The second row comes at 0.5 s. Another 0.5 s and then 0.1 s follow, so the countdown is due
    // at 1.1 s. The frames so far, 24 + 2 + 28 = 54, stop at 1.08 s, and two more reach 1.12 s.
    Frames(28);  // 1.08 s: 0.5 s after the last row and 0.1 s more still to come
    EXPECT_EQ(playInfo->gameState.Value(), GameState::SubCharacterSkill);
    Frames(2);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::CountDown);
}

TEST_F(SkillAssistantTest, TheDirectingIsSkippedOnTutorialMapsAndWithoutRows) {
    struct Case {
        const char* name;
        proto::GameMapType mapType;
        bool withRows;
    };
    const Case cases[] = {
        // First: the master data keeps the rows once saved.
        {"no listed rows", proto::GAME_MAP_TYPE_STAGE, false},
        {"tutorial map", proto::GAME_MAP_TYPE_TUTORIAL, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.withRows)
            Characters({{.code = 10007, .value = 3.0f, .invoke = 1}}, {});
        else
            Characters({}, {});
        ReadyStage(2, c.mapType);
        applied.clear();
        std::vector<GameState> states;
        // Each state change is recorded, because a short visit to the directing state would not
        // show in the final value.
        auto sub = playInfo->gameState.Subscribe([&](GameState s) { states.push_back(s); });
        manager->StartTask(manager->SubCharacterSkillDirecting());
        // Four frames are 0.08 s and six are 0.12 s, one count on each side of the 0.1 s wait that
        // remains even when there is nothing to direct.
        Frames(4);
        EXPECT_TRUE(applied.empty());
        EXPECT_EQ(playInfo->gameState.Value(), GameState::Play) << "not before 0.1 s";
        Frames(2);
        EXPECT_EQ(playInfo->gameState.Value(), GameState::CountDown);
        EXPECT_EQ(std::count(states.begin(), states.end(), GameState::SubCharacterSkill), 0);
        sub.Dispose();
    }
}

// ---- Check points ----

TEST_F(SkillAssistantTest, CheckPillAddFiresAfterTheLaunchThatLeavesItsValueOnce) {
    Characters({{.code = 10033, .value = 5.0f, .invoke = 3}, {.code = 10031, .invoke = 3},
                {.code = 10033, .value = 9.0f, .invoke = 3}},
               {});
    ReadyStage(2, proto::GAME_MAP_TYPE_STAGE, {"RBYRB", "BYRBY", ".....", ".....", ".....", "....."});
    // The count goes 7, 6, 5 over two launches. At 6 no row matches; at 5 the first row fires and
    // adds its 5, which gives 10. The value is compared with what is left after the launch, not
    // before it.
    playInfo->User[0].moveCountLimit.SetValue(7);
    ASSERT_NE(WaitForSpawn(), nullptr);
    ASSERT_TRUE(board->LaunchPill());  // 6 left
    EXPECT_TRUE(applied.empty());
    // The frames give the launched pill time to settle before the next one is waited for.
    Frames(60);
    ASSERT_NE(WaitForSpawn(), nullptr);
    ASSERT_TRUE(board->LaunchPill());  // 5 left: fires, adds 5
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(playInfo->User[0].moveCountLimit.Value(), 10);
    const auto sent = SentOf<proto::SkillSubSigC>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].rewardtype(), 10033);
    EXPECT_EQ(sent[0].rewardvalue(), 5);
    EXPECT_EQ(SupporterSounds(), 1);
    EXPECT_EQ(manager->ListTriggeredSubCharacter(), std::vector<proto::CharacterCode>{kFirst});

    // The character has had its in-play skill: neither its 9-row nor its
    // 10031 fires any more this game.
    Frames(60);
    ASSERT_NE(WaitForSpawn(), nullptr);
    ASSERT_TRUE(board->LaunchPill());  // 9 left
    // The third launch went from 10 to 9, which matches the third row, and this asks for 10031 by
    // hand. Both belong to the assistant that has already fired, so neither may run.
    EXPECT_FALSE(manager->ActiveSubCharacterSkill_InGamePlay(10031));
    EXPECT_EQ(applied.size(), 1u);
    EXPECT_EQ(playInfo->User[0].moveCountLimit.Value(), 9);
}

TEST_F(SkillAssistantTest, EndCheckPillAddSkipsThePillOverOnce) {
    Characters({}, {{.code = 10034, .value = 3.0f, .invoke = 3}});
    ReadyStage(2);
    // No pill may be in hand when the end of play is checked, so the test makes sure of that
    // before it sets the count to 0.
    ASSERT_EQ(board->SpawnBlockObj(), nullptr);
    playInfo->User[0].moveCountLimit.SetValue(0);
    board->SetLastMovingCheck(true);
    board->PillOverCheck(0.6f);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Play) << "the skill fired: play goes on";
    EXPECT_EQ(playInfo->User[0].moveCountLimit.Value(), 3);
    EXPECT_EQ(playInfo->subSkillActiveCount2, 1);

    // The same two calls are made again, so the spent skill is what differs. The count stands at 3
    // now, yet the game ends: the check does not look at the remaining capsules.
    board->SetLastMovingCheck(true);
    board->PillOverCheck(0.6f);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Finish);
    EXPECT_EQ(playInfo->gameEndType.Value(), proto::GAME_END_TYPE_PILLOVER);
}

TEST_F(SkillAssistantTest, AGameIngRowThatFailedAtTheStartRollsAgainAtItsCheckPoint) {
    Characters({{.code = 10034, .value = 2.0f, .invoke = 3, .conditionType = 3, .conditionValue = 50}}, {});
    // The clock stands still between the rolls: a draw that fails and one
    // that passes, by the rule's own seed.
    const double now = engine::Engine::Instance().time().realtimeSinceStartup();
    auto passes = [now](std::int32_t draw) {
        PuxRand r;
        r.Seed(static_cast<std::int32_t>(static_cast<float>(now) + static_cast<float>(draw)));
        return r.Range(0, 100) < 50;
    };
    std::optional<std::int32_t> fail, pass;
    // Draws are tried in steps of 128 until one passes and one fails. Each try overwrites the
    // optional for its own result, so the last draw found of each kind is kept.
    for (std::int32_t d = 0; d < 4096 && (!fail || !pass); d += 128) (passes(d) ? pass : fail) = d;
    ASSERT_TRUE(fail && pass);
    Draws({*fail});
    // The set-up rolls with the failing draw, so the row is not listed. It has to stay available
    // for its check point all the same, where the passing draw lets it fire.
    ReadyStage(2);
    EXPECT_TRUE(manager->ListSubSkillApplyData().empty()) << "failed at the start";
    Draws({*pass});
    EXPECT_TRUE(manager->ActiveSubCharacterSkill_InGamePlay(10034));
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0], std::make_pair(kFirst, 10034));
}

TEST_F(SkillAssistantTest, CheckPointsAnswerOnlyInSinglePlay) {
    Characters({{.code = 10034, .value = 2.0f, .invoke = 3}}, {});
    ReadyStage(2);
    playInfo->SetGameState(GameState::Pause);
    EXPECT_FALSE(manager->ActiveSubCharacterSkill_InGamePlay(10034)) << "not in play";
    playInfo->SetGameState(GameState::Play);
    // The mode changes after the set-up, so the row is loaded and would fire in single play. The
    // refusal comes from the mode at the moment of asking.
    playInfo->gameMode.SetValue(proto::GAME_MODE_MULTI);
    EXPECT_FALSE(manager->ActiveSubCharacterSkill_InGamePlay(10034)) << "versus: the server decides";
    EXPECT_TRUE(applied.empty());
}

// ---- The effect table ----

TEST_F(SkillAssistantTest, TheEffectTableChangesItsValueAndPlaysItsSound) {
    struct Case {
        const char* name;
        RowSpec row;
        std::int32_t playType;
        // Each check runs after its row has been applied and reads the live objects, which is why
        // the lambdas capture by reference.
        std::function<void()> check;
        bool sound;
    };
    const PuxBoardSkillValues& values = manager->SkillValues();
    const Case cases[] = {
        {"10015 on a time stage adds whole seconds", {.code = 10015, .value = 1.0f, .time = 10.7f}, 1,
         [&] {
             // The row's time of 10.7 s is cut to 10 whole seconds, or 10000 ms. The server is
             // told the same 10, so both sides add an equal amount.
             EXPECT_EQ(playInfo->gameTime, 60000 + 10000);
             const auto sent = SentOf<proto::SkillSubSigC>();
             ASSERT_EQ(sent.size(), 1u);
             EXPECT_EQ(sent[0].rewardtype(), 10015);
             EXPECT_EQ(sent[0].rewardvalue(), 10);
         },
         true},
        {"10015 off a time stage does nothing", {.code = 10015, .time = 10.7f}, 2,
         [&] {
             EXPECT_EQ(playInfo->gameTime, 60000);
             EXPECT_TRUE(SentOf<proto::SkillSubSigC>().empty());
         },
         false},
        {"10016 adds max(v - 1, 0)", {.code = 10016, .value = 2.5f}, 2,
         [&] {
             // The row's value works as a factor with 1 as neutral: 2.5 adds 1.5, while 0.5 would
             // give -0.5 and is held at 0 in the next case.
             EXPECT_FLOAT_EQ(values.pillSpeedDown_Skill, 1.5f);
             EXPECT_FLOAT_EQ(board->gameLogic.Services().PillSpeedDownSkill(), 1.5f) << "the rules read it";
         },
         false},
        {"10016 of 0.5 adds nothing", {.code = 10016, .value = 0.5f}, 2,
         [&] { EXPECT_FLOAT_EQ(values.pillSpeedDown_Skill, 0.0f); }, false},
        {"10013 adds to the regeneration count", {.code = 10013, .value = 3.9f}, 2,
         [&] { EXPECT_EQ(board->gameLogic.Services().BonusRegenCountValue(), 3); }, false},
        {"10023 adds at colour code 5", {.code = 10023, .value = 40.0f}, 2,
         [&] {
             // The score value is stored under the colour's number, so the check also makes sure
             // that the entry for purple stays untouched.
             EXPECT_FLOAT_EQ(values.bonusScoreValueOfVirus[5], 40.0f);
             EXPECT_FLOAT_EQ(values.bonusScoreValueOfVirus[proto::COLOR_TYPE_PURPLE], 0.0f);
         },
         true},
        {"10012 shortens the SP interval", {.code = 10012, .value = 0.25f}, 2,
         [&] { EXPECT_FLOAT_EQ(values.spRecoverTimeValue, 0.25f); }, true},
        {"10011 lowers the SP maximum", {.code = 10011, .value = 20.0f}, 2,
         [&] { EXPECT_FLOAT_EQ(Main().maxSp.Value(), 80.0f); }, true},
        {"10027 fills the gauge and shows the full gain", {.code = 10027}, 2,
         [&] {
             // The gauge goes from 50 to the maximum of 100, and the button's full display is
             // asked for once through the services.
             EXPECT_FLOAT_EQ(Main().sp.Value(), 100.0f);
             EXPECT_EQ(fullGainShown, 1);
         },
         true},
        {"10032 at half sets half", {.code = 10032}, 2,
         [&] { EXPECT_FLOAT_EQ(Main().sp.Value(), 50.0f); }, true},
        {"10006 adds capsules and tells the server", {.code = 10006, .value = 4.0f}, 2,
         [&] {
             EXPECT_EQ(playInfo->User[0].moveCountLimit.Value(), 14);
             ASSERT_EQ(SentOf<proto::SkillSubSigC>().size(), 1u);
         },
         true},
        {"10001 has no effect on the client", {.code = 10001, .value = 4.0f}, 2,
         [&] { EXPECT_FLOAT_EQ(values.gainScoreAddPercent_Skill, 0.0f); }, false},
        {"30035 shortens the warning time", {.code = 30035, .value = 20.0f}, 2,
         [&] { EXPECT_FLOAT_EQ(widgets.warningTime, 8.0f); }, false},
        {"30015 owes a rainbow pill", {.code = 30015}, 2,
         [&] {
             EXPECT_EQ(manager->Counters().rainbowSpawnCount, 1);
             EXPECT_EQ(widgets.calls, std::vector<std::string>{"ShowRainbowCreationEffect"});
         },
         true},
        {"30003 fills the own attack gauge", {.code = 30003}, 2,
         [&] {
             EXPECT_EQ(widgets.calls, std::vector<std::string>{"ActiveSubSkillAttackFullGauge"});
         },
         true},
        {"30014 shows the gauge decrease", {.code = 30014}, 2,
         [&] {
             EXPECT_EQ(widgets.calls, std::vector<std::string>{"ActiveSubSkillAttakGaugeDecrease"});
         },
         false},
    };
    Characters({}, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh stage for each case resets the manager's skill values, so amounts from earlier
        // cases do not add up.
        ReadyStage(c.playType);
        // These values are set after ReadyStage so that the set-up cannot replace them. A gauge of
        // 50 out of 100 is exactly half, the limit case for 10032.
        Main().maxSp.SetValue(100.0f);
        Main().sp.SetValue(50.0f);
        playInfo->gameTime = 60000;
        playInfo->User[0].moveCountLimit.SetValue(10);
        ClearSent();
        sound.requests.clear();
        widgets.calls.clear();
        // From this 10 the 30035 case expects 8: its value of 20 works as a percentage and takes
        // off a fifth.
        widgets.warningTime = 10.0f;
        fullGainShown = 0;
        // The row is applied directly, without the chance rule or a check point, so the effect
        // table alone decides the result.
        manager->SetSubCharacterSkill(kFirst, SpecRow(c.row));
        c.check();
        EXPECT_EQ(SupporterSounds(), c.sound ? 1 : 0);
    }
}

TEST_F(SkillAssistantTest, SetsKeepTheLastValueAndAddsAccumulate) {
    Characters({}, {});
    ReadyStage(2);
    Main().maxSp.SetValue(100.0f);
    // Two different values in a row tell setting from adding: 30 then 12 leaves 12 for 10028,
    // while 10019 below ends at 30 + 12 = 42.
    for (float v : {30.0f, 12.0f}) manager->SetSubCharacterSkill(kFirst, SpecRow({.code = 10028, .value = v}));
    EXPECT_FLOAT_EQ(manager->SkillValues().bonusSkillGaugePercentOfVirus[1], 12.0f) << "10028 sets";
    for (float v : {30.0f, 12.0f}) manager->SetSubCharacterSkill(kFirst, SpecRow({.code = 10019, .value = v}));
    EXPECT_FLOAT_EQ(manager->SkillValues().bonusScoreValueOfVirus[1], 42.0f) << "10019 adds";
    // 10032 above half: only the sound.
    Main().sp.SetValue(51.0f);
    sound.requests.clear();
    manager->SetSubCharacterSkill(kFirst, SpecRow({.code = 10032}));
    EXPECT_FLOAT_EQ(Main().sp.Value(), 51.0f);
    EXPECT_EQ(SupporterSounds(), 1);
    // Counters by slot; an unequipped character counts in neither.
    EXPECT_EQ(playInfo->subSkillActiveCount1, 5);
    // The 5 so far are two uses of 10028, two of 10019 and one of 10032. The 10001 row changes
    // nothing on the client and is counted all the same.
    manager->SetSubCharacterSkill(kSecond, SpecRow({.code = 10001}));
    manager->SetSubCharacterSkill(proto::CHARACTER_CODE_SUB_09, SpecRow({.code = 10001}));
    EXPECT_EQ(playInfo->subSkillActiveCount1, 5);
    EXPECT_EQ(playInfo->subSkillActiveCount2, 1);
}

TEST_F(SkillAssistantTest, MadeRainbowPillTurnsTheNextPillRainbow) {
    Characters({}, {});
    ReadyStage(2);
    playInfo->User[0].moveCountLimit.SetValue(10);
    // The test waits for a pill in hand first, so that the next pill, the one the skill changes,
    // exists as well.
    ASSERT_NE(WaitForSpawn(), nullptr);
    PuxGameBaseObj* next = board->NextBlockObj();
    ASSERT_NE(next, nullptr);
    sound.requests.clear();
    manager->SetSubCharacterSkill(kFirst, SpecRow({.code = 10031}));
    ASSERT_NE(next->Block(), nullptr);
    EXPECT_EQ(next->Block()->Type(), proto::BLOCK_TYPE_PILL_TWO);
    EXPECT_EQ(next->Block()->blockData.colorType1, proto::COLOR_TYPE_RAINBOW);
    EXPECT_EQ(next->Block()->blockData.colorType2, proto::COLOR_TYPE_RAINBOW);
    EXPECT_FLOAT_EQ(next->transform().localScale.x, 0.37f);
    EXPECT_FLOAT_EQ(next->transform().localScale.z, 0.0f);
    EXPECT_EQ(SupporterSounds(), 1);
}

TEST_F(SkillAssistantTest, RemoveVirusBreaksUpToItsCountOfViruses) {
    Characters({}, {});
    ReadyStage(2, proto::GAME_MAP_TYPE_STAGE, {"RRB", "BRB"});
    // Two viruses are to be picked, so two draws are supplied, which fixes the choice.
    Draws({0, 0});
    started.clear();
    manager->SetSubCharacterSkill(kFirst, SpecRow({.code = 10018, .value = 2.0f}));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].task, "BreakBlock");
    EXPECT_EQ(started[0].num, 2);
    EXPECT_EQ(started[0].character, kFirst);
    EXPECT_EQ(started[0].rewardType, 10019) << "the break's code is the red-virus score code";
    std::size_t broken = 0;
    // The broken cells may be spread over several records, so their sizes are added up. No frame
    // has run yet, and the records are there already.
    for (const auto& r : SkillRecords()) {
        broken += r->data.size();
        EXPECT_EQ(r->breakTypeIdx, 10019);
    }
    EXPECT_EQ(broken, 2u) << "the break is queued at once (no wait)";
    Frames(10);
    // The board began with six viruses in its two rows; two broken leave four.
    EXPECT_EQ(board->FindDisplayVirusCount(), 4);
}

// ---- Versus ----

class SkillAssistantVersusTest : public SkillAssistantTest {
protected:
    void ReadyVersus() {
        Characters({}, {}, proto::GAME_MODE_MULTI);
        // The own user number has to be known, because the server's signals name the user they are
        // meant for.
        playInfo->User[0].userNo.SetValue(77);
        ReadyStage(0, proto::GAME_MAP_TYPE_MULTI, {"RRB", "BRB", "RBR"});
        // The mark is set last, so that messages sent while the stage is made are left out of the
        // tests' counts.
        ClearSent();
    }
    static std::vector<proto::Position> At(std::initializer_list<std::pair<int, int>> cells) {
        std::vector<proto::Position> out;
        for (auto [x, y] : cells) {
            proto::Position p;
            p.set_posx(x);
            p.set_posy(y);
            out.push_back(p);
        }
        return out;
    }
    proto::BlockType TypeAt(int x, int y) {
        const BlockPtr b = BlockAt(x, y);
        // An empty cell has no block to ask and is reported as NONE, so a test can compare any
        // cell without a null check.
        return b ? b->Type() : proto::BLOCK_TYPE_NONE;
    }
};

TEST_F(SkillAssistantVersusTest, MadeBlocksChangeTheCellsAndReportThemWhileConnected) {
    ReadyVersus();
    const auto cells = At({{0, 0}, {2, 1}});
    manager->SetSubCharacterSkill(kFirst, SpecRow({.code = 30026}), &cells);
    EXPECT_EQ(TypeAt(0, 0), proto::BLOCK_TYPE_HELP_SHELL);
    EXPECT_EQ(TypeAt(2, 1), proto::BLOCK_TYPE_HELP_SHELL);
    auto sent = SentOf<proto::MultiGameSkillSigC1_3_5>();
    ASSERT_EQ(sent.size(), 1u);
    // Replacing existing blocks is marked as a change and not as an addition, and both cells go
    // out in one message instead of one each.
    EXPECT_TRUE(sent[0].ischagne());
    EXPECT_FALSE(sent[0].isadd());
    EXPECT_EQ(sent[0].charactercode(), kFirst);
    EXPECT_EQ(sent[0].afterblocklist_size(), 2);

    // The link down: the board still changes, nothing is sent.
    connection.connected = false;
    // The connection alone differs from the first use, so the silence that follows is due to the
    // missing link and not to the other skill code.
    ClearSent();
    const auto more = At({{1, 2}});
    manager->SetSubCharacterSkill(kFirst, SpecRow({.code = 30030}), &more);
    EXPECT_EQ(TypeAt(1, 2), proto::BLOCK_TYPE_HELP_MUSHROOM);
    EXPECT_TRUE(SentOf<proto::MultiGameSkillSigC1_3_5>().empty());
}

TEST_F(SkillAssistantVersusTest, QueuedMadeBlocksWaitForTheNextNewLines) {
    ReadyVersus();
    const auto none = At({});
    // The position list is present but empty. It must not leave an entry behind that would later
    // be worked through with the next lines.
    manager->SetSubCharacterSkill(kFirst, SpecRow({.code = 30028}), &none);
    EXPECT_TRUE(manager->listRegenChangeBlockPos.empty()) << "no positions, nothing queued";
    const auto cells = At({{1, 2}});
    manager->SetSubCharacterSkill(kFirst, SpecRow({.code = 30023}), &cells);
    ASSERT_EQ(manager->listRegenChangeBlockPos.size(), 1u);
    EXPECT_EQ(TypeAt(1, 2), proto::BLOCK_TYPE_VIRUS) << "waits for the lines";
    EXPECT_TRUE(SentOf<proto::MultiGameSkillSigC1_3_5>().empty());
}

// The kept cells name rows of the incoming lines as if they stood at the
// top; the lines come in below the wall rows there, so the rows are lowered
// by the wall rows, not by the lines (which only tells them apart when the
// two counts differ).
struct QueuedMadeBlockCase {
    const char* name;
    std::vector<std::string> rows;  // top down
    int lines;
    std::vector<std::pair<int, int>> kept;
    std::vector<std::pair<int, int>> shells;  // where the shells stand after the lines
};
// GoogleTest looks for this function in the type's own namespace and uses it to print the
// parameter; without it a failure would show the struct as raw bytes.
void PrintTo(const QueuedMadeBlockCase& c, std::ostream* out) { *out << c.name; }

class QueuedMadeBlockTest : public SkillAssistantVersusTest,
                            public ::testing::WithParamInterface<QueuedMadeBlockCase> {};

TEST_P(QueuedMadeBlockTest, TheShellsLandOnTheNewLinesBelowTheWallRows) {
    const QueuedMadeBlockCase& c = GetParam();
    // ReadyVersus is not used because it fixes the board, and here each case brings its own rows.
    Characters({}, {}, proto::GAME_MODE_MULTI);
    playInfo->User[0].userNo.SetValue(77);
    ReadyStage(0, proto::GAME_MAP_TYPE_MULTI, c.rows);
    ClearSent();
    std::vector<proto::Position> kept;
    for (auto [x, y] : c.kept) kept.push_back(At({{x, y}})[0]);
    manager->SetSubCharacterSkill(kFirst, SpecRow({.code = 30023}), &kept);

    proto::GameNewLineSig lines;
    // The board is three cells wide, so each new line takes three entries.
    for (int i = 0; i < 3 * c.lines; ++i) {
        auto* b = lines.add_newlines();
        b->set_blocktype(proto::BLOCK_TYPE_VIRUS);
        // No starting board contains yellow, so the colour marks the blocks that came in with the
        // new lines.
        b->set_colortype1(proto::COLOR_TYPE_YELLOW);
        b->set_hp(1);
    }
    board->OnGameNewLineSig(lines);
    EXPECT_TRUE(manager->listRegenChangeBlockPos.empty());
    std::vector<std::pair<int, int>> shells;
    // Cells are visited row by row from y = 0 and from left to right within a row. The expected
    // shells of each case have to be listed in that order.
    for (int y = 0; y < static_cast<int>(c.rows.size()); ++y)
        for (int x = 0; x < 3; ++x)
            if (TypeAt(x, y) == proto::BLOCK_TYPE_HELP_SHELL) shells.emplace_back(x, y);
    EXPECT_EQ(shells, c.shells);
    // Each shell took the place of a block of the new lines (the yellow ones).
    const auto sent = SentOf<proto::MultiGameSkillSigC1_3_5>();
    ASSERT_EQ(sent.size(), 1u);
    std::vector<std::pair<int, int>> reported;
    for (const auto& before : sent[0].beforeblocklist()) {
        EXPECT_EQ(before.colortype1(), proto::COLOR_TYPE_YELLOW);
        reported.emplace_back(before.posx(), before.posy());
    }
    // The message may list its cells in another order, so they are sorted by row and then by
    // column to match the scan above.
    std::sort(reported.begin(), reported.end(),
              [](const auto& a, const auto& b) { return std::tie(a.second, a.first) < std::tie(b.second, b.first); });
    EXPECT_EQ(reported, c.shells);
}

// In the second case the kept rows 3 and 2 drop by one wall row to 2 and 1; lowering by the two
// lines would give 1 and 0. In the third, row 4 drops by two wall rows to 2, where lowering by the
// one line would give 3. Names must be unique and made of letters and digits, since they become
// part of the test names.
INSTANTIATE_TEST_SUITE_P(
    WallRows, QueuedMadeBlockTest,
    ::testing::Values(
        // No walls: the line takes the top row, where the kept cell is.
        QueuedMadeBlockCase{"NoWalls", {"RBR", "...", "..."}, 1, {{1, 2}}, {{1, 2}}},
        // One wall row over two lines: the lines take rows 2 and 1.
        QueuedMadeBlockCase{"OneWallRowTwoLines", {"###", "RBR", "...", "..."}, 2, {{1, 3}, {0, 2}}, {{0, 1}, {1, 2}}},
        // Two wall rows over one line: the line takes row 2.
        QueuedMadeBlockCase{"TwoWallRowsOneLine", {"###", "###", "RBR", "...", "..."}, 1, {{1, 4}}, {{1, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkillAssistantVersusTest, TheVersusStartAndTheServerSignalApplyTheOwnUsersRows) {
    ReadyVersus();
    proto::MultiSkillInfo entry;
    entry.set_characterslot(1);
    entry.set_charactercode(kFirst);
    *entry.mutable_skillbasedata() = SpecRow({.code = 30027});
    *entry.add_position() = At({{0, 1}})[0];
    playInfo->User[0].multiGameStartApplySubSkill = {entry};
    // The opponent's list holds two entries, so applying it by mistake would raise the count above
    // 1.
    playInfo->User[1].multiGameStartApplySubSkill = {entry, entry};
    manager->ApplyMultiGameStartSubSkill();
    EXPECT_EQ(TypeAt(0, 1), proto::BLOCK_TYPE_HELP_FLOWER);
    EXPECT_EQ(playInfo->subSkillActiveCount1, 1) << "the own user's entries only";

    proto::SkillSubSigS signal;
    // User 78 is not the own user 77. The signal must be refused without touching the board or
    // sending an answer.
    signal.set_userno(78);
    signal.set_characterslot(2);
    *signal.add_skillbasedata() = SpecRow({.code = 30016});
    *signal.add_pos() = At({{2, 2}})[0];
    ClearSent();
    EXPECT_FALSE(manager->ApplySkillSubSig(signal)) << "the opponent's signal";
    EXPECT_EQ(SentCount(), 0u);

    // The signal that was refused is used again with the own number, so the user number is what
    // made the difference.
    signal.set_userno(77);
    *signal.add_skillbasedata() = SpecRow({.code = 30008, .value = 2.0f});
    // Both rows are applied although the signal carries a single position: the first row changes
    // the block at that cell, and the second raises a counter and needs no cell.
    EXPECT_TRUE(manager->ApplySkillSubSig(signal));
    EXPECT_EQ(TypeAt(2, 2), proto::BLOCK_TYPE_HELP_RANDOM);
    EXPECT_EQ(manager->Counters().samePillColorCount, 2);
    EXPECT_EQ(playInfo->subSkillActiveCount2, 2);
    const auto used = SentOf<proto::MultiGameSkillUsedSigC>();
    // Two rows were applied but one message goes out, so use is reported once per signal.
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0].rewardtype(), 30016) << "the first row's code";
}

}  // namespace
}  // namespace tavor::testing
