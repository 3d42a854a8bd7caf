/*
 * Serves management JSON and legal pages over TLS from a script that can be replaced while the
 * server runs. Each handler copies the current script through Script(), which locks the mutex, and
 * builds its reply from that copy, so one reply never mixes two scripts. The JSON paths are fixed,
 * but the legal page paths contain the script's `eulaType`, so they are registered at construction
 * and again on each SetScript.
 */
#include "support/DevManagementServer.h"

#include <nlohmann/json.hpp>

namespace tavor::test {
namespace {

HttpServerOptions HttpOptions(const DevManagementOptions& options) {
    HttpServerOptions http;
    http.tls = true;
    http.port = options.port;
    http.identity = options.identity;
    return http;
}

ScriptedReply Json(std::string body) {
    ScriptedReply reply = ScriptedReply::Text(std::move(body));
    reply.contentType = "application/json";
    return reply;
}

}  // namespace

// The handlers capture `this`, so they may run only while this object lives.
DevManagementServer::DevManagementServer(DevManagementOptions options) : http(HttpOptions(options)) {
    http.Route("GET", "/management/launching", [this](const ReceivedRequest&) {
        const auto now = Script();
        if (now.failStatus) return ScriptedReply::Text("", *now.failStatus);
        return Json(LaunchingJson(now));
    });
    // Gives the same body as the launching route, so a state change in the script shows up in
    // both.
    http.Route("GET", "/management/service-state", [this](const ReceivedRequest&) {
        const auto now = Script();
        if (now.failStatus) return ScriptedReply::Text("", *now.failStatus);
        return Json(LaunchingJson(now));
    });
    http.Route("GET", "/management/support-urls", [this](const ReceivedRequest& request) {
        const auto now = Script();
        if (now.failStatus) return ScriptedReply::Text("", *now.failStatus);
        std::string country;
        // The last `country` parameter wins if it is repeated; without one the name stays empty.
        for (const auto& [name, value] : request.params) {
            if (name == "country") country = value;
        }
        return Json(SupportJson(now, country));
    });
    // Reads `script` without the lock, since SetScript cannot be called before construction ends
    // and nothing else writes it.
    RouteLegalPages(script);
}

void DevManagementServer::SetScript(DevManagementScript value) {
    {
        std::lock_guard lock(mutex);
        script = value;
    }
    // Runs after the lock is released and uses the local value, so registering routes never
    // happens while holding the mutex that the handlers need.
    RouteLegalPages(value);
}

DevManagementScript DevManagementServer::Script() const {
    std::lock_guard lock(mutex);
    return script;
}

// Only the path is taken from `now`; versions and marker are read at request time. These handlers
// do not consult `failStatus`, so the pages keep answering while the JSON routes fail.
void DevManagementServer::RouteLegalPages(const DevManagementScript& now) {
    const std::string base = "/support/" + now.eulaType;
    http.Route("GET", base + "/terms_of_service", [this](const ReceivedRequest&) {
        const auto page = Script();
        return ScriptedReply::Text(LegalPage("Terms of service", page.termsVersion, page.legalMarker));
    });
    http.Route("GET", base + "/privacy_policy", [this](const ReceivedRequest&) {
        const auto page = Script();
        return ScriptedReply::Text(LegalPage("Privacy policy", page.privacyVersion, page.legalMarker));
    });
}

std::string DevManagementServer::LaunchingJson(const DevManagementScript& s) {
    nlohmann::json json = {
        {"state", s.state},
        {"serverUrl", s.serverUrl},
        {"installUrl", s.installUrl},
        {"supportedCountries", s.supportedCountries},
        {"gdprFlag", s.gdprFlag},
        {"assetBundle", {{"cdnUrl", s.cdnUrl}, {"version", s.assetBundleVersion}, {"downloadable", s.downloadable}}},
        {"contentsVersion", s.contentsVersion},
        {"quirewrightCdnUrl", s.quirewrightCdnUrl},
    };
    // In other states the `maintenance` key is absent, not null or empty.
    if (s.state == 202 || s.state == 301) {
        json["maintenance"] = {{"from", s.maintenanceFrom}, {"to", s.maintenanceTo}, {"message", s.maintenanceMessage}};
    }
    return json.dump();
}

std::string DevManagementServer::SupportJson(const DevManagementScript& s, const std::string& country) const {
    const std::string support = http.BaseUrl() + "/support";
    // With the default script, DE gives European, while US is not listed and falls back to
    // General.
    const auto region = s.countryRegions.find(country);
    nlohmann::json json = {
        {"state", 200},
        {"eulaType", s.eulaType},
        {"eulaRegion", region != s.countryRegions.end() ? region->second : s.eulaRegion},
        {"supportUrl",
         {{"halvernSupportUrl", support},
          {"customerSupportUrl", support + "/customer"},
          {"inquiryIndexPageUrl", support + "/inquiry"},
          {"feedbackIndexPageUrl", support + "/feedback"}}},
    };
    return json.dump();
}

std::string DevManagementServer::LegalPage(const std::string& title, const std::string& version, bool marker) {
    std::string head = "<!DOCTYPE html>\n<html><head><title>" + title + "</title>\n";
    // Without the marker the version appears nowhere in the page.
    if (marker) head += "<meta content=\"" + version + "\" name=\"version\">\n";
    return head + "</head><body><h1>" + title + "</h1><p>Development copy.</p></body></html>\n";
}

}  // namespace tavor::test
