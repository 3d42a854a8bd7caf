#pragma once
// Stage map ids ("{type}-{main}-{sub}") and the progress rules over stage
// records: stars, chapter unlocking and clearing, and results.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Common.pb.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

struct StageId {
    std::int32_t mapType = 0;
    std::int32_t mainIndex = 0;
    std::int32_t subIndex = 0;
    friend bool operator==(const StageId&, const StageId&) = default;
};

// "{0}-{1}-{2}" in decimal.
std::string MapId(std::int32_t mapType, std::int32_t mainIndex, std::int32_t subIndex);
std::string MapId(const StageId& id);

// Stages in one event-stage round.
inline constexpr std::int32_t kEventStagesPerRound = 5;

// The id under which the event-stage progress map holds a stage of a round:
// "5-{mapGroupId}-{stageNumber}" (map type GAME_MAP_TYPE_EVENT_STAGE, the
// round's map group, the stage's number 1 to 5).
std::string EventStageId(std::int32_t mapGroupId, std::int32_t stageNumber);

// Splits at every "-": at least three parts, the first three decimal 32-bit
// integers (further parts ignored); none otherwise.
std::optional<StageId> SplitMapId(std::string_view mapId);

// The key under which a client stage table holds a stage: type 1 by main and
// sub index, type 2 by main index alone (sub index 0 in the key), types 5 and
// 6 by main and sub index in their own tables; none for other types.
std::optional<StageId> StageRecordKey(const StageId& id);

// Stages sort by main index, then sub index.
bool StageOrderLess(const proto::Stage& a, const proto::Stage& b);

// A chapter's maximum stars: 3 per stage of type 1, plus 3 with hidden stages
// included when the chapter has one.
std::int32_t ChapterMaxStars(std::int32_t stagesOfTypeStage, bool includeHidden, bool chapterHasHidden);

// A world's stars over its stage records: star of its cleared type-1 stages,
// plus with includeHidden the star of its hidden stages, cleared or not.
template <class StageRange>
std::int32_t WorldStars(const StageRange& stages, std::int32_t worldIndex, bool includeHidden) {
    std::int32_t stars = 0;
    for (const proto::Stage& stage : stages) {
        if (stage.worldindex() != worldIndex) continue;
        if (stage.maptype() == proto::GAME_MAP_TYPE_STAGE && stage.clear()) stars += stage.star();
        if (includeHidden && stage.maptype() == proto::GAME_MAP_TYPE_HIDDEN_STAGE) stars += stage.star();
    }
    return stars;
}

// A world's hidden stage opens when its stars reach its maximum (both without
// hidden stages).
bool IsWorldHiddenStageOpen(std::int32_t worldStars, std::int32_t worldMaxStars);

// Chapter N is open when its world is world 1 or has a record, and N is 1 or
// the stage (N−1)×20 with sub index 0 is cleared.
bool IsChapterOpen(std::int32_t worldIndex, bool worldHasRecord, std::int32_t chapterNumber,
                   bool previousChapterLastStageCleared);

// Chapter N counts as cleared once the highest cleared main index is ≥ N×20.
bool IsChapterCleared(std::int32_t chapterNumber, std::int32_t highestMainIndex);

// A single-player result with GAME_END_TYPE_NONE on an event stage is a clear.
proto::GameEndType EffectiveEndType(proto::GameEndType endType, proto::GameMapType mapType);

// TIMEOVER, PILLOVER and FAIL count as a failed play.
bool IsFailedPlay(proto::GameEndType endType);

// A clear raises star to the result's stars (never lowers it) and sets clear.
void ApplyClearResult(proto::Stage& stage, std::int32_t resultStars);

// In the 3D event world the current stage stays on the highest cleared stage
// when it is marked LAST_WORLD or LAST_CHAPTER and lies in the last chapter.
bool EventWorldStaysOnHighest(proto::WorldRelationType relation, bool inLastChapter);

}  // namespace tavor
