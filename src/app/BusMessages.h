#pragma once
// Messages of the in-process bus (PubSubSystem). A message is a short-lived
// value made, published and handled on the main thread; the publisher owns it
// until Publish returns, so handlers copy what they keep.
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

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

// Background music was switched on or off (before the setting is stored).
class BgmSettingChangedMessage final : public Message {
public:
    BgmSettingChangedMessage() = default;
    explicit BgmSettingChangedMessage(bool isOn) : IsOn(isOn) {}

    bool IsOn = false;
};

// The daily counts have been reset.
class EventDailyLimitResetMessage final : public Message {};

// The timed-event list, an event's progress or an event's open state changed.
class EventListChangedMessage final : public Message {};

// The last allowed purchase of a special offer went through.
class SpecialOfferSoldoutMessage final : public Message {
public:
    SpecialOfferSoldoutMessage() = default;
    SpecialOfferSoldoutMessage(std::string productId, int saleRound)
        : productId(std::move(productId)), saleRound(saleRound) {}

    std::string productId;
    int saleRound = 0;
};

// The play session's game-time counter changed.
class GameRemainTimeChangedMessage final : public Message {
public:
    GameRemainTimeChangedMessage() = default;
    explicit GameRemainTimeChangedMessage(int remainTime) : RemainTime(remainTime) {}

    // The message for a counter of `milliseconds`: whole seconds, truncated
    // toward zero (1999 -> 1, -1500 -> -1, -999 -> 0), held within the range
    // of int.
    static GameRemainTimeChangedMessage FromMilliseconds(std::int64_t milliseconds) {
        std::int64_t seconds = milliseconds / 1000;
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
