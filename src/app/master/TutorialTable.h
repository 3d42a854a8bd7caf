#pragma once
// The tutorial engine's table: one entry per `TutorialBaseData` row of the
// held master data, with its progress (completion count, clear, forced and
// action-enabled flags), its parsed stage window, its lines and its
// predecessor; the entries grouped by screen condition; the need-action
// flags the screens raise; and the completions the client makes or reports.
//
// Building (`SetData`, the first call of a run, after the last master-data
// part of a login):
//  1. one entry per row in table order; a row whose condition is no member of
//     `TutorialEventConditionType` gets no entry and never runs;
//  2. an entry listed as completed gets completion count 1 and is clear when
//     one-time (`firstEvent` 1);
//  3. an unlisted entry of condition 101 whose begin bound's main index is not
//     above the highest main stage index is completed by the client: it goes
//     into the client-completed list and is reported alone;
//  4. walking the groups from the highest condition down, each from its last
//     entry to its first: a clear entry whose prerequisite is "after"
//     (`privEvent` > 0) completes and reports its predecessor when that one
//     is not of condition 101 or 102, not clear and never completed;
//  5. 20900 not clear and reached by the highest main stage index: completed
//     and reported;
//  6. 10050 clear and 10080 not: 10080..10083 reported in one report, and
//     each of them that has an entry completed.
// "Completed" is: count + 1, clear when one-time. Later `SetData` calls only
// refresh the clear marks: every entry loses its clear and forced flags and
// is clear again when one-time and listed by the server or the client.
// Rows changed by the server take effect at the next start of the client.
//
// The completed list is the server's list of the latest login extended by
// every completion reported since.
//
// Threading and re-entrancy: main thread only. The services are called from
// inside `SetData`, `ReportCompletion`, `FinishEntry` and
// `ShowExceptionNoticeIfDue`; they must not call back into the table while
// they run, except that a notice's `onClosed` may run before `ShowNotice`
// returns. Entry pointers stay valid for the table's life: the table is built
// once and only its marks change afterwards.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "GameBase.pb.h"
#include "app/master/OrderedMasterTables.h"
#include "engine/animation/Math.h"
#include "foundation/containers/Point.h"
#include "proto/rules/StageIds.h"

namespace tavor {

// What the table needs of the client around it.
class TutorialTableServices {
public:
    virtual ~TutorialTableServices() = default;
    // Reports completed tutorials by `eventId`, all in one request. The
    // game-server facade sends them as the `eventId` list of one
    // `CompleteTutorialReq` (User.proto); `blocking` (the reports made while
    // the table is built) shows the input blocker until the reply.
    virtual void CompleteTutorial(const std::vector<std::int32_t>& eventIds, bool blocking) = 0;
    // Shows a message box, above the tutorial layer, with the labels of its
    // title and text; `onClosed` runs once when the player closes it.
    virtual void ShowNotice(std::string_view titleLabel, std::string_view messageLabel,
                            std::function<void()> onClosed) = 0;
};

// The screen family whose controller runs a tutorial (the client's own).
enum class TutorialContentType : std::int32_t {
    None = 0,
    LobbyTutorial = 1,
    MultiLobbyTutorial = 2,
    MultiGameTutorial = 3,
    SingleGameTutorial = 4,
    BuddyTutorial = 5,
    ScoutTutorial = 6,
    End = 7,
};

// One tutorial of the table.
struct TutorialInfo {
    // The row as held by the engine: a cut-scene action makes it one-time.
    gameproto::TutorialBaseData baseData;
    std::int32_t clearCount = 0;
    bool isClear = false;
    bool forceToStart = false;  // started by a replay
    bool doAction = true;       // its action follows its steps
    std::optional<StageId> beginStageCondition;  // none: no bound
    std::optional<StageId> endStageCondition;
    // The tutorial's lines, in table order.
    std::vector<gameproto::TutorialDetailBaseData> detailList;
    // The first entry whose eventId is |privEvent|, in group order; none for 0.
    TutorialInfo* prevTutorialInfo = nullptr;
    // Run once just before the steps start, and once just after the action;
    // each is cleared when it has run.
    std::function<void()> oneTimeBeforeStart;
    std::function<void()> oneTimeAfterDoAction;

    bool IsOneTime() const { return baseData.firstevent() == 1; }
};

// Count of the need-action kinds with a flag (0..16; 17 is the bound).
inline constexpr std::int32_t kNeedActionKinds = 17;

struct NeedActionState {
    bool on = false;
    std::int32_t count = 0;
    Point cell;                // a board cell for the scripted steps to point at
    engine::Vector2 position;  // a screen position, likewise
};

class TutorialTable {
public:
    static constexpr std::string_view kExceptionNoticeTitle = "Notice";
    static constexpr std::string_view kExceptionNoticeMessage = "Tutorial_ExceptionUserNotice";

    // The services must outlive the table.
    explicit TutorialTable(TutorialTableServices& services);
    ~TutorialTable();
    TutorialTable(const TutorialTable&) = delete;
    TutorialTable& operator=(const TutorialTable&) = delete;

    // Builds the table the first time, refreshes the clear marks afterwards.
    // serverCompleted: the completed list of the login response.
    // highestMainIndex: the main index of the player's highest cleared stage,
    // 0 without one.
    void SetData(const OrderedMasterTables& master, std::span<const std::int32_t> serverCompleted,
                 std::int32_t highestMainIndex);
    bool IsBuilt() const { return _built; }

    // The first entry with the id in group order, or null.
    TutorialInfo* GetTutorialInfo(std::int32_t eventId) const;
    // True while tutorials are hidden; otherwise the first entry's clear
    // flag, false without one.
    bool IsClearTutorial(std::int32_t eventId) const;
    void SetTutorialsHidden(bool hidden) { _hidden = hidden; }

    // The entries of one condition in table order (empty for a condition that
    // is no member of the enum).
    const std::vector<TutorialInfo*>& Group(std::int32_t condition) const;
    // Every group, by ascending condition.
    const std::map<std::int32_t, std::vector<TutorialInfo*>>& Groups() const { return _groups; }

    // ---- Need actions ----
    // Sets the kind's flag; raising it adds 1 to the count. Kinds outside
    // 0..16 are ignored.
    void SetNeedConditionData(std::int32_t kind, bool on);
    // Sets the flag and the count.
    void SetNeedConditionData(std::int32_t kind, bool on, std::int32_t count);
    // Sets the flag and the cell; raising it adds 1 to the count.
    void SetNeedConditionData(std::int32_t kind, bool on, Point cell);
    // Sets the flag and the screen position; raising it adds 1 to the count.
    void SetNeedConditionData(std::int32_t kind, bool on, engine::Vector2 position);
    // The kind's state; a kind outside 0..16 reads off.
    NeedActionState NeedCondition(std::int32_t kind) const;

    // ---- Running an entry ----
    // Whether an entry may start given its stage window: prerequisite, repeat
    // rule and need action from the table's state (forced entries skip all).
    bool IsEligible(const TutorialInfo& entry, bool windowPasses) const;
    // The start: lowers the entry's need-action flag.
    void StartEntry(TutorialInfo& entry);
    // When the entry's `privEvent` is among the ids the client completed at
    // the build, shows the exception notice and, once it is closed, empties
    // that list; `then` runs after the notice is closed, or at once.
    void ShowExceptionNoticeIfDue(const TutorialInfo& entry, std::function<void()> then);
    // After the scripted steps: a not-forced entry is completed and clear;
    // the forced flag drops; the completion is reported unless the tutorial
    // is an auto-play one (its steps report it themselves).
    void FinishEntry(TutorialInfo& entry);
    // Reports one completion (the auto-play steps call this).
    void ReportCompletion(std::int32_t eventId);
    // Reports several completions in one report.
    void ReportCompletion(std::vector<std::int32_t> eventIds);
    // A screen left the condition: its repeatable entries are clear no more.
    void ConditionLeft(std::int32_t condition);

    const std::vector<std::int32_t>& CompletedList() const { return _completed; }
    const std::vector<std::int32_t>& ClientCompletedList() const { return _clientCompleted; }

private:
    void Build(const OrderedMasterTables& master);
    void MarkFromCompletedList();
    void CompleteBySelf(std::int32_t highestMainIndex);
    void CompletePredecessors();
    void CompleteSpecialCases(std::int32_t highestMainIndex);
    void RefreshClearMarks();
    void Report(std::vector<std::int32_t> eventIds);
    bool IsCompleted(std::int32_t eventId) const;
    static void Complete(TutorialInfo& entry);
    NeedActionState* Need(std::int32_t kind);

    TutorialTableServices& _services;
    bool _built = false;
    bool _building = false;  // the reports of the first build block input
    bool _hidden = false;
    std::vector<std::unique_ptr<TutorialInfo>> _entries;  // table order
    std::map<std::int32_t, std::vector<TutorialInfo*>> _groups;  // ascending condition
    std::vector<std::int32_t> _completed;
    std::vector<std::int32_t> _clientCompleted;
    NeedActionState _need[kNeedActionKinds];
    // Read by a notice's close callback to tell whether the table still exists.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
