#include "platform/device/LocalNotifications.h"

#include <utility>

namespace tavor::platform {

void RecordingLocalNotifications::CancelAllLocalNotifications() {
    ++_cancelAll;
    _pending.clear();
}

void RecordingLocalNotifications::EnablePushNotification(std::function<void(bool enabled)> answer) {
    ++_questions;
    if (!answer) return;
    if (answerLater) {
        _waiting.push_back(std::move(answer));
        return;
    }
    answer(pushEnabled);
}

void RecordingLocalNotifications::RegisterLocalNotification(const std::string& title, const std::string& body,
                                                            const std::string& timeZoneName,
                                                            std::int32_t delayMilliseconds) {
    Scheduled s{title, body, timeZoneName, delayMilliseconds};
    _pending.push_back(s);
    _registered.push_back(std::move(s));
}

std::size_t RecordingLocalNotifications::AnswerPending() {
    // An answer may ask again; those questions wait for the next call.
    auto waiting = std::exchange(_waiting, {});
    for (auto& answer : waiting) answer(pushEnabled);
    return waiting.size();
}

namespace {
std::shared_ptr<ILocalNotifications>& CurrentLocalNotifications() {
    static std::shared_ptr<ILocalNotifications> current = std::make_shared<RecordingLocalNotifications>();
    return current;
}
}  // namespace

ILocalNotifications& LocalNotifications() { return *CurrentLocalNotifications(); }

void SetLocalNotifications(std::shared_ptr<ILocalNotifications> notifications) {
    CurrentLocalNotifications() =
        notifications ? std::move(notifications) : std::make_shared<RecordingLocalNotifications>();
}

}  // namespace tavor::platform
