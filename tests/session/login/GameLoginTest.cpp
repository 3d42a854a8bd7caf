// The game login with its master data over the recording socket: the first
// login loads every part before its caller hears of it, a held room is left
// first, a refused authentication ends the chain with its answer alone, a
// login asked for while logged in gets the stored answers, and a silent
// server ends in 1006 and a restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/logging/ErrorReport.h"
#include "session/BrisaNetFixture.h"
#include "session/login/MasterDataParts.h"

namespace tavor::test {
namespace {

// The hooks and the login callback write short strings into events in the order they run, so one
// vector comparison checks both what happened and when. Error reports go to their own list, and
// what the client sent is read back from the recorded frames through Kinds and SentOf.
class GameLoginTest : public BrisaNetFixture {
protected:
    void SetUp() override {
        BrisaNetFixture::SetUp();
        // The sink is set through a static call and captures this fixture, so the earlier one is
        // kept for TearDown to put back before the fixture is gone. The sink's third argument is
        // dropped.
        previousSink = ErrorReport::SetSink([this](int code, std::string_view message, std::string_view) {
            reports.push_back(std::to_string(code) + " " + std::string(message));
        });
        BrisaNetServices services = Services();
        // The socket is kept in the fixture as well as returned, so StartLogin can raise its
        // connected event by hand. The parameter events hides the fixture's list of the same name
        // inside this lambda.
        services.makeSocket = [this](Skarn::Socket::CurrentSocketEvents events) {
            socket = std::make_shared<Skarn::Socket::SkarnRecordingSocket>(std::move(events));
            return socket;
        };
        services.saveMasterData = [this](const game::MasterDataRes& part) {
            events.push_back("save " + std::to_string(part.datacode()));
        };
        services.onMasterDataLoaded = [this](const game::GameLoginRes&) { events.push_back("loaded"); };
        services.onLoginResultError = [this](int code) { events.push_back("refused " + std::to_string(code)); };
        services.onForcedLogout = [this] { events.push_back("forced logout"); };
        net->SetServices(std::move(services));
        ASSERT_EQ(Configuration::SetGameServerAddress("game.example.test:7001"), Configuration::AddressResult::Set);
        serveFirst = [this](const Frame& frame) { return ServeGame(frame); };
    }
    void TearDown() override {
        ErrorReport::SetSink(previousSink);
        BrisaNetFixture::TearDown();
    }

    // The master data (the one-way map request with part 0 and the marker,
    // each later request with its part) and room leaves, before the script.
    bool ServeGame(const Frame& frame) {
        if (Is<game::MasterDataReq>(frame)) {
            // A silent server still returns true: the frame counts as handled and does not fall
            // through to the script, yet no answer goes out.
            if (!serveMasterData) return true;
            // Sequence 0 marks the one-way request, which has no reply to match, so both parts go
            // out as pushes. Part 18 is the marker and has to come last, because it ends the
            // pushes and starts the numbered requests.
            if (frame.Seq() == 0) {
                ServerSends(Part(0), 0, kGameServiceId);
                ServerSends(Part(18), 0, kGameServiceId);
            } else {
                Reply(frame, Part(BodyOf<game::MasterDataReq>(frame).datacode()));
            }
            return true;
        }
        if (Is<wire::LeaveRoomReq>(frame)) {
            wire::LeaveRoomRes res;
            // The leave is refused in every test, so a login that gets past a held room does not
            // depend on the leave succeeding.
            res.set_result_code(wire::LEAVE_ROOM_FAIL_CONTENT);
            Reply(frame, res);
            return true;
        }
        return false;
    }
    // With a predicate that is always false and maxFrames 1, this gives late effects one more
    // frame to show.
    template <typename Done>
    bool Run(Done done, int maxFrames = 200) {
        return ServeUntil(done, maxFrames);
    }
    void StartLogin() {
        // The entry tells which answers the callback got: both give "login auth 77", the
        // authentication answer alone gives "login auth -".
        net->SessionLoginWithGameLogin("baas-1", "id-token-XYZ", [this](const auto& auth, const auto& login) {
            events.push_back(std::string("login ") + (auth ? "auth" : "-") + " " +
                             (login ? std::to_string(login->userno()) : std::string("-")));
        });
        Pump();
        ASSERT_TRUE(socket);
        socket->RaiseConnected();
    }
    // Matches the prefix only, so a refused login counts as ended too, while "loaded" and "again 0
    // 12" do not. A test that waits for a second login must clear events first, or this is true at
    // once.
    bool LoginEnded() const {
        for (const auto& e : events) {
            if (e.rfind("login ", 0) == 0) return true;
        }
        return false;
    }
    // Leaves out every other kind of frame, such as the authentication, so tests can compare the
    // order of leaves and part requests alone.
    std::vector<std::string> Kinds() const {
        std::vector<std::string> kinds;
        for (const auto& f : Sent()) {
            if (Is<game::MasterDataReq>(f)) kinds.push_back("master " + std::to_string(BodyOf<game::MasterDataReq>(f).datacode()));
            if (Is<wire::LeaveRoomReq>(f)) kinds.push_back("leave");
        }
        return kinds;
    }

    ErrorReport::Sink previousSink;
    std::vector<std::string> reports;
    std::vector<std::string> events;
    // Set to false before StartLogin to make the server swallow the part requests.
    bool serveMasterData = true;
};

TEST_F(GameLoginTest, AFirstLoginCompletesOnceAfterPart18) {
    script.login.set_userno(77);
    StartLogin();
    ASSERT_TRUE(Run([&] { return LoginEnded(); }));
    // Five more frames give a second completion the chance to appear in events, where the exact
    // comparison would catch it.
    for (int i = 0; i < 5; ++i) Run([] { return false; }, 1);
    std::vector<std::string> expected{"save 0", "save 18"};
    // Part 18 is saved twice, once as the pushed marker and once as the last numbered answer,
    // which makes 20 saves for 19 requests.
    for (int code = 1; code <= 18; ++code) expected.push_back("save " + std::to_string(code));
    expected.push_back("loaded");
    expected.push_back("login auth 77");
    EXPECT_EQ(events, expected);
    std::vector<std::string> kinds;
    for (int code = 0; code <= 18; ++code) kinds.push_back("master " + std::to_string(code));
    EXPECT_EQ(Kinds(), kinds);
    EXPECT_TRUE(net->User().IsMasterDataLoaded());
    // The map request went one way.
    EXPECT_EQ(SentOf<game::MasterDataReq>().front().Seq(), 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(GameLoginTest, AHeldRoomIsLeftFirstAndTheMasterDataFollowsWhateverTheAnswer) {
    // This value in the login answer is what makes the client send the leave. No user number is
    // set, hence the 0 in the final entry.
    script.login.set_gamemode(static_cast<game::GameMode>(2));
    StartLogin();
    ASSERT_TRUE(Run([&] { return LoginEnded(); }));
    const auto kinds = Kinds();
    ASSERT_GE(kinds.size(), 2u);
    EXPECT_EQ(kinds[0], "leave");
    EXPECT_EQ(kinds[1], "master 0");
    EXPECT_EQ(events.back(), "login auth 0");
}

// A refused authentication, whatever its result, ends the chain with the
// authentication answer alone: no game login goes out on the unauthenticated
// session, nothing else is shown from here, and the connection stays for the
// next attempt.
class RefusedAuthenticationTest : public GameLoginTest, public ::testing::WithParamInterface<wire::ResultCodeAuth> {};

TEST_P(RefusedAuthenticationTest, EndsTheChainWithTheAuthenticationAnswerAlone) {
    script.authResult = GetParam();
    StartLogin();
    ASSERT_TRUE(Run([&] { return LoginEnded(); }));
    // The frames after the callback would let a stray login request or a hook show itself.
    for (int i = 0; i < 5; ++i) Run([] { return false; }, 1);
    EXPECT_EQ(events, std::vector<std::string>{"login auth -"});
    EXPECT_TRUE(SentOf<wire::LoginReq>().empty());
    EXPECT_TRUE(SentOf<game::MasterDataReq>().empty());
    EXPECT_FALSE(net->IsAuthenticated());
    EXPECT_FALSE(net->IsSessionLoggedIn());
    EXPECT_TRUE(net->IsConnected());
    EXPECT_FALSE(net->LoginEndedByLostConnection());

    // The next attempt authenticates the same connection again and, let in,
    // logs the player in.
    script.authResult = wire::AUTH_SUCCESS;
    script.login.set_userno(31);
    // Without this the entry of the refused attempt would end the next wait immediately.
    events.clear();
    // StartLogin is not used again because it raises the connected event, and this connection is
    // still up.
    net->SessionLoginWithGameLogin("baas-1", "id-token-XYZ", [this](const auto& auth, const auto& login) {
        events.push_back(std::string("login ") + (auth ? "auth" : "-") + " " +
                         (login ? std::to_string(login->userno()) : std::string("-")));
    });
    ASSERT_TRUE(Run([&] { return LoginEnded(); }));
    EXPECT_EQ(events.back(), "login auth 31");
    // The counts run over both attempts: two authentications, but one login request, since the
    // refused attempt sent none.
    EXPECT_EQ(SentOf<wire::AuthenticationReq>().size(), 2u);
    EXPECT_EQ(SentOf<wire::LoginReq>().size(), 1u);
    EXPECT_TRUE(net->IsSessionLoggedIn());
}

// The last value is cast from a plain number so that the refusal is also checked for a result
// given without a named constant.
INSTANTIATE_TEST_SUITE_P(Results, RefusedAuthenticationTest,
                         ::testing::Values(wire::AUTH_FAIL_CONTENT, wire::AUTH_FAIL_MAINTENANCE,
                                           static_cast<wire::ResultCodeAuth>(9)),
                         [](const auto& info) { return "Result" + std::to_string(static_cast<int>(info.param)); });

TEST_F(GameLoginTest, ALoginWhileLoggedInGetsTheStoredAnswers) {
    script.login.set_userno(12);
    StartLogin();
    ASSERT_TRUE(Run([&] { return LoginEnded(); }));
    events.clear();
    const std::size_t before = Sent().size();
    // A second authentication answer while the user is logged in.
    game::SessionAuthenticateRes other;
    // The error differs from the stored answer on purpose: "again 0 12" proves that the callback
    // got the first login's answers, as the new one would have given 5.
    other.set_error(static_cast<game::ErrorCode>(5));
    Skarn::Payload payload;
    payload.add(Skarn::Packet(other));
    const bool queued = net->User().Login(Skarn::Defines::ResultCodeAuth::AUTH_SUCCESS, payload,
                                          [&](const auto& auth, const auto& login) {
                                              events.push_back(std::string("again ") +
                                                               (auth ? std::to_string(auth->error()) : "-") + " " +
                                                               (login ? std::to_string(login->userno()) : "-"));
                                          });
    // False means nothing was queued. The callback has already run by now, before any Pump.
    EXPECT_FALSE(queued);
    EXPECT_EQ(events, std::vector<std::string>{"again 0 12"});
    // Anything sent in spite of that would leave during this Pump and raise the frame count.
    Pump();
    EXPECT_EQ(Sent().size(), before);
}

TEST_F(GameLoginTest, AServerThatStopsSendingPartsEndsIn1006AndARestart) {
    serveMasterData = false;
    StartLogin();
    ASSERT_TRUE(Run([&] { return !SentOf<game::MasterDataReq>().empty(); }));
    // 29 steps of one second stay just under the limit; the 1.5 that follows brings the silence to
    // 30.5 seconds and crosses it.
    for (int second = 0; second < 29; ++second) {
        Advance(1.0);
        Serve();
    }
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(ui.restarts, 0);
    Advance(1.5);
    Pump();
    EXPECT_EQ(reports, std::vector<std::string>{"1006 no master data for 30 s"});
    EXPECT_EQ(ui.restarts, 1);
    // The login callback is not called on a stall; the report and the restart are all that
    // follows.
    EXPECT_FALSE(LoginEnded());
    EXPECT_FALSE(net->User().IsMasterDataLoaded());
}

class RefusedLoginTest : public GameLoginTest, public ::testing::WithParamInterface<int> {};

TEST_P(RefusedLoginTest, ShowsItsBoxAndFetchesNoMasterData) {
    script.login.set_error(static_cast<game::ErrorCode>(GetParam()));
    StartLogin();
    ASSERT_TRUE(Run([&] { return LoginEnded(); }));
    // The box comes before the callback. Unlike a refused authentication, the caller gets a login
    // answer here, with user number 0, so the entry ends in 0 and not in "-".
    EXPECT_EQ(events, (std::vector<std::string>{"refused " + std::to_string(GetParam()), "login auth 0"}));
    EXPECT_TRUE(SentOf<game::MasterDataReq>().empty());
}

INSTANTIATE_TEST_SUITE_P(Codes, RefusedLoginTest, ::testing::Values(3000, 1003, 9999),
                         [](const auto& info) { return "Code" + std::to_string(info.param); });

TEST_F(GameLoginTest, AForcedLogoutShowsTheConnectionClosedBoxOnce) {
    StartLogin();
    ASSERT_TRUE(Run([&] { return LoginEnded(); }));
    events.clear();
    ServerSends(wire::ForceLogoutNoti(), 0, kGameServiceId);
    Pump();
    // The second Pump would bring out a repeated box.
    Pump();
    EXPECT_EQ(events, std::vector<std::string>{"forced logout"});
}

}  // namespace
}  // namespace tavor::test
