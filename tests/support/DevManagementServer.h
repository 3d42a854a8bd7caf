#pragma once
// The management server of the development server, over the loopback HTTPS
// server: "/management/launching", "/management/service-state" and
// "/management/support-urls" answer JSON from the current script, and the
// support site under "/support" serves the two legal pages
// ("/support/<eulaType>/terms_of_service", ".../privacy_policy") with their
// version in the marker attribute.
//
// Threading: requests are answered on the server's threads; every public
// member may be called from any thread.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <map>
#include <vector>

#include "support/LoopbackHttpServer.h"

namespace tavor::test {

struct DevManagementScript {
    int state = 200;
    // The game server's address, "host[:port]"; for 499 the other management
    // server.
    std::string serverUrl;
    std::string installUrl;
    std::vector<std::string> supportedCountries{"US", "GB", "JP", "KR", "DE", "FR"};
    bool gdprFlag = false;
    std::string cdnUrl;
    std::string assetBundleVersion = "1";
    std::vector<std::string> downloadable;
    std::string contentsVersion = "1-1";
    std::string quirewrightCdnUrl;
    // The maintenance window (202, 301): texts and the message label.
    std::string maintenanceFrom = "2026-01-01T00:00:00Z";
    std::string maintenanceTo = "2026-01-01T02:00:00Z";
    std::string maintenanceMessage = "Maintenance_Message";
    std::string eulaType = "dev";
    std::string eulaRegion = "General";
    // Countries whose support reply names another region (the sample
    // European one).
    std::map<std::string, std::string> countryRegions{{"DE", "European"}};
    std::string termsVersion = "1.0";
    std::string privacyVersion = "1.0";
    // False: the legal pages carry no version marker.
    bool legalMarker = true;
    // Set: every management request answers this status with an empty body.
    std::optional<int> failStatus;
};

struct DevManagementOptions {
    std::uint16_t port = 0;  // 0: ephemeral
    std::optional<TestIdentity> identity = std::nullopt;
};

class DevManagementServer {
public:
    explicit DevManagementServer(DevManagementOptions options = {});

    LoopbackHttpServer& Http() { return http; }
    std::uint16_t Port() const { return http.Port(); }
    // "https://127.0.0.1:<port>".
    std::string BaseUrl() const { return http.BaseUrl(); }
    const std::string& CaCertificatePem() const { return http.CaCertificatePem(); }

    void SetScript(DevManagementScript script);
    DevManagementScript Script() const;

    // The bodies as served.
    static std::string LaunchingJson(const DevManagementScript& script);
    // `country` picks its region from `countryRegions`.
    std::string SupportJson(const DevManagementScript& script, const std::string& country = {}) const;
    static std::string LegalPage(const std::string& title, const std::string& version, bool marker);

private:
    void RouteLegalPages(const DevManagementScript& script);

    mutable std::mutex mutex;
    DevManagementScript script;  // under mutex
    LoopbackHttpServer http;
};

}  // namespace tavor::test
