/*
 * Keeps the app's server addresses, content source and service settings in one static State, and
 * the privacy switches in the preferences. Settings load on demand: Settings() asks the installed
 * source for a text, LoadSettings parses it with ParseTavorSettings and stores the result, and the
 * getters for ids and keys read from there. Values set at run time are written straight to State.
 * Nothing is locked, and several getters return references into State, so a later setter or Reset
 * changes what such a reference shows.
 */
#include "foundation/prefs/Configuration.h"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/Debug.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/values/Constants.h"
#include "foundation/prefs/PrefKeys.h"

namespace tavor {

namespace {

// A default-constructed State is what Reset restores, so a new field added here is reset without
// further work. The optional members tell "never set" apart from "set but empty".
struct State {
    std::string managementServerAddress;
    std::optional<std::string> gameServerAddress;
    int gameServerPort = 0;
    std::string cdnUrl;
    int assetBundleVersion = 0;
    std::optional<std::vector<std::string>> downloadableAssetBundles;
    std::string quirewrightCdnUrl;
    std::optional<TavorSettings> settings;
    // The fixed content source, when one is in force.
    std::optional<Configuration::ContentSource> fixedContent;
    // A copy of the fixed source's bundle list, wrapped in an optional so that
    // DownloadableAssetBundles can return either list by reference as the same type.
    // SetFixedContentSource keeps it in step with fixedContent.
    std::optional<std::vector<std::string>> fixedBundles;
};

// Built on first use, so code running during static initialisation in another source file can call
// in without depending on initialisation order.
State& ConfigState() {
    static State state;
    return state;
}

// Held outside State so that Reset leaves it installed and the settings can be loaded again
// afterwards.
Configuration::SettingsSource& Source() {
    static Configuration::SettingsSource source;
    return source;
}

// An empty text passes, so callers that need at least one character check for that themselves.
bool AllChars(std::string_view s, std::string_view allowed) {
    return s.find_first_not_of(allowed) == std::string_view::npos;
}

constexpr std::string_view kLowerAlnum = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view kLowerHex = "0123456789abcdef";

// A text field; a value of another type is a problem and reads empty.
std::string TextField(const nlohmann::json& doc, const char* name, std::vector<std::string>& problems) {
    auto it = doc.find(name);
    // An absent field and a JSON null both mean "not configured" and are not reported as problems.
    if (it == doc.end() || it->is_null()) return {};
    if (!it->is_string()) {
        problems.push_back(std::string(name) + " is not a text");
        return {};
    }
    return it->get<std::string>();
}

// Keeps a secret only when it has its documented form; the problem names the
// field and the form, never the value.
std::string FormField(const nlohmann::json& doc, const char* name, std::size_t length, std::string_view allowed,
                      const char* form, std::vector<std::string>& problems) {
    std::string value = TextField(doc, name, problems);
    // Empty means absent, null, an empty text, or a wrong type that TextField has already
    // reported, so no second problem is added.
    if (value.empty()) return value;
    if (value.size() != length || !AllChars(value, allowed)) {
        problems.push_back(std::string(name) + " is not " + form);
        return {};
    }
    return value;
}

}  // namespace

TavorSettingsParseResult ParseTavorSettings(std::string_view json) {
    TavorSettingsParseResult result;
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // which the next check catches together with valid JSON that is not an object.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        result.problems.push_back("settings text is not a JSON object");
        return result;
    }
    TavorSettings s;
    s.managementServer = TextField(doc, "managementServer", result.problems);
    s.defaultGameServerAddress = TextField(doc, "defaultGameServerAddress", result.problems);
    s.attributionAppToken = FormField(doc, "attributionAppToken", 12, kLowerAlnum,
                                      "12 lower-case letters and digits", result.problems);
    s.crashReportApiKey = FormField(doc, "crashReportApiKey", 32, kLowerHex, "32 lower-case hexadecimal digits",
                                    result.problems);
    s.zinnetAppId = TextField(doc, "zinnetAppId", result.problems);
    s.zinnetChannelId = TextField(doc, "zinnetChannelId", result.problems);
    s.sessionPassword = TextField(doc, "sessionPassword", result.problems);
    s.officialHomePageUrl = TextField(doc, "officialHomePageUrl", result.problems);
    if (auto it = doc.find("browserLinkAccountHosts"); it != doc.end() && !it->is_null()) {
        bool ok = it->is_array();
        std::vector<std::string> hosts;
        // The loop stops at the first element that is not a text, and the whole list is then
        // dropped: ["a", 5] leaves no hosts and one problem. Collecting into a local list keeps a
        // partial result out of the settings.
        for (std::size_t i = 0; ok && i < it->size(); ++i) {
            ok = (*it)[i].is_string();
            if (ok) hosts.push_back((*it)[i].get<std::string>());
        }
        if (ok) {
            s.browserLinkAccountHosts = std::move(hosts);
        } else {
            result.problems.push_back("browserLinkAccountHosts is not an array of texts");
        }
    }
    if (auto it = doc.find("attributionAppSecret"); it != doc.end() && !it->is_null()) {
        // An empty array is accepted as "not configured": no problem is reported and the secret
        // stays none. Any other length than five is a problem.
        bool ok = it->is_array() && (it->empty() || it->size() == 5);
        std::array<std::int64_t, 5> secret{};
        if (ok) {
            for (std::size_t i = 0; i < it->size(); ++i) {
                const nlohmann::json& v = (*it)[i];
                // The parser stores non-negative integers as unsigned and negative ones as signed,
                // and is_number_integer is true for both, hence the extra test. So -1 takes this
                // branch and 7 the next one. An unsigned value above the signed 64-bit maximum is
                // refused instead of wrapping to a negative number, and a fraction such as 1.5
                // matches neither branch.
                if (v.is_number_integer() && !v.is_number_unsigned()) {
                    secret[i] = v.get<std::int64_t>();
                } else if (v.is_number_unsigned() &&
                           v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                    secret[i] = static_cast<std::int64_t>(v.get<std::uint64_t>());
                } else {
                    ok = false;
                }
            }
        }
        if (!ok) {
            result.problems.push_back("attributionAppSecret is not an array of five 64-bit integers");
        } else if (!it->empty()) {
            s.attributionAppSecret = secret;
        }
    }
    // Set even when problems were found, so callers tell success by `settings`, not by an empty
    // problem list.
    result.settings = std::move(s);
    return result;
}

TavorSettingsParseResult Configuration::LoadSettings(std::string_view json) {
    TavorSettingsParseResult result = ParseTavorSettings(json);
    for (const std::string& p : result.problems) engine::Debug::LogWarning("Configuration: " + p);
    // A text that is not a JSON object leaves the settings already in force untouched. The value
    // is copied because the result also goes back to the caller.
    if (result.settings) ConfigState().settings = result.settings;
    return result;
}

void Configuration::SetSettings(std::optional<TavorSettings> settings) { ConfigState().settings = std::move(settings); }

void Configuration::SetSettingsSource(SettingsSource source) { Source() = std::move(source); }

const std::optional<TavorSettings>& Configuration::Settings() {
    State& s = ConfigState();
    // The source is asked only while no settings are loaded. If it gives nothing, or a text that
    // does not parse, the next call asks again; after one success it is left alone. LoadSettings
    // writes to the same State, so the return below sees the new value.
    if (!s.settings && Source()) {
        if (std::optional<std::string> text = Source()()) LoadSettings(*text);
    }
    return s.settings;
}

std::string Configuration::ManagementServerAddress() {
    State& s = ConfigState();
    if (s.managementServerAddress.empty()) {
        // The address is copied into State once. Settings loaded later do not change it unless it
        // is set back to empty or Reset is called.
        if (const auto& settings = Settings()) s.managementServerAddress = settings->managementServer;
    }
    return s.managementServerAddress;
}

void Configuration::SetManagementServerAddress(std::string address) {
    ConfigState().managementServerAddress = std::move(address);
}

Configuration::AddressResult Configuration::SetGameServerAddress(std::string_view text) {
    if (text.empty()) return AddressResult::FormatError;
    std::string_view prefix;
    std::string_view rest;
    if (std::size_t slashes = text.find("//"); slashes != std::string_view::npos) {
        prefix = text.substr(0, slashes + 2);
        rest = text.substr(slashes + 2);
    } else {
        // The first character is set aside and later joined on again, so "localhost:9000" is
        // searched as "ocalhost:9000" but stored as "localhost".
        prefix = text.substr(0, 1);
        rest = text.substr(1);
    }
    std::size_t colon = rest.find(':');
    // Without a port only the address changes; a port stored earlier stays in force.
    if (colon == std::string_view::npos) {
        ConfigState().gameServerAddress = std::string(prefix) + std::string(rest);
        return AddressResult::Set;
    }
    std::string_view host = rest.substr(0, colon);
    std::string_view portText = rest.substr(colon + 1);
    // Tested before the digit check, so "host:1:2" is reported as Ignored and not as FormatError.
    if (portText.find(':') != std::string_view::npos) return AddressResult::Ignored;
    // Digits only: a sign, blanks or a trailing path are format errors, and so is
    // a number that is no TCP port.
    int port = 0;
    if (portText.empty() || !AllChars(portText, "0123456789")) return AddressResult::FormatError;
    auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // A number too large for int, such as 99999999999, is caught through ec, and 70000 by the
    // range test. Port 0 passes, and GameServerPort then reads it as the default.
    if (ec != std::errc{} || end != portText.data() + portText.size() || port > 65535) {
        return AddressResult::FormatError;
    }
    // Both values are written only after every check has passed, so a rejected text never leaves a
    // new address with an old port.
    ConfigState().gameServerAddress = std::string(prefix) + std::string(host);
    ConfigState().gameServerPort = port;
    return AddressResult::Set;
}

std::optional<std::string> Configuration::GameServerAddress() { return ConfigState().gameServerAddress; }

int Configuration::GameServerPort() {
    int port = ConfigState().gameServerPort;
    return port == 0 ? DefaultGameServerPort : port;
}

void Configuration::SetGameServerPort(int port) { ConfigState().gameServerPort = port; }

Configuration::Endpoint Configuration::GameServerEndpoint() {
    Endpoint e;
    // The port is filled in even when the address is missing, so callers must look at ok() and not
    // at the port.
    e.port = GameServerPort();
    if (const auto& address = ConfigState().gameServerAddress; address && !address->empty()) {
        e.address = *address;
    } else {
        e.error = "no game-server address is set";
    }
    return e;
}

std::string Configuration::DefaultGameServerAddress() {
    const auto& settings = Settings();
    return settings ? settings->defaultGameServerAddress : std::string();
}

bool Configuration::UseSecureSocket() {
#ifdef TAVOR_DEBUG_BUILD
    // An absent preference reads as "True", and only the exact text "False" turns TLS off; "false"
    // or "0" leaves it on.
    return AdvancedPlayerPrefs::GetString(Constants::prefsKeySecureSocket, "True") != "False";
#else
    return true;
#endif
}

const std::string& Configuration::CdnUrl() {
    // While a fixed source is in force, the reference points into it and must not be kept past a
    // call that clears that source.
    return ConfigState().fixedContent ? ConfigState().fixedContent->cdnUrl : ConfigState().cdnUrl;
}
void Configuration::SetCdnUrl(std::string url) { ConfigState().cdnUrl = std::move(url); }
int Configuration::AssetBundleVersion() {
    return ConfigState().fixedContent ? ConfigState().fixedContent->assetBundleVersion
                                      : ConfigState().assetBundleVersion;
}
void Configuration::SetAssetBundleVersion(int version) { ConfigState().assetBundleVersion = version; }
const std::optional<std::vector<std::string>>& Configuration::DownloadableAssetBundles() {
    return ConfigState().fixedContent ? ConfigState().fixedBundles : ConfigState().downloadableAssetBundles;
}
void Configuration::SetFixedContentSource(std::optional<ContentSource> source) {
    State& s = ConfigState();
    // The bundles are copied before the source is moved from; in the reverse order the copy would
    // read a moved-from object. A source with no bundles still gives a present, empty list rather
    // than none.
    s.fixedBundles = source ? std::optional(source->bundles) : std::nullopt;
    s.fixedContent = std::move(source);
}
bool Configuration::HasFixedContentSource() { return ConfigState().fixedContent.has_value(); }
void Configuration::SetDownloadableAssetBundles(std::optional<std::vector<std::string>> bundles) {
    ConfigState().downloadableAssetBundles = std::move(bundles);
}
const std::string& Configuration::QuirewrightCdnUrl() { return ConfigState().quirewrightCdnUrl; }
void Configuration::SetQuirewrightCdnUrl(std::string url) { ConfigState().quirewrightCdnUrl = std::move(url); }

// Read from the preferences on each call, so Reset does not affect it; a switch that was never
// stored reads false.
bool Configuration::OptOut() { return AdvancedPlayerPrefs::GetBool(PrefKeys::OptOut, false); }
void Configuration::SetOptOut(bool value) { AdvancedPlayerPrefs::SetBool(PrefKeys::OptOut, value); }
bool Configuration::GDPR() { return AdvancedPlayerPrefs::GetBool(PrefKeys::GDPR, false); }
void Configuration::SetGDPR(bool value) { AdvancedPlayerPrefs::SetBool(PrefKeys::GDPR, value); }

// Like the getters below, this may trigger the first load through Settings(). An empty result can
// mean no settings, an absent field, or a value dropped for its form.
std::string Configuration::AttributionAppToken() {
    const auto& s = Settings();
    return s ? s->attributionAppToken : std::string();
}

std::optional<std::array<std::int64_t, 5>> Configuration::AttributionAppSecret() {
    const auto& s = Settings();
    return s ? s->attributionAppSecret : std::nullopt;
}

std::string Configuration::CrashReportApiKey() {
    const auto& s = Settings();
    return s ? s->crashReportApiKey : std::string();
}

std::string Configuration::ZinnetAppId() {
    const auto& s = Settings();
    return s ? s->zinnetAppId : std::string();
}

std::string Configuration::ZinnetChannelId() {
    const auto& s = Settings();
    return s ? s->zinnetChannelId : std::string();
}

std::string Configuration::SessionPassword() {
    const auto& s = Settings();
    return s ? s->sessionPassword : std::string();
}

// Also clears the fixed content source, the addresses and the port. The next Settings() call loads
// from the source again, if one is installed.
void Configuration::Reset() { ConfigState() = State{}; }

}  // namespace tavor
