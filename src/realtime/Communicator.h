#pragma once
// Owns the socket wrapper, the frame parser and the socket exception queue,
// turns socket events into internal messages for the session agent through
// the current updater, and runs the per-frame pump.
//
// Threading:
// - The socket entry points (`onConnect`, `onDisconnect`, `Receive`,
//   `onError`) run on the socket's threads (and `onDisconnect` also on the
//   pump thread). They touch only atomics, the parser under `parserMutex_`,
//   thread-safe queues and the user agents' own locked state.
// - Everything else runs on the pump thread. The socket wrapper pointer is
//   read under `socketMutex_`, so the I/O thread can ask for the connect
//   sequence number while the pump replaces the wrapper; no lock is held
//   while the wrapper is called (its close event re-enters here).
// - Every wrapper reaches this object through a `SocketEventGate`; `Shutdown`
//   detaches them all, so no socket callback runs here once it returns.
// - A frame the codec rejects (a protocol error) becomes a socket exception,
//   so the next pump closes the connection; frames behind it are not handed
//   to the agents.
// - Every connection attempt (each `Connect`, and each fresh wrapper) has a
//   number of its own. An attempt ends once: its close, or its socket error
//   when that is handled first, is the one disconnect the updater sees; the
//   other is dropped. Socket errors still queued when their attempt is over
//   (ended, or replaced by a new attempt) are dropped at dispatch, so a retry
//   made in the failure callback is not failed by its predecessor's error.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "realtime/ConcurrentQueue.h"
#include "realtime/EventProcedure.h"
#include "realtime/ICommunicationUpdater.h"
#include "realtime/ISkarnSocket.h"
#include "realtime/InternalPacketParser.h"
#include "realtime/NormalCommunicationUpdater.h"
#include "realtime/SkarnSocket.h"
#include "realtime/SocketEventGate.h"

namespace Skarn::Network {
class PacketManager;
class ReconnectCommunicationUpdater;
}

namespace Skarn::Internal {

class Core;

class Communicator final : public Socket::ISocketCommunicator {
public:
    explicit Communicator(Core& core);
    ~Communicator() override;
    Communicator(const Communicator&) = delete;
    Communicator& operator=(const Communicator&) = delete;

    // Second construction step, once the session agent exists: both updaters
    // (the reconnect updater's packet manager registers second, after the
    // session agent's), the receive handler, then a reset.
    void Initialize();
    // Ignores socket events from now on, closes the socket and waits for
    // socket callbacks in progress (destruction; pump thread, never from a
    // callback).
    void Shutdown();

    // Closes any socket silently, starts a fresh frame stream and connects.
    // Without an implementation a plain TCP one is made.
    void Connect(std::int32_t connectSeq, const std::string& ip, int port);
    void Connect(std::int32_t connectSeq, const std::string& ip, int port, std::shared_ptr<Socket::ISkarnSocket> socket);
    // Closes the socket; its close event flows as usual.
    void Close();
    // Closes with socket events ignored for the duration.
    void CloseWithoutCallback();
    // Not authenticated, reconnection cancelled, socket closed.
    void CloseWithoutReconnect();
    // Closes the socket, then: a fresh wrapper, the normal updater, a flush,
    // both updaters reset.
    void Clear();
    // Every packet manager drops its requests and undelivered replies; the
    // frame parser is replaced.
    void FlushNetworkQueue();

    // Resets both updaters and makes the normal one current.
    void SetNormalCommunicationUpdater();

    bool IsConnected() const;
    bool IsReconnecting() const;
    bool IsConnecting() const { return isConnecting.load(std::memory_order_acquire); }
    void SetConnecting(bool value) { isConnecting.store(value, std::memory_order_release); }
    bool ExchangeConnecting(bool value) { return isConnecting.exchange(value, std::memory_order_acq_rel); }
    bool IsForceDisconnect() const { return isForceDisconnect.load(std::memory_order_acquire); }
    void SetForceDisconnect(bool value) { isForceDisconnect.store(value, std::memory_order_release); }
    bool ExchangeForceDisconnect(bool value) { return isForceDisconnect.exchange(value, std::memory_order_acq_rel); }
    // The current wrapper's connect sequence number (any thread).
    std::int32_t ConnectSeq() const;

    // Writes the bytes; false when the socket is not connected.
    bool Send(std::string_view bytes);

    void AddPacketManager(Network::PacketManager* packetManager) { packetManagers.push_back(packetManager); }
    const std::vector<Network::PacketManager*>& PacketManagers() const { return packetManagers; }
    void TimeoutAction();

    Network::EventProcedure& EventTrigger() { return eventTrigger; }
    std::shared_ptr<Socket::SkarnSocket> GetSkarnSocket() const;
    // What a socket implementation subscribes at each `Connect`: the wrapper
    // current at that moment.
    Socket::CurrentSocketEvents CurrentSocketEvents();
    Network::NormalCommunicationUpdater& GetNormalCommunicationUpdater() { return *normalCommunicationUpdater; }
    // Takes over a drop while the session is authenticated,
    // `autoReconnectCount` > 0 and a user agent is logged in.
    Network::ReconnectCommunicationUpdater& GetReconnectCommunicationUpdater() { return *reconnectCommunicationUpdater; }
    Network::ICommunicationUpdater& GetCommunicationUpdater() { return *communicationUpdater.load(std::memory_order_acquire); }

    // One pump: sender, receiver, dispatcher (and socket exceptions), time-out
    // check, ping.
    void Update();

    // Socket entry points. `onDisconnect` also runs on the pump thread, for an
    // end that the pump finds (a send refused before authentication, a socket
    // error while not connected, the reconnect time-out): it ends the attempt
    // under way, unless that attempt has ended already.
    void onConnect(std::int32_t connectSeq) override;
    void onDisconnect(const std::string& reason) override;
    void Receive(const std::uint8_t* bytes, std::size_t offset, std::size_t count) override;
    void onError(const Socket::SocketException& exception) override;

private:
    void CloseSocket();
    void ReplaceParser();
    void ReplaceSocket();
    void Receiver();
    void DispatchExceptions();

    Core& core;
    mutable std::mutex parserMutex_;
    std::unique_ptr<Network::InternalPacketParser> internalPacketParser;  // under parserMutex_
    mutable std::mutex socketMutex_;
    std::shared_ptr<SocketEventGate> socketGate;          // under socketMutex_; owns the wrapper
    std::vector<std::weak_ptr<SocketEventGate>> gates_;  // every gate made, under socketMutex_
    struct QueuedException {
        std::uint64_t attempt = 0;
        Socket::SocketException exception;
    };
    void PushException(Socket::SocketException exception);

    ConcurrentQueue<QueuedException> exceptionQueue;
    std::atomic<std::uint64_t> attempt_{0};       // the attempt socket events belong to
    std::atomic<std::uint64_t> endedAttempt_{0};  // the attempt whose end was reported last
    std::unique_ptr<Network::NormalCommunicationUpdater> normalCommunicationUpdater;
    std::unique_ptr<Network::ReconnectCommunicationUpdater> reconnectCommunicationUpdater;
    std::atomic<Network::ICommunicationUpdater*> communicationUpdater{nullptr};
    std::atomic<bool> isConnecting{false};
    std::atomic<bool> isForceDisconnect{false};
    std::atomic<bool> ignoreSocketCallback{false};
    std::vector<Network::PacketManager*> packetManagers;  // creation order, pump thread
    Network::EventProcedure eventTrigger;
};

}  // namespace Skarn::Internal
