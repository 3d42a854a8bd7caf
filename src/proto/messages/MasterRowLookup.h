#pragma once
// Lookups that resolve the links between master tables. Tables link by
// numbers, and a lookup takes the first row (or every row, for a group) in the
// order in which the store holds the rows.
//
// Every lookup takes the rows in that order as a range. Its elements may be
// rows, pointers to rows (null entries are skipped) or (key, row) pairs, so the
// store can pass its ordered row list as it keeps it. Nothing is copied: the
// results point into the rows given and live as long as they do.
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Common.pb.h"
#include "GameBase.pb.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

namespace detail {

template <class T>
const T* RowPointer(const T& row) { return &row; }
template <class T>
const T* RowPointer(const T* row) { return row; }
template <class T>
const T* RowPointer(T* row) { return row; }
template <class K, class T>
const T* RowPointer(const std::pair<K, T>& entry) { return &entry.second; }
template <class K, class T>
const T* RowPointer(const std::pair<const K, T>& entry) { return &entry.second; }

template <class Range, class Pred>
auto FirstRow(const Range& rows, Pred&& pred) -> decltype(RowPointer(*std::begin(rows))) {
    for (const auto& element : rows) {
        const auto* row = RowPointer(element);
        if (row != nullptr && pred(*row)) {
            return row;
        }
    }
    return nullptr;
}

template <class Range>
bool HasAnyRow(const Range& rows) {
    for (const auto& element : rows) {
        if (RowPointer(element) != nullptr) return true;
    }
    return false;
}

}  // namespace detail

// A rank of 0 (a character not owned yet) counts as rank 1 for skills and gauges.
constexpr std::int32_t SkillRank(std::int32_t rank) { return rank == 0 ? 1 : rank; }

// Codes 1..35 are doctors, 1000..1057 assistants; nothing else has a kind.
std::optional<proto::CharacterType> CharacterKindOf(std::int32_t code);

template <class Range>
const proto::CharacterBaseData* FindCharacterRow(const Range& characterRows, std::int32_t code) {
    return detail::FirstRow(characterRows, [&](const proto::CharacterBaseData& r) { return r.charactercode() == code; });
}

// The skill number (mode 1: adventureSkill, mode 2: multiSkill) or gauge number
// (adventureSp / multiSp) of a character; 0 for any other mode.
std::int32_t SkillNumberFor(const proto::CharacterBaseData& character, proto::GameMode mode);
std::int32_t SkillPointNumberFor(const proto::CharacterBaseData& character, proto::GameMode mode);

// Every skill row of the character in the mode at the rank, in table order;
// none when the character is missing, the mode is neither 1 nor 2 or its skill
// number is 0; possibly an empty list.
template <class CharRange, class SkillRange>
std::optional<std::vector<const proto::SkillBaseData*>> FindSkillRows(const CharRange& characterRows,
                                                                      const SkillRange& skillRows, proto::GameMode mode,
                                                                      std::int32_t code, std::int32_t rank) {
    const auto* character = FindCharacterRow(characterRows, code);
    if (character == nullptr) return std::nullopt;
    const std::int32_t skillNo = SkillNumberFor(*character, mode);
    if (skillNo == 0) return std::nullopt;
    const std::int32_t level = SkillRank(rank);
    std::vector<const proto::SkillBaseData*> found;
    for (const auto& element : skillRows) {
        const auto* row = detail::RowPointer(element);
        if (row != nullptr && row->skillno() == skillNo && row->level() == level) {
            found.push_back(row);
        }
    }
    return found;
}

template <class CharRange, class SkillRange>
const proto::SkillBaseData* FindSkillRow(const CharRange& characterRows, const SkillRange& skillRows,
                                         proto::GameMode mode, std::int32_t code, std::int32_t rank) {
    const auto rows = FindSkillRows(characterRows, skillRows, mode, code, rank);
    return rows && !rows->empty() ? rows->front() : nullptr;
}

template <class CharRange, class SpRange>
const proto::SkillPointBaseData* FindSkillPointRow(const CharRange& characterRows, const SpRange& spRows,
                                                   proto::GameMode mode, std::int32_t code, std::int32_t rank) {
    const auto* character = FindCharacterRow(characterRows, code);
    if (character == nullptr) return nullptr;
    const std::int32_t spNo = SkillPointNumberFor(*character, mode);
    if (spNo == 0) return nullptr;
    const std::int32_t level = SkillRank(rank);
    return detail::FirstRow(spRows, [&](const proto::SkillPointBaseData& r) {
        return r.spno() == spNo && r.characterrank() == level;
    });
}

// The rank-up row for rank itself (no default for rank 0).
template <class CharRange, class RankRange>
const proto::CharacterRankBaseData* FindRankUpRow(const CharRange& characterRows, const RankRange& rankRows,
                                                  std::int32_t code, std::int32_t rank) {
    const auto* character = FindCharacterRow(characterRows, code);
    if (character == nullptr) return nullptr;
    return detail::FirstRow(rankRows, [&](const proto::CharacterRankBaseData& r) {
        return r.rankupgaugeno() == character->rankupgaugeno() && r.rank() == rank;
    });
}

template <class CharRange, class StatRange>
const proto::MultiStatBaseData* FindMultiStatRow(const CharRange& characterRows, const StatRange& statRows,
                                                 std::int32_t code) {
    const auto* character = FindCharacterRow(characterRows, code);
    if (character == nullptr || character->multistatno() == 0) return nullptr;
    return detail::FirstRow(statRows,
                            [&](const proto::MultiStatBaseData& r) { return r.statno() == character->multistatno(); });
}

template <class Range>
const proto::BadgeBaseData* FindBadgeRow(const Range& badgeRows, std::int32_t badgeType, std::int32_t grade) {
    return detail::FirstRow(badgeRows, [&](const proto::BadgeBaseData& r) {
        return r.badgetype() == badgeType && r.badgegradetype() == grade;
    });
}

template <class Range>
const proto::LeagueBaseData* FindLeagueRow(const Range& leagueRows, std::int32_t grade) {
    return detail::FirstRow(leagueRows, [&](const proto::LeagueBaseData& r) { return r.leaguegrade() == grade; });
}

template <class Range>
const proto::LeageBoxData* FindLeagueBoxRow(const Range& boxRows, std::int32_t type) {
    return detail::FirstRow(boxRows, [&](const proto::LeageBoxData& r) { return r.type() == type; });
}

// Reward group G: every row with rewardGroup G in table order; none when the
// table is empty.
template <class Range>
std::optional<std::vector<const proto::RewardBaseData*>> FindRewardGroup(const Range& rewardRows, std::int32_t group) {
    if (!detail::HasAnyRow(rewardRows)) return std::nullopt;
    std::vector<const proto::RewardBaseData*> found;
    for (const auto& element : rewardRows) {
        const auto* row = detail::RowPointer(element);
        if (row != nullptr && row->rewardgroup() == group) found.push_back(row);
    }
    return found;
}

template <class Range>
const proto::RewardBaseData* FindFirstReward(const Range& rewardRows, std::int32_t group) {
    return detail::FirstRow(rewardRows, [&](const proto::RewardBaseData& r) { return r.rewardgroup() == group; });
}

// A stage's pre-game items: for each stage-item row of the stage's equip group
// in table order, the first item row with that itemId, or a null place. None
// when a table is empty.
template <class StageItemRange, class ItemRange>
std::optional<std::vector<const proto::InReadyGameItemBaseData*>> FindPreGameItems(
    const proto::StageBaseData& stage, const StageItemRange& stageItemRows, const ItemRange& itemRows) {
    if (!detail::HasAnyRow(stageItemRows) || !detail::HasAnyRow(itemRows)) return std::nullopt;
    std::vector<const proto::InReadyGameItemBaseData*> found;
    for (const auto& element : stageItemRows) {
        const auto* member = detail::RowPointer(element);
        if (member == nullptr || member->itemgroup() != stage.stageequipitemid()) continue;
        found.push_back(detail::FirstRow(
            itemRows, [&](const proto::InReadyGameItemBaseData& r) { return r.itemid() == member->itemcodeid(); }));
    }
    return found;
}

// A stage's in-game items: every item row named by the active group's members,
// each item once, in table order.
template <class StageItemRange, class ItemRange>
std::optional<std::vector<const proto::InReadyGameItemBaseData*>> FindInGameItems(
    const proto::StageBaseData& stage, const StageItemRange& stageItemRows, const ItemRange& itemRows) {
    if (!detail::HasAnyRow(stageItemRows) || !detail::HasAnyRow(itemRows)) return std::nullopt;
    std::vector<const proto::InReadyGameItemBaseData*> found;
    for (const auto& element : stageItemRows) {
        const auto* member = detail::RowPointer(element);
        if (member == nullptr || member->itemgroup() != stage.stageactiveitemid()) continue;
        for (const auto& itemElement : itemRows) {
            const auto* item = detail::RowPointer(itemElement);
            if (item == nullptr || item->itemid() != member->itemcodeid()) continue;
            bool listed = false;
            for (const auto* held : found) listed = listed || held->itemid() == item->itemid();
            if (!listed) found.push_back(item);
        }
    }
    return found;
}

// The first item row of ITEM_CODE_CONTINUE_MOVECOUNT: its price is the
// continue's, for every stage and play type.
template <class ItemRange>
const proto::InReadyGameItemBaseData* FindContinueItemRow(const ItemRange& itemRows) {
    return detail::FirstRow(itemRows, [](const proto::InReadyGameItemBaseData& r) {
        return r.itemid() == proto::ITEM_CODE_CONTINUE_MOVECOUNT;
    });
}

// The reward group of a stage's extra reward by its definition's map type and
// sub index; none for −1 and for other map types.
std::optional<std::int32_t> ExtraRewardGroup(const proto::StageBaseData& stage, std::int32_t mapType,
                                             std::int32_t subIndex);

bool HasChapterClearReward(const proto::StageBaseData& stage);

// A hidden stage's reward character: the first row of its group that is a
// doctor character (itemType 5, rewardId 1..35); 0 when none.
std::int32_t HiddenStageRewardCharacter(const std::vector<const proto::RewardBaseData*>& group);

// The picks of one league-box opening: the box's rewardCount, 3 without a row.
std::int32_t LeagueBoxPicks(const proto::LeageBoxData* box);

// A promotion reward is shown when the group's first row has amountMax ≠ 0.
bool HasPromotionReward(const proto::RewardBaseData* firstRow);

// The key-box reward list: distinct (rewardId, itemType, amountMin) in first
// appearance, with the number of rows giving each. The box draws one row, so
// a reward's chance is its share of the group's rows (3 rows of 4: "75%"),
// shown with at most two decimals.
struct KeyBoxReward {
    const proto::RewardBaseData* row = nullptr;  // the first row of this reward
    std::int32_t rows = 0;
    std::string amountText;  // "X {0}" of amountMin
    std::string chanceText;  // rows / all rows as a percentage, "{0:0.##}%"
};
std::vector<KeyBoxReward> KeyBoxRewardList(const std::vector<const proto::RewardBaseData*>& group);

// The best rewards of a league's box: rows of leagueBoxBestRewardId in list
// order, looked up by key; keys the table lacks are skipped.
template <class RewardMap>
std::vector<const proto::RewardBaseData*> LeagueBestRewards(const proto::LeagueBaseData& league,
                                                            const RewardMap& rewardsByKey) {
    std::vector<const proto::RewardBaseData*> found;
    for (const std::int32_t key : league.leagueboxbestrewardid()) {
        const auto it = rewardsByKey.find(key);
        if (it != rewardsByKey.end()) found.push_back(detail::RowPointer(it->second));
    }
    return found;
}

// ---- Skill row readings -----------------------------------------------------

// The chance test of a row: a conditionValueType other than 3 always passes;
// for 3 the draw r (0..99) must be below conditionValue.
bool SkillChancePasses(const proto::SkillBaseData& row, std::int32_t drawnPercent);

// The engine's draw for a chance seed lies in [0, kSkillChanceDrawBound).
inline constexpr std::int32_t kSkillChanceDrawBound = 2147483647;

// The seed of a chance roll: the integer part of the single-precision sum of
// the game time in seconds and the engine's draw. The float sum can reach
// 2^31 (a draw near the bound rounds up), which no int32 holds: the seed
// saturates at the int32 limits, and a sum that is not a number gives 0.
std::int32_t SkillChanceSeed(double gameTimeSeconds, std::int32_t engineDraw);

// The whole chance roll of a row. No row fails; a conditionValueType other
// than 3 passes without drawing. For 3 the stage generator is reseeded from
// the game time and one engine draw, then one draw of Range(0, 100) (0..99)
// must be below conditionValue. Every roll reseeds, so rolls do not follow
// the stage's own seed.
//   engineDraw(min, maxExclusive) -> int32: the engine's uniform draw.
//   stageRandom: Seed(int32) restarts its sequence; Range(min, max) -> int32
//   (the skills' PuxRand has this shape).
template <class EngineDraw, class StageRandom>
bool SkillChanceRoll(const proto::SkillBaseData* row, double gameTimeSeconds, EngineDraw&& engineDraw,
                     StageRandom& stageRandom) {
    if (row == nullptr) return false;
    if (row->conditionvaluetype() != 3) return true;
    stageRandom.Seed(SkillChanceSeed(gameTimeSeconds, engineDraw(0, kSkillChanceDrawBound)));
    return SkillChancePasses(*row, stageRandom.Range(0, 100));
}

// The change a stage-rule attack (3005, 3009) applies to base: TYPE_INT the
// value, TYPE_PROBABILITY base × value − base, otherwise nothing.
float RewardValueChange(std::int32_t rewardValueType, float base, float rewardValue);

// rewardValue or rewardTime truncated toward zero.
std::int32_t TruncatedRewardAmount(float value);

// Time added to a time-limited stage: whole seconds of rewardTime × 1000 ms.
std::int64_t RewardTimeMilliseconds(float rewardTime);

// The speed bar of the character information: (100 − value) / 100 in 0..1.
float AttackSpeedBarFill(std::int32_t multiAttackPoint);

}  // namespace tavor
