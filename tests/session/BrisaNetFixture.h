#pragma once
// The game-server facade on a fresh engine, over the recording socket: the
// test plays the server by reading the frames the client wrote and writing
// frames back; the engine clock is advanced by hand. Boxes, blocker and
// restarts go to a recording interface, lost connections to a recorder.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "foundation/prefs/Configuration.h"
#include "realtime/queue/Communicator.h"
#include "realtime/socket/SkarnRecordingSocket.h"
#include "realtime/wire/FrameWriter.h"
#include "realtime/wire/InternalPacketParser.h"
#include "session/BrisaNet.h"
#include "session/GameServerScript.h"

namespace tavor::test {

using Frame = Skarn::Network::InternalPacket;

class BrisaNetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        Configuration::Reset();
        net = BrisaNet::Inst();
        BrisaNetServices services = Services();
        services.makeSocket = [this](Skarn::Socket::CurrentSocketEvents events) {
            socket = std::make_shared<Skarn::Socket::SkarnRecordingSocket>(std::move(events));
            ++socketsMade;
            return socket;
        };
        net->SetServices(std::move(services));
    }
    void TearDown() override {
        engine::Engine::ResetForTests();
        Configuration::Reset();
    }

    BrisaNetServices Services() {
        BrisaNetServices services;
        services.ui = &ui;
        services.account = [this] { return account; };
        services.onNetworkDisconnect = [this](game::ErrorCode code, bool force) {
            disconnects.push_back({code, force});
        };
        services.handleLoginResponse = [this](const game::GameLoginRes& res) { handled.push_back(res); };
        services.synchronizeServerClock = [this] { ++clockSyncs; };
        return services;
    }

    // One frame `seconds` after the last; the facade pumps in it.
    void Advance(double seconds) { engine::Engine::Instance().Frame(seconds); }
    void Pump() { Advance(0.0); }

    // Every frame the client wrote.
    std::vector<Frame> Sent() const {
        std::vector<Frame> frames;
        if (!socket) return frames;
        Skarn::Network::InternalPacketParser parser;
        for (const auto& chunk : socket->Sent()) {
            EXPECT_TRUE(parser.Receive(chunk.data(), 0, chunk.size())) << "the client wrote a bad frame";
        }
        Frame packet;
        while (parser.GetMessage(packet)) frames.push_back(packet);
        return frames;
    }
    template <typename T>
    std::vector<Frame> SentOf() const {
        std::vector<Frame> out;
        for (const auto& frame : Sent()) {
            if (Is<T>(frame)) out.push_back(frame);
        }
        return out;
    }

    // The server writes one frame.
    void ServerSends(const google::protobuf::Message& message, std::int32_t seq, std::int32_t serviceId,
                     std::int32_t errorCode = 0) {
        wire::Header header = LoopbackFramePeer::HeaderFor(message);
        header.set_seq(seq);
        header.set_service_id(serviceId);
        header.set_error_code(static_cast<wire::ErrorCode>(errorCode));
        std::string frame;
        Skarn::Network::FrameWriter::AppendFrame(frame, header, message.SerializeAsString());
        socket->RaiseReceived(std::vector<std::uint8_t>(frame.begin(), frame.end()));
    }
    void Reply(const Frame& request, const google::protobuf::Message& message, std::int32_t errorCode = 0) {
        ServerSends(message, request.Seq(), request.ServiceId(), errorCode);
    }

    // Answers every request not answered yet: `serveFirst` when it takes
    // the frame, else the script's library answers.
    void Serve() {
        const auto frames = Sent();
        for (std::size_t i = served; i < frames.size(); ++i) {
            if (serveFirst && serveFirst(frames[i])) continue;
            if (auto answer = script.Answer(frames[i])) Reply(frames[i], *answer);
        }
        served = frames.size();
    }
    // Pumps and serves until `done` holds; false after `maxFrames`.
    template <typename Done>
    bool ServeUntil(Done done, int maxFrames = 50) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            Pump();
            Serve();
        }
        return done();
    }

    // Connects, authenticates and logs the game user in.
    void LogIn() {
        ASSERT_EQ(Configuration::SetGameServerAddress("game.example.test:7001"), Configuration::AddressResult::Set);
        std::optional<bool> done;
        net->SessionLoginWithGameLogin(account->baasUserId, account->idToken,
                                       [&](const auto& auth, const auto& login) { done = auth && login; });
        Pump();
        ASSERT_TRUE(socket) << "no socket was opened";
        socket->RaiseConnected();
        ASSERT_TRUE(ServeUntil([&] { return done.has_value(); })) << "the login did not end";
        ASSERT_TRUE(*done);
        ASSERT_TRUE(net->IsSessionLoggedIn());
    }

    std::optional<PlatformAccount> account = PlatformAccount{"baas-1", "id-token-XYZ", "", "market", "", "en", 5, 2};
    RecordingSessionUi ui;
    GameServerScript script;
    // Answers game requests before the script; true: the frame is taken.
    std::function<bool(const Frame&)> serveFirst;
    BrisaNet* net = nullptr;
    std::shared_ptr<Skarn::Socket::SkarnRecordingSocket> socket;
    int socketsMade = 0;
    std::size_t served = 0;
    std::vector<std::pair<game::ErrorCode, bool>> disconnects;
    std::vector<game::GameLoginRes> handled;
    int clockSyncs = 0;
};

}  // namespace tavor::test
