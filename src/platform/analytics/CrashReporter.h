#pragma once
// The crash-report service client: started once with the product's settings,
// it sends handled error reports (a message, with a one-off hook of that
// report's own) and, while automatic reporting is on, the package's own
// session and unhandled-error reports. Every report carries the metadata tabs
// set so far, the user id, and whatever the before-report hook adds.
//
// The API key is a setting (the configuration value), handed over at Start
// only; no implementation writes it to a log, a report or an error text.
//
// Threading: main thread only. Notify runs the before-report hook, then the
// report's own hook, synchronously, before it returns; the hooks must not call
// back into the client. Reports the client cannot deliver are its own business and never
// reach the caller.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tavor::platform {

struct CrashReportSettings {
    std::string apiKey;  // secret-like: never logged
    std::string appVersion;
    std::string releaseStage;
    bool autoTrackSessions = true;
    bool autoNotifyUnhandled = true;
};

using CrashReportTab = std::map<std::string, std::string>;

// One report as the service receives it.
struct CrashReport {
    std::string message;
    bool handled = false;
    std::string severity = "warning";  // the package's default for handled reports
    std::string userId;
    std::string appVersion;
    std::string releaseStage;
    std::map<std::string, CrashReportTab> metadata;  // tab name -> entries
};

class ICrashReporter {
public:
    using BeforeReportHook = std::function<void(CrashReport& report)>;

    virtual ~ICrashReporter() = default;

    // Starts the client; later calls are ignored (the first settings stay).
    virtual void Start(const CrashReportSettings& settings) = 0;
    virtual bool IsStarted() const = 0;

    // Switches the package's automatic reports; handled reports (Notify) are
    // not affected.
    virtual void SetAutoReporting(bool trackSessions, bool notifyUnhandled) = 0;

    virtual void SetUserId(std::string userId) = 0;

    // A tab attached to every later report; an empty tab removes it.
    virtual void SetMetadata(const std::string& tab, CrashReportTab entries) = 0;

    // Runs before every report is sent (handled or automatic) and may change
    // its severity and metadata.
    virtual void SetBeforeReport(BeforeReportHook hook) = 0;

    // Sends one handled report; `onReport` runs after the before-report hook,
    // for this report alone. Before Start nothing is sent or queued.
    virtual void Notify(const std::string& message, BeforeReportHook onReport = {}) = 0;
};

// Keeps every report in memory, in order, as the service would receive it.
class RecordingCrashReporter final : public ICrashReporter {
public:
    void Start(const CrashReportSettings& settings) override;
    bool IsStarted() const override { return _started; }
    void SetAutoReporting(bool trackSessions, bool notifyUnhandled) override;
    void SetUserId(std::string userId) override { _userId = std::move(userId); }
    void SetMetadata(const std::string& tab, CrashReportTab entries) override;
    void SetBeforeReport(BeforeReportHook hook) override { _beforeReport = std::move(hook); }
    void Notify(const std::string& message, BeforeReportHook onReport = {}) override;

    // An unhandled error as the package would catch it; dropped while
    // automatic reporting of unhandled errors is off or before Start.
    void SimulateUnhandled(const std::string& message);

    const std::vector<CrashReport>& Reports() const { return _reports; }
    const CrashReportSettings& Settings() const { return _settings; }
    int StartCount() const { return _startCount; }
    bool AutoTrackSessions() const { return _settings.autoTrackSessions; }
    bool AutoNotifyUnhandled() const { return _settings.autoNotifyUnhandled; }
    const std::string& UserId() const { return _userId; }
    void ClearReports() { _reports.clear(); }

private:
    void Deliver(CrashReport report, const BeforeReportHook& onReport);

    bool _started = false;
    int _startCount = 0;
    CrashReportSettings _settings;
    std::string _userId;
    std::map<std::string, CrashReportTab> _metadata;
    BeforeReportHook _beforeReport;
    std::vector<CrashReport> _reports;
};

}  // namespace tavor::platform
