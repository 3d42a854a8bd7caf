// What the board controller shows and plays while it drains, with the
// shipped piece views: break effects by particle name through the effects
// door, skill break and shell sounds through the sound door, the slide of a
// new line, and the order of the checks of each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/master/GlobalTable.h"
#include "board/game/PlayFieldFixture.h"
#include "rules/PuxSoundNames.h"

namespace tavor::testing {
namespace {

using BREAK = PuxUpdateBreak::BREAK_TYPE;

class FeedbackTest : public PlayFieldTest {
protected:
    PuxGameLogic& Logic() { return board->gameLogic; }
    BlockPtr BlockAt(int x, int y) { return Logic().MainCellData.At(x, y).block; }
    PuxGameBaseObj* ViewAt(int x, int y) {
        const BlockPtr b = BlockAt(x, y);
        return b ? board->FindBlockOrNull(b->ID) : nullptr;
    }
    // A record of the type in which the rules hit the cell, drained.
    PuxUpdateBreak& HitAndDrain(int x, int y, BREAK type = BREAK::Match, bool drain = true) {
        PuxGameUpdateResult& result = Logic().UpdateResult();
        auto record = result.Make<PuxUpdateBreak>(type);
        Logic().OnBreak_FromSkill(x, y, 0, *record);
        result.Add(record);
        if (drain) board->UpdatedResultList(0.02f);
        return *record;
    }
    // The particles asked for, by name, in order.
    std::vector<std::string> Particles() const {
        std::vector<std::string> names;
        for (const auto& p : effects.particles)
            names.emplace_back(EffectParticleTypeName(static_cast<Effect_Particle_Type>(p.type)));
        return names;
    }
    int Particles(const std::string& name) const {
        const auto all = Particles();
        return static_cast<int>(std::count(all.begin(), all.end(), name));
    }
    int Played(SOUND_GAME_PUX key, SOUND_DATA_TYPE type = SOUND_DATA_TYPE::Effect) const {
        int n = 0;
        for (const auto& r : sound.requests) n += r.key == key && r.dataType == type;
        return n;
    }
    static engine::Vector2 Centre(int w, int h, int x, int y) {
        return PuxPlayFieldLayout::CellCentre(w, h, static_cast<float>(x), static_cast<float>(y));
    }
};

// ---- Break effects -----------------------------------------------------------------------

struct BreakCase {
    const char* name;
    proto::BlockType type;
    proto::ColorType colour;
    proto::BlockStatus status;
    // Hits until the effect shows (coin bricks give a coin per hit).
    int hits;
    std::vector<std::string> particles;
};
void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

class BreakEffectTest : public FeedbackTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(BreakEffectTest, TheBrokenPieceShowsItsEffectAtItsPlace) {
    const BreakCase& c = GetParam();
    test::StageMapBuilder b(4, 6);
    b.Virus(3, 5, proto::COLOR_TYPE_RED);
    b.Cell(1, 2, c.type, c.colour);
    if (c.status != proto::BLOCK_STATUS_NONE) b.Status(1, 2, c.status, 1);
    Ready(b.Build());
    ASSERT_NE(ViewAt(1, 2), nullptr);
    for (int i = 0; i < c.hits; ++i) HitAndDrain(1, 2);
    EXPECT_EQ(Particles(), c.particles);
    ASSERT_FALSE(effects.particles.empty());
    // At the piece's cell; a coin rises from the brick by a cell.
    const engine::Vector2 at = Centre(4, 6, 1, 2);
    const float raised = c.type == proto::BLOCK_TYPE_GIMMICK_COIN_BRICK ? 70.0f : 0.0f;
    EXPECT_FLOAT_EQ(effects.particles.back().x, at.x);
    EXPECT_FLOAT_EQ(effects.particles.back().y, at.y + raised);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BreakEffectTest,
    ::testing::Values(
        BreakCase{"Virus", proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED, proto::BLOCK_STATUS_NONE, 1, {"VIRUS_BREAK"}},
        BreakCase{"Pill", proto::BLOCK_TYPE_PILL_ONE, proto::COLOR_TYPE_BLUE, proto::BLOCK_STATUS_NONE, 1,
                  {"PILL_BREAK"}},
        BreakCase{"QuestionMark", proto::BLOCK_TYPE_HELP_RANDOM_SHELL, proto::COLOR_TYPE_NONE,
                  proto::BLOCK_STATUS_NONE, 1, {"QUESTION_BOX_BREAK"}},
        BreakCase{"Shell", proto::BLOCK_TYPE_HELP_SHELL, proto::COLOR_TYPE_RED, proto::BLOCK_STATUS_NONE, 1,
                  {"SHELL_GET"}},
        BreakCase{"CoinBrick", proto::BLOCK_TYPE_GIMMICK_COIN_BRICK, proto::COLOR_TYPE_NONE, proto::BLOCK_STATUS_NONE,
                  1, {"BONUS_BRICK_COIN"}},
        BreakCase{"BubbledVirus", proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED, proto::BLOCK_STATUS_BUBBLE, 1,
                  {"BUBBLE_BREAK"}},
        BreakCase{"BubbledVirusTwice", proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED, proto::BLOCK_STATUS_BUBBLE, 2,
                  {"BUBBLE_BREAK", "VIRUS_BREAK"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FeedbackTest, AFlowerShowsItsBurstAndMarksTheCellsItWillHit) {
    test::StageMapBuilder b(4, 6);
    b.Virus(3, 5, proto::COLOR_TYPE_RED);
    b.Cell(1, 2, proto::BLOCK_TYPE_HELP_FLOWER, proto::COLOR_TYPE_RED);
    b.Virus(2, 2, proto::COLOR_TYPE_BLUE);
    Ready(b.Build());
    HitAndDrain(1, 2);
    // The neighbour is marked; the flower's own cell is empty by now.
    ASSERT_EQ(Particles(), (std::vector<std::string>{"BOMB_INFLUENCE", "BOMB_ACTIVE"}));
    EXPECT_FLOAT_EQ(effects.particles[0].x, Centre(4, 6, 2, 2).x);
}

TEST_F(FeedbackTest, ARecordThatPlaysNoEffectShowsNoneAndAnItemShowsItsOwn) {
    test::StageMapBuilder b(4, 6);
    b.Virus(3, 5, proto::COLOR_TYPE_RED);
    b.Virus(1, 2, proto::COLOR_TYPE_BLUE);
    b.Virus(2, 2, proto::COLOR_TYPE_YELLOW);
    Ready(b.Build());
    HitAndDrain(1, 2, BREAK::Match, false).isPlayEffect = false;
    board->UpdatedResultList(0.02f);
    EXPECT_EQ(BlockAt(1, 2), nullptr);
    EXPECT_TRUE(Particles().empty());
    HitAndDrain(2, 2, BREAK::Item, false).breakTypeIdx = proto::ITEM_CODE_CAPSULE_DEL;
    board->UpdatedResultList(0.02f);
    EXPECT_EQ(Particles(), std::vector<std::string>{"BREAK_BY_CAPSULE_DEL_ITEM"});
}

// ---- Skill break sound -------------------------------------------------------------------

class SkillSoundTest : public FeedbackTest {
protected:
    void SetUp() override {
        FeedbackTest::SetUp();
        // The main character's row: one break sound for each mode.
        const std::string row = "Dr04,0,0,0,0,0,0,,,Skill_DrPanvo_Break,,Skill_Orsan_Break\n";
        table = std::make_unique<GlobalTable>([row](std::string_view name) -> std::optional<std::string> {
            if (name == "Table/GlobalTable_CharacterSetting") return row;
            return std::nullopt;
        });
        table->OnAwake(nullptr);
        PuxGameBoardServices s = BoardServices();
        s.table = table.get();
        board->SetServices(s);
        playInfo->User[0].characterInfo[0].characterCode.SetValue(proto::CHARACTER_CODE_DR_04);
        test::StageMapBuilder b(6, 6);
        b.Virus(5, 5, proto::COLOR_TYPE_RED);
        for (int x = 0; x < 4; ++x) b.Virus(x, 2, proto::COLOR_TYPE_BLUE);
        Ready(b.Build());
    }
    std::unique_ptr<GlobalTable> table;
};

TEST_F(SkillSoundTest, ASkillBreakPlaysTheMainCharactersBreakSoundOfTheMode) {
    const SOUND_GAME_PUX single = *SoundGamePuxFromName("Skill_DrPanvo_Break");
    const SOUND_GAME_PUX multi = *SoundGamePuxFromName("Skill_Orsan_Break");
    HitAndDrain(0, 2, BREAK::Match);
    EXPECT_EQ(Played(single, SOUND_DATA_TYPE::EffectSingle), 0);
    HitAndDrain(1, 2, BREAK::Skill);
    EXPECT_EQ(Played(single, SOUND_DATA_TYPE::EffectSingle), 1);
    playInfo->gameMode.SetValue(proto::GAME_MODE_MULTI);
    HitAndDrain(2, 2, BREAK::Skill);
    EXPECT_EQ(Played(multi, SOUND_DATA_TYPE::EffectSingle), 1);
    // A character without a break sound plays none.
    playInfo->User[0].characterInfo[0].characterCode.SetValue(proto::CHARACTER_CODE_DR_01);
    const std::size_t before = sound.requests.size();
    HitAndDrain(3, 2, BREAK::Skill);
    for (std::size_t i = before; i < sound.requests.size(); ++i)
        EXPECT_NE(sound.requests[i].dataType, SOUND_DATA_TYPE::EffectSingle);
}

// ---- Shells ------------------------------------------------------------------------------

TEST_F(FeedbackTest, ASlidingShellSoundsAndShowsItsTurnAndItsEndOnce) {
    test::StageMapBuilder b(4, 6);
    b.Virus(3, 5, proto::COLOR_TYPE_RED);
    b.Cell(1, 3, proto::BLOCK_TYPE_HELP_SHELL, proto::COLOR_TYPE_RED);
    Ready(b.Build());
    auto* shell = ViewAt(1, 3);
    ASSERT_NE(shell, nullptr);
    const BlockPtr block = shell->Block();
    HitAndDrain(1, 3);
    // Start-up (0.6 s), then ten cells a second: over and back within 2 s.
    bool turned = false;
    for (int i = 0; i < 100 && shell->IsUsing(); ++i) {
        Frame();
        if (block->ShellMovingInverse() && !turned) {
            turned = true;
            EXPECT_EQ(Played(SOUND_GAME_PUX::Help_Shell_Dir_Change), 1) << "the turn sounds in its step";
        }
    }
    EXPECT_TRUE(turned);
    EXPECT_FALSE(shell->IsUsing()) << "the shell did not end within 2 s";
    Frames(5);
    EXPECT_EQ(Played(SOUND_GAME_PUX::Help_Shell_Dir_Change), 1);
    EXPECT_EQ(Played(SOUND_GAME_PUX::Help_shell_Disappear), 1);
    EXPECT_EQ(Particles("SHELL_COLLISION"), 1);
    EXPECT_EQ(Particles("SHELL_DESTROY"), 1);
    // The end shows where the shell stopped: the left side of its row.
    const auto end = std::find_if(effects.particles.begin(), effects.particles.end(), [](const auto& p) {
        return p.type == static_cast<std::int32_t>(Effect_Particle_Type::SHELL_DESTROY);
    });
    ASSERT_NE(end, effects.particles.end());
    EXPECT_FLOAT_EQ(end->x, Centre(4, 6, 0, 3).x);
    EXPECT_FLOAT_EQ(end->y, Centre(4, 6, 0, 3).y);
}

// ---- The slide of a new line -------------------------------------------------------------

TEST_F(FeedbackTest, AfterANewLineTheViewsItMovedSlideIntoTheirCells) {
    // Everything rests against the far end.
    test::StageMapBuilder b(4, 6);
    b.Virus(0, 5, proto::COLOR_TYPE_RED);
    b.Pill(1, 5, proto::ROTATION_TYPE_0, proto::COLOR_TYPE_RED, proto::COLOR_TYPE_BLUE);
    b.Pill(3, 4, proto::ROTATION_TYPE_90, proto::COLOR_TYPE_YELLOW, proto::COLOR_TYPE_BLUE);
    Ready(b.Build());
    Frames(3);
    PuxGameBaseObj* virus = ViewAt(0, 5);
    PuxGameBaseObj* flat = ViewAt(1, 5);
    PuxGameBaseObj* standing = ViewAt(3, 5);
    ASSERT_TRUE(virus && flat && standing);
    ASSERT_NE(flat, standing);
    ASSERT_EQ(ViewAt(3, 4), standing);
    for (PuxGameBaseObj* v : {virus, flat, standing}) {
        ASSERT_TRUE(v->twpRegenMoveTween);
        EXPECT_FALSE(v->twpRegenMoveTween->enabled());
    }
    // A full row of viruses: it holds the pills down.
    proto::GameNewLineSig line;
    const proto::ColorType colours[] = {proto::COLOR_TYPE_BLUE, proto::COLOR_TYPE_YELLOW, proto::COLOR_TYPE_GREEN,
                                        proto::COLOR_TYPE_RED};
    for (int x = 0; x < 4; ++x) {
        proto::BlockInfo* v = line.add_newlines();
        v->set_blocktype(proto::BLOCK_TYPE_VIRUS);
        v->set_colortype1(colours[x]);
        v->set_uid(900 + x);
    }
    board->OnGameNewLineSig(line);
    Frame();
    ASSERT_TRUE(Logic().UpdateResult().resultList.empty());
    ASSERT_EQ(BlockAt(0, 4), virus->Block());
    ASSERT_EQ(BlockAt(1, 4), flat->Block());
    ASSERT_EQ(BlockAt(3, 3), standing->Block());
    // From half a cell up in the view's own frame: a standing pill's frame
    // is turned, so its slide runs along its own x.
    const struct {
        PuxGameBaseObj* view;
        engine::Vector3 from;
    } slides[] = {{virus, {0.0f, 50.0f, 0.0f}}, {flat, {0.0f, 50.0f, 0.0f}}, {standing, {-50.0f, 0.0f, 0.0f}}};
    for (const auto& s : slides) {
        engine::TweenPosition* tween = s.view->twpRegenMoveTween.Get();
        EXPECT_TRUE(tween->enabled()) << proto::BlockType_Name(s.view->Block()->Type());
        EXPECT_EQ(tween->from, s.from) << proto::BlockType_Name(s.view->Block()->Type());
        EXPECT_EQ(tween->to, engine::Vector3());
    }
    // The line's own blocks come in with the pop-in of a new line, not the slide.
    PuxGameBaseObj* arrived = board->FindBlockOrNull(900);
    ASSERT_NE(arrived, nullptr);
    EXPECT_FALSE(arrived->twpRegenMoveTween->enabled());
    // Once landed, the next step slides nothing again.
    virus->twpRegenMoveTween->SetEnabled(false);
    Frame();
    EXPECT_FALSE(virus->twpRegenMoveTween->enabled());
}

// ---- Game ready and the order of a step --------------------------------------------------

TEST_F(FeedbackTest, GameReadyHidesThePillChangeEffectAndDropsTheSpeedUp) {
    engine::GameObject* pillChange = engine().CreateObject("PillChangeEff");
    board->pillChangeEff = engine::Ref<engine::GameObject>(pillChange);
    board->speedUp = true;
    Ready(test::StageMapBuilder(4, 6).Rows({"....", "...R", "....", "....", "....", "...."}).Build());
    EXPECT_FALSE(pillChange->activeSelf());
    EXPECT_FALSE(board->speedUp);
}

// Notes what the dust check left when the step's assistant check runs.
class OrderWatchingBoard : public PuxGameBoard {
public:
    void AutoSkillCheck() override { dustSeen.push_back(static_cast<int>(gameLogic.ListDust().size())); }
    std::vector<int> dustSeen;
};

class StepOrderTest : public FeedbackTest {
protected:
    PuxGameBoard* MakeBoard(engine::GameObject& on) override {
        watching = on.AddComponent<OrderWatchingBoard>();
        return watching;
    }
    OrderWatchingBoard* watching = nullptr;
};

TEST_F(StepOrderTest, TheAssistantCheckRunsAfterTheStatusChecksOfTheStep) {
    test::StageMapBuilder b(4, 6);
    b.Virus(3, 5, proto::COLOR_TYPE_RED);
    b.Virus(1, 2, proto::COLOR_TYPE_BLUE);
    b.Status(1, 2, proto::BLOCK_STATUS_DUST, 1);
    Ready(b.Build());
    ASSERT_EQ(Logic().ListDust().size(), 1u);
    Logic().ListDust().front()->isDustOff = true;
    watching->dustSeen.clear();
    Frame();
    EXPECT_EQ(watching->dustSeen, std::vector<int>{0});
    EXPECT_EQ(Particles("DUST_OFF"), 1);
    EXPECT_EQ(Played(SOUND_GAME_PUX::Gimmick_Bat, SOUND_DATA_TYPE::EffectSingle), 1);
}

}  // namespace
}  // namespace tavor::testing
