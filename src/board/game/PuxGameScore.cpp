/*
 * Turns breaks into points and, at the end of play, the session into a total. CalcScore adds each
 * record to _blockScore and _chainScore; FoldStep then looks up the combo factor, adds both to the
 * caller's running score and clears them. CalcTotalScore does not read those accumulators: it
 * takes the score from its input, so the last step has to be folded before it, and it keeps the
 * separate bonuses in fields beside the total it returns.
 */
#include "board/game/PuxGameScore.h"

#include <algorithm>
#include <limits>

#include "app/player/SaturatingInt.h"
#include "foundation/values/Truncate.h"

namespace tavor {

std::int64_t PuxGameScore::RemainingBonus(const google::protobuf::Map<std::int32_t, std::int32_t>& table,
                                          std::int32_t n) {
    if (table.empty() || n < 1) return 0;
    std::int32_t maxKey = std::numeric_limits<std::int32_t>::min();
    std::int32_t maxValue = std::numeric_limits<std::int32_t>::min();
    std::int64_t sum = 0;
    for (const auto& [k, v] : table) {
        maxKey = std::max(maxKey, k);
        maxValue = std::max(maxValue, v);
        if (k >= 1 && k <= n) sum += v;
    }
    // Every k past the largest key earns the largest value; n comes from
    // outside data and may be huge, so these are counted, not walked.
    const std::int64_t first = std::max<std::int64_t>(std::int64_t{maxKey} + 1, 1);
    // With {1: 10, 3: 30} and n = 5, keys 1 and 3 give 40, the gap at 2 gives 0, and 4 and 5 earn
    // 30 each, 100 in all.
    if (n >= first) sum += (std::int64_t{n} - first + 1) * maxValue;
    return sum;
}

void PuxGameScore::CalcScore(GameState state, const PuxScoreTable& table, const PuxBoardSkillValues& skill,
                             std::int32_t pillCount, std::span<const std::int32_t, kBoardColorCount> virusCount,
                             std::int32_t gimmicCount, std::int32_t helpCount, std::int32_t chainCount,
                             bool rainbowPillBroken) {
    if (state == GameState::ClearBreak) return;

    std::int64_t v = 0;
    std::int32_t n = 0;
    for (int i = 0; i < kBoardColorCount; ++i) {
        const std::int64_t count = virusCount[static_cast<std::size_t>(i)];
        if (count == 0) continue;
        v += count * table.scorepervirus() +
             count * TruncateToInt32(skill.bonusScoreValueOfVirus[static_cast<std::size_t>(i)]);
        n = SaturatingAdd(n, static_cast<std::int32_t>(count));
    }
    std::int32_t virusScore = ClampToInt32(v);
    // The percentage needs at least 4 viruses in the record, summed over the colours: 5 viruses
    // worth 500 at 50 percent give 750, but 3 worth 300 stay at 300. The raised value feeds both
    // the break score and the chain part.
    if (n >= 4) virusScore = TruncateToInt32(virusScore * (skill.bonusScorePercentUp * 0.01 + 1.0));

    const std::int64_t whole = std::int64_t{pillCount} * table.scorepercapsule() +
                               std::int64_t{gimmicCount} * table.socrepergimmick() +
                               std::int64_t{helpCount} * table.scoreperhelp();
    float b = static_cast<float>(ClampToInt32(whole)) + static_cast<float>(virusScore);
    // The rainbow factor covers pills, gimmicks and helps as well as viruses; the chain part below
    // starts from virusScore, not from b, and so stays without it.
    if (skill.rainbowScorePercentUp > 0 && rainbowPillBroken) {
        b = static_cast<float>(b * (skill.rainbowScorePercentUp * 0.01 + 1.0));
    }
    _blockScore += b;

    const double g = Lookup(table.virusconstant(), n);
    const double h = Lookup(table.chainconstant(), chainCount);
    // g and h are percentages on top of 100: a virus score of 200 with g = 50 and h = 100 gives
    // 200 * 1.5 * 2 = 600. Where Lookup returns 0, that factor is 1.
    const std::int32_t chainPart = TruncateToInt32(((g + 100) * 0.01 * virusScore) * ((h + 100) * 0.01));
    _chainScore = ClampToInt32(std::int64_t{_chainScore} + std::int64_t{pillCount} * table.scorepercapsule() +
                               chainPart);
}

void PuxGameScore::CalcComboCorrection(const PuxScoreTable& table, std::int32_t comboCount) {
    const auto& map = table.comboscoremap();
    if (map.empty()) return;
    std::int32_t maxKey = std::numeric_limits<std::int32_t>::min();
    for (const auto& [k, v] : map) maxKey = std::max(maxKey, k);
    // Counts past the table use its largest key. A gap in the keys leaves _comboCorrection as it
    // was, which is 1 after ResetStep.
    const std::int32_t k = std::min(std::max(comboCount, 0), maxKey);
    if (const auto it = map.find(k); it != map.end()) _comboCorrection = it->second;
}

bool PuxGameScore::FoldStep(const PuxScoreTable& table, std::int32_t comboCount, float& score) {
    if (_blockScore == 0.0f) return false;
    CalcComboCorrection(table, comboCount);
    score += _blockScore * _comboCorrection + static_cast<float>(_chainScore);
    ResetStep();
    return true;
}

void PuxGameScore::ResetStep() {
    _chainCorrection = 1;
    _comboCorrection = 1.0f;
    _blockScore = 0.0f;
    _chainScore = 0;
}

std::int32_t PuxGameScore::CalcTotalScore(const PuxScoreTable& table, const PuxBoardSkillValues& skill,
                                          const PuxTotalScoreInput& in) {
    // Zeroed first because a play type other than 1 or 2 sets neither the counts nor the remaining
    // bonus below.
    _itemBonusScore = _itemBonusCoin = _lastBonusCount = _pillOrTimeCount = 0;
    _remainingBonusScore = _buddyBonusScore = 0;

    const bool pillLimited = in.playType == 2;
    const google::protobuf::Map<std::int32_t, std::int32_t>* bonusTable = nullptr;
    std::int32_t n = 0;
    if (pillLimited) {
        n = in.moveCountLimit;
        bonusTable = &table.lastcapsulebonusmap();
    } else if (in.playType == 1) {
        // Whole seconds only: 12900 ms count as 12.
        n = ClampToInt32(in.gameTimeMilliseconds / 1000);
        bonusTable = &table.lastsecondbonusmap();
    }
    if (bonusTable) {
        _lastBonusCount = _pillOrTimeCount = n;
        _remainingBonusScore = ClampToInt32(RemainingBonus(*bonusTable, n));
    }

    const std::int64_t a = pillLimited ? std::int64_t{skill.gainLastBonusScoreAddValue_Skill} * _lastBonusCount : 0;
    const std::int32_t percentPart = TruncateToInt32(in.score / 100.0 * skill.gainScoreAddPercent_Skill);
    _buddyBonusScore = ClampToInt32(a + percentPart + skill.gainScoreAddValue_Skill + skill.gainScoreAddValue_Stat);

    const std::int32_t wholeScore = TruncateToInt32(in.score);
    // An integer tenth, so 12345 gives 1234; a random box bonus is added on top of it.
    _itemBonusScore = in.bonusScoreItemApplied ? wholeScore / 10 : 0;
    if (in.randomBoxIsBonusScore) {
        _itemBonusScore = SaturatingAdd(_itemBonusScore,
                                        TruncateToInt32(in.score * (in.randomBoxAppliedValue / 100.0)));
    }

    // The bonus fields are already filled here, although this total leaves them out.
    if (in.isDebugStageClear) return wholeScore;
    return ClampToInt32(std::int64_t{_remainingBonusScore} + wholeScore + _buddyBonusScore + _itemBonusScore);
}

}  // namespace tavor
