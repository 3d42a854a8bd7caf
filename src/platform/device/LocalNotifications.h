#pragma once
// The phone's local notifications: notifications the application schedules
// for itself, shown by the operating system after a delay even when the
// application is in the background or closed.
//
// Threading: main thread only. `EnablePushNotification` may answer before it
// returns (as the phone does) or later, always on the main thread; an
// implementation never answers twice for one call.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavor::platform {

class ILocalNotifications {
public:
    virtual ~ILocalNotifications() = default;

    // Cancels every local notification of the application.
    virtual void CancelAllLocalNotifications() = 0;
    // Whether the user allows the application's notifications.
    virtual void EnablePushNotification(std::function<void(bool enabled)> answer) = 0;
    // Schedules one notification `delayMilliseconds` from now.
    virtual void RegisterLocalNotification(const std::string& title, const std::string& body,
                                           const std::string& timeZoneName, std::int32_t delayMilliseconds) = 0;
};

// Keeps what was asked for; a machine without notifications, and tests.
class RecordingLocalNotifications final : public ILocalNotifications {
public:
    struct Scheduled {
        std::string title;
        std::string body;
        std::string timeZoneName;
        std::int32_t delayMilliseconds = 0;
        friend bool operator==(const Scheduled&, const Scheduled&) = default;
    };

    void CancelAllLocalNotifications() override;
    void EnablePushNotification(std::function<void(bool enabled)> answer) override;
    void RegisterLocalNotification(const std::string& title, const std::string& body, const std::string& timeZoneName,
                                   std::int32_t delayMilliseconds) override;

    // The answer to permission questions (true unless set).
    bool pushEnabled = true;
    // When set, permission questions wait for `AnswerPending` instead of
    // being answered at once.
    bool answerLater = false;
    // Answers the questions held so far, oldest first; returns how many.
    std::size_t AnswerPending();

    // Notifications scheduled and not cancelled since.
    const std::vector<Scheduled>& Pending() const { return _pending; }
    // Every notification ever scheduled, in order.
    const std::vector<Scheduled>& Registered() const { return _registered; }
    int CancelAllCount() const { return _cancelAll; }
    int PermissionQuestions() const { return _questions; }

private:
    std::vector<Scheduled> _pending;
    std::vector<Scheduled> _registered;
    std::vector<std::function<void(bool)>> _waiting;
    int _cancelAll = 0;
    int _questions = 0;
};

// The process-wide notifications: a recording one unless a host or test
// installs another.
ILocalNotifications& LocalNotifications();
void SetLocalNotifications(std::shared_ptr<ILocalNotifications> notifications);

}  // namespace tavor::platform
