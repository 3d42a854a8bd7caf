// The development server's versus match, over two real realtime clients on
// loopback TLS: pairing, the ready handshake, the relay of board reports,
// the snapshot asks, every kind of end and the final snapshot round; the
// attacks, regeneration lines, skills and their ends, the skill reports, and
// a dropped player's return (the continue) or its loss past its time.
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Multi.pb.h"
#include "User.pb.h"
#include "engine/Time.h"
#include "proto/messages/GameProtocolFiles.h"
#include "realtime/Connector.h"
#include "realtime/agents/AgentHelper.h"
#include "realtime/agents/UserAgentFixture.h"
#include "realtime/socket/SkarnTcpSocket.h"
#include "realtime/wire/PayloadHelper.h"
#include "rules/map/MapInfoParser.h"
#include "support/DevGameServer.h"
#include "support/TestPaths.h"

namespace tavor::test {
namespace {

namespace fs = std::filesystem;
using Skarn::AgentHelper;

// The same constant goes into the server's options and into each client's authentication, so the
// two sides cannot drift apart.
constexpr const char* kVersusPassword = "versus-word";
// First reading of the server's clock. Tests only add to it, so a period such as 3000 ms is
// reached by exact steps and never by waiting.
constexpr std::int64_t kStartMs = 1767225600000;

// One player: a connector with its own TLS socket and the game's user
// agent, recording every versus push it gets.
class VersusClient {
public:
    // Everything is hooked up in the constructor, before LogIn opens a connection, so a push
    // cannot arrive ahead of its listener. The clock is handed to the connector, which is the
    // first member and so exists before the body runs.
    explicit VersusClient(std::function<double()> clock) : connector(Config(), std::move(clock)) {
        agent = &connector.CreateUserAgent<Skarn::User::UserAgent>("game", "");
        // The registration is a member declared after the listener, so on destruction it goes
        // first, while the listener it refers to still exists.
        listening = agent->AddUserListener(listener);
        // A push type missing from this list never enters `pushes`: Got<T>() would stay empty
        // whatever the server sent, and a test that expects no push would pass for nothing. Add a
        // type here before asserting on it.
        Listen<devgame::UserMatchingRes>();
        Listen<devgame::MultiGameUserReadySigS>();
        Listen<devgame::GameStartSig>();
        Listen<devgame::MultiGameBroadCastSigS>();
        Listen<devgame::MultiGameBlockDropMsgS1_2>();
        Listen<devgame::MultiGameBreakBlockSigS>();
        Listen<devgame::MultiGameClientBlockMapMsgS>();
        Listen<devgame::MultiGameEndSigS>();
        Listen<devgame::MultiGameNewLineSigS>();
        Listen<devgame::newLinesGuideSigS>();
        Listen<devgame::SkillActiveSigS>();
        Listen<devgame::SkillEndSigS>();
        Listen<devgame::MultiGameSkillSigS1_3_5>();
        Listen<devgame::MultiGameRegenMapAlertS>();
        Listen<devgame::MultiGameContinueRes1_2>();
        Listen<devgame::MultiGameUserDisconnectSigS>();
    }

    // Static because it supplies the argument of the first member's initializer, when no other
    // member has been built yet.
    static Skarn::ConnectorConfig Config() {
        Skarn::ConnectorConfig config;
        config.pingInterval = 0;
        config.defaultReqestTimeout = 20;
        config.defaultRetryCount = 2;
        return config;
    }

    // One step of the client: process what is pending, then wait briefly on the socket. The short
    // wait keeps PumpUntil from spinning while leaving the other clients their turn soon after.
    void Pump() {
        connector.Update();
        connector.core().communicator().WaitForSocketEvents(std::chrono::milliseconds(5));
    }

    template <typename T>
    std::vector<T> Got() const {
        // Returns copies in order of arrival. The vector is a temporary at most call sites, so an
        // element kept past the statement must be copied, as in `const auto x =
        // c.Got<T>().front()`; a reference bound to it would dangle.
        std::vector<T> out;
        for (const auto& message : pushes) {
            // A generated message type has a single descriptor, so comparing addresses identifies
            // the type exactly, and that equality is what makes the static_cast valid.
            if (message->GetDescriptor() == T::descriptor()) out.push_back(static_cast<const T&>(*message));
        }
        return out;
    }
    // The names of the pushes received, in order.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& message : pushes) out.push_back(message->GetDescriptor()->name());
        return out;
    }
    void Send(const google::protobuf::Message& message) {
        // ASSERT_TRUE leaves this function alone, not the test that called it. A failed send is
        // recorded with the message's name, and the test then usually stops at its next wait.
        Skarn::Packet packet(message);
        ASSERT_TRUE(agent->Send(packet)) << message.GetDescriptor()->name();
    }
    // A frame named as a T whose body does not parse.
    template <typename T>
    void SendUnreadable() {
        // The ids are those of T, so the frame is routed as a T and fails at the body. Every 0xff
        // byte says that another byte of the number follows, so the first field tag is cut off
        // after three bytes and protobuf refuses it. The length is passed explicitly along with
        // the bytes.
        Skarn::Packet packet(Skarn::RealtimeProtocols::ProtocolIdOf(T::descriptor()),
                             Skarn::RealtimeProtocols::MessageIndexOf(T::descriptor()), std::string("\xff\xff\xff", 3));
        ASSERT_TRUE(agent->Send(packet));
    }

    // Declared first and therefore destroyed last: the agent pointer below comes from this
    // connector, and the listeners are registered on that agent.
    Skarn::Connector connector;
    Skarn::User::UserAgent* agent = nullptr;
    RecordingUserListener listener;
    Skarn::Registration listening;
    // All push types share one list, so order across types is kept as well; Names() relies on that
    // to check that one kind of push came before another.
    std::vector<std::shared_ptr<google::protobuf::Message>> pushes;
    // 0 means that no login answer has been read yet, which is why LogIn waits for another value.
    std::int64_t userNo = 0;
    // The game mode named in the login answer. The rejoin tests read it to learn whether the
    // server still holds a match for the player.
    devgame::GameMode loginMode = devgame::GAME_MODE_NONE;

private:
    template <typename T>
    void Listen() {
        // The callback keeps `this`, so a client must not change its address. The fixture holds
        // clients by unique_ptr for that reason: when its vector grows, only the pointers move.
        AgentHelper::AddListener<T>(*agent, [this](Skarn::Agent&, const T& message) {
            pushes.push_back(std::make_shared<T>(message));
        });
    }
};

// Each test gets its own server, its own server clock and any number of clients, all pumped from
// the test's thread. Time does not pass on the server by itself: a test adds to clockMs and then
// sends something, usually a ping, so that the server has a frame at which to act on the new time.
class DevGameServerVersusTest : public ::testing::Test {
protected:
    // Members are built before this body, so the server already exists here; the protocols are
    // registered before any client is created, since clients come from LogIn.
    DevGameServerVersusTest() { tavor::RegisterGameProtocols(); }
    // Stopping in the body comes before any member is destroyed, so the server is no longer
    // running when the clients and then the clock it reads go away.
    ~DevGameServerVersusTest() override { server.Stop(); }

    // The returned options keep a reference to `clock`, so it must outlive the server built from
    // them. Being atomic, it can be read by the server while the test adds to it.
    static DevGameServerOptions Options(std::atomic<std::int64_t>& clock) {
        DevGameServerOptions options;
        options.sessionPassword = kVersusPassword;
        const auto master = LoadDevMasterData(fs::path(TAVOR_TEST_SOURCE_DIR) / "resources/devserver/master");
        // ASSERT cannot be used in a function that returns a value. A load failure is recorded
        // here, and the test goes on with the default master data plus the two rows added below.
        EXPECT_TRUE(master) << master.Error().Describe();
        if (master) options.master = *master;
        // Here the first doctor's versus skill at rank 3 acts on the
        // opponent: lines pushed in, then a pill lock lasting 5 s.
        auto& skills = *options.master.parts[devgame::SKILL_DATA].mutable_skillbasedata();
        devgame::SkillBaseData lines;
        lines.set_skillno(201);
        lines.set_level(3);
        lines.set_skilltarget(devgame::TARGET_TYPE_OPPONENT);
        lines.set_rewardtype(devgame::M_PEER_REGEN_LINE);
        lines.set_rewardvalue(1);
        // Copied from the first row, so both belong to skill 201 at level 3 with the same target
        // and value. One use of the skill therefore yields two rows, as the rank 3 case in kSkills
        // expects.
        devgame::SkillBaseData lock = lines;
        lock.set_rewardtype(devgame::M_ATTACK_PILL_LOCK);
        // In seconds, whereas the test's clock runs in milliseconds: the skill test looks for no
        // end at 4999 ms and for one at 5000 ms.
        lock.set_rewardtime(5);
        skills[901] = lines;
        skills[902] = lock;
        // Reads the clock anew at every call, so a test's `clockMs += n` is what the server sees
        // next.
        options.clockMilliseconds = [&clock] { return clock.load(); };
        return options;
    }

    // Pumps every client until `done` holds; false after the bound.
    template <typename Done>
    bool PumpUntil(Done done) {
        // The bound is measured on the real steady clock, not on clockMs, so moving the server's
        // time by minutes cannot use it up.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The condition is tested before the deadline and before any pumping: something already
        // true succeeds at once, and a condition with side effects, such as one that sends a ping,
        // runs once per round.
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            // All clients are pumped, not just the one a test is waiting for, because the awaited
            // push may depend on an exchange with another client.
            for (auto& client : clients) client->Pump();
        }
        return true;
    }
    // Pumps a little while for pushes that should not come (each client
    // round-trips a ping first, so anything the server sent before it has
    // arrived).
    void Settle() {
        // Clients are taken in the order they logged in. What `a` sent earlier is handled before
        // its clock request is answered, so a relay to `b` is under way before `b` makes its own
        // request, and has arrived when that one is answered.
        for (auto& client : clients) {
            // A client whose socket was closed stays in the list but could not get an answer, and
            // waiting for one would run into PumpUntil's bound.
            if (!client->connector.IsConnected()) continue;
            // The server's own counter is compared as well as the answer, which shows that the
            // request really went through the server.
            const int before = server.Stats().clockRequests;
            bool answered = false;
            AgentHelper::Request<devgame::ServerClockRes>(
                *client->agent, Skarn::Packet(devgame::ServerClockReq()),
                [&](Skarn::Agent&, const devgame::ServerClockRes*, Skarn::Defines::ErrorCode) { answered = true; });
            ASSERT_TRUE(PumpUntil([&] { return answered; })) << "no clock answer";
            EXPECT_GT(server.Stats().clockRequests, before);
        }
    }

    // A client connected, authenticated and logged in as `account`.
    VersusClient& LogIn(const std::string& account) {
        // Clients are only ever added, and each sits behind its own pointer, so the returned
        // reference and the fixture's `a` and `b` stay valid when a later login grows the vector.
        clients.push_back(std::make_unique<VersusClient>([this] { return time.realtimeSinceStartup(); }));
        VersusClient& client = *clients.back();
        Skarn::Socket::SkarnSocketSettings settings;
        // The server's CA certificate is given to the socket as an extra one, so the TLS handshake
        // can verify what the server presents without anything installed on the machine.
        settings.extraCaPem = server.CaCertificatePem();
        auto tls = std::make_shared<Skarn::Socket::SkarnTcpSecureSocket>(client.connector.CurrentSocketEvents(), settings);
        bool connected = false;
        // The callbacks record that an answer came and do not look at its result code. A refusal
        // is caught by the last wait, which needs the agent logged in and a user number.
        EXPECT_TRUE(client.connector.GetSessionAgent().Connect(
            "localhost", server.Port(), tls,
            [&](Skarn::Session::SessionAgent&, Skarn::Defines::ResultCodeConnect) { connected = true; }));
        EXPECT_TRUE(PumpUntil([&] { return connected; })) << "no connect";
        devgame::SessionAuthenticateReq token;
        // Token, device and account all derive from one name, so a second login with the same name
        // is the same player on a new connection. The self-pairing and rejoin tests depend on
        // that.
        token.set_idtoken("token-" + account);
        bool authenticated = false;
        client.connector.GetSessionAgent().Authenticate(
            "device-" + account, account, kVersusPassword, Skarn::Payload().add(Skarn::Packet(token)),
            [&](Skarn::Session::SessionAgent&, Skarn::Defines::ResultCodeAuth, const auto&, const std::string&,
                const Skarn::Payload&) { authenticated = true; });
        EXPECT_TRUE(PumpUntil([&] { return authenticated; })) << "no authentication";
        EXPECT_TRUE(client.agent->Login(
            "BrisaUserType", "", Skarn::Payload().add(Skarn::Packet(devgame::GameLoginReq())),
            [&client](Skarn::User::UserAgent&, Skarn::Defines::ResultCodeLogin, const std::string&, const std::string&,
                      const std::string&, const Skarn::Payload& payload, bool, const std::string&,
                      const Skarn::Payload&) {
                Skarn::Payload copy = payload;
                // The user number and game mode come from the game's own message inside the login
                // payload, not from the arguments of the callback. If that message is absent,
                // userNo stays 0 and the wait below fails.
                if (const auto login = Skarn::PayloadHelper::GetMessage<devgame::GameLoginRes>(copy)) {
                    client.userNo = login->userno();
                    client.loginMode = login->gamemode();
                }
            }));
        // Both conditions are needed: the agent's state says that the login went through, the
        // number says that the answer was read.
        EXPECT_TRUE(PumpUntil([&] { return client.agent->IsLoggedIn() && client.userNo != 0; })) << "no login";
        return client;
    }

    // This only starts the search. The pairing comes later as a UserMatchingRes push, which is
    // what Matched looks for.
    void Matchmake(VersusClient& client) { ASSERT_TRUE(client.agent->MatchUserStart("multi")); }
    static bool Matched(const VersusClient& client) { return !client.Got<devgame::UserMatchingRes>().empty(); }

    // Two players logged in and paired.
    void PairBoth() {
        // `a` logs in and searches first. Both must hold the matching result before this returns,
        // because the ready handshake that follows belongs to a match already made.
        a = &LogIn("acc-a");
        b = &LogIn("acc-b");
        Matchmake(*a);
        Matchmake(*b);
        ASSERT_TRUE(PumpUntil([&] { return Matched(*a) && Matched(*b); })) << "not paired";
    }
    // Two players paired, both ready and the match started.
    void StartMatch() {
        // A failed assertion inside PairBoth ends PairBoth only; without this wrapper the
        // handshake would go on with players who were never paired.
        ASSERT_NO_FATAL_FAILURE(PairBoth());
        devgame::MultiGameUserReadySigC ready;
        ready.set_gamemode(devgame::GAME_MODE_MULTI);
        a->Send(ready);
        b->Send(ready);
        // The start is awaited on both sides, so a test's first report cannot reach the server
        // while the match is still in the handshake. The clock does not move here: a match starts
        // at kStartMs, and test periods count from there.
        ASSERT_TRUE(PumpUntil([&] {
            return !a->Got<devgame::GameStartSig>().empty() && !b->Got<devgame::GameStartSig>().empty();
        })) << "no start";
    }
    // `removed` and `combo` feed the gauges, and `left` is the sender's own count of viruses still
    // on its board; 0 means that the board is cleared and ends the match. The single cell is
    // filler so that the relayed list is not empty.
    static devgame::MultiGameBreakBlockSigC Break(std::int32_t removed, std::int32_t combo, std::int32_t left) {
        devgame::MultiGameBreakBlockSigC sig;
        sig.set_removeviruscount(removed);
        sig.set_combocount(combo);
        sig.set_totalviruscount(left);
        devgame::BlockInfo* cell = sig.add_blocklist();
        cell->set_posx(1);
        cell->set_posy(10);
        cell->set_blocktype(devgame::BLOCK_TYPE_VIRUS);
        return sig;
    }
    // Empty while no end has come, so it doubles as a wait condition. The count is checked on
    // every call: a second end push fails whichever test sees it.
    std::optional<devgame::MultiGameEndSigS> EndOf(const VersusClient& client) {
        const auto ends = client.Got<devgame::MultiGameEndSigS>();
        if (ends.empty()) return std::nullopt;
        EXPECT_EQ(ends.size(), 1u);
        return ends.front();
    }
    // The result points into `end` and lives no longer than it. Null means that the player has no
    // entry; entries are looked up by user number, so their order in the message does not matter.
    static const devgame::MatchingEndInfo* EntryOf(const devgame::MultiGameEndSigS& end, std::int64_t userNo) {
        for (const auto& entry : end.endresult()) {
            if (entry.userno() == userNo) return &entry;
        }
        return nullptr;
    }

    // Drives the clients' connectors alone; the server runs on clockMs.
    engine::Time time;
    // Must stay above `server`, whose options hold a reference to it: members are built in this
    // order and destroyed in reverse.
    std::atomic<std::int64_t> clockMs{kStartMs};
    DevGameServer server{Options(clockMs)};
    // Closed clients are kept here until the test ends, and a returning player is added as a
    // further client.
    std::vector<std::unique_ptr<VersusClient>> clients;
    // Pointers into `clients`, not owners. After a rejoin `b` still means the old, closed client;
    // its userNo remains good, while pushes arrive at the new one.
    VersusClient* a = nullptr;
    VersusClient* b = nullptr;
};

TEST_F(DevGameServerVersusTest, TwoMatchmakersArePairedWithBothCardsAndTheVersusMap) {
    a = &LogIn("acc-a");
    b = &LogIn("acc-b");
    Matchmake(*a);
    Matchmake(*b);
    ASSERT_TRUE(PumpUntil([&] { return Matched(*a) && Matched(*b); })) << "not paired";
    // The room event and the matching push are separate messages, so having one does not imply the
    // other; the comparison below needs both.
    ASSERT_TRUE(PumpUntil([&] { return !a->listener.events.empty() && !b->listener.events.empty(); }));

    // One room for both, its done before the cards.
    const auto doneOf = [](const VersusClient& c) {
        // Gives an empty string when there is no such event. The substr below is then also empty
        // and fails the comparison instead of throwing.
        for (const auto& event : c.listener.events) {
            if (event.rfind("matchDone|", 0) == 0) return event;
        }
        return std::string();
    };
    EXPECT_EQ(doneOf(*a).substr(0, 16), "matchDone|0|true");
    // The first 16 characters, "matchDone|0|true", show success; comparing the whole text shows
    // that the remainder matches for both players too.
    EXPECT_EQ(doneOf(*a), doneOf(*b));
    const auto matching = a->Got<devgame::UserMatchingRes>().front();
    // Compared field by field and not as bytes, since protobuf does not promise an order for map
    // entries when it serializes them.
    EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(matching, b->Got<devgame::UserMatchingRes>().front()))
        << "the two players got different cards or maps";
    ASSERT_EQ(matching.matchingusermap_size(), 2);
    for (const VersusClient* c : {a, b}) {
        ASSERT_TRUE(matching.matchingusermap().contains(c->userNo)) << c->userNo;
        const devgame::MatchingInfo& card = matching.matchingusermap().at(c->userNo);
        EXPECT_EQ(card.userno(), c->userNo);
        EXPECT_EQ(card.nickname(), "Player" + std::to_string(c->userNo));
        ASSERT_EQ(card.characterdata_size(), 3);
        EXPECT_EQ(card.characterdata(0).charactercode(), devgame::CHARACTER_CODE_DR_01);
        EXPECT_EQ(card.characterdata(1).charactercode(), devgame::CHARACTER_CODE_SUB_01);
        EXPECT_EQ(card.characterdata(2).charactercode(), devgame::CHARACTER_CODE_SUB_02);
        EXPECT_EQ(card.maxap(), 100);
        EXPECT_EQ(card.maxsp(), 100);
        EXPECT_EQ(card.currentap(), 0.0f);
        EXPECT_EQ(card.currentsp(), 0.0f);
        EXPECT_GT(card.mmrpoints(), 0);
        EXPECT_TRUE(card.friendshiptype().empty());
    }
    // A protobuf bytes field is a std::string while the parser takes unsigned bytes. The view
    // borrows from `matching`, which has to outlive the call.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(matching.mapdata().data());
    const auto map = MapInfoParser::ReadMapFromBytes(std::span<const std::uint8_t>(bytes, matching.mapdata().size()));
    ASSERT_TRUE(map) << "the map does not read";
    EXPECT_EQ(map->mapType, devgame::GAME_MAP_TYPE_MULTI);
    // Other tests build on these three numbers: ExpectRows takes rows of 8 cells with 15 as the
    // last row, and Break(12, 1, 0) clears a whole board.
    EXPECT_EQ(map->width, 8);
    EXPECT_EQ(map->height, 16);
    EXPECT_EQ(map->mapVirusCount, 12);
    const auto stats = server.Stats();
    EXPECT_EQ(stats.versusPairings, 1);
    EXPECT_EQ(stats.matchingPushes, 2);
}

TEST_F(DevGameServerVersusTest, EachReadyIsAnsweredAndTheSecondStartsTheMatchForBoth) {
    ASSERT_NO_FATAL_FAILURE(PairBoth());
    devgame::MultiGameUserReadySigC ready;
    ready.set_gamemode(devgame::GAME_MODE_MULTI);
    a->Send(ready);
    ASSERT_TRUE(PumpUntil([&] { return !a->Got<devgame::MultiGameUserReadySigS>().empty(); }));
    EXPECT_EQ(a->Got<devgame::MultiGameUserReadySigS>().front().gamemode(), devgame::GAME_MODE_MULTI);
    // Proves an absence: after both round trips, a start that went out on the first ready would
    // have arrived.
    Settle();
    EXPECT_TRUE(a->Got<devgame::GameStartSig>().empty()) << "started with one player ready";
    // The answer to a ready goes back to its sender; the opponent hears nothing until the match
    // starts.
    EXPECT_TRUE(b->Got<devgame::MultiGameUserReadySigS>().empty());

    b->Send(ready);
    ASSERT_TRUE(PumpUntil([&] {
        return !a->Got<devgame::GameStartSig>().empty() && !b->Got<devgame::GameStartSig>().empty();
    }));
    // The complete list, so it also rules out any other recorded push between pairing and start,
    // and fixes that b's own ready is answered before the start goes out.
    EXPECT_EQ(b->Names(), (std::vector<std::string>{"UserMatchingRes", "MultiGameUserReadySigS", "GameStartSig"}));
    EXPECT_EQ(server.Stats().versusStarts, 1);
}

TEST_F(DevGameServerVersusTest, ReportsAreRelayedNamingTheSenderAndBreaksCarryTheGauges) {
    StartMatch();
    devgame::MultiGameBroadCastSigC broadcast;
    broadcast.add_blocklist()->set_posx(3);
    a->Send(broadcast);
    devgame::MultiGameBlockDropMsgC1_2 drop;
    drop.add_blocklist()->set_posy(4);
    a->Send(drop);
    a->Send(Break(3, 2, 9));
    a->Send(Break(2, 1, 7));
    // The breaks were sent last on the same connection, so when the second is here the broadcast
    // and the drop before them have been relayed too.
    ASSERT_TRUE(PumpUntil([&] { return b->Got<devgame::MultiGameBreakBlockSigS>().size() == 2; }));
    Settle();

    ASSERT_EQ(b->Got<devgame::MultiGameBroadCastSigS>().size(), 1u);
    EXPECT_EQ(b->Got<devgame::MultiGameBroadCastSigS>().front().userno(), a->userNo);
    EXPECT_EQ(b->Got<devgame::MultiGameBroadCastSigS>().front().blocklist(0).posx(), 3);
    ASSERT_EQ(b->Got<devgame::MultiGameBlockDropMsgS1_2>().size(), 1u);
    EXPECT_EQ(b->Got<devgame::MultiGameBlockDropMsgS1_2>().front().userno(), a->userNo);
    EXPECT_TRUE(a->Got<devgame::MultiGameBroadCastSigS>().empty()) << "the sender got its own broadcast";
    EXPECT_TRUE(a->Got<devgame::MultiGameBlockDropMsgS1_2>().empty());

    // A break reaches both; the skill gauge runs on.
    for (const VersusClient* c : {a, b}) {
        const auto breaks = c->Got<devgame::MultiGameBreakBlockSigS>();
        ASSERT_EQ(breaks.size(), 2u);
        EXPECT_EQ(breaks[0].userno(), a->userNo);
        EXPECT_EQ(breaks[0].blocklist_size(), 1);
        // The attack figure belongs to the single break: 3 viruses at combo 2 give 35, and 2
        // viruses at combo 1 give 20. The skill gauge instead adds up over the match, from 30 to
        // 30 + 20 = 50.
        EXPECT_EQ(breaks[0].broadcastinfo().attackgauge(), 35);
        EXPECT_EQ(breaks[0].broadcastinfo().gainskillgauge(), 30.0f);
        EXPECT_EQ(breaks[0].broadcastinfo().skillgauge(), 30);
        // The number the sender reported as left, passed on as it came.
        EXPECT_EQ(breaks[0].broadcastinfo().remainingcurrentviruscount(), 9);
        EXPECT_EQ(breaks[1].broadcastinfo().attackgauge(), 20);
        EXPECT_EQ(breaks[1].broadcastinfo().skillgauge(), 50);
        EXPECT_EQ(breaks[1].broadcastinfo().remainingcurrentviruscount(), 7);
    }

    // The rest is counted.
    a->Send(devgame::MultiGameLayPillSig());
    a->Send(devgame::LastLinesSigC());
    a->Send(devgame::MultiGameAfterBreakBlockSigC());
    a->Send(devgame::GamePillMsg());
    a->Send(devgame::MultiGamePingSigC());
    // These signals cause no push to wait for. The clock request follows them on the same
    // connection, so once it is answered they have been counted.
    Settle();
    const auto stats = server.Stats();
    EXPECT_EQ(stats.layPillSignals, 1);
    EXPECT_EQ(stats.lastLinesSignals, 1);
    EXPECT_EQ(stats.afterBreakSignals, 1);
    EXPECT_EQ(stats.gamePillMessages, 1);
    // Settle asks for the server's clock with a different message, so its round trips do not add
    // to this count.
    EXPECT_EQ(stats.versusPings, 1);
    EXPECT_EQ(stats.broadcastsRelayed, 1);
    EXPECT_EQ(stats.blockDropsRelayed, 1);
    EXPECT_EQ(stats.breaksRelayed, 2);
}

TEST_F(DevGameServerVersusTest, SignalsOutsideAMatchAndUnreadableBodiesAreDropped) {
    StartMatch();
    // Logged in but never matchmade, so the server has no opponent to relay this player's reports
    // to.
    VersusClient& c = LogIn("acc-c");
    devgame::MultiGameBroadCastSigC broadcast;
    broadcast.add_blocklist()->set_posx(1);
    c.Send(broadcast);
    // Zero viruses left would end a match if it were accepted, so the check on versusEnds below
    // covers this line too.
    c.Send(Break(12, 1, 0));
    a->SendUnreadable<devgame::MultiGameBroadCastSigC>();
    a->SendUnreadable<devgame::MultiGameBreakBlockSigC>();
    Settle();
    EXPECT_TRUE(b->Got<devgame::MultiGameBroadCastSigS>().empty());
    EXPECT_TRUE(b->Got<devgame::MultiGameBreakBlockSigS>().empty());
    EXPECT_TRUE(a->Got<devgame::MultiGameEndSigS>().empty());
    const auto stats = server.Stats();
    // Two separate counters: c's two reports are readable but belong to no match, while a's two
    // belong to a match but cannot be parsed.
    EXPECT_EQ(stats.versusRelaysDropped, 2);
    EXPECT_EQ(stats.versusBadBodies, 2);
    EXPECT_EQ(stats.versusEnds, 0);
}

TEST_F(DevGameServerVersusTest, PlayersInPlayAreAskedForTheirBoardsOnTheServerClock) {
    // Set before the match begins, so that the 3000 ms period applies from its start.
    server.SetScript([] {
        DevGameServerScript script;
        script.versusSnapshotMilliseconds = 3000;
        return script;
    }());
    StartMatch();
    clockMs += 2999;
    // The ping carries nothing of interest; it gives the server a frame at which to compare its
    // clock with the next ask. 2999 ms must not trigger one, and 3000 ms exactly must.
    a->Send(devgame::MultiGamePingSigC());
    Settle();
    EXPECT_TRUE(a->Got<devgame::MultiGameClientBlockMapMsgS>().empty()) << "asked early";
    clockMs += 1;
    a->Send(devgame::MultiGamePingSigC());
    ASSERT_TRUE(PumpUntil([&] {
        return !a->Got<devgame::MultiGameClientBlockMapMsgS>().empty() &&
               !b->Got<devgame::MultiGameClientBlockMapMsgS>().empty();
    }));
    devgame::MultiGameClientBlockMapMsgC board;
    board.add_blockinfo()->set_posx(6);
    // b answers first with 6, then the same message is changed to 2 for a. Different values sent
    // in the opposite order to the logins show that boards are filed by sender and not by arrival.
    b->Send(board);
    board.mutable_blockinfo(0)->set_posx(2);
    a->Send(board);
    ASSERT_TRUE(PumpUntil([&] { return server.Stats().snapshotAnswers == 2; }));
    const auto stats = server.Stats();
    // One ask to each of the two players: both belong to a single period.
    EXPECT_EQ(stats.snapshotAsks, 2);
    ASSERT_TRUE(stats.lastBlockMaps.contains(a->userNo));
    ASSERT_TRUE(stats.lastBlockMaps.contains(b->userNo));
    EXPECT_EQ(stats.lastBlockMaps.at(a->userNo).blockinfo(0).posx(), 2);
    EXPECT_EQ(stats.lastBlockMaps.at(b->userNo).blockinfo(0).posx(), 6);
    // Not again before the next period.
    a->Send(devgame::MultiGamePingSigC());
    Settle();
    EXPECT_EQ(server.Stats().snapshotAsks, 2);
}

// ---- Ends ------------------------------------------------------------------

struct EndCase {
    // Also becomes the test's name suffix, for which googletest requires unique names made of
    // letters, digits and underscores.
    std::string name;
    // What ends the match (a and b playing; a has 7 viruses left, b 12).
    std::function<void(DevGameServerVersusTest&, VersusClient& a, VersusClient& b)> act;
    devgame::GameEndType type;
    // Only a's result is listed, since b's follows from it: a win faces a loss, and a draw faces a
    // draw.
    devgame::ResultType resultOfA;
    // Who is told: both, or the one still there.
    enum class Told { Both, OnlyA, OnlyB } told = Told::Both;
};
// googletest finds this by argument lookup and prints the name; without it a failing case would be
// shown as raw bytes.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

// The actions in kEnds are plain lambdas with no access to protected members, so this class opens
// the few they need. EndCase is declared earlier and can name only the base fixture; the lambdas
// cast it back down, which is valid because act is called solely from this class's test with
// *this.
class DevGameServerVersusEndTest : public DevGameServerVersusTest, public ::testing::WithParamInterface<EndCase> {
public:
    using DevGameServerVersusTest::Break;
    std::atomic<std::int64_t>& Clock() { return clockMs; }
    template <typename Done>
    bool Pump(Done done) {
        return PumpUntil(done);
    }
};

TEST_P(DevGameServerVersusEndTest, BothGetTheEndWithBothEntries) {
    StartMatch();
    // Makes the counts unequal, 7 for a against 12 for b, so that a time-over has a winner.
    // Waiting for the relay below ensures that the server has the count before the case acts.
    a->Send(Break(5, 1, 7));
    ASSERT_TRUE(PumpUntil([&] { return b->Got<devgame::MultiGameBreakBlockSigS>().size() == 1; }));
    GetParam().act(*this, *a, *b);
    const auto told = GetParam().told;
    // The client that must receive the end: b when a is the one who left, otherwise a.
    VersusClient* seer = told == EndCase::Told::OnlyB ? b : a;
    // A case that tells both waits for both, as the dereference of b's end below would otherwise
    // be on an empty optional.
    ASSERT_TRUE(PumpUntil([&] { return EndOf(*seer) && (told != EndCase::Told::Both || EndOf(*b)); })) << "no end";

    const auto end = *EndOf(*seer);
    EXPECT_EQ(end.gameendtype(), GetParam().type);
    if (told == EndCase::Told::Both) {
        EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(*EndOf(*b), end));
    }
    ASSERT_EQ(end.endresult_size(), 2);
    const auto* mine = EntryOf(end, a->userNo);
    const auto* theirs = EntryOf(end, b->userNo);
    ASSERT_TRUE(mine && theirs);
    EXPECT_EQ(mine->resulttype(), GetParam().resultOfA);
    // Written out rather than read from the server's other entry, so the two results are checked
    // independently.
    const auto opposite = GetParam().resultOfA == devgame::MULTI_RESULT_WIN    ? devgame::MULTI_RESULT_LOSE
                          : GetParam().resultOfA == devgame::MULTI_RESULT_LOSE ? devgame::MULTI_RESULT_WIN
                                                                               : devgame::MULTI_RESULT_DRAWN;
    EXPECT_EQ(theirs->resulttype(), opposite);
    for (const auto* entry : {mine, theirs}) {
        const bool won = entry->resulttype() == devgame::MULTI_RESULT_WIN;
        const bool lost = entry->resulttype() == devgame::MULTI_RESULT_LOSE;
        // The points are symmetric: 10 up for the winner, 10 down for the loser, none for a draw.
        // The key, the win and the coin reward go to the winner alone.
        EXPECT_EQ(entry->mmrpoints(), won ? 10 : (lost ? -10 : 0));
        EXPECT_EQ(entry->getkeycount(), won ? 1 : 0);
        EXPECT_EQ(entry->winmatchcount(), won ? 1 : 0);
        EXPECT_EQ(entry->beforleaguegrade(), 1);
        EXPECT_EQ(entry->afterleaguegrade(), 1);
        ASSERT_EQ(entry->rewarddata_size(), won ? 1 : 0);
        if (won) {
            EXPECT_EQ(entry->rewarddata(0).itemtype(), devgame::ITEM_TYPE_COIN);
            EXPECT_GT(entry->rewarddata(0).quantity(), 0);
        }
    }
    // A later report changes nothing.
    a->Send(Break(7, 1, 0));
    // b's socket is closed in the connection-drop case, where Send would fail its own assertion.
    // No case closes a's socket, so a's late report is sent unconditionally.
    if (b->connector.IsConnected()) b->Send(devgame::MultiGameEndSigC());
    Settle();
    // The late clearing report and b's end signal would each end a running match; a count still at
    // 1 shows that the first result stands.
    EXPECT_EQ(server.Stats().versusEnds, 1);
    EXPECT_EQ(seer->Got<devgame::MultiGameEndSigS>().size(), 1u);
    if (told == EndCase::Told::OnlyB) {
        EXPECT_TRUE(a->Got<devgame::MultiGameEndSigS>().empty()) << "the player who left was told";
    }
}

// Every case starts from a with 7 viruses left and b with 12, which decides the time-over result
// and lets a clear its board by breaking 7.
const EndCase kEnds[] = {
    {"AClearsItsBoard",
     [](DevGameServerVersusTest&, VersusClient& a, VersusClient&) {
         a.Send(DevGameServerVersusEndTest::Break(7, 1, 0));
     },
     devgame::GAME_END_TYPE_GAMEEND, devgame::MULTI_RESULT_WIN},
    {"BsBoardEnds",
     [](DevGameServerVersusTest&, VersusClient&, VersusClient& b) { b.Send(devgame::MultiGameEndSigC()); },
     devgame::GAME_END_TYPE_GAMEEND, devgame::MULTI_RESULT_WIN},
    {"AsBoardEnds",
     [](DevGameServerVersusTest&, VersusClient& a, VersusClient&) { a.Send(devgame::MultiGameEndSigC()); },
     devgame::GAME_END_TYPE_GAMEEND, devgame::MULTI_RESULT_LOSE},
    {"TimeOverFewerVirusesWin",
     [](DevGameServerVersusTest& t, VersusClient& a, VersusClient&) {
         // Moves the clock three minutes on, past the match's time under the default script. The
         // ping then gives the server its frame to notice; a wins with 7 against 12.
         static_cast<DevGameServerVersusEndTest&>(t).Clock() += 180000;
         a.Send(devgame::MultiGamePingSigC());
     },
     devgame::GAME_END_TYPE_TIMEOVER, devgame::MULTI_RESULT_WIN},
    {"TimeOverEqualIsDrawn",
     [](DevGameServerVersusTest& t, VersusClient& a, VersusClient& b) {
         auto& test = static_cast<DevGameServerVersusEndTest&>(t);
         b.Send(DevGameServerVersusEndTest::Break(5, 1, 7));
         // Two breaks at a, its own and b's, prove that the server has b's count of 7. If the
         // clock moved sooner, time could run out at 7 against 12 and a would win instead of
         // drawing.
         ASSERT_TRUE(test.Pump([&] { return a.Got<devgame::MultiGameBreakBlockSigS>().size() == 2; }));
         test.Clock() += 180000;
         b.Send(devgame::MultiGamePingSigC());
     },
     devgame::GAME_END_TYPE_TIMEOVER, devgame::MULTI_RESULT_DRAWN},
    {"BsConnectionDrops",
     [](DevGameServerVersusTest& t, VersusClient& a, VersusClient& b) {
         auto& test = static_cast<DevGameServerVersusEndTest&>(t);
         b.connector.CloseSocket();
         // The drop is seen at a's next frame; a pings as the client does.
         ASSERT_TRUE(test.Pump([&] {
             // Sent anew in every round, because the moment at which the server learns of the
             // closed socket is not known; a single early ping could come before it.
             a.Send(devgame::MultiGamePingSigC());
             return !a.Got<devgame::MultiGameEndSigS>().empty();
         }));
     },
     devgame::GAME_END_TYPE_GIVEUP, devgame::MULTI_RESULT_WIN, EndCase::Told::OnlyA},
    {"ALeavesTheRoom",
     [](DevGameServerVersusTest&, VersusClient& a, VersusClient&) { ASSERT_TRUE(a.agent->LeaveRoom(nullptr)); },
     devgame::GAME_END_TYPE_GIVEUP, devgame::MULTI_RESULT_LOSE, EndCase::Told::OnlyB},
    {"AMatchmakesAgain",
     [](DevGameServerVersusTest&, VersusClient& a, VersusClient&) { ASSERT_TRUE(a.agent->MatchUserStart("multi")); },
     devgame::GAME_END_TYPE_GIVEUP, devgame::MULTI_RESULT_LOSE, EndCase::Told::OnlyB},
};
INSTANTIATE_TEST_SUITE_P(Ends, DevGameServerVersusEndTest, ::testing::ValuesIn(kEnds),
                         [](const auto& info) { return info.param.name; });

TEST_F(DevGameServerVersusTest, TheServersCutOfAPlayerEndsTheMatchByGiveUp) {
    StartMatch();
    // Both connections are cut at once, so no client is left to receive an end. The result is read
    // from the server's statistics instead.
    ASSERT_EQ(server.DropConnections(), 2);
    const auto end = server.Stats().lastVersusEnd;
    ASSERT_TRUE(end);
    EXPECT_EQ(end->gameendtype(), devgame::GAME_END_TYPE_GIVEUP);
    // Two players are gone but one match ended, so the give-up counts once.
    EXPECT_EQ(server.Stats().versusGiveUps, 1);
}

TEST_F(DevGameServerVersusTest, AfterTheEndReportsStillReachTheOpponentAndTwoFinalAsksGoOut) {
    StartMatch();
    a->Send(Break(12, 1, 0));
    ASSERT_TRUE(PumpUntil([&] {
        return a->Got<devgame::MultiGameClientBlockMapMsgS>().size() == 1 &&
               b->Got<devgame::MultiGameClientBlockMapMsgS>().size() == 1;
    })) << "no first final ask";
    // The end, then the ask.
    const auto names = b->Names();
    // Guards the iterator arithmetic below, which needs at least two names.
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(names.end() - 2, names.end()),
              (std::vector<std::string>{"MultiGameEndSigS", "MultiGameClientBlockMapMsgS"}));

    devgame::MultiGameBroadCastSigC late;
    late.add_blocklist()->set_posx(5);
    b->Send(late);
    devgame::MultiGameClientBlockMapMsgC board;
    // b alone answers the first ask. The round must stay open until a answers as well, which the
    // Settle below confirms.
    b->Send(board);
    ASSERT_TRUE(PumpUntil([&] { return a->Got<devgame::MultiGameBroadCastSigS>().size() == 1; }));
    Settle();
    EXPECT_EQ(a->Got<devgame::MultiGameClientBlockMapMsgS>().size(), 1u) << "second ask before both answered";
    // The missing answer closes the first ask and sends out the second, to both players.
    a->Send(board);
    ASSERT_TRUE(PumpUntil([&] {
        return a->Got<devgame::MultiGameClientBlockMapMsgS>().size() == 2 &&
               b->Got<devgame::MultiGameClientBlockMapMsgS>().size() == 2;
    })) << "no second final ask";
    EXPECT_EQ(a->Got<devgame::MultiGameBroadCastSigS>().front().userno(), b->userNo);
    a->Send(board);
    b->Send(board);
    Settle();
    const auto stats = server.Stats();
    // Two asks to each of two players. Both have answered the second ask by now, and a's count
    // stays at 2: there is no third.
    EXPECT_EQ(stats.finalSnapshotAsks, 4);
    EXPECT_EQ(stats.finalSnapshotRounds, 1);
    EXPECT_EQ(a->Got<devgame::MultiGameClientBlockMapMsgS>().size(), 2u);
}

TEST_F(DevGameServerVersusTest, APlayerGoneInTheFinalRoundIsNotWaitedFor) {
    StartMatch();
    a->Send(Break(12, 1, 0));
    ASSERT_TRUE(PumpUntil([&] { return a->Got<devgame::MultiGameClientBlockMapMsgS>().size() == 1; }));
    a->Send(devgame::MultiGameClientBlockMapMsgC());
    // Makes sure that a's answer is in before b leaves, so b's answer is the only thing the second
    // ask could still be waiting for.
    ASSERT_TRUE(PumpUntil([&] { return server.Stats().snapshotAnswers == 1; }));
    b->connector.CloseSocket();
    // The drop is seen at a's next frame.
    ASSERT_TRUE(PumpUntil([&] {
        a->Send(devgame::MultiGamePingSigC());
        return a->Got<devgame::MultiGameClientBlockMapMsgS>().size() == 2;
    })) << "a waits for the player gone";
    // Already 1 although a has not answered the second ask.
    EXPECT_EQ(server.Stats().finalSnapshotRounds, 1);
}

TEST_F(DevGameServerVersusTest, ACancelledMatchmakerIsNotPaired) {
    a = &LogIn("acc-a");
    b = &LogIn("acc-b");
    Matchmake(*a);
    // Start, cancel and b's start are serialized through the server's counters. b uses another
    // connection, so without these waits its start could overtake the cancel and be paired with a.
    ASSERT_TRUE(PumpUntil([&] { return server.Stats().matchStarts == 1; }));
    ASSERT_TRUE(a->agent->MatchUserCancel("multi"));
    ASSERT_TRUE(PumpUntil([&] { return server.Stats().matchCancels == 1; }));
    Matchmake(*b);
    ASSERT_TRUE(PumpUntil([&] { return server.Stats().matchStarts == 2; }));
    Settle();
    EXPECT_FALSE(Matched(*a));
    EXPECT_FALSE(Matched(*b));
    EXPECT_EQ(server.Stats().versusPairings, 0);
    // b waits on: a's next start pairs them.
    Matchmake(*a);
    ASSERT_TRUE(PumpUntil([&] { return Matched(*a) && Matched(*b); }));
    EXPECT_EQ(server.Stats().versusPairings, 1);
}

TEST_F(DevGameServerVersusTest, APlayerOnTwoConnectionsDoesNotMeetItself) {
    a = &LogIn("acc-a");
    b = &LogIn("acc-a");
    // The same account gives the same user number. The cards in the matching result are keyed by
    // that number, so a player paired with itself could not even have two of them.
    ASSERT_EQ(a->userNo, b->userNo);
    Matchmake(*a);
    Matchmake(*b);
    ASSERT_TRUE(PumpUntil([&] { return server.Stats().matchStarts == 2; }));
    Settle();
    EXPECT_FALSE(Matched(*a));
    EXPECT_FALSE(Matched(*b));
    EXPECT_EQ(server.Stats().versusPairings, 0);
}

TEST_F(DevGameServerVersusTest, ALoneMatchmakerMeetsTheDummyAfterTheMatchTime) {
    server.SetScript([] {
        DevGameServerScript script;
        script.matchAfterMilliseconds = 5000;
        return script;
    }());
    a = &LogIn("acc-a");
    Matchmake(*a);
    // The search must be registered before the clock moves, or its 5000 ms would start counting
    // from the later time.
    ASSERT_TRUE(PumpUntil([&] { return server.Stats().matchStarts == 1; }));
    Settle();
    EXPECT_FALSE(Matched(*a)) << "matched before its time";
    clockMs += 5000;
    a->Send(devgame::MultiGamePingSigC());
    ASSERT_TRUE(PumpUntil([&] { return Matched(*a); }));
    const auto matching = a->Got<devgame::UserMatchingRes>().front();
    ASSERT_EQ(matching.matchingusermap_size(), 2);
    ASSERT_TRUE(matching.matchingusermap().contains(DevGameServer::kDummyUserNo));
    // The dummy has a proper card with characters, so a client can treat it like any opponent.
    EXPECT_FALSE(matching.matchingusermap().at(DevGameServer::kDummyUserNo).characterdata().empty());
    EXPECT_FALSE(matching.mapdata().empty());

    devgame::MultiGameUserReadySigC ready;
    ready.set_gamemode(devgame::GAME_MODE_MULTI);
    a->Send(ready);
    // One ready is enough here; against a real opponent the start waits for the second.
    ASSERT_TRUE(PumpUntil([&] { return !a->Got<devgame::GameStartSig>().empty(); })) << "the dummy is always ready";
    a->Send(Break(12, 1, 0));
    ASSERT_TRUE(PumpUntil([&] { return EndOf(*a).has_value(); }));
    EXPECT_EQ(EntryOf(*EndOf(*a), a->userNo)->resulttype(), devgame::MULTI_RESULT_WIN);
    EXPECT_EQ(EntryOf(*EndOf(*a), DevGameServer::kDummyUserNo)->resulttype(), devgame::MULTI_RESULT_LOSE);
    const auto stats = server.Stats();
    EXPECT_EQ(stats.versusDummyMatches, 1);
    // A match with the dummy has its own counter and is not taken for a pairing of two players.
    EXPECT_EQ(stats.versusPairings, 0);
}

// ---- Attacks, lines and skills ----------------------------------------------

// Every entry of `lines` a full-width row from the last row up, as the board
// of the versus map (8 x 16) takes them.
void ExpectRows(const google::protobuf::RepeatedPtrField<devgame::BlockInfo>& lines, int rows) {
    // Checks the count before indexing; with `rows` 0 it demands an empty list, which the skill
    // cases without lines use. As an example of the positions, entry 9 is the second cell of the
    // second row from the bottom: x = 1, y = 14.
    ASSERT_EQ(lines.size(), rows * 8);
    for (int k = 0; k < lines.size(); ++k) {
        EXPECT_EQ(lines[k].posx(), k % 8) << k;
        EXPECT_EQ(lines[k].posy(), 15 - k / 8) << k;
    }
}

int VirusesIn(const google::protobuf::RepeatedPtrField<devgame::BlockInfo>& lines) {
    // Besides counting, it checks that each virus can be placed as it is: one hit point and a
    // settled colour, neither none nor still to be drawn at random.
    int viruses = 0;
    for (const auto& cell : lines) {
        if (cell.blocktype() != devgame::BLOCK_TYPE_VIRUS) continue;
        ++viruses;
        EXPECT_EQ(cell.hp(), 1);
        EXPECT_NE(cell.colortype1(), devgame::COLOR_TYPE_NONE);
        EXPECT_NE(cell.colortype1(), devgame::COLOR_TYPE_RANDOM);
    }
    return viruses;
}

TEST_F(DevGameServerVersusTest, AFullGaugeAttacksWithTheMainCharactersLinesAndIsEmptied) {
    StartMatch();
    // 50 attack points: not full, the attack is refused.
    a->Send(Break(5, 1, 7));
    a->Send(devgame::SkillBaseAttackSigC());
    Settle();
    EXPECT_TRUE(b->Got<devgame::MultiGameNewLineSigS>().empty()) << "an attack on a gauge not full";
    // 50 + 50: full.
    a->Send(Break(5, 1, 2));
    // 50 + 50 reaches the 100 that the players' cards give as maxap.
    a->Send(devgame::SkillBaseAttackSigC());
    ASSERT_TRUE(PumpUntil([&] {
        return a->Got<devgame::MultiGameNewLineSigS>().size() == 1 && b->Got<devgame::MultiGameNewLineSigS>().size() == 1;
    }));
    const auto attack = b->Got<devgame::MultiGameNewLineSigS>().front();
    EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(attack, a->Got<devgame::MultiGameNewLineSigS>().front()));
    EXPECT_EQ(attack.userno(), b->userNo) << "names the attacked player";
    EXPECT_TRUE(attack.skillsig());
    // The first doctor's statistics row gives 2 attack lines, full of viruses.
    ExpectRows(attack.newlines(), 2);
    // Two rows of 8 cells with a virus in every one.
    EXPECT_EQ(VirusesIn(attack.newlines()), 16);
    EXPECT_EQ(attack.clientdisplayedviruscount(), 16);
    // The points went with the attack.
    a->Send(devgame::SkillBaseAttackSigC());
    Settle();
    EXPECT_EQ(b->Got<devgame::MultiGameNewLineSigS>().size(), 1u);
    const auto stats = server.Stats();
    EXPECT_EQ(stats.attacks, 1);
    // The attack at 50 points, and the one sent right after the accepted attack had used up the
    // gauge.
    EXPECT_EQ(stats.attacksRefused, 2);
}

TEST_F(DevGameServerVersusTest, RegenerationGuidesNamesTheUpperHandAndBringsLinesToTheOther) {
    server.SetScript([] {
        DevGameServerScript script;
        // Within a 60 s match, a regeneration comes every 10 s and the warning falls at 30 s, so
        // three regenerations can be watched well before time runs out.
        script.versusRegenMilliseconds = 10000;
        script.versusRegenAlertMilliseconds = 30000;
        script.versusMatchMilliseconds = 60000;
        return script;
    }());
    StartMatch();
    // a has 7 viruses left, b 2; b's gauge is full.
    a->Send(Break(5, 1, 7));
    // Ten viruses fill b's gauge to 100 at once, which the attack at the end of the test spends.
    b->Send(Break(10, 1, 2));
    ASSERT_TRUE(PumpUntil([&] { return a->Got<devgame::MultiGameBreakBlockSigS>().size() == 2; }));
    clockMs += 9999;
    a->Send(devgame::MultiGamePingSigC());
    Settle();
    EXPECT_TRUE(a->Got<devgame::newLinesGuideSigS>().empty()) << "early";
    // b's board, answered now, holds one virus: b has the upper hand.
    devgame::MultiGameClientBlockMapMsgC board;
    board.add_blockinfo()->set_blocktype(devgame::BLOCK_TYPE_VIRUS);
    b->Send(board);
    // b's board comes over another connection than a's pings. It has to be stored before the next
    // ping, as the guides are expected to name b from it.
    ASSERT_TRUE(PumpUntil([&] { return server.Stats().snapshotAnswers == 1; }));
    for (int regen = 1; regen <= 3; ++regen) {
        // The clock stands at 9999 here, so the steps land on 19999, 29999 and 39999 ms and one
        // regeneration comes due in each. Waiting inside the loop keeps two from falling together.
        clockMs += 10000;
        a->Send(devgame::MultiGamePingSigC());
        const auto count = static_cast<std::size_t>(regen);
        ASSERT_TRUE(PumpUntil([&] {
            return a->Got<devgame::MultiGameNewLineSigS>().size() == count &&
                   b->Got<devgame::MultiGameNewLineSigS>().size() == count;
        })) << regen;
    }
    for (const VersusClient* c : {a, b}) {
        const auto guides = c->Got<devgame::newLinesGuideSigS>();
        ASSERT_EQ(guides.size(), 3u);
        for (const auto& guide : guides) EXPECT_EQ(guide.nowsuperiorityuserno(), b->userNo);
    }
    // Lines always for a: two with viruses, the third a wall line.
    const auto lines = b->Got<devgame::MultiGameNewLineSigS>();
    // The opponent sees these lines too, so reading b's copy is enough: every one names a as the
    // player who receives it, and none is marked as coming from an attack.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].userno(), a->userNo);
        EXPECT_FALSE(lines[i].skillsig());
        ExpectRows(lines[i].newlines(), 1);
        const int viruses = VirusesIn(lines[i].newlines());
        // A wall line has no viruses, so the displayed count must be 0 for the third and 4 for the
        // first two.
        EXPECT_EQ(lines[i].clientdisplayedviruscount(), viruses);
        if (i < 2) {
            EXPECT_EQ(viruses, 4);
            EXPECT_NE(lines[i].newlines(0).blocktype(), devgame::BLOCK_TYPE_GIMMICK_WALL);
        } else {
            EXPECT_EQ(viruses, 0);
            for (const auto& cell : lines[i].newlines()) EXPECT_EQ(cell.blocktype(), devgame::BLOCK_TYPE_GIMMICK_WALL);
        }
    }
    // 30 s of 60 played: the warning, once, to both.
    a->Send(devgame::MultiGamePingSigC());
    ASSERT_TRUE(PumpUntil([&] { return b->Got<devgame::MultiGameRegenMapAlertS>().size() == 1; }));
    a->Send(devgame::MultiGamePingSigC());
    Settle();
    EXPECT_EQ(a->Got<devgame::MultiGameRegenMapAlertS>().size(), 1u);
    EXPECT_EQ(b->Got<devgame::MultiGameRegenMapAlertS>().size(), 1u);
    // b's full gauge is untouched by guides naming b; a's was emptied.
    b->Send(devgame::SkillBaseAttackSigC());
    ASSERT_TRUE(PumpUntil([&] { return server.Stats().attacks == 1; }));
    const auto stats = server.Stats();
    EXPECT_EQ(stats.guides, 3);
    EXPECT_EQ(stats.regenLines, 3);
    EXPECT_EQ(stats.wallRegens, 1);
    EXPECT_EQ(stats.regenAlerts, 1);
}

struct SkillCase {
    std::string name;
    // Selects the level of the skill's rows: 3 meets the two rows added in Options, while 4 has
    // none.
    std::int32_t rank;  // of the first doctor, a's main character
    std::vector<devgame::RewardType> rows;  // none: refused
    // Full rows of blocks that the skill pushes onto the opponent's board.
    int peerLines;
    bool ends;  // a lasting row ends later on b's side
};
void PrintTo(const SkillCase& c, std::ostream* os) { *os << c.name; }

class DevGameServerVersusSkillTest : public DevGameServerVersusTest,
                                     public ::testing::WithParamInterface<SkillCase> {};

TEST_P(DevGameServerVersusSkillTest, TheMainSkillReachesBothWithItsRows) {
    const std::int32_t rank = GetParam().rank;
    // `rank` is captured by value at both levels, since the server calls the editor later, at a
    // login.
    server.SetScript([rank] {
        DevGameServerScript script;
        script.editNewPlayer = [rank](devgame::GameLoginRes& player) {
            // Both players log in through this editor and get the same rank, but a alone uses the
            // skill, so a's rank decides the case.
            for (auto& character : *player.mutable_ownedcharacters()->mutable_characterlist()) {
                if (character.charactercode() == devgame::CHARACTER_CODE_DR_01) character.set_rank(rank);
            }
        };
        return script;
    }());
    StartMatch();
    // Earns 50 skill points, which the skill spends: its push must report a gauge of 0.
    a->Send(Break(5, 1, 7));
    devgame::SkillActiveSigC active;
    active.set_skillmotiontime(0.7f);
    a->Send(active);
    // A refused skill reaches nobody and is counted. Nothing would come to wait for, so Settle
    // shows the absence and the rest of the test does not apply.
    if (GetParam().rows.empty()) {
        Settle();
        EXPECT_TRUE(b->Got<devgame::SkillActiveSigS>().empty());
        EXPECT_EQ(server.Stats().skillActivesRefused, 1);
        return;
    }
    ASSERT_TRUE(PumpUntil([&] {
        return a->Got<devgame::SkillActiveSigS>().size() == 1 && b->Got<devgame::SkillActiveSigS>().size() == 1;
    }));
    const auto skill = b->Got<devgame::SkillActiveSigS>().front();
    EXPECT_EQ(skill.userno(), a->userNo);
    EXPECT_EQ(skill.characterslot(), 0);
    EXPECT_EQ(skill.skillgauge(), 0.0f);
    EXPECT_FALSE(skill.onlyskillmotion());
    std::vector<devgame::RewardType> rows;
    for (const auto& row : skill.skillbasedata()) rows.push_back(static_cast<devgame::RewardType>(row.rewardtype()));
    EXPECT_EQ(rows, GetParam().rows);
    ExpectRows(skill.newlines(), GetParam().peerLines);
    // The next break's skill gauge starts from 0 again.
    a->Send(Break(1, 1, 6));
    ASSERT_TRUE(PumpUntil([&] { return b->Got<devgame::MultiGameBreakBlockSigS>().size() == 2; }));
    // 10 for the one virus. If the skill had not emptied the gauge, it would read 50 + 10 = 60.
    EXPECT_EQ(b->Got<devgame::MultiGameBreakBlockSigS>().back().broadcastinfo().skillgauge(), 10);

    // The lock's 5 s run from the skill's use on the server's clock; the motion time of 0.7 sent
    // with it does not lengthen them.
    clockMs += 4999;
    a->Send(devgame::MultiGamePingSigC());
    Settle();
    EXPECT_TRUE(b->Got<devgame::SkillEndSigS>().empty()) << "ended early";
    clockMs += 1;
    a->Send(devgame::MultiGamePingSigC());
    if (GetParam().ends) {
        ASSERT_TRUE(PumpUntil([&] {
            return a->Got<devgame::SkillEndSigS>().size() == 1 && b->Got<devgame::SkillEndSigS>().size() == 1;
        }));
        const auto end = a->Got<devgame::SkillEndSigS>().front();
        // The end names the player whose board was affected, whereas the skill's own push names
        // the one who used it.
        EXPECT_EQ(end.userno(), b->userNo) << "the lock was on b's board";
        ASSERT_EQ(end.skillbasedata_size(), 1);
        EXPECT_EQ(end.skillbasedata(0).rewardtype(), devgame::M_ATTACK_PILL_LOCK);
    }
    // For the cases without a lasting row this gives an unexpected end time to arrive before the
    // count is taken.
    Settle();
    EXPECT_EQ(server.Stats().skillEnds, GetParam().ends ? 1 : 0);
    EXPECT_EQ(server.Stats().skillActives, 1);
}

// Rank 1 uses the loaded master data and acts on the player's own board, so no lines go out. Rank
// 3 uses the rows added in Options, where the lock alone has a duration and therefore an end.
const SkillCase kSkills[] = {
    {"OnItsOwnBoard", 1, {devgame::M_REMOVE_LINE_WIDTH}, 0, false},
    {"OnTheOpponentWithLinesAndALock", 3, {devgame::M_PEER_REGEN_LINE, devgame::M_ATTACK_PILL_LOCK}, 1, true},
    {"WithoutRowsIsRefused", 4, {}, 0, false},
};
INSTANTIATE_TEST_SUITE_P(Skills, DevGameServerVersusSkillTest, ::testing::ValuesIn(kSkills),
                         [](const auto& info) { return info.param.name; });

TEST_F(DevGameServerVersusTest, SkillReportsReachOnlyTheOpponentAndAcknowledgementsAreCounted) {
    StartMatch();
    devgame::MultiGameSkillSigC1_3_5 report;
    devgame::BlockInfo* before = report.add_beforeblocklist();
    before->set_posx(2);
    before->set_posy(9);
    before->set_blocktype(devgame::BLOCK_TYPE_VIRUS);
    devgame::BlockInfo* after = report.add_afterblocklist();
    *after = *before;
    // The same cell before and after with just its type changed, so a relay that mixed up the two
    // lists would show in the comparison below.
    after->set_blocktype(devgame::BLOCK_TYPE_HELP_RANDOM);
    report.set_ischagne(true);
    report.set_charactercode(devgame::CHARACTER_CODE_DR_01);
    a->Send(report);
    devgame::MultiGameSkillUsedSigC used;
    used.set_rewardtype(devgame::M_ATTACK_PILL_LOCK);
    a->Send(used);
    // Comes from b, so a relay of it would appear at a, where none is expected; the server counts
    // it as a bad body.
    b->SendUnreadable<devgame::MultiGameSkillSigC1_3_5>();
    ASSERT_TRUE(PumpUntil([&] { return b->Got<devgame::MultiGameSkillSigS1_3_5>().size() == 1; }));
    Settle();
    const auto relay = b->Got<devgame::MultiGameSkillSigS1_3_5>().front();
    // The report and its relay are different message types, which a field comparison does not
    // accept, so their serialized bytes are compared.
    EXPECT_EQ(relay.SerializeAsString(), report.SerializeAsString()) << "the report changed on its way";
    EXPECT_TRUE(a->Got<devgame::MultiGameSkillSigS1_3_5>().empty());
    const auto stats = server.Stats();
    EXPECT_EQ(stats.skillReportsRelayed, 1);
    EXPECT_EQ(stats.skillUsedSignals, 1);
    EXPECT_EQ(stats.versusBadBodies, 1);
}

// ---- A dropped connection and the return -----------------------------------

class DevGameServerVersusRejoinTest : public DevGameServerVersusTest {
protected:
    // The base constructor has already built the server, so the script is in place before any test
    // logs in. The regeneration period is half the hold time on purpose: an absence lasting nearly
    // the whole hold would bring lines if the match were not paused.
    DevGameServerVersusRejoinTest() {
        server.SetScript([] {
            DevGameServerScript script;
            script.versusRejoinMilliseconds = 20000;
            script.versusRegenMilliseconds = 10000;
            return script;
        }());
    }
    // b's connection ends; a sees it told at its next frame.
    void DropB() {
        b->connector.CloseSocket();
        // Pings are repeated until the notice arrives, since the server may learn of the closed
        // socket some frames later.
        ASSERT_TRUE(PumpUntil([&] {
            a->Send(devgame::MultiGamePingSigC());
            return !a->Got<devgame::MultiGameUserDisconnectSigS>().empty();
        }));
        // The notice names the absent player, not the one it is sent to.
        EXPECT_EQ(a->Got<devgame::MultiGameUserDisconnectSigS>().front().userno(), b->userNo);
    }
    static std::shared_ptr<MapInfo> MapOf(const std::string& bytes) {
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        return MapInfoParser::ReadMapFromBytes(std::span<const std::uint8_t>(data, bytes.size()));
    }
};

TEST_F(DevGameServerVersusRejoinTest, APlayerBackInTimeContinuesFromTheBoardsLastReceived) {
    StartMatch();
    // a's board: a lying pill over the bottom row's first two cells, an
    // upright one in column 4 (main cell the lower), one virus, and an
    // entry off the board.
    devgame::MultiGameClientBlockMapMsgC board;
    // A pill is reported as two entries that both carry the main cell's position, one for each
    // half. The uid follows from x, so both halves of the first pill get uid 1 and those of the
    // second get 5.
    const auto add = [&](devgame::BlockType type, int x, int y, devgame::RotationType rotation) {
        devgame::BlockInfo* cell = board.add_blockinfo();
        cell->set_blocktype(type);
        cell->set_posx(x);
        cell->set_posy(y);
        cell->set_rotationtype(rotation);
        cell->set_colortype1(devgame::COLOR_TYPE_RED);
        cell->set_colortype2(devgame::COLOR_TYPE_BLUE);
        cell->set_uid(x + 1);
    };
    add(devgame::BLOCK_TYPE_PILL_TWO, 0, 15, devgame::ROTATION_TYPE_0);
    add(devgame::BLOCK_TYPE_PILL_TWO, 0, 15, devgame::ROTATION_TYPE_0);
    add(devgame::BLOCK_TYPE_PILL_TWO, 4, 15, devgame::ROTATION_TYPE_90);
    add(devgame::BLOCK_TYPE_PILL_TWO, 4, 15, devgame::ROTATION_TYPE_90);
    add(devgame::BLOCK_TYPE_VIRUS, 6, 12, devgame::ROTATION_TYPE_0);
    // x = 9 lies beyond a board 8 cells wide, so this entry must be left out of the map: the virus
    // count below is 1, not 2.
    add(devgame::BLOCK_TYPE_VIRUS, 9, 3, devgame::ROTATION_TYPE_0);
    a->Send(board);
    // Ten viruses bring a's attack and skill gauges to 100, the values the returning player must
    // find on a's card.
    a->Send(Break(10, 1, 1));
    // The board has to be stored before b drops, because the answer to b's continue is built from
    // it.
    ASSERT_TRUE(PumpUntil([&] { return server.Stats().snapshotAnswers == 1; }));
    DropB();
    // Held: no end, and no lines while b is away.
    clockMs += 19999;
    // 1 ms short of the 20000 ms hold, and well past the 10000 ms at which a regeneration would
    // otherwise be due.
    a->Send(devgame::MultiGamePingSigC());
    Settle();
    EXPECT_FALSE(EndOf(*a)) << "lost before its time was up";
    EXPECT_TRUE(a->Got<devgame::MultiGameNewLineSigS>().empty());

    VersusClient& back = LogIn("acc-b");
    // The login answer itself announces the held match, before the client asks to continue.
    EXPECT_EQ(back.loginMode, devgame::GAME_MODE_MULTI);
    back.Send(devgame::MultiGameContinueReq1_2());
    ASSERT_TRUE(PumpUntil([&] { return !back.Got<devgame::MultiGameContinueRes1_2>().empty(); }));
    const auto res = back.Got<devgame::MultiGameContinueRes1_2>().front();
    EXPECT_EQ(res.error(), devgame::NONE);
    ASSERT_EQ(res.matchingusermap_size(), 2);
    ASSERT_TRUE(res.matchingusermap().contains(a->userNo));
    EXPECT_EQ(res.matchingusermap().at(a->userNo).currentap(), 100.0f) << "a's gauge as the game left it";
    EXPECT_EQ(res.matchingusermap().at(a->userNo).currentsp(), 100.0f);
    ASSERT_EQ(res.matchingusermap().at(b->userNo).characterdata_size(), 3);
    // b never answered: its board is the start map.
    const auto mine = MapOf(res.mymapdata());
    ASSERT_TRUE(mine);
    // The 12 viruses of the versus map as it was dealt.
    EXPECT_EQ(mine->mapVirusCount, 12);
    const auto theirs = MapOf(res.opponentmapdata());
    ASSERT_TRUE(theirs) << "the opponent's map does not read";
    EXPECT_EQ(theirs->mapVirusCount, 1);
    const auto typeAt = [&](int x, int y) { return theirs->startMap[x][y].blockType; };
    EXPECT_EQ(typeAt(0, 15), devgame::BLOCK_TYPE_PILL_TWO);
    EXPECT_EQ(typeAt(1, 15), devgame::BLOCK_TYPE_PILL_TWO);
    EXPECT_EQ(typeAt(4, 15), devgame::BLOCK_TYPE_PILL_TWO);
    // Rotation 90 puts the second half above the main cell, and y grows downwards, so it lands on
    // 14. Rotation 0 puts it to the right, at (1, 15).
    EXPECT_EQ(typeAt(4, 14), devgame::BLOCK_TYPE_PILL_TWO);
    EXPECT_EQ(typeAt(6, 12), devgame::BLOCK_TYPE_VIRUS);
    // The second half carries the pill's second colour but shares the uid of the main cell, so the
    // two still belong together.
    EXPECT_EQ(theirs->startMap[1][15].colorType2, devgame::COLOR_TYPE_BLUE);
    EXPECT_EQ(theirs->startMap[1][15].uid, 1);
    int pieces = 0;
    // The map is indexed by x first, so the outer loop runs over columns.
    for (const auto& column : theirs->startMap) {
        for (const auto& cell : column) pieces += cell.blockType != devgame::BLOCK_TYPE_NONE ? 1 : 0;
    }
    // Two pills of two cells each and one virus.
    EXPECT_EQ(pieces, 5) << "only the reported pieces, none of the start map's";

    // The relay goes on to the new connection.
    back.Send(devgame::MultiGameContinueSkillSigC());
    devgame::MultiGameBroadCastSigC broadcast;
    broadcast.add_blocklist()->set_posx(3);
    a->Send(broadcast);
    // Arriving at `back`, not at `b`, shows that the match now uses the returned player's
    // connection.
    ASSERT_TRUE(PumpUntil([&] { return back.Got<devgame::MultiGameBroadCastSigS>().size() == 1; }));
    Settle();
    const auto stats = server.Stats();
    EXPECT_EQ(stats.versusDisconnects, 1);
    EXPECT_EQ(stats.versusRejoins, 1);
    EXPECT_EQ(stats.continues, 1);
    EXPECT_EQ(stats.continueSkillSignals, 1);
    EXPECT_EQ(stats.versusEnds, 0);
}

// The parameter chooses the moment of the drop: true after the match has started, false while the
// ready handshake is still open. The hold has to behave alike in both.
class DevGameServerVersusHoldTest : public DevGameServerVersusRejoinTest,
                                    public ::testing::WithParamInterface<bool> {};

TEST_P(DevGameServerVersusHoldTest, PastItsTimeTheDroppedPlayerLosesByGiveUp) {
    if (GetParam()) {
        StartMatch();
    } else {
        // Dropped in the handshake, before b was ready.
        ASSERT_NO_FATAL_FAILURE(PairBoth());
    }
    DropB();
    // Exactly the hold time, which already counts as over; the test above shows that 19999 ms does
    // not.
    clockMs += 20000;
    ASSERT_TRUE(PumpUntil([&] {
        a->Send(devgame::MultiGamePingSigC());
        return EndOf(*a).has_value();
    }));
    EXPECT_EQ(EndOf(*a)->gameendtype(), devgame::GAME_END_TYPE_GIVEUP);
    EXPECT_EQ(EntryOf(*EndOf(*a), a->userNo)->resulttype(), devgame::MULTI_RESULT_WIN);
    // Coming back too late is an ordinary login: the match is over, so no mode is announced and no
    // rejoin is counted.
    VersusClient& back = LogIn("acc-b");
    EXPECT_EQ(back.loginMode, devgame::GAME_MODE_NONE) << "no game held any more";
    EXPECT_EQ(server.Stats().versusRejoins, 0);
}
INSTANTIATE_TEST_SUITE_P(Holds, DevGameServerVersusHoldTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "InPlay" : "InTheHandshake"; });

TEST_F(DevGameServerVersusRejoinTest, APlayerBackDuringTheHandshakeResumesItFromItsStep) {
    ASSERT_NO_FATAL_FAILURE(PairBoth());
    devgame::MultiGameUserReadySigC ready;
    ready.set_gamemode(devgame::GAME_MODE_MULTI);
    a->Send(ready);
    // a's ready is in before b drops, so b's is the only one missing when it returns; the match
    // can then start without a being ready again.
    ASSERT_TRUE(PumpUntil([&] { return !a->Got<devgame::MultiGameUserReadySigS>().empty(); }));
    DropB();
    VersusClient& back = LogIn("acc-b");
    ASSERT_EQ(back.loginMode, devgame::GAME_MODE_MULTI);
    // Without the matching result: it comes again.
    devgame::MultiGameMatchingStatusSigC status;
    status.set_matchingstatus(devgame::MATCHING_STATUS_USER_MATCHING_INFO);
    // The client states which step it has reached, and the server resumes from there. At this
    // first step the match must not start yet, as the player has not seen the cards.
    back.Send(status);
    ASSERT_TRUE(PumpUntil([&] { return Matched(back); }));
    EXPECT_EQ(back.Got<devgame::UserMatchingRes>().front().matchingusermap_size(), 2);
    // With it: counted ready, and the match starts for both.
    status.set_matchingstatus(devgame::MATCHING_STATUS_USER_READY);
    back.Send(status);
    ASSERT_TRUE(PumpUntil([&] {
        return !back.Got<devgame::GameStartSig>().empty() && !a->Got<devgame::GameStartSig>().empty();
    }));
    // The ready step is answered like an ordinary ready, and only once, although two status
    // signals were sent.
    EXPECT_EQ(back.Got<devgame::MultiGameUserReadySigS>().size(), 1u);
    EXPECT_EQ(server.Stats().matchingStatusSignals, 2);
    EXPECT_EQ(server.Stats().versusStarts, 1);
}

}  // namespace
}  // namespace tavor::test
