#pragma once
// The install-attribution client: started with a configuration (the app
// token, the environment, the app secret, a log handler), it gives its own
// device id at once and the advertising id later through a callback, can be
// switched on and off and offline, and sends events made from a token with a
// revenue or named callback parameters.
//
// The app secret is handed to the client at start only; no implementation
// writes it to a log.
//
// Threading: main thread only. The advertising-id callback runs on the main
// thread, never inside the call that asked for it.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tavor::platform {

struct AttributionConfig {
    std::string appToken;
    std::string environment = "production";
    std::array<std::int64_t, 5> appSecret{};  // secret id, then the four parts
    std::function<void(const std::string& message)> logHandler;
};

struct AttributionEvent {
    std::string token;
    std::optional<double> revenue;
    std::string currency;
    std::map<std::string, std::string> callbackParameters;
};

class IAttributionClient {
public:
    virtual ~IAttributionClient() = default;
    virtual void Start(const AttributionConfig& config) = 0;
    virtual bool IsStarted() const = 0;
    // The client's own device id; empty before the start.
    virtual std::string DeviceId() const = 0;
    virtual void RequestGoogleAdId(std::function<void(const std::string& adId)> answer) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void SetOfflineMode(bool offline) = 0;
    // Before the start an event is dropped.
    virtual void TrackEvent(const AttributionEvent& event) = 0;
};

// Keeps what it was asked, sends nothing; the advertising id is answered
// when the test or host calls `DeliverAdId`.
class RecordingAttributionClient final : public IAttributionClient {
public:
    std::string deviceId = "attribution-device-1";
    std::string googleAdId = "google-ad-1";

    void Start(const AttributionConfig& config) override;
    bool IsStarted() const override { return _started; }
    std::string DeviceId() const override { return _started ? deviceId : std::string(); }
    void RequestGoogleAdId(std::function<void(const std::string& adId)> answer) override;
    void SetEnabled(bool enabled) override { _enabled = enabled; }
    void SetOfflineMode(bool offline) override { _offline = offline; }
    void TrackEvent(const AttributionEvent& event) override;

    // Answers the pending advertising-id requests; returns how many.
    std::size_t DeliverAdId();

    int StartCount() const { return _startCount; }
    const AttributionConfig& Config() const { return _config; }
    bool IsEnabled() const { return _enabled; }
    bool IsOffline() const { return _offline; }
    const std::vector<AttributionEvent>& Events() const { return _events; }

private:
    bool _started = false;
    bool _enabled = true;
    bool _offline = false;
    int _startCount = 0;
    AttributionConfig _config;
    std::vector<std::function<void(const std::string&)>> _adIdAnswers;
    std::vector<AttributionEvent> _events;
};

}  // namespace tavor::platform
