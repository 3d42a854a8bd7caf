#pragma once
// An agent's request queue. Requests go out strictly one at a time: the next
// is sent only when the one in flight has been answered or has expired.
// Requests are numbered 1, 2, ...; a reply is matched to the request in
// flight by its seq; a request is resent after its time-out, reported when
// its resends are used up, and neither resent nor expired while the socket
// is down. One-way messages are written at once, past the queue.
//
// Threading: pump thread only, internal packets synthesized from socket
// events included. `Dispatch` calls listeners and callbacks there. An
// exception thrown by one leaves `Dispatch`; what was not yet dispatched stays
// queued.
//
// Errors in message headers: a reply to a game request (any file but the
// library's own) goes to that request's callback, which reads the error from
// the header; a game message that nothing waits for (a push, or a reply to a
// request without a callback) raises the owning agent's custom-command error
// event with its name; a reply or push of a library message goes to the owning
// agent's command handler for that (file id, msg index). Listeners never see
// any of them.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "realtime/MulticastDelegate.h"
#include "realtime/queue/ConcurrentQueue.h"
#include "realtime/queue/RequestObject.h"
#include "realtime/wire/InternalPacket.h"
#include "realtime/wire/Packet.h"

namespace Skarn::Internal {
class Core;
}

namespace Skarn::Network {

class PacketManager {
public:
    using ResponseCallback = RequestObject::ResponseCallback;
    using DispatchCallback = std::function<void(InternalPacket&)>;

    // Registers with the core's communicator for the manager's life.
    PacketManager(Internal::Core& core, DispatchCallback dispatchCallback);
    PacketManager(const PacketManager&) = delete;
    PacketManager& operator=(const PacketManager&) = delete;

    // Queues a request. Returns its seq, or -1 when the gate refused it (the
    // callback is then never called, and no seq is used up). Throws
    // `FrameSizeException` for an oversized frame (after taking its seq).
    std::int32_t Request(const Packet& packet, ResponseCallback responseCallback);
    // Writes a one-way message at once (seq 0; never matched, resent or timed
    // out). False when refused or not written.
    bool Send(const Packet& packet);

    // Pump steps.
    void Sender();
    void Receive(InternalPacket internalPacket);
    void Dispatch();
    void Timeout();

    // Writes the request in flight again, as it is.
    void ResendWaitingRequest();
    // Drops the request in flight, the queued requests and the undelivered
    // replies, without callbacks.
    void FlushQueue();
    void SetSendEnable(bool enable) { sendEnable = enable; }
    void AddRequestQueue(RequestObject requestObject) { requestQueue.Push(std::move(requestObject)); }

    // Refusal reason of the gate, empty when the packet may go.
    std::string Validate(const Packet& packet) const;

    bool HasRequestInFlight() const { return sendRequest.has_value(); }
    // Seq of the request in flight, 0 when none.
    std::int32_t RequestInFlightSeq() const { return sendRequest ? sendRequest->header.seq() : 0; }
    std::int32_t LastSeq() const { return packet_seq; }
    std::size_t QueuedRequests() const { return requestQueue.Size(); }
    std::size_t QueuedReceived() const { return recvQueue.Size(); }

private:
    struct Received {
        InternalPacket packet;
        ResponseCallback callback;
    };

    bool InternalSend(RequestObject& requestObject);
    void ReportExpiry(const RequestObject& requestObject);
    RequestObject Build(const Packet& packet, std::int32_t timeout, std::int32_t retries, std::int32_t seq) const;

    Internal::Core& core;
    DispatchCallback dispatchCallback;
    std::int32_t packet_seq = 0;
    ConcurrentQueue<RequestObject> requestQueue;
    ConcurrentQueue<Received> recvQueue;
    ConcurrentQueue<std::string> recvQueueMsg;
    bool sendEnable = true;
    std::optional<RequestObject> sendRequest;
    Registration registration;  // in the communicator's pump list
};

}  // namespace Skarn::Network
