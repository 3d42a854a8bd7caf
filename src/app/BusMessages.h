#pragma once
// Messages of the in-process bus (PubSubSystem). A message is a short-lived
// value made, published and handled on the main thread; the publisher owns it
// until Publish returns, so handlers copy what they keep.
#include <cstdint>
#include <limits>

namespace tavor {

class PuxEvent;

// The common base of every bus message. Handlers hear only the exact type
// they registered for, so a handler of Message hears nothing of derived ones.
class Message {
public:
    virtual ~Message() = default;

protected:
    Message() = default;
    Message(const Message&) = default;
    Message& operator=(const Message&) = default;
};

// The daily counts have been reset.
class EventDailyLimitResetMessage final : public Message {};

// The play session's game-time counter changed.
class GameRemainTimeChangedMessage final : public Message {
public:
    GameRemainTimeChangedMessage() = default;
    explicit GameRemainTimeChangedMessage(int remainTime) : RemainTime(remainTime) {}

    // The message for a counter of `milliseconds`: whole seconds, rounded down
    // (1999 -> 1, 2000 -> 2), held within the range of int.
    static GameRemainTimeChangedMessage FromMilliseconds(std::int64_t milliseconds) {
        std::int64_t seconds = milliseconds / 1000;
        if (milliseconds % 1000 != 0 && milliseconds < 0) --seconds;
        constexpr std::int64_t lo = std::numeric_limits<int>::min();
        constexpr std::int64_t hi = std::numeric_limits<int>::max();
        seconds = seconds < lo ? lo : (seconds > hi ? hi : seconds);
        return GameRemainTimeChangedMessage(static_cast<int>(seconds));
    }

    int RemainTime = 0;
};

// A timed event ended. Not owning: the event registry keeps the event.
class EventEndMessage final : public Message {
public:
    EventEndMessage() = default;
    explicit EventEndMessage(PuxEvent* event) : Event(event) {}

    PuxEvent* Event = nullptr;
};

}  // namespace tavor
