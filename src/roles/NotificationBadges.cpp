/*
 * Ignores badge refreshes or records them; a single type is recorded as a list of one, so both
 * kinds share one record.
 */
#include "roles/NotificationBadges.h"

#include <utility>

namespace tavor {

namespace {

class NoNotificationBadgeStore final : public NotificationBadges {
public:
    void RefreshAll() override {}
    void Refresh(proto::NotificationType) override {}
    void Refresh(const std::vector<proto::NotificationType>&) override {}
};

}  // namespace

NotificationBadges& NoNotificationBadges() {
    static NoNotificationBadgeStore none;
    return none;
}

int RecordingNotificationBadges::Count(proto::NotificationType type) const {
    int count = 0;
    for (const std::vector<proto::NotificationType>& types : refreshes) {
        // A longer list that holds `type` does not count: with {3}, {3, 5} and {3} recorded, the
        // count for 3 is 2.
        if (types.size() == 1 && types.front() == type) ++count;
    }
    return count;
}

void RecordingNotificationBadges::RefreshAll() {
    ++allRefreshes;
    if (_log) _log->push_back("badges all");
}

void RecordingNotificationBadges::Refresh(const std::vector<proto::NotificationType>& types) {
    // An empty list is recorded as well, and its log line is just "badges".
    refreshes.push_back(types);
    if (!_log) return;
    std::string line = "badges";
    for (const proto::NotificationType type : types) line += ' ' + std::to_string(static_cast<int>(type));
    _log->push_back(std::move(line));
}

}  // namespace tavor
