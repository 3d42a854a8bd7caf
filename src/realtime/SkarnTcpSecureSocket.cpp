#include "realtime/SkarnTcpSecureSocket.h"

#include <utility>

namespace Skarn::Socket {

SkarnTcpSecureSocket::SkarnTcpSecureSocket(CurrentSocketEvents connector, SkarnSocketSettings settings)
    : connector(std::move(connector)), tcpSession(std::make_unique<SkarnTcpClient>(true, std::move(settings))) {}

void SkarnTcpSecureSocket::Connect(const std::string& ip, int port) {
    std::shared_ptr<ISkarnSocketEvents> events = connector ? connector() : nullptr;
    tcpSession->Connect(ip, port, events);
}

bool SkarnTcpSecureSocket::IsConnected() const { return tcpSession->IsConnected(); }

bool SkarnTcpSecureSocket::Send(const std::uint8_t* data, std::size_t offset, std::size_t length) {
    return tcpSession->Send(data + offset, length);
}

void SkarnTcpSecureSocket::Close() { tcpSession->Close(); }

}  // namespace Skarn::Socket
