// Loopback HTTP server on cpp-httplib. One catch-all handler per method looks
// the route up under `mutex`; stalls wait on `changed` for a release (or the
// end), so no answer outlives the server.
#include "support/LoopbackHttpServer.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

namespace tavor::test {

namespace {

// The size check comes first because std::equal reads as many characters from `b` as `a` has. The
// casts keep bytes above 127 from reaching std::tolower as negative values, which is undefined.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::optional<std::string> Find(const std::vector<std::pair<std::string, std::string>>& pairs, std::string_view name,
                                bool ignoreCase) {
    for (const auto& [key, value] : pairs) {
        if (ignoreCase ? EqualsIgnoreCase(key, name) : key == name) return value;
    }
    return std::nullopt;
}

// Loads the PEM identity into the server's context; TLS 1.2 or later.
bool SetUpTls(SSL_CTX& ctx, const TestIdentity& identity) {
    // The BIOs read straight from the identity's strings without copying them. One certificate and
    // one key are read.
    BIO* certBio = BIO_new_mem_buf(identity.certPem.data(), static_cast<int>(identity.certPem.size()));
    BIO* keyBio = BIO_new_mem_buf(identity.keyPem.data(), static_cast<int>(identity.keyPem.size()));
    X509* cert = certBio ? PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr) : nullptr;
    EVP_PKEY* key = keyBio ? PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr) : nullptr;
    // The certificate goes in before the key so OpenSSL can check that they belong together. The
    // context takes its own references, so both are freed below whatever the outcome; the free
    // functions accept null. A false result leaves the server invalid, and the Impl constructor
    // then throws.
    const bool ok = cert && key && SSL_CTX_use_certificate(&ctx, cert) == 1 && SSL_CTX_use_PrivateKey(&ctx, key) == 1 &&
                    SSL_CTX_set_min_proto_version(&ctx, TLS1_2_VERSION) == 1;
    X509_free(cert);
    EVP_PKEY_free(key);
    BIO_free(certBio);
    BIO_free(keyBio);
    return ok;
}

}  // namespace

ScriptedReply ScriptedReply::Text(std::string body, int status) {
    ScriptedReply r;
    r.body = std::move(body);
    r.status = status;
    return r;
}

std::optional<std::string> ReceivedRequest::Header(std::string_view name) const { return Find(headers, name, true); }
std::optional<std::string> ReceivedRequest::Param(std::string_view name) const { return Find(params, name, false); }

// Owns the httplib server, its listening thread and the script. Worker threads come in through
// Handle, tests through the outer class, and the two sides meet at `mutex` and `changed`.
struct LoopbackHttpServer::Impl {
    explicit Impl(HttpServerOptions options) : options(options) {
        if (options.tls) {
            // Filled before the server is made, since SSLServer calls SetUpTls from within its own
            // constructor.
            identity = options.identity ? *options.identity : MakeTestIdentity(options.certificate);
            server = std::make_unique<httplib::SSLServer>([this](SSL_CTX& ctx) { return SetUpTls(ctx, identity); });
        } else {
            server = std::make_unique<httplib::Server>();
        }
        if (!server->is_valid()) throw std::runtime_error("loopback HTTP server: TLS set-up failed");
        server->set_keep_alive_timeout(1);
        server->set_tcp_nodelay(true);  // no Nagle wait between headers and body
        auto handler = [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); };
        // Routes are not registered with httplib. These catch-alls are set once, before listening
        // starts, and tests can then change `routes` while requests are running.
        server->Get(".*", handler);
        server->Post(".*", handler);
        server->Put(".*", handler);
        server->Delete(".*", handler);
        // Binding happens here and not on the thread, so the port is known when the constructor
        // returns. bind_to_port yields a bool, which is mapped to the port or -1 so that one check
        // covers both branches.
        if (options.port == 0) {
            port = server->bind_to_any_port("127.0.0.1");
        } else {
            port = server->bind_to_port("127.0.0.1", options.port) ? options.port : -1;
        }
        if (port <= 0) throw std::runtime_error("loopback HTTP server: cannot bind 127.0.0.1");
        thread = std::thread([this] { server->listen_after_bind(); });
    }

    ~Impl() {
        {
            std::lock_guard lock(mutex);
            // Answers held in a delay, stall or pause wake on this flag. Without it a stalled
            // worker would stay blocked and join() below would not return.
            stopping = true;
        }
        changed.notify_all();
        // stop() is a no-op before the accept loop runs; wait (bounded) for it.
        for (int i = 0; i < 5000 && !server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        server->stop();
        thread.join();
    }

    // Each Route overload fills one of the two and leaves the other empty.
    struct RouteEntry {
        std::optional<ScriptedReply> reply;
        Handler handler;
    };

    void Handle(const httplib::Request& req, httplib::Response& res) {
        ReceivedRequest got;
        got.method = req.method;
        got.path = req.path;
        got.target = req.target;
        got.body = req.body;
        for (const auto& [name, value] : req.headers) got.headers.emplace_back(name, value);
        for (const auto& [name, value] : req.params) got.params.emplace_back(name, value);

        std::optional<ScriptedReply> reply;
        Handler handler;
        {
            // The request is recorded and its route copied under one lock. The handler and the
            // waits then run unlocked, so a handler may call the server's members, and a later
            // Route() does not change this answer.
            std::lock_guard lock(mutex);
            received.push_back(got);
            auto it = routes.find({req.method, req.path});
            if (it != routes.end()) {
                reply = it->second.reply;
                handler = it->second.handler;
            }
        }
        changed.notify_all();
        if (handler) reply = handler(got);
        if (!reply) reply = ScriptedReply::Text("no route", 404);

        if (reply->delay.count() > 0) {
            std::unique_lock lock(mutex);
            // Cut short by shutdown alone: ReleaseStalls signals `changed` too, but the predicate
            // stays false and the wait resumes.
            changed.wait_for(lock, reply->delay, [&] { return stopping; });
        }
        if (reply->stall) WaitForRelease();

        res.status = reply->status;
        for (const auto& [name, value] : reply->headers) res.set_header(name, value);
        if (!reply->pauseAfter && !reply->announcedLength) {
            res.set_content(reply->body, reply->contentType.c_str());
            return;
        }
        // An announced length below the body's size is raised to it. For a 10-byte body, 4 gives
        // 10, while 25 stays 25 and leaves 15 bytes unsent.
        const std::size_t announced = std::max(reply->announcedLength.value_or(0), reply->body.size());
        // The provider is called repeatedly and after Handle has returned, so the body and the
        // pause point live in shared storage, not in locals.
        auto body = std::make_shared<std::string>(std::move(reply->body));
        auto pauseAt = std::make_shared<std::optional<std::size_t>>(reply->pauseAfter);
        res.set_content_provider(announced, reply->contentType,
                                 [this, body, pauseAt](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                     // With 10 bytes and a pause after 4, the call at offset 0
                                     // writes 4 bytes; the call at offset 4 clears the pause,
                                     // waits, then writes the other 6. Clearing it first makes the
                                     // pause happen once. A pause after 0 waits before the first
                                     // body byte.
                                     if (*pauseAt && offset >= **pauseAt) {
                                         pauseAt->reset();
                                         WaitForRelease();
                                     }
                                     if (offset >= body->size()) return false;  // short body: drop the connection
                                     std::size_t end = std::min(body->size(), offset + length);
                                     if (*pauseAt) end = std::min(end, std::max(offset, **pauseAt));
                                     if (end > offset) sink.write(body->data() + offset, end - offset);
                                     return true;
                                 });
    }

    void WaitForRelease() {
        std::unique_lock lock(mutex);
        // A counter, not a flag, ties the waiter to a release that follows its arrival: one
        // entering at 3 goes on at 4, and one entering at 4 waits for 5.
        const std::uint64_t generation = releases;
        ++stalled;
        changed.notify_all();
        changed.wait(lock, [&] { return stopping || releases != generation; });
        --stalled;
    }

    template <typename Predicate>
    bool WaitUntil(std::chrono::milliseconds timeout, Predicate predicate) {
        // The predicate is called with `mutex` held, so it reads the guarded fields directly and
        // must not call a member that locks.
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, timeout, predicate);
    }

    const HttpServerOptions options;
    TestIdentity identity;
    std::unique_ptr<httplib::Server> server;
    int port = 0;
    std::thread thread;

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::map<std::pair<std::string, std::string>, RouteEntry> routes;  // under mutex
    std::vector<ReceivedRequest> received;                            // under mutex
    std::size_t stalled = 0;                                           // under mutex
    std::uint64_t releases = 0;                                        // under mutex
    bool stopping = false;                                             // under mutex
};

LoopbackHttpServer::LoopbackHttpServer(HttpServerOptions options) : impl_(std::make_unique<Impl>(options)) {}

LoopbackHttpServer::~LoopbackHttpServer() = default;

std::uint16_t LoopbackHttpServer::Port() const { return static_cast<std::uint16_t>(impl_->port); }

std::string LoopbackHttpServer::BaseUrl() const {
    return std::string(impl_->options.tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(impl_->port);
}

std::string LoopbackHttpServer::Url(std::string_view path) const { return BaseUrl() + std::string(path); }

const std::string& LoopbackHttpServer::CaCertificatePem() const { return impl_->identity.caPem; }

void LoopbackHttpServer::Route(std::string method, std::string path, ScriptedReply reply) {
    std::lock_guard lock(impl_->mutex);
    // An entry already there for the same method and path is replaced, whichever kind it was.
    impl_->routes[{std::move(method), std::move(path)}] = Impl::RouteEntry{std::move(reply), nullptr};
}

void LoopbackHttpServer::Route(std::string method, std::string path, Handler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->routes[{std::move(method), std::move(path)}] = Impl::RouteEntry{std::nullopt, std::move(handler)};
}

void LoopbackHttpServer::ReleaseStalls() {
    {
        std::lock_guard lock(impl_->mutex);
        // Changed under the lock, so a waiter cannot test the old count and then miss the signal.
        ++impl_->releases;
    }
    impl_->changed.notify_all();
}

std::vector<ReceivedRequest> LoopbackHttpServer::Requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->received;
}

bool LoopbackHttpServer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) {
    // Unrouted requests count too, and a request is counted before its answer starts.
    return impl_->WaitUntil(timeout, [&] { return impl_->received.size() >= count; });
}

bool LoopbackHttpServer::WaitForStalled(std::size_t count, std::chrono::milliseconds timeout) {
    return impl_->WaitUntil(timeout, [&] { return impl_->stalled >= count; });
}

}  // namespace tavor::test
