// The master-data load over the scripted request API: the one-way map
// request, the pushes up to the marker, the 18 blocking requests, one
// completion; a missing part and a stalled server end in 1006.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "session/login/MasterDataLoader.h"
#include "session/login/MasterDataParts.h"
#include "support/FakeGameServer.h"

namespace tavor::test {
namespace {

namespace mp = masterproto;

// Drives the loader without a network or a real clock: the test pushes parts and answers requests
// by hand, and time passes only through Advance. The three hooks fill saved, completions and
// failures.
class MasterDataLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    // A new engine, server and loader.
    void Fresh() {
        // The old loader goes first, before the engine and the server it was built on are
        // replaced. TearDown keeps the same order.
        loader.reset();
        engine::Engine::ResetForTests();
        server = FakeGameServer();
        saved.clear();
        failures.clear();
        completions = 0;
        // The hooks are given by position: save a part, completion, failure.
        loader.emplace(server, engine::Engine::Instance().tasks(), MasterDataLoader::Hooks{
            [this](const mp::MasterDataRes& part) { saved.push_back(part.datacode()); },
            [this] { ++completions; },
            [this](int code, const std::string& text) { failures.push_back(std::to_string(code) + " " + text); },
        });
    }
    void TearDown() override {
        loader.reset();
        engine::Engine::ResetForTests();
    }
    // Runs a single frame of the given length; 0.0 runs one without letting time pass.
    void Advance(double seconds) { engine::Engine::Instance().Frame(seconds); }

    std::vector<FakeGameServer::SentMessage> MasterRequests() const {
        std::vector<FakeGameServer::SentMessage> out;
        for (const auto& m : server.Requests()) {
            if (m.As<mp::MasterDataReq>()) out.push_back(m);
        }
        return out;
    }

    FakeGameServer server;
    std::optional<MasterDataLoader> loader;
    // Part codes in order of arrival, repeats included.
    std::vector<int> saved;
    int completions = 0;
    std::vector<std::string> failures;
};

TEST_F(MasterDataLoaderTest, MapPartOneWayThenEighteenBlockingRequestsThenOneCompletion) {
    loader->RequestMapMasterData();
    const auto oneWay = server.OneWay();
    ASSERT_EQ(oneWay.size(), 1u);
    const auto first = oneWay[0].As<mp::MasterDataReq>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->datacode(), mp::MAP_DATA);
    ASSERT_EQ(first->masterdataversion_size(), 1);
    EXPECT_EQ(first->masterdataversion().at(0), 0);
    EXPECT_TRUE(server.Requests().empty());

    // Parts below the marker are stored and nothing more.
    EXPECT_EQ(server.Push(Part(0)), 1u);
    EXPECT_EQ(server.Push(Part(0)), 1u);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(server.Push(Part(18)), 1u);
    // The listener went with the marker: a second marker starts nothing.
    EXPECT_EQ(server.Push(Part(18)), 0u);
    EXPECT_EQ(server.SubscriberCount(mp::MasterDataRes::descriptor()->full_name()), 0u);

    const auto requests = MasterRequests();
    // All 18 requests are waiting before the first is answered; the marker alone sets them off.
    ASSERT_EQ(requests.size(), 18u);
    for (int code = 1; code <= 18; ++code) {
        const auto req = requests[code - 1].As<mp::MasterDataReq>();
        EXPECT_EQ(req->datacode(), code);
        ASSERT_EQ(req->masterdataversion_size(), 1);
        // The version map holds one entry, keyed by the requested part, so the request for part 7
        // carries 7 with version 0.
        EXPECT_EQ(req->masterdataversion().at(code), 0);
        EXPECT_TRUE(requests[code - 1].blocking);
        EXPECT_EQ(requests[code - 1].responseType, mp::MasterDataRes::descriptor()->full_name());
    }
    EXPECT_EQ(server.OneWay().size(), 1u);

    server.SetHandler([](const FakeGameServer::SentMessage& m) {
        return FakeGameServer::Reply::Of(Part(m.As<mp::MasterDataReq>()->datacode()));
    });
    // Stops after 17 answers, so that the completion can be pinned to the last one.
    for (int code = 1; code < 18; ++code) {
        ASSERT_TRUE(server.AnswerNext());
        EXPECT_EQ(completions, 0) << "before part 18, at part " << code;
    }
    ASSERT_TRUE(server.AnswerNext());
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(loader->IsLoaded());
    // Both pushes of part 0 are saved, as is the first marker. The second marker reached no
    // listener and is absent, which leaves 21 entries.
    std::vector<int> expected{0, 0, 18};
    for (int code = 1; code <= 18; ++code) expected.push_back(code);
    EXPECT_EQ(saved, expected);
    // Long after the completion the stall check has nothing to say.
    Advance(31);
    Advance(31);
    EXPECT_TRUE(failures.empty());
}

TEST_F(MasterDataLoaderTest, AMissingPartReports1006AndIgnoresTheRest) {
    loader->RequestMapMasterData();
    server.Push(Part(18));
    ASSERT_TRUE(server.AnswerNextWith(FakeGameServer::Reply::Of(Part(1))));
    // An answer without a part fails the whole load, not just part 2.
    ASSERT_TRUE(server.AnswerNextWith(FakeGameServer::Reply::None()));
    EXPECT_EQ(failures, std::vector<std::string>{"1006 master data is null"});
    server.SetHandler([](const FakeGameServer::SentMessage& m) {
        return FakeGameServer::Reply::Of(Part(m.As<mp::MasterDataReq>()->datacode()));
    });
    // The 16 requests still waiting now get good answers, yet saved stays at the marker and part
    // 1.
    server.AnswerAll();
    EXPECT_EQ(saved, (std::vector<int>{18, 1}));
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(loader->IsLoaded());
}

TEST_F(MasterDataLoaderTest, ThirtySecondsWithoutANewPartReport1006) {
    struct Case {
        const char* where;
        int pushesBefore;  // 0: nothing pushed; 1: part 0; 2: the marker too
        // With 5, parts 1 to 5 are answered and the wait runs while part 6 is due.
        int answersBefore;
    };
    for (const Case& c : {Case{"before any push", 0, 0}, Case{"between pushes", 1, 0},
                          Case{"between answers", 2, 5}}) {
        SCOPED_TRACE(c.where);
        // Each case needs its own loader, as the one before has already failed.
        Fresh();
        loader->RequestMapMasterData();
        if (c.pushesBefore >= 1) server.Push(Part(0));
        if (c.pushesBefore >= 2) server.Push(Part(18));
        for (int i = 0; i < c.answersBefore; ++i) {
            ASSERT_TRUE(server.AnswerNextWith(FakeGameServer::Reply::Of(Part(i + 1))));
        }
        // Each part restarts the wait.
        for (int i = 0; i < 29; ++i) Advance(1.0);
        EXPECT_TRUE(failures.empty());
        // 29 seconds plus 1.5 crosses the limit; the empty frame after it lets work left over from
        // that step run.
        Advance(1.5);
        Advance(0.0);
        EXPECT_EQ(failures, std::vector<std::string>{"1006 no master data for 30 s"});
        // A part arriving afterwards is not taken.
        const auto before = saved.size();
        // Before the marker the loader takes parts as pushes, and its listener must be gone. After
        // it parts come as answers, so the next answer is delivered and must be ignored.
        if (c.pushesBefore < 2) {
            EXPECT_EQ(server.Push(Part(18)), 0u);
        } else {
            server.AnswerNextWith(FakeGameServer::Reply::Of(Part(c.answersBefore + 1)));
        }
        EXPECT_EQ(saved.size(), before);
        EXPECT_EQ(completions, 0);
    }
}

TEST_F(MasterDataLoaderTest, AResetDropsTheLoadAndItsLateAnswers) {
    loader->RequestMapMasterData();
    server.Push(Part(18));
    // The marker was saved before this point, so 18 is the one entry expected at the end.
    loader->ResetMasterData();
    server.SetHandler([](const FakeGameServer::SentMessage& m) {
        return FakeGameServer::Reply::Of(Part(m.As<mp::MasterDataReq>()->datacode()));
    });
    server.AnswerAll();
    // 40 seconds is well past the 30 second limit, so a stall check that outlived the reset would
    // report here.
    for (int i = 0; i < 40; ++i) Advance(1.0);
    EXPECT_EQ(saved, std::vector<int>{18});
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(failures.empty());
    EXPECT_FALSE(loader->IsLoading());
}

}  // namespace
}  // namespace tavor::test
