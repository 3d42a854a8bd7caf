#pragma once
// Owns one socket wrapper and stands between it and the communicator, so
// that a socket callback never reaches a destroyed communicator.
//
// A socket implementation subscribes the wrapper weakly, through a pointer
// that shares this gate's ownership; an I/O thread that has locked it keeps
// gate and wrapper alive while it runs a callback. `Detach` (called when the
// communicator goes) waits for forwarded callbacks in progress to return, and
// later callbacks are dropped.
//
// Threading: the entry points may run on any thread and may nest on one
// thread (a close raised inside a callback). `Detach` must not be called from
// inside a forwarded callback.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "realtime/SkarnSocket.h"

namespace Skarn::Internal {

class SocketEventGate final : public Socket::ISocketCommunicator {
public:
    static std::shared_ptr<SocketEventGate> Create(Socket::ISocketCommunicator& target);

    const std::shared_ptr<Socket::SkarnSocket>& Wrapper() const { return wrapper_; }

    void Detach();

    void onConnect(std::int32_t connectSeq) override;
    void onDisconnect(const std::string& reason) override;
    void Receive(const std::uint8_t* bytes, std::size_t offset, std::size_t count) override;
    void onError(const Socket::SocketException& exception) override;

private:
    explicit SocketEventGate(Socket::ISocketCommunicator& target) : target_(&target) {}
    // Runs `f` on the target unless detached.
    template <typename F>
    void Forward(F&& f);

    std::mutex mutex_;
    std::condition_variable idle_;
    Socket::ISocketCommunicator* target_;  // under mutex_; null once detached
    int active_ = 0;                       // under mutex_
    std::shared_ptr<Socket::SkarnSocket> wrapper_;
};

}  // namespace Skarn::Internal
