// The row lookups of the master-data store. The rules of each lookup live in
// proto/MasterRowLookup.h; here the store hands them its tables in row order.
#include "app/master/GlobalMaster.h"

#include <algorithm>
#include <climits>

#include "foundation/logging/CLog.h"
#include "proto/rules/GameRuleConstants.h"
#include "proto/messages/MasterRowLookup.h"
#include "rules/map/MapInfo.h"

namespace tavor {

namespace {

// The scout group the player draws from.
constexpr std::int32_t kMyScoutGroup = 101;

}  // namespace

// Adds up the targets of a stage's missions. A map with one big-coin mission and one block mission
// whose list holds three entries gives 1 + 3 = 4.
std::int32_t GlobalMaster::GetMissionCount(const MapInfo* map) {
    if (map == nullptr) return 0;
    // Summed in 64 bits so that adding up long block lists cannot overflow before the clamp at the
    // end.
    std::int64_t count = 0;
    for (const auto& mission : map->mission) {
        switch (mission.missionType) {
            case gameproto::MISSION_TYPE_ALL_VIRUS:
            case gameproto::MISSION_TYPE_BIG_COIN:
            case gameproto::MISSION_TYPE_TURN_ON_LIGHT_BULB:
            case gameproto::MISSION_TYPE_OPEN_DOOR:
                count += 1;
                break;
            default:
                // Any kind not named above lands here, including one added to the enum later, and
                // a mission with an empty block list adds nothing.
                count += static_cast<std::int64_t>(mission.blockList.size());
                break;
        }
    }
    // The clamp has to come before the cast: a larger total is reported as INT32_MAX instead of
    // wrapping to a wrong or negative count.
    return static_cast<std::int32_t>(std::min<std::int64_t>(count, INT32_MAX));
}

const gameproto::CharacterBaseData* GlobalMaster::GetCharacterData(gameproto::CharacterCode code) const {
    return FindCharacterRow(_tables.Rows<MasterTable::characterBaseData>(), code);
}

const gameproto::MultiStatBaseData* GlobalMaster::GetMultiStatData(gameproto::CharacterCode code) const {
    // Both tables are passed because the code is first resolved to its character row, and the
    // statistics row is then found through that row.
    return FindMultiStatRow(_tables.Rows<MasterTable::characterBaseData>(),
                            _tables.Rows<MasterTable::multiStatBaseData>(), code);
}

std::int32_t GlobalMaster::GetMultiDefAverage(gameproto::CharacterCode code) const {
    const auto* stat = GetMultiStatData(code);
    // A caller cannot tell this 0 from a mean that truncates to 0; use `GetMultiStatData` where
    // the difference matters.
    if (stat == nullptr) return 0;
    // Summed wide: four int32 lines cannot overflow an int64.
    const std::int64_t sum = std::int64_t{stat->multidefenceline_1()} + stat->multidefenceline_2() +
                             stat->multidefenceline_3() + stat->multidefenceline_4();
    return static_cast<std::int32_t>(sum / 4);
}

const gameproto::SkillBaseData* GlobalMaster::GetSkillData(gameproto::GameMode mode, gameproto::CharacterCode code,
                                                           std::int32_t rank) const {
    return FindSkillRow(_tables.Rows<MasterTable::characterBaseData>(), _tables.Rows<MasterTable::skillBaseData>(),
                        mode, code, rank);
}

GlobalMaster::RowList<gameproto::SkillBaseData> GlobalMaster::GetSkillDataList(gameproto::GameMode mode,
                                                                              gameproto::CharacterCode code,
                                                                              std::int32_t rank) const {
    // Callers have to tell two results apart: an empty optional means the lookup could not be
    // made, for example without a character row, while a present but empty list means no skill row
    // matched.
    return FindSkillRows(_tables.Rows<MasterTable::characterBaseData>(), _tables.Rows<MasterTable::skillBaseData>(),
                         mode, code, rank);
}

const gameproto::SkillPointBaseData* GlobalMaster::GetSP(gameproto::GameMode mode, gameproto::CharacterCode code,
                                                         std::int32_t rank) const {
    return FindSkillPointRow(_tables.Rows<MasterTable::characterBaseData>(),
                             _tables.Rows<MasterTable::skillPointBaseData>(), mode, code, rank);
}

const gameproto::CharacterRankBaseData* GlobalMaster::GetRankUpData(gameproto::CharacterCode code,
                                                                    std::int32_t rank) const {
    // Rank 0 is not turned into rank 1 here, unlike in the skill lookups, so the same rank value
    // can select differently.
    return FindRankUpRow(_tables.Rows<MasterTable::characterBaseData>(),
                         _tables.Rows<MasterTable::characterRankBaseData>(), code, rank);
}

const gameproto::InReadyGameItemBaseData* GlobalMaster::GetItemDataFromItemCode(gameproto::ItemCode code) const {
    // The match is on the row's own `itemid` field, not on the table's key, hence the scan; if two
    // rows share an id, the earlier one wins.
    return _tables.FindFirst<MasterTable::inReadyGameItemBaseData>(
        [code](const gameproto::InReadyGameItemBaseData& row) { return row.itemid() == code; });
}

GlobalMaster::RowList<gameproto::InReadyGameItemBaseData> GlobalMaster::GetEquipItemDataFromStageData(
    const std::string& mapId) const {
    const auto* stage = _tables.Find<MasterTable::stageBaseData>(mapId);
    // The stage row is dereferenced below, so an unknown id has to leave here.
    if (stage == nullptr) return std::nullopt;
    return FindPreGameItems(*stage, _tables.Rows<MasterTable::stageItemBaseData>(),
                            _tables.Rows<MasterTable::inReadyGameItemBaseData>());
}

GlobalMaster::RowList<gameproto::InReadyGameItemBaseData> GlobalMaster::GetActiveItemDataFromStageData(
    const std::string& mapId) const {
    const auto* stage = _tables.Find<MasterTable::stageBaseData>(mapId);
    if (stage == nullptr) return std::nullopt;
    // As each item appears once, positions in this list do not correspond to group members, unlike
    // in the equip list.
    return FindInGameItems(*stage, _tables.Rows<MasterTable::stageItemBaseData>(),
                           _tables.Rows<MasterTable::inReadyGameItemBaseData>());
}

GlobalMaster::RowList<gameproto::RewardBaseData> GlobalMaster::GetStageExtraRewardFromStageData(
    const std::string& mapId) const {
    const auto* stage = _tables.Find<MasterTable::stageBaseData>(mapId);
    if (stage == nullptr || MasterData().mapbasedata().empty()) return std::nullopt;
    // The definition can be missing although the stage row is held, because a stage map that could
    // not be read has none. The local shared pointer keeps the definition alive while its fields
    // are read.
    const auto map = GetMapInfo(mapId);
    if (map == nullptr) return std::nullopt;
    // The stage row supplies the reward groups, and the definition's map type and sub-index decide
    // which of them applies.
    const auto group = ExtraRewardGroup(*stage, map->mapType, map->subIndex);
    if (!group) return std::nullopt;
    return GetRewardListData(*group);
}

GlobalMaster::RowList<gameproto::RewardBaseData> GlobalMaster::GetRewardListData(std::int32_t group) const {
    return FindRewardGroup(_tables.Rows<MasterTable::rewardBaseData>(), group);
}

const gameproto::RewardBaseData* GlobalMaster::GetRewardData(std::int32_t group) const {
    return FindFirstReward(_tables.Rows<MasterTable::rewardBaseData>(), group);
}

bool GlobalMaster::IsExistChapterClearReward(const std::string& mapId) const {
    const auto* stage = _tables.Find<MasterTable::stageBaseData>(mapId);
    // The order matters: the null test on the stage has to precede the dereference at the end. The
    // definition only has to exist; its map type is not looked at, unlike in
    // `GetStageExtraRewardFromStageData`.
    return stage != nullptr && !MasterData().mapbasedata().empty() && GetMapInfo(mapId) != nullptr &&
           HasChapterClearReward(*stage);
}

const gameproto::LeagueBaseData* GlobalMaster::GetLeagueInfoFromGrade(std::int32_t grade) const {
    return FindLeagueRow(_tables.Rows<MasterTable::leagueBaseData>(), grade);
}

const gameproto::LeageBoxData* GlobalMaster::GetLeagueBoxData(std::int32_t boxType) const {
    return FindLeagueBoxRow(_tables.Rows<MasterTable::leageBoxData>(), boxType);
}

const gameproto::ScoutGroup* GlobalMaster::GetMyScoutGroup() const {
    return _tables.FindFirst<MasterTable::scoutBaseData>(
        [](const gameproto::ScoutGroup& row) { return row.scoutgroup() == kMyScoutGroup; });
}

const gameproto::BadgeBaseData* GlobalMaster::GetBadgeData(std::int32_t badgeType, std::int32_t badgeGradeType) const {
    return FindBadgeRow(_tables.Rows<MasterTable::badgeBaseData>(), badgeType, badgeGradeType);
}

bool GlobalMaster::CheckLastChapterNumber() const {
    // A missing game table is read as chapter 0, so it takes the same fault path as a stored 0.
    const std::int32_t last =
        MasterData().has_drquillobasedata() ? MasterData().drquillobasedata().game().lastchapternumber() : 0;
    // The `tavor::` qualifier is needed: inside this method the plain name would find the member
    // itself, which takes no argument, and not the free function holding the rule.
    const auto code = tavor::CheckLastChapterNumber(last);
    if (code == gameproto::NONE) return true;
    // Either the handler or the log gets the fault, never both. The handler runs inside this call
    // and receives only the code, so the chapter number itself appears only in the log line.
    if (_lastChapterFault) {
        _lastChapterFault(code);
    } else {
        CLog::ERR("[GlobalMaster] last chapter number ", last, " is not usable");
    }
    return false;
}

}  // namespace tavor
