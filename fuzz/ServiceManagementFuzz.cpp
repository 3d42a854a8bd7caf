// Feeds arbitrary answers of the management server to its client, the way
// the client gets them: over HTTP (the recording client, which answers every
// request at once), on the engine's frames. The input holds up to four
// bodies separated by NUL bytes: the launching answer, the service-state
// answer, the support answer and the legal pages (a missing body repeats the
// last one). The client asks, in turn, for the launching information, the
// service state (twice at once), the support addresses and the legal pages'
// versions. For any input:
// - nothing crashes, throws or hangs, and every request ends within its
//   deadline with each caller answered once;
// - the state is one of the service states, and a reply the client refused
//   leaves it Unavailable with INVALID_RESPONSE;
// - the management server's address stays an https address (a review
//   redirect never moves the client to plain http), and the launching
//   request goes out at most twice (one review redirect is followed);
// - a maintenance window's times are UTC texts or empty;
// - the region is one of the agreement regions, and a legal page's version
//   is at most six characters.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "foundation/prefs/Configuration.h"
#include "platform/http/RecordingHttpClient.h"
#include "session/management/ServiceManagement.h"

namespace {

using tavor::ServiceManagement;
using tavor::platform::HttpReply;
namespace mgmt = tavor::mgmtproto;

constexpr const char* kBase = "https://mgmt.fuzz.test";
// Frames a request may take: three attempts a second apart, at half-second
// frames, with room to spare.
constexpr int kDeadlineFrames = 200;

void Require(bool condition) {
    if (!condition) std::abort();
}

std::vector<std::string> Bodies(std::string_view input) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (parts.size() < 4) {
        const std::size_t end = input.find('\0', start);
        parts.emplace_back(input.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    while (parts.size() < 4) parts.push_back(parts.back());
    return parts;
}

std::size_t BodyFor(std::string_view url) {
    if (url.find("/management/launching?") != std::string_view::npos) return 0;
    if (url.find("/management/service-state?") != std::string_view::npos) return 1;
    if (url.find("/management/support-urls?") != std::string_view::npos) return 2;
    return 3;
}

// Frames until `done`; a request that never ends is a fault.
template <class Done>
void RunUntil(tavor::platform::RecordingHttpClient& http, Done done) {
    for (int i = 0; i < kDeadlineFrames && !done(); ++i) {
        tavor::engine::Engine::Instance().Frame(0.5);
        http.Poll();
    }
    Require(done());
}

bool IsUtcText(const std::string& text) {
    if (text.empty()) return true;
    static constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:ddZ";
    if (text.size() != kShape.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return false;
    }
    return true;
}

bool IsHttps(const std::string& address) {
    if (address.size() < 8) return false;
    std::string scheme = address.substr(0, 8);
    for (char& c : scheme) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    return scheme == "https://";
}

void CheckState(const ServiceManagement& management) {
    Require(ServiceManagement::IsServiceState(static_cast<int>(management.State)));
    const auto error = static_cast<int>(management.ServiceError);
    Require(error == mgmt::NONE || error == mgmt::INVALID_RESPONSE || error == 2004);
    if (error == mgmt::INVALID_RESPONSE) Require(management.State == ServiceManagement::ServiceStates::Unavailable);
    if (management.Maintenance) {
        Require(IsUtcText(management.Maintenance->from) && IsUtcText(management.Maintenance->to));
    }
    Require(IsHttps(tavor::Configuration::ManagementServerAddress()));
}

// A device nine hours east of UTC; texts answered from an empty table.
tavor::RecordingClock& FuzzClock() {
    static tavor::RecordingClock clock = [] {
        tavor::RecordingClock c;
        c.offset = std::chrono::hours(9);
        return c;
    }();
    return clock;
}

tavor::ServiceManagementServices Services(int& supportReplies) {
    static tavor::RecordingTexts texts;
    tavor::ServiceManagementServices s{.clock = FuzzClock(), .texts = texts};
    s.platform = [] { return std::string("Android"); };
    s.market = [] { return std::string("Play Store"); };
    s.appVersion = [] { return std::string("1.0.0"); };
    s.deviceId = [] { return std::string("fuzz-device"); };
    s.setSupportedCountries = [](std::vector<std::string>) {};
    s.setContentsVersion = [](std::string_view) {};
    s.setSupportInfo = [&supportReplies](tavor::EulaRegionType region, const std::string&, const tavor::SupportUrls&) {
        const auto value = static_cast<int>(region);
        Require(value >= 0 && value <= 6);
        ++supportReplies;
    };
    return s;
}

void Converse(tavor::platform::RecordingHttpClient& http, ServiceManagement& management, int& supportReplies) {
    management.LoadServiceInfo(true);
    RunUntil(http, [&] { return management.IsLoadedServiceInfo; });
    CheckState(management);

    // A second caller while the first waits gets the same one result.
    int first = 0;
    int second = 0;
    std::optional<mgmt::ErrorCode> firstCode;
    management.LoadServiceStateInfo([&](mgmt::ErrorCode code) {
        ++first;
        firstCode = code;
    });
    management.LoadServiceStateInfo([&](mgmt::ErrorCode code) {
        ++second;
        Require(firstCode == code);
    });
    RunUntil(http, [&] { return first > 0 && second > 0; });
    Require(first == 1 && second == 1 && !management.IsPendingServiceStateInfo);
    Require(management.IsLoadedServiceStateInfo == (*firstCode == mgmt::NONE));
    CheckState(management);

    int supported = 0;
    management.LoadSupportInfo("US", "en", [&] { ++supported; });
    RunUntil(http, [&] { return supported > 0; });
    Require(supported == 1 && management.IsLoadedSupportInfo && supportReplies <= 1);
    Require((supportReplies == 1) == (management.SupportError == mgmt::NONE));

    int versions = 0;
    management.GetUserAgreementServiceVersion(
        [&](mgmt::ErrorCode code, std::optional<ServiceManagement::ServiceVersionInfo> info) {
            ++versions;
            Require(code == mgmt::NONE || code == mgmt::NETWORK_ERROR || code == ServiceManagement::MissingVersionCode);
            Require(info.has_value() == (code == mgmt::NONE));
            if (info) Require(info->eula.size() <= 6 && info->privacyPolicy.size() <= 6);
        });
    RunUntil(http, [&] { return versions > 0; });
    Require(versions == 1);
    CheckState(management);

    std::size_t launching = 0;
    for (const auto& sent : http.Requests()) {
        if (sent.url.find("/management/launching?") != std::string::npos) ++launching;
    }
    Require(launching <= 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> bodies = Bodies(std::string_view(reinterpret_cast<const char*>(data), size));
    tavor::engine::Engine::ResetForTests();
    tavor::Configuration::Reset();
    tavor::Configuration::SetManagementServerAddress(kBase);
    {
        tavor::platform::RecordingHttpClient http;
        http.SetResponder([&bodies](const tavor::platform::HttpRequest& request) -> std::optional<HttpReply> {
            return HttpReply::Ok(bodies[BodyFor(request.url)]);
        });
        int supportReplies = 0;
        tavor::ServiceManagementServices services = Services(supportReplies);
        services.http = &http;
        ServiceManagement management(tavor::engine::Engine::Instance().tasks(), std::move(services));
        Converse(http, management, supportReplies);
    }
    tavor::engine::Engine::ResetForTests();
    tavor::Configuration::Reset();
    return 0;
}
