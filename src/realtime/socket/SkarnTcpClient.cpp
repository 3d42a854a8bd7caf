// Sessions of the asynchronous TCP/TLS client on standalone asio.
//
// Each connection attempt is one `Session` with its own io_context and I/O
// thread; all socket and TLS state of a session is touched on that thread
// only. What other threads touch: `state` (atomic), the subscriber (under
// `eventsMutex`), and `Send`/`Close`, which post work to the I/O thread.
#ifndef ASIO_STANDALONE
#define ASIO_STANDALONE
#endif
#include "realtime/socket/SkarnTcpClient.h"

#include <array>
#include <atomic>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <asio.hpp>
#include <asio/ssl.hpp>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

namespace Skarn::Socket {
namespace {

using asio::ip::tcp;

// Closed is final: OnReady moves only from Connecting to Connected, and Close and Fail move either
// state to Closed.
enum class State { Connecting, Connected, Closed };

// Ends of a connection that are a plain close, not an error worth reporting.
bool IsOrderlyClose(const std::error_code& ec) {
    // The last code is what a TLS stream reports when the peer drops TCP without sending its TLS
    // close message.
    return ec == asio::error::eof || ec == asio::error::connection_reset || ec == asio::error::broken_pipe ||
           ec == asio::ssl::error::stream_truncated;
}

std::string Describe(const std::error_code& ec, const char* stage) { return std::string(stage) + ": " + ec.message(); }

// Each pending handler holds a shared pointer to the session, and the session owns the io_context
// that stores the handler. That cycle keeps the session alive while work is outstanding and ends
// when the handlers have run and been released.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(bool secure, const SkarnSocketSettings& settings, std::weak_ptr<ISkarnSocketEvents> events)
        : secure(secure),
          settings(settings),
          work(asio::make_work_guard(io)),
          socket(io),
          resolver(io),
          timer(io),
          eventsTarget(std::move(events)) {}

    void Run() { io.run(); }

    void Start(std::string host, int port) {
        // May be called before Run: the posted handler waits in the io_context until the I/O
        // thread starts.
        asio::post(io, [self = shared_from_this(), host = std::move(host), port]() { self->DoStart(host, port); });
    }

    bool IsConnected() const { return state.load(std::memory_order_acquire) == State::Connected; }

    bool Send(std::vector<std::uint8_t> bytes) {
        // A true result means the bytes were queued, not that they reached the peer; a later
        // failure shows up as an event.
        if (!IsConnected()) return false;
        asio::post(io, [self = shared_from_this(), bytes = std::move(bytes)]() mutable {
            // The session may have closed between the caller's check and this handler, and nothing
            // may be queued after Shutdown has cleared the queue.
            if (!self->IsConnected()) return;
            self->writeQueue.push_back(std::move(bytes));
            // A size of 1 means no write was in flight. With three quick sends, the first starts
            // DoWrite and the other two just wait; each completion then starts the next.
            // Overlapping async_write calls on one stream could interleave their bytes.
            if (self->writeQueue.size() == 1) self->DoWrite();
        });
        return true;
    }

    // Caller's thread. Raises closed here when this call ends the session.
    void Close(bool raiseEvents) {
        std::shared_ptr<ISkarnSocketEvents> subscriber = raiseEvents ? Subscriber() : nullptr;
        // A silent close drops the target before changing the state, so handlers that look it up
        // from here on find none.
        if (!raiseEvents) Unsubscribe();
        // The exchange settles a race with Fail: whichever call moves the state to Closed owns the
        // shutdown and the closed event.
        const State previous = state.exchange(State::Closed, std::memory_order_acq_rel);
        if (previous == State::Closed) {
            Unsubscribe();
            return;
        }
        // Socket, timer and resolver belong to the I/O thread, so the teardown is posted there.
        // The closed event below does not wait for it.
        asio::post(io, [self = shared_from_this()]() { self->Shutdown(); });
        if (subscriber) subscriber->OnDisconnect();
        Unsubscribe();
    }

private:
    std::shared_ptr<ISkarnSocketEvents> Subscriber() {
        std::lock_guard lock(eventsMutex);
        return eventsTarget.lock();
    }

    void Unsubscribe() {
        std::lock_guard lock(eventsMutex);
        eventsTarget.reset();
    }

    // I/O thread. Ends the attempt unless someone already did; `ec` empty or
    // orderly means no error event.
    void Fail(const std::error_code& ec, const char* stage) {
        // Taken before the state changes so that a concurrent `Close` cannot
        // unsubscribe between our claim and the delivery.
        std::shared_ptr<ISkarnSocketEvents> subscriber = Subscriber();
        State expected = state.load(std::memory_order_acquire);
        do {
            // A failed exchange reloads expected, so the loop ends either by claiming the close or
            // by seeing that Close got there first.
            if (expected == State::Closed) return;
        } while (!state.compare_exchange_weak(expected, State::Closed, std::memory_order_acq_rel));
        // Tearing down first means the socket is already closed when the subscriber hears about
        // it.
        Shutdown();
        if (subscriber) {
            // An end of stream during "receive" raises only the closed event, while a refused
            // connection raises the error and then the closed event. The text reads "stage:
            // message", with the detail in brackets when there is one.
            if (ec && !IsOrderlyClose(ec)) {
                std::string text = Describe(ec, stage);
                if (!failDetail.empty()) text += " (" + failDetail + ")";
                subscriber->OnErrors(SocketException{ec, std::move(text)});
            }
            subscriber->OnDisconnect();
        }
        Unsubscribe();
    }

    // I/O thread. Cancels everything outstanding; run() returns once the
    // aborted handlers have drained.
    void Shutdown() {
        // Errors are ignored because the socket may not be open yet, for example when the close
        // arrives during name resolution. Both callers have claimed the Closed state first, so
        // this runs once per session.
        std::error_code ignored;
        timer.cancel();
        resolver.cancel();
        socket.shutdown(tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
        writeQueue.clear();
        // Without releasing the guard, run() would keep waiting for work and the I/O thread could
        // never be joined.
        work.reset();
    }

    bool Closed() const { return state.load(std::memory_order_acquire) == State::Closed; }

    void DoStart(const std::string& host, int port) {
        // Close may have come before this handler ran; then no timer is armed and no socket
        // opened.
        if (Closed()) return;
        // The port is narrowed to 16 bits further down, where 65536 would turn into 0, so 65535 is
        // the largest value let through.
        if (host.empty() || port <= 0 || port > 65535) {
            Fail(std::make_error_code(std::errc::invalid_argument), "connect");
            return;
        }
        std::error_code ec;
        // This only parses text and does no lookup; an error here simply means that host is a
        // name.
        asio::ip::address literal = asio::ip::make_address(host, ec);
        const bool isLiteral = !ec;
        // Uses the caller's host even when connectAddress redirects the connection. On false the
        // session has already been failed, so there is nothing left to report.
        if (secure && !SetUpTls(host, isLiteral)) return;
        bool direct = isLiteral;
        if (!settings.connectAddress.empty()) {
            literal = asio::ip::make_address(settings.connectAddress, ec);
            if (ec) {
                Fail(std::make_error_code(std::errc::invalid_argument), "connect address");
                return;
            }
            direct = true;
        }

        timer.expires_after(settings.connectTimeout);
        timer.async_wait([self = shared_from_this()](const std::error_code& waitEc) {
            // Cancelling the timer arrives here as an error. The state check covers a timer that
            // expired, with its handler already queued, just before OnReady cancelled it.
            if (waitEc || self->state.load(std::memory_order_acquire) != State::Connecting) return;
            self->Fail(std::make_error_code(std::errc::timed_out), "connect");
        });

        if (direct) {
            // A one-element range lets the direct path share async_connect's completion form with
            // the resolved path.
            const std::array<tcp::endpoint, 1> endpoints{tcp::endpoint(literal, static_cast<unsigned short>(port))};
            asio::async_connect(socket, endpoints, [self = shared_from_this()](const std::error_code& connectEc, const tcp::endpoint&) {
                self->OnTcpConnected(connectEc);
            });
            return;
        }
        resolver.async_resolve(host, std::to_string(port),
                                [self = shared_from_this()](const std::error_code& resolveEc, tcp::resolver::results_type results) {
                                    // After a close, async_connect would open the socket again
                                    // although Shutdown had already closed it.
                                    if (self->Closed()) return;
                                    if (resolveEc) {
                                        self->Fail(resolveEc, "resolve");
                                        return;
                                    }
                                    // Tries the resolved endpoints in turn until one accepts, so
                                    // an error means that none did.
                                    asio::async_connect(self->socket, results,
                                                        [self](const std::error_code& connectEc, const tcp::endpoint&) {
                                                            self->OnTcpConnected(connectEc);
                                                        });
                                });
    }

    bool SetUpTls(const std::string& host, bool isLiteral) {
        std::error_code ec;
        tlsContext.emplace(asio::ssl::context::tls_client);
        SSL_CTX* ctx = tlsContext->native_handle();
        SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
        tlsContext->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_compression);
        tlsContext->set_verify_mode(asio::ssl::verify_peer, ec);
        // Each step runs only if the ones before it succeeded, so ec holds the first failure.
        if (!ec) tlsContext->set_default_verify_paths(ec);
        if (!ec && !settings.extraCaPem.empty()) tlsContext->add_certificate_authority(asio::buffer(settings.extraCaPem), ec);
        if (!ec && !settings.extraCaFile.empty()) tlsContext->load_verify_file(settings.extraCaFile, ec);
        if (ec) {
            Fail(ec, "tls setup");
            return false;
        }
        // The stream's SSL object takes over the context's version limit and verify mode when it
        // is created, so those have to be set by now.
        tls.emplace(socket, *tlsContext);
        SSL* ssl = tls->native_handle();
        bool named = false;
        if (isLiteral) {
            // No SNI for an address literal; the certificate must list the address.
            named = X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), host.c_str()) == 1;
        } else {
            SSL_set_hostflags(ssl, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
            // The first call makes verification compare the certificate with this name; chain
            // checking alone would accept a valid certificate issued for another host. The second
            // tells the server which name is wanted.
            named = SSL_set1_host(ssl, host.c_str()) == 1 && SSL_set_tlsext_host_name(ssl, host.c_str()) == 1;
        }
        if (!named) {
            Fail(std::make_error_code(std::errc::invalid_argument), "tls host name");
            return false;
        }
        return true;
    }

    void OnTcpConnected(const std::error_code& ec) {
        if (Closed()) return;
        if (ec) {
            Fail(ec, "connect");
            return;
        }
        std::error_code ignored;
        // Sends small writes at once instead of holding them back to be merged. A failure affects
        // only timing, so it is ignored.
        socket.set_option(tcp::no_delay(true), ignored);
        if (!secure) {
            OnReady();
            return;
        }
        // The connect timer is still running here, so a peer that stalls in the handshake ends in
        // a timeout.
        tls->async_handshake(asio::ssl::stream_base::client, [self = shared_from_this()](const std::error_code& handshakeEc) {
            if (self->Closed()) return;
            if (handshakeEc) {
                // The handshake error alone does not say what was wrong with the certificate, so
                // the verify result is kept for Fail to append. It is left empty when verification
                // was not the cause.
                const long verify = SSL_get_verify_result(self->tls->native_handle());
                self->failDetail = verify == X509_V_OK ? "" : X509_verify_cert_error_string(verify);
                self->Fail(handshakeEc, "tls handshake");
                return;
            }
            self->OnReady();
        });
    }

    void OnReady() {
        timer.cancel();
        State expected = State::Connecting;
        // Fails if Close won the race, in which case connected is not raised and reading does not
        // start.
        if (!state.compare_exchange_strong(expected, State::Connected, std::memory_order_acq_rel)) return;
        if (auto subscriber = Subscriber()) subscriber->OnConnect();
        // The first read starts after OnConnect has returned, so no bytes are delivered ahead of
        // it. If the subscriber closed the session in that callback, DoRead returns at once.
        DoRead();
    }

    template <typename Handler>
    void ReadSome(Handler&& handler) {
        // The tls member is filled only for a secure session, and its reads yield decrypted bytes.
        if (secure) {
            tls->async_read_some(asio::buffer(readBuffer), std::forward<Handler>(handler));
        } else {
            socket.async_read_some(asio::buffer(readBuffer), std::forward<Handler>(handler));
        }
    }

    void DoRead() {
        if (!IsConnected()) return;
        ReadSome([self = shared_from_this()](const std::error_code& ec, std::size_t n) {
            if (self->Closed()) return;
            if (ec) {
                self->Fail(ec, "receive");
                return;
            }
            if (n > 0) {
                // The next read is issued after this returns and reuses the same buffer, so a
                // subscriber must copy what it wants to keep. A slow one also holds up writes,
                // which share the thread.
                if (auto subscriber = self->Subscriber()) subscriber->Received(self->readBuffer.data(), 0, n);
            }
            self->DoRead();
        });
    }

    void DoWrite() {
        auto onWritten = [self = shared_from_this()](const std::error_code& ec, std::size_t) {
            // Shutdown has emptied the queue by the time an aborted write gets here, and pop_front
            // on an empty deque is undefined.
            if (self->Closed()) return;
            if (ec) {
                self->Fail(ec, "send");
                return;
            }
            self->writeQueue.pop_front();
            if (!self->writeQueue.empty()) self->DoWrite();
        };
        // The entry stays at the front until its write completes, since the write reads straight
        // from its memory; appending to a deque does not move existing elements.
        const auto& front = writeQueue.front();
        if (secure) {
            asio::async_write(*tls, asio::buffer(front), std::move(onWritten));
        } else {
            asio::async_write(socket, asio::buffer(front), std::move(onWritten));
        }
    }

    const bool secure;
    const SkarnSocketSettings settings;
    // Declared before the guard, socket, resolver and timer, which are built on it and must be
    // destroyed before it.
    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> work;
    tcp::socket socket;
    tcp::resolver resolver;
    asio::steady_timer timer;
    // The TLS stream borrows socket and tlsContext, so it is declared after them.
    std::optional<asio::ssl::context> tlsContext;
    std::optional<asio::ssl::stream<tcp::socket&>> tls;
    // Caps one delivery at 16384 bytes, so 40000 incoming bytes take at least three Received
    // calls. Message boundaries are not kept.
    std::array<std::uint8_t, 16 * 1024> readBuffer{};
    std::deque<std::vector<std::uint8_t>> writeQueue;  // I/O thread only
    std::string failDetail;                             // I/O thread only

    std::atomic<State> state{State::Connecting};
    std::mutex eventsMutex;
    std::weak_ptr<ISkarnSocketEvents> eventsTarget;  // under eventsMutex
};

}  // namespace

struct SkarnTcpClient::Impl {
    struct Worker {
        std::thread thread;
        // Shared with the thread, because a detached thread may set it after the client is gone.
        std::shared_ptr<std::atomic<bool>> done;
    };

    bool secure;
    SkarnSocketSettings settings;
    mutable std::mutex mutex;
    std::shared_ptr<Session> current;  // under mutex
    // Holds the current session's thread as well as those of closed sessions not yet joined.
    std::vector<Worker> workers;       // under mutex

    // Joins threads whose session has ended; never blocks on a live one.
    void ReapFinished() {
        for (auto it = workers.begin(); it != workers.end();) {
            if (it->done->load(std::memory_order_acquire)) {
                // Must come before the erase, as destroying a joinable std::thread terminates the
                // process. The flag is the thread's last step, so the wait is brief.
                it->thread.join();
                it = workers.erase(it);
            } else {
                ++it;
            }
        }
    }
};

SkarnTcpClient::SkarnTcpClient(bool secure, SkarnSocketSettings settings) : impl(std::make_unique<Impl>()) {
    impl->secure = secure;
    impl->settings = std::move(settings);
}

SkarnTcpClient::~SkarnTcpClient() {
    std::vector<Impl::Worker> workers;
    {
        std::lock_guard lock(impl->mutex);
        if (impl->current) impl->current->Close(false);
        impl->current.reset();
        // The threads are taken out under the lock and joined after its release, since a callback
        // running on one of them may need the mutex before it can return.
        workers.swap(impl->workers);
    }
    for (auto& worker : workers) {
        // True when a callback on this thread released the client; a thread that tries to join
        // itself gets an error.
        if (worker.thread.get_id() == std::this_thread::get_id()) {
            worker.thread.detach();  // the thread owns its session and ends by itself
        } else {
            worker.thread.join();
        }
    }
}

void SkarnTcpClient::Connect(const std::string& host, int port, std::weak_ptr<ISkarnSocketEvents> events) {
    std::lock_guard lock(impl->mutex);
    if (impl->current) impl->current->Close(false);
    // The session closed just above is often still draining, so its thread may stay in the list
    // until a later Connect or the destructor.
    impl->ReapFinished();
    auto session = std::make_shared<Session>(impl->secure, impl->settings, std::move(events));
    auto done = std::make_shared<std::atomic<bool>>(false);
    session->Start(host, port);
    impl->current = session;
    // The thread holds its own reference to the session and drops it before setting done, so a
    // finished flag means the thread no longer uses it.
    impl->workers.push_back(Impl::Worker{std::thread([session, done]() mutable {
                                              session->Run();
                                              session.reset();
                                              done->store(true, std::memory_order_release);
                                          }),
                                          done});
}

bool SkarnTcpClient::IsConnected() const {
    std::lock_guard lock(impl->mutex);
    return impl->current && impl->current->IsConnected();
}

bool SkarnTcpClient::Send(const std::uint8_t* data, std::size_t length) {
    std::shared_ptr<Session> session;
    {
        std::lock_guard lock(impl->mutex);
        session = impl->current;
    }
    if (!session) return false;
    // Copies the bytes, so the caller may reuse its buffer on return. This happens outside the
    // client's lock, and the local pointer keeps the session alive meanwhile.
    return session->Send(std::vector<std::uint8_t>(data, data + length));
}

void SkarnTcpClient::Close() {
    std::shared_ptr<Session> session;
    {
        std::lock_guard lock(impl->mutex);
        // The closed session stays current, so a second Close reaches it again, finds the state
        // already Closed and raises nothing.
        session = impl->current;
    }
    // Outside the client's lock: the closed event runs caller code.
    if (session) session->Close(true);
}

}  // namespace Skarn::Socket

#undef ASIO_STANDALONE
