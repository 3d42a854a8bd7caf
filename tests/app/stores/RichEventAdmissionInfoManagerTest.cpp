/*
 * Drives the admission record manager against a fake game server whose answers are scripted and
 * released by hand, so a test can look at the state between request and answer. Starting the
 * manager or missing a lookup sends a request, further misses join the one in flight, and a good
 * answer replaces the whole record set before waiting callbacks are served. The tests also cover
 * failed answers, managers destroyed while a request is out, the gate in front of the event world
 * scene, and the current instance.
 */
#include "app/stores/RichEventAdmissionInfoManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "proto/rules/RichEventAdmission.h"
#include "support/FakeGameServer.h"

namespace tavor {
namespace {

using test::FakeGameServer;

// Each record closes one day after it finishes, as 86'400'000 ms are added: a finish of
// 1'700'000'000'000 gives a close of 1'700'086'400'000. Every record has the same price, 300,
// which the callbacks use as proof that they got a filled record.
proto::RichEventAdmissionInfoRes Answer(std::vector<std::pair<std::string, std::int64_t>> records) {
    proto::RichEventAdmissionInfoRes res;
    for (const auto& [id, finishAt] : records) {
        auto* info = res.add_eventadmissioninfolist();
        info->set_eventid(id);
        info->set_admissiontype(proto::RICH_EVENT_ADMISSION_TYPE_PAID_ONLY);
        info->set_ticketdiamondprice(300);
        info->set_finishat(finishAt);
        info->set_closeat(finishAt + 86'400'000);
    }
    return res;
}

// Answered requests stay in the server's list, so this is a running total for the server's
// lifetime and not the number still open. Expectations rise through a test, and across managers
// that share one server.
std::size_t AdmissionRequests(const FakeGameServer& server) {
    std::size_t count = 0;
    for (const auto& sent : server.Requests()) {
        if (sent.As<proto::RichEventAdmissionInfoReq>()) ++count;
    }
    return count;
}

TEST(RichEventAdmissionInfoManagerTest, RecordsComeFromTheServersAnswer) {
    FakeGameServer server;
    RichEventAdmissionInfoManager manager(server);
    // Starting sends the first request by itself, with no lookup needed.
    manager.OnStart();
    ASSERT_EQ(AdmissionRequests(server), 1u);
    const auto sent = server.Requests().front();
    EXPECT_FALSE(sent.blocking);
    EXPECT_EQ(sent.responseType, proto::RichEventAdmissionInfoRes::descriptor()->full_name());
    EXPECT_TRUE(sent.body.empty());

    // Misses while the request is in flight wait for its answer.
    std::vector<int> prices;
    // Nothing is held yet, so this callback is stored until the answer comes. It joins the request
    // sent by OnStart, which is why the total stays at 1.
    manager.GetAdmissionInfo(kAstrineEventId, [&](const auto& record) { prices.push_back(record->ticketdiamondprice()); });
    EXPECT_EQ(manager.GetAdmissionInfo(0), nullptr);
    EXPECT_EQ(AdmissionRequests(server), 1u);
    EXPECT_TRUE(prices.empty());

    server.ScriptReply(FakeGameServer::Reply::Of(Answer({{kAstrineEventId, 1'700'000'000'000}, {"Other", 5}})));
    // Delivering the answer fills the records, runs the stored callback once and clears the
    // requesting state.
    ASSERT_TRUE(server.AnswerNext());
    EXPECT_EQ(prices, (std::vector<int>{300}));
    EXPECT_FALSE(manager.IsRequesting());
    EXPECT_EQ(manager.GetAdmissionInfoCount(), 2);

    // The moments are the server's, never the device's.
    const auto record = manager.GetAdmissionInfo(kAstrineEventId);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->finishat(), 1'700'000'000'000);
    EXPECT_EQ(record->closeat(), 1'700'086'400'000);
    // Index lookups follow the order of the answer, so index 1 is the second record sent.
    EXPECT_EQ(manager.GetAdmissionInfo(1)->eventid(), "Other");
    // The finish moment itself still counts as running; the event is finished one millisecond
    // later.
    EXPECT_FALSE(IsFinished(record.get(), ServerTimeFromEpochMilliseconds(1'700'000'000'000)));
    EXPECT_TRUE(IsFinished(record.get(), ServerTimeFromEpochMilliseconds(1'700'000'000'001)));

    // A held id answers at once and asks nothing.
    manager.GetAdmissionInfo(kAstrineEventId, [&](const auto& held) { prices.push_back(held->ticketdiamondprice()); });
    EXPECT_EQ(prices.size(), 2u);
    EXPECT_EQ(AdmissionRequests(server), 1u);
}

TEST(RichEventAdmissionInfoManagerTest, MissesAskAgainAndFailuresKeepTheRecords) {
    FakeGameServer server;
    RichEventAdmissionInfoManager manager(server);
    manager.OnStart();
    server.ScriptReply(FakeGameServer::Reply::Of(Answer({{kAstrineEventId, 100}})));
    server.AnswerNext();
    // Held on to until the end of the test, to compare later lookups by pointer and to show that
    // this record outlives a rebuild.
    const auto kept = manager.GetAdmissionInfo(kAstrineEventId);
    ASSERT_NE(kept, nullptr);

    // An unknown id asks again; its callback is dropped when the answer lacks it.
    int unknownCalls = 0;
    int heldCalls = 0;
    manager.GetAdmissionInfo("Nope", [&](const auto&) { ++unknownCalls; });
    EXPECT_EQ(manager.GetAdmissionInfo(5), nullptr);
    EXPECT_EQ(AdmissionRequests(server), 2u);
    proto::RichEventAdmissionInfoRes failed = Answer({});
    // The answer carries an error and no records. Taking its empty list as a result would wipe
    // what is held, so the error has to be looked at first.
    failed.set_error(proto::INTERNAL_SERVER_ERROR);
    server.ScriptReply(FakeGameServer::Reply::Of(failed));
    server.AnswerNext();
    EXPECT_EQ(unknownCalls, 0);
    // Equal pointers mean the same record object is still in place, not a fresh one with equal
    // content.
    EXPECT_EQ(manager.GetAdmissionInfo(kAstrineEventId), kept);

    // No answer at all: records kept, pending callbacks answered from them.
    manager.GetAdmissionInfo("Nope", [&](const auto&) { ++unknownCalls; });
    server.ScriptReply(FakeGameServer::Reply::None());
    server.AnswerNext();
    EXPECT_EQ(manager.GetAdmissionInfo(kAstrineEventId), kept);
    // The state must clear after a lost answer too. Otherwise the miss for "Later" below would
    // join a request that is already over and wait for nothing.
    EXPECT_FALSE(manager.IsRequesting());

    // A rebuild replaces the records; one handed out earlier stays valid.
    manager.GetAdmissionInfo("Later", [&](const auto&) { ++heldCalls; });
    server.ScriptReply(FakeGameServer::Reply::Of(Answer({{"Later", 7}})));
    server.AnswerNext();
    EXPECT_EQ(heldCalls, 1);
    // The new answer is not merged into the old set: it held only "Later", so the earlier id is
    // now a miss.
    EXPECT_EQ(manager.GetAdmissionInfo(kAstrineEventId), nullptr);
    EXPECT_EQ(kept->finishat(), 100);
    EXPECT_EQ(unknownCalls, 0);
}

TEST(RichEventAdmissionInfoManagerTest, AnswersAfterDestructionAndStartDropPending) {
    FakeGameServer server;
    int calls = 0;
    {
        // The inner scope destroys the manager while its request is still open on the server,
        // which lives on.
        RichEventAdmissionInfoManager manager(server);
        manager.GetAdmissionInfo(kAstrineEventId, [&](const auto&) { ++calls; });
    }
    server.ScriptReply(FakeGameServer::Reply::Of(Answer({{kAstrineEventId, 1}})));
    // The server still has a request to answer and reports success; the answer must reach neither
    // the destroyed manager nor its callback.
    EXPECT_TRUE(server.AnswerNext());
    EXPECT_EQ(calls, 0);

    RichEventAdmissionInfoManager manager(server);
    manager.GetAdmissionInfo(kAstrineEventId, [&](const auto&) { ++calls; });
    manager.OnStart();  // drops the pending callback; the request in flight stays the only one
    // The total of 2 is one request from each manager. OnStart added none, because the second
    // manager's request was already in flight.
    EXPECT_EQ(AdmissionRequests(server), 2u);
    server.ScriptReply(FakeGameServer::Reply::Of(Answer({{kAstrineEventId, 1}})));
    server.AnswerNext();
    EXPECT_EQ(calls, 0);
    // Dropping the callback does not drop the answer: the records are filled from it all the same.
    EXPECT_NE(manager.GetAdmissionInfo(kAstrineEventId), nullptr);
}

TEST(RichEventAdmissionInfoManagerTest, LoadsTheEventWorldOnlyWhenTheGateAllows) {
    FakeGameServer server;
    bool open = true;
    int loads = 0;
    RichEventAdmissionInfoManager::Services services;
    // Both services refer to the locals, so closing the gate further down takes effect without
    // building a new manager.
    services.checkServiceAvailable = [&] { return open; };
    services.loadEventWorldScene = [&] { ++loads; };
    auto manager = std::make_unique<RichEventAdmissionInfoManager>(server, std::move(services));
    manager->LoadEventWorld("AnyId");
    EXPECT_EQ(loads, 1) << "one event world scene, whatever the id";
    open = false;
    manager->LoadEventWorld();
    EXPECT_EQ(loads, 1);

    // A ticket bought is kept for the run, per event.
    EXPECT_FALSE(manager->IsPaid(kAstrineEventId));
    manager->SetPaid(kAstrineEventId);
    // Marking the same event as paid again has no further effect.
    manager->SetPaid(kAstrineEventId);
    EXPECT_TRUE(manager->IsPaid(kAstrineEventId));
    EXPECT_FALSE(manager->IsPaid("Other"));

    RichEventAdmissionInfoManager::SetInstance(manager.get());
    EXPECT_EQ(RichEventAdmissionInfoManager::GetInstance(), manager.get());
    // Destroying the manager while it is the current instance has to clear that pointer, or
    // GetInstance would hand out a dangling one.
    manager.reset();
    EXPECT_EQ(RichEventAdmissionInfoManager::GetInstance(), nullptr) << "a destroyed manager is not current";

    // Without the root there is no server clock: never finished, never closed.
    proto::RichEventAdmissionInfo record;
    // Both moments lie a millisecond or two after the epoch, so any real clock would call the
    // record finished and closed. The false answers below can therefore only come from having no
    // clock.
    record.set_finishat(1);
    record.set_closeat(2);
    EXPECT_FALSE(RichEventAdmissionInfoExtensions::IsFinished(&record));
    EXPECT_FALSE(RichEventAdmissionInfoExtensions::IsClosed(&record));
}

}  // namespace
}  // namespace tavor
