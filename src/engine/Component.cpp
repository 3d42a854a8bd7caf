/*
 * Forwards a component's calls to its object and to the engine, which runs the hooks and owns the
 * tasks.
 */
#include "engine/Component.h"

#include "engine/Debug.h"
#include "engine/Engine.h"

namespace tavor::engine {

Transform& Component::transform() const { return _gameObject->transform(); }

const std::string& Component::name() const { return _gameObject->name(); }

void Component::SetEnabled(bool enabled) {
    if (enabled == _enabled) return;
    _enabled = enabled;
    // A template has no scene and gets no hooks; for it the flag is only stored.
    if (_gameObject->scene()) Engine::Instance().Refresh(*this);
}

TaskHandle Component::StartTask(Task task) {
    if (!IsAlive() || !_gameObject->activeInHierarchy()) {
        Debug::LogError("A task cannot start on '" + _gameObject->name() + "': the object is not active");
        return {};
    }
    // `this` is recorded as the owner, the key by which `StopAllTasks` and the engine later find
    // the task.
    return Engine::Instance().tasks().Start(std::move(task), this);
}

bool Component::StopTask(TaskHandle handle) { return Engine::Instance().tasks().Stop(handle); }

void Component::StopAllTasks() { Engine::Instance().tasks().StopAll(this); }

}  // namespace tavor::engine
