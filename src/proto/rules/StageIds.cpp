/*
 * Turns a stage's three numbers into its map id text and back, and answers progress questions over
 * stage records. Both MapId's StageId overload and EventStageId build their text through the
 * three-number MapId, so the format is set in one place. SplitMapId is the reverse, and
 * StageRecordKey reduces the result to the key of a client table. No state is kept: callers pass
 * in counts and flags, and ApplyClearResult alone changes its argument.
 */
#include "proto/rules/StageIds.h"

#include <charconv>
#include <vector>

namespace tavor {

std::string MapId(std::int32_t mapType, std::int32_t mainIndex, std::int32_t subIndex) {
    return std::to_string(mapType) + "-" + std::to_string(mainIndex) + "-" + std::to_string(subIndex);
}

std::string MapId(const StageId& id) { return MapId(id.mapType, id.mainIndex, id.subIndex); }

std::string EventStageId(std::int32_t mapGroupId, std::int32_t stageNumber) {
    return MapId(proto::GAME_MAP_TYPE_EVENT_STAGE, mapGroupId, stageNumber);
}

// A leading "-" counts as a separator, so "-1-2-3" has an empty first part and gives none, while
// "5-12-3-9" gives {5, 12, 3}.
std::optional<StageId> SplitMapId(std::string_view mapId) {
    std::int32_t values[3] = {0, 0, 0};
    std::size_t start = 0;
    for (int part = 0; part < 3; ++part) {
        if (start > mapId.size()) return std::nullopt;
        const std::size_t dash = mapId.find('-', start);
        const std::size_t end = dash == std::string_view::npos ? mapId.size() : dash;
        // The third part may be the last; the first two need a "-" after them.
        if (part < 2 && dash == std::string_view::npos) return std::nullopt;
        const std::string_view text = mapId.substr(start, end - start);
        if (text.empty()) return std::nullopt;
        const char* first = text.data();
        // Decimal with an optional sign, as the general integer parser reads it.
        if (*first == '+') ++first;
        auto [ptr, ec] = std::from_chars(first, text.data() + text.size(), values[part]);
        // The parser stops at the first character it cannot use: "12a" reads as 12 without an
        // error, and the end comparison is what rejects it. A number too large for 32 bits fails
        // through ec.
        if (ec != std::errc{} || ptr != text.data() + text.size() || first == text.data() + text.size()) {
            return std::nullopt;
        }
        start = end + 1;
    }
    return StageId{values[0], values[1], values[2]};
}

std::optional<StageId> StageRecordKey(const StageId& id) {
    switch (id.mapType) {
        case proto::GAME_MAP_TYPE_STAGE:
        case proto::GAME_MAP_TYPE_EVENT_STAGE:
        case proto::GAME_MAP_TYPE_EVENT_WORLD:
            return id;
        case proto::GAME_MAP_TYPE_HIDDEN_STAGE:
            // Dropping the sub index makes {2, 40, 3} and {2, 40, 0} the same key.
            return StageId{id.mapType, id.mainIndex, 0};
        default:
            return std::nullopt;
    }
}

bool StageOrderLess(const proto::Stage& a, const proto::Stage& b) {
    if (a.mainindex() != b.mainindex()) return a.mainindex() < b.mainindex();
    return a.subindex() < b.subindex();
}

std::int32_t ChapterMaxStars(std::int32_t stagesOfTypeStage, bool includeHidden, bool chapterHasHidden) {
    return 3 * stagesOfTypeStage + (includeHidden && chapterHasHidden ? 3 : 0);
}

bool IsWorldHiddenStageOpen(std::int32_t worldStars, std::int32_t worldMaxStars) {
    return worldStars >= worldMaxStars;
}

bool IsChapterOpen(std::int32_t worldIndex, bool worldHasRecord, std::int32_t chapterNumber,
                   bool previousChapterLastStageCleared) {
    return (worldIndex == 1 || worldHasRecord) && (chapterNumber == 1 || previousChapterLastStageCleared);
}

bool IsChapterCleared(std::int32_t chapterNumber, std::int32_t highestMainIndex) {
    // The product is taken in 64 bits because a large chapter number times 20 would overflow 32.
    // Chapter 3 needs main index 60; 59 is not enough.
    return std::int64_t{highestMainIndex} >= std::int64_t{chapterNumber} * 20;
}

proto::GameEndType EffectiveEndType(proto::GameEndType endType, proto::GameMapType mapType) {
    if (endType == proto::GAME_END_TYPE_NONE && mapType == proto::GAME_MAP_TYPE_EVENT_STAGE) {
        return proto::GAME_END_TYPE_CLEAR;
    }
    return endType;
}

bool IsFailedPlay(proto::GameEndType endType) {
    return endType == proto::GAME_END_TYPE_TIMEOVER || endType == proto::GAME_END_TYPE_PILLOVER ||
           endType == proto::GAME_END_TYPE_FAIL;
}

// A replay with 1 star on a 3-star record leaves 3, and a result with 0 stars still sets clear.
void ApplyClearResult(proto::Stage& stage, std::int32_t resultStars) {
    if (resultStars > stage.star()) stage.set_star(resultStars);
    stage.set_clear(true);
}

bool EventWorldStaysOnHighest(proto::WorldRelationType relation, bool inLastChapter) {
    return inLastChapter && (relation == proto::WORLD_RELATION_TYPE_LAST_WORLD ||
                             relation == proto::WORLD_RELATION_TYPE_LAST_CHAPTER);
}

}  // namespace tavor
