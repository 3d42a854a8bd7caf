#pragma once
// The store in front of the promotion and notice-banner SDK: initialises it
// once per process, opens its three channels ("NEWS", "LOBBY",
// "IMPORTANT_NOTICE") in the SDK language of the game language, turns the
// SDK's callbacks into a result for the caller, and keeps on the device when
// the news list and the important notice were last shown (at most once a day
// and once every 30 minutes, on the server clock).
//
// The SDK binding comes as `Services`, every member required (an unset call
// would do nothing and its answer never come). While the server clock is
// unknown the two checks answer false and store nothing.
//
// Threading and re-entrancy: main thread only; the binding delivers the SDK's
// callbacks there, possibly before the call returns. An answer that arrives
// after the store is gone is dropped.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/root/GlobalBase.h"
#include "foundation/RequiredHooks.h"
#include "proto/rules/ServerClockText.h"

namespace tavor {

class GlobalDrestle final : public GlobalBase, public HookOwner {
public:
    enum class EResultCode : std::int32_t { Failed = 0, Shown = 1, Dismissed = 2 };
    using OnDrestleEventCallback = std::function<void(EResultCode)>;

    static constexpr const char* ChannelNews = "NEWS";
    static constexpr const char* ChannelLobby = "LOBBY";
    static constexpr const char* ChannelImportantNotice = "IMPORTANT_NOTICE";
    static constexpr const char* ConfigurationFile = "drestle_ui_configuration.json";
    // The SDK's registration code of this game.
    static constexpr const char* ApplicationCode = "tvr";
    static constexpr std::int32_t PhaseRelease = 4;
    static constexpr int ShownMessageCode = 1001;
    static constexpr int EulaRegionEuropean = 2;
    static constexpr auto ImportantNoticeInterval = std::chrono::minutes(30);
    static constexpr auto BannerListInterval = std::chrono::hours(24);

    // The SDK's initialisation callback.
    struct InitCallback {
        std::function<void()> onInitializeSuccess;
        std::function<void(std::int32_t code, const std::string& message)> onInitializeError;
    };
    // The SDK's trigger callback for one channel request.
    class TriggerCallbackImpl {
    public:
        explicit TriggerCallbackImpl(OnDrestleEventCallback callback) : onDrestleEventCallback(std::move(callback)) {}
        void onTriggerMessage(std::int32_t code, const std::string& message);
        void onTriggerError(std::int32_t code, const std::string& message);
        OnDrestleEventCallback onDrestleEventCallback;
    };

    struct Services {
        // initialize(application code, app version, user key, phase, callback).
        std::function<void(const std::string& appCode, const std::string& appVersion, const std::string& userKey,
                           std::int32_t phase, InitCallback callback)>
            initialize;
        // Registers the interface configuration file; the callback gets the
        // SDK's message when that failed.
        std::function<void(const std::string& file, std::function<void(const std::string& message)> onError)>
            registerConfiguration;
        // Opens a channel in a language.
        std::function<void(const std::string& placement, const std::string& language,
                           std::shared_ptr<TriggerCallbackImpl> callback)>
            openChannel;
        std::function<std::string()> appVersion;
        // The game language and the EULA region (European: 2).
        std::function<std::string()> gameLanguage;
        std::function<int()> eulaRegion;
        // The server clock; none while unknown.
        std::function<std::optional<ServerTime>()> serverClock;

        // The SDK's calls, the version and the region: what the root does
        // not fill in itself.
        void DeclareBinding(RequiredHooks& hooks) const;
        // The binding, the game language and the server clock.
        void DeclareRequired(RequiredHooks& hooks) const;
    };

    explicit GlobalDrestle(Services services);
    ~GlobalDrestle() override;
    GlobalDrestle(const GlobalDrestle&) = delete;
    GlobalDrestle& operator=(const GlobalDrestle&) = delete;

    void Init(std::int64_t userNo);
    bool Initilized() const { return bInitilized; }
    bool PendingInit() const { return bPendingInit; }

    void onInitializeSuccess();
    void onInitializeError(std::int32_t code, const std::string& message);

    void ShowBannerList(OnDrestleEventCallback callback);
    void ShowNoticeBanner(OnDrestleEventCallback callback);
    void ShowImportantNotice(bool bForceShow, OnDrestleEventCallback callback);
    bool IsShowableImportantNotice() const;
    void SaveImportantNoticeClock();
    bool IsShowableNextBannerList();
    std::string GetLanguage() const;
    // The SDK language of game language `g` in or outside the European region.
    static std::string SdkLanguage(std::string_view g, bool european);

    std::string HookOwnerName() const override { return "GlobalDrestle"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

private:
    void Open(const char* placement, OnDrestleEventCallback callback);
    // The server clock minus the time stored under `key` is at least
    // `interval`; an empty key counts as passed.
    bool IntervalPassed(const char* key, ServerTime now, Ticks interval) const;

    Services _services;
    bool bInitilized = false;
    bool bPendingInit = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
