/*
 * Keeps the sequential events in static storage and passes each one on to the sink, if one is set.
 */
#include "sdk/UlmeterWrapper.h"

namespace tavor {

const char* SequenceValueName(SequenceValueType value) {
    switch (value) {
        case SequenceValueType::SPLASH: return "SPLASH";
        case SequenceValueType::MAINTENANCE: return "MAINTENANCE";
        case SequenceValueType::UPDATE: return "UPDATE";
        case SequenceValueType::LANGUAGE_SELECT_OPTIONAL: return "LANGUAGE_SELECT_OPTIONAL";
        case SequenceValueType::DATA_RESTORE: return "DATA_RESTORE";
        case SequenceValueType::VEXA_LINK: return "VEXA_LINK";
        case SequenceValueType::AGREEMENT_COUNTRY_SELECT: return "AGREEMENT_COUNTRY_SELECT";
        case SequenceValueType::TITLE: return "TITLE";
    }
    // Reached by a number outside the enum, since the switch has no default.
    return "?";
}

void UlmeterWrapper::TrackSequentialEvent(SequenceValueType value) {
    // Stored before the sink runs, so a sink that reads SequentialEvents already finds this event
    // last.
    _events.push_back(value);
    if (_sink) _sink(value);
}

void UlmeterWrapper::ResetForTests() {
    _events.clear();
    _sink = nullptr;
}

}  // namespace tavor
