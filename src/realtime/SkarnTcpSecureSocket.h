#pragma once
// TLS-over-TCP implementation of `ISkarnSocket`, the one the game uses.
//
// The server's certificate chain is verified against the system's trusted
// roots (plus `SkarnSocketSettings::extraCaPem` / `extraCaFile`, for a test
// CA) and its name against the `ip` given to `Connect`: a host name is sent as
// SNI and matched against the certificate's DNS names, where a wildcard is
// only ever a whole leftmost label ("*.example.test"; "f*.example.test" and
// "*oo.example.test" are refused); an address literal is matched against its
// IP addresses. TLS 1.2 is the lowest version offered. A certificate that
// does not verify fails the attempt with an error event and then a closed
// event; connected is never raised for it. Threading and events: see ISkarnSocket.h.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "realtime/ISkarnSocket.h"
#include "realtime/SkarnTcpClient.h"

namespace Skarn::Socket {

class SkarnTcpSecureSocket final : public ISkarnSocket {
public:
    explicit SkarnTcpSecureSocket(CurrentSocketEvents connector, SkarnSocketSettings settings = {});

    // Every call starts a new TLS session, so one object serves every reconnection.
    void Connect(const std::string& ip, int port) override;
    bool IsConnected() const override;
    bool Send(const std::uint8_t* data, std::size_t offset, std::size_t length) override;
    void Close() override;

private:
    CurrentSocketEvents connector;
    std::unique_ptr<SkarnTcpClient> tcpSession;
};

}  // namespace Skarn::Socket
