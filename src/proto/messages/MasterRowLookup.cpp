/*
 * Holds the non-template half of the master-table lookups: small pure functions that read one row,
 * or a group of rows already found, and give a number, a flag or display text. The header's
 * templates call some of them midway, taking a skill or gauge number from a character row and then
 * searching the next table with it. Results that keep row pointers depend on the caller's rows
 * staying alive.
 */
#include "proto/messages/MasterRowLookup.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "foundation/values/TextFormat.h"
#include "foundation/values/Truncate.h"

namespace tavor {

std::optional<proto::CharacterType> CharacterKindOf(std::int32_t code) {
    if (code >= 1 && code <= 35) return proto::MAIN_CHARACTER;
    if (code >= 1000 && code <= 1057) return proto::SUB_CHARACTER;
    return std::nullopt;
}

// A result of 0 means no skill to FindSkillRows, which then returns none without searching the
// skill table.
std::int32_t SkillNumberFor(const proto::CharacterBaseData& character, proto::GameMode mode) {
    switch (mode) {
        case proto::GAME_MODE_SINGLE: return character.adventureskill();
        case proto::GAME_MODE_MULTI: return character.multiskill();
        default: return 0;
    }
}

std::int32_t SkillPointNumberFor(const proto::CharacterBaseData& character, proto::GameMode mode) {
    switch (mode) {
        case proto::GAME_MODE_SINGLE: return character.adventuresp();
        case proto::GAME_MODE_MULTI: return character.multisp();
        default: return 0;
    }
}

std::optional<std::int32_t> ExtraRewardGroup(const proto::StageBaseData& stage, std::int32_t mapType,
                                             std::int32_t subIndex) {
    // The same -1 serves as the start value and as the table's mark for no group, so one test
    // below covers both. A group of 0 is still returned.
    std::int32_t group = -1;
    if (mapType == proto::GAME_MAP_TYPE_STAGE) {
        group = subIndex != 0 ? stage.separatedstagerewardid() : stage.chapterclearrewardid();
    } else if (mapType == proto::GAME_MAP_TYPE_HIDDEN_STAGE) {
        group = stage.hiddenstagerewardid();
    }
    if (group == -1) return std::nullopt;
    return group;
}

bool HasChapterClearReward(const proto::StageBaseData& stage) { return stage.chapterclearrewardid() > 0; }

std::int32_t HiddenStageRewardCharacter(const std::vector<const proto::RewardBaseData*>& group) {
    for (const auto* row : group) {
        // Rows of other item types or with ids outside the doctor range are passed over, so a
        // later row can still supply the character.
        if (row != nullptr && row->itemtype() == proto::ITEM_TYPE_CHARACTER && row->rewardid() >= 1 &&
            row->rewardid() <= 35) {
            return row->rewardid();
        }
    }
    return 0;
}

std::int32_t LeagueBoxPicks(const proto::LeageBoxData* box) { return box != nullptr ? box->rewardcount() : 3; }

bool HasPromotionReward(const proto::RewardBaseData* firstRow) {
    return firstRow != nullptr && firstRow->amountmax() != 0;
}

std::vector<KeyBoxReward> KeyBoxRewardList(const std::vector<const proto::RewardBaseData*>& group) {
    std::vector<KeyBoxReward> list;
    std::int32_t total = 0;
    for (const auto* row : group) {
        if (row == nullptr) continue;
        // Counts non-null rows only, the same rows that are tallied per reward, so the shares add
        // up to the whole.
        ++total;
        const auto key = std::make_tuple(row->rewardid(), row->itemtype(), row->amountmin());
        auto it = std::find_if(list.begin(), list.end(), [&](const KeyBoxReward& r) {
            return std::make_tuple(r.row->rewardid(), r.row->itemtype(), r.row->amountmin()) == key;
        });
        if (it == list.end()) {
            list.push_back(KeyBoxReward{row, 0, {}, {}});
            // Adding an element may move the vector's storage, so the iterator is taken again
            // before it is used.
            it = std::prev(list.end());
        }
        it->rows += 1;
    }
    for (auto& reward : list) {
        reward.amountText = FormatText("X {0}", std::int64_t{reward.row->amountmin()});
        // The 100.0 forces floating-point division: 1 row of 3 gives "33.33%". An entry in the
        // list means total is at least 1, so there is no division by zero.
        reward.chanceText = FormatText("{0:0.##}%", 100.0 * reward.rows / total);
    }
    return list;
}

bool SkillChancePasses(const proto::SkillBaseData& row, std::int32_t drawnPercent) {
    // With a conditionValue of 30 the draws 0 to 29 pass, which is 30 of 100; 0 lets none pass and
    // 100 lets all pass.
    return row.conditionvaluetype() != 3 || drawnPercent < row.conditionvalue();
}

std::int32_t SkillChanceSeed(double gameTimeSeconds, std::int32_t engineDraw) {
    // Both operands are narrowed before adding, so large draws lose their low digits: 2147483646
    // becomes 2147483648.
    const float sum = static_cast<float>(gameTimeSeconds) + static_cast<float>(engineDraw);
    // NaN has to leave here, because clamping would not remove it and converting it to an integer
    // is undefined.
    if (std::isnan(sum)) return 0;
    // The clamp works in double because a float cannot hold 2147483647 exactly.
    return static_cast<std::int32_t>(std::clamp(std::trunc(static_cast<double>(sum)), -2147483648.0, 2147483647.0));
}

float RewardValueChange(std::int32_t rewardValueType, float base, float rewardValue) {
    switch (rewardValueType) {
        case proto::TYPE_INT: return rewardValue;
        // The value is a factor and the result only the difference: base 10 with 1.5 gives 5, with
        // 0.5 gives -5.
        case proto::TYPE_PROBABILITY: return base * rewardValue - base;
        default: return 0.0f;
    }
}

std::int32_t TruncatedRewardAmount(float value) { return TruncateToInt32(value); }

// Truncation comes before scaling, so 2.9 gives 2000, and the 64-bit product cannot overflow.
std::int64_t RewardTimeMilliseconds(float rewardTime) { return std::int64_t{TruncatedRewardAmount(rewardTime)} * 1000; }

float AttackSpeedBarFill(std::int32_t multiAttackPoint) {
    // A value of 30 fills 0.7 of the bar; 100 or more leaves it empty and 0 or less fills it.
    return std::clamp((100.0f - static_cast<float>(multiAttackPoint)) / 100.0f, 0.0f, 1.0f);
}

}  // namespace tavor
