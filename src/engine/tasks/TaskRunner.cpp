/*
 * Drives coroutine tasks from a frame clock: a started task gets a slot in an id-ordered list, and
 * Tick walks that list to resume the tasks whose wait is over. Start and Tick both enter a body
 * through Run; the body suspends by way of RegisterWait, and Settle then destroys the frame if the
 * task has ended or been stopped. Task code and destructors can call back in here, so _busy holds
 * off compaction while slots are in use, and _running tracks whose code is on the stack.
 */
#include "engine/tasks/TaskRunner.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/Debug.h"

namespace tavor::engine {

namespace detail {

// While a task that awaits no other is suspended, root and leaf are the same frame. When A awaits
// B and B waits, root stays A and leaf is B: the runner resumes leaf, but tests and destroys root.
struct TaskSlot {
    TaskRunner* runner = nullptr;
    uint64_t id = 0;
    const void* owner = nullptr;
    Task::Handle root;              // null once the frame is destroyed
    std::coroutine_handle<> leaf;   // the frame suspended at `wait`
    WaitSpec wait;
    int64_t waitFrame = 0;          // frame in which the wait began
    double waitStart = 0;           // clock reading when the wait began
    bool running = false;           // body or predicate on the call stack
    bool stopped = false;
    bool finished = false;

    bool alive() const { return !stopped && !finished; }
};

void RegisterWait(TaskSlot* slot, std::coroutine_handle<> leaf, WaitSpec&& wait) {
    const Time& time = slot->runner->_time;
    slot->leaf = leaf;
    slot->waitFrame = time.frame();
    slot->waitStart = wait.kind == WaitKind::SecondsRealtime ? time.realtimeSinceStartup() : time.time();
    slot->wait = std::move(wait);
}

bool SlotStopped(const TaskSlot* slot) { return !slot->alive(); }

}  // namespace detail

using detail::TaskSlot;
using detail::WaitKind;

namespace {

void LogTaskException(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Debug::LogException(e.what());
    } catch (...) {
        Debug::LogException("unknown exception");
    }
}

constexpr std::size_t kRunningDepth = 16;

}  // namespace

TaskRunner::TaskRunner(const Time& time) : _time(time) {
    // Room for a busy scene's tasks, so starting them seldom grows the list.
    _slots.reserve(kSpareSlots);
    _spare.reserve(kSpareSlots);
    // Room for tasks that start tasks, several deep.
    _running.reserve(kRunningDepth);
}

TaskRunner::~TaskRunner() {
    // Destructors of task locals may start more tasks; a few passes end them.
    for (int pass = 0; pass < 8 && Count() > 0; ++pass) StopEverything();
    ++_busy;
    for (auto& slot : _slots) {
        slot->stopped = true;
        if (slot->root) std::exchange(slot->root, {}).destroy();
    }
    --_busy;
    _slots.clear();
    _spare.clear();
}

TaskSlot* TaskRunner::Find(TaskHandle handle) const {
    if (!handle.valid()) return nullptr;
    // Ids grow in start order and compaction keeps the order.
    auto it = std::lower_bound(_slots.begin(), _slots.end(), handle.id,
                               [](const std::unique_ptr<TaskSlot>& s, uint64_t id) { return s->id < id; });
    // The search stops at the first id not below the one sought, so a removed task's handle can
    // land on a later slot: with ids 3, 5 and 9, looking for 6 finds 9. Ids are not reused, so a
    // mismatch means the task is gone.
    if (it == _slots.end() || (*it)->id != handle.id) return nullptr;
    return it->get();
}

TaskHandle TaskRunner::Start(Task task, const void* owner) {
    Task::Handle h = task.Release();
    if (!h) return {};
    if (h.done()) {
        h.destroy();
        return {};
    }
    std::unique_ptr<TaskSlot> slot;
    if (_spare.empty()) {
        slot = std::make_unique<TaskSlot>();
    } else {
        slot = std::move(_spare.back());
        _spare.pop_back();
        *slot = TaskSlot{};
    }
    slot->runner = this;
    slot->id = _nextId++;
    slot->owner = owner;
    slot->root = h;
    // Must precede Run: the awaiters reach the runner through the promise's slot, and a wait
    // without one continues at once.
    h.promise().slot = slot.get();
    TaskSlot* raw = slot.get();
    // Copied now because Compact below may already retire the slot of a task that ended in its
    // first run.
    const TaskHandle handle{raw->id};
    _slots.push_back(std::move(slot));
    ++_busy;
    Run(raw, h);
    --_busy;
    if (_busy == 0) Compact();
    return handle;
}

void TaskRunner::Run(TaskSlot* slot, std::coroutine_handle<> where) {
    ++_busy;
    slot->running = true;
    _running.push_back(slot);
    where.resume();
    _running.pop_back();
    slot->running = false;
    Settle(slot);
    --_busy;
}

void TaskRunner::Settle(TaskSlot* slot) {
    if (!slot->root) return;
    // Tested before stopped, so a task that was stopped but still ran to its end has its exception
    // logged.
    if (slot->root.done()) {
        if (slot->root.promise().error) LogTaskException(slot->root.promise().error);
        slot->finished = true;
        DestroyFrame(slot);
    } else if (slot->stopped) {
        DestroyFrame(slot);
    }
}

void TaskRunner::DestroyFrame(TaskSlot* slot) {
    Task::Handle h = std::exchange(slot->root, {});
    slot->leaf = {};
    slot->wait = {};
    if (!h) return;
    // Keeps a Start or Stop made by those destructors from compacting the list while callers still
    // hold this slot.
    ++_busy;
    h.destroy();  // may run destructors that start or stop tasks
    --_busy;
}

bool TaskRunner::Due(TaskSlot* slot) {
    const int64_t frame = _time.frame();
    if (frame <= slot->waitFrame) return false;
    const auto& w = slot->wait;
    switch (w.kind) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Frames:
            // A wait of 3 frames begun in frame 10 is due in frame 13.
            return frame >= slot->waitFrame + w.frames;
        case WaitKind::Seconds:
            // The slack accepts a reading that rounding left just short: 0.5 s begun at 2.0 is due
            // from 2.5 less kTimeEpsilon.
            return _time.time() - slot->waitStart >= w.seconds - kTimeEpsilon;
        case WaitKind::SecondsRealtime:
            return _time.realtimeSinceStartup() - slot->waitStart >= w.seconds - kTimeEpsilon;
        case WaitKind::Until:
        case WaitKind::While: {
            // Calling an empty std::function would throw, so such a wait simply ends.
            if (!w.predicate) return true;
            bool holds = false;
            std::exception_ptr error;
            // With running set, Stop only marks the slot; destroying the frame here would also
            // reset slot->wait and with it the predicate being called.
            slot->running = true;  // the predicate may stop its own task
            _running.push_back(slot);
            try {
                holds = w.predicate();
            } catch (...) {
                error = std::current_exception();
            }
            _running.pop_back();
            slot->running = false;
            if (error) {
                LogTaskException(error);
                slot->finished = true;
                DestroyFrame(slot);
                return false;
            }
            if (slot->stopped) {
                DestroyFrame(slot);
                return false;
            }
            return w.kind == WaitKind::Until ? holds : !holds;
        }
    }
    return false;
}

void TaskRunner::Tick() {
    if (_ticking || !_running.empty()) {
        Debug::LogError("TaskRunner::Tick called from inside a task; ignored");
        return;
    }
    _ticking = true;
    ++_busy;
    // Tasks started during this pass sit past `count` and wait for the next.
    const size_t count = _slots.size();
    for (size_t i = 0; i < count; ++i) {
        TaskSlot* slot = _slots[i].get();
        if (!slot->alive() || slot->running || !slot->root || !slot->leaf) continue;
        if (!Due(slot)) continue;
        if (!slot->alive() || !slot->root) continue;
        // Cleared before resuming, because the body may register its next wait during Run;
        // clearing afterwards would erase it.
        std::coroutine_handle<> where = std::exchange(slot->leaf, {});
        slot->wait = {};
        Run(slot, where);
    }
    --_busy;
    _ticking = false;
    if (_busy == 0) Compact();
}

bool TaskRunner::Stop(TaskHandle handle) {
    TaskSlot* slot = Find(handle);
    if (!slot || !slot->alive()) return false;
    slot->stopped = true;
    if (!slot->running) {
        DestroyFrame(slot);
        if (_busy == 0) Compact();
    }
    return true;
}

void TaskRunner::StopAll(const void* owner) {
    ++_busy;
    // Fixed up front, so tasks that destructors start during the loop are left running. The
    // runner's own destructor repeats StopEverything for that reason.
    const size_t count = _slots.size();
    for (size_t i = 0; i < count; ++i) {
        TaskSlot* slot = _slots[i].get();
        if (slot->owner != owner || !slot->alive()) continue;
        slot->stopped = true;
        if (!slot->running) DestroyFrame(slot);
    }
    --_busy;
    if (_busy == 0) Compact();
}

void TaskRunner::StopEverything() {
    ++_busy;
    const size_t count = _slots.size();
    for (size_t i = 0; i < count; ++i) {
        TaskSlot* slot = _slots[i].get();
        if (!slot->alive()) continue;
        slot->stopped = true;
        if (!slot->running) DestroyFrame(slot);
    }
    --_busy;
    if (_busy == 0) Compact();
}

bool TaskRunner::IsRunning(TaskHandle handle) const {
    const TaskSlot* slot = Find(handle);
    return slot && slot->alive();
}

size_t TaskRunner::Count() const {
    return static_cast<size_t>(std::count_if(_slots.begin(), _slots.end(),
                                             [](const std::unique_ptr<TaskSlot>& s) { return s->alive(); }));
}

TaskHandle TaskRunner::Current() const {
    if (_running.empty()) return {};
    // The innermost one: if A's body starts B, this gives B until B suspends, then A again.
    return TaskHandle{_running.back()->id};
}

// Call only with _busy at 0, since loops hold indexes into _slots and raw slot pointers. Survivors
// keep their order, which Find's binary search needs: of ids 1, 2, 3 with 2 ended, 3 moves to
// index 1.
void TaskRunner::Compact() {
    // Slots of ended tasks are kept (up to kSpareSlots) for the next starts.
    size_t kept = 0;
    for (size_t i = 0; i < _slots.size(); ++i) {
        std::unique_ptr<TaskSlot>& s = _slots[i];
        if (!s->root && !s->running) {
            if (_spare.size() < kSpareSlots) _spare.push_back(std::move(s));
            continue;
        }
        if (kept != i) _slots[kept] = std::move(s);
        ++kept;
    }
    // Ended slots that found no room in _spare are freed here, or earlier when a survivor was
    // moved over them.
    _slots.resize(kept);
}

}  // namespace tavor::engine
