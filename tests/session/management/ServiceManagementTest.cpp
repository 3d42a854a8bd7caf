// The management-server client on the engine clock over the recording HTTP
// client (URLs, attempts, time-outs, reply rules), and once over real HTTPS
// against the development server's management routes.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "foundation/prefs/Configuration.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/http/RecordingHttpClient.h"
#include "session/management/ServiceManagement.h"
#include "support/DevManagementServer.h"
#include "support/HttpTestPump.h"

namespace tavor::test {
namespace {

using platform::HttpReply;
using States = ServiceManagement::ServiceStates;
// Has no trailing slash, because the expected URLs are this text followed directly by a path such
// as /management/launching, and the redirect tests compare the configured address with it as a
// whole string.
constexpr const char* kBase = "https://mgmt.example.test";

// Each test drives one ServiceManagement by hand: a Load call starts work on the engine's tasks,
// Step runs a frame and polls the recording client, and the test itself answers the request that
// shows up in http. What the client passes on to its host lands in the members at the end of the
// class, so an optional that is still unset means its setter was not called. Engine and
// Configuration are shared by the whole process, which is why both are reset before and after each
// test.
class ServiceManagementTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        Configuration::Reset();
        Configuration::SetManagementServerAddress(kBase);
        // Comes after the resets, so the client is handed the engine's task runner as this test
        // finds it and not as an earlier test left it.
        management.emplace(engine::Engine::Instance().tasks(), Services());
    }
    void TearDown() override {
        // The client goes first, the reverse of SetUp, so that it is not left alive with a task
        // runner whose engine has been reset.
        management.reset();
        engine::Engine::ResetForTests();
        Configuration::Reset();
    }

    // The callbacks capture this and the struct holds the address of the http member, so the
    // fixture must outlive the client built from it.
    ServiceManagementServices Services() {
        ServiceManagementServices s{.clock = clock, .texts = texts};
        s.http = &http;
        s.platform = [] { return std::string("Android"); };
        s.market = [] { return std::string("Play Store"); };
        s.appVersion = [] { return std::string("1.2.3"); };
        s.deviceId = [this] { return deviceId; };
        s.setSupportedCountries = [this](std::vector<std::string> c) { countries = std::move(c); };
        // Appends instead of overwriting, so comparing with a one-element vector also proves that
        // the setter ran exactly once.
        s.setContentsVersion = [this](std::string_view v) { contentsVersions.emplace_back(v); };
        s.setSupportInfo = [this](EulaRegionType r, const std::string& type, const SupportUrls& urls) {
            region = r;
            eulaType = type;
            support = urls;
        };
        return s;
    }

    // One frame of `seconds`, then the HTTP client's poll, as a host does.
    void Step(double seconds) {
        // The frame runs before the poll, so a request that a task starts in this frame is already
        // there for the poll of the same step.
        engine::Engine::Instance().Frame(seconds);
        http.Poll();
    }
    void Settle() {
        // Five steps of zero seconds let work that spans several frames go through while the
        // engine clock stands still, so settling uses up no part of a time-out or of a wait
        // between attempts.
        for (int i = 0; i < 5; ++i) Step(0.0);
    }
    // Runs frames of `seconds` until `done`; false after `maxFrames`.
    template <typename Done>
    bool RunUntil(Done done, double seconds = 0.1, int maxFrames = 2000) {
        // The condition is tested before each step and once more after the last, so one that
        // already holds costs no frame. The defaults allow 2000 frames of 0.1 s, which is 200 s of
        // engine time and not of real time.
        for (int i = 0; i < maxFrames && !done(); ++i) Step(seconds);
        return done();
    }
    // Plays one launching exchange up to the loaded flag. It needs http to have no other open
    // request, since exactly one must be running. An ASSERT that fails here leaves only this
    // helper: the failure is recorded and the calling test goes on.
    void Launch(const std::string& body) {
        management->LoadServiceInfo(true);
        Settle();
        ASSERT_EQ(http.RunningCount(), 1u);
        ASSERT_TRUE(http.AnswerNext(HttpReply::Ok(body)));
        ASSERT_TRUE(RunUntil([&] { return management->IsLoadedServiceInfo; }));
    }

    // Stands above management because the services hold its address: members are destroyed in
    // reverse order, so the client would go before http even without TearDown.
    platform::RecordingHttpClient http;
    // A device nine hours east of UTC.
    RecordingClock clock = [] {
        // With an offset of nine hours a local time and the same text read as UTC give different
        // results, which a clock at UTC could not show: "2026-03-01 12:00" has to come out as
        // 03:00 UTC.
        RecordingClock c;
        c.offset = std::chrono::hours(9);
        return c;
    }();
    RecordingTexts texts;
    std::optional<ServiceManagement> management;
    // Holds a space, an ampersand and an equals sign, which would split or damage the query if
    // they were sent unencoded.
    std::string deviceId = "dev 1&x=2";
    // Unset until setSupportedCountries runs, which lets the reply tests tell a list that was not
    // applied from an empty one.
    std::optional<std::vector<std::string>> countries;
    std::vector<std::string> contentsVersions;
    std::optional<EulaRegionType> region;
    std::string eulaType;
    SupportUrls support;
};

// The three loads start without an answer in between, so their requests are open together and are
// recorded in the order of the calls. The f=1 parameter is expected at the end of the launching
// query and is absent from the service-state one.
TEST_F(ServiceManagementTest, RequestsCarryTheirPathsEncodedQueriesHeadersAndTimeOuts) {
    management->LoadServiceInfo(true);
    management->LoadServiceStateInfo(nullptr);
    management->LoadSupportInfo("US", "en-US", nullptr);
    Settle();
    ASSERT_EQ(http.Requests().size(), 3u);
    // The encoded form of the fixture's device id: the space becomes %20, the ampersand %26 and
    // the equals sign %3D. A plus sign for the space would fail the comparison.
    const std::string device = "deviceId=dev%201%26x%3D2";
    EXPECT_EQ(http.Requests()[0].url, std::string(kBase) +
                                          "/management/launching?platform=Android&appStore=Play%20Store&appVersion="
                                          "1.2.3&" + device + "&f=1");
    EXPECT_EQ(http.Requests()[1].url, std::string(kBase) +
                                          "/management/service-state?platform=Android&appStore=Play%20Store&"
                                          "appVersion=1.2.3&" + device);
    EXPECT_EQ(http.Requests()[2].url, std::string(kBase) + "/management/support-urls?country=US&language=en-US");
    for (const auto& sent : http.Requests()) {
        EXPECT_EQ(sent.method, platform::HttpMethod::Get);
        EXPECT_EQ(sent.timeoutSeconds, 20.0);
        EXPECT_EQ(sent.Header("Content-Type"), "application/json");
        EXPECT_EQ(sent.Header("Accept"), "application/json");
    }
}

TEST_F(ServiceManagementTest, ABaseAddressThatIsNotHttpsSendsNothing) {
    // The last address does use https but carries user information before the host, and it is
    // refused like the others. A refusal still goes through the normal completions: each load
    // finishes with 2004, so no caller is left waiting for a request that was not sent.
    for (const char* base : {"http://mgmt.example.test", "ftp://mgmt.example.test", "mgmt.example.test",
                             "https://user@mgmt.example.test"}) {
        SCOPED_TRACE(base);
        Configuration::SetManagementServerAddress(base);
        std::optional<mgmtproto::ErrorCode> state;
        bool supportDone = false;
        management->LoadServiceInfo(false);
        management->LoadServiceStateInfo([&](mgmtproto::ErrorCode code) { state = code; });
        management->LoadSupportInfo("US", "en", [&] { supportDone = true; });
        // Waits for all three together, since they need not finish in the same frame.
        ASSERT_TRUE(RunUntil([&] { return management->IsLoadedServiceInfo && state && supportDone; }));
        EXPECT_EQ(management->ServiceError, 2004);
        EXPECT_EQ(*state, 2004);
        EXPECT_EQ(management->SupportError, 2004);
        // Looks at the whole history of the client, so a request sent for an earlier address in
        // the list would fail here too.
        EXPECT_TRUE(http.Requests().empty());
    }
}

TEST_F(ServiceManagementTest, ALaunchingFailureIs2004AndChangesNothingElse) {
    // Gives the test something to lose. The port is split off when the address is set, so only the
    // host is compared below.
    ASSERT_EQ(Configuration::SetGameServerAddress("old.example.test:7000"), Configuration::AddressResult::Set);
    management->LoadServiceInfo(true);
    Settle();
    // The body would be a usable launching reply, with state 200 and a server, but it comes with
    // HTTP status 503. The status decides, and nothing in the body may be applied.
    ASSERT_TRUE(http.AnswerNext(HttpReply::Status(503, "Service Unavailable", R"({"state":200,"serverUrl":"x:1"})")));
    ASSERT_TRUE(RunUntil([&] { return management->IsLoadedServiceInfo; }));
    EXPECT_EQ(management->ServiceError, 2004);
    EXPECT_EQ(Configuration::GameServerAddress(), "old.example.test");
    // Launching is not repeated after a failure, unlike the service-state and support loads, which
    // make three attempts.
    EXPECT_EQ(http.Requests().size(), 1u) << "one attempt only";
}

TEST_F(ServiceManagementTest, ALaunchingRequestTimesOutAfter20Seconds) {
    management->LoadServiceInfo(true);
    Settle();
    // Nothing answers the request, so only the time-out can end the load. Sixty frames of 0.5 s
    // allow 30 s, comfortably more than the limit of 20 s.
    ASSERT_TRUE(RunUntil([&] { return management->IsLoadedServiceInfo; }, 0.5, 60));
    EXPECT_EQ(management->ServiceError, 2004);
    // The time-out can be noticed only at a frame, so the tolerance is a little more than one
    // frame of 0.5 s.
    EXPECT_NEAR(engine::Engine::Instance().time().unscaledTime(), 20.0, 0.6);
    EXPECT_EQ(http.Requests().size(), 1u);
}

// One launching reply and what must be visible afterwards. Where address is nullopt no game server
// may have been set, and the port then reads 11200, the same value a server address without a port
// gets.
struct LaunchCase {
    const char* name;
    std::string body;
    States state;
    int error;
    std::optional<std::string> address;  // the game server afterwards
    int port;
    bool maintenance;
    bool applied;  // countries, bundle list and contents version set
    std::string installUrl;
    // GoogleTest finds this by argument-dependent lookup and prints the row's name when it fails;
    // without it the struct would be shown as raw bytes.
    friend void PrintTo(const LaunchCase& row, std::ostream* os) { *os << row.name; }
};

// The fixture already derives from ::testing::Test, so the parameter is added through
// WithParamInterface; TestWithParam would bring in a second Test base.
class LaunchingReplyTest : public ServiceManagementTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(LaunchingReplyTest, AppliesByState) {
    const LaunchCase& c = GetParam();
    Launch(c.body);
    EXPECT_EQ(management->State, c.state);
    EXPECT_EQ(management->ServiceError, c.error);
    EXPECT_EQ(Configuration::GameServerAddress(), c.address);
    EXPECT_EQ(Configuration::GameServerPort(), c.port);
    // Independent of the applied flag: the WhiteList row expects both the maintenance notice and
    // the applied values, the Mandatory row neither.
    EXPECT_EQ(management->Maintenance.has_value(), c.maintenance);
    EXPECT_EQ(countries.has_value(), c.applied);
    EXPECT_EQ(!contentsVersions.empty(), c.applied);
    EXPECT_EQ(management->InstallUrl, c.installUrl);
    // The values are compared only for rows that apply the reply. For the others the checks above
    // establish that neither the countries nor the contents version were set.
    if (c.applied) {
        EXPECT_EQ(*countries, (std::vector<std::string>{"US", "JP"}));
        EXPECT_EQ(Configuration::CdnUrl(), "https://cdn.example.test");
        // The reply carries the version as the text "7"; the configuration holds it as a number.
        EXPECT_EQ(Configuration::AssetBundleVersion(), 7);
        ASSERT_TRUE(Configuration::DownloadableAssetBundles());
        EXPECT_EQ(*Configuration::DownloadableAssetBundles(), std::vector<std::string>{"extra"});
        EXPECT_EQ(contentsVersions, std::vector<std::string>{"3-4"});
        EXPECT_EQ(Configuration::QuirewrightCdnUrl(), "https://text.example.test");
        EXPECT_TRUE(management->GDPR);
    }
    if (c.maintenance) {
        // The reply holds the bare Maint_Label, so the Popup_Login prefix is added on the way from
        // the reply into Maintenance.
        EXPECT_EQ(management->Maintenance->message, "Popup_Login.Maint_Label");
        EXPECT_EQ(management->Maintenance->from, "2026-03-01T10:00:00Z");
        // Zone-less texts are device-local time.
        EXPECT_EQ(management->Maintenance->to, "2026-03-01T03:00:00Z");
    }
}

// Fills in every optional part whatever the state, so the rows show that the state alone decides
// what is used: the same installUrl must be taken for 201 and 300 and ignored for 200. The
// maintenance start has a zone and the end has none, which covers both ways of reading a time.
// Both arguments go into the JSON unescaped, so serverUrl must not contain a quote or a backslash.
std::string StateReply(int state, const std::string& serverUrl) {
    return R"({"state":)" + std::to_string(state) + R"(,"serverUrl":")" + serverUrl +
           R"(","installUrl":"https://store.example.test/app","supportedCountries":["US","JP"],"gdprFlag":true,)"
           R"("assetBundle":{"cdnUrl":"https://cdn.example.test","version":"7","downloadable":["extra"]},)"
           R"("contentsVersion":"3-4","quirewrightCdnUrl":"https://text.example.test",)"
           R"("maintenance":{"from":"2026-03-01T10:00:00Z","to":"2026-03-01 12:00","message":"Maint_Label"}})";
}

// States 200, 201 and 202 apply the reply, while 300, 301 and 400 keep their own state but apply
// neither server nor contents. State 0, the unlisted 250 and a body that is not JSON all end as
// Unavailable with error 3. A malformed server address is no error: "a:1:2" and the port "x1"
// leave the host unset and the port at 11200, yet the state is Normal and the rest of the reply
// still counts.
INSTANTIATE_TEST_SUITE_P(
    States, LaunchingReplyTest,
    ::testing::Values(
        LaunchCase{"Normal", StateReply(200, "game.example.test:11300"), States::Normal, 0, "game.example.test", 11300,
                   false, true, ""},
        LaunchCase{"HostAlone", StateReply(200, "game.example.test"), States::Normal, 0, "game.example.test", 11200, false,
                   true, ""},
        LaunchCase{"ThreePieces", StateReply(200, "a:1:2"), States::Normal, 0, std::nullopt, 11200, false, true, ""},
        LaunchCase{"PortNotDecimal", StateReply(200, "game.example.test:x1"), States::Normal, 0, std::nullopt, 11200,
                   false, true, ""},
        LaunchCase{"Optional", StateReply(201, "g.example.test:1"), States::UpdateOptional, 0, "g.example.test", 1, false,
                   true, "https://store.example.test/app"},
        LaunchCase{"WhiteList", StateReply(202, "g.example.test:2"), States::WhiteListAccess, 0, "g.example.test", 2, true,
                   true, ""},
        LaunchCase{"Mandatory", StateReply(300, "g.example.test:3"), States::UpdateMandatory, 0, std::nullopt, 11200,
                   false, false, "https://store.example.test/app"},
        LaunchCase{"Maintenance", StateReply(301, "g.example.test:4"), States::MaintenanceBreak, 0, std::nullopt, 11200,
                   true, false, ""},
        LaunchCase{"Unregistered", StateReply(400, "g.example.test:5"), States::UnregisteredClientVersion, 0,
                   std::nullopt, 11200, false, false, ""},
        LaunchCase{"Unavailable", StateReply(0, "g.example.test:6"), States::Unavailable, 3, std::nullopt, 11200, false,
                   false, ""},
        LaunchCase{"UnknownState", StateReply(250, "g.example.test:7"), States::Unavailable, 3, std::nullopt, 11200,
                   false, false, ""},
        LaunchCase{"NotJson", "<html>", States::Unavailable, 3, std::nullopt, 11200, false, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServiceManagementTest, ABadBundleVersionKeepsTheOldOneAndTheRestApplies) {
    // Differs from 7 on purpose: a parser that stopped at the first letter of "7a" would store 7,
    // and the check below would catch it.
    Configuration::SetAssetBundleVersion(5);
    Launch(R"({"state":200,"assetBundle":{"version":"7a"},"contentsVersion":"1-2"})");
    EXPECT_EQ(Configuration::AssetBundleVersion(), 5);
    EXPECT_EQ(contentsVersions, std::vector<std::string>{"1-2"});
    // The reply names no downloadable bundles, and the result must be a list that is present but
    // empty, which is not the same as one that was never set.
    ASSERT_TRUE(Configuration::DownloadableAssetBundles());
    EXPECT_TRUE(Configuration::DownloadableAssetBundles()->empty());
}

// Maintenance times come out as "yyyy-MM-ddTHH:mm:ssZ" with four year
// digits; a time the device offset moves out of years 1..9999 reads as none.
TEST_F(ServiceManagementTest, MaintenanceTimesKeepFourYearDigits) {
    // An empty utc stands for a time that is rejected.
    struct Case {
        const char* text;
        const char* utc;
    };
    // Zone-less texts are nine hours ahead of UTC here. 0001-01-01T09:00:00 minus nine hours is
    // exactly the first second of year 1 and is kept; 08:59:59 would land one second earlier,
    // before year 1, and reads as none. Texts ending in Z are not shifted, so the last second of
    // year 9999 stays valid.
    for (const Case& c : {Case{"0318-01-01T00:00:00Z", "0318-01-01T00:00:00Z"},
                          Case{"0001-01-01T09:00:00", "0001-01-01T00:00:00Z"},
                          Case{"0001-01-01T08:59:59", ""},
                          Case{"9999-12-31T23:59:59Z", "9999-12-31T23:59:59Z"}}) {
        SCOPED_TRACE(c.text);
        Launch(std::string(R"({"state":301,"maintenance":{"from":")") + c.text + R"(","to":""}})");
        // The notice itself must be there even when its start time is rejected; only the text
        // inside it is empty.
        ASSERT_TRUE(management->Maintenance);
        EXPECT_EQ(management->Maintenance->from, c.utc);
        EXPECT_EQ(management->Maintenance->to, "");
    }
}

// The address that a 499 reply names, and whether a second launching request must go there.
struct RedirectCase {
    const char* name;
    const char* next;
    bool followed;
    friend void PrintTo(const RedirectCase& row, std::ostream* os) { *os << row.name; }
};

class ReviewRedirectTest : public ServiceManagementTest, public ::testing::WithParamInterface<RedirectCase> {};

TEST_P(ReviewRedirectTest, FollowsEveryHttpsAddressAndNothingElse) {
    // State 499 makes the client take serverUrl as its new management server and ask for launching
    // again. The load already counts as finished by then, so its caller sees ReviewServerAccess
    // until the second reply replaces it.
    Launch(R"({"state":499,"serverUrl":")" + std::string(GetParam().next) + R"("})");
    EXPECT_EQ(management->State, States::ReviewServerAccess);
    EXPECT_TRUE(management->IsLoadedServiceInfo) << "loaded at once, before the second reply";
    EXPECT_EQ(management->ServiceError, 0);
    Settle();
    if (GetParam().followed) {
        ASSERT_EQ(http.Requests().size(), 2u);
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means that the URL begins with the new address.
        EXPECT_EQ(http.Requests()[1].url.rfind(std::string(GetParam().next) + "/management/launching?", 0), 0u)
            << http.Requests()[1].url;
        EXPECT_EQ(http.Requests()[1].url.substr(http.Requests()[1].url.size() - 4), "&f=1");
        // The address is kept exactly as the reply wrote it: the upper-case HTTPS row must read
        // back in upper case, and a port stays attached.
        EXPECT_EQ(Configuration::ManagementServerAddress(), GetParam().next);
        // The second reply overwrites what the first left.
        ASSERT_TRUE(http.AnswerNext(HttpReply::Ok(R"({"state":200,"serverUrl":"review.example.test:9"})")));
        Settle();
        EXPECT_EQ(management->State, States::Normal);
        EXPECT_EQ(Configuration::GameServerPort(), 9);
    } else {
        // A refused address is not reported as an error: the state and the zero error code checked
        // above hold for these rows as well, and the old management address remains in use.
        EXPECT_EQ(http.Requests().size(), 1u);
        EXPECT_EQ(Configuration::ManagementServerAddress(), kBase);
    }
}

// The scheme, the presence of a host and the absence of user information decide; the domain does
// not, so another domain, a single label and an IP address are all followed. The scheme is
// compared without regard to case, which lets HTTPS through and still stops HTTP.
INSTANTIATE_TEST_SUITE_P(
    Hosts, ReviewRedirectTest,
    ::testing::Values(RedirectCase{"SameHost", "https://mgmt.example.test:8443", true},
                      RedirectCase{"SiblingHost", "https://review.example.test", true},
                      RedirectCase{"ReviewSubdomain", "https://review.mgmt.example.test", true},
                      RedirectCase{"OtherDomain", "https://review.example.org", true},
                      RedirectCase{"SingleLabel", "https://review", true},
                      RedirectCase{"IpAddress", "https://127.0.0.1:8443", true},
                      RedirectCase{"UpperCaseScheme", "HTTPS://review.example.org", true},
                      RedirectCase{"PlainHttp", "http://review.example.test", false},
                      RedirectCase{"PlainHttpUpperCase", "HTTP://review.example.test", false},
                      RedirectCase{"Credentials", "https://u@review.example.test", false},
                      RedirectCase{"NoHost", "https://", false},
                      RedirectCase{"NoScheme", "review.example.test", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Two review servers naming each other (or one naming itself) would send
// launching requests without end: only the first server's 499 is followed.
TEST_F(ServiceManagementTest, AReviewServerIsNotFollowedToAnother) {
    // The second reply names the same review server, a different one, or the server the run
    // started from. None of them may lead to a third request.
    for (const char* again : {"https://review.example.test", "https://review2.example.test", kBase}) {
        SCOPED_TRACE(again);
        // The round before leaves the review server configured, so each round has to start again
        // from the first server.
        Configuration::SetManagementServerAddress(kBase);
        // The recording client keeps the requests of earlier rounds, so the counts below are
        // differences from this point.
        const std::size_t before = http.Requests().size();
        Launch(R"({"state":499,"serverUrl":"https://review.example.test"})");
        Settle();
        ASSERT_EQ(http.Requests().size() - before, 2u);
        ASSERT_TRUE(http.AnswerNext(HttpReply::Ok(R"({"state":499,"serverUrl":")" + std::string(again) + R"("})")));
        // Ten seconds of engine time, so that a third request sent after a pause would be seen
        // too.
        for (int i = 0; i < 20; ++i) Step(0.5);
        EXPECT_EQ(http.Requests().size() - before, 2u);
        EXPECT_EQ(http.RunningCount(), 0u);
        EXPECT_EQ(management->State, States::ReviewServerAccess);
        EXPECT_TRUE(management->IsLoadedServiceInfo);
        // The address followed first stays configured, even in the round whose second reply names
        // the original server.
        EXPECT_EQ(Configuration::ManagementServerAddress(), "https://review.example.test");
    }
}

TEST_F(ServiceManagementTest, ServiceStateTriesThreeTimesOneSecondApartAndAnswersEveryCaller) {
    std::vector<std::pair<char, mgmtproto::ErrorCode>> answers;
    management->LoadServiceStateInfo([&](mgmtproto::ErrorCode c) { answers.push_back({'a', c}); });
    Settle();
    // A second load while the first runs starts nothing and waits for it.
    management->LoadServiceStateInfo([&](mgmtproto::ErrorCode c) { answers.push_back({'b', c}); });
    EXPECT_TRUE(management->IsPendingServiceStateInfo);
    std::vector<double> sentAt;
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Allows up to 10 s of engine time for the next attempt to open, far more than the
        // one-second pause.
        ASSERT_TRUE(RunUntil([&] { return http.RunningCount() == 1; }, 0.25, 40)) << "attempt " << attempt;
        sentAt.push_back(http.Requests().back().sentAt);
        ASSERT_TRUE(http.AnswerNext(HttpReply::Failure("refused")));
        // Passes the failure on without moving the clock, so the differences between the send
        // times measure the client's own pause.
        Step(0.0);
    }
    ASSERT_TRUE(RunUntil([&] { return answers.size() == 2; }));
    // Three requests and not six: the second caller shares the attempts of the first and only adds
    // a callback.
    EXPECT_EQ(http.Requests().size(), 3u);
    // The pause can end only at a frame, and frames are 0.25 s long here, so the gap may exceed
    // one second by about that much.
    EXPECT_NEAR(sentAt[1] - sentAt[0], 1.0, 0.3);
    EXPECT_NEAR(sentAt[2] - sentAt[1], 1.0, 0.3);
    // Both callers receive the final code once, in the order in which they asked.
    EXPECT_EQ(answers, (std::vector<std::pair<char, mgmtproto::ErrorCode>>{{'a', static_cast<mgmtproto::ErrorCode>(2004)},
                                                                          {'b', static_cast<mgmtproto::ErrorCode>(2004)}}));
    EXPECT_FALSE(management->IsPendingServiceStateInfo);
    // A failed service-state load does not count as loaded. The launching and support loads differ
    // here: their flags are set after a failure too.
    EXPECT_FALSE(management->IsLoadedServiceStateInfo);
    EXPECT_EQ(management->ServiceError, 2004);
}

TEST_F(ServiceManagementTest, ServiceStateAppliesOnlyWhatItsStateCarries) {
    // A server that no reply in the table names, so any change to it would show up at the end of a
    // round.
    ASSERT_EQ(Configuration::SetGameServerAddress("keep.example.test:1"), Configuration::AddressResult::Set);
    struct Case {
        std::string body;
        States state;
        bool contents;
        bool maintenance;
        std::string install;
    };
    // Uses the same bodies as the launching rows with a narrower effect: 202 brings no maintenance
    // notice here, and 499 sets the state without moving to another management server.
    for (const Case& c : {Case{StateReply(202, "x:2"), States::WhiteListAccess, true, false, ""},
                          Case{StateReply(200, "x:2"), States::Normal, true, false, ""},
                          Case{StateReply(300, "x:2"), States::UpdateMandatory, false, false,
                               "https://store.example.test/app"},
                          Case{StateReply(301, "x:2"), States::MaintenanceBreak, false, true, ""},
                          Case{StateReply(499, "https://mgmt.example.test:1"), States::ReviewServerAccess, false, false, ""},
                          Case{R"({"state":7})", States::Unavailable, false, false, ""}}) {
        SCOPED_TRACE(c.body);
        // One client lives through all the cases, so what an earlier reply left must be cleared
        // for the checks to speak about this reply alone.
        management->Maintenance.reset();
        management->InstallUrl.clear();
        contentsVersions.clear();
        std::optional<mgmtproto::ErrorCode> code;
        management->LoadServiceStateInfo([&](mgmtproto::ErrorCode e) { code = e; });
        Settle();
        ASSERT_TRUE(http.AnswerNext(HttpReply::Ok(c.body)));
        ASSERT_TRUE(RunUntil([&] { return code.has_value(); }));
        // The code tells whether a reply was received and read, not whether the service is usable.
        // State 7 therefore still gives NONE, and only State shows Unavailable.
        EXPECT_EQ(*code, mgmtproto::NONE);
        EXPECT_TRUE(management->IsLoadedServiceStateInfo);
        EXPECT_EQ(management->State, c.state);
        EXPECT_EQ(!contentsVersions.empty(), c.contents);
        EXPECT_EQ(management->Maintenance.has_value(), c.maintenance);
        EXPECT_EQ(management->InstallUrl, c.install);
        EXPECT_EQ(Configuration::GameServerAddress(), "keep.example.test");
        EXPECT_EQ(Configuration::ManagementServerAddress(), kBase);
    }
}

TEST_F(ServiceManagementTest, SupportRepliesSetTheRegionTypeAndAddresses) {
    struct Case {
        const char* region;
        EulaRegionType expected;
    };
    // Region names match exactly, including upper and lower case: "european" falls back to
    // General, as do an empty and an unknown name.
    for (const Case& c : {Case{"European", EulaRegionType::European}, Case{"european", EulaRegionType::General},
                          Case{"Japanese", EulaRegionType::Japanese}, Case{"", EulaRegionType::General},
                          Case{"Mars", EulaRegionType::General}}) {
        SCOPED_TRACE(c.region);
        bool done = false;
        management->LoadSupportInfo("DE", "de", [&] { done = true; });
        Settle();
        ASSERT_TRUE(http.AnswerNext(HttpReply::Ok(
            std::string(R"({"state":200,"eulaType":"eu","eulaRegion":")") + c.region +
            R"(","supportUrl":{"halvernSupportUrl":"https://help.example.test","customerSupportUrl":"c",)"
            R"("inquiryIndexPageUrl":"i","feedbackIndexPageUrl":"f"}})")));
        ASSERT_TRUE(RunUntil([&] { return done; }));
        EXPECT_TRUE(management->IsLoadedSupportInfo);
        EXPECT_EQ(management->SupportError, mgmtproto::NONE);
        EXPECT_EQ(region, c.expected);
        EXPECT_EQ(eulaType, "eu");
        EXPECT_EQ(support.halvernSupportUrl, "https://help.example.test");
        EXPECT_EQ(support.feedbackIndexPageUrl, "f");
        // Built from two parts of the reply: the support address, then eulaType as a path segment,
        // then the page name.
        EXPECT_EQ(management->TermsOfServiceUrl(), "https://help.example.test/eu/terms_of_service");
        EXPECT_EQ(management->PrivacyPolicyUrl(), "https://help.example.test/eu/privacy_policy");
    }
}

TEST_F(ServiceManagementTest, SupportFailsAfterThreeAttempts) {
    int completions = 0;
    management->LoadSupportInfo("US", "en", [&] { ++completions; });
    for (int attempt = 0; attempt < 3; ++attempt) {
        ASSERT_TRUE(RunUntil([&] { return http.RunningCount() == 1; }, 0.25, 40));
        // An HTTP error status uses up an attempt just as a refused connection does in the
        // service-state test.
        ASSERT_TRUE(http.AnswerNext(HttpReply::Status(500)));
        Step(0.0);
    }
    ASSERT_TRUE(RunUntil([&] { return completions > 0; }));
    // Runs on after the first completion, so that a second call of the callback would raise the
    // count above 1.
    Settle();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(http.Requests().size(), 3u);
    // Set although every attempt failed, so a caller has to read SupportError to tell success from
    // failure.
    EXPECT_TRUE(management->IsLoadedSupportInfo);
    EXPECT_EQ(management->SupportError, 2004);
}

struct ScrapeCase {
    const char* name;
    const char* html;
    std::optional<std::string> version;
    friend void PrintTo(const ScrapeCase& row, std::ostream* os) { *os << row.name; }
};

// ScrapeVersion is static and works on text alone, so these cases need neither engine nor HTTP
// client.
class VersionScrapeTest : public ::testing::TestWithParam<ScrapeCase> {};

TEST_P(VersionScrapeTest, ReadsTheAttributeBeforeTheMarker) {
    EXPECT_EQ(ServiceManagement::ScrapeVersion(GetParam().html), GetParam().version);
}

// The version is the quoted value in front of name="version". Six characters are accepted, while
// the nine of "1.0.0.0.0" are not. MarkerFirst has the marker but nothing before it, and
// NearTheStart has only four characters before the space, so a backward search must not run past
// the start of the page.
INSTANTIATE_TEST_SUITE_P(
    Pages, VersionScrapeTest,
    ::testing::Values(ScrapeCase{"Meta", R"(<meta content="1.0" name="version">)", "1.0"},
                      ScrapeCase{"SixCharacters", R"(<meta content="12.345" name="version">)", "12.345"},
                      ScrapeCase{"NoMarker", R"(<meta content="1.0" name="other">)", std::nullopt},
                      ScrapeCase{"MarkerFirst", R"(name="version" content="1.0")", std::nullopt},
                      ScrapeCase{"Empty", "", std::nullopt},
                      ScrapeCase{"NearTheStart", R"(="2" name="version")", "2"},
                      ScrapeCase{"NoQuotePair", R"(<meta content=1.0 name="version">)", std::nullopt},
                      ScrapeCase{"TooLong", R"(<meta content="1.0.0.0.0" name="version">)", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServiceManagementTest, LegalVersionsStopAtTheFirstFailure) {
    // The addresses of both legal pages come from the support information, so it has to be in
    // place before the versions are requested.
    management->SetSupportInfo(R"({"eulaType":"t","supportUrl":{"halvernSupportUrl":"https://help.example.test"}})");
    // Without a privacy reply, the run must end at the terms page and the privacy page must not be
    // requested at all.
    struct Case {
        const char* what;
        HttpReply terms;
        std::optional<HttpReply> privacy;
        int code;
    };
    const std::string page = R"(<meta content="2.1" name="version">)";
    // A page that cannot be fetched gives 9 and one without a readable version gives 3019,
    // whichever of the two pages it is. No half result is handed out: with good terms and a failed
    // privacy page the caller gets no versions.
    for (const Case& c : {Case{"both", HttpReply::Ok(page), HttpReply::Ok(R"(<a content="3" name="version">)"), 0},
                          Case{"terms 404", HttpReply::Status(404), std::nullopt, 9},
                          Case{"terms without marker", HttpReply::Ok("<html></html>"), std::nullopt, 3019},
                          Case{"privacy down", HttpReply::Ok(page), HttpReply::Failure("reset"), 9},
                          Case{"privacy empty", HttpReply::Ok(page), HttpReply::Ok(""), 3019}}) {
        SCOPED_TRACE(c.what);
        const std::size_t before = http.Requests().size();
        std::optional<std::pair<mgmtproto::ErrorCode, std::optional<ServiceManagement::ServiceVersionInfo>>> got;
        management->GetUserAgreementServiceVersion([&](mgmtproto::ErrorCode e, auto info) { got = {e, info}; });
        Settle();
        // Answers by address, so the step succeeds only if the terms page is the one being asked
        // for.
        ASSERT_TRUE(http.Answer("https://help.example.test/t/terms_of_service", c.terms));
        Settle();
        if (c.privacy) {
            ASSERT_TRUE(http.Answer("https://help.example.test/t/privacy_policy", *c.privacy));
        }
        ASSERT_TRUE(RunUntil([&] { return got.has_value(); }));
        EXPECT_EQ(got->first, c.code);
        EXPECT_EQ(http.Requests().size() - before, c.privacy ? 2u : 1u);
        // Legal pages are requested without the JSON headers and with a time-out value of 0.0,
        // where management requests carry 20.0.
        EXPECT_EQ(http.Requests().back().headers.size(), 0u);
        EXPECT_EQ(http.Requests().back().timeoutSeconds, 0.0);
        if (c.code == 0) {
            ASSERT_TRUE(got->second);
            EXPECT_EQ(got->second->eula, "2.1");
            EXPECT_EQ(got->second->privacyPolicy, "3");
        } else {
            EXPECT_FALSE(got->second);
        }
    }
}

// A legal page's address the HTTP client refuses (none yet, or a blank in
// the support reply's address) ends its request before the next poll; the
// caller is answered even when another request starts in the same frame.
TEST_F(ServiceManagementTest, ARefusedLegalPageAddressStillAnswersTheCaller) {
    struct Case {
        const char* what;
        std::optional<std::string> support;
        bool otherRequest;
    };
    // The order matters: support information stays in the client from one case to the next, so the
    // two cases without any must come before those that set it.
    for (const Case& c : {Case{"no support reply", std::nullopt, false},
                          Case{"no support reply, another request", std::nullopt, true},
                          Case{"no address", R"({"eulaType":"t"})", true},
                          Case{"a blank in the address",
                               R"({"eulaType":"t","supportUrl":{"halvernSupportUrl":"https://help.example.test/a b"}})",
                               true}}) {
        SCOPED_TRACE(c.what);
        if (c.support) management->SetSupportInfo(*c.support);
        std::optional<std::pair<mgmtproto::ErrorCode, bool>> got;
        management->GetUserAgreementServiceVersion(
            [&](mgmtproto::ErrorCode e, auto info) { got = {e, info.has_value()}; });
        // Opens a valid request right after the refused one, so the refusal has to be reported
        // while another request is still running.
        if (c.otherRequest) management->LoadServiceStateInfo(nullptr);
        // Allows 5 s at most, so an answer that came only through a 20-second time-out would fail
        // the test.
        ASSERT_TRUE(RunUntil([&] { return got.has_value(); }, 0.1, 50));
        EXPECT_EQ(got->first, mgmtproto::NETWORK_ERROR);
        EXPECT_FALSE(got->second);
        if (c.otherRequest) {
            // Finishes the other request, so that the next case starts without an open request or
            // a pending load.
            ASSERT_TRUE(http.AnswerNext(HttpReply::Ok(R"({"state":200})")));
            ASSERT_TRUE(RunUntil([&] { return !management->IsPendingServiceStateInfo; }));
        }
    }
}

// Over real HTTPS with a verified certificate, against the development
// server's management routes.
TEST(ServiceManagementOverHttps, LoadsFromTheDevelopmentServer) {
    // There is no fixture here, so the test resets the shared engine and configuration itself,
    // before and after.
    engine::Engine::ResetForTests();
    Configuration::Reset();
    DevManagementServer server;
    DevManagementScript script;
    script.serverUrl = "localhost:12345";
    script.termsVersion = "1.0";
    script.privacyVersion = "2.0";
    // Set before the first request, since the replies of the server depend on the script.
    server.SetScript(script);
    Configuration::SetManagementServerAddress(server.BaseUrl());
    platform::HttpClientSettings settings;
    // Adds the development server's own certificate authority, so that its certificate can pass
    // verification.
    settings.extraCaPem = server.CaCertificatePem();
    // Keeps proxy variables of the machine running the test from diverting requests meant for the
    // local server.
    settings.useEnvironmentProxy = false;
    platform::CurlHttpClient http(settings);
    ServiceManagementServices services{.clock = NoClock(), .texts = NoTexts()};
    services.http = &http;
    services.platform = [] { return std::string("Android"); };
    {
        // Lives in an inner block, so it is gone before the engine is reset and before http, which
        // it uses, is destroyed.
        ServiceManagement management(engine::Engine::Instance().tasks(), services);
        // The transfers take real time while the engine frames have zero length. The frame runs
        // inside the condition that PumpHttpUntil tests, so tasks get their turn while the
        // transfer is pumped; the returned false is ignored, and each caller returns its own
        // condition.
        auto frame = [&] { engine::Engine::Instance().Frame(0.0); return false; };
        management.LoadServiceInfo(true);
        ASSERT_TRUE(PumpHttpUntil(http, [&] { frame(); return management.IsLoadedServiceInfo; }, "launching"));
        EXPECT_EQ(management.ServiceError, mgmtproto::NONE);
        EXPECT_EQ(management.State, States::Normal);
        EXPECT_EQ(Configuration::GameServerAddress(), "localhost");
        EXPECT_EQ(Configuration::GameServerPort(), 12345);
        bool supported = false;
        management.LoadSupportInfo("US", "en", [&] { supported = true; });
        ASSERT_TRUE(PumpHttpUntil(http, [&] { frame(); return supported; }, "support"));
        std::optional<ServiceManagement::ServiceVersionInfo> versions;
        management.GetUserAgreementServiceVersion([&](mgmtproto::ErrorCode, auto info) { versions = info; });
        ASSERT_TRUE(PumpHttpUntil(http, [&] { frame(); return versions.has_value(); }, "legal pages"));
        EXPECT_EQ(versions->eula, "1.0");
        EXPECT_EQ(versions->privacyPolicy, "2.0");
        const auto received = server.Http().Requests();
        ASSERT_FALSE(received.empty());
        // The first request received is the launching one, because each later load starts only
        // after the previous one has finished.
        EXPECT_EQ(received[0].Param("platform"), "Android");
        EXPECT_EQ(received[0].Param("f"), "1");
    }
    engine::Engine::ResetForTests();
    Configuration::Reset();
}

}  // namespace
}  // namespace tavor::test
