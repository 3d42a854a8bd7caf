#include "realtime/socket/SkarnRecordingSocket.h"

#include <utility>

namespace Skarn::Socket {

SkarnRecordingSocket::SkarnRecordingSocket(CurrentSocketEvents connector) : connector(std::move(connector)) {}

void SkarnRecordingSocket::Connect(const std::string& ip, int port) {
    std::shared_ptr<ISkarnSocketEvents> events = connector ? connector() : nullptr;
    std::lock_guard lock(mutex_);
    connects_.push_back(ConnectCall{ip, port});
    subscriber_ = events;
    attemptOpen_ = true;
    connected_ = false;
}

bool SkarnRecordingSocket::IsConnected() const {
    std::lock_guard lock(mutex_);
    return connected_;
}

bool SkarnRecordingSocket::Send(const std::uint8_t* data, std::size_t offset, std::size_t length) {
    std::lock_guard lock(mutex_);
    if (!connected_) return false;
    sent_.emplace_back(data + offset, data + offset + length);
    return true;
}

void SkarnRecordingSocket::Close() {
    std::shared_ptr<ISkarnSocketEvents> subscriber;
    {
        std::lock_guard lock(mutex_);
        ++closeCount_;
        connected_ = false;
        if (attemptOpen_) subscriber = subscriber_.lock();
        attemptOpen_ = false;
    }
    if (subscriber) subscriber->OnDisconnect();
    std::lock_guard lock(mutex_);
    subscriber_.reset();
}

std::vector<SkarnRecordingSocket::ConnectCall> SkarnRecordingSocket::Connects() const {
    std::lock_guard lock(mutex_);
    return connects_;
}

std::vector<std::vector<std::uint8_t>> SkarnRecordingSocket::Sent() const {
    std::lock_guard lock(mutex_);
    return sent_;
}

int SkarnRecordingSocket::CloseCount() const {
    std::lock_guard lock(mutex_);
    return closeCount_;
}

std::shared_ptr<ISkarnSocketEvents> SkarnRecordingSocket::Subscriber() const {
    std::lock_guard lock(mutex_);
    return subscriber_.lock();
}

void SkarnRecordingSocket::RaiseConnected() {
    {
        std::lock_guard lock(mutex_);
        connected_ = true;
    }
    if (auto subscriber = Subscriber()) subscriber->OnConnect();
}

void SkarnRecordingSocket::RaiseClosed() {
    std::shared_ptr<ISkarnSocketEvents> subscriber;
    {
        std::lock_guard lock(mutex_);
        connected_ = false;
        if (attemptOpen_) subscriber = subscriber_.lock();
        attemptOpen_ = false;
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
