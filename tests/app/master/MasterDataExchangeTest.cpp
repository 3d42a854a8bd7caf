/*
 * Drives MasterDataExchange through logins against a fake server, on a clock the tests move by
 * hand. Phase 1 sends a one-way request for the maps and merges what is pushed until a push
 * carries DATA_CODE_MAX; phase 2 then sends blocking requests for the codes 1 to 18 and merges
 * their answers into GlobalMaster. Completion, error reports and restarts come back through
 * callbacks, which the fixture records. Answers leave the fake server only when a test asks for
 * them, so a test can stop halfway, make one fail or destroy the exchange first.
 */
#include "app/master/MasterDataExchange.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/MasterWire.h"
#include "support/FakeGameServer.h"

namespace tavor::test {
namespace {

using ::testing::ElementsAre;
using Reply = FakeGameServer::Reply;

// Serves two purposes: the name under which pushes are subscribed to, and the response type that
// phase 2 requests expect.
const std::string kResName = "com.ostrum.brisa.kvend.common.model.protocol.MasterDataRes";
const std::string kReqName = "com.ostrum.brisa.kvend.common.model.protocol.MasterDataReq";

// A part with a code and no tables; with DATA_CODE_MAX it is already a complete end marker.
gp::MasterDataRes Part(gp::DataCode code) {
    gp::MasterDataRes part;
    part.set_datacode(code);
    return part;
}

class MasterDataExchangeTest : public ::testing::Test {
protected:
    // The order of these members matters: the runner is built on the clock, and the exchange,
    // which is given the server, master and runner, is declared last and so destroyed first.
    engine::Time time;
    engine::TaskRunner runner{time};
    FakeGameServer server;
    GlobalMaster master{"/nonexistent/tavor-exchange-test", [] { return std::optional<std::string>(); }};
    int completed = 0;
    int restarts = 0;
    std::vector<std::pair<gp::ErrorCode, std::string>> reports;
    // Runs inside the completion callback, so a test can look at the master at that very moment.
    std::function<void()> onComplete;
    // Handed over in Make, so a test that changes them has to call Make again.
    MasterDataExchangeSettings settings;
    std::unique_ptr<MasterDataExchange> exchange;

    void SetUp() override { Make(); }

    void Make() {
        // The new exchange is constructed before the assignment destroys the previous one, so for
        // a moment both exist.
        exchange = std::make_unique<MasterDataExchange>(
            server, master, runner,
            MasterDataExchange::Callbacks{
                [this] {
                    ++completed;
                    if (onComplete) onComplete();
                },
                [this](gp::ErrorCode code, const std::string& text) { reports.emplace_back(code, text); },
                [this] { ++restarts; }},
            settings);
    }

    // Moves the clock in frames of at most step seconds and ticks the runner after each, so tasks
    // see time pass as in a running game. The last frame is cut to fit: 2.5 seconds at step 1
    // gives frames of 1, 1 and 0.5. At most 1000 frames are run.
    void Advance(double seconds, double step = 1.0) {
        for (int i = 0; i < 1000 && seconds > 0; ++i) {
            const double dt = std::min(step, seconds);
            time.BeginFrame(dt);
            runner.Tick();
            seconds -= dt;
        }
    }

    // Each phase-2 request N is answered with one reward row keyed N (code 18
    // included) and the request's own code.
    void AnswerByCode() {
        server.SetHandler([](const FakeGameServer::SentMessage& request) {
            const auto req = request.As<gp::MasterDataReq>();
            gp::MasterDataRes res = Part(req->datacode());
            (*res.mutable_rewardbasedata())[req->datacode()].set_rewardgroup(req->datacode());
            return Reply::Of(res);
        });
    }

    void FinishPhase1() {
        exchange->RequestMapMasterData();
        server.Push(Part(gp::DATA_CODE_MAX));
    }
};

TEST_F(MasterDataExchangeTest, RunsBothPhasesInOrder) {
    exchange->RequestMapMasterData();

    ASSERT_EQ(server.Sent().size(), 1u);
    const auto first = server.Sent()[0].As<gp::MasterDataReq>();
    ASSERT_TRUE(server.Sent()[0].oneWay);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->datacode(), gp::MAP_DATA);
    EXPECT_THAT(first->masterdataversion(), ::testing::UnorderedElementsAre(::testing::Pair(0, 0)));
    EXPECT_EQ(server.SubscriberCount(kResName), 1u);

    // Pushed maps merge as they come; only the end marker starts phase 2.
    gp::MasterDataRes maps = Part(gp::MAP_DATA);
    (*maps.mutable_mapbasedata())["1-1-0"] = Map("a");
    server.Push(maps);
    EXPECT_EQ(master.MasterData().mapbasedata_size(), 1);
    EXPECT_EQ(server.PendingRequests(), 0u);
    gp::MasterDataRes lastMaps = Part(gp::DATA_CODE_MAX);
    (*lastMaps.mutable_mapbasedata())["1-2-0"] = Map("b");
    server.Push(lastMaps);
    EXPECT_EQ(master.MasterData().mapbasedata_size(), 2);
    // The end marker also removes the push handler, so a second marker cannot start phase 2 again.
    EXPECT_EQ(server.SubscriberCount(kResName), 0u);
    EXPECT_EQ(exchange->state(), MasterDataExchange::State::Phase2);

    const auto requests = server.Requests();
    // All 18 requests are out before the first answer; none waits for the one before it.
    ASSERT_EQ(requests.size(), 18u);
    for (int n = 1; n <= 18; ++n) {
        const auto& sent = requests[static_cast<std::size_t>(n - 1)];
        const auto req = sent.As<gp::MasterDataReq>();
        ASSERT_TRUE(req.has_value());
        EXPECT_EQ(req->datacode(), n);
        // Each request states only the version held of its own table, keyed by its code: request 7
        // carries the pair 7, 0.
        EXPECT_THAT(req->masterdataversion(), ::testing::UnorderedElementsAre(::testing::Pair(n, 0)));
        EXPECT_TRUE(sent.blocking);
        EXPECT_EQ(sent.responseType, kResName);
    }

    AnswerByCode();
    // The table that comes with the end marker is merged before completion.
    onComplete = [this] { EXPECT_TRUE(master.MasterData().rewardbasedata().contains(18)); };
    for (int n = 1; n <= 17; ++n) ASSERT_TRUE(server.AnswerNext());
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(master.MasterData().rewardbasedata_size(), 17);
    ASSERT_TRUE(server.AnswerNext());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(exchange->state(), MasterDataExchange::State::Complete);
    // The rows of phase 2 are also entered in the ordered tables, one key per answer.
    EXPECT_EQ(master.Tables().KeyOrder<MasterTable::rewardBaseData>().size(), 18u);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(restarts, 0);
}

TEST_F(MasterDataExchangeTest, PushHandlerOfAnEarlierLoginIsNotAddedTwice) {
    exchange->RequestMapMasterData();
    exchange->RequestMapMasterData();  // the next login while the first handler is still there
    EXPECT_EQ(server.SubscriberCount(kResName), 1u);
    // The second login still sends its own request; only the subscription is shared.
    EXPECT_EQ(server.OneWay().size(), 2u);

    EXPECT_EQ(server.Push(Part(gp::DATA_CODE_MAX)), 1u);
    EXPECT_EQ(server.Requests().size(), 18u);  // one phase 2, not two
}

TEST_F(MasterDataExchangeTest, ForeignPushHandlerKeepsThePushes) {
    int foreign = 0;
    // The exchange adds no handler if the name already has one, whoever added it. The end marker
    // then reaches only this foreign handler, and phase 2 does not start.
    server.Subscribe(kResName, [&](GameServerRequests::Bytes) { ++foreign; });
    exchange->RequestMapMasterData();
    EXPECT_EQ(server.SubscriberCount(kResName), 1u);
    server.Push(Part(gp::DATA_CODE_MAX));
    EXPECT_EQ(foreign, 1);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(MasterDataExchangeTest, UnreadablePushIsIgnored) {
    exchange->RequestMapMasterData();
    // A length-delimited field 1 that announces five bytes and ends there, so it cannot be parsed.
    // The handler stays, and a later readable push can still end the phase.
    server.PushRaw(kResName, Bytes("\x0a\x05"));
    EXPECT_EQ(exchange->state(), MasterDataExchange::State::Phase1);
    EXPECT_EQ(server.SubscriberCount(kResName), 1u);
    EXPECT_TRUE(reports.empty());
}

TEST_F(MasterDataExchangeTest, MissingPhase2AnswerReportsAndRestarts) {
    for (const bool garbled : {false, true}) {
        SCOPED_TRACE(garbled ? "undecodable body" : "no response");
        // Server and master are assigned in place and keep their addresses; Make then builds a
        // fresh exchange on them.
        server = FakeGameServer();
        master = GlobalMaster("/nonexistent/tavor-exchange-test", [] { return std::optional<std::string>(); });
        reports.clear();
        restarts = 0;
        Make();
        FinishPhase1();
        AnswerByCode();
        // Four answers are merged and the fifth fails, which leaves 18 - 5 = 13 queued requests
        // and four reward rows.
        for (int n = 1; n <= 4; ++n) ASSERT_TRUE(server.AnswerNext());
        ASSERT_TRUE(server.AnswerNextWith(garbled ? Reply::Raw(Bytes("\x5a\x09")) : Reply::None()));

        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].first, gp::INVALID_BASE_DATA);
        EXPECT_EQ(reports[0].second, "master data is null");
        EXPECT_EQ(restarts, 1);
        EXPECT_EQ(exchange->state(), MasterDataExchange::State::Failed);

        // The answers still queued for the failed run are dropped: nothing is
        // merged and the login never completes.
        EXPECT_EQ(server.AnswerAll(), 13u);
        EXPECT_EQ(master.MasterData().rewardbasedata_size(), 4);
        EXPECT_EQ(completed, 0);
        EXPECT_EQ(restarts, 1);
    }
}

TEST_F(MasterDataExchangeTest, Phase1WaitIsBoundedOnTheEngineClock) {
    settings.phase1TimeoutSeconds = 60;
    Make();
    exchange->RequestMapMasterData();
    server.Push(Part(gp::MAP_DATA));  // pushes that do not end the phase do not extend the wait
    Advance(59);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(exchange->state(), MasterDataExchange::State::Phase1);

    // 59 + 2 = 61 seconds since the request, past the limit of 60 although a push came in between.
    Advance(2);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, gp::TIMEOUT);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(exchange->state(), MasterDataExchange::State::Failed);
    EXPECT_EQ(server.SubscriberCount(kResName), 0u);

    // A late end marker finds no handler; the next login starts afresh.
    EXPECT_EQ(server.Push(Part(gp::DATA_CODE_MAX)), 0u);
    EXPECT_TRUE(server.Requests().empty());
    // The same exchange object can run again after a failure; it need not be rebuilt.
    FinishPhase1();
    EXPECT_EQ(server.Requests().size(), 18u);
}

TEST_F(MasterDataExchangeTest, EndOfPhase1InTimeStopsTheTimer) {
    FinishPhase1();
    Advance(120, 5);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(exchange->state(), MasterDataExchange::State::Phase2);
    // The timeout task has left the runner altogether, not merely become silent.
    EXPECT_EQ(runner.Count(), 0u);
}

TEST_F(MasterDataExchangeTest, AnswersAfterTheExchangeIsGoneAreDropped) {
    FinishPhase1();
    AnswerByCode();
    exchange.reset();
    // The server still delivers all 18 answers, so the callbacks must notice that their exchange
    // is gone before touching it or the master, which is still alive.
    EXPECT_EQ(server.AnswerAll(), 18u);
    EXPECT_EQ(master.MasterData().rewardbasedata_size(), 0);
    EXPECT_EQ(completed, 0);
}

}  // namespace
}  // namespace tavor::test
