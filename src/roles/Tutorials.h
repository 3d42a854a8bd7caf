#pragma once
// The tutorials as a component asks about them: whether a tutorial was
// cleared, whether one runs or all are hidden, and the event condition the
// screens report (the screen the player is in, by which the tutorials
// choose the next lesson).
//
// "Cleared" has two sources, and each caller keeps the one it has always
// read: the tutorial manager (the table it runs, and every id cleared while
// tutorials are hidden; none without a manager) and the login's tutorial
// table (the player's store: its clear flags, every id while hidden; none
// before the login made the table). Once logged in both read the same
// table; they differ before, and after the manager is gone.
//
// `NoTutorials()` is a client without tutorials: nothing cleared, nothing
// running, not hidden, the condition None (0) and every report dropped, as
// a component's empty hooks answered. `RecordingTutorials` keeps a
// condition the way the manager does (a waiting set holds one frame, as
// when no tutorial starts) and answers what a test sets.
//
// Main thread only. No call calls back; the condition's watchers (the
// tutorial selection) run inside a set.
#include <cstdint>
#include <functional>
#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tasks/Task.h"

namespace tavor {

class Tutorials {
public:
    virtual ~Tutorials() = default;

    // The manager's answer: true while tutorials are hidden, else the id's
    // clear flag; false without a manager.
    virtual bool IsClearedByManager(std::int32_t eventId) const = 0;
    // The login table's answer: true while tutorials are hidden, else the
    // id's clear flag; false before the login made its table.
    virtual bool IsClearedInLoginTable(std::int32_t eventId) const = 0;
    // A tutorial runs now.
    virtual bool IsRunning() const = 0;
    // The manager hides every tutorial.
    virtual bool AreHidden() const = 0;

    // The condition the screens are in; None (0) without a manager.
    virtual std::int32_t EventCondition() const = 0;
    // The condition before the last set; None without a manager.
    virtual std::int32_t PrevEventCondition() const = 0;
    virtual void SetEventCondition(std::int32_t condition) = 0;
    // A condition by its member name ("WorldMapStay"); an unknown name is
    // dropped.
    virtual void SetEventConditionByName(std::string_view name) = 0;
    // Puts back the condition that was in place when `condition` was last
    // set (`condition` itself when it never was).
    virtual void RestoreConditionBefore(std::int32_t condition) = 0;
    // Sets the condition, holds input for one frame, then waits while the
    // tutorial it started runs; ends at once without a manager.
    virtual engine::Task SetEventConditionAndWait(std::int32_t condition) = 0;
};

// No tutorials: nothing cleared or running, condition None, reports dropped.
Tutorials& NoTutorials();

class RecordingTutorials final : public Tutorials {
public:
    bool IsClearedByManager(std::int32_t eventId) const override {
        return hidden || std::find(clearedByManager.begin(), clearedByManager.end(), eventId) != clearedByManager.end();
    }
    bool IsClearedInLoginTable(std::int32_t eventId) const override {
        return hidden ||
               std::find(clearedInLoginTable.begin(), clearedInLoginTable.end(), eventId) != clearedInLoginTable.end();
    }
    bool IsRunning() const override { return running; }
    bool AreHidden() const override { return hidden; }

    std::int32_t EventCondition() const override { return condition; }
    std::int32_t PrevEventCondition() const override { return previous; }
    void SetEventCondition(std::int32_t next) override;
    void SetEventConditionByName(std::string_view name) override {
        conditionNames.emplace_back(name);
        if (onConditionName) onConditionName(name);
    }
    void RestoreConditionBefore(std::int32_t setCondition) override;
    engine::Task SetEventConditionAndWait(std::int32_t next) override;

    // The ids each source holds cleared.
    std::vector<std::int32_t> clearedByManager;
    std::vector<std::int32_t> clearedInLoginTable;
    bool running = false;
    bool hidden = false;
    std::int32_t condition = 0;
    std::int32_t previous = 0;
    // Each condition set (by any call), in order; each name reported.
    std::vector<std::int32_t> conditions;
    std::vector<std::string> conditionNames;
    // The sets that waited.
    int waits = 0;
    // Run after each condition set and each name kept (a test's tutorial
    // may start on one, or a test logs them with other calls).
    std::function<void(std::int32_t condition)> onCondition;
    std::function<void(std::string_view name)> onConditionName;

private:
    // The condition in place when each one was last set.
    std::map<std::int32_t, std::int32_t> _before;
};

}  // namespace tavor
