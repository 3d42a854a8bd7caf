#pragma once
// Runs `Task`s on the engine clock.
//
// Threading: main thread only.
//
// Re-entrancy contract:
// - `Start` runs the task at once, up to its first suspension, before it
//   returns (so the task may call back into anything, this runner included).
// - `Tick` (once per frame, after the update pass) resumes, in start order,
//   every task whose wait is over. A task started during `Tick` runs at once
//   and is not resumed again in the same `Tick`. `Tick` called from inside a
//   task is refused (logged, nothing happens).
// - A task may start or stop any task, itself included, while it runs.
//   Stopping a task that is not running destroys its frame (and the frames of
//   the tasks it awaits) at once; stopping one that is running (itself, or a
//   parent further up the call stack) only marks it: it is never resumed
//   again, and its frame is destroyed as soon as it next suspends. After
//   `Stop` returns, `IsRunning` is false and the task body never runs again
//   (apart from the rest of the step that is on the stack right now).
// - Destructors of a task's locals run when its frame is destroyed and may
//   themselves start or stop tasks.
// - An exception escaping a task is caught, written with
//   `Debug::LogException(what)`, and ends that task only.
// - Tasks owned by nullptr belong to the app-wide host: only `StopEverything`
//   (or the runner's destruction) ends them.
// - Destroying the runner destroys every remaining task frame; it must not be
//   destroyed from inside one of its tasks.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tasks/Task.h"
#include "engine/Time.h"

namespace tavor::engine {

struct TaskHandle {
    uint64_t id = 0;  // 0: no task
    bool valid() const { return id != 0; }
    friend bool operator==(const TaskHandle&, const TaskHandle&) = default;
};

class TaskRunner {
public:
    explicit TaskRunner(const Time& time);
    ~TaskRunner();
    TaskRunner(const TaskRunner&) = delete;
    TaskRunner& operator=(const TaskRunner&) = delete;

    // Runs `task` at once to its first suspension; returns its handle. A task
    // that finishes in that first run gives a handle that is already not
    // running. An empty task gives an invalid handle.
    TaskHandle Start(Task task, const void* owner = nullptr);
    // True if the task was running and is now stopped.
    bool Stop(TaskHandle handle);
    // Stops every task started with this owner (nullptr: the host's tasks).
    void StopAll(const void* owner);
    void StopEverything();
    bool IsRunning(TaskHandle handle) const;
    // Tasks that are running (started, not finished, not stopped).
    size_t Count() const;
    // The task whose body is executing now, or an invalid handle.
    TaskHandle Current() const;
    void Tick();

    const Time& time() const { return _time; }
    // Observers outliving the runner check this before touching it.
    std::weak_ptr<const bool> AliveToken() const { return _alive; }

private:
    friend void detail::RegisterWait(detail::TaskSlot*, std::coroutine_handle<>, detail::WaitSpec&&);

    detail::TaskSlot* Find(TaskHandle handle) const;
    // Resumes `slot` at `where`, then settles it (finished, failed, stopped).
    void Run(detail::TaskSlot* slot, std::coroutine_handle<> where);
    bool Due(detail::TaskSlot* slot);
    void Settle(detail::TaskSlot* slot);
    void DestroyFrame(detail::TaskSlot* slot);
    void Compact();

    const Time& _time;
    std::vector<std::unique_ptr<detail::TaskSlot>> _slots;  // start order
    // Slots of ended tasks, reused by Start.
    static constexpr size_t kSpareSlots = 256;
    std::vector<std::unique_ptr<detail::TaskSlot>> _spare;
    uint64_t _nextId = 1;
    int _busy = 0;  // > 0 while iterating _slots or running a task
    bool _ticking = false;
    std::vector<detail::TaskSlot*> _running;  // stack of slots executing now
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};

}  // namespace tavor::engine
