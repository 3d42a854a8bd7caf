#pragma once
// The notification-badge store: one observable counter, from 0, for each of
// NOTIFICATION_TYPE_SHOP .. _SCOUT (1..7) and _NAVIGATION (10), set by the
// answers to `NotificationBadgeReq`.
//
// Every refresh sends one request through the request API, not blocking; an
// answer is applied as `NotificationCounters::Apply` describes (nothing for
// no answer or an error, and no retry: the next occasion asks again). The
// inquiry check asks the platform account SDK whether the support inquiry has
// an unread answer; when it succeeds its result is kept (a mailbox entry then
// reads 1) and a NOTIFICATION_TYPE_MAILBOX request follows; when it fails
// nothing follows.
//
// Threading and re-entrancy: main thread only. Counters change only inside
// the server's answer callbacks; their subscribers run there. The inquiry
// check may answer before it returns or later. Answers and inquiry results
// that arrive after the store is destroyed are dropped.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "GameBase.pb.h"
#include "app/root/GameServerRequests.h"
#include "app/root/GlobalBase.h"
#include "engine/tasks/Observable.h"
#include "proto/rules/NotificationCounters.h"

namespace tavor {

class GlobalNotificationBadge final : public GlobalBase {
public:
    // Answers once: whether the inquiry has an unread answer, or nothing when
    // the check failed.
    using InquiryAnswer = std::function<void(std::optional<bool> unreadAnswer)>;
    using InquiryCheck = std::function<void(InquiryAnswer answer)>;

    // The server must outlive the store.
    GlobalNotificationBadge(GameServerRequests& server, InquiryCheck inquiryCheck);
    ~GlobalNotificationBadge() override;
    GlobalNotificationBadge(const GlobalNotificationBadge&) = delete;
    GlobalNotificationBadge& operator=(const GlobalNotificationBadge&) = delete;

    // SHOP, MISSION, FRIENDS, SCOUT, NAVIGATION, then the inquiry check.
    void Refresh();
    void Refresh(proto::NotificationType target);
    // One request for the list, in its order; an empty list sends nothing.
    void Refresh(const std::vector<proto::NotificationType>& list);
    // What the occasion asks for (`NotificationRequestFor`).
    void Refresh(NotificationOccasion occasion);
    // The inquiry check, then on success NOTIFICATION_TYPE_MAILBOX.
    void RefreshMailbox_Inqury();

    // The counter of a type, or nothing for a type without one.
    std::optional<engine::ReadOnlyReactiveProperty<std::int32_t>> GetReactiveProperty(std::int32_t type) const;
    std::int32_t Count(std::int32_t type) const { return _counters.Count(type); }
    // The last successful inquiry check's result; false before one.
    bool InquiryHasUnreadAnswer() const { return _inquiryUnread; }
    // How many answers were applied so far.
    std::int32_t AppliedAnswers() const { return _appliedAnswers; }

private:
    void Apply(const std::optional<proto::NotificationBadgeRes>& response);

    GameServerRequests& _server;
    InquiryCheck _inquiryCheck;
    NotificationCounters _counters;
    std::array<engine::ReactiveProperty<std::int32_t>, 11> _properties;
    bool _inquiryUnread = false;
    std::int32_t _appliedAnswers = 0;
    // Read by queued callbacks to tell whether the store still exists.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
