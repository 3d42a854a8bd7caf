#pragma once
// A communicator stand-in that records the socket wrapper's events in order
// and lets a test wait for them with a bound. Wrappers are made through a gate,
// as the communicator makes them: the recorder detaches every gate it made
// when it goes, waiting for a callback in progress, so an I/O thread that is
// still finishing a session never reaches a destroyed recorder.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "realtime/SkarnSocket.h"
#include "realtime/SocketEventGate.h"

namespace tavor::test {

class SocketEventRecorder final : public Skarn::Socket::ISocketCommunicator {
public:
    enum class Kind { Connect, Disconnect, Error };
    struct Event {
        Kind kind;
        std::int32_t connectSeq = 0;
        std::string text;  // reason or error message
        std::thread::id thread;
    };

    static constexpr std::chrono::milliseconds kWait{5000};

    SocketEventRecorder() = default;
    SocketEventRecorder(const SocketEventRecorder&) = delete;
    SocketEventRecorder& operator=(const SocketEventRecorder&) = delete;
    ~SocketEventRecorder() override {
        for (auto& weak : gates_) {
            if (auto gate = weak.lock()) gate->Detach();
        }
    }

    // A fresh wrapper whose events reach this recorder (test thread only).
    std::shared_ptr<Skarn::Socket::SkarnSocket> NewWrapper() {
        auto gate = Skarn::Internal::SocketEventGate::Create(*this);
        gates_.push_back(gate);
        return std::shared_ptr<Skarn::Socket::SkarnSocket>(gate, gate->Wrapper().get());
    }

    void onConnect(std::int32_t connectSeq) override { Add(Event{Kind::Connect, connectSeq, {}, std::this_thread::get_id()}); }
    void onDisconnect(const std::string& reason) override { Add(Event{Kind::Disconnect, 0, reason, std::this_thread::get_id()}); }
    void onError(const Skarn::Socket::SocketException& exception) override {
        Add(Event{Kind::Error, 0, exception.what(), std::this_thread::get_id()});
    }
    void Receive(const std::uint8_t* bytes, std::size_t offset, std::size_t count) override {
        {
            std::lock_guard lock(mutex_);
            received_.append(reinterpret_cast<const char*>(bytes + offset), count);
        }
        changed_.notify_all();
    }

    bool WaitForCount(Kind kind, std::size_t count, std::chrono::milliseconds timeout = kWait) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return CountLocked(kind) >= count; });
    }
    bool WaitForReceived(std::size_t bytes, std::chrono::milliseconds timeout = kWait) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return received_.size() >= bytes; });
    }

    std::vector<Event> Events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    std::vector<Kind> Kinds() const {
        std::lock_guard lock(mutex_);
        std::vector<Kind> kinds;
        for (const auto& event : events_) kinds.push_back(event.kind);
        return kinds;
    }
    std::size_t Count(Kind kind) const {
        std::lock_guard lock(mutex_);
        return CountLocked(kind);
    }
    std::string Received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }

private:
    void Add(Event event) {
        {
            std::lock_guard lock(mutex_);
            events_.push_back(std::move(event));
        }
        changed_.notify_all();
    }
    std::size_t CountLocked(Kind kind) const {
        std::size_t n = 0;
        for (const auto& event : events_) n += event.kind == kind ? 1 : 0;
        return n;
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Event> events_;
    std::string received_;
    std::vector<std::weak_ptr<Skarn::Internal::SocketEventGate>> gates_;  // test thread
};

}  // namespace tavor::test
