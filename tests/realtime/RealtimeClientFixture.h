#pragma once
// The client side of every connector test: a connector on a hand-advanced
// engine clock over the recording socket, its log lines, and helpers that read
// the frames the client wrote and feed it frames as the server would.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GameBase.pb.h"
#include "base.pb.h"
#include "engine/Time.h"
#include "internal.pb.h"
#include "proto/messages/GameProtocolFiles.h"
#include "realtime/Connector.h"
#include "realtime/agents/SessionAgent.h"
#include "realtime/queue/Communicator.h"
#include "realtime/socket/SkarnRecordingSocket.h"
#include "realtime/wire/FrameWriter.h"
#include "realtime/wire/InternalPacketParser.h"
#include "realtime/wire/RealtimeProtocols.h"

namespace tavor::test {

namespace wire = com::velgrin::skarn::common::protocol;
namespace iproto = com::velgrin::skarn::internal::protocol;
namespace game = com::ostrum::brisa::kvend::common::model::protocol;

struct LogLine {
    bool net;
    int level;
    std::string text;
};

class RealtimeClientFixture : public ::testing::Test {
protected:
    explicit RealtimeClientFixture(const Skarn::ConnectorConfig& config)
        : connector(config, [this] { return time.realtimeSinceStartup(); }) {
        tavor::RegisterGameProtocols();
        connector.LvNetLogger += [this](Skarn::NetLogLevel level, const std::string& text) {
            logs.push_back({true, static_cast<int>(level), text});
        };
        connector.Logger += [this](Skarn::LogLevel level, const std::string& text) {
            logs.push_back({false, static_cast<int>(level), text});
        };
    }

    Skarn::Internal::Communicator& communicator() { return connector.core().communicator(); }
    Skarn::Session::SessionAgent& session() { return connector.GetSessionAgent(); }

    // One frame `seconds` after the last one.
    void Advance(double seconds) {
        time.BeginFrame(seconds);
        connector.Update();
    }
    void Pump() { Advance(0.0); }

    // Pumps (the engine clock stands still) until `done` holds, waiting for
    // the next socket event between pumps: the loopback peer answers from its
    // own thread. `done` is also checked at least every `kPeerPoll`, for
    // conditions that only the peer sees. False once `limit` has passed: a
    // bound against a hang, not a timing assumption (sanitizer builds on a
    // loaded machine are slow).
    static constexpr std::chrono::milliseconds kPumpLimit{30000};
    static constexpr std::chrono::milliseconds kPeerPoll{50};
    template <typename Done>
    bool PumpUntil(Done done, std::chrono::milliseconds limit = kPumpLimit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            Pump();
            if (!done()) communicator().WaitForSocketEvents(kPeerPoll);
        }
        return true;
    }

    // Every frame the client wrote so far, decoded.
    std::vector<Skarn::Network::InternalPacket> Sent() const {
        Skarn::Network::InternalPacketParser parser;
        for (const auto& chunk : socket->Sent()) {
            EXPECT_TRUE(parser.Receive(chunk.data(), 0, chunk.size())) << "the client wrote a bad frame";
        }
        std::vector<Skarn::Network::InternalPacket> frames;
        Skarn::Network::InternalPacket packet;
        while (parser.GetMessage(packet)) frames.push_back(packet);
        return frames;
    }

    static wire::Header HeaderOf(const google::protobuf::Message& message, std::int32_t seq, std::int32_t serviceId,
                                  std::int32_t errorCode = 0) {
        wire::Header header;
        header.set_desc_id(Skarn::RealtimeProtocols::ProtocolIdOf(message.GetDescriptor()));
        header.set_msg_index(Skarn::RealtimeProtocols::MessageIndexOf(message.GetDescriptor()));
        header.set_seq(seq);
        header.set_service_id(serviceId);
        header.set_error_code(static_cast<wire::ErrorCode>(errorCode));
        return header;
    }
    // The server writes one frame.
    void ServerSends(const wire::Header& header, const std::string& body) {
        std::string frame;
        Skarn::Network::FrameWriter::AppendFrame(frame, header, body);
        socket->RaiseReceived(std::vector<std::uint8_t>(frame.begin(), frame.end()));
    }
    void ServerSends(const google::protobuf::Message& message, std::int32_t seq, std::int32_t serviceId = 3,
                     std::int32_t errorCode = 0) {
        ServerSends(HeaderOf(message, seq, serviceId, errorCode), message.SerializeAsString());
    }

    bool Logged(const std::string& fragment) const {
        for (const auto& line : logs) {
            if (line.text.find(fragment) != std::string::npos) return true;
        }
        return false;
    }

    static game::SessionAuthenticateReq GameRequest(const std::string& token = "t") {
        game::SessionAuthenticateReq request;
        request.set_idtoken(token);
        return request;
    }

    // Declared before the connector: its log callbacks write here until it is gone.
    engine::Time time;
    std::vector<LogLine> logs;
    Skarn::Connector connector;
    std::shared_ptr<Skarn::Socket::SkarnRecordingSocket> socket =
        std::make_shared<Skarn::Socket::SkarnRecordingSocket>(connector.CurrentSocketEvents());
};

}  // namespace tavor::test
