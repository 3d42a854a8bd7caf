#pragma once
// The crash-report service as the game starts it: once, with the configured
// key, the application version and the release stage, and a provider whose
// entries go with every report as the tab "EquippedCharacters". Once
// started, the error reporter (`LogReportHelper`) sends through it.
//
// The client is injected; by default it is a recording one, which keeps the
// reports in memory and sends nothing (no crash-report package is built into
// this client). The key is handed to the client only, never logged.
//
// Threading: main thread only. Process-wide (`Inst`; `ResetForTests` starts afresh). The provider runs
// inside each report, before it is kept or sent.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/Singleton.h"
#include "platform/CrashReporter.h"

namespace tavor {

class CrashReportWrapper : public Singleton<CrashReportWrapper> {
public:
    static constexpr const char* MetadataTab = "EquippedCharacters";
    using MetadataProvider = std::function<platform::CrashReportTab()>;


    ~CrashReportWrapper();

    // Before Init; null puts the recording client back.
    void SetClient(std::shared_ptr<platform::ICrashReporter> client);
    platform::ICrashReporter& Client();

    // Starts the client once and installs it in the error reporter; later
    // calls change nothing.
    void Init(std::string apiKey, std::string appVersion, std::string releaseStage, MetadataProvider metadata);
    bool IsStarted() const { return _client && _client->IsStarted(); }
    // The report user becomes the user number in decimal.
    void SetUserNo(std::int64_t userNo);
    // Started: the automatic session and error reports off (true) or on.
    void SetOptOut(bool optOut);

private:
    std::shared_ptr<platform::ICrashReporter> _client;
};

}  // namespace tavor
