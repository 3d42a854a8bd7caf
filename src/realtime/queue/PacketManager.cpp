/*
 * Carries an agent's requests out and its replies and pushes back in, with at most one request
 * awaiting its reply. Request checks, encodes and queues; Sender writes the oldest queued request
 * and keeps it in sendRequest, which holds back the rest of the queue. Receive pairs a reply with
 * that request by seq, frees the slot and queues the packet, and Dispatch later runs the listeners
 * and the request's callback. Timeout resends or expires the waiting request. Send bypasses the
 * queue for messages that expect no reply.
 */
#include "realtime/queue/PacketManager.h"

#include <algorithm>
#include <cstdio>

#include "base.pb.h"
#include "realtime/Core.h"
#include "realtime/LogRedactor.h"
#include "realtime/agents/Agent.h"
#include "realtime/agents/AgentManager.h"
#include "realtime/agents/SessionAgent.h"
#include "realtime/queue/Communicator.h"
#include "realtime/wire/FrameWriter.h"
#include "realtime/wire/RealtimeProtocols.h"

namespace Skarn::Network {

namespace proto = com::velgrin::skarn::common::protocol;

namespace {

// Both numbers must match: a msg index identifies a message only together with its desc id.
template <typename T>
bool IsBase(std::int32_t descId, std::int32_t msgIndex) {
    return descId == RealtimeProtocols::kBaseProtoId && msgIndex == RealtimeProtocols::MessageIndexOf(T::descriptor());
}

// Dispatch uses this to choose the route for error headers: library messages go to the agent's
// command handlers, game messages to the request's callback or the custom error event.
bool IsLibraryFile(std::int32_t descId) {
    return descId == RealtimeProtocols::kBaseProtoId || descId == RealtimeProtocols::kInternalProtoId;
}

std::string TimeText(const std::optional<double>& t) {
    if (!t) return "never";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3fs", *t);
    return buf;
}

}  // namespace

// The manager joins the pump's list while it is being constructed, and the registration member
// keeps it there for the manager's lifetime.
PacketManager::PacketManager(Internal::Core& core, DispatchCallback dispatchCallback)
    : core(core), dispatchCallback(std::move(dispatchCallback)), registration(core.communicator().AddPacketManager(this)) {}

// Returns an empty string when the packet may go, otherwise a refusal text to which the caller
// appends the message name. The gates run in order: connection, authentication, login.
std::string PacketManager::Validate(const Packet& packet) const {
    auto& communicator = core.communicator();
    auto& agents = core.agentManager();
    const std::int32_t descId = packet.GetDescId();
    const std::int32_t msgIndex = packet.GetMsgIndex();
    // A reconnection under way counts as a connection here, so requests can still be queued during
    // the outage.
    if (!communicator.IsConnected() && !communicator.IsReconnecting()) {
        return "Not Connected Zorn Server. Need Connection For Request : msgName=";
    }
    if (agents.IsAuthenticate() || IsBase<proto::AuthenticationReq>(descId, msgIndex) ||
        IsBase<proto::ReconnectReq>(descId, msgIndex)) {
        // Service id -1 needs no login. With another id, the service and sub id must be logged in,
        // unless the packet is the login request itself.
        if (packet.GetServiceId() == -1) return {};
        const std::string serviceName = agents.GetServiceName(packet.GetServiceId());
        if (agents.IsLoggedIn(serviceName, packet.GetSubId()) || IsBase<proto::LoginReq>(descId, msgIndex)) return {};
        return "Communicator.SendPacket Error : game message before Login-done : sendMsg =";
    }
    return "Communicator.SendPacket Error : game message before Authenticate-done : sendMsg =";
}

// The seq is encoded into the frame, so a resend repeats the same bytes and its reply still
// matches the waiting request.
RequestObject PacketManager::Build(const Packet& packet, std::int32_t timeout, std::int32_t retries,
                                   std::int32_t seq) const {
    auto frame = FrameWriter::Encode(packet.GetBytes(), packet.GetDescId(), packet.GetMsgIndex(), packet.GetServiceId(),
                                     packet.GetSubId(), timeout, retries, packet.getUnCompressSize(), seq);
    return RequestObject(std::move(frame.header), std::move(frame.bytes), retries, timeout);
}

// Returns the seq of the queued request, or -1 when it is refused, in which case the callback is
// not kept. Nothing is written here; Sender does that when the slot is free.
std::int32_t PacketManager::Request(const Packet& packet, ResponseCallback responseCallback) {
    const std::string name = core.MessageName(packet.GetDescId(), packet.GetMsgIndex());
    if (auto refusal = Validate(packet); !refusal.empty()) {
        core.Logger(LogLevel::Warn, refusal + name);
        return -1;
    }
    const auto& config = core.config();
    // Zero means unset and takes the configured default; if that is 0 too, the next step makes it
    // 1.
    std::int32_t timeout = packet.GetTimeout() != 0 ? packet.GetTimeout() : config.defaultReqestTimeout;
    // A time-out below one second would leave a request with resends neither
    // resent nor expired; such a request could wait for ever.
    timeout = std::max(timeout, 1);
    // Zero picks the default, and a negative result is clamped: a packet count of -1 gives 0
    // retries.
    const std::int32_t retries = std::max(packet.GetRetryCount() != 0 ? packet.GetRetryCount() : config.defaultRetryCount, 0);
    // Taken after validation, so a refused packet uses up no number.
    const std::int32_t seq = ++packet_seq;
    RequestObject request = Build(packet, timeout, retries, seq);
    request.responseCallback = std::move(responseCallback);
    core.LvNetLogger(NetLogLevel::LV2, "[PacketManager][Request][" + name + "] [" + TimeText(request.sendTime) + "]");
    // Bodies are logged only through the redactor: credentials never reach a log.
    if (core.HasNetLogger()) core.LvNetLogger(NetLogLevel::LV4, "[PacketManager][Body] " + LogRedactor::ToLogText(packet));
    requestQueue.Push(std::move(request));
    return seq;
}

// Writes at once, ahead of requests still queued. Seq, time-out and retries are 0: no reply is
// matched and nothing is resent. The result says whether the socket took the bytes.
bool PacketManager::Send(const Packet& packet) {
    const std::string name = core.MessageName(packet.GetDescId(), packet.GetMsgIndex());
    if (auto refusal = Validate(packet); !refusal.empty()) {
        core.Logger(LogLevel::Warn, refusal + name);
        return false;
    }
    RequestObject message = Build(packet, 0, 0, 0);
    const bool written = InternalSend(message);
    // Pings are left out of the log, as pongs are in Receive and Dispatch.
    if (!IsBase<proto::Ping>(packet.GetDescId(), packet.GetMsgIndex())) {
        core.LvNetLogger(NetLogLevel::LV2, "[PacketManager][Send][" + name + "] [" + TimeText(message.sendTime) + "]");
        core.LvNetLogger(NetLogLevel::LV1, "[SND] >> [service:" + std::to_string(message.header.service_id()) +
                                               "] [seq:" + std::to_string(message.header.seq()) + "] [msgName:" + name + "]");
        if (core.HasNetLogger()) {
            core.LvNetLogger(NetLogLevel::LV4, "[PacketManager][Body] " + LogRedactor::ToLogText(packet));
        }
    }
    return written;
}

bool PacketManager::InternalSend(RequestObject& requestObject) {
    // With sending switched off, nothing is written and the time stamp stays untouched, unlike a
    // refusal by the socket below.
    if (!sendEnable) return false;
    requestObject.SetSendTimestamp(core.Now());
    if (core.communicator().Send(requestObject.byteSend)) return true;
    // The socket refused the bytes: it is not connected (any more). Its close
    // event reports the loss; the stamp stays, so this counts as a send.
    core.Logger(LogLevel::Error, "[Send Error] SendQueue.Enqueue [" + requestObject.getCommand() +
                                     ":Communicator.Sender exception : socket not connected]");
    return false;
}

void PacketManager::Sender() {
    // The next request waits until the one in flight is answered, expired or flushed.
    if (sendRequest || !core.communicator().IsConnected()) return;
    RequestObject request;
    if (!requestQueue.TryPop(request)) return;
    // Validate ran when the request was queued, and the session may have lost its authentication
    // since. Only an authentication request may go now; another one is dropped and the connection
    // attempt is ended.
    if (!core.agentManager().IsAuthenticate() &&
        !IsBase<proto::AuthenticationReq>(request.header.desc_id(), request.header.msg_index())) {
        core.communicator().onDisconnect("send " + request.getCommand() + " message but not authenticated");
        return;
    }
    if (!InternalSend(request)) return;
    // Seq 0 expects no reply, so keeping such a request in the slot would block the queue.
    if (request.header.seq() == 0) return;
    core.LvNetLogger(NetLogLevel::LV1, "[REQ] >> [" + request.header.sub_id() + "@" +
                                           std::to_string(request.header.service_id()) + "] [seq:" +
                                           std::to_string(request.header.seq()) + "] [msg:" + request.getCommand() + "]");
    sendRequest = std::move(request);
}

// Sorts a packet as it arrives but runs no callback; that is left to Dispatch. Log lines are
// queued in the same way.
void PacketManager::Receive(InternalPacket internalPacket) {
    const auto& header = internalPacket.getHeader();
    const std::string name = core.MessageName(header.DescId(), header.MsgIndex());
    if (!IsBase<proto::Pong>(header.DescId(), header.MsgIndex())) {
        recvQueueMsg.Push("[RCV] << [service:" + std::to_string(header.ServiceId()) + "] [seq:" +
                          std::to_string(header.Seq()) + "] [msg:" + name + "]");
    }
    // A positive seq marks a reply, zero or less a push. If seq 8 is waiting and a late reply to 7
    // arrives, only a log line is queued and 8 keeps waiting.
    if (header.Seq() > 0) {
        if (sendRequest && sendRequest->header.seq() == header.Seq()) {
            // The callback has to be moved out first, since the reset destroys the request that
            // holds it. From here on the slot is free for the next request.
            ResponseCallback callback = std::move(sendRequest->responseCallback);
            sendRequest.reset();
            recvQueue.Push(Received{std::move(internalPacket), std::move(callback)});
        } else {
            recvQueueMsg.Push("[RCV] << this un-awaited packet will be ignored. msg:" + name);
        }
        return;
    }
    recvQueue.Push(Received{std::move(internalPacket), nullptr});
}

void PacketManager::Dispatch() {
    std::string text;
    while (recvQueueMsg.TryPop(text)) core.LvNetLogger(NetLogLevel::LV1, text);

    Received received;
    // Runs until the queue is empty, so a packet queued by a callback is handled in this same
    // call.
    while (recvQueue.TryPop(received)) {
        auto& packet = received.packet;
        const auto& header = packet.getHeader();
        const std::int32_t descId = header.DescId();
        const std::int32_t msgIndex = header.MsgIndex();
        if (!IsBase<proto::Pong>(descId, msgIndex)) {
            core.LvNetLogger(NetLogLevel::LV2, "[PacketManager][Dispatch] [" + core.MessageName(descId, msgIndex) + "]");
        }
        if (packet.GetHeaderErrorCode() == Defines::ErrorCode::SYSTEM_ERROR) {
            // The agent's listeners do not see this reply. A library reply with an error goes on
            // to OnErrorCommand instead, and its own callback is not run.
            if (received.callback && !IsLibraryFile(descId)) {
                // A game reply carrying an error belongs to its request alone.
                received.callback(packet);
                continue;
            }
            Agent* owner = core.agentManager().FindAgent(packet);
            if (!IsLibraryFile(descId)) {
                // A game message that nothing waits for (a push): no command
                // handles it, so its agent's custom-command error event does.
                owner->CallCustomErrorListener(Defines::ErrorCode::SYSTEM_ERROR, core.MessageName(descId, msgIndex));
            } else if (!owner->OnErrorCommand(descId, msgIndex, Defines::ErrorCode::SYSTEM_ERROR)) {
                core.Logger(LogLevel::Warn, "[PacketManager][Dispatch] error header with no handler : msgName=" +
                                                core.MessageName(descId, msgIndex));
            }
            continue;
        }
        // Listeners run before the request's callback, so the callback finds whatever state they
        // updated.
        if (dispatchCallback) dispatchCallback(packet);
        if (received.callback) received.callback(packet);
    }
}

void PacketManager::Timeout() {
    if (!sendRequest) return;
    // The waiting request stays in its slot while the connection is down, so ResendWaitingRequest
    // can still send it later.
    if (!core.communicator().IsConnected()) {
        core.Logger(LogLevel::Error, "Not Connected Zorn Server. Need Connection For Request.");
        return;
    }
    const double now = core.Now();
    // Expiry is tested first, so a request that has run out is not sent once more.
    if (sendRequest->IsExpired(now)) {
        // The request is moved out and the slot emptied before the report, so a handler that
        // flushes this manager cannot destroy the request being reported.
        RequestObject expired = std::move(*sendRequest);
        sendRequest.reset();
        core.Logger(LogLevel::Warn, "[Timeout] " + expired.getCommand() + " is Expired!");
        ReportExpiry(expired);
    } else if (sendRequest->IsTimeout(now)) {
        core.Logger(LogLevel::Warn, "[Timeout] " + sendRequest->getCommand() + ". retry " +
                                        std::to_string(sendRequest->GetSendCount()));
        // This sets a new time stamp, from which the next wait is measured.
        InternalSend(*sendRequest);
    }
}

// Tells the agent, not the response callback, which is dropped with the request. If no user agent
// matches the service and sub id, the session agent is told.
void PacketManager::ReportExpiry(const RequestObject& requestObject) {
    auto& agents = core.agentManager();
    Agent* agent = agents.GetUserAgent(requestObject.header.service_id(), requestObject.header.sub_id());
    if (agent == nullptr) agent = &agents.GetSessionAgent();
    // Command messages are reported by their id pair, others by name.
    if (requestObject.isCommandProtocol()) {
        agent->OnTimeout(requestObject.header.desc_id(), requestObject.header.msg_index());
    } else {
        agent->OnCustomTimeout(requestObject.getCommand());
    }
}

// Sends the request in flight again with its old seq. It stays in the slot whether or not the
// write succeeds.
void PacketManager::ResendWaitingRequest() {
    if (!sendRequest) return;
    if (InternalSend(*sendRequest)) {
        core.LvNetLogger(NetLogLevel::LV1, "[REQ resend] >> [service:" + std::to_string(sendRequest->header.service_id()) +
                                               "] [seq:" + std::to_string(sendRequest->header.seq()) + "] [msg:" +
                                               sendRequest->getCommand() + "]");
    }
}

// Pending callbacks are dropped without being called. The seq counter is not reset, so a late
// reply to a flushed request cannot match a newer one. Queued log lines stay and are still written
// by Dispatch.
void PacketManager::FlushQueue() {
    sendRequest.reset();
    requestQueue.Clear();
    recvQueue.Clear();
}

}  // namespace Skarn::Network
