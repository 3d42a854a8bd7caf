/*
 * Keeps attribution requests and events in memory; events count only after the first start, while
 * advertising-id callbacks queue until delivered.
 */
#include "platform/analytics/AttributionClient.h"

namespace tavor::platform {

void RecordingAttributionClient::Start(const AttributionConfig& config) {
    ++_startCount;
    if (_started) return;
    _started = true;
    _config = config;
}

void RecordingAttributionClient::RequestGoogleAdId(std::function<void(const std::string& adId)> answer) {
    if (answer) _adIdAnswers.push_back(std::move(answer));
}

std::size_t RecordingAttributionClient::DeliverAdId() {
    // The queue is emptied before any callback runs, so a request made inside one waits for the
    // next delivery.
    auto answers = std::move(_adIdAnswers);
    _adIdAnswers.clear();
    for (auto& answer : answers) answer(googleAdId);
    return answers.size();
}

void RecordingAttributionClient::TrackEvent(const AttributionEvent& event) {
    if (!_started) return;
    _events.push_back(event);
}

}  // namespace tavor::platform
