#pragma once
// A communicator stand-in that records the socket wrapper's events in order
// and lets a test wait for them with a bound. What the wrappers report to is
// a record shared with their subscriptions, as the communicator's event queue
// is: an I/O thread still finishing a session after the recorder has gone
// touches only that record.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "realtime/socket/SkarnSocket.h"

namespace tavor::test {

class SocketEventRecorder final {
public:
    enum class Kind { Connect, Disconnect, Error };
    struct Event {
        Kind kind;
        std::int32_t connectSeq = 0;  // of the attempt the event belongs to
        std::string text;             // reason or error message
        std::thread::id thread;
        std::uint64_t attempt = 0;
    };

    // Generous: a bound against a hang, not a timing assumption (sanitizer
    // builds on a loaded machine are slow).
    static constexpr std::chrono::milliseconds kWait{30000};

    // A fresh wrapper whose events reach this recorder.
    std::shared_ptr<Skarn::Socket::SkarnSocket> NewWrapper() { return Skarn::Socket::SkarnSocket::Create(record); }

    bool WaitForCount(Kind kind, std::size_t count, std::chrono::milliseconds timeout = kWait) {
        std::unique_lock lock(record->mutex);
        return record->changed.wait_for(lock, timeout, [&] { return record->CountLocked(kind) >= count; });
    }
    bool WaitForReceived(std::size_t bytes, std::chrono::milliseconds timeout = kWait) {
        std::unique_lock lock(record->mutex);
        return record->changed.wait_for(lock, timeout, [&] { return record->received.size() >= bytes; });
    }

    std::vector<Event> Events() const {
        std::lock_guard lock(record->mutex);
        return record->events;
    }
    std::vector<Kind> Kinds() const {
        std::lock_guard lock(record->mutex);
        std::vector<Kind> kinds;
        for (const auto& event : record->events) kinds.push_back(event.kind);
        return kinds;
    }
    std::size_t Count(Kind kind) const {
        std::lock_guard lock(record->mutex);
        return record->CountLocked(kind);
    }
    std::string Received() const {
        std::lock_guard lock(record->mutex);
        return record->received;
    }

private:
    struct Record final : Skarn::Socket::ISocketCommunicator {
        void onConnect(const Skarn::Socket::SocketAttempt& a) override {
            Add(Event{Kind::Connect, a.connectSeq, {}, std::this_thread::get_id(), a.id});
        }
        void onDisconnect(const Skarn::Socket::SocketAttempt& a, const std::string& reason) override {
            Add(Event{Kind::Disconnect, a.connectSeq, reason, std::this_thread::get_id(), a.id});
        }
        void onError(const Skarn::Socket::SocketAttempt& a, const Skarn::Socket::SocketException& exception) override {
            Add(Event{Kind::Error, a.connectSeq, exception.what(), std::this_thread::get_id(), a.id});
        }
        void Receive(const Skarn::Socket::SocketAttempt&, const std::uint8_t* bytes, std::size_t offset,
                     std::size_t count) override {
            {
                std::lock_guard lock(mutex);
                received.append(reinterpret_cast<const char*>(bytes + offset), count);
            }
            changed.notify_all();
        }
        void Add(Event event) {
            {
                std::lock_guard lock(mutex);
                events.push_back(std::move(event));
            }
            changed.notify_all();
        }
        std::size_t CountLocked(Kind kind) const {
            std::size_t n = 0;
            for (const auto& event : events) n += event.kind == kind ? 1 : 0;
            return n;
        }

        mutable std::mutex mutex;
        std::condition_variable changed;
        std::vector<Event> events;  // under mutex
        std::string received;       // under mutex
    };

    const std::shared_ptr<Record> record = std::make_shared<Record>();
};

}  // namespace tavor::test
