#pragma once
// TCP implementation of `ISkarnSocket`, plain or TLS (one flag): the plain
// one is the wrapper's default, the TLS one (`SkarnTcpSecureSocket`) is the
// one the game connects with.
//
// TLS: the server's certificate chain is verified against the system's
// trusted roots (plus `SkarnSocketSettings::extraCaPem` / `extraCaFile`, for a
// test CA) and its name against the `ip` given to `Connect`: a host name is
// sent as SNI and matched against the certificate's DNS names, where a
// wildcard is only ever a whole leftmost label ("*.example.test";
// "f*.example.test" and "*oo.example.test" are refused); an address literal
// is matched against its IP addresses. TLS 1.2 is the lowest version offered.
// A certificate that does not verify fails the attempt with an error event
// and then a closed event; connected is never raised for it.
//
// Threading and events: see ISkarnSocket.h.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "realtime/socket/ISkarnSocket.h"
#include "realtime/socket/SkarnTcpClient.h"

namespace Skarn::Socket {

class SkarnTcpSocket : public ISkarnSocket {
public:
    // `connector` names the wrapper to subscribe at each `Connect`; `secure`
    // runs every session over TLS.
    explicit SkarnTcpSocket(CurrentSocketEvents connector, bool secure = false, SkarnSocketSettings settings = {});

    // Every call starts a new session (a new TLS session when secure), so one
    // object serves every reconnection; `ip` may be an address literal or a
    // host name.
    void Connect(const std::string& ip, int port) override;
    bool IsConnected() const override;
    bool Send(const std::uint8_t* data, std::size_t offset, std::size_t length) override;
    void Close() override;

    bool IsSecure() const { return secure; }

private:
    const bool secure;
    CurrentSocketEvents connector;
    std::unique_ptr<SkarnTcpClient> tcpSession;
};

// The TLS socket: a `SkarnTcpSocket` with `secure` set.
class SkarnTcpSecureSocket final : public SkarnTcpSocket {
public:
    explicit SkarnTcpSecureSocket(CurrentSocketEvents connector, SkarnSocketSettings settings = {})
        : SkarnTcpSocket(std::move(connector), true, std::move(settings)) {}
};

}  // namespace Skarn::Socket
