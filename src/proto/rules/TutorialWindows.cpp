/*
 * Decides whether a tutorial row may run, from its table values and facts the caller has gathered.
 * Bound texts go through ParseStageBound and then StageWindowPasses; IsTutorialEligible does not
 * compute the window itself but takes the answer as windowPasses, next to the predecessor, repeat
 * and need-action facts. The functions keep no state, so the caller must fill a fresh
 * TutorialEntryState when progress changes.
 */
#include "proto/rules/TutorialWindows.h"

#include <charconv>

namespace tavor {
namespace {

// The whole text must be one 32-bit number. A leading "+" is stepped over by hand because
// from_chars does not accept it.
std::optional<std::int32_t> ParseDecimal(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::int32_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (*first == '+') ++first;
    if (first == last) return std::nullopt;
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc{} || ptr != last) return std::nullopt;
    return value;
}

}  // namespace

// Unreadable text and "0" both give none, and StageWindowPasses takes a missing bound as an open
// side, so a caller cannot tell the two apart.
std::optional<StageId> ParseStageBound(std::string_view text) {
    if (text == "0" || text.empty()) return std::nullopt;
    std::int32_t values[3];
    std::size_t start = 0;
    for (int part = 0; part < 3; ++part) {
        const std::size_t dash = text.find('-', start);
        const bool last = part == 2;
        // A dash must follow the first two parts and none may follow the third: "1-20" stops at
        // the second part, "1-20-0-1" at the third. SplitMapId differs here, as it ignores further
        // parts.
        if (last != (dash == std::string_view::npos)) return std::nullopt;  // exactly three parts
        const std::size_t end = last ? text.size() : dash;
        const auto value = ParseDecimal(text.substr(start, end - start));
        if (!value) return std::nullopt;
        values[part] = *value;
        start = end + 1;
    }
    if (values[1] == 0) return std::nullopt;
    return StageId{values[0], values[1], values[2]};
}

std::int32_t BoundMainIndex(const std::optional<StageId>& bound) { return bound ? bound->mainIndex : 0; }

bool StageWindowPasses(const std::optional<StageId>& begin, const std::optional<StageId>& end,
                       const std::optional<StageId>& stage, bool hasHighestStage) {
    // A player without a cleared stage may have no stage to compare, so a begin bound at main
    // index 1 passes at once. The end bound is not looked at in this case.
    if (!hasHighestStage && begin && begin->mainIndex == 1) {
        return true;
    }
    // Sub index and map type count only when the main indexes are equal, and then both must reach
    // the bound. With begin 2-20-0, stage 1-21-0 passes on its main index, but 1-20-4 fails
    // because its type is lower.
    const bool beginPasses =
        !begin || (stage && (stage->mainIndex > begin->mainIndex ||
                             (stage->mainIndex == begin->mainIndex && stage->subIndex >= begin->subIndex &&
                              stage->mapType >= begin->mapType)));
    // The end bound is inclusive: with end 1-20-0, stage 1-20-0 passes and 1-20-1 does not.
    // Without a stage, a side that has a bound fails.
    const bool endPasses =
        !end || (stage && (stage->mainIndex < end->mainIndex ||
                           (stage->mainIndex == end->mainIndex && stage->subIndex <= end->subIndex &&
                            stage->mapType <= end->mapType)));
    return beginPasses && endPasses;
}

TutorialStageSource StageSourceFor(std::int32_t condition) {
    switch (condition) {
        case proto::TUTORIAL_EVENT_CONDITION_TYPE_INGAME_PLAYING:
        case proto::TUTORIAL_EVENT_CONDITION_TYPE_INGAME_AFTER_READY_GO:
        case proto::TUTORIAL_EVENT_CONDITION_TYPE_INGAME_BEFORE_READY_GO:
        case proto::TUTORIAL_EVENT_CONDITION_TYPE_MULTI_INGAME_ENTER:
        case proto::TUTORIAL_EVENT_CONDITION_TYPE_MULTI_INGAME_PLAYING:
        case proto::TUTORIAL_EVENT_CONDITION_TYPE_INGAME_END:
        case proto::TUTORIAL_EVENT_CONDITION_TYPE_FLAG_INGAME_CLEAR:
            return TutorialStageSource::BoardInPlay;
        case proto::TUTORIAL_EVENT_CONDITION_TYPE_STAGE_READY_OPEN:
            return TutorialStageSource::StageReadyPopup;
        case proto::TUTORIAL_EVENT_CONDITION_TYPE_WORLD_MAP_STAY:
        case proto::TUTORIAL_EVENT_CONDITION_TYPE_WORLD_AFTER_STAGE_CLEAR_DRAMA:
        case proto::TUTORIAL_EVENT_CONDITION_TYPE_WORLD_BEFORE_STAGE_CLEAR_DRAMA:
        case proto::TUTORIAL_EVENT_CONDITION_TYPE_WORLD_MAP_ENTER:
            return TutorialStageSource::HighestStage;
        default:
            // Any value not listed lands here, whether or not the enum defines it, so None does
            // not mean the condition is unknown; IsKnownCondition answers that.
            return TutorialStageSource::None;
    }
}

bool IsKnownCondition(std::int32_t eventConditionType) {
    return proto::TutorialEventConditionType_IsValid(eventConditionType);
}

// Only the sign of privEvent matters here; finding the predecessor row is up to the caller.
bool PrerequisitePasses(std::int32_t privEvent, bool hasPredecessor, bool predecessorClear) {
    if (privEvent == 0 || !hasPredecessor) return true;
    return privEvent > 0 ? predecessorClear : !predecessorClear;
}

bool RepeatRulePasses(bool clear, std::int32_t firstEvent, std::int32_t completionCount) {
    // With firstEvent 1, a single completion ends the repeats even if clear is still false; with
    // another value the entry repeats until it is clear.
    return !clear && (firstEvent != 1 || completionCount == 0);
}

bool CheckNeedActoinCondition(bool flagOn, std::int32_t count, const proto::TutorialBaseData& row) {
    if (row.needactioncondition() == 0) return true;
    if (!flagOn) return false;
    // One bound of 0 lifts the whole range: lower 3 with higher 0 accepts any count. With 3 and 5,
    // a count of 5 passes and 6 does not.
    if (row.needactionconditionlower() == 0 || row.needactionconditionhigher() == 0) return true;
    return row.needactionconditionlower() <= count && count <= row.needactionconditionhigher();
}

bool IsTutorialEligible(const proto::TutorialBaseData& row, const TutorialEntryState& state) {
    if (state.forced) return true;
    return PrerequisitePasses(row.privevent(), state.hasPredecessor, state.predecessorClear) && state.windowPasses &&
           RepeatRulePasses(state.clear, row.firstevent(), state.completionCount) &&
           CheckNeedActoinCondition(state.needFlagOn, state.needCount, row);
}

// Only the main index is compared, so "1-20-0" needs a highest main index of 20. A missing bound
// reads as 0 and is met even without a cleared stage.
bool IsCompletedAtBuild(const proto::TutorialBaseData& row, std::int32_t highestMainIndex) {
    return row.eventconditiontype() == proto::TUTORIAL_EVENT_CONDITION_TYPE_FLAG_INGAME_CLEAR &&
           BoundMainIndex(ParseStageBound(row.stagelvconditionstart())) <= highestMainIndex;
}

bool IsShownLine(const proto::TutorialDetailBaseData& line) {
    return !line.tutorialmsgkey().empty() && line.tutorialmsgkey() != "0";
}

bool LineClosesByItself(const proto::TutorialDetailBaseData& line) { return line.time() > 0; }

std::string TutorialPageLabel(std::string_view key, std::int32_t page) {
    return std::string(key) + "_" + std::to_string(page);
}

}  // namespace tavor
