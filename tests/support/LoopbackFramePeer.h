#pragma once
// The loopback TLS peer speaking the realtime frame format: splits what the
// client sends into frames with the real splitter and answers with frames
// built by the real writer. Scriptable per test: answer a request by its
// sequence number, stay silent (no handler), answer late, push, send a
// MultiMessage, LZ4-compress a body, send garbage, cut the connection.
//
// Threading: the frame handler runs on the peer thread; everything else may be
// called from any thread (see LoopbackTlsPeer.h). Waits are bounded.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base.pb.h"
#include "realtime/wire/InternalPacket.h"
#include "support/LoopbackTlsPeer.h"

namespace google::protobuf {
class Message;
}

namespace tavor::test {

class LoopbackFramePeer {
public:
    using ConnectionId = LoopbackTlsPeer::ConnectionId;
    using WireHeader = com::velgrin::skarn::common::protocol::Header;
    using WirePayload = com::velgrin::skarn::common::protocol::Payload;
    using InternalPacket = Skarn::Network::InternalPacket;

    struct ReceivedFrame {
        ConnectionId connection = 0;
        InternalPacket packet;
    };
    // Runs for every complete frame the client sent, after it is recorded.
    using FrameHandler = std::function<void(LoopbackFramePeer&, ConnectionId, const InternalPacket&)>;

    explicit LoopbackFramePeer(LoopbackPeerOptions options = {});
    ~LoopbackFramePeer();

    LoopbackTlsPeer& Transport() { return transport; }
    // See `LoopbackTlsPeer::Stop`: no frame handler runs once it returns.
    void Stop() { transport.Stop(); }
    std::uint16_t Port() const { return transport.Port(); }
    const std::string& CaCertificatePem() const { return transport.CaCertificatePem(); }

    void OnFrame(FrameHandler handler);

    bool WaitForFrames(std::size_t count, std::chrono::milliseconds timeout = LoopbackTlsPeer::kDefaultWait);
    std::vector<ReceivedFrame> Frames() const;
    // Frames from the client that did not decode.
    std::size_t ProtocolErrors() const;

    // The header naming `message` by its registered file and index.
    static WireHeader HeaderFor(const google::protobuf::Message& message);
    // The payload carrying `message` (for MultiMessage and embedded lists).
    static WirePayload PayloadFor(const google::protobuf::Message& message, std::int32_t priority = 0);

    void SendFrame(ConnectionId connection, const WireHeader& header, const std::string& body,
                   std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    // Answers `request` with its seq, service id and sub id.
    void Reply(ConnectionId connection, const InternalPacket& request, const google::protobuf::Message& body,
               std::int32_t errorCode = 0, std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    // A server push (seq 0 unless given).
    void Push(ConnectionId connection, const google::protobuf::Message& body, std::int32_t serviceId = -1,
              const std::string& subId = "", std::int32_t seq = 0);
    // Sends `header` with `plainBody` LZ4-compressed and `uncompress_size` set.
    void SendCompressed(ConnectionId connection, WireHeader header, const std::string& plainBody);
    // A MultiMessage under `outer` (its desc id and msg index are set here).
    void SendMultiMessage(ConnectionId connection, WireHeader outer, const std::vector<WirePayload>& payloads,
                          const std::optional<WirePayload>& reply = std::nullopt);
    void SendGarbage(ConnectionId connection, const std::string& bytes) { transport.Send(connection, bytes); }
    void Cut(ConnectionId connection) { transport.Cut(connection); }

private:
    struct State;
    std::shared_ptr<State> state;
    LoopbackTlsPeer transport;
};

}  // namespace tavor::test
