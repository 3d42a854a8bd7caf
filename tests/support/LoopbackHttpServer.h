#pragma once
// A scripted HTTP (or HTTPS) server on 127.0.0.1 for tests of the HTTP
// client and everything that downloads: asset bundles, the text pack, the
// management server.
//
// - Listens on an ephemeral port from construction; `Url(path)` gives the
//   address to request.
// - Routes are exact paths (the query is not part of the match) per method;
//   an unrouted request gets 404 "no route". A route answers every request
//   with its reply, or asks its handler each time.
// - Replies can be late (`delay`), stall before any byte (`stall`), stop
//   part-way through the body (`pauseAfter`) until `ReleaseStalls`, or
//   announce a longer body than they send (`announcedLength`; the server
//   then drops the connection).
// - With `tls`, the certificate is made at construction (TestCertificates.h);
//   clients trust `CaCertificatePem()` as their test CA.
// - Runs on its own threads. Handlers run there; every other member may be
//   called from any thread. Every wait is bounded and returns false on
//   timeout, so a test can fail loudly. The destructor releases every stall
//   and stops the server.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/TestCertificates.h"

namespace tavor::test {

struct HttpServerOptions {
    bool tls = false;
    PeerCertificate certificate = PeerCertificate::Valid;
    // 0: an ephemeral port. A port that cannot be bound makes the
    // constructor throw std::runtime_error.
    std::uint16_t port = 0;
    // Set (with `tls`): served instead of a certificate made for
    // `certificate`.
    std::optional<TestIdentity> identity = std::nullopt;
};

struct ScriptedReply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers;
    // Waited on the server's clock before the answer starts.
    std::chrono::milliseconds delay{0};
    // Sends nothing until ReleaseStalls (or the server's end).
    bool stall = false;
    // Sends this many body bytes, then waits for ReleaseStalls.
    std::optional<std::size_t> pauseAfter;
    // A Content-Length above the body's size: the body is sent, then the
    // connection drops.
    std::optional<std::size_t> announcedLength;

    static ScriptedReply Text(std::string body, int status = 200);
};

struct ReceivedRequest {
    std::string method;
    std::string path;    // without the query
    std::string target;  // as sent, query included
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<std::pair<std::string, std::string>> params;  // the query, decoded
    std::string body;

    // The first header of that name, compared without regard to case.
    std::optional<std::string> Header(std::string_view name) const;
    std::optional<std::string> Param(std::string_view name) const;
};

class LoopbackHttpServer {
public:
    using Handler = std::function<ScriptedReply(const ReceivedRequest&)>;

    static constexpr std::chrono::milliseconds kDefaultWait{5000};

    explicit LoopbackHttpServer(HttpServerOptions options = {});
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    std::uint16_t Port() const;
    // "http://127.0.0.1:<port>" or "https://127.0.0.1:<port>".
    std::string BaseUrl() const;
    // BaseUrl() + path; `path` starts with "/".
    std::string Url(std::string_view path) const;
    const std::string& CaCertificatePem() const;

    void Route(std::string method, std::string path, ScriptedReply reply);
    void Route(std::string method, std::string path, Handler handler);

    // Every answer waiting at a stall or a pause now goes on; one that
    // reaches its stall later waits for the next release (WaitForStalled
    // first to release a known one).
    void ReleaseStalls();

    std::vector<ReceivedRequest> Requests() const;
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout = kDefaultWait);
    // Answers waiting at a stall or a pause right now, at least `count`.
    bool WaitForStalled(std::size_t count, std::chrono::milliseconds timeout = kDefaultWait);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tavor::test
