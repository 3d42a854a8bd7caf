#pragma once
// A recording `ISkarnSocket` for tests of the layers above the socket: it
// records every call and raises the four events only when the test asks.
//
// Threading: every member may be called from any thread (one internal lock;
// events are raised outside it). `Close` behaves like the real sockets: it
// clears the connected flag and, when an attempt was open, raises closed on
// the calling thread before returning, then unsubscribes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "realtime/socket/ISkarnSocket.h"

namespace Skarn::Socket {

class SkarnRecordingSocket final : public ISkarnSocket {
public:
    struct ConnectCall {
        std::string ip;
        int port = 0;
    };

    explicit SkarnRecordingSocket(CurrentSocketEvents connector);

    void Connect(const std::string& ip, int port) override;
    bool IsConnected() const override;
    bool Send(const std::uint8_t* data, std::size_t offset, std::size_t length) override;
    void Close() override;

    // What the code under test did.
    std::vector<ConnectCall> Connects() const;
    std::vector<std::vector<std::uint8_t>> Sent() const;
    int CloseCount() const;

    // Events on the subscriber of the latest `Connect`, on the calling thread.
    // `RaiseConnected` sets the connected flag first; `RaiseClosed` clears it
    // and ends the attempt (a later `Close` raises nothing).
    void RaiseConnected();
    void RaiseClosed();
    void RaiseReceived(const std::vector<std::uint8_t>& bytes);
    void RaiseError(const SocketException& exception);

private:
    std::shared_ptr<ISkarnSocketEvents> Subscriber() const;

    CurrentSocketEvents connector;
    mutable std::mutex mutex;
    std::weak_ptr<ISkarnSocketEvents> currentSubscriber;
    bool attemptOpen = false;
    bool connected = false;
    std::vector<ConnectCall> connects;
    std::vector<std::vector<std::uint8_t>> sent;
    int closeCount = 0;
};

}  // namespace Skarn::Socket
