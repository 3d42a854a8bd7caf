// The fixed step's short ways (PuxGameLogic::EnableStepShortcuts) against
// the long ways, on random boards played by a random script: both boards, built and driven alike, must drain the same
// records and keep every listed block in the same place and state after
// every step. The script also does what happens between steps: travelling
// pills sent back, pills dragged and put down again, skill values changed,
// new lines, delayed match checks started.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Golden.h"
#include "RecordText.h"
#include "rules/logic/PuxGameLogic.h"
#include "support/StageMapBuilder.h"

namespace tavor {
namespace {

using MOVE = PuxGameBlockState::MOVE_TYPE;

class ScriptServices : public RulesServices {
public:
    float PillSpeedUpValue() const override { return speedUp; }
    bool IsPillStateChangeSkill() const override { return stateChange; }
    float speedUp = 0.0f;
    bool stateChange = false;
};

// Landings change the skill values now and then, in the middle of a step.
class ScriptHooks : public PuxGameRuleHooks {
public:
    explicit ScriptHooks(ScriptServices& services) : _services(services) {}
    bool CheckBreak(PuxGameLogic& logic, PuxGameBlock& block) override {
        ++_calls;
        if (_calls % 3 == 0) _services.speedUp = _services.speedUp > 0.0f ? 0.0f : 2.0f;
        if (_calls % 7 == 0) _services.stateChange = !_services.stateChange;
        return PuxGameRuleHooks::CheckBreak(logic, block);
    }

private:
    ScriptServices& _services;
    int _calls = 0;
};

MapInfo RandomStageFrom(std::mt19937& rng) {
    const auto width = static_cast<std::int32_t>(5 + rng() % 5);
    const auto height = static_cast<std::int32_t>(8 + rng() % 7);
    const char letters[] = "RBYGrbyg#%";
    std::vector<std::string> rows;
    for (std::int32_t i = 0; i < height; ++i) {
        // The far end first; the two entry rows stay free.
        const std::int32_t y = height - 1 - i;
        std::string row;
        for (std::int32_t x = 0; x < width; ++x) {
            const bool filled = y >= 2 && rng() % 100 < static_cast<unsigned>(10 + 60 * y / height);
            row += filled ? letters[rng() % 10] : '.';
        }
        rows.push_back(row);
    }
    MapInfo map = test::StageMapBuilder(width, height).Rows(rows).Build();
    // Fast stages too: a step that reaches the last row at once.
    const float lineTimes[] = {0.01f, 0.02f, 0.3f, 0.5f};
    map.rule.pillMoveLineTime = lineTimes[rng() % 4];
    // Asteroids and big coins: blocks of other grids that cover cells their
    // position does not show.
    for (unsigned n = rng() % 3; n > 0; --n) {
        const std::int32_t size = 1 + static_cast<std::int32_t>(rng() % 2);
        const Point at(static_cast<std::int32_t>(rng() % static_cast<unsigned>(width - 1)),
                       2 + static_cast<std::int32_t>(rng() % static_cast<unsigned>(height - 3)));
        (rng() % 2 ? map.specialAsteroid : map.bigCoin).push_back({true, at, Point(size, size)});
    }
    return map;
}

void DescribeListed(PuxGameLogic& logic, std::string& text) {
    for (const BlockPtr& b : logic.ListUseBlock()) {
        if (!b) {
            text += "null\n";
            continue;
        }
        text += std::to_string(b->ID) + " " + std::to_string(b->Type()) + " " + std::to_string(b->blockData.rotType) +
                " " + std::to_string(b->position.x) + "," + std::to_string(b->position.y) + " " +
                std::to_string(static_cast<int>(b->blockState.MoveType())) + " " +
                std::to_string(b->blockState.LandingDelayTime()) + " " + std::to_string(b->IsAutoBreak) + "\n";
    }
}

BlockPtr PickListed(PuxGameLogic& logic, std::mt19937& rng) {
    auto& list = logic.ListUseBlock();
    if (list.empty()) return nullptr;
    return list[rng() % list.size()];
}

// One whole play; everything it saw as text.
std::string Play(std::uint32_t seed, bool shortcuts) {
    std::mt19937 rng(seed);
    auto map = std::make_shared<MapInfo>(RandomStageFrom(rng));
    ScriptServices services;
    ScriptHooks hooks(services);
    PuxGameLogic logic(&services, &hooks);
    logic.Init(map, static_cast<std::int32_t>(seed));
    logic.EnableStepShortcuts = shortcuts;
    std::string text;
    auto drain = [&]() {
        text += test::RecordsText(logic.UpdateResult().SortedList());
        logic.UpdateResult().Clear();
    };
    drain();
    const std::int32_t width = logic.Width();
    for (int round = 0; round < 25; ++round) {
        // Up to three pills at once, so that travellers meet.
        for (unsigned n = 1 + rng() % 3; n > 0; --n) {
            BlockPtr pill = logic.GetNextSpawnPill(rng() % 10 == 0);
            if (pill->Type() == proto::BLOCK_TYPE_PILL_TWO) {
                pill->blockData.rotType = static_cast<proto::RotationType>(rng() % 4);
            }
            pill->blockState.MoveType(MOVE::SPAWN);
            const Point at(static_cast<std::int32_t>(rng() % static_cast<unsigned>(width)),
                           static_cast<std::int32_t>(rng() % 2));
            text += "launch " + std::to_string(pill->ID) + "\n";
            if (logic.AddGameBlock(pill, pill->GetMainPos(at), false)) logic.EventLaunch();
        }
        const int steps = 1 + static_cast<int>(rng() % 150);
        for (int k = 0; k < steps; ++k) {
            const unsigned action = rng() % 400;
            if (action < 8) {
                // Sent back toward the entry, as the step benchmark does.
                if (BlockPtr b = PickListed(logic, rng); b && b->blockState.MoveType() != MOVE::STOP) {
                    b->position.y = std::max(0, b->position.y - 1000 * static_cast<std::int32_t>(1 + rng() % 3));
                }
            } else if (action < 12) {
                if (BlockPtr b = PickListed(logic, rng); b && b->IsPill()) {
                    logic.DragStart(b);
                    const Point to(static_cast<std::int32_t>(rng() % static_cast<unsigned>(width)), 0);
                    logic.AddGameBlock(b, b->GetMainPos(to), false);
                }
            } else if (action < 16) {
                // Off its cell's own position, whatever its state.
                if (BlockPtr b = PickListed(logic, rng)) {
                    const auto by = static_cast<std::int32_t>(rng() % 1401) - 700;
                    (rng() % 2 ? b->position.x : b->position.y) += by;
                }
            } else if (action < 20) {
                const Point c(static_cast<std::int32_t>(rng() % static_cast<unsigned>(width)),
                              static_cast<std::int32_t>(rng() % static_cast<unsigned>(logic.Height())));
                if (const BlockPtr& b = logic.MainCellData.At(c).block) b->SetAutoBreakCheckTimer(0.1f);
            } else if (action < 24) {
                const float speeds[] = {0.0f, 0.5f, 3.0f, 40.0f};
                services.speedUp = speeds[rng() % 4];
            } else if (action < 25) {
                services.stateChange = !services.stateChange;
            } else if (action < 27) {
                BlockList line;
                for (std::int32_t x = 0; x < width; ++x) {
                    if (rng() % 3 != 0) {
                        line.push_back(nullptr);
                        continue;
                    }
                    line.push_back(logic.NewPuxGameBlock(Point(x, 0), proto::BLOCK_TYPE_VIRUS,
                                                         static_cast<proto::ColorType>(1 + rng() % 4),
                                                         proto::COLOR_TYPE_NONE, nullptr, proto::ROTATION_TYPE_0, 1, 0,
                                                         Point(1, 1), 0));
                }
                logic.OnGameNewLineSig(line, {}, {});
                drain();
            }
            logic.OnFixedUpdate(0.02f);
            text += "@" + std::to_string(round) + "." + std::to_string(k) + " end " +
                    std::to_string(logic.UpdateResult().gameEndType) + "\n";
            drain();
            DescribeListed(logic, text);
        }
    }
    text += logic.MainCellDataToString();
    return text;
}

class StepShortcutsTest : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(StepShortcutsTest, ShortWaysGiveWhatTheLongWaysGive) {
    const std::string longWays = Play(GetParam(), false);
    const std::string shortWays = Play(GetParam(), true);
    EXPECT_TRUE(test::SameText(longWays, shortWays));
}

INSTANTIATE_TEST_SUITE_P(RandomBoards, StepShortcutsTest, ::testing::Range(1u, 41u),
                         [](const ::testing::TestParamInfo<std::uint32_t>& info) {
                             return "seed" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace tavor
