/*
 * Turns server answers into observable badge counters. The `Refresh` overloads end in the one that
 * takes a list, whose answer goes to `Apply`; that updates `_counters` first and then copies the
 * counts to the properties. The inquiry result is kept aside in `_inquiryUnread` and enters the
 * counts with the next answer.
 */
#include "app/stores/GlobalNotificationBadge.h"

#include <utility>

namespace tavor {

GlobalNotificationBadge::GlobalNotificationBadge(GameServerRequests& server, InquiryCheck inquiryCheck)
    : _server(server), _inquiryCheck(std::move(inquiryCheck)) {}

GlobalNotificationBadge::~GlobalNotificationBadge() { *_alive = false; }

void GlobalNotificationBadge::Refresh() {
    Refresh(AllNotificationTypes());
    RefreshMailbox_Inqury();
}

void GlobalNotificationBadge::Refresh(proto::NotificationType target) { Refresh(std::vector{target}); }

void GlobalNotificationBadge::Refresh(const std::vector<proto::NotificationType>& list) {
    if (list.empty()) return;
    proto::NotificationBadgeReq request;
    for (const auto type : list) request.add_notificationtype(type);
    _server.Request<proto::NotificationBadgeRes>(
        request,
        [this, alive = _alive](std::optional<proto::NotificationBadgeRes> response) {
            // The lambda shares ownership of the flag, so it can be read after the store is gone;
            // `this` is touched only if it is still true.
            if (*alive) Apply(response);
        },
        false);
}

void GlobalNotificationBadge::Refresh(NotificationOccasion occasion) {
    const auto plan = NotificationRequestFor(occasion);
    Refresh(plan.types);
    if (plan.inquiryCheck) RefreshMailbox_Inqury();
}

void GlobalNotificationBadge::RefreshMailbox_Inqury() {
    if (!_inquiryCheck) return;
    _inquiryCheck([this, alive = _alive](std::optional<bool> unreadAnswer) {
        if (!*alive || !unreadAnswer) return;
        // Stored before the request, because `Apply` reads it when the mailbox answer arrives.
        _inquiryUnread = *unreadAnswer;
        Refresh(proto::NOTIFICATION_TYPE_MAILBOX);
    });
}

std::optional<engine::ReadOnlyReactiveProperty<std::int32_t>> GlobalNotificationBadge::GetReactiveProperty(
    std::int32_t type) const {
    // Must come before the array access, as `type` may be outside it.
    if (!NotificationCounters::HasCounter(type)) return std::nullopt;
    return _properties[static_cast<std::size_t>(type)].AsReadOnly();
}

void GlobalNotificationBadge::Apply(const std::optional<proto::NotificationBadgeRes>& response) {
    // A refused answer neither raises the count of applied answers nor touches the properties.
    if (!_counters.Apply(response ? &*response : nullptr, _inquiryUnread)) return;
    ++_appliedAnswers;
    // A local copy keeps the flag readable after a subscriber has destroyed the store and its
    // members.
    const auto alive = _alive;
    for (std::int32_t type = 0; type < static_cast<std::int32_t>(_properties.size()); ++type) {
        if (!NotificationCounters::HasCounter(type)) continue;
        // A subscriber may destroy the store while it is told.
        _properties[static_cast<std::size_t>(type)].SetValue(_counters.Count(type));
        if (!*alive) return;
    }
}

}  // namespace tavor
