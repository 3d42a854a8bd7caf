// Sessions of the asynchronous TCP/TLS client on standalone asio.
//
// Each connection attempt is one `Session` with its own io_context and I/O
// thread; all socket and TLS state of a session is touched on that thread
// only. What other threads touch: `state_` (atomic), the subscriber (under
// `eventsMutex_`), and `Send`/`Close`, which post work to the I/O thread.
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

enum class State { Connecting, Connected, Closed };

// Ends of a connection that are a plain close, not an error worth reporting.
bool IsOrderlyClose(const std::error_code& ec) {
    return ec == asio::error::eof || ec == asio::error::connection_reset || ec == asio::error::broken_pipe ||
           ec == asio::ssl::error::stream_truncated;
}

std::string Describe(const std::error_code& ec, const char* stage) { return std::string(stage) + ": " + ec.message(); }

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(bool secure, const SkarnSocketSettings& settings, std::weak_ptr<ISkarnSocketEvents> events)
        : secure_(secure),
          settings_(settings),
          work_(asio::make_work_guard(io_)),
          socket_(io_),
          resolver_(io_),
          timer_(io_),
          events_(std::move(events)) {}

    void Run() { io_.run(); }

    void Start(std::string host, int port) {
        asio::post(io_, [self = shared_from_this(), host = std::move(host), port]() { self->DoStart(host, port); });
    }

    bool IsConnected() const { return state_.load(std::memory_order_acquire) == State::Connected; }

    bool Send(std::vector<std::uint8_t> bytes) {
        if (!IsConnected()) return false;
        asio::post(io_, [self = shared_from_this(), bytes = std::move(bytes)]() mutable {
            if (!self->IsConnected()) return;
            self->writeQueue_.push_back(std::move(bytes));
            if (self->writeQueue_.size() == 1) self->DoWrite();
        });
        return true;
    }

    // Caller's thread. Raises closed here when this call ends the session.
    void Close(bool raiseEvents) {
        std::shared_ptr<ISkarnSocketEvents> subscriber = raiseEvents ? Subscriber() : nullptr;
        if (!raiseEvents) Unsubscribe();
        const State previous = state_.exchange(State::Closed, std::memory_order_acq_rel);
        if (previous == State::Closed) {
            Unsubscribe();
            return;
        }
        asio::post(io_, [self = shared_from_this()]() { self->Shutdown(); });
        if (subscriber) subscriber->OnDisconnect();
        Unsubscribe();
    }

private:
    std::shared_ptr<ISkarnSocketEvents> Subscriber() {
        std::lock_guard lock(eventsMutex_);
        return events_.lock();
    }

    void Unsubscribe() {
        std::lock_guard lock(eventsMutex_);
        events_.reset();
    }

    // I/O thread. Ends the attempt unless someone already did; `ec` empty or
    // orderly means no error event.
    void Fail(const std::error_code& ec, const char* stage) {
        // Taken before the state changes so that a concurrent `Close` cannot
        // unsubscribe between our claim and the delivery.
        std::shared_ptr<ISkarnSocketEvents> subscriber = Subscriber();
        State expected = state_.load(std::memory_order_acquire);
        do {
            if (expected == State::Closed) return;
        } while (!state_.compare_exchange_weak(expected, State::Closed, std::memory_order_acq_rel));
        Shutdown();
        if (subscriber) {
            if (ec && !IsOrderlyClose(ec)) {
                std::string text = Describe(ec, stage);
                if (!failDetail_.empty()) text += " (" + failDetail_ + ")";
                subscriber->OnErrors(SocketException{ec, std::move(text)});
            }
            subscriber->OnDisconnect();
        }
        Unsubscribe();
    }

    // I/O thread. Cancels everything outstanding; run() returns once the
    // aborted handlers have drained.
    void Shutdown() {
        std::error_code ignored;
        timer_.cancel();
        resolver_.cancel();
        socket_.shutdown(tcp::socket::shutdown_both, ignored);
        socket_.close(ignored);
        writeQueue_.clear();
        work_.reset();
    }

    bool Closed() const { return state_.load(std::memory_order_acquire) == State::Closed; }

    void DoStart(const std::string& host, int port) {
        if (Closed()) return;
        if (host.empty() || port <= 0 || port > 65535) {
            Fail(std::make_error_code(std::errc::invalid_argument), "connect");
            return;
        }
        std::error_code ec;
        asio::ip::address literal = asio::ip::make_address(host, ec);
        const bool isLiteral = !ec;
        if (secure_ && !SetUpTls(host, isLiteral)) return;
        bool direct = isLiteral;
        if (!settings_.connectAddress.empty()) {
            literal = asio::ip::make_address(settings_.connectAddress, ec);
            if (ec) {
                Fail(std::make_error_code(std::errc::invalid_argument), "connect address");
                return;
            }
            direct = true;
        }

        timer_.expires_after(settings_.connectTimeout);
        timer_.async_wait([self = shared_from_this()](const std::error_code& waitEc) {
            if (waitEc || self->state_.load(std::memory_order_acquire) != State::Connecting) return;
            self->Fail(std::make_error_code(std::errc::timed_out), "connect");
        });

        if (direct) {
            const std::array<tcp::endpoint, 1> endpoints{tcp::endpoint(literal, static_cast<unsigned short>(port))};
            asio::async_connect(socket_, endpoints, [self = shared_from_this()](const std::error_code& connectEc, const tcp::endpoint&) {
                self->OnTcpConnected(connectEc);
            });
            return;
        }
        resolver_.async_resolve(host, std::to_string(port),
                                [self = shared_from_this()](const std::error_code& resolveEc, tcp::resolver::results_type results) {
                                    if (self->Closed()) return;
                                    if (resolveEc) {
                                        self->Fail(resolveEc, "resolve");
                                        return;
                                    }
                                    asio::async_connect(self->socket_, results,
                                                        [self](const std::error_code& connectEc, const tcp::endpoint&) {
                                                            self->OnTcpConnected(connectEc);
                                                        });
                                });
    }

    bool SetUpTls(const std::string& host, bool isLiteral) {
        std::error_code ec;
        tlsContext_.emplace(asio::ssl::context::tls_client);
        SSL_CTX* ctx = tlsContext_->native_handle();
        SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
        tlsContext_->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_compression);
        tlsContext_->set_verify_mode(asio::ssl::verify_peer, ec);
        if (!ec) tlsContext_->set_default_verify_paths(ec);
        if (!ec && !settings_.extraCaPem.empty()) tlsContext_->add_certificate_authority(asio::buffer(settings_.extraCaPem), ec);
        if (!ec && !settings_.extraCaFile.empty()) tlsContext_->load_verify_file(settings_.extraCaFile, ec);
        if (ec) {
            Fail(ec, "tls setup");
            return false;
        }
        tls_.emplace(socket_, *tlsContext_);
        SSL* ssl = tls_->native_handle();
        bool named = false;
        if (isLiteral) {
            // No SNI for an address literal; the certificate must list the address.
            named = X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), host.c_str()) == 1;
        } else {
            SSL_set_hostflags(ssl, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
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
        socket_.set_option(tcp::no_delay(true), ignored);
        if (!secure_) {
            OnReady();
            return;
        }
        tls_->async_handshake(asio::ssl::stream_base::client, [self = shared_from_this()](const std::error_code& handshakeEc) {
            if (self->Closed()) return;
            if (handshakeEc) {
                const long verify = SSL_get_verify_result(self->tls_->native_handle());
                self->failDetail_ = verify == X509_V_OK ? "" : X509_verify_cert_error_string(verify);
                self->Fail(handshakeEc, "tls handshake");
                return;
            }
            self->OnReady();
        });
    }

    void OnReady() {
        timer_.cancel();
        State expected = State::Connecting;
        if (!state_.compare_exchange_strong(expected, State::Connected, std::memory_order_acq_rel)) return;
        if (auto subscriber = Subscriber()) subscriber->OnConnect();
        DoRead();
    }

    template <typename Handler>
    void ReadSome(Handler&& handler) {
        if (secure_) {
            tls_->async_read_some(asio::buffer(readBuffer_), std::forward<Handler>(handler));
        } else {
            socket_.async_read_some(asio::buffer(readBuffer_), std::forward<Handler>(handler));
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
                if (auto subscriber = self->Subscriber()) subscriber->Received(self->readBuffer_.data(), 0, n);
            }
            self->DoRead();
        });
    }

    void DoWrite() {
        auto onWritten = [self = shared_from_this()](const std::error_code& ec, std::size_t) {
            if (self->Closed()) return;
            if (ec) {
                self->Fail(ec, "send");
                return;
            }
            self->writeQueue_.pop_front();
            if (!self->writeQueue_.empty()) self->DoWrite();
        };
        const auto& front = writeQueue_.front();
        if (secure_) {
            asio::async_write(*tls_, asio::buffer(front), std::move(onWritten));
        } else {
            asio::async_write(socket_, asio::buffer(front), std::move(onWritten));
        }
    }

    const bool secure_;
    const SkarnSocketSettings settings_;
    asio::io_context io_;
    asio::executor_work_guard<asio::io_context::executor_type> work_;
    tcp::socket socket_;
    tcp::resolver resolver_;
    asio::steady_timer timer_;
    // The TLS stream borrows socket_ and tlsContext_, so it is declared after them.
    std::optional<asio::ssl::context> tlsContext_;
    std::optional<asio::ssl::stream<tcp::socket&>> tls_;
    std::array<std::uint8_t, 16 * 1024> readBuffer_{};
    std::deque<std::vector<std::uint8_t>> writeQueue_;  // I/O thread only
    std::string failDetail_;                             // I/O thread only

    std::atomic<State> state_{State::Connecting};
    std::mutex eventsMutex_;
    std::weak_ptr<ISkarnSocketEvents> events_;  // under eventsMutex_
};

}  // namespace

struct SkarnTcpClient::Impl {
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    bool secure;
    SkarnSocketSettings settings;
    mutable std::mutex mutex;
    std::shared_ptr<Session> current;  // under mutex
    std::vector<Worker> workers;       // under mutex

    // Joins threads whose session has ended; never blocks on a live one.
    void ReapFinished() {
        for (auto it = workers.begin(); it != workers.end();) {
            if (it->done->load(std::memory_order_acquire)) {
                it->thread.join();
                it = workers.erase(it);
            } else {
                ++it;
            }
        }
    }
};

SkarnTcpClient::SkarnTcpClient(bool secure, SkarnSocketSettings settings) : impl_(std::make_unique<Impl>()) {
    impl_->secure = secure;
    impl_->settings = std::move(settings);
}

SkarnTcpClient::~SkarnTcpClient() {
    std::vector<Impl::Worker> workers;
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->current) impl_->current->Close(false);
        impl_->current.reset();
        workers.swap(impl_->workers);
    }
    for (auto& worker : workers) {
        if (worker.thread.get_id() == std::this_thread::get_id()) {
            worker.thread.detach();  // the thread owns its session and ends by itself
        } else {
            worker.thread.join();
        }
    }
}

void SkarnTcpClient::Connect(const std::string& host, int port, std::weak_ptr<ISkarnSocketEvents> events) {
    std::lock_guard lock(impl_->mutex);
    if (impl_->current) impl_->current->Close(false);
    impl_->ReapFinished();
    auto session = std::make_shared<Session>(impl_->secure, impl_->settings, std::move(events));
    auto done = std::make_shared<std::atomic<bool>>(false);
    session->Start(host, port);
    impl_->current = session;
    impl_->workers.push_back(Impl::Worker{std::thread([session, done]() mutable {
                                              session->Run();
                                              session.reset();
                                              done->store(true, std::memory_order_release);
                                          }),
                                          done});
}

bool SkarnTcpClient::IsConnected() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->current && impl_->current->IsConnected();
}

bool SkarnTcpClient::Send(const std::uint8_t* data, std::size_t length) {
    std::shared_ptr<Session> session;
    {
        std::lock_guard lock(impl_->mutex);
        session = impl_->current;
    }
    if (!session) return false;
    return session->Send(std::vector<std::uint8_t>(data, data + length));
}

void SkarnTcpClient::Close() {
    std::shared_ptr<Session> session;
    {
        std::lock_guard lock(impl_->mutex);
        session = impl_->current;
    }
    // Outside the client's lock: the closed event runs caller code.
    if (session) session->Close(true);
}

}  // namespace Skarn::Socket
