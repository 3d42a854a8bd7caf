/*
 * Turns master rows and the login's completed list into linked tutorial entries, then tracks their
 * progress as tutorials run. `_entries` owns the entries; `_groups` and the predecessor links only
 * point at them. The first `SetData` builds them and settles completions in steps that rely on the
 * marks left by earlier ones, while later calls recompute marks only. Completions made during the
 * build or by running entries pass through `Report`, which extends `_completed` before calling the
 * services.
 */
#include "app/master/TutorialTable.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <unordered_map>
#include <utility>

#include "proto/rules/TutorialWindows.h"

namespace tavor {

namespace {

bool Contains(const std::vector<std::int32_t>& ids, std::int32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The flag conditions 101 and 102: their tutorials are completed by the events
// that raise them, never on behalf of a clear successor.
bool IsFlagOnlyCondition(std::int32_t condition) {
    return condition == gameproto::TUTORIAL_EVENT_CONDITION_TYPE_FLAG_INGAME_CLEAR ||
           condition == gameproto::TUTORIAL_EVENT_CONDITION_TYPE_FLAG_FRIEND_LINK;
}

constexpr std::int32_t kPillPassPreIds[] = {
    gameproto::TUTORIAL_EVENT_KEY_AUTO_PILL_PASS_PRE, gameproto::TUTORIAL_EVENT_KEY_AUTO_PILL_PASS_2_PRE,
    gameproto::TUTORIAL_EVENT_KEY_AUTO_PILL_PASS_3_PRE, gameproto::TUTORIAL_EVENT_KEY_AUTO_PILL_PASS_4_PRE};

}  // namespace

TutorialTable::TutorialTable(TutorialTableServices& services) : _services(services) {}

// Close callbacks hold their own share of this flag, so a notice closed after the table is gone
// sees false and touches no member.
TutorialTable::~TutorialTable() { *_alive = false; }

// ---- Building and refreshing ----

void TutorialTable::SetData(const OrderedMasterTables& master, std::span<const std::int32_t> serverCompleted,
                            std::int32_t highestMainIndex) {
    // Replaced before the branch because both paths read it. `serverCompleted` must not view
    // `CompletedList()`: assigning a vector from its own elements is undefined.
    _completed.assign(serverCompleted.begin(), serverCompleted.end());
    if (_built) {
        RefreshClearMarks();
        return;
    }
    _built = true;
    // Stays set through the steps below, so their reports go out as blocking. Their order matters:
    // predecessors are derived from clear marks set by the two steps before.
    _building = true;
    Build(master);
    MarkFromCompletedList();
    CompleteBySelf(highestMainIndex);
    CompletePredecessors();
    CompleteSpecialCases(highestMainIndex);
    _building = false;
}

void TutorialTable::Build(const OrderedMasterTables& master) {
    std::unordered_map<std::int32_t, std::vector<gameproto::TutorialDetailBaseData>> lines;
    master.ForEachRow<MasterTable::tutorialDetailBaseData>(
        [&](const auto&, const gameproto::TutorialDetailBaseData& line) { lines[line.event_id()].push_back(line); });

    master.ForEachRow<MasterTable::tutorialBaseData>([&](const auto&, const gameproto::TutorialBaseData& row) {
        if (!IsKnownCondition(row.eventconditiontype())) return;
        auto entry = std::make_unique<TutorialInfo>();
        entry->baseData = row;
        entry->beginStageCondition = ParseStageBound(row.stagelvconditionstart());
        entry->endStageCondition = ParseStageBound(row.stagelvconditionend());
        if (const auto it = lines.find(row.eventid()); it != lines.end()) entry->detailList = it->second;
        // The raw pointer is taken before the move empties `entry`; it stays good because growing
        // `_entries` moves the owning pointers, not the entries.
        _groups[row.eventconditiontype()].push_back(entry.get());
        _entries.push_back(std::move(entry));
    });

    // A second pass, since a row may name a predecessor that comes later in the table.
    for (const auto& entry : _entries) {
        // In 64 bits: the magnitude of the smallest int32 names no row.
        const std::int64_t target = std::llabs(std::int64_t{entry->baseData.privevent()});
        // For example, -10050 links to 10050, while -2147483648 gives 2147483648, one above the
        // int32 maximum, and is skipped before the cast.
        if (target == 0 || target > std::numeric_limits<std::int32_t>::max()) continue;
        entry->prevTutorialInfo = GetTutorialInfo(static_cast<std::int32_t>(target));
    }
}

void TutorialTable::MarkFromCompletedList() {
    for (const auto& entry : _entries) {
        if (!IsCompleted(entry->baseData.eventid())) continue;
        entry->clearCount = 1;
        entry->isClear = entry->IsOneTime();
    }
}

void TutorialTable::CompleteBySelf(std::int32_t highestMainIndex) {
    for (TutorialInfo* entry : Group(gameproto::TUTORIAL_EVENT_CONDITION_TYPE_FLAG_INGAME_CLEAR)) {
        const std::int32_t id = entry->baseData.eventid();
        // `Report` adds the id to the completed list, so a second entry with the same id is
        // skipped here.
        if (IsCompleted(id) || !IsCompletedAtBuild(entry->baseData, highestMainIndex)) continue;
        Complete(*entry);
        // Kept apart from `_completed`, which the next login overwrites, so a refresh still finds
        // the id and a successor can raise the notice.
        _clientCompleted.push_back(id);
        Report({id});
    }
}

void TutorialTable::CompletePredecessors() {
    // From the highest condition down and each group from its end, so that a
    // predecessor completed here can complete its own predecessor later in
    // the walk.
    for (auto group = _groups.rbegin(); group != _groups.rend(); ++group) {
        // With A, B, C in one group, each naming the one before, a clear C completes B, then B
        // completes A. A repeatable B gets count 1 but stays not clear, so the chain ends there.
        for (auto it = group->second.rbegin(); it != group->second.rend(); ++it) {
            const TutorialInfo& entry = **it;
            TutorialInfo* predecessor = entry.prevTutorialInfo;
            // Only an "after" prerequisite says the predecessor came first; a
            // "while not clear" one says it did not.
            if (!entry.isClear || predecessor == nullptr || entry.baseData.privevent() <= 0) continue;
            if (IsFlagOnlyCondition(predecessor->baseData.eventconditiontype())) continue;
            // The count catches repeatable predecessors, which are not clear at this point; when
            // two successors share one, the second finds count 1 and reports nothing.
            if (predecessor->isClear || predecessor->clearCount != 0) continue;
            Complete(*predecessor);
            Report({predecessor->baseData.eventid()});
        }
    }
}

void TutorialTable::CompleteSpecialCases(std::int32_t highestMainIndex) {
    if (TutorialInfo* stage20 = GetTutorialInfo(gameproto::TUTORIAL_EVENT_KEY_DEMO_20_STAGE_CLEAR);
        stage20 != nullptr && !stage20->isClear && highestMainIndex >= BoundMainIndex(stage20->beginStageCondition)) {
        Report({stage20->baseData.eventid()});
        Complete(*stage20);
    }

    const TutorialInfo* pillPass = GetTutorialInfo(gameproto::TUTORIAL_EVENT_KEY_AUTO_PILL_PASS);
    const TutorialInfo* pillPassPre = GetTutorialInfo(gameproto::TUTORIAL_EVENT_KEY_AUTO_PILL_PASS_PRE);
    // A missing pre entry counts as not clear, so all four ids are reported even when none of them
    // has an entry.
    if (pillPass != nullptr && pillPass->isClear && (pillPassPre == nullptr || !pillPassPre->isClear)) {
        Report({std::begin(kPillPassPreIds), std::end(kPillPassPreIds)});
        for (const std::int32_t id : kPillPassPreIds) {
            if (TutorialInfo* entry = GetTutorialInfo(id)) Complete(*entry);
        }
    }
}

void TutorialTable::RefreshClearMarks() {
    for (const auto& entry : _entries) {
        entry->forceToStart = false;
        const std::int32_t id = entry->baseData.eventid();
        // `clearCount` is left alone, so a repeatable entry loses its clear mark here but keeps
        // its count.
        entry->isClear = entry->IsOneTime() && (IsCompleted(id) || Contains(_clientCompleted, id));
    }
}

void TutorialTable::Complete(TutorialInfo& entry) {
    if (entry.clearCount < std::numeric_limits<std::int32_t>::max()) ++entry.clearCount;
    entry.isClear = entry.IsOneTime();
}

void TutorialTable::Report(std::vector<std::int32_t> eventIds) {
    // Only the local list skips duplicates; the service receives every id given, so a repeatable
    // tutorial is sent again each time it is reported.
    for (const std::int32_t id : eventIds) {
        if (!IsCompleted(id)) _completed.push_back(id);
    }
    _services.CompleteTutorial(eventIds, _building);
}

bool TutorialTable::IsCompleted(std::int32_t eventId) const { return Contains(_completed, eventId); }

// ---- Lookups ----

TutorialInfo* TutorialTable::GetTutorialInfo(std::int32_t eventId) const {
    // If two entries share an id, the one in the lowest condition wins, then the earlier in table
    // order.
    for (const auto& [condition, entries] : _groups) {
        for (TutorialInfo* entry : entries) {
            if (entry->baseData.eventid() == eventId) return entry;
        }
    }
    return nullptr;
}

bool TutorialTable::IsClearTutorial(std::int32_t eventId) const {
    if (_hidden) return true;
    const TutorialInfo* entry = GetTutorialInfo(eventId);
    return entry != nullptr && entry->isClear;
}

const std::vector<TutorialInfo*>& TutorialTable::Group(std::int32_t condition) const {
    static const std::vector<TutorialInfo*> none;
    const auto it = _groups.find(condition);
    return it == _groups.end() ? none : it->second;
}

// ---- Need actions ----

NeedActionState* TutorialTable::Need(std::int32_t kind) {
    return kind >= 0 && kind < kNeedActionKinds ? &_need[kind] : nullptr;
}

NeedActionState TutorialTable::NeedCondition(std::int32_t kind) const {
    return kind >= 0 && kind < kNeedActionKinds ? _need[kind] : NeedActionState{};
}

void TutorialTable::SetNeedConditionData(std::int32_t kind, bool on) {
    NeedActionState* need = Need(kind);
    if (need == nullptr) return;
    need->on = on;
    // Lowering keeps the count: on, on, off leaves the flag off with the count raised by 2.
    if (on && need->count < std::numeric_limits<std::int32_t>::max()) ++need->count;
}

void TutorialTable::SetNeedConditionData(std::int32_t kind, bool on, std::int32_t count) {
    NeedActionState* need = Need(kind);
    if (need == nullptr) return;
    need->on = on;
    need->count = count;
}

void TutorialTable::SetNeedConditionData(std::int32_t kind, bool on, Point cell) {
    if (NeedActionState* need = Need(kind)) need->cell = cell;
    SetNeedConditionData(kind, on);
}

void TutorialTable::SetNeedConditionData(std::int32_t kind, bool on, engine::Vector2 position) {
    if (NeedActionState* need = Need(kind)) need->position = position;
    SetNeedConditionData(kind, on);
}

// ---- Running an entry ----

bool TutorialTable::IsEligible(const TutorialInfo& entry, bool windowPasses) const {
    // Only gathers the state; `IsTutorialEligible` decides. The predecessor's mark is read afresh,
    // so a refresh or `ConditionLeft` on it can change the answer.
    const NeedActionState need = NeedCondition(entry.baseData.needactioncondition());
    TutorialEntryState state;
    state.forced = entry.forceToStart;
    state.hasPredecessor = entry.prevTutorialInfo != nullptr;
    state.predecessorClear = entry.prevTutorialInfo != nullptr && entry.prevTutorialInfo->isClear;
    state.clear = entry.isClear;
    state.completionCount = entry.clearCount;
    state.windowPasses = windowPasses;
    state.needFlagOn = need.on;
    state.needCount = need.count;
    return IsTutorialEligible(entry.baseData, state);
}

void TutorialTable::StartEntry(TutorialInfo& entry) {
    if (NeedActionState* need = Need(entry.baseData.needactioncondition())) need->on = false;
}

void TutorialTable::ShowExceptionNoticeIfDue(const TutorialInfo& entry, std::function<void()> then) {
    if (!Contains(_clientCompleted, entry.baseData.privevent())) {
        if (then) then();
        return;
    }
    _services.ShowNotice(kExceptionNoticeTitle, kExceptionNoticeMessage,
                         [this, alive = _alive, then = std::move(then)] {
                             if (!*alive) return;
                             // Emptied before `then` runs, so `then` finds no pending ids. A later
                             // refresh keeps those entries clear only if the server lists them.
                             _clientCompleted.clear();
                             if (then) then();
                         });
}

void TutorialTable::FinishEntry(TutorialInfo& entry) {
    // Unlike `Complete`, this marks a repeatable entry clear too, until `ConditionLeft` or a
    // refresh drops the mark. A forced replay leaves count and mark as they were.
    if (!entry.forceToStart) {
        if (entry.clearCount < std::numeric_limits<std::int32_t>::max()) ++entry.clearCount;
        entry.isClear = true;
    }
    entry.forceToStart = false;
    if (entry.baseData.tutorialtype() != gameproto::TUTORIAL_TYPE_AUTO_PLAY) ReportCompletion(entry.baseData.eventid());
}

void TutorialTable::ReportCompletion(std::int32_t eventId) { Report({eventId}); }

void TutorialTable::ReportCompletion(std::vector<std::int32_t> eventIds) {
    // An empty list would otherwise call the service with no ids.
    if (!eventIds.empty()) Report(std::move(eventIds));
}

void TutorialTable::ConditionLeft(std::int32_t condition) {
    for (TutorialInfo* entry : Group(condition)) {
        if (!entry->IsOneTime()) entry->isClear = false;
    }
}

}  // namespace tavor
