#pragma once
// Change records: every change the rules engine makes to a board is also
// written down as a record, collected per step in the board's
// PuxGameUpdateResult and drained by the board presentation in priority
// order (the order in which the records were constructed).
//
// Order numbers come from the board's own PuxUpdatePriority, never from a
// process-wide counter, so two boards (versus) neither share nor reset each
// other's numbering.
//
// Threading: main thread only; records are not shared across threads.
#include <cstdint>
#include <limits>

namespace tavor {

// The next order number of one board's records. Owned by its
// PuxGameUpdateResult; reset only when a play starts.
class PuxUpdatePriority {
public:
    std::int32_t CurPriority() const { return _curPriority; }
    // Returns the current number and advances the counter.
    std::int32_t Take() {
        const std::int32_t n = _curPriority;
        if (_curPriority < std::numeric_limits<std::int32_t>::max()) ++_curPriority;
        return n;
    }
    void Reset() { _curPriority = 0; }

private:
    std::int32_t _curPriority = 0;
};

class PuxUpdateBase {
public:
    enum class CHANGE_TYPE : std::int32_t {
        None = 0,
        Break = 1,
        Destroy = 2,
        AddCell = 3,
        DropCell = 4,
        MoveCell = 5,
        RegenCell = 6,
        AddEdge = 7,
        RegenEdge = 8,
        SwitchStatus = 9,
        ChangeBlockType = 10,
        UpdateCellData = 11,
    };

    virtual ~PuxUpdateBase() = default;

    // Negative, zero or positive as this record sorts before, with or after
    // the other (ascending priority); the difference of the two priorities,
    // clamped to 32 bits.
    std::int32_t CompareTo(const PuxUpdateBase& other) const {
        const std::int64_t d = static_cast<std::int64_t>(priority) - other.priority;
        if (d > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
        if (d < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
        return static_cast<std::int32_t>(d);
    }

    CHANGE_TYPE changeType = CHANGE_TYPE::None;
    std::int32_t priority = 0;

protected:
    // Unnumbered records (Destroy, MoveEdge) keep priority 0.
    explicit PuxUpdateBase(CHANGE_TYPE type) : changeType(type) {}
    PuxUpdateBase(CHANGE_TYPE type, PuxUpdatePriority& order) : changeType(type), priority(order.Take()) {}
};

}  // namespace tavor
