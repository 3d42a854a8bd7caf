/*
 * Builds crash reports in memory from the settings, user id and metadata tabs held at the moment
 * of reporting. Handled and simulated unhandled errors differ in their gate and starting severity,
 * then share one delivery path that fills the common fields, runs the hooks and stores the result.
 */
#include "platform/analytics/CrashReporter.h"

#include <utility>

namespace tavor::platform {

void RecordingCrashReporter::Start(const CrashReportSettings& settings) {
    if (_started) return;
    _started = true;
    ++_startCount;
    _settings = settings;
}

// Start replaces the whole settings, so flags set here before it do not last.
void RecordingCrashReporter::SetAutoReporting(bool trackSessions, bool notifyUnhandled) {
    _settings.autoTrackSessions = trackSessions;
    _settings.autoNotifyUnhandled = notifyUnhandled;
}

void RecordingCrashReporter::SetMetadata(const std::string& tab, CrashReportTab entries) {
    if (entries.empty()) {
        _metadata.erase(tab);
    } else {
        _metadata[tab] = std::move(entries);
    }
}

void RecordingCrashReporter::Notify(const std::string& message, BeforeReportHook onReport) {
    if (!_started) return;
    CrashReport report;
    report.message = message;
    report.handled = true;
    Deliver(std::move(report), onReport);
}

void RecordingCrashReporter::SimulateUnhandled(const std::string& message) {
    if (!_started || !_settings.autoNotifyUnhandled) return;
    CrashReport report;
    report.message = message;
    report.severity = "error";
    Deliver(std::move(report), {});
}

void RecordingCrashReporter::Deliver(CrashReport report, const BeforeReportHook& onReport) {
    report.userId = _userId;
    report.appVersion = _settings.appVersion;
    report.releaseStage = _settings.releaseStage;
    report.metadata = _metadata;
    // Hooks run once the common fields are filled, so they can override them; the report's own
    // hook goes last and wins.
    if (_beforeReport) _beforeReport(report);
    if (onReport) onReport(report);
    _reports.push_back(std::move(report));
}

}  // namespace tavor::platform
