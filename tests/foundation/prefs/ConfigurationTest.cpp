/*
 * Exercises the process-wide Configuration through its static calls: game and management server
 * addresses, settings JSON, privacy switches, the secure socket toggle and the source of
 * downloadable content. Its answers draw on values set by calls, on settings text passed to
 * LoadSettings or fetched from an installed source callback, and on the preference store installed
 * in the platform layer. Because that state outlives a single test, the fixture puts it back
 * before and after each one.
 */
#include "foundation/prefs/Configuration.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "TavorSourceDir.h"
#include "engine/Debug.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "platform/preferences/MemoryPreferenceStore.h"

namespace tavor {

class ConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Configuration::Reset();
        Configuration::SetSettingsSource(nullptr);
        // A fresh store for each test keeps a preference written by one, such as the opt-out
        // switch, from being read by the next.
        platform::SetPreferences(std::make_shared<platform::MemoryPreferenceStore>());
        // The secrets test counts log entries exactly, so entries left by earlier tests have to go
        // first.
        engine::Debug::Clear();
    }
    void TearDown() override {
        Configuration::Reset();
        // An installed source may capture a test's locals by reference, as the management address
        // test does, so it must not stay in place after that test.
        Configuration::SetSettingsSource(nullptr);
        platform::SetPreferences(nullptr);
    }
};

TEST_F(ConfigurationTest, PortReadsDefaultWhileZero) {
    EXPECT_EQ(Configuration::GameServerPort(), 11200);
    Configuration::SetGameServerPort(11300);
    EXPECT_EQ(Configuration::GameServerPort(), 11300);
    // Zero means "not set": storing it brings back the default 11200 instead of making the getter
    // return 0.
    Configuration::SetGameServerPort(0);
    EXPECT_EQ(Configuration::GameServerPort(), 11200);
}

TEST_F(ConfigurationTest, GameServerAddressParser) {
    using R = Configuration::AddressResult;
    struct Case {
        const char* input;
        R result;
        const char* address;  // after the call, from a start of "old" / port 1234
        int port;
    };
    // A single colon after any scheme separates the port, while two, as in a:1:2, make the call
    // ignored. The port must be plain digits from 0 to 65535, so a sign, a blank, an empty port or
    // a trailing path is a format error. Without a port the earlier 1234 stays, whereas an
    // explicit 0 is accepted and reads back as the default 11200. The scheme, or bare slashes,
    // remains part of the address.
    const Case cases[] = {
        {"game.example", R::Set, "game.example", 1234},
        {"game.example:11300", R::Set, "game.example", 11300},
        {"tcp://game.example", R::Set, "tcp://game.example", 1234},
        {"tcp://game.example:443", R::Set, "tcp://game.example", 443},
        {"//game.example:7", R::Set, "//game.example", 7},
        {"10.0.0.5:0", R::Set, "10.0.0.5", 11200},
        {"g:65535", R::Set, "g", 65535},
        {"tcp://a:1:2", R::Ignored, "old", 1234},
        {"a:1:2", R::Ignored, "old", 1234},
        {"tcp://game.example:443/path", R::FormatError, "old", 1234},
        {"game.example:", R::FormatError, "old", 1234},
        {"game.example:+5", R::FormatError, "old", 1234},
        {"game.example:-5", R::FormatError, "old", 1234},
        {"game.example: 5", R::FormatError, "old", 1234},
        {"game.example:65536", R::FormatError, "old", 1234},
        {"game.example:99999999999999999999", R::FormatError, "old", 1234},
        {"", R::FormatError, "old", 1234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        Configuration::Reset();
        // Each row needs this start to show what a call leaves alone; the assertion stops the test
        // if the start itself fails.
        ASSERT_EQ(Configuration::SetGameServerAddress("old:1234"), R::Set);
        EXPECT_EQ(Configuration::SetGameServerAddress(c.input), c.result);
        // A refused text changes neither half: game.example:65536 leaves both old and 1234,
        // although its host part would be accepted alone.
        EXPECT_EQ(Configuration::GameServerAddress(), std::optional<std::string>(c.address));
        EXPECT_EQ(Configuration::GameServerPort(), c.port);
    }
}

TEST_F(ConfigurationTest, NoGameServerAddressMeansNoneAndAnEndpointError) {
    Configuration::LoadSettings(R"({"defaultGameServerAddress": "dev.example"})");
    EXPECT_EQ(Configuration::GameServerAddress(), std::nullopt);
    // With no address set, the endpoint reports an error and does not fall back to dev.example
    // from the loaded settings.
    Configuration::Endpoint e = Configuration::GameServerEndpoint();
    EXPECT_FALSE(e.ok());
    EXPECT_TRUE(e.address.empty());
    // The development server is there for an explicit choice only.
    EXPECT_EQ(Configuration::DefaultGameServerAddress(), "dev.example");

    Configuration::SetGameServerAddress("live.example");
    e = Configuration::GameServerEndpoint();
    EXPECT_TRUE(e.ok());
    EXPECT_EQ(e.address, "live.example");
    // The address was given without a port, so the endpoint takes the same default as
    // GameServerPort.
    EXPECT_EQ(e.port, 11200);
}

TEST_F(ConfigurationTest, ManagementAddressComesFromTheSourceAndIsRetriedWhileMissing) {
    int reads = 0;
    std::optional<std::string> text;
    // Capturing by reference lets the test count the calls and change what later calls return.
    Configuration::SetSettingsSource([&]() {
        ++reads;
        return text;
    });
    EXPECT_EQ(Configuration::ManagementServerAddress(), "");
    EXPECT_EQ(Configuration::ManagementServerAddress(), "");
    // A missing result is not remembered: each of the two reads asked the source again.
    EXPECT_EQ(reads, 2);

    text = R"({"managementServer": "https://mgmt.example/api"})";
    EXPECT_EQ(Configuration::ManagementServerAddress(), "https://mgmt.example/api");
    EXPECT_EQ(Configuration::ManagementServerAddress(), "https://mgmt.example/api");
    // The first read that finds text makes the third call; the repeat is answered from the
    // settings already loaded, so the count stays at 3.
    EXPECT_EQ(reads, 3);

    // An address set by a call wins over the one loaded from the settings.
    Configuration::SetManagementServerAddress("https://redirect.example");
    EXPECT_EQ(Configuration::ManagementServerAddress(), "https://redirect.example");
}

TEST_F(ConfigurationTest, ShippedSettingsResourceParsesAndHoldsNoSecrets) {
    const char* root = TAVOR_SOURCE_DIR;
    // A null root falls back to the working directory. Binary mode hands the parser the file's
    // bytes without newline translation.
    std::ifstream in(std::string(root ? root : ".") + "/resources/TavorSettings.json", std::ios::binary);
    // Stopping here keeps a missing file from showing up as a parse error on empty text.
    ASSERT_TRUE(in) << "resources/TavorSettings.json not found";
    std::string json{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    TavorSettingsParseResult r = Configuration::LoadSettings(json);
    ASSERT_TRUE(r.settings.has_value());
    // Settings can be present even though some fields were dropped, so the problem list has to be
    // checked as well.
    EXPECT_TRUE(r.problems.empty());
    EXPECT_EQ(Configuration::AttributionAppToken(), "");
    EXPECT_EQ(Configuration::AttributionAppSecret(), std::nullopt);
    EXPECT_EQ(Configuration::CrashReportApiKey(), "");
    EXPECT_EQ(Configuration::DefaultGameServerAddress(), "");
    EXPECT_EQ(Configuration::GameServerAddress(), std::nullopt);
}

TEST_F(ConfigurationTest, SecretsAreReadFromSettingsAndNeverLogged) {
    TavorSettingsParseResult r = Configuration::LoadSettings(R"({
        "attributionAppToken": "abc123def456",
        "attributionAppSecret": [1, 2, 3, 4, -9223372036854775808],
        "crashReportApiKey": "0123456789abcdef0123456789abcdef",
        "zinnetAppId": "app", "zinnetChannelId": "chan", "sessionPassword": "pw-word"})");
    EXPECT_TRUE(r.problems.empty());
    EXPECT_EQ(Configuration::SessionPassword(), "pw-word");
    EXPECT_EQ(Configuration::AttributionAppToken(), "abc123def456");
    EXPECT_EQ(Configuration::CrashReportApiKey(), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(Configuration::ZinnetAppId(), "app");
    EXPECT_EQ(Configuration::ZinnetChannelId(), "chan");
    auto secret = Configuration::AttributionAppSecret();
    ASSERT_TRUE(secret.has_value());
    // This is the smallest 64-bit integer. Its magnitude does not fit in a positive int64, so a
    // parser that reads the digits first and negates afterwards would overflow.
    EXPECT_EQ((*secret)[4], INT64_MIN);
    (*secret)[0] = 99;  // a caller's copy
    // Writing 99 into the returned array must not reach the stored secret, which still begins with
    // 1.
    EXPECT_EQ((*Configuration::AttributionAppSecret())[0], 1);
    EXPECT_TRUE(engine::Debug::Entries().empty());

    // Malformed secrets are dropped and reported by field name only.
    r = Configuration::LoadSettings(R"({
        "attributionAppToken": "SECRETTOKEN1",
        "attributionAppSecret": [1, 2, 3],
        "crashReportApiKey": "SECRETKEY0123456789abcdef0123456",
        "managementServer": 5})");
    // A bad field costs only itself, so the object is still accepted. Here all four fields fail,
    // for example the secret with three numbers where the accepted one had five, and values from
    // the earlier good load are not kept for them.
    ASSERT_TRUE(r.settings.has_value());
    EXPECT_EQ(r.problems.size(), 4u);
    EXPECT_EQ(Configuration::AttributionAppToken(), "");
    EXPECT_EQ(Configuration::AttributionAppSecret(), std::nullopt);
    EXPECT_EQ(Configuration::CrashReportApiKey(), "");
    auto entries = engine::Debug::Entries();
    // One entry is logged per problem. The count holds only because the good load before it logged
    // nothing.
    EXPECT_EQ(entries.size(), 4u);
    // The bad token and key both contain this marker word, so finding it would mean that a value
    // was echoed.
    for (const auto& e : entries) EXPECT_EQ(e.text.find("SECRET"), std::string::npos) << e.text;
    for (const auto& p : r.problems) EXPECT_EQ(p.find("SECRET"), std::string::npos) << p;
}

TEST_F(ConfigurationTest, BrowserLinkAccountHostsAreAListOfTexts) {
    auto r = ParseTavorSettings(R"({"browserLinkAccountHosts": ["help.example", "Faq.example"]})");
    ASSERT_TRUE(r.settings.has_value());
    EXPECT_TRUE(r.problems.empty());
    // Order and letter case are kept as written, including the capital in Faq.example.
    EXPECT_EQ(r.settings->browserLinkAccountHosts, (std::vector<std::string>{"help.example", "Faq.example"}));
    EXPECT_TRUE(ParseTavorSettings("{}").settings->browserLinkAccountHosts.empty());
    // One element of the wrong type drops the whole list: "a" is not kept, and a single problem is
    // reported for the field.
    for (const char* bad : {R"({"browserLinkAccountHosts": "help.example"})", R"({"browserLinkAccountHosts": ["a", 1]})"}) {
        r = ParseTavorSettings(bad);
        ASSERT_TRUE(r.settings.has_value()) << bad;
        EXPECT_TRUE(r.settings->browserLinkAccountHosts.empty()) << bad;
        EXPECT_EQ(r.problems.size(), 1u) << bad;
    }
}

TEST_F(ConfigurationTest, TextThatIsNotASettingsObjectKeepsTheSettingsInForce) {
    Configuration::LoadSettings(R"({"managementServer": "https://a.example"})");
    for (const char* bad : {"", "[1]", "{\"managementServer\": ", "null"}) {
        SCOPED_TRACE(bad);
        // A bad field still lets the rest of an object take effect, but text that is no complete
        // object yields no settings at all, so the earlier load stays in force.
        TavorSettingsParseResult r = Configuration::LoadSettings(bad);
        EXPECT_FALSE(r.settings.has_value());
        EXPECT_FALSE(r.problems.empty());
    }
    EXPECT_EQ(Configuration::ManagementServerAddress(), "https://a.example");
}

TEST_F(ConfigurationTest, PrivacySwitchesLiveInThePreferences) {
    EXPECT_FALSE(Configuration::OptOut());
    EXPECT_FALSE(Configuration::GDPR());
    Configuration::SetOptOut(true);
    Configuration::SetGDPR(true);
    // The switches are stored as the integer 1 under these keys; renaming a key would lose the
    // choices already saved on devices.
    EXPECT_EQ(platform::Preferences().GetInt("tavor.opt-out"), 1);
    EXPECT_EQ(platform::Preferences().GetInt("tavor.gdpr"), 1);
    EXPECT_TRUE(Configuration::OptOut());
    AdvancedPlayerPrefs::DeleteAll();
    // A wipe through AdvancedPlayerPrefs must leave both privacy choices standing, or clearing the
    // preferences would silently opt the player back in.
    EXPECT_TRUE(Configuration::OptOut());
    EXPECT_TRUE(Configuration::GDPR());
}

TEST_F(ConfigurationTest, SecureSocketToggleCountsOnlyInADebugBuild) {
    EXPECT_TRUE(Configuration::UseSecureSocket());
    // Only a debug build obeys this stored text. Elsewhere it is ignored, so a leftover preference
    // cannot turn the secure socket off.
    platform::Preferences().SetString("PREFKEY_SECURE_SOCKET", "False");
#ifdef TAVOR_DEBUG_BUILD
    EXPECT_FALSE(Configuration::UseSecureSocket());
#else
    EXPECT_TRUE(Configuration::UseSecureSocket());
#endif
    platform::Preferences().SetString("PREFKEY_SECURE_SOCKET", "True");
    EXPECT_TRUE(Configuration::UseSecureSocket());
}

TEST_F(ConfigurationTest, AFixedContentSourceIsReadWhateverTheServerSetsUntilCleared) {
    const std::vector<std::string> serverList{"a", "b"};
    Configuration::SetCdnUrl("https://cdn.server");
    Configuration::SetAssetBundleVersion(7);
    Configuration::SetDownloadableAssetBundles(serverList);
    // The fixed source covers URL, version and bundle list together, while the setters go on
    // storing the server's values underneath.
    Configuration::SetFixedContentSource(Configuration::ContentSource{"http://127.0.0.1:8000", 1, {"c"}});
    EXPECT_TRUE(Configuration::HasFixedContentSource());
    // A later answer of the server.
    Configuration::SetCdnUrl("https://cdn.later");
    Configuration::SetAssetBundleVersion(8);
    Configuration::SetDownloadableAssetBundles(std::vector<std::string>{});
    EXPECT_EQ(Configuration::CdnUrl(), "http://127.0.0.1:8000");
    EXPECT_EQ(Configuration::AssetBundleVersion(), 1);
    EXPECT_EQ(Configuration::DownloadableAssetBundles(), std::vector<std::string>{"c"});
    Configuration::SetFixedContentSource(std::nullopt);
    EXPECT_FALSE(Configuration::HasFixedContentSource());
    // Clearing uncovers the server's latest answer, version 8 with an empty list, and not the
    // version 7 that was set before fixing.
    EXPECT_EQ(Configuration::CdnUrl(), "https://cdn.later");
    EXPECT_EQ(Configuration::AssetBundleVersion(), 8);
    EXPECT_EQ(Configuration::DownloadableAssetBundles(), std::vector<std::string>{});
    Configuration::SetFixedContentSource(Configuration::ContentSource{"http://x", 2, {}});
    // Reset drops a fixed source too, so it cannot leak into whatever runs next.
    Configuration::Reset();
    EXPECT_FALSE(Configuration::HasFixedContentSource());
}

}  // namespace tavor
