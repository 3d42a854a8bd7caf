/*
 * Implements the shared tutorials that do nothing and the recording ones, where setting, restoring
 * and waiting all pass through SetEventCondition, so the previous value, the history and the hook
 * stay in step.
 */
#include "roles/Tutorials.h"

namespace tavor {

namespace {

class WithoutTutorials final : public Tutorials {
public:
    bool IsClearedByManager(std::int32_t) const override { return false; }
    bool IsClearedInLoginTable(std::int32_t) const override { return false; }
    bool IsRunning() const override { return false; }
    bool AreHidden() const override { return false; }
    std::int32_t EventCondition() const override { return 0; }
    std::int32_t PrevEventCondition() const override { return 0; }
    void SetEventCondition(std::int32_t) override {}
    void SetEventConditionByName(std::string_view) override {}
    void RestoreConditionBefore(std::int32_t) override {}
    engine::Task SetEventConditionAndWait(std::int32_t) override { co_return; }
};

}  // namespace

Tutorials& NoTutorials() {
    static WithoutTutorials none;
    return none;
}

void RecordingTutorials::SetEventCondition(std::int32_t next) {
    // Must run before `condition` is overwritten. Setting 5 and then 8 from 0 stores 5 -> 0 and 8
    // -> 5.
    _before[next] = condition;
    previous = condition;
    condition = next;
    conditions.push_back(next);
    if (onCondition) onCondition(next);
}

void RecordingTutorials::RestoreConditionBefore(std::int32_t setCondition) {
    const auto it = _before.find(setCondition);
    // A restore is a set too: restoring before 8 sets 5, logs it and stores 5 -> 8.
    SetEventCondition(it != _before.end() ? it->second : setCondition);
}

engine::Task RecordingTutorials::SetEventConditionAndWait(std::int32_t next) {
    SetEventCondition(next);
    ++waits;
    co_await engine::NextFrame();
}

}  // namespace tavor
