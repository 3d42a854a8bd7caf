/*
 * Checks how a server clock is set from a reply and kept moving by engine time, with a fake
 * server, a hand-driven engine and a manual wall clock, so every delay is exact. Synchronize waits
 * for a session, sends one request, retries after growing pauses and finally hands over to network
 * recovery; Request makes a single attempt and reports its outcome. Time passes only when a test
 * runs frames, so the frames between sending and answering are the round trip. The last tests run
 * the same behaviour through the application root.
 */
#include "app/time/ServerClockSynchronizer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "app/root/RootFixture.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "platform/WallClock.h"
#include "support/FakeGameServer.h"

namespace tavor::test {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using Reply = FakeGameServer::Reply;

proto::ServerClockRes ClockRes(const char* text, proto::ErrorCode error = proto::NONE) {
    proto::ServerClockRes res;
    res.set_error(error);
    res.set_clock(text);
    return res;
}

// A moment on 1 May 2024 in UTC, the day used by the reply texts, so expected values can be
// written as a time of day.
ServerTime At(int h, int m, int s, int ms = 0) {
    return std::chrono::time_point_cast<Ticks>(std::chrono::sys_days{std::chrono::year{2024} / 5 / 1}) +
           std::chrono::hours(h) + std::chrono::minutes(m) + std::chrono::seconds(s) + std::chrono::milliseconds(ms);
}

class ServerClockSynchronizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        // The device's zone is set one hour (3600 s) ahead of UTC. It matters only for reply texts
        // that carry no zone of their own.
        wallClock = std::make_shared<platform::ManualWallClock>(std::chrono::system_clock::time_point{}, 3600);
        platform::SetWallClock(wallClock);
    }
    void TearDown() override {
        // The synchroniser goes first, while the engine whose frames drive it is still there.
        clock.reset();
        engine::Engine::ResetForTests();
        platform::SetWallClock(nullptr);
    }

    // The services read the fixture's fields whenever they are called, so a test can change
    // sessionReady after the object is built. The random source ignores its range and returns
    // jitterDraw; the default 0 means no jitter, which keeps retry pauses exact.
    void Make() {
        ServerClockSynchronizer::Services s;
        s.server = &server;
        s.sessionReady = [this] { return sessionReady; };
        s.random = [this](std::int32_t, std::int32_t) { return jitterDraw; };
        s.networkRecovery = [this] { ++recoveries; };
        clock = std::make_unique<ServerClockSynchronizer>(std::move(s));
    }

    static engine::Engine& engine() { return engine::Engine::Instance(); }
    static double Now() { return engine().time().realtimeSinceStartup(); }

    FakeGameServer server;
    bool sessionReady = true;
    std::int32_t jitterDraw = 0;
    int recoveries = 0;
    std::shared_ptr<platform::ManualWallClock> wallClock;
    std::unique_ptr<ServerClockSynchronizer> clock;
};

TEST_F(ServerClockSynchronizerTest, HalfTheRoundTripIsAddedAndTheEngineClockMovesItOn) {
    Make();
    EXPECT_FALSE(clock->ServerClock()) << "empty before the first synchronisation";
    std::vector<std::optional<ServerTime>> called;
    clock->Synchronize([&](std::optional<ServerTime> t) { called.push_back(t); });
    ASSERT_EQ(server.PendingRequests(), 1u) << "the session is there: asked at once";
    EXPECT_FALSE(server.Requests()[0].blocking) << "no input blocker";
    engine().RunFrames(4, 0.1);  // the round trip: 400 ms
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(ClockRes("2024-05-01T12:00:00Z"))));
    ASSERT_TRUE(clock->ServerClock());
    // The reply is taken to be half a round trip old: four frames of 0.1 s make 400 ms, so 200 ms
    // are added to 12:00:00.
    EXPECT_EQ(*clock->ServerClock(), At(12, 0, 0, 200));
    EXPECT_THAT(called, ElementsAre(At(12, 0, 0, 200)));
    // Ten frames of 0.1 s carry the clock on by exactly one second, with no further request.
    engine().RunFrames(10, 0.1);
    EXPECT_EQ(*clock->ServerClock(), At(12, 0, 1, 200));

    // The device's clock and time zone do not move it.
    wallClock->Advance(std::chrono::hours(-5));
    wallClock->SetOffsetSeconds(-8 * 3600);
    EXPECT_EQ(*clock->ServerClock(), At(12, 0, 1, 200));

    clock->Clear();
    EXPECT_FALSE(clock->ServerClock());
}

TEST_F(ServerClockSynchronizerTest, AClockTextWithoutZoneIsDeviceLocalTime) {
    Make();
    clock->Synchronize({});
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(ClockRes("2024-05-01 13:00:00"))));
    // 13:00:00 at one hour ahead of UTC is 12:00:00 UTC. No frame ran between request and answer,
    // so the round trip is zero and nothing is added.
    EXPECT_EQ(*clock->ServerClock(), At(12, 0, 0));
}

TEST_F(ServerClockSynchronizerTest, WaitsForTheSessionThenAsksOnce) {
    sessionReady = false;
    Make();
    int calls = 0;
    clock->Synchronize([&](std::optional<ServerTime>) { ++calls; });
    clock->Synchronize([&](std::optional<ServerTime>) { ++calls; });  // joins the one under way
    // Three seconds pass without a session and nothing is sent; waiting for the session is not a
    // failed attempt.
    engine().RunFrames(30, 0.1);
    EXPECT_TRUE(server.Requests().empty());
    sessionReady = true;
    // The session is looked at again on a frame, so one frame after it is ready the request goes
    // out, a single one for both callers.
    engine().Frame(0.1);
    ASSERT_EQ(server.Requests().size(), 1u);
    server.AnswerNextWith(Reply::Of(ClockRes("2024-05-01T12:00:00Z")));
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(clock->IsSynchronizing());
}

TEST_F(ServerClockSynchronizerTest, FailuresBackOffDoublingToThirtySecondsThenRecoveryTakesOver) {
    Make();
    bool succeeded = false;
    clock->Synchronize([&](std::optional<ServerTime>) { succeeded = true; });
    // Every failure kind counts: an error reply, no reply, a text that cannot be read.
    const Reply failures[] = {Reply::Of(ClockRes("", proto::SERVER_TOO_BUSY)), Reply::None(),
                              Reply::Of(ClockRes("noon"))};
    std::vector<double> sentAt;
    // The bound of 2000 frames of 0.05 s is 100 s, just above the 91 s that the seven pauses add
    // up to, so a missing hand-over ends the loop instead of hanging the test.
    for (int frame = 0; frame < 2000 && recoveries == 0; ++frame) {
        if (server.PendingRequests() > 0) {
            sentAt.push_back(Now());
            // The send time is stored first, so the index starts at 1: the first attempt gets no
            // reply, the second an unreadable text, the third an error, and then the cycle
            // repeats.
            server.AnswerNextWith(failures[sentAt.size() % 3]);
        }
        engine().Frame(0.05);
    }
    // One first attempt plus seven retries. The eighth failure starts no further pause and calls
    // recovery instead.
    ASSERT_EQ(sentAt.size(), 8u);
    std::vector<double> pauses;
    for (std::size_t i = 1; i < sentAt.size(); ++i) pauses.push_back(sentAt[i] - sentAt[i - 1]);
    const double expected[] = {1, 2, 4, 8, 16, 30, 30};
    // A retry can only leave on a frame, so a pause may run over by up to one frame of 0.05 s; the
    // tolerance is that plus a little for rounding.
    for (std::size_t i = 0; i < pauses.size(); ++i) EXPECT_NEAR(pauses[i], expected[i], 0.051) << "pause " << i;
    EXPECT_EQ(recoveries, 1);
    EXPECT_FALSE(succeeded);
    EXPECT_FALSE(clock->IsSynchronizing());
    // Runs another 100 s, longer than the longest pause, to show that no retry is still waiting.
    engine().RunFrames(2000, 0.05);
    EXPECT_EQ(server.Requests().size(), 8u) << "no spinning after the hand-over";
}

TEST_F(ServerClockSynchronizerTest, AFailureThenASuccessCallsBackOnceWithTheClock) {
    Make();
    int calls = 0;
    clock->Synchronize([&](std::optional<ServerTime> t) {
        ++calls;
        EXPECT_TRUE(t);
    });
    engine().Frame(0.1);
    server.AnswerNextWith(Reply::Of(ClockRes("", proto::INTERNAL_SERVER_ERROR)));
    // A failed attempt stays between the synchroniser and its retry; the caller hears nothing
    // until the clock is set.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(clock->Failures(), 1);
    // The first pause is 1 s. Eleven frames of 0.1 s pass it with a frame to spare, so rounding
    // cannot leave the retry unsent.
    engine().RunFrames(11, 0.1);
    ASSERT_EQ(server.PendingRequests(), 1u);
    server.AnswerNextWith(Reply::Of(ClockRes("2024-05-01T12:00:00Z")));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(clock->Failures(), 0);
}

TEST_F(ServerClockSynchronizerTest, NeverMoreThanOneAttemptPerFrame) {
    Make();
    // Frames far longer than any pause, and every request answered (with
    // nothing) as soon as the next fixed step comes.
    std::vector<std::int64_t> answered;
    server.SetHandler([&](const FakeGameServer::SentMessage&) {
        answered.push_back(engine().time().frame());
        return Reply::None();
    });
    auto answerAtOnce = engine().AddFixedStepCallback([&] { server.AnswerAll(); });
    clock->Synchronize({});
    // Each frame lasts 60 s, longer than the 30 s cap, so every pause is over by the next frame
    // and only the limit per frame spaces the attempts out. Twenty frames leave ample room for all
    // eight.
    engine().RunFrames(20, 60.0);
    ASSERT_EQ(answered.size(), 8u);
    // The frame numbers must rise strictly; two equal ones would mean two attempts in one frame.
    for (std::size_t i = 1; i < answered.size(); ++i) EXPECT_GT(answered[i], answered[i - 1]);
}

TEST_F(ServerClockSynchronizerTest, ANewSynchronisationInTheFrameOfTheLastAttemptWaitsForTheNextFrame) {
    Make();
    server.SetHandler([](const FakeGameServer::SentMessage&) { return Reply::Of(ClockRes("2024-05-01T12:00:00Z")); });
    bool done = false;
    auto twice = engine().AddFixedStepCallback([&] {
        // The fixed step callback goes on running in later frames, so the flag keeps the two
        // synchronisations to a single frame.
        if (done) return;
        done = true;
        clock->Synchronize({});
        server.AnswerAll();
        // The first synchronisation is already sent and answered, so this one is new and does not
        // join it. It still has to wait, which leaves the AnswerAll after it with nothing to
        // answer.
        clock->Synchronize({});
        server.AnswerAll();
    });
    engine().Frame(0.02);
    EXPECT_EQ(server.Requests().size(), 1u);
    engine().Frame(0.02);
    EXPECT_EQ(server.Requests().size(), 2u);
}

// The base doubles from 1000 ms per failure: the fifth gives 16000, and the sixth would give 32000
// but is cut to 30000. The draw, from 0 to 1000, then adds its share of a quarter: 2000 with a
// draw of 500 gives 2250. Jitter is added after the cap, so 30000 can become 37500, and 40
// failures still stay at the cap.
TEST_F(ServerClockSynchronizerTest, PausesCarryUpToAQuarterOfJitter) {
    const struct {
        int failures;
        std::int32_t draw;
        std::int64_t ms;
    } cases[] = {{1, 0, 1000}, {1, 1000, 1250}, {2, 500, 2250}, {5, 0, 16000}, {6, 0, 30000}, {7, 1000, 37500},
                 {40, 0, 30000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failures);
        EXPECT_EQ(ServerClockSynchronizer::RetryPause(c.failures, [&](std::int32_t, std::int32_t) { return c.draw; })
                      .count(),
                  c.ms);
    }
}

TEST_F(ServerClockSynchronizerTest, OneRequestReportsItsOutcomeAndKeepsTheClockOnFailure) {
    Make();
    std::vector<proto::ErrorCode> outcomes;
    // Sends one request and answers it at once with no frame in between, so the clock cannot move
    // on between the calls.
    auto ask = [&](Reply reply) {
        clock->Request([&](proto::ErrorCode e) { outcomes.push_back(e); });
        server.AnswerNextWith(std::move(reply));
    };
    ask(Reply::Of(ClockRes("2024-05-01T12:00:00Z")));
    const auto set = clock->ServerClock();
    ask(Reply::None());
    ask(Reply::Of(ClockRes("", proto::SERVER_TOO_BUSY)));
    ask(Reply::Of(ClockRes("tomorrow")));
    // A missing reply is reported as NETWORK_ERROR, the server's own error is passed on unchanged,
    // and a text that cannot be read becomes INVALID_RESPONSE. None of them leads to a retry.
    EXPECT_THAT(outcomes, ElementsAre(proto::NONE, proto::NETWORK_ERROR, proto::SERVER_TOO_BUSY,
                                      proto::INVALID_RESPONSE));
    EXPECT_EQ(clock->ServerClock(), set);
}

// After the hand-over, recovery's one request that sets the clock is what a
// waiter on the dropped synchronisation hears; failed requests say nothing.
TEST_F(ServerClockSynchronizerTest, ARequestThatSetsTheClockRaisesTheSynchronisedEvent) {
    Make();
    std::vector<ServerTime> heard;
    auto sub = clock->OnServerClockSynchronized().Subscribe([&](const ServerTime& t) { heard.push_back(t); });
    server.SetHandler([](const FakeGameServer::SentMessage&) { return Reply::Of(ClockRes("", proto::SERVER_TOO_BUSY)); });
    auto answerAtOnce = engine().AddFixedStepCallback([&] { server.AnswerAll(); });
    // The hand-over discards this callback for good, so it must stay silent even when a later
    // request sets the clock.
    clock->Synchronize([](std::optional<ServerTime>) { ADD_FAILURE() << "dropped at the hand-over"; });
    for (int frame = 0; frame < 4000 && recoveries == 0; ++frame) engine().Frame(0.1);
    ASSERT_EQ(recoveries, 1);

    std::vector<proto::ErrorCode> outcomes;
    clock->Request([&](proto::ErrorCode e) { outcomes.push_back(e); });
    engine().Frame(0.1);
    // Replaces the failing handler, so the second request succeeds while the first has already
    // ended with SERVER_TOO_BUSY and raised no event.
    server.SetHandler([](const FakeGameServer::SentMessage&) { return Reply::Of(ClockRes("2024-05-01T12:00:00Z")); });
    clock->Request([&](proto::ErrorCode e) {
        outcomes.push_back(e);
        EXPECT_TRUE(heard.empty()) << "the callback comes first";
    });
    engine().Frame(0.1);
    EXPECT_THAT(outcomes, ElementsAre(proto::SERVER_TOO_BUSY, proto::NONE));
    // One event for two requests: only the one that set the clock raised it.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(std::optional<ServerTime>(heard[0]), clock->ServerClock());
}

TEST_F(ServerClockSynchronizerTest, AnswersAfterTheClockIsGoneAreDropped) {
    Make();
    bool called = false;
    clock->Request([&](proto::ErrorCode) { called = true; });
    // Destroys the synchroniser while its request is open; the late reply must not reach the
    // callback or the object behind it.
    clock.reset();
    server.AnswerNextWith(Reply::Of(ClockRes("2024-05-01T12:00:00Z")));
    EXPECT_FALSE(called);
}

// The root's clock is this synchroniser on the root's request API.
using GlobalServerClockTest = RootTest;

TEST_F(GlobalServerClockTest, TheRootSynchronisesThroughItsRequestApi) {
    FakeGameServer server;
    GlobalServices s;
    s.server = &server;
    s.hasGameServerSession = [] { return true; };
    Global& root = MakeRoot(std::move(s));
    std::optional<ServerTime> seen;
    auto sub = root.OnServerClockSynchronized().Subscribe([&](const ServerTime& t) { seen = t; });
    root.SynchronizeServerClock();
    engine::Engine::Instance().Frame(0.1);  // asked at once: a 100 ms round trip
    server.AnswerNextWith(Reply::Of(ClockRes("2024-05-01T12:00:00Z")));
    // Half of the 100 ms round trip is added, the same rule as in the synchroniser used on its
    // own.
    EXPECT_EQ(seen, At(12, 0, 0, 50));
    EXPECT_EQ(root.ServerClock(), At(12, 0, 0, 50));
    // The root is global while the fake server is a local it points to, so it has to be taken down
    // before this function returns.
    Global::Destroy();  // before the server
}

TEST_F(GlobalServerClockTest, WithoutAGameServerARequestFailsOnTheNextFrameAsNotSent) {
    Global& root = MakeRoot();
    std::vector<proto::ErrorCode> outcomes;
    root.RequestServerClock([&](proto::ErrorCode e) { outcomes.push_back(e); });
    root.RequestServerClock([&](proto::ErrorCode e) { outcomes.push_back(e); });
    EXPECT_TRUE(outcomes.empty()) << "never inside the call";
    engine::Engine::Instance().Frame(0.1);
    // Both calls get their own outcome; the second is neither joined to the first nor dropped.
    // Having no server looks the same to a caller as getting no reply.
    EXPECT_THAT(outcomes, ElementsAre(proto::NETWORK_ERROR, proto::NETWORK_ERROR));
    EXPECT_FALSE(root.ServerClock());
}

}  // namespace
}  // namespace tavor::test
