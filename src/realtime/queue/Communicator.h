#pragma once
// Owns the socket wrapper, the frame parser and the socket event queue,
// turns socket events into internal messages for the session agent through
// the current updater, and runs the per-frame pump.
//
// Threading (see README.md): everything here runs on the pump thread. The
// socket's I/O threads only push stamped events into `socketEvents`; the
// pump applies them in order (`ApplySocketEvents`) at the start of `Update`
// and after each of its steps, so an event raised by a step itself (a close
// on the pump thread) is applied before the next step, as if it had been
// handled on the spot. An operation that starts a new attempt applies the
// pending events first, so none of the attempt it replaces is lost.
//
// Attempts: every `Connect` of the wrapper is an attempt with a unique id;
// events carry it. An event of any attempt but the wrapper's current one (an
// attempt replaced by a later `Connect`, a wrapper replaced by `Clear`) is
// dropped when it is applied. An attempt ends once: its close, or its socket
// error when that is handled first, is the one disconnect the updater sees;
// the other is dropped. Socket errors still queued when their attempt is over
// are dropped at dispatch, so a retry made in the failure callback is not
// failed by its predecessor's error.
//
// A frame the codec rejects (a protocol error) becomes a socket exception, so
// the next dispatch of exceptions closes the connection; frames behind it are
// not handed to the agents.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "realtime/MulticastDelegate.h"
#include "realtime/queue/EventProcedure.h"
#include "realtime/queue/ICommunicationUpdater.h"
#include "realtime/queue/NormalCommunicationUpdater.h"
#include "realtime/socket/ISkarnSocket.h"
#include "realtime/socket/SkarnSocket.h"
#include "realtime/wire/InternalPacketParser.h"

namespace Skarn::Network {
class PacketManager;
class ReconnectCommunicationUpdater;
}

namespace Skarn::Internal {

class Core;
class SocketEventQueue;
struct SocketEvent;

class Communicator final {
public:
    explicit Communicator(Core& core);
    ~Communicator();
    Communicator(const Communicator&) = delete;
    Communicator& operator=(const Communicator&) = delete;

    // Second construction step, once the session agent exists: both updaters
    // (the reconnect updater's packet manager registers second, after the
    // session agent's), the receive handler, then a reset.
    void Initialize();
    // Drops socket events from now on and closes the socket (destruction).
    void Shutdown();

    // Applies pending socket events, closes any socket silently, starts a
    // fresh frame stream and connects. Without an implementation a plain TCP
    // one is made.
    void Connect(std::int32_t connectSeq, const std::string& ip, int port);
    void Connect(std::int32_t connectSeq, const std::string& ip, int port, std::shared_ptr<Socket::ISkarnSocket> socket);
    // Closes the socket; its close event flows as usual.
    void Close();
    // Closes with the attempt's events ignored: its end is reported by nobody.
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
    bool IsConnecting() const { return isConnecting; }
    void SetConnecting(bool value) { isConnecting = value; }
    bool ExchangeConnecting(bool value) { return std::exchange(isConnecting, value); }
    bool IsForceDisconnect() const { return isForceDisconnect; }
    void SetForceDisconnect(bool value) { isForceDisconnect = value; }
    bool ExchangeForceDisconnect(bool value) { return std::exchange(isForceDisconnect, value); }
    // The current wrapper's connect sequence number.
    std::int32_t ConnectSeq() const;

    // Writes the bytes; false when the socket is not connected.
    bool Send(std::string_view bytes);

    // Appends the manager to the pump's list until the handle ends (the
    // manager keeps it; the communicator going first leaves it nothing to do).
    Registration AddPacketManager(Network::PacketManager* packetManager);
    const std::vector<Network::PacketManager*>& PacketManagers() const { return *packetManagers; }
    void TimeoutAction();

    Network::EventProcedure& EventTrigger() { return eventTrigger; }
    std::shared_ptr<Socket::SkarnSocket> GetSkarnSocket() const;
    // What a socket implementation subscribes at each `Connect`: the wrapper
    // current at that moment. Holds no reference to this communicator; once
    // it is gone the subscription yields nothing.
    Socket::CurrentSocketEvents CurrentSocketEvents();
    Network::NormalCommunicationUpdater& GetNormalCommunicationUpdater() { return *normalCommunicationUpdater; }
    // Takes over a drop while the session is authenticated,
    // `autoReconnectCount` > 0 and a user agent is logged in.
    Network::ReconnectCommunicationUpdater& GetReconnectCommunicationUpdater() { return *reconnectCommunicationUpdater; }
    Network::ICommunicationUpdater& GetCommunicationUpdater() { return *communicationUpdater; }

    // One pump: sender, receiver, dispatcher (and socket exceptions), time-out
    // check, ping, with the socket events applied before and after each.
    void Update();
    // Applies the socket events queued so far, in order.
    void ApplySocketEvents();
    // Blocks until the socket has queued an event or `limit` has passed, for
    // a loop that has nothing to do until then; whether one is waiting.
    bool WaitForSocketEvents(std::chrono::milliseconds limit);
    // An answer of the server is due: a connect under way, or a request in
    // flight or queued.
    bool AwaitsServer() const;

    // Socket event handlers, run by `ApplySocketEvents`. `onDisconnect` also
    // runs for an end that the pump finds itself (a send refused before
    // authentication, a socket error while not connected, the reconnect
    // time-out): it ends the attempt under way, unless that attempt has ended
    // already.
    void onConnect(std::int32_t connectSeq);
    void onDisconnect(const std::string& reason);
    void Receive(const std::uint8_t* bytes, std::size_t offset, std::size_t count);
    void onError(const Socket::SocketException& exception);

private:
    // The wrapper current for new subscriptions; shared with the
    // subscriptions handed out by `CurrentSocketEvents`, which hold it weakly.
    struct SocketSlot {
        mutable std::mutex mutex;
        std::shared_ptr<Socket::SkarnSocket> wrapper;  // under mutex
    };
    struct QueuedException {
        std::uint64_t attempt = 0;
        Socket::SocketException exception;
    };

    std::uint64_t CurrentAttempt() const;
    void Apply(SocketEvent& event);
    void CloseSocket();
    void ReplaceParser();
    void ReplaceSocket();
    void Receiver();
    void DispatchExceptions();
    // Runs `step` on each packet manager of a snapshot of the list (one added
    // meanwhile joins at the next step), skipping one that left meanwhile.
    template <typename Step>
    void ForEachPacketManager(Step step);

    Core& core;
    std::unique_ptr<Network::InternalPacketParser> internalPacketParser;
    const std::shared_ptr<SocketEventQueue> socketEvents;
    const std::shared_ptr<SocketSlot> socketSlot;
    std::deque<QueuedException> exceptionQueue;
    std::uint64_t endedAttempt = 0;  // the attempt whose end was reported last
    std::unique_ptr<Network::NormalCommunicationUpdater> normalCommunicationUpdater;
    std::unique_ptr<Network::ReconnectCommunicationUpdater> reconnectCommunicationUpdater;
    Network::ICommunicationUpdater* communicationUpdater = nullptr;
    bool isConnecting = false;
    bool isForceDisconnect = false;
    // Creation order; shared with the managers' handles, which hold it weakly.
    const std::shared_ptr<std::vector<Network::PacketManager*>> packetManagers =
        std::make_shared<std::vector<Network::PacketManager*>>();
    Network::EventProcedure eventTrigger;
};

}  // namespace Skarn::Internal
