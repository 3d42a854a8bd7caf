/*
 * Checks the in-memory client that other tests script instead of using a network. Send records a
 * request, the test queues an answer or feeds bytes, and the next poll turns these into progress,
 * files, time-outs and completion callbacks. Much of the suite is about that gap between queueing
 * and polling: what may change in it, and what callbacks may do while a poll is running. The last
 * two tests leave the fixture to cover calls that outlive their client and the client shared by
 * the whole process.
 */
#include "platform/http/RecordingHttpClient.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "platform/files/DataRoot.h"
#include "platform/files/FileIo.h"

namespace tavor::platform {
namespace {

namespace fs = std::filesystem;

// The client's clock is a number the test moves.
class RecordingHttpClientTest : public ::testing::Test {
protected:
    // The log is shared by the process, so it is emptied here to let LoggedOf count only what the
    // current test caused.
    void SetUp() override { engine::Debug::Clear(); }
    // Moves the clock before polling, so the poll already sees the new time. Without an argument
    // it polls at an unchanged time.
    void Tick(double seconds = 0) {
        _now += seconds;
        _client.Poll();
    }
    std::size_t LoggedOf(engine::LogKind kind) const {
        std::size_t n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& e : engine::Debug::Entries()) n += e.kind == kind;
        return n;
    }

    // Starts away from zero so that a recorded send time differs from an unset one. The client's
    // clock reads this member on each call, so it is declared before the client.
    double _now = 100;
    RecordingHttpClient _client{[this] { return _now; }};
};

TEST_F(RecordingHttpClientTest, RequestsAreRecordedAndAnswersArriveInTheNextPoll) {
    HttpRequest request = HttpRequest::Get("http://management.test/management/launching?f=1", 20);
    request.headers = {{"Accept", "application/json"}};
    std::vector<HttpResponse> answers;
    request.onComplete = [&](const HttpResponse& r) { answers.push_back(r); };
    HttpCall call = _client.Send(std::move(request));
    HttpCall other = _client.Send(HttpRequest::Post("http://management.test/p", "{}", "application/json"));

    // Requests are on record as soon as Send returns, before any poll.
    ASSERT_EQ(_client.Requests().size(), 2u);
    EXPECT_EQ(_client.Requests()[0].Header("accept"), "application/json");
    EXPECT_EQ(_client.Requests()[0].timeoutSeconds, 20);
    EXPECT_EQ(_client.Requests()[0].sentAt, 100);
    EXPECT_EQ(_client.Requests()[1].method, HttpMethod::Post);
    EXPECT_EQ(_client.Requests()[1].body, "{}");

    Tick();
    EXPECT_TRUE(answers.empty());  // nothing answers unscripted requests
    // Answers are matched by the whole URL, including the query. The result tells whether a
    // running call was found.
    ASSERT_TRUE(_client.Answer("http://management.test/management/launching?f=1", HttpReply::Ok("{\"state\":200}")));
    // Answer only queues the reply; the callback has to wait for the poll.
    EXPECT_TRUE(answers.empty());
    Tick();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].Succeeded());
    EXPECT_EQ(answers[0].body, "{\"state\":200}");
    EXPECT_FALSE(other.IsDone());
    EXPECT_TRUE(_client.IsRunning("http://management.test/p"));
    EXPECT_FALSE(_client.Answer("http://nobody.test/", HttpReply::Ok("")));

    // Takes the oldest call that still lacks an answer. The first one is finished, so this reaches
    // the POST.
    ASSERT_TRUE(_client.AnswerNext(HttpReply::Status(503, "Service Unavailable")));
    Tick();
    EXPECT_EQ(other.Response().error, "HTTP 503 Service Unavailable");
}

TEST_F(RecordingHttpClientTest, ResponderAnswersEachRequestOnceAndFailuresKeepTheirText) {
    int asked = 0;
    // Returning nullopt leaves the call running, so a test can still answer it by hand.
    _client.SetResponder([&](const HttpRequest& r) -> std::optional<HttpReply> {
        ++asked;
        if (r.url.ends_with("/down")) return HttpReply::Failure("Cannot resolve destination host");
        if (r.url.ends_with("/later")) return std::nullopt;
        return HttpReply::Ok("fine");
    });
    HttpCall ok = _client.Send(HttpRequest::Get("http://cdn.test/ok"));
    HttpCall down = _client.Send(HttpRequest::Get("http://cdn.test/down"));
    HttpCall later = _client.Send(HttpRequest::Get("http://cdn.test/later"));
    Tick();
    Tick();
    // Three requests and two polls give three questions: the undecided request is not offered to
    // the responder again.
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(ok.Response().body, "fine");
    EXPECT_EQ(down.Response().outcome, HttpOutcome::NetworkError);
    EXPECT_EQ(down.Response().error, "Cannot resolve destination host");
    EXPECT_FALSE(later.IsDone());
}

TEST_F(RecordingHttpClientTest, FedBytesShowProgressAndTheDownloadAppearsOnlyComplete) {
    // Declared before the calls, so the folder is still there when their handles are destroyed.
    TemporaryDataRoot root("tavor-recording-http");
    const fs::path target = root.PersistentDataPath() / "scenes";
    std::vector<float> progress;
    HttpRequest request = HttpRequest::Download("http://cdn.test/Android/7/scenes", target);
    request.onProgress = [&](float p, std::uint64_t, std::optional<std::uint64_t>) { progress.push_back(p); };
    HttpCall call = _client.Send(std::move(request));

    // Feeds 4 of 8 bytes, so the next poll reports 0.5. The answer's body is appended to what was
    // fed and brings the total to 8.
    ASSERT_TRUE(_client.Feed("http://cdn.test/Android/7/scenes", "half", 8));
    Tick();
    EXPECT_EQ(call.Progress(), 0.5f);
    EXPECT_FALSE(fs::exists(target));
    ASSERT_TRUE(_client.Answer("http://cdn.test/Android/7/scenes", HttpReply::Ok("done")));
    Tick();
    // One report for each poll that brought new bytes, with no duplicates.
    EXPECT_EQ(progress, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(ReadWholeFile(target).Value(), "halfdone");

    // A failure after fed bytes leaves no file behind.
    HttpCall failing = _client.Send(HttpRequest::Download("http://cdn.test/other", root.PersistentDataPath() / "other"));
    ASSERT_TRUE(_client.Feed("http://cdn.test/other", "part", 100));
    // The fed bytes and the failure are both waiting when the next poll runs, so that one poll has
    // to handle them together.
    ASSERT_TRUE(_client.Answer("http://cdn.test/other", HttpReply::Failure("transfer closed")));
    Tick();
    EXPECT_EQ(failing.Response().outcome, HttpOutcome::NetworkError);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(root.PersistentDataPath())) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"scenes"});
}

TEST_F(RecordingHttpClientTest, TimeOutEndsTheCallAtTheFirstPollAtOrAfterItsLimit) {
    bool completed = false;
    HttpRequest request = HttpRequest::Get("http://management.test/slow", 20);
    request.onComplete = [&](const HttpResponse& r) {
        completed = true;
        EXPECT_EQ(r.outcome, HttpOutcome::TimedOut);
    };
    HttpCall call = _client.Send(std::move(request));
    // Has the same URL but no limit, so the late answer below can reach only this call.
    HttpCall patient = _client.Send(HttpRequest::Get("http://management.test/slow"));
    // The calls were sent at 100, so the limit falls at 120. This poll runs at 119.9 and the next
    // one at 120, which must already count as timed out.
    Tick(19.9);
    EXPECT_FALSE(call.IsDone());
    Tick(0.1);
    EXPECT_TRUE(completed);
    // A time-out counts as a cancelled transfer; the call without a limit adds nothing.
    EXPECT_EQ(_client.CancelCount(), 1u);
    // A late answer finds nothing to answer but the call without a time-out.
    ASSERT_TRUE(_client.Answer("http://management.test/slow", HttpReply::Ok("late")));
    Tick();
    EXPECT_EQ(call.Response().outcome, HttpOutcome::TimedOut);
    EXPECT_EQ(patient.Response().body, "late");
}

TEST_F(RecordingHttpClientTest, CallbacksMaySendAbortAndDestroyCallsButNotPoll) {
    std::vector<std::string> order;
    // Kept on the heap so that the callback can destroy the handle of the very call it is running
    // for.
    auto first = std::make_unique<HttpCall>();
    HttpCall second;
    HttpCall followUp;
    HttpRequest a = HttpRequest::Get("http://x.test/a");
    a.onComplete = [&](const HttpResponse&) {
        order.push_back("a");
        // A nested poll would deliver b's answer in the middle of a's callback. It must be refused
        // and logged, which is the one error counted below.
        _client.Poll();  // refused
        second.Abort();  // its answer is already in; its callback must not run
        followUp = _client.Send(HttpRequest::Get("http://x.test/c"));
        // The callback is still running at this point, so the client has to keep it alive until it
        // returns, even though the handle is gone.
        first.reset();   // the running call's own handle
    };
    HttpRequest b = HttpRequest::Get("http://x.test/b");
    b.onComplete = [&](const HttpResponse&) { order.push_back("b"); };
    *first = _client.Send(std::move(a));
    // Callback a holds a reference to this variable, so it sees the handle assigned here; nothing
    // has run yet because Send does not call back.
    second = _client.Send(std::move(b));
    // Answers go out in sending order: "1" to a and "2" to b. Both are in place before the single
    // poll.
    _client.AnswerNext(HttpReply::Ok("1"));
    _client.AnswerNext(HttpReply::Ok("2"));
    Tick();
    EXPECT_EQ(order, std::vector<std::string>{"a"});
    EXPECT_EQ(LoggedOf(engine::LogKind::Error), 1u);
    EXPECT_EQ(second.Response().body, "2");  // ended before the abort: the answer stays
    // The request sent from inside the callback is recorded at once, but it stays unanswered.
    ASSERT_EQ(_client.Requests().size(), 3u);
    EXPECT_FALSE(followUp.IsDone());
    EXPECT_TRUE(_client.IsRunning("http://x.test/c"));
}

TEST_F(RecordingHttpClientTest, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    int ran = 0;
    HttpRequest bad = HttpRequest::Get("http://x.test/bad");
    bad.onComplete = [](const HttpResponse&) { throw std::runtime_error("boom"); };
    HttpRequest good = HttpRequest::Get("http://x.test/good");
    good.onComplete = [&](const HttpResponse&) { ++ran; };
    HttpCall c1 = _client.Send(std::move(bad));
    HttpCall c2 = _client.Send(std::move(good));
    // The throwing call was sent first, so its callback runs before the good one and could have
    // stopped it.
    _client.AnswerNext(HttpReply::Ok(""));
    _client.AnswerNext(HttpReply::Ok(""));
    Tick();
    EXPECT_EQ(ran, 1);
    ASSERT_EQ(LoggedOf(engine::LogKind::Exception), 1u);
    // SetUp emptied the log, so the exception is its first entry.
    EXPECT_NE(engine::Debug::Entries()[0].text.find("boom"), std::string::npos);
}

TEST_F(RecordingHttpClientTest, AbortFromAProgressCallbackStopsTheCompletion) {
    // Declared before the request because the progress callback captures it. It receives its
    // handle from Send, before the first poll can use it.
    HttpCall call;
    bool completed = false;
    HttpRequest request = HttpRequest::Get("http://x.test/p");
    request.onProgress = [&](float, std::uint64_t, std::optional<std::uint64_t>) { call.Abort(); };
    request.onComplete = [&](const HttpResponse&) { completed = true; };
    call = _client.Send(std::move(request));
    _client.AnswerNext(HttpReply::Ok("body"));
    // This one poll would report progress and then completion; the abort in between has to
    // suppress the second step.
    Tick();
    EXPECT_FALSE(completed);
}

TEST(RecordingHttpClientLifetimeTest, CallsOutliveTheirClientAsAbortedWithoutCallbacks) {
    bool completed = false;
    HttpCall call;
    {
        RecordingHttpClient client([] { return 0.0; });
        HttpRequest request = HttpRequest::Get("http://x.test/");
        request.onComplete = [&](const HttpResponse&) { completed = true; };
        call = client.Send(std::move(request));
        // The answer is queued but never polled, so it is lost when the client is destroyed at the
        // end of the scope.
        client.AnswerNext(HttpReply::Ok("never delivered"));
    }
    EXPECT_TRUE(call.IsDone());
    EXPECT_EQ(call.Response().outcome, HttpOutcome::Aborted);
    // Aborting again must do nothing and must not reach for the client, which no longer exists.
    call.Abort();
    EXPECT_FALSE(completed);
}

TEST(HttpProcessWideClientTest, InstalledClientServesAndNullRestoresTheDefault) {
    // The test keeps its own shared pointer, so it can still script the client after installing
    // it.
    auto recording = std::make_shared<RecordingHttpClient>([] { return 0.0; });
    SetHttpClient(recording);
    EXPECT_EQ(&Http(), recording.get());
    // The per-frame hook polls the installed client.
    int completed = 0;
    HttpRequest request = HttpRequest::Get("http://cdn.test/a");
    request.onComplete = [&](const HttpResponse& r) { completed += r.Succeeded(); };
    HttpCall call = Http().Send(std::move(request));
    ASSERT_TRUE(recording->AnswerNext(HttpReply::Ok("a")));
    PollHttp();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(call.Response().body, "a");
    // Puts the default client back, so later tests in the same process do not send into this
    // recorder.
    SetHttpClient(nullptr);
    EXPECT_NE(&Http(), recording.get());
    EXPECT_EQ(Http().ActiveCount(), 0u);
}

}  // namespace
}  // namespace tavor::platform
