#pragma once
// The board's score: each drained break record is scored by what it broke
// into two per-step accumulators, folded into the player's score once per
// step with the combo factor on one of them; at the end of play the
// remaining pills or seconds, the assistants' score skills and the
// bonus-score item give the end bonuses and the total.
//
// Breaking scores twice over: pill halves and the virus score V count once
// in the break score B (under the combo and rainbow factors) and once more
// in the chain part (V raised by the virus and chain percentages), which the
// factors never touch.
//
// Arithmetic on master-data values is done in 64 bits and held at the int32
// range; float-to-int conversions truncate toward zero (0 for NaN).
//
// Threading: main thread only; plain values, no callbacks.
#include <array>
#include <cstdint>
#include <span>

#include "GameBase.pb.h"
#include "app/play/GameState.h"
#include "board/game/PuxBoardServices.h"

namespace tavor {

using PuxScoreTable = proto::DrQuilloBaseData::Score;

// What the end total reads of the play session.
struct PuxTotalScoreInput {
    std::int32_t playType = 0;           // 1 time-limited, 2 pill-limited
    std::int32_t moveCountLimit = 0;     // pills left
    std::int64_t gameTimeMilliseconds = 0;
    float score = 0.0f;                  // the player's running score
    bool bonusScoreItemApplied = false;  // BonusScore among the items applied in the game
    bool randomBoxIsBonusScore = false;
    float randomBoxAppliedValue = 0.0f;
    bool isDebugStageClear = false;
};

class PuxGameScore {
public:
    // M[k] when k is a key; the largest value when k is above the largest
    // key; else 0 (also for an empty map).
    template <class Map>
    static auto Lookup(const Map& map, std::int32_t key) -> typename Map::mapped_type;

    // Sum of Lookup(table, k) for k = 1 .. n, without walking n one by one.
    static std::int64_t RemainingBonus(const google::protobuf::Map<std::int32_t, std::int32_t>& table, std::int32_t n);

    // Scores one break record. Nothing in ClearBreak. rainbowPillBroken: the
    // record broke a pill with a rainbow half.
    void CalcScore(GameState state, const PuxScoreTable& table, const PuxBoardSkillValues& skill,
                   std::int32_t pillCount, std::span<const std::int32_t, kBoardColorCount> virusCount,
                   std::int32_t gimmicCount, std::int32_t helpCount, std::int32_t chainCount, bool rainbowPillBroken);

    // The combo factor of this step from the current combo count.
    void CalcComboCorrection(const PuxScoreTable& table, std::int32_t comboCount);

    // Adds the step's score to `score` (combo factor on the break score) and
    // resets the accumulators. Does nothing when the break score is 0.
    // True when something was folded.
    bool FoldStep(const PuxScoreTable& table, std::int32_t comboCount, float& score);

    // The end bonuses and the total; returns the total score.
    std::int32_t CalcTotalScore(const PuxScoreTable& table, const PuxBoardSkillValues& skill,
                                const PuxTotalScoreInput& in);

    // Back to the state after construction.
    void ResetStep();

    float _blockScore = 0.0f;
    std::int32_t _chainScore = 0;
    std::int32_t _chainCorrection = 1;
    float _comboCorrection = 1.0f;

    std::int32_t _remainingBonusScore = 0;
    std::int32_t _buddyBonusScore = 0;
    std::int32_t _itemBonusScore = 0;
    std::int32_t _itemBonusCoin = 0;
    std::int32_t _lastBonusCount = 0;
    std::int32_t _pillOrTimeCount = 0;
};

template <class Map>
auto PuxGameScore::Lookup(const Map& map, std::int32_t key) -> typename Map::mapped_type {
    using V = typename Map::mapped_type;
    if (map.empty()) return V{};
    bool first = true;
    std::int32_t maxKey = 0;
    V maxValue{};
    for (const auto& [k, v] : map) {
        if (first || k > maxKey) maxKey = k;
        if (first || v > maxValue) maxValue = v;
        first = false;
    }
    if (const auto it = map.find(key); it != map.end()) return it->second;
    if (key > maxKey) return maxValue;
    return V{};
}

}  // namespace tavor
