/*
 * Puts realtime framing on top of a byte-level TLS peer, so tests can exchange whole messages with
 * a client. Bytes from the transport go through a parser kept per connection; the finished packets
 * are recorded under a mutex and then handed to the test's handler, which can answer through the
 * send helpers. Those helpers take the header's ids from the message's descriptor and end in
 * SendFrame, which passes the finished frame to the transport. Receiving runs on the peer thread,
 * while tests wait on the shared records or copy them.
 */
#include "support/LoopbackFramePeer.h"

#include <condition_variable>
#include <map>
#include <utility>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include "realtime/wire/FrameWriter.h"
#include "realtime/wire/InternalPacketParser.h"
#include "realtime/wire/Lz4Block.h"
#include "realtime/wire/RealtimeProtocols.h"

namespace tavor::test {

// Shared with the transport's callbacks, which run on the peer thread.
struct LoopbackFramePeer::State {
    // Peer thread only.
    std::map<ConnectionId, std::unique_ptr<Skarn::Network::InternalPacketParser>> parsers;

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::vector<ReceivedFrame> frames;  // under mutex
    std::size_t protocolErrors = 0;     // under mutex
    FrameHandler handler;               // under mutex
};

LoopbackFramePeer::LoopbackFramePeer(LoopbackPeerOptions options)
    : state(std::make_shared<State>()), transport(options) {
    // The parser stays in the map between calls, so a frame that arrives spread over several
    // chunks can be completed by a later one.
    transport.OnBytes([this, state = state](ConnectionId connection, const LoopbackTlsPeer::Bytes& bytes) {
        auto& parser = state->parsers[connection];
        if (!parser) parser = std::make_unique<Skarn::Network::InternalPacketParser>();
        // Errors are counted from the queue below, every one of them.
        (void)parser->Receive(bytes.data(), 0, bytes.size());
        std::vector<InternalPacket> complete;
        InternalPacket packet;
        while (parser->GetMessage(packet)) complete.push_back(std::move(packet));
        tavor::ResultError error;
        std::size_t errors = 0;
        while (parser->GetProtocolError(error)) ++errors;
        FrameHandler handler;
        {
            std::lock_guard lock(state->mutex);
            // Frames are recorded before the handler is called, so a handler that reads Frames()
            // finds its own frame there.
            for (const auto& frame : complete) state->frames.push_back(ReceivedFrame{connection, frame});
            state->protocolErrors += errors;
            // Copied so it can run after the lock is released: the mutex is not recursive, and a
            // handler calling Frames() or OnFrame() under it would deadlock. A handler replaced
            // meanwhile still serves the rest of this chunk.
            handler = state->handler;
        }
        state->changed.notify_all();
        if (handler) {
            for (const auto& frame : complete) handler(*this, connection, frame);
        }
    });
}

// Members are destroyed in reverse order, so `transport` joins its thread before this object lets
// go of `state`.
LoopbackFramePeer::~LoopbackFramePeer() = default;

void LoopbackFramePeer::OnFrame(FrameHandler handler) {
    std::lock_guard lock(state->mutex);
    state->handler = std::move(handler);
}

// Counts frames since construction, not new ones: after two frames, waiting for the next one takes
// a count of 3.
bool LoopbackFramePeer::WaitForFrames(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(state->mutex);
    return state->changed.wait_for(lock, timeout, [&] { return state->frames.size() >= count; });
}

std::vector<LoopbackFramePeer::ReceivedFrame> LoopbackFramePeer::Frames() const {
    std::lock_guard lock(state->mutex);
    return state->frames;
}

std::size_t LoopbackFramePeer::ProtocolErrors() const {
    std::lock_guard lock(state->mutex);
    return state->protocolErrors;
}

LoopbackFramePeer::WireHeader LoopbackFramePeer::HeaderFor(const google::protobuf::Message& message) {
    WireHeader header;
    header.set_desc_id(Skarn::RealtimeProtocols::ProtocolIdOf(message.GetDescriptor()));
    header.set_msg_index(Skarn::RealtimeProtocols::MessageIndexOf(message.GetDescriptor()));
    return header;
}

LoopbackFramePeer::WirePayload LoopbackFramePeer::PayloadFor(const google::protobuf::Message& message,
                                                             std::int32_t priority) {
    const WireHeader header = HeaderFor(message);
    WirePayload payload;
    payload.set_desc_id(header.desc_id());
    payload.set_msg_index(header.msg_index());
    payload.set_data(message.SerializeAsString());
    payload.set_priority(priority);
    return payload;
}

// The body is written as given, so a compressed one must already match its header. A positive
// delay goes through a timer, and a later frame without delay can overtake it.
void LoopbackFramePeer::SendFrame(ConnectionId connection, const WireHeader& header, const std::string& body,
                                  std::chrono::milliseconds delay) {
    std::string frame;
    Skarn::Network::FrameWriter::AppendFrame(frame, header, body);
    LoopbackTlsPeer::Bytes bytes(frame.begin(), frame.end());
    if (delay.count() > 0) {
        transport.SendAfter(connection, std::move(bytes), delay);
    } else {
        transport.Send(connection, std::move(bytes));
    }
}

void LoopbackFramePeer::Reply(ConnectionId connection, const InternalPacket& request,
                              const google::protobuf::Message& body, std::int32_t errorCode,
                              std::chrono::milliseconds delay) {
    WireHeader header = HeaderFor(body);
    header.set_seq(request.Seq());
    header.set_service_id(request.ServiceId());
    header.set_sub_id(request.SubId());
    header.set_error_code(static_cast<com::velgrin::skarn::common::protocol::ErrorCode>(errorCode));
    SendFrame(connection, header, body.SerializeAsString(), delay);
}

void LoopbackFramePeer::Push(ConnectionId connection, const google::protobuf::Message& body, std::int32_t serviceId,
                             const std::string& subId, std::int32_t seq) {
    WireHeader header = HeaderFor(body);
    header.set_service_id(serviceId);
    header.set_sub_id(subId);
    header.set_seq(seq);
    SendFrame(connection, header, body.SerializeAsString());
}

void LoopbackFramePeer::SendCompressed(ConnectionId connection, WireHeader header, const std::string& plainBody) {
    // The size before compression: a 300-byte body gives 300, however short the compressed block
    // is. `header` is a copy, so the caller's stays as it was.
    header.set_uncompress_size(static_cast<std::int32_t>(plainBody.size()));
    SendFrame(connection, header, Skarn::Lz4Block::Compress(plainBody));
}

void LoopbackFramePeer::SendMultiMessage(ConnectionId connection, WireHeader outer,
                                         const std::vector<WirePayload>& payloads,
                                         const std::optional<WirePayload>& reply) {
    com::velgrin::skarn::common::protocol::MultiMessage multi;
    for (const auto& payload : payloads) *multi.add_payload() = payload;
    if (reply) *multi.mutable_reply() = *reply;
    const WireHeader named = HeaderFor(multi);
    // Set last, so the frame names MultiMessage whatever ids the caller left in `outer`; its seq,
    // service id and other fields go out unchanged.
    outer.set_desc_id(named.desc_id());
    outer.set_msg_index(named.msg_index());
    SendFrame(connection, outer, multi.SerializeAsString());
}

}  // namespace tavor::test
