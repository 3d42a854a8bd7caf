#pragma once
// A scriptable byte-level TLS server on 127.0.0.1 for tests of the realtime
// socket and everything above it.
//
// - Listens on an ephemeral port; every connection gets an id (1, 2, ...).
// - Its certificate is made at construction (TestCertificates.h): a
//   throwaway CA and a server certificate for "localhost" and 127.0.0.1, or
//   one of the refused variants. Clients trust `CaCertificatePem()` as their
//   test CA.
// - Runs on its own asio thread. Script callbacks (`OnAccept`, `OnBytes`) run
//   on that thread; `Send`, `SendAfter` and `Cut` may be called from any
//   thread, also from inside a callback.
// - Every wait is bounded and returns false on timeout, so a test can fail
//   loudly instead of hanging. The destructor stops the thread and drops every
//   connection (a callback that never returns would block it).
//
// The frame-level layer (LoopbackFramePeer) plugs in through `OnBytes`.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/TestCertificates.h"

namespace tavor::test {

struct LoopbackPeerOptions {
    PeerCertificate certificate = PeerCertificate::Valid;
    // False: a plain TCP server (for the plain socket).
    bool tls = true;
    // False: accept the TCP connection and never answer, not even the TLS
    // handshake (a stalled server).
    bool answerHandshake = true;
    // 0: an ephemeral port. A taken port makes the constructor throw
    // std::system_error.
    std::uint16_t port = 0;
    // Set: served instead of a certificate made for `certificate` (a server
    // that shares one authority with another).
    std::optional<TestIdentity> identity = std::nullopt;
};

class LoopbackTlsPeer {
public:
    using ConnectionId = int;
    using Bytes = std::vector<std::uint8_t>;
    using AcceptHandler = std::function<void(ConnectionId)>;
    using BytesHandler = std::function<void(ConnectionId, const Bytes&)>;

    // Generous: a bound against a hang, not a timing assumption (sanitizer
    // builds on a loaded machine are slow).
    static constexpr std::chrono::milliseconds kDefaultWait{30000};

    explicit LoopbackTlsPeer(LoopbackPeerOptions options = {});
    ~LoopbackTlsPeer();
    LoopbackTlsPeer(const LoopbackTlsPeer&) = delete;
    LoopbackTlsPeer& operator=(const LoopbackTlsPeer&) = delete;

    // Ends the peer thread and drops every connection; no script callback
    // runs once it returns (a fixture whose callbacks reach its own members
    // stops the peer before they go). Idempotent; not from a callback.
    void Stop();

    std::uint16_t Port() const;
    // The test CA (its PEM). For `Untrusted` it did not issue the certificate.
    const std::string& CaCertificatePem() const;

    // Script hooks; set them before a client connects. Run on the peer thread,
    // after the connection (handshake included) is ready / after the bytes are
    // recorded.
    void OnAccept(AcceptHandler handler);
    void OnBytes(BytesHandler handler);

    void Send(ConnectionId connection, Bytes bytes);
    void Send(ConnectionId connection, const std::string& bytes);
    // Sends after `delay` on the peer's clock (for scripted late answers).
    void SendAfter(ConnectionId connection, Bytes bytes, std::chrono::milliseconds delay);
    // Drops the TCP connection at once, without a TLS close_notify.
    void Cut(ConnectionId connection);

    // Ready connections (TLS handshake done) so far.
    bool WaitForConnections(std::size_t count, std::chrono::milliseconds timeout = kDefaultWait);
    // TCP connections accepted so far, ready or not.
    bool WaitForTcpAccepts(std::size_t count, std::chrono::milliseconds timeout = kDefaultWait);
    bool WaitForReceived(ConnectionId connection, std::size_t byteCount,
                         std::chrono::milliseconds timeout = kDefaultWait);
    // The connection ended (the client closed, or `Cut`).
    bool WaitForClosed(ConnectionId connection, std::chrono::milliseconds timeout = kDefaultWait);
    // TLS handshakes that failed (the client refused the certificate).
    bool WaitForHandshakeFailures(std::size_t count, std::chrono::milliseconds timeout = kDefaultWait);

    std::size_t ConnectionCount() const;
    std::size_t HandshakeFailures() const;
    Bytes Received(ConnectionId connection) const;
    // The SNI name the client sent; empty when none.
    std::string ServerName(ConnectionId connection) const;
    bool IsClosed(ConnectionId connection) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

// A port on 127.0.0.1 that refuses every connection: bound by this process
// for its whole life and never listened on, so no other server (of this or a
// parallel test program) can take it meanwhile.
std::uint16_t ClosedLoopbackPort();

}  // namespace tavor::test
