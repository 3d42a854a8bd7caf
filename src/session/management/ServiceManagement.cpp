/*
 * Asks the management server for the launch state, the service state and the support addresses,
 * and spreads the JSON answers over public fields, Configuration and the service hooks. Each
 * public load starts a coroutine on the task runner; all requests go through Get, with GetRetried
 * around it for the service state and the support addresses. A shared Attempt carries a result
 * from the HTTP callback to the waiting coroutine and on to its caller. The terms and privacy page
 * addresses are built from what the last support answer stored, so support info has to be loaded
 * before the agreement versions are asked for.
 */
#include "session/management/ServiceManagement.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <utility>

#include <nlohmann/json.hpp>

#include "foundation/prefs/Configuration.h"

namespace tavor {
namespace {

using Json = nlohmann::json;

// Plain numbers cast into the proto's error type, so that fields and callbacks carry a single type
// for server and client errors.
constexpr mgmtproto::ErrorCode kManagementNetworkError = static_cast<mgmtproto::ErrorCode>(2004);
constexpr mgmtproto::ErrorCode kMissingVersion = static_cast<mgmtproto::ErrorCode>(ServiceManagement::MissingVersionCode);

// Absent keys and keys of another type read as their zero value.
std::string Text(const Json& object, const char* key) {
    // The order of the tests matters: on a const Json, `[]` with an absent key is undefined
    // behaviour, so `contains` must come first.
    if (!object.is_object() || !object.contains(key) || !object[key].is_string()) return {};
    return object[key].get<std::string>();
}
const Json& Object(const Json& object, const char* key) {
    // The function returns a reference, so the fallback has to outlive the call. Any other result
    // points into the caller's document and is valid only as long as that is.
    static const Json kEmpty = Json::object();
    if (!object.is_object() || !object.contains(key) || !object[key].is_object()) return kEmpty;
    return object[key];
}
std::vector<std::string> JsonTexts(const Json& object, const char* key) {
    std::vector<std::string> out;
    if (!object.is_object() || !object.contains(key) || !object[key].is_array()) return out;
    for (const auto& item : object[key]) {
        if (item.is_string()) out.push_back(item.get<std::string>());
    }
    return out;
}
std::optional<long long> Integer(const Json& object, const char* key) {
    // Strict about the type: 200 is taken, while 200.0 and "200" give none.
    if (!object.is_object() || !object.contains(key) || !object[key].is_number_integer()) return std::nullopt;
    return object[key].get<long long>();
}
Json Parse(const std::string& body) {
    // The last argument turns parse exceptions off; a broken body comes back as discarded and is
    // read as an empty object. A valid body that is not an object, such as a list, passes through,
    // and the readers above then return their zero values.
    Json json = Json::parse(body, nullptr, false);
    return json.is_discarded() ? Json::object() : json;
}

template <typename T>
bool Decimal(std::string_view text, T& out) {
    // The whole text must be the number: "8080" passes, while "80a", "+80" and an empty text do
    // not. `out` may have been written even when the result is false, so use it only on true.
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && p == end;
}

// "https://host[:port][/...]": the host, lower case; none for another scheme.
std::optional<std::string> HttpsHost(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    if (url.size() <= kScheme.size()) return std::nullopt;
    std::string lower(url.substr(0, kScheme.size()));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower != kScheme) return std::nullopt;
    std::string_view rest = url.substr(kScheme.size());
    // The authority is cut off before the port is looked for, so a colon in the path or query is
    // not mistaken for one. After the scheme, "Ab.Cd:8443/x" gives "ab.cd".
    const auto end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    if (authority.find('@') != std::string_view::npos) return std::nullopt;  // no credentials in an address
    if (const auto colon = authority.rfind(':'); colon != std::string_view::npos) authority = authority.substr(0, colon);
    if (authority.empty()) return std::nullopt;
    std::string host(authority);
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    // Only letters, digits, '-' and '.' are accepted, so an IPv6 literal is refused for its
    // bracket.
    for (char c : host) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') return std::nullopt;
    }
    return host;
}

}  // namespace

// The outcome of one request, or of a retried series. Coroutines share ownership of it, while the
// HTTP callback holds it weakly.
struct ServiceManagement::Attempt {
    bool done = false;
    platform::HttpResponse response;
    // Page tasks: the result and the version read.
    mgmtproto::ErrorCode code = mgmtproto::NONE;
    std::string version;
};

void ServiceManagementServices::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("http", http)
        .Need("platform", platform)
        .Need("market", market)
        .Need("appVersion", appVersion)
        .Need("deviceId", deviceId)
        .Need("setSupportedCountries", setSupportedCountries)
        .Need("setContentsVersion", setContentsVersion)
        .Need("setSupportInfo", setSupportInfo);
}

ServiceManagement::ServiceManagement(engine::TaskRunner& runner, ServiceManagementServices value)
    : tasks(runner), services(std::move(value)) {
    Initialize();
}

ServiceManagement::~ServiceManagement() {
    // The tasks go first: a waiting Get keeps an iterator into `calls` and uses this object when
    // it resumes, so it must not run again once the list is emptied.
    tasks.StopAll(this);
    calls.clear();
}

void ServiceManagement::Initialize() {
    IsLoadedServiceInfo = false;
    IsLoadedSupportInfo = false;
    GDPR = false;
    IsPendingServiceStateInfo = false;
    Maintenance.reset();
    ServiceError = mgmtproto::NONE;
    SupportError = mgmtproto::NONE;
}

bool ServiceManagement::IsServiceState(int value) {
    // The gate before a number is cast to ServiceStates; callers turn anything else, 203 for
    // example, into Unavailable.
    switch (value) {
        case 0: case 200: case 201: case 202: case 300: case 301: case 400: case 499: return true;
        default: return false;
    }
}

std::string ServiceManagement::PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Bytes are taken as unsigned because a negative value is not allowed in isalnum and would
    // give a wrong index into kHex. UTF-8 text is encoded byte by byte: C3 A9 becomes "%C3%A9",
    // and a space "%20".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string ServiceManagement::QueryOf(const std::vector<std::pair<std::string, std::string>>& params) {
    std::string out;
    for (const auto& [key, value] : params) {
        if (!out.empty()) out += '&';
        // Only the value is encoded, so keys must already be fit for a URL, as the literal ones
        // used here are.
        out += key + "=" + PercentEncode(value);
    }
    return out;
}

std::optional<std::string> ServiceManagement::ScrapeVersion(std::string_view html) {
    constexpr std::string_view kMarker = "name=\"version\"";
    // The window has to hold `="`, the value and `" `, which leaves at most six characters for the
    // version; a longer one pushes `="` out of the window and gives none.
    constexpr std::size_t kWindow = 10;
    const auto marker = html.find(kMarker);
    if (marker == std::string_view::npos || marker == 0) return std::nullopt;
    // The attribute value just before the marker: `content="1.0" name="version"`.
    const std::size_t start = marker > kWindow ? marker - kWindow : 0;
    // For `content="1.0" name="version"` the window is `ent="1.0" `: open is 3, close is 8, and
    // the three characters from index 5 give "1.0".
    const std::string_view window = html.substr(start, marker - start);
    const auto open = window.find("=\"");
    const auto close = window.find("\" ");
    // The last test keeps `close - open - 2` from wrapping below zero when the quote found as the
    // end is the opening one.
    if (open == std::string_view::npos || close == std::string_view::npos || close < open + 2) return std::nullopt;
    return std::string(window.substr(open + 2, close - open - 2));
}

bool ServiceManagement::IsAllowedRedirect(std::string_view next) { return HttpsHost(next).has_value(); }

std::string ServiceManagement::ManagementUrl(const std::string& base, std::string_view path,
                                             const std::vector<std::pair<std::string, std::string>>& params) const {
    return base + std::string(path) + "?" + QueryOf(params);
}

// Built outside the tasks: GCC 12 miscompiles these initialiser lists inside a coroutine.
std::string ServiceManagement::LaunchingUrl(const std::string& base, bool isStartUp) const {
    // Unlike the two builders below, this one does not check `base`; CoLoadServiceInfo has done so
    // before calling it.
    return ManagementUrl(base, "/management/launching",
                         {{"platform", Fact(services.platform)},
                          {"appStore", Fact(services.market)},
                          {"appVersion", Fact(services.appVersion)},
                          {"deviceId", Fact(services.deviceId)},
                          {"f", isStartUp ? "1" : "0"}});
}

std::optional<std::string> ServiceManagement::ServiceStateUrl(const std::string& base) const {
    // Having no URL tells GetRetried to give up at once instead of using up its attempts.
    if (!HttpsHost(base)) return std::nullopt;
    return ManagementUrl(base, "/management/service-state",
                         {{"platform", Fact(services.platform)},
                          {"appStore", Fact(services.market)},
                          {"appVersion", Fact(services.appVersion)},
                          {"deviceId", Fact(services.deviceId)}});
}

std::optional<std::string> ServiceManagement::SupportUrl(const std::string& base, const std::string& country,
                                                         const std::string& language) const {
    if (!HttpsHost(base)) return std::nullopt;
    return ManagementUrl(base, "/management/support-urls", {{"country", country}, {"language", language}});
}

ServiceManagement::MaintenanceInfo ServiceManagement::MakeMaintenance(const std::string& from, const std::string& to,
                                                                      const std::string& label) const {
    // Read once, so that both ends of the maintenance window are converted with the same offset.
    const auto offset = services.clock.LocalUtcOffset();
    auto utcText = [offset](const std::string& text) -> std::string {
        const auto time = ParseClockText(text, offset);
        if (!time) return {};
        // floor rounds towards the past on both sides of 1970, whereas a plain duration cast would
        // round earlier times up towards zero.
        const auto seconds = std::chrono::floor<std::chrono::seconds>(*time);
        const std::time_t t = static_cast<std::time_t>(seconds.time_since_epoch().count());
        std::tm utc{};
        if (gmtime_r(&t, &utc) == nullptr) return {};
        // Four year digits, which strftime's %Y does not pad to; the device
        // offset may move a time out of the years a text can hold.
        const long long year = utc.tm_year + 1900LL;
        if (year < 1 || year > 9999) return {};
        char out[32];
        std::snprintf(out, sizeof out, "%04lld-%02d-%02dT%02d:%02d:%02dZ", year, utc.tm_mon + 1, utc.tm_mday,
                      utc.tm_hour, utc.tm_min, utc.tm_sec);
        return out;
    };
    MaintenanceInfo info;
    // An end that cannot be read becomes an empty text, and the rest of the info is still filled
    // in.
    info.from = utcText(from);
    info.to = utcText(to);
    // `label` is the key of a text in the login popup table, not the wording itself.
    info.message = services.texts.Text(MS_FILE_TYPE::Popup_Login, label);
    return info;
}

engine::Task ServiceManagement::Get(std::string url, double timeoutSeconds, bool jsonHeaders,
                                    std::shared_ptr<Attempt> attempt) {
    // Without an HTTP service the attempt still ends as done, with a failed outcome, so callers
    // need no separate case.
    if (!services.http) {
        attempt->response.outcome = platform::HttpOutcome::InvalidRequest;
        attempt->done = true;
        co_return;
    }
    platform::HttpRequest request = platform::HttpRequest::Get(std::move(url), timeoutSeconds);
    if (jsonHeaders) request.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    // If the waiting coroutine is destroyed first, a late completion finds the attempt gone and
    // writes nothing.
    std::weak_ptr<Attempt> weak = attempt;
    request.onComplete = [weak](const platform::HttpResponse& response) {
        if (auto a = weak.lock()) {
            a->response = response;
            a->done = true;
        }
    };
    // The iterator is held across the wait while other requests add and remove their own entries,
    // so `calls` must be a container whose iterators survive that.
    const auto call = calls.insert(calls.end(), services.http->Send(std::move(request)));
    auto ended = engine::WaitUntil([attempt] { return attempt->done; });
    co_await ended;
    calls.erase(call);
}

// Makes up to RetriedAttempts requests and stops at the first success. `result` ends with the
// latest response, so after a full series of failures the caller sees the last one.
engine::Task ServiceManagement::GetRetried(std::function<std::optional<std::string>()> makeUrl,
                                           std::shared_ptr<Attempt> result) {
    for (int attemptNo = 1; attemptNo <= RetriedAttempts; ++attemptNo) {
        // Asked again before each attempt, so the caller decides whether the address is fixed for
        // the series or may change in between.
        const auto url = makeUrl();
        if (!url) break;
        // A new Attempt each time: in a used one `done` is already true, and the next wait would
        // end immediately.
        auto attempt = std::make_shared<Attempt>();
        co_await Get(*url, RequestTimeoutSeconds, true, attempt);
        result->response = attempt->response;
        if (attempt->response.Succeeded()) break;
        // There is no pause after the last attempt, so N attempts wait at most N - 1 times.
        if (attemptNo < RetriedAttempts) {
            auto pause = engine::WaitForSecondsRealtime(RetryIntervalSeconds);
            co_await pause;
        }
    }
    result->done = true;
}

void ServiceManagement::LoadServiceInfo(bool isStartUp) {
    // Cleared before the task starts, so that code polling the flag does not take the previous
    // result for this one.
    IsLoadedServiceInfo = false;
    tasks.Start(CoLoadServiceInfo(Configuration::ManagementServerAddress(), isStartUp, false), this);
}

engine::Task ServiceManagement::CoLoadServiceInfo(std::string address, bool isStartUp, bool redirected) {
    // An unusable address is reported like a failed request, and nothing is sent. The flag is set
    // here too, since it means finished, not succeeded.
    if (!HttpsHost(address)) {
        ServiceError = kManagementNetworkError;
        IsLoadedServiceInfo = true;
        co_return;
    }
    auto attempt = std::make_shared<Attempt>();
    const std::string url = LaunchingUrl(address, isStartUp);
    co_await Get(url, RequestTimeoutSeconds, true, attempt);
    if (!attempt->response.Succeeded()) {
        ServiceError = kManagementNetworkError;
        IsLoadedServiceInfo = true;
        co_return;
    }
    SetServiceInfo(attempt->response.body, isStartUp, redirected);
}

void ServiceManagement::SetServiceInfo(const std::string& body, bool isStartUp, bool redirected) {
    ServiceError = mgmtproto::NONE;
    const Json json = Parse(body);
    const auto state = Integer(json, "state");
    // The last test catches numbers that only look known after narrowing: 4294967496 becomes 200
    // as a 32-bit int but is not equal to it, so it is refused.
    if (!state || !IsServiceState(static_cast<int>(*state)) || *state != static_cast<int>(*state)) {
        State = ServiceStates::Unavailable;
        ServiceError = mgmtproto::INVALID_RESPONSE;
        IsLoadedServiceInfo = true;
        return;
    }
    State = static_cast<ServiceStates>(*state);
    const Json& maintenance = Object(json, "maintenance");
    // States that break go on to the settings below; those that return leave the game server,
    // countries and asset settings untouched. WhiteListAccess records the maintenance info and
    // still goes on.
    switch (State) {
        case ServiceStates::Normal: break;
        case ServiceStates::UpdateOptional: InstallUrl = Text(json, "installUrl"); break;
        case ServiceStates::WhiteListAccess:
            Maintenance = MakeMaintenance(Text(maintenance, "from"), Text(maintenance, "to"), Text(maintenance, "message"));
            break;
        case ServiceStates::UpdateMandatory:
            InstallUrl = Text(json, "installUrl");
            IsLoadedServiceInfo = true;
            return;
        case ServiceStates::MaintenanceBreak:
            Maintenance = MakeMaintenance(Text(maintenance, "from"), Text(maintenance, "to"), Text(maintenance, "message"));
            IsLoadedServiceInfo = true;
            return;
        case ServiceStates::UnregisteredClientVersion: IsLoadedServiceInfo = true; return;
        case ServiceStates::ReviewServerAccess: {
            const std::string next = Text(json, "serverUrl");
            // `redirected` limits this to one hop: if the second server answers 499 as well, its
            // address is not followed.
            if (!next.empty() && !redirected) {
                if (IsAllowedRedirect(next)) {
                    Configuration::SetManagementServerAddress(next);
                    tasks.Start(CoLoadServiceInfo(next, isStartUp, true), this);
                }
                // Otherwise not followed: 499 stays the state, and the
                // address stays as it was.
            }
            IsLoadedServiceInfo = true;
            return;
        }
        case ServiceStates::Unavailable:
            ServiceError = mgmtproto::INVALID_RESPONSE;
            IsLoadedServiceInfo = true;
            return;
    }
    // The game server (200, 201, 202): "host" or "host:port"; more pieces change nothing.
    if (const std::string server = Text(json, "serverUrl"); !server.empty()) {
        std::vector<std::string> pieces;
        std::size_t start = 0;
        for (;;) {
            const auto colon = server.find(':', start);
            // For the last piece `colon` is npos, and substr cuts the huge count down to the rest
            // of the text. "a:9000" gives two pieces; "a:" gives an empty second one, which
            // Decimal refuses, so the address stays as it was.
            pieces.push_back(server.substr(start, colon - start));
            if (colon == std::string::npos) break;
            start = colon + 1;
        }
        // Parsed only to prove that the second piece is a number; the setter receives the whole
        // text.
        int port = 0;
        if (pieces.size() == 1) {
            (void)Configuration::SetGameServerAddress(pieces[0]);
        } else if (pieces.size() == 2 && Decimal(pieces[1], port)) {
            (void)Configuration::SetGameServerAddress(server);
        }
    }
    // From here on, absent values are handled in two ways: countries, the GDPR flag, the
    // downloadable list and the contents version are replaced by empty or false, while the CDN
    // addresses and the bundle version keep their earlier setting.
    if (services.setSupportedCountries) services.setSupportedCountries(JsonTexts(json, "supportedCountries"));
    GDPR = json.is_object() && json.contains("gdprFlag") && json["gdprFlag"].is_boolean() && json["gdprFlag"].get<bool>();
    const Json& bundle = Object(json, "assetBundle");
    if (const std::string cdn = Text(bundle, "cdnUrl"); !cdn.empty()) Configuration::SetCdnUrl(cdn);
    if (const std::string version = Text(bundle, "version"); !version.empty()) {
        int value = 0;
        if (Decimal(version, value)) Configuration::SetAssetBundleVersion(value);
    }
    Configuration::SetDownloadableAssetBundles(JsonTexts(bundle, "downloadable"));
    if (services.setContentsVersion) services.setContentsVersion(Text(json, "contentsVersion"));
    if (const std::string text = Text(json, "quirewrightCdnUrl"); !text.empty()) Configuration::SetQuirewrightCdnUrl(text);
    // Set last, so that code waiting for the flag finds all the values above in place.
    IsLoadedServiceInfo = true;
}

void ServiceManagement::LoadServiceStateInfo(std::function<void(mgmtproto::ErrorCode)> onComplete) {
    // Queued before the pending check, so a call made during a running request joins it and shares
    // its answer. An empty callback is allowed.
    if (onComplete) stateWaiters.push_back(std::move(onComplete));
    if (IsPendingServiceStateInfo) return;
    IsLoadedServiceStateInfo = false;
    IsPendingServiceStateInfo = true;
    tasks.Start(CoLoadServiceStateInfo(), this);
}

engine::Task ServiceManagement::CoLoadServiceStateInfo() {
    // Read once, so all attempts of this series go to the same server even if a redirect changes
    // the configured address meanwhile.
    const std::string address = Configuration::ManagementServerAddress();
    auto attempt = std::make_shared<Attempt>();
    auto retried = GetRetried([this, address] { return ServiceStateUrl(address); }, attempt);
    co_await retried;
    // Any successful response counts as applied. A body without a readable state therefore gives
    // Unavailable with ServiceError NONE, unlike SetServiceInfo, which reports INVALID_RESPONSE.
    // After a failed request State keeps its earlier value.
    const bool applied = attempt->response.Succeeded();
    if (applied) {
        const Json json = Parse(attempt->response.body);
        const auto state = Integer(json, "state");
        State = state && IsServiceState(static_cast<int>(*state)) ? static_cast<ServiceStates>(*state)
                                                                  : ServiceStates::Unavailable;
        if (State == ServiceStates::Normal || State == ServiceStates::WhiteListAccess) {
            if (services.setContentsVersion) services.setContentsVersion(Text(json, "contentsVersion"));
        } else if (State == ServiceStates::UpdateMandatory) {
            InstallUrl = Text(json, "installUrl");
        } else if (State == ServiceStates::MaintenanceBreak) {
            const Json& m = Object(json, "maintenance");
            Maintenance = MakeMaintenance(Text(m, "from"), Text(m, "to"), Text(m, "message"));
        }
    }
    IsLoadedServiceStateInfo = applied;
    // Cleared before the waiters are called, so a waiter may ask again and start a new request
    // instead of joining this finished one.
    IsPendingServiceStateInfo = false;
    ServiceError = applied ? mgmtproto::NONE : kManagementNetworkError;
    // Every caller that asked while it ran gets the one result.
    auto waiters = std::move(stateWaiters);
    // A moved-from vector has no guaranteed content; clearing it makes sure that requests made by
    // the waiters start from an empty list.
    stateWaiters.clear();
    for (auto& waiter : waiters) waiter(ServiceError);
}

void ServiceManagement::LoadSupportInfo(std::string country, std::string language, std::function<void()> onComplete) {
    // Calls are not merged as they are for the service state: each one starts its own task and has
    // its own `onComplete`.
    IsLoadedSupportInfo = false;
    tasks.Start(CoLoadSupportInfo(std::move(country), std::move(language), std::move(onComplete)), this);
}

engine::Task ServiceManagement::CoLoadSupportInfo(std::string country, std::string language,
                                                  std::function<void()> onComplete) {
    auto attempt = std::make_shared<Attempt>();
    // The address current at each attempt.
    auto retried = GetRetried(
        [this, country, language] { return SupportUrl(Configuration::ManagementServerAddress(), country, language); },
        attempt);
    co_await retried;
    if (attempt->response.Succeeded()) {
        SupportError = mgmtproto::NONE;
        SetSupportInfo(attempt->response.body);
        if (onComplete) onComplete();
        co_return;
    }
    // True after a failure as well, and `onComplete` gets no result, so callers have to read
    // SupportError to tell the two endings apart.
    IsLoadedSupportInfo = true;
    SupportError = kManagementNetworkError;
    if (onComplete) onComplete();
}

void ServiceManagement::SetSupportInfo(const std::string& body) {
    struct RegionName {
        const char* name;
        EulaRegionType value;
    };
    static const RegionName kRegions[] = {
        {"General", EulaRegionType::General},
        {"America", EulaRegionType::America},
        {"European", EulaRegionType::European},
        {"Australian", EulaRegionType::Australian},
        {"TraditionalChineseCommon", EulaRegionType::TraditionalChineseCommon},
        {"Korean", EulaRegionType::Korean},
        {"Japanese", EulaRegionType::Japanese},
    };
    const Json json = Parse(body);
    const std::string regionName = Text(json, "eulaRegion");
    // Stays General when the name is missing or matches no entry; the comparison is exact,
    // including case.
    EulaRegionType region = EulaRegionType::General;
    for (const RegionName& entry : kRegions) {
        if (regionName == entry.name) region = entry.value;
    }
    const Json& urls = Object(json, "supportUrl");
    SupportUrls support{Text(urls, "halvernSupportUrl"), Text(urls, "customerSupportUrl"),
                        Text(urls, "inquiryIndexPageUrl"), Text(urls, "feedbackIndexPageUrl")};
    // These two are kept because the page addresses below are built from them.
    eulaType = Text(json, "eulaType");
    halvernSupportUrl = support.halvernSupportUrl;
    if (services.setSupportInfo) services.setSupportInfo(region, eulaType, support);
    SupportError = mgmtproto::NONE;
    // An unreadable body also ends here as loaded without error, with empty texts and region
    // General.
    IsLoadedSupportInfo = true;
}

std::string ServiceManagement::TermsOfServiceUrl() const {
    // The result is empty until a support answer has brought an address. With address B and type
    // "x" it is "B/x/terms_of_service".
    return halvernSupportUrl.empty() ? std::string() : halvernSupportUrl + "/" + eulaType + "/terms_of_service";
}
std::string ServiceManagement::PrivacyPolicyUrl() const {
    return halvernSupportUrl.empty() ? std::string() : halvernSupportUrl + "/" + eulaType + "/privacy_policy";
}

void ServiceManagement::GetUserAgreementServiceVersion(
    std::function<void(mgmtproto::ErrorCode, std::optional<ServiceVersionInfo>)> callback) {
    tasks.Start(CoGetUserAgreementServiceVersion(std::move(callback)), this);
}

engine::Task ServiceManagement::GetPageVersion(std::string url, std::shared_ptr<Attempt> attempt) {
    // The page is HTML, so the JSON headers are left out, and it is requested once without
    // retries.
    co_await Get(std::move(url), 0, false, attempt);
    if (!attempt->response.Succeeded()) {
        attempt->code = mgmtproto::NETWORK_ERROR;
        co_return;
    }
    const auto version = ScrapeVersion(attempt->response.body);
    // Keeps two failures apart: NETWORK_ERROR above means no page came, this code means a page
    // came in which ScrapeVersion found no version.
    attempt->code = version ? mgmtproto::NONE : kMissingVersion;
    attempt->version = version.value_or("");
}

engine::Task ServiceManagement::CoGetUserAgreementServiceVersion(
    std::function<void(mgmtproto::ErrorCode, std::optional<ServiceVersionInfo>)> callback) {
    auto terms = std::make_shared<Attempt>();
    // The pages are read one after the other. The first failure ends the task with its code and no
    // versions, so the privacy page is not requested when the terms fail, and a callback that is
    // set runs once on each path.
    co_await GetPageVersion(TermsOfServiceUrl(), terms);
    if (terms->code != mgmtproto::NONE) {
        if (callback) callback(terms->code, std::nullopt);
        co_return;
    }
    auto privacy = std::make_shared<Attempt>();
    co_await GetPageVersion(PrivacyPolicyUrl(), privacy);
    if (privacy->code != mgmtproto::NONE) {
        if (callback) callback(privacy->code, std::nullopt);
        co_return;
    }
    if (callback) callback(mgmtproto::NONE, ServiceVersionInfo{terms->version, privacy->version});
}

}  // namespace tavor
