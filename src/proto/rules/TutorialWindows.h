#pragma once
// The tutorial table's rules: stage bounds ("0" or "type-main-sub"), the
// stage window test, and the eligibility steps of an entry (prerequisite,
// repeat rule, need action), plus the small readings of the tables.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Common.pb.h"
#include "GameBase.pb.h"
#include "proto/rules/StageIds.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

// A stage bound: none for "0", the empty text, anything but exactly three
// decimal integers joined by "-", and a bound whose main index is 0.
std::optional<StageId> ParseStageBound(std::string_view text);

// The main index of a bound, 0 for no bound.
std::int32_t BoundMainIndex(const std::optional<StageId>& bound);

// The window test for stage S (none when there is no stage to compare).
// hasHighestStage: whether the player has cleared any stage yet.
bool StageWindowPasses(const std::optional<StageId>& begin, const std::optional<StageId>& end,
                       const std::optional<StageId>& stage, bool hasHighestStage);

// Which stage a condition compares against.
enum class TutorialStageSource {
    None,
    BoardInPlay,      // 1, 2, 3, 9, 10, 14, 101
    StageReadyPopup,  // 7
    HighestStage,     // 4, 5, 6, 15
};
TutorialStageSource StageSourceFor(std::int32_t condition);

// Whether a row's condition is a member of the enum (other rows never run).
bool IsKnownCondition(std::int32_t eventConditionType);

// Prerequisite: none for privEvent 0 or a predecessor that names no row;
// above 0 the predecessor must be clear, below 0 it must not be.
bool PrerequisitePasses(std::int32_t privEvent, bool hasPredecessor, bool predecessorClear);

// Not clear, and repeatable or never completed.
bool RepeatRulePasses(bool clear, std::int32_t firstEvent, std::int32_t completionCount);

// Need action: true for needActionCondition 0; false while the flag is off;
// true when either bound is 0; otherwise Lower ≤ count ≤ Higher.
bool CheckNeedActoinCondition(bool flagOn, std::int32_t count, const proto::TutorialBaseData& row);

// All four steps; a forced (replayed) entry skips them.
struct TutorialEntryState {
    bool forced = false;
    bool hasPredecessor = false;
    bool predecessorClear = false;
    bool clear = false;
    std::int32_t completionCount = 0;
    bool windowPasses = false;
    bool needFlagOn = false;
    std::int32_t needCount = 0;
};
bool IsTutorialEligible(const proto::TutorialBaseData& row, const TutorialEntryState& state);

// Building the table: a row of condition 101 is completed by the client when
// its begin bound's main index is not above the highest main stage index
// (0 without a cleared stage).
bool IsCompletedAtBuild(const proto::TutorialBaseData& row, std::int32_t highestMainIndex);

// A line is shown unless its tutorialMsgKey is empty or "0".
bool IsShownLine(const proto::TutorialDetailBaseData& line);

// A line with time above 0 closes by itself after that many seconds.
bool LineClosesByItself(const proto::TutorialDetailBaseData& line);

// Picture pages and cut-scene texts: "{key}_{n}", n from 1.
std::string TutorialPageLabel(std::string_view key, std::int32_t page);

// The settings' replay list: rows with tutorialReplay ≠ 0, stably sorted by
// tutorialType, without the versus-play tutorial until 20091 is clear.
template <class Range>
std::vector<const proto::TutorialBaseData*> TutorialReplayList(const Range& rows, bool multiOpenClear);

}  // namespace tavor

#include <algorithm>

template <class Range>
std::vector<const tavor::proto::TutorialBaseData*> tavor::TutorialReplayList(const Range& rows, bool multiOpenClear) {
    std::vector<const proto::TutorialBaseData*> list;
    for (const auto& element : rows) {
        const proto::TutorialBaseData* row = nullptr;
        if constexpr (std::is_pointer_v<std::decay_t<decltype(element)>>) {
            row = element;
        } else {
            row = &element;
        }
        if (row == nullptr || row->tutorialreplay() == 0) continue;
        if (row->eventid() == proto::TUTORIAL_EVENT_KEY_AUTO_MULTI_PLAY && !multiOpenClear) continue;
        list.push_back(row);
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const auto* a, const auto* b) { return a->tutorialtype() < b->tutorialtype(); });
    return list;
}
