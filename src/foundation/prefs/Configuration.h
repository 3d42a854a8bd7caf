#pragma once
// Where the servers are, the asset-bundle version and list, the two privacy
// switches (kept in the preferences) and the ids and keys under which the app is
// known to outside services.
//
// Ids, keys and the development game-server address are settings: they come
// from the built-in "TavorSettings" JSON (see TavorSettings) and are never
// written to a log. There is no built-in game-server address: until one is set,
// `GameServerAddress()` is none and `GameServerEndpoint()` says so.
//
// Everything is static; main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavor {

// The record of the built-in settings resource "TavorSettings". Every field is
// optional in the JSON; an absent one reads empty.
struct TavorSettings {
    std::string managementServer;          // "managementServer"
    std::string defaultGameServerAddress;  // "defaultGameServerAddress": development server, debug menus only
    std::string attributionAppToken;       // "attributionAppToken": 12 of [a-z0-9]
    std::optional<std::array<std::int64_t, 5>> attributionAppSecret;  // "attributionAppSecret": 5 integers
    std::string crashReportApiKey;  // "crashReportApiKey": 32 of [0-9a-f]
    std::string zinnetAppId;        // "zinnetAppId"
    std::string zinnetChannelId;    // "zinnetChannelId"
    // "sessionPassword": the word sent in the password field of the realtime
    // session's authentication (the credential itself is the account token).
    std::string sessionPassword;
    // "browserLinkAccountHosts": the hosts (compared without letter case) of
    // the browser deep links whose address may carry the account id,
    // language and country; empty: no link gets them.
    std::vector<std::string> browserLinkAccountHosts;
    // "officialHomePageUrl": the product's public web site (system browser).
    std::string officialHomePageUrl;
};

struct TavorSettingsParseResult {
    std::optional<TavorSettings> settings;  // none when the text is not a JSON object
    // What was wrong, naming fields but never their values. Fields with a
    // problem are left empty; the rest are still read.
    std::vector<std::string> problems;
};

// Reads the settings JSON. Never throws.
TavorSettingsParseResult ParseTavorSettings(std::string_view json);

class Configuration {
public:
    static constexpr int DefaultGameServerPort = 11200;
    static constexpr const char* TavorSettingsFileName = "TavorSettings";
    static constexpr const char* TavorSettingsFilePath = "/Resources/TavorSettings.json";
    static constexpr int RequestRetryCount = 3;
    static constexpr double RequestRetryInterval = 1.0;
    static constexpr double RequestTimeOut = 30.0;
    static constexpr const char* CrashReportEnvironmentStage = "Real";

    // --- Settings ------------------------------------------------------------
    // Parses `json` and, when it is a settings object, makes it the settings in
    // force (also when some fields had problems, which are returned and logged
    // by field name). The management-server address is not touched here; its
    // getter takes it from the settings while it is empty.
    static TavorSettingsParseResult LoadSettings(std::string_view json);
    static void SetSettings(std::optional<TavorSettings> settings);
    // Where settings come from while none are loaded: a function giving the
    // settings text, or none when there is no such resource. A null source
    // reads nothing.
    using SettingsSource = std::function<std::optional<std::string>()>;
    static void SetSettingsSource(SettingsSource source);
    // The settings in force, loading them from the source first when needed.
    static const std::optional<TavorSettings>& Settings();

    // --- Servers -------------------------------------------------------------
    // The stored address; while it is empty it is taken from the settings, and
    // it stays empty (and is tried again next time) when there are none.
    static std::string ManagementServerAddress();
    static void SetManagementServerAddress(std::string address);

    enum class AddressResult {
        Set,          // address (and port, when given) stored
        Ignored,      // more than one ':' after the host part: nothing changed
        FormatError,  // port not a decimal number from 0 to 65535, or an empty text: nothing changed
    };
    // Reads "[scheme//]host[:port]": everything up to and including "//" (or,
    // without "//", the first character) is kept in front of the host.
    static AddressResult SetGameServerAddress(std::string_view text);
    // None until an address is set.
    static std::optional<std::string> GameServerAddress();
    // The stored port, or 11200 while it is 0.
    static int GameServerPort();
    static void SetGameServerPort(int port);

    struct Endpoint {
        std::string address;
        int port = 0;
        std::string error;  // empty when the endpoint is usable
        bool ok() const { return error.empty(); }
    };
    // Address and port for opening the game session; an error when no
    // address is set.
    static Endpoint GameServerEndpoint();
    // The development game server named by the settings (empty when none); only
    // a debug menu's explicit choice uses it, never a fallback.
    static std::string DefaultGameServerAddress();

    // Whether the game session uses TLS. Always true, except that a debug build
    // honours the developer screen's preference "PREFKEY_SECURE_SOCKET" = "False".
    static bool UseSecureSocket();

    // The content server, the asset-bundle version and the downloadable
    // bundles: set from the management server's answer, unless a fixed
    // content source is in force (below).
    static const std::string& CdnUrl();
    static void SetCdnUrl(std::string url);
    static int AssetBundleVersion();
    static void SetAssetBundleVersion(int version);
    static const std::optional<std::vector<std::string>>& DownloadableAssetBundles();
    static void SetDownloadableAssetBundles(std::optional<std::vector<std::string>> bundles);

    // A content source fixed for the whole run (the client host's --content,
    // --content-version and --bundles). While one is in force the three
    // getters above read it, whenever the management server answers: the
    // setters still keep the answer's values, which take over again once the
    // source is cleared (none).
    struct ContentSource {
        std::string cdnUrl;
        int assetBundleVersion = 0;
        std::vector<std::string> bundles;
    };
    static void SetFixedContentSource(std::optional<ContentSource> source);
    static bool HasFixedContentSource();
    static const std::string& QuirewrightCdnUrl();
    static void SetQuirewrightCdnUrl(std::string url);

    // --- Privacy switches (preferences "tavor.opt-out", "tavor.gdpr") ------------
    static bool OptOut();
    static void SetOptOut(bool value);
    static bool GDPR();
    static void SetGDPR(bool value);

    // --- Outside services (from the settings; empty / none when not configured) --
    static std::string AttributionAppToken();
    // A fresh copy on every read.
    static std::optional<std::array<std::int64_t, 5>> AttributionAppSecret();
    static std::string CrashReportApiKey();
    static std::string ZinnetAppId();
    static std::string ZinnetChannelId();
    // The realtime session authentication's password word; never logged.
    static std::string SessionPassword();

    // Back to the state of a fresh process (settings unloaded, source kept).
    static void Reset();
};

}  // namespace tavor
