#pragma once
// The analytics service's door. No analytics service runs under this
// client yet: the wrapper keeps what it was asked to send, in order, so
// that callers and tests can see the funnel, and forwards each event to an
// optional sink (a host's log).
//
// Threading: main thread only.
#include <functional>
#include <vector>

namespace tavor {

enum class SequenceValueType : int {
    SPLASH = 0,
    MAINTENANCE = 1,
    UPDATE = 2,
    LANGUAGE_SELECT_OPTIONAL = 3,
    DATA_RESTORE = 4,
    VEXA_LINK = 5,
    AGREEMENT_COUNTRY_SELECT = 6,
    TITLE = 7,
};

const char* SequenceValueName(SequenceValueType value);

class UlmeterWrapper {
public:
    // Sends the sequential (funnel) event at once.
    static void TrackSequentialEvent(SequenceValueType value);
    static const std::vector<SequenceValueType>& SequentialEvents() { return _events; }

    static void SetSink(std::function<void(SequenceValueType)> sink) { _sink = std::move(sink); }
    static void ResetForTests();

private:
    static inline std::vector<SequenceValueType> _events;
    static inline std::function<void(SequenceValueType)> _sink;
};

}  // namespace tavor
