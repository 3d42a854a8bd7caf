#pragma once
// The notification badges (the red dots of the menus) as a component asks
// for them again: every badge, the badge of one type, or those of a list in
// one request. A refresh sends and returns; the badges change once the game
// server answers.
//
// `NoNotificationBadges()` refreshes nothing; `RecordingNotificationBadges`
// keeps each refresh.
//
// Main thread only. No call calls back.
#include <string>
#include <vector>

#include "GameBase.pb.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class NotificationBadges {
public:
    virtual ~NotificationBadges() = default;

    // Every type the store keeps.
    virtual void RefreshAll() = 0;
    virtual void Refresh(proto::NotificationType type) = 0;
    // One request for the list, in its order; an empty list sends nothing.
    virtual void Refresh(const std::vector<proto::NotificationType>& types) = 0;
};

// No badge store: nothing is refreshed.
NotificationBadges& NoNotificationBadges();

class RecordingNotificationBadges final : public NotificationBadges {
public:
    RecordingNotificationBadges() = default;
    // Each refresh also goes into `log`: "badges all", "badges <type>...".
    explicit RecordingNotificationBadges(std::vector<std::string>& log) : _log(&log) {}
    RecordingNotificationBadges(const RecordingNotificationBadges&) = default;
    // Takes the other's record; keeps logging where it did.
    RecordingNotificationBadges& operator=(const RecordingNotificationBadges& other) {
        allRefreshes = other.allRefreshes;
        refreshes = other.refreshes;
        return *this;
    }

    void RefreshAll() override;
    void Refresh(proto::NotificationType type) override { Refresh(std::vector<proto::NotificationType>{type}); }
    void Refresh(const std::vector<proto::NotificationType>& types) override;

    // The refreshes that asked for `type` alone.
    int Count(proto::NotificationType type) const;

    int allRefreshes = 0;
    // Each refresh of one type or a list, as one request, in order.
    std::vector<std::vector<proto::NotificationType>> refreshes;

private:
    std::vector<std::string>* _log = nullptr;
};

}  // namespace tavor
