/*
 * Stands in for a network by writing down each Connect, Send and Close and letting a test play the
 * peer through the Raise methods. Connect asks the connector for an event target and keeps it
 * weakly; the Raise methods lock that pointer and call it with the mutex released. The connected
 * flag becomes true only in RaiseConnected, so Send refuses data until a test has raised it.
 */
#include "realtime/socket/SkarnRecordingSocket.h"

#include <utility>

namespace Skarn::Socket {

SkarnRecordingSocket::SkarnRecordingSocket(CurrentSocketEvents connector) : connector(std::move(connector)) {}

void SkarnRecordingSocket::Connect(const std::string& ip, int port) {
    // The connector is outside code that may take locks of its own, so it runs before the mutex is
    // taken.
    std::shared_ptr<ISkarnSocketEvents> events = connector ? connector() : nullptr;
    std::lock_guard lock(mutex);
    connects.push_back(ConnectCall{ip, port});
    currentSubscriber = events;
    attemptOpen = true;
    connected = false;
}

bool SkarnRecordingSocket::IsConnected() const {
    std::lock_guard lock(mutex);
    return connected;
}

bool SkarnRecordingSocket::Send(const std::uint8_t* data, std::size_t offset, std::size_t length) {
    std::lock_guard lock(mutex);
    if (!connected) return false;
    // Stores a copy, so the record outlives the caller's buffer: offset 2 with length 3 keeps
    // bytes 2, 3 and 4.
    sent.emplace_back(data + offset, data + offset + length);
    return true;
}

void SkarnRecordingSocket::Close() {
    std::shared_ptr<ISkarnSocketEvents> subscriber;
    {
        std::lock_guard lock(mutex);
        ++closeCount;
        connected = false;
        // Reading and clearing attemptOpen in one locked step means that, of Close and
        // RaiseClosed, the first to get here after a Connect reports the disconnect and the other
        // stays silent.
        if (attemptOpen) subscriber = currentSubscriber.lock();
        attemptOpen = false;
    }
    // The mutex is not recursive, so a subscriber that calls back into this socket would deadlock
    // if it were still held.
    if (subscriber) subscriber->OnDisconnect();
    std::lock_guard lock(mutex);
    currentSubscriber.reset();
}

std::vector<SkarnRecordingSocket::ConnectCall> SkarnRecordingSocket::Connects() const {
    std::lock_guard lock(mutex);
    return connects;
}

std::vector<std::vector<std::uint8_t>> SkarnRecordingSocket::Sent() const {
    std::lock_guard lock(mutex);
    return sent;
}

int SkarnRecordingSocket::CloseCount() const {
    std::lock_guard lock(mutex);
    return closeCount;
}

std::shared_ptr<ISkarnSocketEvents> SkarnRecordingSocket::Subscriber() const {
    std::lock_guard lock(mutex);
    return currentSubscriber.lock();
}

void SkarnRecordingSocket::RaiseConnected() {
    {
        std::lock_guard lock(mutex);
        connected = true;
    }
    if (auto subscriber = Subscriber()) subscriber->OnConnect();
}

void SkarnRecordingSocket::RaiseClosed() {
    std::shared_ptr<ISkarnSocketEvents> subscriber;
    {
        std::lock_guard lock(mutex);
        connected = false;
        if (attemptOpen) subscriber = currentSubscriber.lock();
        attemptOpen = false;
    }
    if (subscriber) subscriber->OnDisconnect();
}

void SkarnRecordingSocket::RaiseReceived(const std::vector<std::uint8_t>& bytes) {
    if (auto subscriber = Subscriber()) subscriber->Received(bytes.data(), 0, bytes.size());
}

void SkarnRecordingSocket::RaiseError(const SocketException& exception) {
    if (auto subscriber = Subscriber()) subscriber->OnErrors(exception);
}

}  // namespace Skarn::Socket
