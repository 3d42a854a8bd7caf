// The game-server facade over the recording socket: protocol registration,
// the connector's settings, the session-authentication and game-login chain,
// disconnects into recovery, the re-login codes, logout and the leave-room
// task.
#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>

#include "Cheat.pb.h"
#include "assets/images/ImageBytes.h"
#include "assets/images/RemoteRawImage.h"
#include "platform/http/RecordingHttpClient.h"
#include "proto/messages/GameProtocolFiles.h"
#include "realtime/agents/AgentHelper.h"
#include "realtime/wire/PacketHelper.h"
#include "session/BrisaNetFixture.h"
#include "session/user/UserSignals.h"

namespace tavor::test {
namespace {

using Skarn::Defines::ResultCodeConnect;

class BrisaNetTest : public BrisaNetFixture {};

// The loop compares the protocol table with the ids the wire layer resolves from file names, so a
// row that was not registered, or was registered under another id, fails with its file name
// printed.
TEST_F(BrisaNetTest, RegistersEveryGameFileUnderItsIdAndKeepsTheFirst) {
    for (const GameProtocolFile& file : kGameProtocolFiles) {
        EXPECT_EQ(Skarn::RealtimeProtocols::ProtocolIdOf(file.fileName), file.id) << file.fileName;
    }
    // These ids are written out because the loop above only compares the table with itself.
    // Renumbering a row would pass there and fail here, although it changes what both ends read on
    // the wire.
    EXPECT_EQ(Skarn::AgentHelper::DescIdOf<game::GameLoginReq>(), 13);
    EXPECT_EQ(Skarn::AgentHelper::DescIdOf<game::SessionAuthenticateReq>(), 2);
    EXPECT_EQ(Skarn::AgentHelper::MsgIndexOf<game::SessionAuthenticateReq>(), 0);

    // A second registration under a taken id keeps the first file.
    ProtocolManager::Instance().RegisterProtocol(13, game::SessionAuthenticateReq::descriptor()->file());
    // The refused registration changed nothing: id 13 still leads to the file of GameLoginReq, not
    // to that of SessionAuthenticateReq.
    EXPECT_EQ(ProtocolManager::Instance().GetFileDescriptor(13), game::GameLoginReq::descriptor()->file());
    // Registering again while the ids are taken still returns the size of the table, so the result
    // counts the rows and not the newly added files.
    EXPECT_EQ(BrisaNet::RegisterProtocols(), static_cast<int>(kGameProtocolFiles.size()));

    // Files outside the table name nothing on the wire.
    EXPECT_EQ(Skarn::AgentHelper::DescIdOf<game::ServerCommandReq>(), -1);
    // An unknown file name gives -1 instead of a failure, so a caller has to check for it before
    // writing the id into a packet.
    EXPECT_EQ(Skarn::RealtimeProtocols::ProtocolIdOf("Result.proto"), -1);
}

// The values are spelled out rather than taken from a shared constant, so changing a connector
// setting has to be a deliberate edit in two places.
TEST_F(BrisaNetTest, ConnectorRunsWithTheGameSettings) {
    const auto& config = net->GetConnector().config();
    EXPECT_EQ(config.pingInterval, 3);
    EXPECT_EQ(config.pingDisconnectCount, 5);
    EXPECT_EQ(config.defaultReqestTimeout, 20);
    EXPECT_EQ(config.defaultRetryCount, 2);
    EXPECT_EQ(config.autoReconnectCount, 0);
    EXPECT_EQ(config.autoReconnectDelay, 0);
    EXPECT_EQ(config.autoReconnectTimeout, 15);
    EXPECT_TRUE(config.flushOnAutoReconnect);
}

TEST_F(BrisaNetTest, AuthenticatesWithTheTokenInThePayloadAndLogsTheGameUserIn) {
    // Settings and the scripted login must be in place before LogIn(), which runs the whole chain
    // and builds the authentication request from them. SetUp() has just reset the configuration,
    // so no other password is left over.
    ASSERT_TRUE(Configuration::LoadSettings(R"({"sessionPassword":"word-42"})").settings);
    script.login.set_userno(77);
    LogIn();
    ASSERT_EQ(socket->Connects().size(), 1u);
    // LogIn() configures "game.example.test:7001" as one string; the socket must get it split into
    // host and numeric port.
    EXPECT_EQ(socket->Connects()[0].ip, "game.example.test");
    EXPECT_EQ(socket->Connects()[0].port, 7001);

    const auto auths = SentOf<wire::AuthenticationReq>();
    ASSERT_EQ(auths.size(), 1u);
    const auto auth = BodyOf<wire::AuthenticationReq>(auths[0]);
    EXPECT_EQ(auth.account_id(), "baas-1");
    EXPECT_EQ(auth.password(), "word-42");
    // The password field holds the configured word, while the account's token travels as a game
    // message inside the payload. The two must not change places.
    ASSERT_EQ(auth.payload_size(), 1);
    game::SessionAuthenticateReq token;
    ASSERT_TRUE(token.ParseFromString(auth.payload(0).data()));
    EXPECT_EQ(token.idtoken(), "id-token-XYZ");

    const auto logins = SentOf<wire::LoginReq>();
    // The game login is a second request with its own payload. Exactly one is expected, since a
    // repeat would log the same user in twice.
    ASSERT_EQ(logins.size(), 1u);
    const auto login = BodyOf<wire::LoginReq>(logins[0]);
    EXPECT_EQ(login.user_type(), "BrisaUserType");
    ASSERT_EQ(login.payload_size(), 1);
    game::GameLoginReq request;
    ASSERT_TRUE(request.ParseFromString(login.payload(0).data()));
    EXPECT_EQ(request.baasuserid(), "baas-1");
    EXPECT_EQ(request.appstore(), "market");
    // 5 and 2 are the last two values of the fixture's account, in that order, so swapping total
    // and free diamonds on the way shows up here.
    EXPECT_EQ(request.totaldiamonds(), 5);
    EXPECT_EQ(request.freediamonds(), 2);
    EXPECT_EQ(request.userlanguage(), "en");

    // The login answer takes two roads: once to the handleLoginResponse service, and into User(),
    // where later code reads it as the login in force.
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled[0].userno(), 77);
    ASSERT_TRUE(net->User().LoginMsg());
    EXPECT_EQ(net->User().LoginMsg()->userno(), 77);
}

TEST_F(BrisaNetTest, ConnectWhileConnectedSucceedsWithoutASecondSocket) {
    LogIn();
    std::vector<ResultCodeConnect> results;
    // Host and port differ from those LogIn() used, so opening a connection to them would raise
    // the socket count checked at the end.
    net->SessionConnect("other.example.test", 1, [&](ResultCodeConnect r) { results.push_back(r); });
    // The answer waits for the next pump even when nothing has to be done. Callers may rely on
    // their callback not running before SessionConnect returns.
    EXPECT_TRUE(results.empty()) << "called back inside the call";
    Pump();
    EXPECT_EQ(results, std::vector<ResultCodeConnect>{ResultCodeConnect::CONNECT_SUCCESS});
    EXPECT_EQ(socketsMade, 1);
}

TEST_F(BrisaNetTest, TheAddressComesOnlyFromTheConfiguration) {
    // The development server of the settings is no fallback, and nothing
    // else supplies an address.
    ASSERT_TRUE(Configuration::LoadSettings(R"({"defaultGameServerAddress":"dev.example.test"})").settings);
    int calls = 0;
    // Starts true so that a callback reporting either answer, and a callback that never ran, both
    // leave the expectation of false unmet.
    bool answered = true;
    net->SessionLoginWithGameLogin("baas-1", "id-token-XYZ", [&](const auto& auth, const auto& login) {
        ++calls;
        answered = auth || login;
    });
    // The second pump is there to catch a repeated answer: the count must still be 1 after it.
    Pump();
    Pump();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(answered);
    // Without a configured address the chain ends before makeSocket is called, even though the
    // settings name a server.
    EXPECT_EQ(socketsMade, 0);
}

TEST_F(BrisaNetTest, AFailedConnectionEndsTheChainWithNeitherAnswer) {
    ASSERT_EQ(Configuration::SetGameServerAddress("game.example.test"), Configuration::AddressResult::Set);
    int calls = 0;
    bool answered = true;
    net->SessionLoginWithGameLogin("baas-1", "t", [&](const auto& auth, const auto& login) {
        ++calls;
        answered = auth || login;
    });
    Pump();
    // The socket is made during the pump, not inside the login call, so the pointer has to be
    // checked before its connects are read.
    ASSERT_TRUE(socket);
    // The address was set without a port, and the configuration's default port fills it in.
    EXPECT_EQ(socket->Connects()[0].port, Configuration::DefaultGameServerPort);
    // The socket closes without ever having raised its connected event, which is what makes this a
    // failed connection rather than a lost one.
    socket->RaiseClosed();
    ASSERT_TRUE(ServeUntil([&] { return calls > 0; }));
    EXPECT_FALSE(answered);
}

TEST_F(BrisaNetTest, ALoggedInSessionAnswersWithTheLoginInForce) {
    script.login.set_userno(5);
    LogIn();
    // LogIn() already wrote its frames to this socket, so the test compares against a count taken
    // now instead of expecting zero.
    const std::size_t framesBefore = Sent().size();
    std::optional<std::int64_t> userNo;
    net->SessionLoginWithGameLogin("baas-1", "id-token-XYZ", [&](const auto& auth, const auto& login) {
        if (auth && login) userNo = login->userno();
    });
    Pump();
    Pump();
    // An optional without a value is not equal to 5, so this also fails when the callback did not
    // run or lacked one of the two answers.
    EXPECT_EQ(userNo, 5);
    EXPECT_EQ(Sent().size(), framesBefore) << "a logged-in session sent something";
}

TEST_F(BrisaNetTest, AnAuthenticatedSessionWithoutLoginIsAuthenticatedAgain) {
    ASSERT_EQ(Configuration::SetGameServerAddress("game.example.test"), Configuration::AddressResult::Set);
    // The first login is refused by the realtime login: authenticated, not
    // logged in.
    int ends = 0;
    auto chain = [&](const auto&, const auto&) { ++ends; };
    wire::LoginRes refused;
    // The script leaves the login request open, so that the test can write the refusal itself
    // further down.
    script.answerLogin = false;
    net->SessionLoginWithGameLogin("baas-1", "t", chain);
    Pump();
    socket->RaiseConnected();
    ASSERT_TRUE(ServeUntil([&] { return !SentOf<wire::LoginReq>().empty(); }));
    // Serve() works on a snapshot of the frames, so a login request written in reaction to its own
    // reply is not counted yet. Without this line it would be answered as soon as answerLogin is
    // true again.
    served = Sent().size();
    refused.set_result_code(wire::LOGIN_FAIL_CONTENT);
    refused.set_service_id(kGameServiceId);
    Reply(SentOf<wire::LoginReq>()[0], refused);
    ASSERT_TRUE(ServeUntil([&] { return ends == 1; }));
    // A refused login leaves the session between two states, authenticated but not logged in, and
    // the second call has to start from there.
    ASSERT_TRUE(net->IsAuthenticated());
    ASSERT_FALSE(net->IsSessionLoggedIn());

    script.answerLogin = true;
    net->SessionLoginWithGameLogin("baas-1", "t", chain);
    // RaiseConnected is not repeated: the connection of the first attempt is still up, and only
    // the requests are sent again.
    ASSERT_TRUE(ServeUntil([&] { return ends == 2; }));
    // Two requests mean that the chain starts over with the authentication rather than sending
    // just the missing login.
    EXPECT_EQ(SentOf<wire::AuthenticationReq>().size(), 2u);
    EXPECT_TRUE(net->IsSessionLoggedIn());
}

TEST_F(BrisaNetTest, ALoginAskedWhileTheSameIsOnItsWayJoinsItAndBothCallersGetItsAnswer) {
    ASSERT_EQ(Configuration::SetGameServerAddress("game.example.test"), Configuration::AddressResult::Set);
    script.login.set_userno(8);
    std::vector<std::optional<std::int64_t>> answers;
    auto caller = [&](const auto& auth, const auto& login) {
        // A caller that got only one of the two answers is recorded as an empty entry, so it
        // cannot be taken for a success.
        answers.push_back(auth && login ? std::optional<std::int64_t>(login->userno()) : std::nullopt);
    };
    net->SessionLoginWithGameLogin("baas-1", "t", caller);
    Pump();
    socket->RaiseConnected();
    // Stops as soon as the authentication request has been written, which puts the second call in
    // the middle of the first chain.
    ASSERT_TRUE(ServeUntil([&] { return !SentOf<wire::AuthenticationReq>().empty(); }));
    // The game restarts meanwhile and its login scene asks for the same login.
    net->SessionLoginWithGameLogin("baas-1", "t", caller);
    ASSERT_TRUE(ServeUntil([&] { return answers.size() == 2; }));
    // Both callers see user number 8 from the one login answer. The order of the callers cannot be
    // told from two equal values.
    EXPECT_EQ(answers, (std::vector<std::optional<std::int64_t>>{8, 8}));
    EXPECT_EQ(SentOf<wire::AuthenticationReq>().size(), 1u) << "a second authentication was sent";
    EXPECT_EQ(SentOf<wire::LoginReq>().size(), 1u);
    EXPECT_EQ(socketsMade, 1);
}

TEST_F(BrisaNetTest, AnAuthenticationThatExpiresEndsTheChain) {
    ASSERT_EQ(Configuration::SetGameServerAddress("game.example.test"), Configuration::AddressResult::Set);
    // The script stays silent on authentication, so only the request's own expiry can end the
    // chain.
    script.answerAuthentication = false;
    int ends = 0;
    net->SessionLoginWithGameLogin("baas-1", "t", [&](const auto& auth, const auto& login) {
        EXPECT_FALSE(auth || login);
        ++ends;
    });
    Pump();
    socket->RaiseConnected();
    // Time has to pass by hand for a request to expire; ServeUntil() would not do, as its pumps
    // advance the clock by zero. The bound of 90 one-second frames exceeds the configured request
    // timeout of 20 and stops the loop if the chain never ends.
    for (int second = 0; second < 90 && ends == 0; ++second) {
        Advance(1.0);
        Serve();
    }
    EXPECT_EQ(ends, 1);
}

TEST_F(BrisaNetTest, DisconnectCodes) {
    // As the library hands payloads over: each packet named by its ids.
    auto payloadWith = [](const google::protobuf::Message& message) {
        Skarn::Payload payload;
        payload.add(Skarn::Packet(Skarn::RealtimeProtocols::ProtocolIdOf(message.GetDescriptor()),
                                  Skarn::RealtimeProtocols::MessageIndexOf(message.GetDescriptor()),
                                  message.SerializeAsString()));
        return payload;
    };
    game::NetworkSigS signal;
    signal.set_error(game::DUPLICATED_LOGIN);
    Skarn::Payload garbage;
    garbage.add(Skarn::Packet(Skarn::AgentHelper::DescIdOf<game::NetworkSigS>(),
                              Skarn::AgentHelper::MsgIndexOf<game::NetworkSigS>(), std::string("\xff\xff", 2)));
    // Taking the payload by value lets {} below stand for a close that came with no payload.
    auto codeOf = [](bool force, Skarn::Payload payload) { return ForcedCloseErrorCode(force, payload); };
    // The same signal gives two results: without the force flag the payload is not consulted, with
    // it the signal's error is used. The remaining rows are forced closes whose payload is empty,
    // of another type or unreadable, and they fall back to NETWORK_ERROR.
    EXPECT_EQ(codeOf(false, payloadWith(signal)), game::NETWORK_ERROR);
    EXPECT_EQ(codeOf(true, payloadWith(signal)), game::DUPLICATED_LOGIN);
    EXPECT_EQ(codeOf(true, {}), game::NETWORK_ERROR);
    EXPECT_EQ(codeOf(true, payloadWith(game::GameLoginReq())), game::NETWORK_ERROR);
    EXPECT_EQ(codeOf(true, garbage), game::NETWORK_ERROR);
}

TEST_F(BrisaNetTest, LostAndForcedClosesReachRecoveryWithTheirCodes) {
    LogIn();
    socket->RaiseClosed();
    // The close is reported to recovery from the pump, with force false because the socket closed
    // without a notice from the server.
    Pump();
    ASSERT_EQ(disconnects.size(), 1u);
    EXPECT_EQ(disconnects[0], std::make_pair(game::NETWORK_ERROR, false));

    LogIn();
    game::NetworkSigS signal;
    signal.set_error(game::DUPLICATED_LOGIN);
    wire::ForceCloseNoti notice;
    *notice.add_payload() = LoopbackFramePeer::PayloadFor(signal);
    // The notice is a push, so it carries sequence 0 instead of the number of a request.
    ServerSends(notice, 0, -1);
    Pump();
    ASSERT_EQ(disconnects.size(), 2u);
    // The pair shows that both parts get through: the code read from the notice's payload and the
    // force flag.
    EXPECT_EQ(disconnects[1], std::make_pair(game::DUPLICATED_LOGIN, true));
}

// One row of the reconnect table. authError goes into the script's authentication answer,
// loginAnswer decides whether the login reply carries the game's message, and expected is the code
// recovery must hear.
struct ReconnectCase {
    const char* name;
    game::ErrorCode authError;
    bool loginAnswer;
    game::ErrorCode expected;
    // Makes the test framework print the row by name instead of dumping its bytes.
    friend void PrintTo(const ReconnectCase& row, std::ostream* os) { *os << row.name; }
};

class BrisaNetReconnectTest : public BrisaNetFixture, public ::testing::WithParamInterface<ReconnectCase> {};

TEST_P(BrisaNetReconnectTest, ResultCode) {
    const ReconnectCase& c = GetParam();
    ASSERT_EQ(Configuration::SetGameServerAddress("game.example.test"), Configuration::AddressResult::Set);
    script.authError = c.authError;
    // The login reply is written by hand below, since the row decides whether it has a payload.
    script.answerLogin = false;
    // Starts true so that a successful reconnect, which clears it, can be told from a failed one,
    // which leaves it set.
    net->IsShowNetworkRetry.SetValue(true);
    std::vector<game::ErrorCode> results;
    net->Reconnect([&](game::ErrorCode code) { results.push_back(code); });
    Pump();
    socket->RaiseConnected();
    // A login request goes out in each row of this table, also in "TokenRefused": there the
    // authentication answer carries a game error, and the chain still continues to the login.
    ASSERT_TRUE(ServeUntil([&] { return !SentOf<wire::LoginReq>().empty(); }));
    // Marks the login request as dealt with, so Serve() does not offer it to the script while the
    // test answers it.
    served = Sent().size();
    wire::LoginRes res;
    res.set_service_id(kGameServiceId);
    if (c.loginAnswer) *res.add_payload() = LoopbackFramePeer::PayloadFor(script.login);
    Reply(SentOf<wire::LoginReq>()[0], res);
    ASSERT_TRUE(ServeUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<game::ErrorCode>{c.expected});
    const bool ok = c.expected == game::NONE;
    // The clock is synchronised once after success and not at all after a failure.
    EXPECT_EQ(clockSyncs, ok ? 1 : 0);
    EXPECT_EQ(net->IsShowNetworkRetry.Value(), !ok);
    // The indicator is hidden only for INVALID_LOGIN_RESPONSE. "NoLoginAnswer" fails too, yet
    // leaves it up.
    EXPECT_EQ(ui.indicatorHides, c.expected == game::INVALID_LOGIN_RESPONSE ? 1 : 0);
}

// "NoLoginAnswer" replies without a payload and gives SESSION_AUTHENTICATION_ERROR. "TokenRefused"
// has its login payload and still fails, because the game error of the authentication decides.
INSTANTIATE_TEST_SUITE_P(Codes, BrisaNetReconnectTest,
                         ::testing::Values(ReconnectCase{"Done", game::NONE, true, game::NONE},
                                           ReconnectCase{"NoLoginAnswer", game::NONE, false,
                                                         game::SESSION_AUTHENTICATION_ERROR},
                                           ReconnectCase{"TokenRefused", game::NOT_ALLOWED_USER, true,
                                                         game::INVALID_LOGIN_RESPONSE}),
                         [](const auto& info) { return std::string(info.param.name); });

// A reconnect whose authentication is refused, whatever the result: no
// game login goes out on the unauthenticated session and recovery hears
// 3018 (an answer is missing), as the login road's box says.
class BrisaNetRefusedReconnectTest : public BrisaNetFixture,
                                     public ::testing::WithParamInterface<wire::ResultCodeAuth> {};

TEST_P(BrisaNetRefusedReconnectTest, Gets3018AndSendsNoLogin) {
    ASSERT_EQ(Configuration::SetGameServerAddress("game.example.test"), Configuration::AddressResult::Set);
    // This sets the result of the authentication itself, unlike authError in the table above,
    // which lets the chain go on to the login.
    script.authResult = GetParam();
    net->IsShowNetworkRetry.SetValue(true);
    std::vector<game::ErrorCode> results;
    net->Reconnect([&](game::ErrorCode code) { results.push_back(code); });
    Pump();
    socket->RaiseConnected();
    ASSERT_TRUE(ServeUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<game::ErrorCode>{game::SESSION_AUTHENTICATION_ERROR});
    // A refusal is final for this attempt: one request, no repeat, and the retry flag stays set
    // for recovery.
    EXPECT_EQ(SentOf<wire::AuthenticationReq>().size(), 1u);
    EXPECT_TRUE(SentOf<wire::LoginReq>().empty());
    EXPECT_EQ(clockSyncs, 0);
    EXPECT_TRUE(net->IsShowNetworkRetry.Value());
}

// The generated names need letters or digits only, so the numeric result is appended to a word.
INSTANTIATE_TEST_SUITE_P(Results, BrisaNetRefusedReconnectTest,
                         ::testing::Values(wire::AUTH_FAIL_CONTENT, wire::AUTH_FAIL_MAINTENANCE),
                         [](const auto& info) { return "Result" + std::to_string(static_cast<int>(info.param)); });

TEST_F(BrisaNetTest, LogoutDisconnectsAndForgetsTheUserAgent) {
    LogIn();
    std::vector<int> results;
    net->SessionLogout([&](Skarn::User::UserAgent&, Skarn::Defines::ResultCodeLogout r, bool, const Skarn::Payload&) {
        results.push_back(static_cast<int>(r));
    });
    // The user agent is dropped inside the call, before the server has answered, so code running
    // in between must cope with null.
    EXPECT_EQ(net->User().UserAgent(), nullptr);
    ASSERT_TRUE(ServeUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<int>{0});
    // One more pump after the callback lets the disconnect that follows the logout take effect.
    Pump();
    EXPECT_FALSE(net->IsConnected());
    EXPECT_EQ(SentOf<wire::LogoutReq>().size(), 1u);
}

TEST_F(BrisaNetTest, LeaveRoomWaitsForTheLoginAndEndsOnTheFirstAnswer) {
    std::vector<int> ends;
    net->LeaveRoom([&](Skarn::Defines::ResultCodeLeaveRoom r) { ends.push_back(static_cast<int>(r)); });
    // Disconnected: waits without counting attempts, however long.
    for (int i = 0; i < 30; ++i) Advance(1.0);
    // 30 seconds is about twice the time after which the next test sees the task give up, so
    // waiting for a connection cannot be counting as attempts.
    EXPECT_TRUE(net->IsLeavingRoom());
    EXPECT_TRUE(ui.boxes.empty());
    LogIn();
    ASSERT_TRUE(ServeUntil([&] { return !SentOf<wire::LeaveRoomReq>().empty(); }));
    // Keeps the script away from this request; the test answers it itself after a delay.
    served = Sent().size();
    // Two seconds fall within the first wait, so the answer arrives before a second attempt is
    // due.
    Advance(2.0);
    Reply(SentOf<wire::LeaveRoomReq>()[0], wire::LeaveRoomRes());
    Pump();
    EXPECT_EQ(ends, std::vector<int>{0});
    EXPECT_EQ(ui.indicatorHides, 1);
    // 80 quarters are 20 seconds, longer than the roughly 15 a failing task needs. An attempt left
    // running would show a box or a second request by then.
    for (int i = 0; i < 80; ++i) {
        Advance(0.25);
        Serve();
    }
    EXPECT_FALSE(net->IsLeavingRoom());
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(SentOf<wire::LeaveRoomReq>().size(), 1u);
}

TEST_F(BrisaNetTest, LeaveRoomGivesUpAfterThreeAttemptsAndReturnsToTheLobby) {
    int lobby = 0;
    BrisaNetServices services = Services();
    services.returnToLobby = [&] { ++lobby; };
    // Services() supplies no socket maker, and SetServices() replaces the set given in SetUp(), so
    // it has to be supplied again before LogIn() opens a connection.
    services.makeSocket = [this](Skarn::Socket::CurrentSocketEvents events) {
        socket = std::make_shared<Skarn::Socket::SkarnRecordingSocket>(std::move(events));
        return socket;
    };
    net->SetServices(std::move(services));
    LogIn();
    std::vector<int> ends;
    net->LeaveRoom([&](Skarn::Defines::ResultCodeLeaveRoom r) { ends.push_back(static_cast<int>(r)); });
    // 59 quarters are 14.75 seconds, just short of the end of the third wait. Small steps keep the
    // clock from jumping over a whole attempt.
    for (int quarter = 0; quarter < 59; ++quarter) {
        Advance(0.25);
        Serve();
    }
    EXPECT_TRUE(ui.boxes.empty()) << "gave up before the third wait ended";
    // At most one more second, to 15.75 in total, and the loop stops at the first box so that a
    // later one cannot hide the moment.
    for (int quarter = 0; quarter < 4 && ui.boxes.empty(); ++quarter) {
        Advance(0.25);
        Serve();
    }
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].code, game::TIMEOUT);
    EXPECT_EQ(ui.boxes[0].depth, 55);
    // Giving up opens the box but does not call the caller back; the callback stays filed for a
    // late answer.
    EXPECT_TRUE(ends.empty());

    // The first answer, even a late one to the first attempt, is taken once;
    // nothing after it is.
    const auto leaves = SentOf<wire::LeaveRoomReq>();
    // At least one request is needed to answer below. The number of frames actually written is not
    // pinned to the number of attempts.
    ASSERT_GE(leaves.size(), 1u);
    Reply(leaves[0], wire::LeaveRoomRes());
    Pump();
    EXPECT_EQ(ends.size(), 1u);
    Reply(leaves[0], wire::LeaveRoomRes());
    Pump();
    EXPECT_EQ(ends.size(), 1u);

    // The way back to the lobby hangs on the player closing the box with OK.
    ASSERT_TRUE(ui.Close(0, SessionBoxResult::OK));
    EXPECT_EQ(lobby, 1);
}

TEST_F(BrisaNetTest, DownloadsATextureAndAnswersAFailureWithAnEmptyOne) {
    // The image cache is not part of what the fixture resets, so it is emptied here and again at
    // the end to keep tests independent.
    RemoteRawImageCache::ResetForTests();
    auto http = std::make_shared<platform::RecordingHttpClient>();
    platform::SetHttpClient(http);
    std::vector<std::pair<int, int>> got;
    auto keep = [&](engine::Texture t) { got.push_back({t.width(), t.height()}); };
    net->DownloadTexture("https://cdn.example.test/banner.png", keep);
    // The test never answers this plain http address, yet its callback is expected to get a
    // texture.
    net->DownloadTexture("http://cdn.example.test/plain.png", keep);
    EXPECT_TRUE(got.empty()) << "answered inside the call";
    ASSERT_TRUE(http->Answer("https://cdn.example.test/banner.png", platform::HttpReply::Ok(PngBytes(32, 16))));
    // The answer needs both sides to run: the client's poll delivers the reply, and engine frames
    // carry the request and the texture onward.
    for (int i = 0; i < 3; ++i) {
        Pump();
        http->Poll();
    }
    Pump();
    // The failed download comes first although it was asked for second. Its texture is 0 by 0, so
    // callers recognise failure by size and are still called.
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{0, 0}, {32, 16}}));
    platform::SetHttpClient(nullptr);
    RemoteRawImageCache::ResetForTests();
}

TEST_F(BrisaNetTest, DisablingTheObjectClosesTheConnection) {
    LogIn();
    ASSERT_EQ(socket->CloseCount(), 0);
    net->SetEnabled(false);
    // The close happens inside SetEnabled, with no pump in between.
    EXPECT_EQ(socket->CloseCount(), 1);
    EXPECT_FALSE(net->IsConnected());
}

TEST_F(BrisaNetTest, LogoutAfterALostConnectionAnswersAtTheNextPump) {
    LogIn();
    socket->RaiseClosed();
    // Lets the facade notice the lost connection before the logout is asked for.
    Pump();
    std::vector<int> results;
    net->SessionLogout([&](Skarn::User::UserAgent&, Skarn::Defines::ResultCodeLogout r, bool, const Skarn::Payload&) {
        results.push_back(static_cast<int>(r));
    });
    EXPECT_TRUE(results.empty()) << "answered inside the call";
    Pump();
    // The logout reports 0 as it does on a live connection, though nothing could be sent, so
    // callers need no separate path for a dead session.
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_TRUE(SentOf<wire::LogoutReq>().empty());
}

}  // namespace
}  // namespace tavor::test
