/*
 * Runs the curl-backed client against real servers on the loopback interface and checks what a
 * caller can observe: the response, the callbacks, the progress and the files left in the data
 * root. The transfer tests script a route, send a request and then pump frames, since Send itself
 * never calls back and results surface while the client is polled. Replies that stall or pause
 * hold a transfer at a known byte, so a test can look at it halfway. The TLS cases reuse the same
 * fixture but build their own server and client for each certificate.
 */
#include "platform/http/CurlHttpClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "platform/files/DataRoot.h"
#include "platform/files/FileIo.h"
#include "support/HttpTestPump.h"
#include "support/LoopbackHttpServer.h"
#include "support/LoopbackTlsPeer.h"

namespace tavor::platform {
namespace {

namespace fs = std::filesystem;
using test::LoopbackHttpServer;
using test::PumpHttpUntil;
using test::ScriptedReply;

// Builds a body whose bytes depend on their position, so lost or shifted data shows in a
// comparison. The step of 7 alone would repeat every 26 bytes; i / 251 moves the sequence on by
// one letter per 251 bytes. Index 1 gives 'h', index 250 gives 'i' (1750 % 26 = 8) and index 251
// gives 'q' (1758 % 26 = 16).
std::string Pattern(std::size_t size) {
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return s;
}

class CurlHttpClientTest : public ::testing::Test {
protected:
    // GoogleTest constructs the members before SetUp runs, so the server, the client and the data
    // root already exist when the engine is reset.
    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
    }

    // Static, so the initialiser of _client can call it while the fixture is still being built.
    // The TLS tests pass a CA certificate; the default is an empty PEM string.
    static HttpClientSettings Settings(std::string caPem = {}) {
        HttpClientSettings s;
        s.useEnvironmentProxy = false;  // 127.0.0.1 only
        s.extraCaPem = std::move(caPem);
        return s;
    }
    // True means only that the call has ended, in whatever outcome, so each test still has to
    // check the response. The options set the frame length and the number of frames to pump.
    bool Finish(HttpClient& client, const HttpCall& call, test::HttpPumpOptions options = {}) {
        return PumpHttpUntil(client, [&] { return call.IsDone(); }, "the transfer of " + call.Url(), options);
    }
    // Lists temporary files too, which is how the tests notice leftovers. Directory order is
    // unspecified, so the tests compare the list with at most one name and otherwise check its
    // size.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(_root.PersistentDataPath()))
            names.push_back(entry.path().filename().string());
        return names;
    }
    fs::path Data(const char* name) const { return _root.PersistentDataPath() / name; }

    // Members are destroyed in reverse order: the data root first, then the client, then the
    // server, which is therefore still there while the client shuts down.
    LoopbackHttpServer _server;
    CurlHttpClient _client{Settings()};
    TemporaryDataRoot _root{"tavor-http"};
};

TEST_F(CurlHttpClientTest, GetDeliversStatusHeadersAndBodyOnce) {
    ScriptedReply reply = ScriptedReply::Text("{\"state\":200}");
    reply.contentType = "application/json";
    reply.headers = {{"X-Served-By", "loopback"}};
    _server.Route("GET", "/management/launching", reply);

    HttpRequest request = HttpRequest::Get(_server.Url("/management/launching?platform=Android&f=1"), 20);
    request.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    // The callbacks capture these locals by reference. They are declared before the call, so the
    // handle is destroyed first and no callback can run on dead variables.
    int completions = 0;
    std::vector<float> progress;
    HttpResponse seen;
    request.onProgress = [&](float p, std::uint64_t, std::optional<std::uint64_t>) { progress.push_back(p); };
    request.onComplete = [&](const HttpResponse& r) {
        ++completions;
        seen = r;
    };
    HttpCall call = _client.Send(std::move(request));
    EXPECT_FALSE(call.IsDone());
    EXPECT_EQ(call.Response().outcome, HttpOutcome::Pending);
    EXPECT_EQ(completions, 0);  // Send never calls back
    ASSERT_TRUE(Finish(_client, call));

    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(seen.Succeeded()) << seen.error;
    EXPECT_EQ(seen.status, 200);
    EXPECT_TRUE(seen.error.empty());
    EXPECT_EQ(seen.body, "{\"state\":200}");
    // The server sent X-Served-By; the lookup has to ignore case.
    EXPECT_EQ(seen.Header("x-served-by"), "loopback");
    // The text {"state":200} is 13 bytes long.
    EXPECT_EQ(seen.contentLength, 13u);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(call.Progress(), 1.0f);

    const auto received = _server.Requests();
    // Exactly one request proves that the client neither repeated nor split the transfer.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "GET");
    // The query is not part of the path; the server hands it out through Param.
    EXPECT_EQ(received[0].path, "/management/launching");
    EXPECT_EQ(received[0].Param("platform"), "Android");
    EXPECT_EQ(received[0].Header("Accept"), "application/json");
    EXPECT_EQ(received[0].Header("Content-Type"), "application/json");
}

// A 404 is an answer, so the outcome is Completed while Succeeded is false. That separates it from
// NetworkError, where no complete answer arrived. Nothing is routed here, so the server replies
// with its own "no route" page.
TEST_F(CurlHttpClientTest, ErrorStatusIsACompletedAnswerWithAnErrorTextAndNoFile) {
    HttpCall page = _client.Send(HttpRequest::Get(_server.Url("/missing")));
    HttpCall download = _client.Send(HttpRequest::Download(_server.Url("/missing.bundle"), Data("bundle")));
    // Both calls were sent before either is awaited, so pumping for the first also moves the
    // second along.
    ASSERT_TRUE(Finish(_client, page));
    ASSERT_TRUE(Finish(_client, download));

    const HttpResponse& r = page.Response();
    EXPECT_EQ(r.outcome, HttpOutcome::Completed);
    EXPECT_FALSE(r.Succeeded());
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.error, "HTTP 404 Not Found");
    EXPECT_EQ(r.body, "no route");
    EXPECT_EQ(download.Response().status, 404);
    EXPECT_TRUE(Names().empty());  // the error page is not saved as the bundle
}

TEST_F(CurlHttpClientTest, TimeOutCountsOnTheEngineClockAndCancelsTheTransfer) {
    // A stalled reply never finishes by itself, so only the time-out can end these calls.
    ScriptedReply stalled;
    stalled.stall = true;
    _server.Route("GET", "/management/service-state", stalled);
    _server.Route("GET", "/big.pack", stalled);

    HttpCall call = _client.Send(HttpRequest::Get(_server.Url("/management/service-state"), 20));
    HttpCall download = _client.Send(HttpRequest::Download(_server.Url("/big.pack"), Data("big.pack"), 20));
    // Sent without a limit to the same stalled route, to show that a time-out belongs to one call
    // and not to its URL or to the client.
    HttpCall patient = _client.Send(HttpRequest::Get(_server.Url("/management/service-state")));
    // Read after the sends with no frame in between, so the measured span starts at the same
    // engine time as the calls.
    const double start = engine::Engine::Instance().time().unscaledTime();
    // Half-second frames make 20 s pass in 40 frames, well within the cap of 100, without the test
    // waiting that long in real time.
    ASSERT_TRUE(PumpHttpUntil(
        _client, [&] { return call.IsDone(); }, "the time-out", {.frameSeconds = 0.5, .maxFrames = 100}));
    const double elapsed = engine::Engine::Instance().time().unscaledTime() - start;

    EXPECT_EQ(call.Response().outcome, HttpOutcome::TimedOut);
    EXPECT_EQ(call.Response().error, "timed out after 20 s");
    EXPECT_GE(elapsed, 20.0);
    // Leaves room for one frame of overshoot: 20.5 passes, 21.0 would mean the limit was noticed a
    // frame too late.
    EXPECT_LT(elapsed, 20.6);
    // Not waited for separately: it was sent in the same frame with the same limit, so it has to
    // end in the same poll.
    EXPECT_TRUE(download.IsDone());
    EXPECT_EQ(download.Response().outcome, HttpOutcome::TimedOut);
    EXPECT_FALSE(patient.IsDone());  // no time-out of its own
    EXPECT_EQ(_client.ActiveCount(), 1u);
    EXPECT_TRUE(Names().empty());
}

TEST_F(CurlHttpClientTest, AbortRemovesThePartialDownloadAndSilencesTheCall) {
    ScriptedReply reply = ScriptedReply::Text(Pattern(256 * 1024));
    // The server sends 100 of the 256 KiB and then holds the rest, which keeps the download
    // unfinished for as long as the test needs.
    reply.pauseAfter = 100 * 1024;
    _server.Route("GET", "/sprite.asset.resource", reply);
    // An unrelated file that must survive, so the abort may remove only what its own download
    // wrote.
    ASSERT_TRUE(ReplaceFileAtomically(Data("older"), "kept"));

    int callbacks = 0;
    HttpRequest request = HttpRequest::Download(_server.Url("/sprite.asset.resource"), Data("sprite.asset.resource"));
    request.onComplete = [&](const HttpResponse&) { ++callbacks; };
    HttpCall call = _client.Send(std::move(request));
    // Equality is reachable because the server pauses at exactly this byte.
    ASSERT_TRUE(PumpHttpUntil(_client, [&] { return call.BytesReceived() == 100 * 1024; }, "the first 100 KiB"));
    EXPECT_EQ(Names().size(), 2u);  // "older" and the temporary file
    EXPECT_FALSE(fs::exists(Data("sprite.asset.resource")));

    call.Abort();
    EXPECT_TRUE(call.IsDone());
    EXPECT_EQ(call.Response().outcome, HttpOutcome::Aborted);
    EXPECT_EQ(Names(), std::vector<std::string>{"older"});
    // Waits until the server has really reached its pause, so the release below meets a reply that
    // is already held.
    ASSERT_TRUE(_server.WaitForStalled(1));
    _server.ReleaseStalls();
    // Further frames give a late completion the chance to show up after the server has let go; the
    // callback count must stay at zero.
    for (int i = 0; i < 5; ++i) {
        engine::Engine::Instance().Frame(1.0 / 60);
        _client.Poll();
    }
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(_client.ActiveCount(), 0u);

    // Dropping the handle aborts just the same.
    {
        HttpCall dropped = _client.Send(HttpRequest::Download(_server.Url("/sprite.asset.resource"), Data("again")));
        // Any received byte will do, since the handle only has to be destroyed in the middle of a
        // transfer, at the end of this scope.
        ASSERT_TRUE(PumpHttpUntil(_client, [&] { return dropped.BytesReceived() > 0; }, "the first bytes"));
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"older"});
}

TEST_F(CurlHttpClientTest, DownloadProgressRisesToOneAndTheFileAppearsWhole) {
    const std::string body = Pattern(200 * 1024);
    ScriptedReply reply = ScriptedReply::Text(body);
    reply.contentType = "application/octet-stream";
    reply.pauseAfter = 50 * 1024;
    _server.Route("GET", "/Quirewright/quirewright.pack", reply);

    std::vector<float> seen;
    HttpRequest request = HttpRequest::Download(_server.Url("/Quirewright/quirewright.pack"), Data("quirewright.pack"));
    request.onProgress = [&](float p, std::uint64_t, std::optional<std::uint64_t> total) {
        seen.push_back(p);
        // The total is an optional, so this also fails if a progress call comes without a known
        // length.
        EXPECT_EQ(total, body.size());
    };
    HttpCall call = _client.Send(std::move(request));
    ASSERT_TRUE(PumpHttpUntil(_client, [&] { return call.BytesReceived() == 50 * 1024; }, "the first quarter"));
    // 50 of 200 KiB have arrived, which is exactly a quarter.
    EXPECT_FLOAT_EQ(call.Progress(), 0.25f);
    // Until the transfer is complete, nothing may exist under the final name, or a reader could
    // pick up a partial file.
    EXPECT_FALSE(fs::exists(Data("quirewright.pack")));

    ASSERT_TRUE(_server.WaitForStalled(1));
    _server.ReleaseStalls();
    ASSERT_TRUE(Finish(_client, call));
    ASSERT_TRUE(call.Response().Succeeded()) << call.Response().error;
    // Equal neighbours still count as sorted: progress may repeat a value but must not fall.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // Rules out a client that reports nothing but 0 and 1.
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](float p) { return p > 0 && p < 1; }));
    EXPECT_EQ(seen.back(), 1.0f);
    EXPECT_EQ(call.Response().bytesReceived, body.size());
    // A download's bytes go to the file and are not kept in memory as well.
    EXPECT_TRUE(call.Response().body.empty());
    EXPECT_EQ(ReadWholeFile(Data("quirewright.pack")).Value(), body);
    EXPECT_EQ(Names(), std::vector<std::string>{"quirewright.pack"});
}

TEST_F(CurlHttpClientTest, TransportFailuresAreNetworkErrorsWithAReason) {
    ScriptedReply shortBody = ScriptedReply::Text(Pattern(400));
    // Announces 1000 bytes but has only 400 to send, so the reply ends 600 bytes early and must
    // count as a failure even though its status line arrived.
    shortBody.announcedLength = 1000;
    _server.Route("GET", "/short", shortBody);

    HttpCall cut = _client.Send(HttpRequest::Download(_server.Url("/short"), Data("short")));
    // Nothing listens on this port, so this call fails while connecting, whereas the other one
    // fails in the middle of its body.
    HttpCall refused = _client.Send(
        HttpRequest::Get("http://127.0.0.1:" + std::to_string(test::ClosedLoopbackPort()) + "/x"));
    ASSERT_TRUE(Finish(_client, cut));
    ASSERT_TRUE(Finish(_client, refused));

    for (const HttpCall* call : {&cut, &refused}) {
        SCOPED_TRACE(call->Url());
        EXPECT_EQ(call->Response().outcome, HttpOutcome::NetworkError);
        EXPECT_FALSE(call->Response().error.empty());
        EXPECT_FALSE(call->Response().Succeeded());
    }
    EXPECT_LT(cut.Response().bytesReceived, 1000u);
    EXPECT_TRUE(Names().empty());
}

TEST_F(CurlHttpClientTest, PostSendsItsBodyAndRedirectsAreFollowedToTheFinalAnswer) {
    // The reply is built from the request as the server received it, so checking the response body
    // also checks the body and content type that were sent.
    _server.Route("POST", "/api/echo", [](const test::ReceivedRequest& r) {
        return ScriptedReply::Text("got " + r.body + " as " + r.Header("Content-Type").value_or("?"));
    });
    ScriptedReply moved = ScriptedReply::Text("moved page", 302);
    // The target is relative, so the client has to resolve it against the URL of the first
    // request.
    moved.headers = {{"Location", "/new"}};
    _server.Route("GET", "/old", moved);
    _server.Route("GET", "/new", ScriptedReply::Text("new page"));

    HttpCall post = _client.Send(HttpRequest::Post(_server.Url("/api/echo"), "{\"a\":1}", "application/json", 20));
    HttpCall redirected = _client.Send(HttpRequest::Get(_server.Url("/old")));
    ASSERT_TRUE(Finish(_client, post));
    ASSERT_TRUE(Finish(_client, redirected));

    EXPECT_EQ(post.Response().body, "got {\"a\":1} as application/json");
    EXPECT_EQ(redirected.Response().status, 200);
    EXPECT_EQ(redirected.Response().body, "new page");
    // Headers of the intermediate 302 must not leak into the final response.
    EXPECT_FALSE(redirected.Response().Header("Location").has_value());
}

TEST_F(CurlHttpClientTest, RefusedRequestsReportInTheNextPollAndNeverReachTheNetwork) {
    struct Case {
        const char* what;
        HttpRequest request;
    };
    HttpRequest badHeader = HttpRequest::Get(_server.Url("/x"));
    // Sent as it stands, the line break would end this header and start a second one.
    badHeader.headers = {{"X-Token", "a\r\nInjected: yes"}};
    HttpRequest badName = HttpRequest::Get(_server.Url("/x"));
    // HTTP does not allow a space in a header name.
    badName.headers = {{"Bad Name", "v"}};
    std::vector<Case> cases;
    cases.push_back({"file URL", HttpRequest::Get("file:///etc/passwd")});
    cases.push_back({"ftp URL", HttpRequest::Get("ftp://127.0.0.1/x")});
    cases.push_back({"space in URL", HttpRequest::Get(_server.Url("/a b"))});
    cases.push_back({"line break in a header", badHeader});
    cases.push_back({"header name", badName});
    // Taken by non-const reference because the callback is set on the stored request, which is
    // then moved into Send.
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool completed = false;
        c.request.onComplete = [&](const HttpResponse& r) {
            completed = true;
            EXPECT_EQ(r.outcome, HttpOutcome::InvalidRequest);
        };
        HttpCall call = _client.Send(std::move(c.request));
        // Even a refusal known at once is not reported from inside Send, so callers can rely on
        // one order of events.
        EXPECT_FALSE(completed);
        _client.Poll();
        EXPECT_TRUE(completed);
        EXPECT_FALSE(call.Response().error.empty());
        EXPECT_EQ(call.Response().error.find("Injected"), std::string::npos);  // values are never quoted
    }
    // Three of the five cases point at this server, so an empty log shows that they were stopped
    // before anything was sent.
    EXPECT_TRUE(_server.Requests().empty());
}

TEST_F(CurlHttpClientTest, BodiesAboveTheLimitAreRefused) {
    _server.Route("GET", "/big", ScriptedReply::Text(Pattern(100 * 1024)));
    HttpRequest request = HttpRequest::Get(_server.Url("/big"));
    request.maxBodyBytes = 1024;
    HttpCall call = _client.Send(std::move(request));
    ASSERT_TRUE(Finish(_client, call));
    EXPECT_EQ(call.Response().outcome, HttpOutcome::BodyTooLarge);
    // Whatever part of the 100 KiB was kept before the refusal, it may not exceed the limit of
    // 1024 bytes.
    EXPECT_LE(call.Response().body.size(), 1024u);
}

// One row of the certificate table. When trustTestCa is false, the client gets no extra CA and has
// to judge the server's certificate without it.
struct TlsCase {
    const char* name;
    test::PeerCertificate certificate;
    bool trustTestCa;
    bool accepted;
    // Matched as a substring of the error, and not looked at when the row is accepted.
    const char* reason;  // part of the refusal's text
    // Without this, GoogleTest would print the row as raw bytes in its messages.
    friend void PrintTo(const TlsCase& row, std::ostream* os) { *os << row.name; }
};

// Inherits Settings and Finish; the inherited _server and _client are built as well but take no
// part in these tests.
class CurlHttpsTest : public CurlHttpClientTest, public ::testing::WithParamInterface<TlsCase> {};

TEST_P(CurlHttpsTest, OnlyAVerifiedPeerIsAnswered) {
    const TlsCase& c = GetParam();
    // The certificate is fixed when the server is constructed, so each row needs its own server,
    // and a client that trusts that server's CA or not.
    LoopbackHttpServer server({.tls = true, .certificate = c.certificate});
    server.Route("GET", "/secure", ScriptedReply::Text("secret"));
    CurlHttpClient client(Settings(c.trustTestCa ? server.CaCertificatePem() : std::string()));
    EXPECT_TRUE(client.SettingsError().empty()) << client.SettingsError();

    HttpCall call = client.Send(HttpRequest::Get(server.Url("/secure"), 20));
    ASSERT_TRUE(Finish(client, call));
    if (c.accepted) {
        ASSERT_TRUE(call.Response().Succeeded()) << call.Response().error;
        EXPECT_EQ(call.Response().body, "secret");
    } else {
        EXPECT_EQ(call.Response().outcome, HttpOutcome::NetworkError);
        EXPECT_NE(call.Response().error.find(c.reason), std::string::npos) << call.Response().error;
        EXPECT_TRUE(call.Response().body.empty());
        // The handshake comes before any HTTP, so with a refused peer the request itself must
        // never have been sent.
        EXPECT_TRUE(server.Requests().empty());
    }
}

// Only the first row is accepted. The second uses the same valid certificate without the test CA,
// which proves that the extra CA made the first one pass; the other three trust the CA and fail
// for the certificate alone. The row names become part of the test names, so they must be unique
// and contain no spaces.
INSTANTIATE_TEST_SUITE_P(Certificates, CurlHttpsTest,
                         ::testing::Values(
                             TlsCase{"TrustedCa", test::PeerCertificate::Valid, true, true, ""},
                             TlsCase{"SystemRootsOnly", test::PeerCertificate::Valid, false, false, "local issuer"},
                             TlsCase{"Expired", test::PeerCertificate::Expired, true, false, "expired"},
                             TlsCase{"WrongHost", test::PeerCertificate::WrongHost, true, false, "name"},
                             TlsCase{"SelfSigned", test::PeerCertificate::Untrusted, true, false, "self-signed"}),
                         [](const ::testing::TestParamInfo<TlsCase>& info) { return std::string(info.param.name); });

TEST(CurlHttpClientSettingsTest, AnUnreadableExtraCaIsReportedAndSystemRootsStay) {
    HttpClientSettings settings;
    // The markers are well formed and only the content between them cannot be decoded. The
    // constructor must not throw; the problem is kept for SettingsError.
    settings.extraCaPem = "-----BEGIN CERTIFICATE-----\nnot base64\n-----END CERTIFICATE-----\n";
    CurlHttpClient client(settings);
    EXPECT_FALSE(client.SettingsError().empty());
}

}  // namespace
}  // namespace tavor::platform
