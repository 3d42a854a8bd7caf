/*
 * Builds one shared entry per stage from the master data's maps, lays the player's login progress
 * over the entries, and answers star, unlock and position questions from the result. SetStageMap
 * runs InitStageInfo first, so server records land on fresh entries, and moves highestStage last.
 * Position queries start at highestStage and follow its map's successor list, while star and
 * unlock queries read the stars and clear flags on the entries. Both kinds therefore depend on a
 * completed rebuild.
 */
#include "app/play/SingleGameInfo.h"

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>

#include "GameBase.pb.h"
#include "Result.pb.h"
#include "app/master/GlobalMaster.h"
#include "app/time/TimeHelper.h"
#include "foundation/logging/ErrorReport.h"
#include "proto/messages/UserMessages.h"
#include "proto/rules/StageIds.h"
#include "rules/map/MapInfo.h"

namespace tavor {
namespace {

// Inclusive range of reward ids that GetClearRewardCharacter accepts as a doctor.
constexpr std::int32_t kFirstDoctor = 1;
constexpr std::int32_t kLastDoctor = 35;

// Uses find at both levels, so asking for a missing index yields null and adds no empty row, as
// operator[] would. The returned pointer shares ownership and outlives a rebuild that clears the
// table.
SingleGameInfo::StagePtr Find(const SingleGameInfo::StageTable& table, std::int32_t mainIndex, std::int32_t subIndex) {
    const auto main = table.find(mainIndex);
    if (main == table.end()) return nullptr;
    const auto sub = main->second.find(subIndex);
    return sub == main->second.end() ? nullptr : sub->second;
}

// Stars on an uncleared entry are left out: subs with 3 stars cleared, 2 cleared and 1 uncleared
// give 5.
std::int32_t ClearedStars(const std::map<std::int32_t, SingleGameInfo::StagePtr>& subs) {
    std::int32_t stars = 0;
    for (const auto& [sub, entry] : subs) {
        if (entry->stage.clear()) stars += entry->stage.star();
    }
    return stars;
}

void Report(const std::string& text) { ErrorReport::Send(proto::INVALID_RESPONSE, text); }

}  // namespace

SingleGameInfo::SingleGameInfo(const GlobalMaster& master) : _master(master) {}

// ---- Building ----

void SingleGameInfo::InitStageInfo() {
    // Everything is emptied first because the inserts below keep an existing entry, so a leftover
    // would block its replacement. The stage pointers still own their old entries and are moved at
    // the end.
    chapterInfo.clear();
    stageInfo.clear();
    hiddenStageInfo.clear();
    eventStageInfo.clear();
    eventWorldInfo.clear();
    chapterStage.clear();

    const auto& maps = _master.MapInfoFromMasterData();
    // Every successor list in table order; a later naming replaces an
    // earlier one, so the last map in the table that names a stage is its
    // predecessor. One pass in place of a scan per stage, same answer.
    std::unordered_map<std::string, Pair<std::int32_t, std::int32_t>> predecessors;
    // Needs its own pass: a stage can come earlier in the table than the map that names it, yet
    // its entry reads the predecessor as it is made.
    for (const auto& [id, map] : maps) {
        if (!map) continue;
        for (const std::string& next : map->nextId) predecessors[next] = Pair(map->mainIndex, map->subIndex);
    }

    for (const auto& [id, map] : maps) {
        const auto place = SplitMapId(id);
        // Skipping null maps here is what keeps mapInfo non-null in the tables.
        if (!place || !map) continue;
        auto entry = std::make_shared<StageData>();
        entry->stage.set_mapid(id);
        // A type number the enum lacks stays unset on the message; such an entry also matches no
        // case below and is dropped.
        if (proto::GameMapType_IsValid(place->mapType)) {
            entry->stage.set_maptype(static_cast<proto::GameMapType>(place->mapType));
        }
        entry->stage.set_mainindex(place->mainIndex);
        entry->stage.set_subindex(place->subIndex);
        entry->stage.set_worldindex(map->worldIndex);
        entry->stage.set_chapterindex(map->chapterIndex);
        entry->stage.set_chapternumber(map->chapterNumber);
        // Kept beside the message because SetStageMap overwrites the whole message with the
        // server's record; these indices, the predecessor and mapInfo survive that.
        entry->mainIndex = place->mainIndex;
        entry->subIndex = place->subIndex;
        if (const auto pre = predecessors.find(id); pre != predecessors.end()) entry->preStageIndex = pre->second;
        entry->mapInfo = map;

        // A second map with a place already held leaves the first entry.
        switch (place->mapType) {
            case proto::GAME_MAP_TYPE_STAGE: {
                // Leaving before push_back keeps a rejected duplicate out of the chapter list,
                // whose star sums would otherwise include an entry the table does not hold.
                if (!stageInfo[place->mainIndex].try_emplace(place->subIndex, entry).second) break;
                chapterStage[map->chapterNumber].push_back(entry);
                // The first stage met supplies the chapter's world and chapter index; later stages
                // do not change them.
                if (!chapterInfo.contains(map->chapterNumber)) {
                    proto::Chapter chapter;
                    chapter.set_worldindex(map->worldIndex);
                    chapter.set_chapterindex(map->chapterIndex);
                    chapter.set_chapternumber(map->chapterNumber);
                    chapterInfo.emplace(map->chapterNumber, std::move(chapter));
                }
                break;
            }
            case proto::GAME_MAP_TYPE_HIDDEN_STAGE:
                hiddenStageInfo.try_emplace(place->mainIndex, entry);
                break;
            case proto::GAME_MAP_TYPE_EVENT_STAGE:
                eventStageInfo[place->mainIndex].try_emplace(place->subIndex, entry);
                break;
            case proto::GAME_MAP_TYPE_EVENT_WORLD:
                eventWorldInfo[place->mainIndex].try_emplace(place->subIndex, entry);
                break;
            default:
                break;
        }
    }
    for (auto& [chapter, list] : chapterStage) {
        // Star queries take back() as the chapter's last stage to find its hidden stage, so the
        // order matters: (19, 0), then (20, 0), then (20, 1).
        std::stable_sort(list.begin(), list.end(), [](const StagePtr& a, const StagePtr& b) {
            if (a->mainIndex != b->mainIndex) return a->mainIndex < b->mainIndex;
            return a->subIndex < b->subIndex;
        });
    }
    // Must follow the filling of the tables, since Current searches them. The new entries hold no
    // stars until SetStageMap copies the server's records in.
    preHighestStage = Current(preHighestStage);
    highestStage = Current(highestStage);
    userStage = Current(userStage);
    clearedStage = Current(clearedStage);
}

// When the progress has a fault, the question box and stage records are already applied by the
// time it is reported; only the step that moves highestStage is skipped.
void SingleGameInfo::SetStageMap(const proto::SingleProgessStateData& singleProgressState) {
    InitStageInfo();
    const auto& progress = singleProgressState;
    if (progress.has_questionboxstage()) {
        questionBoxStageId = progress.questionboxstage().mapid();
        questionBoxEndTime = TimeHelper::ConverToDateTime(progress.questionboxendtime());
    } else {
        questionBoxStageId.clear();
    }
    for (const auto& [key, server] : progress.stagemap()) {
        StagePtr entry;
        // Event worlds take no server record, so their entries keep the state made from the map.
        switch (server.maptype()) {
            case proto::GAME_MAP_TYPE_STAGE:
            case proto::GAME_MAP_TYPE_HIDDEN_STAGE:
            case proto::GAME_MAP_TYPE_EVENT_STAGE:
                entry = GetStageData(server.mainindex(), server.subindex(), server.maptype());
                break;
            default:
                break;
        }
        // Records are matched by type and indices, not by the key of the server's map. A place the
        // master data lacks gives null and is passed over without a report.
        if (entry) entry->stage = server;
    }
    if (const auto fault = SingleProgressFault(progress)) {
        Report(*fault);
        return;
    }
    const proto::Stage& last = progress.lastclearedstage();
    // No fault was found above, so a missing last stage is accepted silently and highestStage
    // stays as the rebuild left it.
    if (!progress.has_lastclearedstage() || last.mapid().empty()) return;
    if (StagePtr entry = Find(stageInfo, last.mainindex(), last.subindex())) {
        highestStage = std::move(entry);
    } else {
        // The server lists the stage but the master data lacks it.
        Report("Can't find last cleared stage[" + last.mapid() + "] in the whole stage data");
    }
}

// Nulling the stage pointers matters: InitStageInfo carries them across a rebuild and SetStageMap
// can return without setting highestStage, so an earlier login's position would otherwise remain.
// chapterInfo is emptied while chapterStage stays, so star sums by world are 0 until chapters are
// filled in again.
void SingleGameInfo::Reset() {
    chapterInfo.clear();
    worldInfo.clear();
    worldCoin = 0;
    chapterClearGainCoin = 0;
    prevStar = 0;
    preHighestStage = nullptr;
    highestStage = nullptr;
    userStage = nullptr;
    clearedStage = nullptr;
    questionBoxStageId.clear();
    selectedMapInfo = nullptr;
    questionBoxEndTime = ServerTime{};
    isFirstEnterWorldmapAfterLogin = true;
    highestStageChanged = false;
    isGoToNextStage = false;
    isGotoShopFromBonusStage = false;
    stagePlayed = false;
    dramaGetMoreStar = false;
    dramaHiddenStageOpen = false;
    clearedNewStage = false;
    clearedNewHiddenStage = false;
    clearedNewSubStage = false;
}

// Works even after the tables were cleared, because the caller's pointer keeps the old entry alive
// and its indices and map type lead to the new one.
SingleGameInfo::StagePtr SingleGameInfo::Current(const StagePtr& stage) const {
    if (!stage) return nullptr;
    StagePtr now = GetStageData(stage->mainIndex, stage->subIndex, stage->stage.maptype());
    // A hidden stage is found by main index alone: it must be the same map.
    if (now && now->stage.mapid() != stage->stage.mapid()) return nullptr;
    return now;
}

// ---- Highest stage ----

std::int32_t SingleGameInfo::GetHighestStageMainIndex() const { return highestStage ? highestStage->mainIndex : 0; }

std::int32_t SingleGameInfo::GetWorldIndexOfHighestStage() const {
    return highestStage && highestStage->mapInfo ? highestStage->mapInfo->worldIndex : 0;
}

std::int32_t SingleGameInfo::GetChapterNumberOfHighestStage() const {
    return highestStage && highestStage->mapInfo ? highestStage->mapInfo->chapterNumber : 0;
}

std::int32_t SingleGameInfo::GetPreHighestStageIndex() const {
    return preHighestStage ? preHighestStage->mainIndex : 0;
}

std::shared_ptr<const MapInfo> SingleGameInfo::GetHighestStageMapInfo() const {
    if (!highestStage) return nullptr;
    return _master.GetMapInfo(highestStage->stage.mapid());
}

// ---- Stars ----

std::int32_t SingleGameInfo::GetStarCount(std::int32_t minMainIndex, std::int32_t maxMainIndex,
                                          bool includeHiddenStage) const {
    if (maxMainIndex < minMainIndex) return 0;
    std::int32_t stars = 0;
    // Starts at the first main index not below the minimum, so gaps in the numbering do no harm.
    // For 1 to 20 it takes each main index present with all its sub stages and stops at 21.
    for (auto main = stageInfo.lower_bound(minMainIndex); main != stageInfo.end() && main->first <= maxMainIndex;
         ++main) {
        stars += ClearedStars(main->second);
    }
    if (includeHiddenStage) {
        for (auto hidden = hiddenStageInfo.lower_bound(minMainIndex);
             hidden != hiddenStageInfo.end() && hidden->first <= maxMainIndex; ++hidden) {
            // Only main indices the normal table has count.
            if (stageInfo.contains(hidden->first)) stars += hidden->second->stage.star();
        }
    }
    return stars;
}

std::int32_t SingleGameInfo::GetStarCount(std::int32_t worldIndex, bool includeHiddenStage) const {
    std::int32_t stars = 0;
    for (const auto& [number, chapter] : chapterInfo) {
        if (chapter.worldindex() != worldIndex) continue;
        const auto list = chapterStage.find(number);
        // The world map may add a chapter that the master data does not list.
        if (list == chapterStage.end() || list->second.empty()) continue;
        for (const StagePtr& entry : list->second) {
            if (entry->stage.clear()) stars += entry->stage.star();
        }
        if (!includeHiddenStage) continue;
        // If the chapter's list ends at main 20, sub 1, the hidden stage is looked up at 20. Its
        // stars are added without a clear check, unlike those of the normal stages above.
        const auto hidden = hiddenStageInfo.find(list->second.back()->mainIndex);
        if (hidden != hiddenStageInfo.end()) stars += hidden->second->stage.star();
    }
    return stars;
}

std::int32_t SingleGameInfo::GetUserTotalStarCount() const {
    std::int32_t stars = 0;
    const std::int32_t lastWorld = GetUserWorldNumber();
    for (std::int32_t world = 1; world <= lastWorld; ++world) stars += GetStarCount(world, true);
    return stars;
}

std::int32_t SingleGameInfo::GetMaxStarCount(std::int32_t worldIndex, bool includeHiddenStage) const {
    std::int32_t stars = 0;
    for (const auto& [number, chapter] : chapterInfo) {
        if (chapter.worldindex() == worldIndex) stars += GetChapterMaxStarCount(number, includeHiddenStage);
    }
    return stars;
}

std::int32_t SingleGameInfo::GetChapterMaxStarCount(std::int32_t chapterNumber, bool includeHiddenStage) const {
    const auto list = chapterStage.find(chapterNumber);
    if (list == chapterStage.end()) return 0;
    // The empty check must come first, as back() on an empty list is undefined. The list size
    // includes sub stages, so 20 main and 2 sub stages pass 22 to ChapterMaxStars.
    const bool hasHidden =
        !list->second.empty() && hiddenStageInfo.contains(list->second.back()->mainIndex);
    return ChapterMaxStars(static_cast<std::int32_t>(list->second.size()), includeHiddenStage, hasHidden);
}

// ---- Lookups ----

bool SingleGameInfo::ContainsStage(std::int32_t mainIndex, std::int32_t subIndex, proto::GameMapType mapType) const {
    switch (mapType) {
        case proto::GAME_MAP_TYPE_STAGE:
            return Find(stageInfo, mainIndex, subIndex) != nullptr;
        case proto::GAME_MAP_TYPE_HIDDEN_STAGE:
            return hiddenStageInfo.contains(mainIndex);
        case proto::GAME_MAP_TYPE_EVENT_STAGE:
            return Find(eventStageInfo, mainIndex, subIndex) != nullptr;
        // True here does not promise an entry: for an event world absent from its table,
        // GetStageData still returns null.
        default:
            return true;
    }
}

bool SingleGameInfo::ContainsStage(std::string_view id) const {
    const auto place = SplitMapId(id);
    if (!place) return false;
    return ContainsStage(place->mainIndex, place->subIndex, static_cast<proto::GameMapType>(place->mapType));
}

SingleGameInfo::StagePtr SingleGameInfo::GetStageData(std::int32_t mainIndex, std::int32_t subIndex,
                                                      proto::GameMapType mapType) const {
    switch (mapType) {
        case proto::GAME_MAP_TYPE_STAGE:
            return Find(stageInfo, mainIndex, subIndex);
        case proto::GAME_MAP_TYPE_HIDDEN_STAGE: {
            const auto hidden = hiddenStageInfo.find(mainIndex);
            return hidden == hiddenStageInfo.end() ? nullptr : hidden->second;
        }
        case proto::GAME_MAP_TYPE_EVENT_STAGE:
            return Find(eventStageInfo, mainIndex, subIndex);
        case proto::GAME_MAP_TYPE_EVENT_WORLD:
            return Find(eventWorldInfo, mainIndex, subIndex);
        default:
            return nullptr;
    }
}

SingleGameInfo::StagePtr SingleGameInfo::GetStageData(std::string_view id) const {
    const auto place = SplitMapId(id);
    if (!place) return nullptr;
    return GetStageData(place->mainIndex, place->subIndex, static_cast<proto::GameMapType>(place->mapType));
}

std::size_t SingleGameInfo::StageCount() const {
    std::size_t count = hiddenStageInfo.size();
    // The chapter lists are not added, since they hold the same entries as stageInfo.
    for (const StageTable* table : {&stageInfo, &eventStageInfo, &eventWorldInfo}) {
        for (const auto& [main, subs] : *table) count += subs.size();
    }
    return count;
}

// ---- Progress rules ----

bool SingleGameInfo::IsPreStageClear(const StageData* stageData) const {
    // False can mean no stage, no predecessor, a predecessor absent from the normal table, or one
    // not yet cleared; the caller cannot tell which.
    if (stageData == nullptr || !stageData->preStageIndex) return false;
    const StagePtr pre = Find(stageInfo, stageData->preStageIndex->First, stageData->preStageIndex->Second);
    return pre && pre->stage.clear();
}

bool SingleGameInfo::IsUnlockChapter(const StageData* stageData) const {
    if (stageData == nullptr) return false;
    const std::int32_t world = stageData->stage.worldindex();
    const std::int32_t chapter = stageData->stage.chapternumber();
    // Worlds from 2 up must also be among the player's worlds, and this is tested before the
    // shortcut for low chapter numbers. For chapter 3 the answer then rests on chapter 2's last
    // stage, main index 40.
    if (world >= 2 && !worldInfo.contains(world)) return false;
    if (chapter < 2) return true;
    const StagePtr previousLast = GetChapterLastStage(chapter - 1);
    return previousLast && previousLast->stage.clear();
}

SingleGameInfo::StagePtr SingleGameInfo::GetChapterLastStage(std::int32_t chapterNumber) const {
    // Chapter 3 gives 3 × 20 = 60 with sub index 0. The product is made in 64 bits so that a huge
    // chapter number yields null instead of overflowing.
    const std::int64_t main = std::int64_t{chapterNumber} * kStagesPerChapter;
    if (main < std::numeric_limits<std::int32_t>::min() || main > std::numeric_limits<std::int32_t>::max()) {
        return nullptr;
    }
    return Find(stageInfo, static_cast<std::int32_t>(main), 0);
}

bool SingleGameInfo::IsClearedChapter(std::int32_t chapterNumber) const {
    return IsChapterCleared(chapterNumber, GetHighestStageMainIndex());
}

std::int32_t SingleGameInfo::LastChapterNumber() const {
    const auto& data = _master.MasterData();
    return data.has_drquillobasedata() ? data.drquillobasedata().game().lastchapternumber() : 0;
}

std::int32_t SingleGameInfo::GetLastStageMainIndex() const {
    // The check runs on every call and can reach the store's fault handler, so
    // GetUserStageMainNumber calls this once and keeps the value.
    _master.CheckLastChapterNumber();
    const std::int64_t main = std::int64_t{LastChapterNumber()} * kStagesPerChapter;
    // A last chapter of 10 gives 200; clamping first keeps the narrowing cast within range.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(main, std::numeric_limits<std::int32_t>::min(),
                                                             std::numeric_limits<std::int32_t>::max()));
}

bool SingleGameInfo::IsLastStageCleared() const {
    // Returning here also avoids the last-chapter check while there is no highest stage.
    if (!highestStage) return false;
    const StagePtr last = Find(stageInfo, GetLastStageMainIndex(), 0);
    return last && last->stage.clear();
}

bool SingleGameInfo::IsTwoWayStartPoint(const MapInfo& mapInfo) { return mapInfo.nextId.size() > 1; }

bool SingleGameInfo::IsSubStage(const MapInfo& mapInfo) {
    return mapInfo.subIndex != 0 && mapInfo.mapType == proto::GAME_MAP_TYPE_STAGE;
}

bool SingleGameInfo::ExistNextStage(const MapInfo& mapInfo) { return !mapInfo.nextId.empty(); }

std::shared_ptr<const MapInfo> SingleGameInfo::NextOfHighestStage() const {
    if (!highestStage || !highestStage->mapInfo || highestStage->mapInfo->nextId.empty()) return nullptr;
    // At a fork only the first listed successor counts as the next stage.
    return _master.GetMapInfo(highestStage->mapInfo->nextId.front());
}

std::int32_t SingleGameInfo::GetUserChapterNumber() const {
    if (!highestStage || highestStage->mainIndex == 0) return 1;
    // Tested before the successor, so a successor listed beyond the last stage is not followed.
    // Below that limit the successor decides: if main 20 leads to main 21 in chapter 2, a player
    // whose highest stage is 20 is in chapter 2.
    if (highestStage->mainIndex >= GetLastStageMainIndex()) return LastChapterNumber();
    if (const auto next = NextOfHighestStage()) return next->chapterNumber;
    // A highest stage below the last one that names no successor: the
    // player stays in its chapter.
    if (highestStage->mapInfo && highestStage->mapInfo->nextId.empty()) return highestStage->mapInfo->chapterNumber;
    // Reached when the entry has no map, or its map names a successor the master data does not
    // hold.
    return 1;
}

std::int32_t SingleGameInfo::GetUserWorldNumber() const {
    const auto chapter = chapterInfo.find(GetUserChapterNumber());
    return chapter == chapterInfo.end() ? 1 : chapter->second.worldindex();
}

std::int32_t SingleGameInfo::GetUserStageMainNumber() const {
    if (!highestStage) return 1;
    const std::int32_t last = GetLastStageMainIndex();
    // Acts as a cap: a highest stage past the last main index reports the last one, not its own.
    if (highestStage->mainIndex >= last) return last;
    if (const auto next = NextOfHighestStage()) return next->mainIndex;
    if (highestStage->mapInfo && highestStage->mapInfo->nextId.empty()) return highestStage->mainIndex;
    return 1;
}

bool SingleGameInfo::IsVisiableReviewPopup() const {
    // An exact match, so the answer turns false again once the player's next stage is past 42.
    return highestStage != nullptr && GetUserStageMainNumber() == 42;
}

std::string SingleGameInfo::GetStageName(const MapInfo& mapInfo) {
    if (mapInfo.mapType == proto::GAME_MAP_TYPE_EVENT_STAGE) return std::to_string(mapInfo.subIndex);
    if (mapInfo.subIndex == 0) return std::to_string(mapInfo.mainIndex);
    // Sub stages are named by world, not by main index. The letter comes from ASCII: 64 + 3 = 67
    // is C, so sub 3 in world 1 is "1C". Sub indices 1 to 26 give A to Z; higher ones leave the
    // letters.
    return std::to_string(mapInfo.worldIndex) + static_cast<char>(64 + mapInfo.subIndex);
}

bool SingleGameInfo::IsHeartUnlimitedStage(const StageData* stage) const {
    if (stage == nullptr) return true;
    // Inclusive, and by main index only: with a limit of 10, main index 10 passes and 11 does not,
    // whatever the map type.
    return stage->mainIndex <= _master.MasterData().systembasedata().heartunlimitedstage();
}

proto::CharacterCode SingleGameInfo::GetClearRewardCharacter(const StageData* stageData) const {
    if (stageData == nullptr) return proto::CHARACTER_CODE_NONE;
    const auto rewards = _master.GetStageExtraRewardFromStageData(stageData->stage.mapid());
    if (!rewards) return proto::CHARACTER_CODE_NONE;
    for (const auto* row : *rewards) {
        // Rows are tried in order and the first match wins; a character outside the doctor range
        // does not end the search.
        if (row == nullptr || row->itemtype() != proto::ITEM_TYPE_CHARACTER) continue;
        if (row->rewardid() >= kFirstDoctor && row->rewardid() <= kLastDoctor) {
            return static_cast<proto::CharacterCode>(row->rewardid());
        }
    }
    return proto::CHARACTER_CODE_NONE;
}

}  // namespace tavor
