#pragma once
// The watchdog of mission trails: every trail that flies from a broken
// block to its mission counter is registered with its life time and removed
// when it arrives; one still registered a grace second after its life time
// raises an error out of the fixed step, so a lost trail (and a counter that
// never refreshes) shows in the error log.
//
// The data is process-wide (one watchdog for every board); the per-step
// check runs while the component is enabled and looks at one deadline per
// step. Disabling the component forgets the deadlines, not the ids. The
// entries' storage is recycled (RecyclingAllocator.h) and the component
// makes room for kTrailsInFlight of them when it wakes, so a steady stream
// of trails allocates nothing.
//
// Errors are std::logic_error (programming faults); each aborts only the
// call that raised it. The engine logs what a fixed step throws.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "engine/Component.h"
#include "foundation/containers/RecyclingAllocator.h"

namespace tavor {

class MissionCountLogicValidator : public engine::Component {
public:
    static constexpr float VALIDATION_BUFFER = 1.0f;
    // Trails in flight the watchdog is given room for.
    static constexpr std::size_t kTrailsInFlight = 128;

    using EventSet = std::set<std::uint64_t, std::less<std::uint64_t>, RecyclingAllocator<std::uint64_t>>;
    using DeadlineMap = std::map<float, std::uint64_t, std::less<float>,
                                 RecyclingAllocator<std::pair<const float, std::uint64_t>>>;

    // Returns the new trail's id. Deadline: clock + lifeTime + buffer,
    // raised by 0.01 s while another entry has exactly that deadline.
    static std::uint64_t InsertNewEvent(float lifeTime);
    static void RemoveEvent(std::uint64_t id);

    // The check of one step (the fixed-step hook calls it).
    static void CheckOnce();

    // The platform clock in seconds; the engine's scaled time unless set.
    static void SetClock(std::function<double()> clock);
    // Empties everything and restarts ids at 0 (tests).
    static void ResetForTests();

    static std::size_t PendingEventCount() { return _missionCheckEventList.size(); }
    static std::size_t DeadlineCount() { return _eventListShouldBeRemoved.size(); }
    static const DeadlineMap& Deadlines() { return _eventListShouldBeRemoved; }

protected:
    void Awake() override { MakeRoom(); }
    void FixedUpdate() override { CheckOnce(); }
    void OnDisable() override { _eventListShouldBeRemoved.clear(); }

private:
    static double Now();
    static void MakeRoom();

    static inline std::uint64_t _id = 0;
    static inline EventSet _missionCheckEventList;
    static inline DeadlineMap _eventListShouldBeRemoved;
    static inline std::function<double()> _clock;
};

}  // namespace tavor
