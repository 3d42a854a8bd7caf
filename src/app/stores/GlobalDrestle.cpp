/*
 * Wraps the SDK calls so that their answers reach the caller as one of three results, and
 * throttles two of the notices by times kept in the preferences. Initialisation is guarded by two
 * flags, one for a pending call and one for success. The channel methods meet in one function that
 * adds the language and a lifetime guard. The throttle checks read the server clock first and
 * compare it with the stored text; the banner check also records the showing, while the important
 * notice needs a separate save.
 */
#include "app/stores/GlobalDrestle.h"

#include <array>
#include <utility>

#include "app/time/TimeHelper.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/logging/CLog.h"
#include "foundation/prefs/PrefKeys.h"

namespace tavor {

void GlobalDrestle::TriggerCallbackImpl::onTriggerMessage(std::int32_t code, const std::string&) {
    // Code 1001 alone means shown; any other message code is reported as Dismissed.
    if (onDrestleEventCallback) onDrestleEventCallback(code == ShownMessageCode ? EResultCode::Shown : EResultCode::Dismissed);
}

void GlobalDrestle::TriggerCallbackImpl::onTriggerError(std::int32_t, const std::string&) {
    if (onDrestleEventCallback) onDrestleEventCallback(EResultCode::Failed);
}

void GlobalDrestle::Services::DeclareBinding(RequiredHooks& hooks) const {
    hooks.Need("initialize", initialize)
        .Need("registerConfiguration", registerConfiguration)
        .Need("openChannel", openChannel)
        .Need("appVersion", appVersion)
        .Need("eulaRegion", eulaRegion);
}

void GlobalDrestle::Services::DeclareRequired(RequiredHooks& hooks) const {
    DeclareBinding(hooks);
    hooks.Need("gameLanguage", gameLanguage).Need("serverClock", serverClock);
}

GlobalDrestle::GlobalDrestle(Services services) : _services(std::move(services)) {}

// Callbacks hold the flag weakly: lowering it stops those that arrive during destruction, and its
// release stops the later ones.
GlobalDrestle::~GlobalDrestle() { *_alive = false; }

void GlobalDrestle::Init(std::int64_t userNo) {
    // A repeated call does nothing while one is pending or after success. After an error both
    // flags are false, so a new call tries again.
    if (bInitilized || bPendingInit) return;
    // Raised before the SDK is called, because the answer may come before that call returns;
    // raising it afterwards would undo the clearing done by the handler.
    bPendingInit = true;
    if (!_services.initialize) return;
    std::weak_ptr<bool> alive = _alive;
    InitCallback callback;
    callback.onInitializeSuccess = [this, alive] {
        if (auto a = alive.lock(); a && *a) onInitializeSuccess();
    };
    callback.onInitializeError = [this, alive](std::int32_t code, const std::string& message) {
        if (auto a = alive.lock(); a && *a) onInitializeError(code, message);
    };
    _services.initialize(ApplicationCode, _services.appVersion ? _services.appVersion() : std::string(),
                         std::to_string(userNo), PhaseRelease, std::move(callback));
}

void GlobalDrestle::onInitializeSuccess() {
    bInitilized = true;
    bPendingInit = false;
    // Registered only once the SDK has reported success. A failure here is logged and leaves the
    // store initialised.
    if (!_services.registerConfiguration) return;
    _services.registerConfiguration(ConfigurationFile, [](const std::string& message) {
        CLog::ERR("Failed to load DRESTLE. message:", message);
    });
}

void GlobalDrestle::onInitializeError(std::int32_t code, const std::string& message) {
    bInitilized = false;
    bPendingInit = false;
    CLog::ERR("Failed to initialize DRESTLE. errorCode:", code, ", errorMessage:", message);
}

void GlobalDrestle::Open(const char* placement, OnDrestleEventCallback callback) {
    if (!_services.openChannel) return;
    std::weak_ptr<bool> alive = _alive;
    // This wrapper is never empty itself, so the caller's possibly empty callback has to be tested
    // inside it.
    auto guarded = [alive, callback = std::move(callback)](EResultCode result) {
        if (auto a = alive.lock(); a && *a && callback) callback(result);
    };
    // The language is worked out on each opening, so a changed game language takes effect with the
    // next channel opened.
    _services.openChannel(placement, GetLanguage(), std::make_shared<TriggerCallbackImpl>(std::move(guarded)));
}

void GlobalDrestle::ShowBannerList(OnDrestleEventCallback callback) { Open(ChannelNews, std::move(callback)); }

void GlobalDrestle::ShowNoticeBanner(OnDrestleEventCallback callback) { Open(ChannelLobby, std::move(callback)); }

void GlobalDrestle::ShowImportantNotice(bool bForceShow, OnDrestleEventCallback callback) {
    // Forcing skips the interval and the need for a known clock. Opening stores no time either
    // way.
    if (bForceShow || IsShowableImportantNotice()) {
        Open(ChannelImportantNotice, std::move(callback));
    } else if (callback) {
        // A notice held back is answered at once with Failed, the same result as an SDK error, so
        // the caller is not left waiting.
        callback(EResultCode::Failed);
    }
}

bool GlobalDrestle::IntervalPassed(const char* key, ServerTime now, Ticks interval) const {
    const std::string stored = AdvancedPlayerPrefs::GetString(key);
    // Nothing stored means never shown, which counts as passed.
    if (stored.empty()) return true;
    const auto then = ParseClockText(stored, std::chrono::seconds(0));
    // A damaged text would otherwise block the notice for good.
    if (!then) return true;
    // Reaching the interval exactly is enough: with 30 minutes and a stored 10:00, 10:29 is too
    // early and 10:30 passes.
    return now - *then >= interval;
}

bool GlobalDrestle::IsShowableImportantNotice() const {
    const auto now = _services.serverClock ? _services.serverClock() : std::nullopt;
    if (!now) return false;
    return IntervalPassed(PrefKeys::DRESTLE_LAST_READ_IMPORTANT_DATE, *now, ImportantNoticeInterval);
}

// The check above only reads, so the 30 minutes start anew only when this is called. With the
// clock unknown the earlier time stays.
void GlobalDrestle::SaveImportantNoticeClock() {
    const auto now = _services.serverClock ? _services.serverClock() : std::nullopt;
    if (!now) return;
    AdvancedPlayerPrefs::SetString(PrefKeys::DRESTLE_LAST_READ_IMPORTANT_DATE, TimeHelper::UtcDateText(*now));
}

bool GlobalDrestle::IsShowableNextBannerList() {
    const auto now = _services.serverClock ? _services.serverClock() : std::nullopt;
    if (!now) return false;
    // A true answer uses up the showing: the time is stored at once, so a second call right after
    // finds less than 24 hours passed and answers false. Call it only when the list will really be
    // opened.
    if (!IntervalPassed(PrefKeys::DRESTLE_LAST_READ_BANNER_DATE, *now, BannerListInterval)) return false;
    AdvancedPlayerPrefs::SetString(PrefKeys::DRESTLE_LAST_READ_BANNER_DATE, TimeHelper::UtcDateText(*now));
    return true;
}

std::string GlobalDrestle::SdkLanguage(std::string_view g, bool european) {
    struct Row {
        const char* part;
        const char* outside;
        const char* inEurope;
    };
    static constexpr std::array<Row, 7> rows{{
        {"en", "en-US", "en-GB"},
        {"fr", "fr-CA", "fr-FR"},
        {"pt", "pt-BR", "pt-PT"},
        {"de", "de", "de"},
        {"it", "it", "it"},
        {"ja", "ja", "ja"},
        {"ko", "ko", "ko"},
    }};
    for (const Row& row : rows) {
        // Matches the part anywhere in the text, case-sensitively, and the first row that fits
        // wins, so row order matters. "fr" gives "fr-FR" in Europe and "fr-CA" outside.
        if (g.find(row.part) != std::string_view::npos) return european ? row.inEurope : row.outside;
    }
    // A language without a row, such as "es", is passed on unchanged, and so is an empty text.
    return std::string(g);
}

std::string GlobalDrestle::GetLanguage() const {
    const std::string g = _services.gameLanguage ? _services.gameLanguage() : std::string();
    // Without a region hook the player counts as outside Europe, so "en" becomes "en-US".
    const bool european = _services.eulaRegion && _services.eulaRegion() == EulaRegionEuropean;
    return SdkLanguage(g, european);
}

}  // namespace tavor
