/*
 * Runs the network side of one connection at a time and keeps the socket's threads apart from the
 * pump. Received bytes go into the frame parser under its lock; during Update, Receiver takes
 * whole packets out, hands them to the current updater, and the packet managers then dispatch.
 * Errors travel through a queue, tagged with the attempt number that also decides whether an end
 * was already reported. Initialize must come before any pump or connect, because the updaters are
 * null until then.
 */
#include "realtime/Communicator.h"

#include <system_error>
#include <utility>

#include "realtime/AgentManager.h"
#include "realtime/Connector.h"
#include "realtime/Core.h"
#include "realtime/PacketManager.h"
#include "realtime/ReconnectCommunicationUpdater.h"
#include "realtime/SessionAgent.h"
#include "realtime/SkarnTcpSocket.h"

namespace Skarn::Internal {

Communicator::Communicator(Core& core)
    : core(core),
      internalPacketParser(std::make_unique<Network::InternalPacketParser>()) {
    // Installs a gate at once, since ConnectSeq and Connect use the wrapper without a null check.
    // It also moves attempt_ from 0 to 1, so the first attempt differs from endedAttempt_, which
    // starts at 0.
    ReplaceSocket();
}

Communicator::~Communicator() { Shutdown(); }

void Communicator::Initialize() {
    // Both updaters must exist before SetNormalCommunicationUpdater below, which dereferences
    // them.
    normalCommunicationUpdater = std::make_unique<Network::NormalCommunicationUpdater>(core);
    reconnectCommunicationUpdater = std::make_unique<Network::ReconnectCommunicationUpdater>(core);
    communicationUpdater.store(normalCommunicationUpdater.get(), std::memory_order_release);
    eventTrigger.ReceivePacket += [this](Network::InternalPacket& packet) { GetCommunicationUpdater().ReceivePacket(packet); };
    ReplaceSocket();
    SetNormalCommunicationUpdater();
    FlushNetworkQueue();
}

void Communicator::Shutdown() {
    ignoreSocketCallback.store(true, std::memory_order_release);
    CloseSocket();
    std::vector<std::shared_ptr<SocketEventGate>> alive;
    {
        // Replaced gates can still be held by an old socket, so all live ones are gathered, not
        // just the current one. Detach runs after the lock is released: it waits for running
        // callbacks, and one of those may itself need socketMutex_ to look up the wrapper.
        std::lock_guard lock(socketMutex_);
        for (auto& weak : gates_) {
            if (auto gate = weak.lock()) alive.push_back(std::move(gate));
        }
    }
    for (auto& gate : alive) gate->Detach();
}

std::shared_ptr<Socket::SkarnSocket> Communicator::GetSkarnSocket() const {
    std::lock_guard lock(socketMutex_);
    return socketGate ? socketGate->Wrapper() : nullptr;
}

Socket::CurrentSocketEvents Communicator::CurrentSocketEvents() {
    // The gate is looked up at each call, so a function obtained before ReplaceSocket still finds
    // the new wrapper. The local copy keeps that gate alive once the lock is gone.
    return [this]() -> std::shared_ptr<Socket::ISkarnSocketEvents> {
        std::shared_ptr<SocketEventGate> gate;
        {
            std::lock_guard lock(socketMutex_);
            gate = socketGate;
        }
        return gate ? gate->Wrapper()->EventsTarget() : nullptr;
    };
}

std::int32_t Communicator::ConnectSeq() const { return GetSkarnSocket()->ConnectSeq(); }

void Communicator::ReplaceSocket() {
    auto fresh = SocketEventGate::Create(*this);
    attempt_.fetch_add(1, std::memory_order_acq_rel);
    std::shared_ptr<SocketEventGate> old;
    {
        std::lock_guard lock(socketMutex_);
        // Drops entries of destroyed gates, so the list does not grow with every replacement.
        std::erase_if(gates_, [](const std::weak_ptr<SocketEventGate>& g) { return g.expired(); });
        gates_.push_back(fresh);
        old = std::exchange(socketGate, std::move(fresh));
    }
    // `old` (and an implementation only it holds) goes here, outside the lock.
}

void Communicator::ReplaceParser() {
    auto fresh = std::make_unique<Network::InternalPacketParser>();
    std::lock_guard lock(parserMutex_);
    internalPacketParser = std::move(fresh);
}

void Communicator::CloseSocket() {
    if (auto socket = GetSkarnSocket()) socket->Close();
}

void Communicator::Connect(std::int32_t connectSeq, const std::string& ip, int port) {
    Connect(connectSeq, ip, port, nullptr);
}

void Communicator::Connect(std::int32_t connectSeq, const std::string& ip, int port,
                           std::shared_ptr<Socket::ISkarnSocket> socket) {
    // While the flag is set, the old connection's close event returns early from onDisconnect, so
    // it neither marks an attempt as ended nor switches the updater. The flag is lowered before
    // the new attempt starts, or that attempt's own events would be lost.
    ignoreSocketCallback.store(true, std::memory_order_release);
    CloseSocket();
    ignoreSocketCallback.store(false, std::memory_order_release);
    // Bytes of an earlier connection must never be framed with this one's.
    ReplaceParser();
    attempt_.fetch_add(1, std::memory_order_acq_rel);
    // Set before the socket connects: onConnect may run on another thread before the call below
    // returns, and setting the flag afterwards would leave it true on an established connection.
    isConnecting.store(true, std::memory_order_release);
    // The implementation subscribes through the gate (CurrentSocketEvents),
    // also the default plain one.
    if (!socket) socket = std::make_shared<Socket::SkarnTcpSocket>(CurrentSocketEvents());
    GetSkarnSocket()->Connect(connectSeq, ip, port, std::move(socket));
}

void Communicator::Close() { CloseSocket(); }

void Communicator::CloseWithoutCallback() {
    ignoreSocketCallback.store(true, std::memory_order_release);
    CloseSocket();
    ignoreSocketCallback.store(false, std::memory_order_release);
}

void Communicator::CloseWithoutReconnect() {
    // Must precede the close. onDisconnect checks authentication when it chooses the updater, so a
    // close made first could start a reconnection.
    core.agentManager().GetSessionAgent().SetAuthenticated(false);
    reconnectCommunicationUpdater->CancelReconnect();
    CloseSocket();
}

void Communicator::Clear() {
    core.LvNetLogger(NetLogLevel::LV1, "Clear");
    // The close comes first so that it hits the old wrapper. Whatever updater its event selects is
    // then overridden by the reset to the normal one.
    CloseSocket();
    ReplaceSocket();
    SetNormalCommunicationUpdater();
    FlushNetworkQueue();
}

void Communicator::FlushNetworkQueue() {
    core.LvNetLogger(NetLogLevel::LV1, "FlushNetworkQueue");
    // Iterates over a copy because AddPacketManager, if reached from within a manager's call,
    // would invalidate iterators of the original list. A manager added that way is first visited
    // by the next pass.
    for (auto* manager : std::vector<Network::PacketManager*>(packetManagers)) manager->FlushQueue();
    ReplaceParser();
}

void Communicator::SetNormalCommunicationUpdater() {
    normalCommunicationUpdater->Reset();
    reconnectCommunicationUpdater->Reset();
    communicationUpdater.store(normalCommunicationUpdater.get(), std::memory_order_release);
}

bool Communicator::IsConnected() const {
    auto socket = GetSkarnSocket();
    return socket && socket->IsConnected();
}

bool Communicator::IsReconnecting() const {
    return communicationUpdater.load(std::memory_order_acquire) == reconnectCommunicationUpdater.get();
}

bool Communicator::Send(std::string_view bytes) {
    auto socket = GetSkarnSocket();
    return socket && socket->Send(bytes);
}

void Communicator::TimeoutAction() {
    for (auto* manager : std::vector<Network::PacketManager*>(packetManagers)) manager->Timeout();
}

void Communicator::Update() {
    // Each pass copies the list again, so a manager added while sending is already dispatched in
    // this pump. Exceptions come after Dispatch, which lets replies received before an error be
    // delivered first. The updater is fetched anew for each call, as the previous step may have
    // switched it.
    for (auto* manager : std::vector<Network::PacketManager*>(packetManagers)) manager->Sender();
    Receiver();
    for (auto* manager : std::vector<Network::PacketManager*>(packetManagers)) manager->Dispatch();
    DispatchExceptions();
    GetCommunicationUpdater().TimeoutCheck();
    GetCommunicationUpdater().SendPing();
}

void Communicator::Receiver() {
    if (!IsConnected()) return;
    for (;;) {
        // The lock covers only taking one packet out. A handler may flush and so replace the
        // parser, which would deadlock on this non-recursive mutex if it were still held.
        Network::InternalPacket packet;
        {
            std::lock_guard lock(parserMutex_);
            // After a protocol error the stream is not trusted any more; the
            // exception it queued closes the connection in this pump.
            if (internalPacketParser->HasProtocolError()) return;
            if (!internalPacketParser->GetMessage(packet)) return;
        }
        eventTrigger.ReceivePacket.Invoke(packet);
    }
}

void Communicator::DispatchExceptions() {
    QueuedException queued;
    while (exceptionQueue.TryPop(queued)) {
        // Read again for every entry, because handling one may end the attempt or start another.
        // With two errors tagged 3, the first is dispatched; if that ends attempt 3, endedAttempt_
        // is 3 and the second is dropped. If it also connects again, attempt_ is 4 and the tag 3
        // no longer matches.
        const std::uint64_t attempt = attempt_.load(std::memory_order_acquire);
        if (queued.attempt != attempt || endedAttempt_.load(std::memory_order_acquire) == attempt) {
            // Its attempt is over and was reported; it must not end a later one.
            core.LvNetLogger(NetLogLevel::LV1, "Socket Exception of an ended attempt dropped: " + queued.exception.what());
            continue;
        }
        core.Logger(LogLevel::Error, "Socket Exception" + queued.exception.what());
        GetCommunicationUpdater().DispatchException(queued.exception);
    }
}

void Communicator::PushException(Socket::SocketException exception) {
    exceptionQueue.Push(QueuedException{attempt_.load(std::memory_order_acquire), std::move(exception)});
}

void Communicator::onConnect(std::int32_t connectSeq) {
    // Cleared before the ignore check, so even a suppressed connect event ends the connecting
    // state.
    isConnecting.store(false, std::memory_order_release);
    if (ignoreSocketCallback.load(std::memory_order_acquire)) return;
    GetCommunicationUpdater().OnConnect(connectSeq);
}

void Communicator::onDisconnect(const std::string& reason) {
    if (ignoreSocketCallback.load(std::memory_order_acquire)) return;
    // One end per attempt: the second of its close and its error adds nothing.
    const std::uint64_t attempt = attempt_.load(std::memory_order_acquire);
    // The exchange tests and marks in one step, so of two threads reporting the same end only one
    // continues. For attempt 7 after 6 ended, the first caller gets 6 back and goes on; the second
    // gets 7 and returns.
    if (endedAttempt_.exchange(attempt, std::memory_order_acq_rel) == attempt) return;
    auto& agents = core.agentManager();
    const bool reconnect = agents.IsAuthenticate() && core.config().autoReconnectCount > 0 && agents.AnyUserLoggedIn();
    Network::ICommunicationUpdater* updater = normalCommunicationUpdater.get();
    if (reconnect) updater = reconnectCommunicationUpdater.get();
    // Stored before OnDisconnect runs, so code called from there already sees the right updater
    // and IsReconnecting answer.
    communicationUpdater.store(updater, std::memory_order_release);
    updater->OnDisconnect(reason);
}

void Communicator::Receive(const std::uint8_t* bytes, std::size_t offset, std::size_t count) {
    if (ignoreSocketCallback.load(std::memory_order_acquire)) return;
    // Done before framing, so even a partial frame counts as received data.
    normalCommunicationUpdater->Reset();
    std::lock_guard lock(parserMutex_);
    // One protocol error ends the stream: later bytes are not framed, so the
    // connection is reported once.
    if (internalPacketParser->HasProtocolError()) return;
    if (internalPacketParser->Receive(bytes, offset, count)) return;
    ProtocolError error;
    if (!internalPacketParser->GetProtocolError(error)) return;
    PushException(Socket::SocketException{std::make_error_code(std::errc::protocol_error), "ProtocolError: " + error.message});
}

void Communicator::onError(const Socket::SocketException& exception) {
    if (ignoreSocketCallback.load(std::memory_order_acquire)) return;
    // Only queues: unlike onDisconnect, it does not mark the attempt as ended, which is left to
    // the pump.
    PushException(exception);
}

}  // namespace Skarn::Internal
