#pragma once
// The asynchronous TCP client (with optional TLS) under the socket
// implementations: one session per connection attempt, each on its own I/O
// thread. Pulls in no asio or OpenSSL.
//
// Threading: every member may be called from any thread (a small internal
// lock guards the current session). Events follow the contract in
// ISkarnSocket.h. A session's I/O thread ends once the session is closed; the
// client joins finished threads on the next `Connect` and all of them in its
// destructor (a thread that destroys the client from inside a callback is
// detached instead of joined).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "realtime/socket/ISkarnSocket.h"

namespace Skarn::Socket {

struct SkarnSocketSettings {
    // Bound on name resolution, TCP connect and the TLS handshake together; an
    // attempt that takes longer fails with an error and a close.
    std::chrono::milliseconds connectTimeout{30000};
    // TLS only: extra trusted roots, on top of the system's (a test CA).
    std::string extraCaPem;
    std::string extraCaFile;
    // Tests only (empty otherwise): connect to this address literal instead
    // of the host given to `Connect`, which is still the name sent as SNI and
    // checked against the certificate (a loopback peer posing as a host).
    std::string connectAddress;
};

class SkarnTcpClient {
public:
    SkarnTcpClient(bool secure, SkarnSocketSettings settings);
    ~SkarnTcpClient();
    SkarnTcpClient(const SkarnTcpClient&) = delete;
    SkarnTcpClient& operator=(const SkarnTcpClient&) = delete;

    // Starts a new session subscribed to `events`. A session still open from
    // an earlier call is closed first without raising events.
    void Connect(const std::string& host, int port, std::weak_ptr<ISkarnSocketEvents> events);
    bool IsConnected() const;
    bool Send(const std::uint8_t* data, std::size_t length);
    // Closes the current session (closed event on this thread, see
    // ISkarnSocket.h), then unsubscribes it.
    void Close();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace Skarn::Socket
