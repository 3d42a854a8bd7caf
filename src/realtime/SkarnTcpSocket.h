#pragma once
// Plain TCP implementation of `ISkarnSocket` (the wrapper's default).
// Threading and events: see ISkarnSocket.h.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "realtime/ISkarnSocket.h"
#include "realtime/SkarnTcpClient.h"

namespace Skarn::Socket {

class SkarnTcpSocket final : public ISkarnSocket {
public:
    // `connector` names the wrapper to subscribe at each `Connect`.
    explicit SkarnTcpSocket(CurrentSocketEvents connector, SkarnSocketSettings settings = {});

    // Every call starts a new session; `ip` may be an address literal or a host name.
    void Connect(const std::string& ip, int port) override;
    bool IsConnected() const override;
    bool Send(const std::uint8_t* data, std::size_t offset, std::size_t length) override;
    void Close() override;

private:
    CurrentSocketEvents connector;
    std::unique_ptr<SkarnTcpClient> tcpSession;
};

}  // namespace Skarn::Socket
