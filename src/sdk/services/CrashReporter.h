#pragma once
// The crash-report service as the game starts it: once, with the configured
// key, the application version and the release stage. Every report it lets
// through has severity error and, when the equipped-characters function has
// entries, the tab "character"; the handled reports sent through `Notify`
// also carry the tab "errorCode" (category, code in decimal, the active
// scene's name read when the report is built). The report user id is the
// SHA-1 of the user number, never the number itself.
//
// The stored opt-out and GDPR flags ("tavor.opt-out", "tavor.gdpr") and a
// `SetOptOut(true)` of this run keep `Notify` and `SetUserNo` from sending
// anything; automatic reports follow `SetOptOut`.
//
// The client is injected; by default it is a recording one, which keeps the
// reports in memory and sends nothing (no crash-report package is built into
// this client). The key is handed to the client only, never logged.
//
// Threading: `Inst` is locked, so one instance exists whoever asks first; the
// other calls are main thread only. The equipped-characters function runs
// inside each report, before it is kept or sent.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "foundation/Singleton.h"
#include "platform/analytics/CrashReporter.h"

namespace tavor {

class CrashReporter : public Singleton<CrashReporter> {
public:
    static constexpr const char* KEY_CATEGORY_ERROR = "errorCode";
    static constexpr const char* KEY_ERROR_CATEGORY = "errorCategory";
    static constexpr const char* KEY_ERROR_CODE = "errorCode";
    static constexpr const char* KEY_ERROR_SCENE = "errorScene";
    static constexpr const char* KEY_CATEGORY_CHARACTER = "character";
    static constexpr const char* KEY_CHARACTER_MAIN = "mainCharacter";
    static constexpr const char* KEY_CHARACTER_MAIN_SUB_1 = "mainSub1";
    static constexpr const char* KEY_CHARACTER_MAIN_SUB_2 = "mainSub2";
    static constexpr const char* KEY_CHARACTER_PEER = "peerCharacter";
    static constexpr const char* KEY_CHARACTER_PEER_SUB_1 = "peerSub1";
    static constexpr const char* KEY_CHARACTER_PEER_SUB_2 = "peerSub2";

    using EquipedCharactersFunc = std::function<platform::CrashReportTab()>;
    // The active scene's name when a report is built; by default the engine's.
    using SceneNameFunc = std::function<std::string()>;

    static CrashReporter& Inst();

    // Before Init; null puts the recording client back.
    void SetClient(std::shared_ptr<platform::ICrashReporter> client);
    platform::ICrashReporter& Client();
    void SetSceneName(SceneNameFunc sceneName) { _sceneName = std::move(sceneName); }

    // Starts the client once; later calls change nothing.
    void Init(std::string apiKey, std::string appVersion, std::string releaseStage,
              EquipedCharactersFunc equipedCharactersFunc);
    bool IsInitialized() const { return _initialized; }

    void SetUserNo(std::int64_t userNo);
    // Started: the automatic session and error reports off (true) or on; true
    // also stops the handled reports for the rest of the run.
    void SetOptOut(bool bOptOut);
    // One handled report; nothing before Init or while opted out.
    void Notify(const std::string& message, const std::string& category, int code);

    // SHA-1 of the number in decimal, 40 lower-case hexadecimal characters.
    static std::string EncodeUserNo(std::int64_t UserNo);

private:
    bool Blocked() const;

    static std::mutex& lockObj();

    std::shared_ptr<platform::ICrashReporter> _client;
    SceneNameFunc _sceneName;
    bool _initialized = false;
    bool _optedOut = false;
};

}  // namespace tavor
