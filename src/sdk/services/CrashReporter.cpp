/*
 * Starts the crash-report client, shapes its reports and holds back handled ones when the player
 * has opted out. Init installs a hook that works on every report, while Notify adds its error
 * details through a function of its own. Blocked joins this run's choice with the stored flags,
 * and Notify and SetUserNo ask it on each call.
 */
#include "sdk/services/CrashReporter.h"

#include "engine/Engine.h"
#include "foundation/prefs/Configuration.h"
#include "platform/codec/Checksums.h"

namespace tavor {

std::mutex& CrashReporter::lockObj() {
    // A function-local static is built on first use, so the mutex is ready even if Inst is called
    // during static initialisation.
    static std::mutex lock;
    return lock;
}

CrashReporter& CrashReporter::Inst() {
    // The lock covers finding or creating the instance only; calls on the returned reference run
    // outside it.
    std::lock_guard<std::mutex> lock(lockObj());
    return Singleton<CrashReporter>::Inst();
}

void CrashReporter::SetClient(std::shared_ptr<platform::ICrashReporter> client) { _client = std::move(client); }

platform::ICrashReporter& CrashReporter::Client() {
    if (!_client) _client = std::make_shared<platform::RecordingCrashReporter>();
    return *_client;
}

void CrashReporter::Init(std::string apiKey, std::string appVersion, std::string releaseStage,
                         EquipedCharactersFunc equipedCharactersFunc) {
    if (_initialized) return;
    _initialized = true;
    platform::CrashReportSettings settings;
    settings.apiKey = std::move(apiKey);
    settings.appVersion = std::move(appVersion);
    settings.releaseStage = std::move(releaseStage);
    settings.autoTrackSessions = true;
    settings.autoNotifyUnhandled = true;
    platform::ICrashReporter& client = Client();
    client.Start(settings);
    client.SetBeforeReport([characters = std::move(equipedCharactersFunc)](platform::CrashReport& report) {
        report.severity = "error";
        // Without a function, or with one that returns no entries, the report keeps its severity
        // but gets no character tab.
        if (!characters) return;
        platform::CrashReportTab entries = characters();
        if (!entries.empty()) report.metadata[KEY_CATEGORY_CHARACTER] = std::move(entries);
    });
}

// Any one of the three is enough. SetOptOut(false) clears only this run's flag, so a stored flag
// still blocks.
bool CrashReporter::Blocked() const { return _optedOut || Configuration::OptOut() || Configuration::GDPR(); }

void CrashReporter::SetUserNo(std::int64_t userNo) {
    if (Blocked()) return;
    Client().SetUserId(EncodeUserNo(userNo));
}

void CrashReporter::SetOptOut(bool bOptOut) {
    if (!_initialized) return;
    _optedOut = bOptOut;
    Client().SetAutoReporting(!bOptOut, !bOptOut);
}

void CrashReporter::Notify(const std::string& message, const std::string& category, int code) {
    if (!_initialized || Blocked()) return;
    // Category and code are captured by value, so the function does not depend on the references
    // passed to Notify.
    Client().Notify(message, [this, category, code](platform::CrashReport& report) {
        platform::CrashReportTab& tab = report.metadata[KEY_CATEGORY_ERROR];
        tab[KEY_ERROR_CATEGORY] = category;
        tab[KEY_ERROR_CODE] = std::to_string(code);
        tab[KEY_ERROR_SCENE] =
            _sceneName ? _sceneName() : engine::Engine::Instance().scenes().GetActiveScene().name();
    });
}

// Hashes the decimal text of the number, not its bytes in memory, so the result does not depend on
// byte order.
std::string CrashReporter::EncodeUserNo(std::int64_t UserNo) {
    const platform::Sha1Digest digest = platform::Sha1(std::to_string(UserNo));
    std::string hex;
    hex.reserve(digest.size() * 2);
    static constexpr char kDigits[] = "0123456789abcdef";
    for (std::uint8_t byte : digest) {
        // The high half of the byte comes first: 0xaf becomes "a" then "f". The 20 bytes of a
        // SHA-1 thus fill the 40 reserved characters.
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0x0f]);
    }
    return hex;
}

}  // namespace tavor
