#include "realtime/SocketEventGate.h"

namespace Skarn::Internal {

std::shared_ptr<SocketEventGate> SocketEventGate::Create(Socket::ISocketCommunicator& target) {
    std::shared_ptr<SocketEventGate> gate(new SocketEventGate(target));
    // Subscriptions to the wrapper keep the gate alive (see SkarnSocket.h).
    gate->wrapper_ = Socket::SkarnSocket::Create(*gate, std::weak_ptr<void>(gate));
    return gate;
}

template <typename F>
void SocketEventGate::Forward(F&& f) {
    Socket::ISocketCommunicator* target = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (target_ == nullptr) return;
        target = target_;
        ++active_;
    }
    struct Leave {
        SocketEventGate& gate;
        ~Leave() {
            std::lock_guard lock(gate.mutex_);
            if (--gate.active_ == 0) gate.idle_.notify_all();
        }
    } leave{*this};
    f(*target);
}

void SocketEventGate::Detach() {
    std::unique_lock lock(mutex_);
    target_ = nullptr;
    idle_.wait(lock, [this] { return active_ == 0; });
}

void SocketEventGate::onConnect(std::int32_t connectSeq) {
    Forward([&](Socket::ISocketCommunicator& t) { t.onConnect(connectSeq); });
}

void SocketEventGate::onDisconnect(const std::string& reason) {
    Forward([&](Socket::ISocketCommunicator& t) { t.onDisconnect(reason); });
}

void SocketEventGate::Receive(const std::uint8_t* bytes, std::size_t offset, std::size_t count) {
    Forward([&](Socket::ISocketCommunicator& t) { t.Receive(bytes, offset, count); });
}

void SocketEventGate::onError(const Socket::SocketException& exception) {
    Forward([&](Socket::ISocketCommunicator& t) { t.onError(exception); });
}

}  // namespace Skarn::Internal
