/*
 * Owns the connection and drives it from `Update`. Sockets put their events into a shared queue;
 * `ApplySocketEvents` drains it on the calling thread, so connection state changes there and not
 * on an I/O thread. Received bytes go through the parser, whole packets to the current updater,
 * and the packet managers send and dispatch in turn. Each event and queued exception carries the
 * id of its connection attempt, and those of a replaced attempt are dropped. Two updaters, normal
 * and reconnecting, share the work; `communicationUpdater` points to the one in charge.
 */
#include "realtime/queue/Communicator.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "realtime/Connector.h"
#include "realtime/Core.h"
#include "realtime/agents/AgentManager.h"
#include "realtime/agents/SessionAgent.h"
#include "realtime/queue/PacketManager.h"
#include "realtime/queue/ReconnectCommunicationUpdater.h"
#include "realtime/socket/SkarnTcpSocket.h"
#include "realtime/socket/SocketEventQueue.h"

namespace Skarn::Internal {

Communicator::Communicator(Core& core)
    : core(core),
      internalPacketParser(std::make_unique<Network::InternalPacketParser>()),
      socketEvents(std::make_shared<SocketEventQueue>()),
      socketSlot(std::make_shared<SocketSlot>()) {
    // Needs `socketEvents` and `socketSlot`, both made just above. From here on the slot holds a
    // wrapper, which `ConnectSeq` and `CurrentAttempt` rely on when they dereference it unchecked.
    ReplaceSocket();
}

Communicator::~Communicator() { Shutdown(); }

template <typename Step>
void Communicator::ForEachPacketManager(Step step) {
    // A step may add or remove managers, which would invalidate iterators into the live list. The
    // pass walks a copy and looks each manager up again before touching it: if the step of A
    // removes B from A, B, C, then B is skipped and C still runs. One added meanwhile waits for
    // the next pass.
    const std::vector<Network::PacketManager*> snapshot = *packetManagers;
    for (auto* manager : snapshot) {
        if (std::find(packetManagers->begin(), packetManagers->end(), manager) == packetManagers->end()) continue;
        step(*manager);
    }
}

// Must run before anything that uses the updaters, which do not exist until here. The
// `ReceivePacket` handler asks for the updater on each packet, so it follows a later switch
// between the two.
void Communicator::Initialize() {
    normalCommunicationUpdater = std::make_unique<Network::NormalCommunicationUpdater>(core);
    reconnectCommunicationUpdater = std::make_unique<Network::ReconnectCommunicationUpdater>(core);
    communicationUpdater = normalCommunicationUpdater.get();
    eventTrigger.ReceivePacket += [this](Network::InternalPacket& packet) { GetCommunicationUpdater().ReceivePacket(packet); };
    ReplaceSocket();
    SetNormalCommunicationUpdater();
    FlushNetworkQueue();
}

void Communicator::Shutdown() {
    // The queue is closed first, so whatever the socket raises while closing meets a closed queue.
    socketEvents->Close();
    CloseSocket();
}

std::shared_ptr<Socket::SkarnSocket> Communicator::GetSkarnSocket() const {
    std::lock_guard lock(socketSlot->mutex);
    return socketSlot->wrapper;
}

Socket::CurrentSocketEvents Communicator::CurrentSocketEvents() {
    // Held weakly, so the returned function may outlive this object and then yields null. It looks
    // the wrapper up on each call and so follows `ReplaceSocket`; the lock covers only the pointer
    // copy, not the call into the wrapper.
    std::weak_ptr<SocketSlot> weakSlot = socketSlot;
    return [weakSlot]() -> std::shared_ptr<Socket::ISkarnSocketEvents> {
        const auto slot = weakSlot.lock();
        if (!slot) return nullptr;
        std::shared_ptr<Socket::SkarnSocket> wrapper;
        {
            std::lock_guard lock(slot->mutex);
            wrapper = slot->wrapper;
        }
        return wrapper ? wrapper->EventsTarget() : nullptr;
    };
}

std::int32_t Communicator::ConnectSeq() const { return GetSkarnSocket()->ConnectSeq(); }

std::uint64_t Communicator::CurrentAttempt() const { return GetSkarnSocket()->Attempt().id; }

void Communicator::ReplaceSocket() {
    auto fresh = Socket::SkarnSocket::Create(socketEvents);
    std::shared_ptr<Socket::SkarnSocket> old;
    {
        std::lock_guard lock(socketSlot->mutex);
        old = std::exchange(socketSlot->wrapper, std::move(fresh));
    }
    // `old` (and an implementation only it holds, with the join of its I/O
    // thread) goes here, outside the lock. Its events are of an attempt that
    // is no longer current and are dropped when applied.
}

void Communicator::ReplaceParser() { internalPacketParser = std::make_unique<Network::InternalPacketParser>(); }

void Communicator::CloseSocket() {
    if (auto socket = GetSkarnSocket()) socket->Close();
}

void Communicator::Connect(std::int32_t connectSeq, const std::string& ip, int port) {
    Connect(connectSeq, ip, port, nullptr);
}

void Communicator::Connect(std::int32_t connectSeq, const std::string& ip, int port,
                           std::shared_ptr<Socket::ISkarnSocket> socket) {
    // What the attempt being replaced reported so far is still its own.
    ApplySocketEvents();
    // Its close, raised here, belongs to the replaced attempt: dropped.
    CloseSocket();
    // Bytes of an earlier connection must never be framed with this one's.
    ReplaceParser();
    isConnecting = true;
    // The implementation subscribes through the wrapper (CurrentSocketEvents),
    // also the default plain one.
    if (!socket) socket = std::make_shared<Socket::SkarnTcpSocket>(CurrentSocketEvents());
    // The new attempt starts here. Events of the old one had to be applied earlier, as `Apply` now
    // drops them.
    GetSkarnSocket()->Connect(connectSeq, ip, port, std::move(socket));
}

void Communicator::Close() { CloseSocket(); }

void Communicator::CloseWithoutCallback() {
    // Its close and errors then find the attempt ended already.
    endedAttempt = CurrentAttempt();
    CloseSocket();
}

void Communicator::CloseWithoutReconnect() {
    // Cleared before the close, because `onDisconnect` chooses the reconnect updater only while
    // authenticated.
    core.agentManager().GetSessionAgent().SetAuthenticated(false);
    reconnectCommunicationUpdater->CancelReconnect();
    CloseSocket();
}

void Communicator::Clear() {
    core.LvNetLogger(NetLogLevel::LV1, "Clear");
    CloseSocket();
    // After the swap, the close event just raised belongs to a replaced attempt, so `Clear` leads
    // to no disconnect report.
    ReplaceSocket();
    SetNormalCommunicationUpdater();
    FlushNetworkQueue();
}

void Communicator::FlushNetworkQueue() {
    core.LvNetLogger(NetLogLevel::LV1, "FlushNetworkQueue");
    ForEachPacketManager([](Network::PacketManager& manager) { manager.FlushQueue(); });
    // A half-received packet is thrown away too; otherwise its start would be joined to the next
    // bytes.
    ReplaceParser();
}

void Communicator::SetNormalCommunicationUpdater() {
    normalCommunicationUpdater->Reset();
    reconnectCommunicationUpdater->Reset();
    communicationUpdater = normalCommunicationUpdater.get();
}

bool Communicator::IsConnected() const {
    auto socket = GetSkarnSocket();
    return socket && socket->IsConnected();
}

bool Communicator::AwaitsServer() const {
    if (isConnecting) return true;
    for (const Network::PacketManager* manager : *packetManagers) {
        if (manager->HasRequestInFlight() || manager->QueuedRequests() > 0) return true;
    }
    return false;
}

bool Communicator::IsReconnecting() const { return communicationUpdater == reconnectCommunicationUpdater.get(); }

bool Communicator::Send(std::string_view bytes) {
    auto socket = GetSkarnSocket();
    return socket && socket->Send(bytes);
}

Registration Communicator::AddPacketManager(Network::PacketManager* packetManager) {
    // The list does not own the manager, so it must stay alive until its registration has removed
    // it. The removal holds the list weakly and does nothing once the list is gone.
    packetManagers->push_back(packetManager);
    std::weak_ptr<std::vector<Network::PacketManager*>> weakList = packetManagers;
    return Registration(packetManagers, [weakList, packetManager] {
        if (auto list = weakList.lock()) std::erase(*list, packetManager);
    });
}

void Communicator::TimeoutAction() {
    ForEachPacketManager([](Network::PacketManager& manager) { manager.Timeout(); });
}

// One pump. Events are applied again after each step, so a close caused by one manager is known
// before the next one runs. Exceptions come after receiving and dispatching, and the timeout check
// and ping come last, with the updater fetched anew each time because the steps before may have
// switched it.
void Communicator::Update() {
    ApplySocketEvents();
    ForEachPacketManager([this](Network::PacketManager& manager) {
        manager.Sender();
        ApplySocketEvents();
    });
    Receiver();
    ForEachPacketManager([this](Network::PacketManager& manager) {
        manager.Dispatch();
        ApplySocketEvents();
    });
    DispatchExceptions();
    ApplySocketEvents();
    GetCommunicationUpdater().TimeoutCheck();
    ApplySocketEvents();
    GetCommunicationUpdater().SendPing();
    ApplySocketEvents();
}

void Communicator::ApplySocketEvents() {
    SocketEvent event;
    while (socketEvents->TryPop(event)) Apply(event);
}

bool Communicator::WaitForSocketEvents(std::chrono::milliseconds limit) { return socketEvents->WaitForEvent(limit); }

void Communicator::Apply(SocketEvent& event) {
    if (event.attempt.id != CurrentAttempt()) {
        // Replaced since (a later `Connect`, or `Clear`): not this connection's.
        if (event.kind == SocketEvent::Kind::Error) {
            core.LvNetLogger(NetLogLevel::LV1, "Socket Exception of an ended attempt dropped: " + event.error.what());
        }
        return;
    }
    switch (event.kind) {
        case SocketEvent::Kind::Connected:
            onConnect(event.attempt.connectSeq);
            break;
        case SocketEvent::Kind::Closed:
            onDisconnect(event.reason);
            break;
        case SocketEvent::Kind::Received:
            Receive(event.bytes.data(), 0, event.bytes.size());
            break;
        case SocketEvent::Kind::Error:
            onError(event.error);
            break;
    }
}

void Communicator::Receiver() {
    if (!IsConnected()) return;
    for (;;) {
        // After a protocol error the stream is not trusted any more; the
        // exception it queued closes the connection in this pump.
        if (internalPacketParser->HasProtocolError()) return;
        Network::InternalPacket packet;
        if (!internalPacketParser->GetMessage(packet)) return;
        eventTrigger.ReceivePacket.Invoke(packet);
    }
}

void Communicator::DispatchExceptions() {
    while (!exceptionQueue.empty()) {
        // Taken off the queue before it is handled, so the handler may queue more. The attempt is
        // read afresh on each round, as a handler may have connected again: an exception queued
        // under attempt 3 is dropped once 4 is current.
        QueuedException queued = std::move(exceptionQueue.front());
        exceptionQueue.pop_front();
        const std::uint64_t attempt = CurrentAttempt();
        if (queued.attempt != attempt || endedAttempt == attempt) {
            // Its attempt is over and was reported; it must not end a later one.
            core.LvNetLogger(NetLogLevel::LV1, "Socket Exception of an ended attempt dropped: " + queued.exception.what());
            continue;
        }
        core.Logger(LogLevel::Error, "Socket Exception" + queued.exception.what());
        GetCommunicationUpdater().DispatchException(queued.exception);
    }
}

void Communicator::onConnect(std::int32_t connectSeq) {
    isConnecting = false;
    GetCommunicationUpdater().OnConnect(connectSeq);
}

void Communicator::onDisconnect(const std::string& reason) {
    // One end per attempt: the second of its close and its error adds nothing.
    const std::uint64_t attempt = CurrentAttempt();
    // The exchange marks the attempt as ended and tells whether it was already. For attempt 7 the
    // first call finds another id and goes on; a second finds 7 and returns, as does the close
    // after `CloseWithoutCallback`.
    if (std::exchange(endedAttempt, attempt) == attempt) return;
    auto& agents = core.agentManager();
    // All three must hold. An authenticated session with a reconnect count of 5 but no user logged
    // in still goes to the normal updater.
    const bool reconnect = agents.IsAuthenticate() && core.config().autoReconnectCount > 0 && agents.AnyUserLoggedIn();
    Network::ICommunicationUpdater* updater = normalCommunicationUpdater.get();
    if (reconnect) updater = reconnectCommunicationUpdater.get();
    // Switched before the call, so code run by `OnDisconnect` already gets the right answer from
    // `IsReconnecting`.
    communicationUpdater = updater;
    updater->OnDisconnect(reason);
}

void Communicator::Receive(const std::uint8_t* bytes, std::size_t offset, std::size_t count) {
    // Any arriving bytes reset the normal updater, even those that are not framed below.
    normalCommunicationUpdater->Reset();
    // One protocol error ends the stream: later bytes are not framed, so the
    // connection is reported once.
    if (internalPacketParser->HasProtocolError()) return;
    const auto framed = internalPacketParser->Receive(bytes, offset, count);
    if (framed) return;
    onError(Socket::SocketException{std::make_error_code(std::errc::protocol_error),
                                    "ProtocolError: " + framed.Error().Describe()});
}

void Communicator::onError(const Socket::SocketException& exception) {
    // Only queued here, with the attempt it belongs to; `DispatchExceptions` acts on it later in
    // the pump, unless that attempt has ended by then.
    exceptionQueue.push_back(QueuedException{CurrentAttempt(), exception});
}

}  // namespace Skarn::Internal
