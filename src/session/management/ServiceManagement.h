#pragma once
// The client of the management server: the launching information, the
// service state alone, the support addresses and the versions of the two
// legal pages. Every request runs as a task on the engine's task runner and
// its HTTP transfer on the injected client; results are handed over through
// the properties below, the callbacks, `Configuration` and the services.
//
// Safety: the base address must be https (the HTTP client always verifies
// the certificate); any other address fails the request with 2004 before
// anything is sent. A 499 reply's new address is followed when it is https,
// whatever its host (review builds name review servers of other domains),
// and only from the first server asked: a 499 from the server it led to
// stays the state, so two servers naming each other cannot loop.
// Query values are percent-encoded.
//
// Threading and re-entrancy: main thread only. Callbacks run inside the task
// runner's tick or the HTTP client's poll, never inside the call that
// started the request. Destroying the object stops its tasks; no callback
// runs afterwards.
#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Result.pb.h"
#include "app/player/EulaRegionType.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskRunner.h"
#include "foundation/RequiredHooks.h"
#include "platform/http/HttpClient.h"
#include "proto/rules/ServerClockText.h"
#include "roles/Clock.h"
#include "roles/Texts.h"
#include "ui/system/SystemManager.h"

namespace tavor {

namespace mgmtproto = com::ostrum::brisa::kvend::common::model::protocol;

// The support site addresses of a support reply, as sent.
struct SupportUrls {
    std::string halvernSupportUrl;
    std::string customerSupportUrl;
    std::string inquiryIndexPageUrl;
    std::string feedbackIndexPageUrl;
};

// All required.
struct ServiceManagementServices {
    // The device's offset from UTC, for maintenance times without a zone.
    Clock& clock;
    // The maintenance message: a label of the message file "Popup_Login".
    Texts& texts;
    platform::HttpClient* http = nullptr;  // must outlive the object
    std::function<std::string()> platform{};    // "Android"
    std::function<std::string()> market{};      // the store market name
    std::function<std::string()> appVersion{};  // the application's version text
    std::function<std::string()> deviceId{};
    std::function<void(std::vector<std::string> countries)> setSupportedCountries{};
    std::function<void(std::string_view contentsVersion)> setContentsVersion{};
    // The web links: region, legal-page type and the support addresses.
    std::function<void(EulaRegionType region, const std::string& eulaType, const SupportUrls& urls)> setSupportInfo{};

    void DeclareRequired(RequiredHooks& hooks) const;
};

class ServiceManagement final : public HookOwner {
public:
    // The state and the maintenance window are the system manager's types.
    using ServiceStates = tavor::ServiceStates;
    using MaintenanceInfo = tavor::MaintenanceInfo;
    struct ServiceVersionInfo {
        std::string eula;
        std::string privacyPolicy;
    };

    static constexpr double RequestTimeoutSeconds = 20.0;
    static constexpr int RetriedAttempts = 3;
    static constexpr double RetryIntervalSeconds = 1.0;
    // The version a legal page carries when it has no marker.
    static constexpr int MissingVersionCode = 3019;

    ServiceManagement(engine::TaskRunner& tasks, ServiceManagementServices services);
    ~ServiceManagement();
    ServiceManagement(const ServiceManagement&) = delete;
    ServiceManagement& operator=(const ServiceManagement&) = delete;

    std::string HookOwnerName() const override { return "ServiceManagement"; }
    void DeclareRequired(RequiredHooks& hooks) const override { services.DeclareRequired(hooks); }

    bool IsLoadedServiceInfo = false;
    bool IsLoadedSupportInfo = false;
    bool IsLoadedServiceStateInfo = false;
    ServiceStates State = ServiceStates::Unavailable;
    std::string InstallUrl;
    std::optional<MaintenanceInfo> Maintenance;
    bool GDPR = false;
    mgmtproto::ErrorCode ServiceError = mgmtproto::NONE;
    mgmtproto::ErrorCode SupportError = mgmtproto::NONE;
    bool IsPendingServiceStateInfo = false;

    void Initialize();
    void LoadServiceInfo(bool isStartUp);
    void LoadSupportInfo(std::string country, std::string language, std::function<void()> onComplete);
    // A call while one runs waits for it: every caller gets its result.
    void LoadServiceStateInfo(std::function<void(mgmtproto::ErrorCode)> onComplete);
    void GetUserAgreementServiceVersion(
        std::function<void(mgmtproto::ErrorCode, std::optional<ServiceVersionInfo>)> callback);

    // ---- Pieces, public for the tests ----
    static bool IsServiceState(int value);
    // "platform=...&..." with every value percent-encoded.
    static std::string QueryOf(const std::vector<std::pair<std::string, std::string>>& params);
    static std::string PercentEncode(std::string_view text);
    // The version before the marker `name="version"`: in the 10 characters
    // before it, the text between the first `="` and the first `" `; none
    // without the marker, with the marker at the start, or without both pairs.
    static std::optional<std::string> ScrapeVersion(std::string_view html);
    // Whether a 499 reply may move the client to `next`: any "https://"
    // address with a host (review builds use other hosts and domains), never
    // plain http and never an address with credentials.
    static bool IsAllowedRedirect(std::string_view next);
    // `redirected`: the reply came from the server a 499 led to.
    void SetServiceInfo(const std::string& body, bool isStartUp, bool redirected = false);
    void SetSupportInfo(const std::string& body);

    // The legal pages' addresses (empty until a support reply was applied).
    std::string TermsOfServiceUrl() const;
    std::string PrivacyPolicyUrl() const;

private:
    struct Attempt;
    engine::Task CoLoadServiceInfo(std::string address, bool isStartUp, bool redirected);
    engine::Task CoLoadServiceStateInfo();
    engine::Task CoLoadSupportInfo(std::string country, std::string language, std::function<void()> onComplete);
    engine::Task CoGetUserAgreementServiceVersion(
        std::function<void(mgmtproto::ErrorCode, std::optional<ServiceVersionInfo>)> callback);
    // One GET; `done` is set when it ended, `response` holds its end.
    engine::Task Get(std::string url, double timeoutSeconds, bool jsonHeaders, std::shared_ptr<Attempt> attempt);
    // Up to three attempts 1 s apart, each of the URL `makeUrl` gives then
    // (none: no attempt); `result` holds the last response.
    engine::Task GetRetried(std::function<std::optional<std::string>()> makeUrl, std::shared_ptr<Attempt> result);
    engine::Task GetPageVersion(std::string url, std::shared_ptr<Attempt> attempt);
    // `from` and `to` as UTC texts ("yyyy-MM-ddTHH:mm:ssZ"; empty when the
    // server's text did not read as a date and time).
    MaintenanceInfo MakeMaintenance(const std::string& from, const std::string& to, const std::string& label) const;
    std::string ManagementUrl(const std::string& base, std::string_view path,
                              const std::vector<std::pair<std::string, std::string>>& params) const;
    std::string LaunchingUrl(const std::string& base, bool isStartUp) const;
    // None when `base` is not an https address.
    std::optional<std::string> ServiceStateUrl(const std::string& base) const;
    std::optional<std::string> SupportUrl(const std::string& base, const std::string& country,
                                          const std::string& language) const;
    std::string Fact(const std::function<std::string()>& fact) const { return fact ? fact() : std::string(); }

    engine::TaskRunner& tasks;
    ServiceManagementServices services;
    std::vector<std::function<void(mgmtproto::ErrorCode)>> stateWaiters;
    std::string halvernSupportUrl;
    std::string eulaType;
    // The transfers running; each Get removes its own once its completion
    // has run (a transfer refused at Send has ended before it was polled).
    std::list<platform::HttpCall> calls;
};

}  // namespace tavor
