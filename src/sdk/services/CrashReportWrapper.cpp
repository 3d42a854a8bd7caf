/*
 * Starts the crash-report client and lends it to LogReportHelper as a raw pointer, while this
 * class shares ownership. That pointer must be withdrawn before the client is let go, which the
 * destructor and SetClient both do.
 */
#include "sdk/services/CrashReportWrapper.h"

#include "sdk/LogReportHelper.h"

namespace tavor {

CrashReportWrapper::~CrashReportWrapper() {
    // The comparison leaves a reporter installed by someone else in place.
    if (_client && LogReportHelper::CrashReporter() == _client.get()) LogReportHelper::SetCrashReporter(nullptr);
}

void CrashReportWrapper::SetClient(std::shared_ptr<platform::ICrashReporter> client) {
    if (_client && LogReportHelper::CrashReporter() == _client.get()) LogReportHelper::SetCrashReporter(nullptr);
    _client = std::move(client);
}

platform::ICrashReporter& CrashReportWrapper::Client() {
    if (!_client) _client = std::make_shared<platform::RecordingCrashReporter>();
    return *_client;
}

void CrashReportWrapper::Init(std::string apiKey, std::string appVersion, std::string releaseStage,
                              MetadataProvider metadata) {
    platform::ICrashReporter& client = Client();
    if (client.IsStarted()) return;
    platform::CrashReportSettings settings;
    settings.apiKey = std::move(apiKey);
    settings.appVersion = std::move(appVersion);
    settings.releaseStage = std::move(releaseStage);
    client.Start(settings);
    if (metadata) {
        // The provider is moved into the hook and called for each report, so the tab shows the
        // state at report time, not at Init.
        client.SetBeforeReport([metadata = std::move(metadata)](platform::CrashReport& report) {
            report.metadata[MetadataTab] = metadata();
        });
    }
    LogReportHelper::SetCrashReporter(&client);
}

void CrashReportWrapper::SetUserNo(std::int64_t userNo) { Client().SetUserId(std::to_string(userNo)); }

void CrashReportWrapper::SetOptOut(bool optOut) {
    // A true IsStarted also proves that _client is set, so it can be used directly below.
    if (!IsStarted()) return;
    _client->SetAutoReporting(!optOut, !optOut);
}

}  // namespace tavor
