/*
 * Adapts SkarnTcpClient to the socket interface: each Connect asks the connector for the event
 * target of that moment, and the client keeps it only weakly.
 */
#include "realtime/socket/SkarnTcpSocket.h"

#include <utility>

namespace Skarn::Socket {

SkarnTcpSocket::SkarnTcpSocket(CurrentSocketEvents connector, bool secure, SkarnSocketSettings settings)
    : secure(secure),
      connector(std::move(connector)),
      tcpSession(std::make_unique<SkarnTcpClient>(secure, std::move(settings))) {}

void SkarnTcpSocket::Connect(const std::string& ip, int port) {
    std::shared_ptr<ISkarnSocketEvents> events = connector ? connector() : nullptr;
    tcpSession->Connect(ip, port, events);
}

bool SkarnTcpSocket::IsConnected() const { return tcpSession->IsConnected(); }

bool SkarnTcpSocket::Send(const std::uint8_t* data, std::size_t offset, std::size_t length) {
    // The client takes no offset, so it is applied here: offset 4 with length 10 sends bytes 4 to
    // 13.
    return tcpSession->Send(data + offset, length);
}

void SkarnTcpSocket::Close() { tcpSession->Close(); }

}  // namespace Skarn::Socket
