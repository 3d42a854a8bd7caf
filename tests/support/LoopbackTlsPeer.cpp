// Loopback TLS peer: certificates from TestCertificates, a server on
// standalone asio. Connection sockets are touched on the peer thread only; the
// recorded state that tests read is under `mutex` with `changed` signalled on
// every update.
#ifndef ASIO_STANDALONE
#define ASIO_STANDALONE
#endif
#include "support/LoopbackTlsPeer.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <asio.hpp>
#include <asio/ssl.hpp>
#include <openssl/ssl.h>

namespace tavor::test {
namespace {

using asio::ip::tcp;

// ---- Connections -------------------------------------------------------

struct Connection {
    Connection(LoopbackTlsPeer::ConnectionId id, tcp::socket socket) : id(id), socket(std::move(socket)) {}

    LoopbackTlsPeer::ConnectionId id;
    tcp::socket socket;
    // Refers to `socket` above and does not own it, so a Connection must stay at one address; that
    // is why it is held by shared_ptr. Empty when the peer runs without TLS or leaves handshakes
    // unanswered.
    std::optional<asio::ssl::stream<tcp::socket&>> tls;
    std::array<std::uint8_t, 16 * 1024> buffer{};
    // The front entry is the one being written. Appending to a deque keeps references to its
    // elements valid, so the queue can grow while asio reads the front.
    std::deque<LoopbackTlsPeer::Bytes> writes;
    bool ready = false;
    // Set once, by End. Completion handlers test it first, since operations cancelled by the close
    // still call back.
    bool ended = false;
};

// What tests can read about a connection, kept apart from the peer-thread objects and still there
// after the connection has ended.
struct Record {
    LoopbackTlsPeer::Bytes received;
    std::string serverName;
    bool ready = false;
    bool closed = false;
};

}  // namespace

// Runs one io_context on one thread as chains of handlers. Accept re-arms itself and leads,
// through the handshake if there is one, to OnReady, which starts the Read loop; Enqueue starts
// the Write chain. With a single thread the sockets and queues need no lock, and `mutex` covers
// what tests read.
struct LoopbackTlsPeer::Impl {
    explicit Impl(LoopbackPeerOptions options)
        : options(options),
          identity(options.identity ? *options.identity : MakeTestIdentity(options.certificate)),
          tlsContext(asio::ssl::context::tls_server),
          work(asio::make_work_guard(io)),
          acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), options.port)) {
        tlsContext.use_certificate_chain(asio::buffer(identity.certPem));
        tlsContext.use_private_key(asio::buffer(identity.keyPem), asio::ssl::context::pem);
        SSL_CTX_set_min_proto_version(tlsContext.native_handle(), TLS1_2_VERSION);
        // The acceptor was bound in the initializer list, so a requested port of 0 has become a
        // real one by now. It is stored before the thread starts and not changed later, so reading
        // it needs no lock.
        port = acceptor.local_endpoint().port();
        Accept();
        thread = std::thread([this] { io.run(); });
    }

    ~Impl() { Stop(); }

    // Bounded: stop() ends run() after the handler in progress. Once the
    // thread is gone its state may be touched here.
    void Stop() {
        // Lets the destructor call Stop again after an explicit one. Because of the join below,
        // this must not run on the peer thread.
        if (!thread.joinable()) return;
        // Handlers still queued are not run, so sends posted but not yet processed are dropped.
        io.stop();
        thread.join();
        std::error_code ignored;
        acceptor.close(ignored);
        // Marks the connections closed and signals, so a test waiting in WaitForClosed is woken by
        // a stop as well.
        for (auto& [id, connection] : connections) End(*connection);
        connections.clear();
    }

    void Accept() {
        acceptor.async_accept([this](const std::error_code& ec, tcp::socket socket) {
            if (ec) return;  // closed
            // Ids count up from 1 in the order of accepting, so a test can name the first
            // connection before it exists.
            const ConnectionId id = nextId++;
            auto connection = std::make_shared<Connection>(id, std::move(socket));
            connections[id] = connection;
            {
                std::lock_guard lock(mutex);
                // The lookup itself creates the empty record, which makes the connection known to
                // tests from the TCP accept on.
                records[id];
                ++tcpAccepts;
            }
            changed.notify_all();
            // Without an answer the socket stays open but unread and does not become ready, so a
            // client's handshake gets nothing back.
            if (options.answerHandshake) {
                if (options.tls) {
                    connection->tls.emplace(connection->socket, tlsContext);
                    // The handler holds the shared_ptr, which keeps the stream and its socket
                    // alive while the operation is pending. The next accept does not wait for it,
                    // so handshakes can overlap.
                    connection->tls->async_handshake(asio::ssl::stream_base::server,
                                                     [this, connection](const std::error_code& handshakeEc) {
                                                         OnHandshake(connection, handshakeEc);
                                                     });
                } else {
                    OnReady(connection);
                }
            }
            Accept();
        });
    }

    void OnHandshake(const std::shared_ptr<Connection>& connection, const std::error_code& ec) {
        // A Cut during the handshake ends up here and is not counted as a handshake failure.
        if (connection->ended) return;
        if (ec) {
            {
                std::lock_guard lock(mutex);
                // Not signalled here: End notifies after updating the record, and that wakes
                // WaitForHandshakeFailures too.
                ++handshakeFailures;
            }
            End(*connection);
            return;
        }
        const char* sni = SSL_get_servername(connection->tls->native_handle(), TLSEXT_NAMETYPE_host_name);
        {
            std::lock_guard lock(mutex);
            // The name is null when the client sent no SNI. It is stored before OnReady, so it can
            // be read once WaitForConnections has seen this connection.
            records[connection->id].serverName = sni ? sni : "";
        }
        OnReady(connection);
    }

    void OnReady(const std::shared_ptr<Connection>& connection) {
        // Set before the accept handler runs, so Enqueue does not drop a greeting sent from it.
        // Reading starts last, which puts the accept handler ahead of the first bytes.
        connection->ready = true;
        {
            std::lock_guard lock(mutex);
            records[connection->id].ready = true;
            ++readyCount;
        }
        changed.notify_all();
        if (acceptHandler) acceptHandler(connection->id);
        Read(connection);
    }

    void Read(const std::shared_ptr<Connection>& connection) {
        if (connection->ended) return;
        auto onRead = [this, connection](const std::error_code& ec, std::size_t n) {
            if (connection->ended) return;
            if (ec) {
                End(*connection);
                return;
            }
            // Copied because the next read reuses the buffer. A chunk is whatever the stream had
            // ready, up to 16 KiB, and need not match a message.
            Bytes chunk(connection->buffer.begin(), connection->buffer.begin() + static_cast<std::ptrdiff_t>(n));
            {
                std::lock_guard lock(mutex);
                auto& received = records[connection->id].received;
                received.insert(received.end(), chunk.begin(), chunk.end());
            }
            changed.notify_all();
            if (bytesHandler) bytesHandler(connection->id, chunk);
            Read(connection);
        };
        if (connection->tls) {
            connection->tls->async_read_some(asio::buffer(connection->buffer), std::move(onRead));
        } else {
            connection->socket.async_read_some(asio::buffer(connection->buffer), std::move(onRead));
        }
    }

    void Write(const std::shared_ptr<Connection>& connection) {
        auto onWritten = [this, connection](const std::error_code& ec, std::size_t) {
            // End has emptied the queue by then, and pop_front on an empty deque is undefined.
            if (connection->ended) return;
            if (ec) {
                End(*connection);
                return;
            }
            connection->writes.pop_front();
            if (!connection->writes.empty()) Write(connection);
        };
        // async_write keeps a view of these bytes, not a copy, so the entry stays queued until the
        // completion handler pops it.
        const Bytes& front = connection->writes.front();
        if (connection->tls) {
            asio::async_write(*connection->tls, asio::buffer(front), std::move(onWritten));
        } else {
            asio::async_write(connection->socket, asio::buffer(front), std::move(onWritten));
        }
    }

    void Enqueue(ConnectionId id, Bytes bytes) {
        auto it = connections.find(id);
        // Bytes for a connection that is unknown, ended or not yet ready are dropped silently.
        if (it == connections.end() || it->second->ended || !it->second->ready) return;
        auto connection = it->second;
        connection->writes.push_back(std::move(bytes));
        // A size of 1 means no write was in flight. With A, B and C queued quickly, A starts here,
        // B and C only raise the size to 2 and 3, and each completion starts the next. Overlapping
        // writes could mix their bytes.
        if (connection->writes.size() == 1) Write(connection);
    }

    // Closes the socket directly, without a TLS close_notify, and discards unsent data. Runs on
    // the peer thread, or from Stop once that thread is gone. The entry can stay in `connections`,
    // where `ended` turns later sends away.
    void End(Connection& connection) {
        if (connection.ended) return;
        connection.ended = true;
        std::error_code ignored;
        connection.socket.shutdown(tcp::socket::shutdown_both, ignored);
        connection.socket.close(ignored);
        connection.writes.clear();
        {
            std::lock_guard lock(mutex);
            records[connection.id].closed = true;
        }
        changed.notify_all();
    }

    template <typename Predicate>
    bool WaitUntil(std::chrono::milliseconds timeout, Predicate predicate) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, timeout, predicate);
    }

    const LoopbackPeerOptions options;
    const TestIdentity identity;
    asio::io_context io;
    asio::ssl::context tlsContext;
    // Keeps run() from returning while no operation is pending.
    asio::executor_work_guard<asio::io_context::executor_type> work;
    tcp::acceptor acceptor;
    std::uint16_t port = 0;
    std::thread thread;

    // Peer thread only (handlers are set before clients connect).
    std::map<ConnectionId, std::shared_ptr<Connection>> connections;
    ConnectionId nextId = 1;
    AcceptHandler acceptHandler;
    BytesHandler bytesHandler;

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::map<ConnectionId, Record> records;  // under mutex
    std::size_t tcpAccepts = 0;              // under mutex
    std::size_t readyCount = 0;              // under mutex
    std::size_t handshakeFailures = 0;       // under mutex
};

LoopbackTlsPeer::LoopbackTlsPeer(LoopbackPeerOptions options) : impl(std::make_unique<Impl>(options)) {}

LoopbackTlsPeer::~LoopbackTlsPeer() = default;

void LoopbackTlsPeer::Stop() { impl->Stop(); }

std::uint16_t LoopbackTlsPeer::Port() const { return impl->port; }

const std::string& LoopbackTlsPeer::CaCertificatePem() const { return impl->identity.caPem; }

void LoopbackTlsPeer::OnAccept(AcceptHandler handler) {
    // Posted so that the handler is swapped on the thread that calls it, without a lock. It takes
    // effect once the peer thread reaches it, not when this call returns.
    asio::post(impl->io, [impl = impl.get(), handler = std::move(handler)]() mutable {
        impl->acceptHandler = std::move(handler);
    });
}

void LoopbackTlsPeer::OnBytes(BytesHandler handler) {
    asio::post(impl->io, [impl = impl.get(), handler = std::move(handler)]() mutable {
        impl->bytesHandler = std::move(handler);
    });
}

void LoopbackTlsPeer::Send(ConnectionId connection, Bytes bytes) {
    // Returns before anything is written. Even from a handler on the peer thread this is queued
    // and not run in place, and sends from one thread keep their order.
    asio::post(impl->io, [impl = impl.get(), connection, bytes = std::move(bytes)]() mutable {
        impl->Enqueue(connection, std::move(bytes));
    });
}

void LoopbackTlsPeer::Send(ConnectionId connection, const std::string& bytes) {
    Send(connection, Bytes(bytes.begin(), bytes.end()));
}

void LoopbackTlsPeer::SendAfter(ConnectionId connection, Bytes bytes, std::chrono::milliseconds delay) {
    auto timer = std::make_shared<asio::steady_timer>(impl->io, delay);
    // The lambda captures the timer, which would otherwise be destroyed, and its wait cancelled,
    // when this function returns. The connection is looked up at expiry, so the bytes are dropped
    // if it has ended by then.
    timer->async_wait([impl = impl.get(), timer, connection, bytes = std::move(bytes)](const std::error_code& ec) mutable {
        if (!ec) impl->Enqueue(connection, std::move(bytes));
    });
}

void LoopbackTlsPeer::Cut(ConnectionId connection) {
    // Runs after sends posted earlier by the same thread, but does not wait for their bytes to go
    // out; what is still queued is lost.
    asio::post(impl->io, [impl = impl.get(), connection] {
        auto it = impl->connections.find(connection);
        if (it != impl->connections.end()) impl->End(*it->second);
    });
}

bool LoopbackTlsPeer::WaitForConnections(std::size_t count, std::chrono::milliseconds timeout) {
    // `readyCount` does not fall when a connection closes, so this counts those that ever became
    // ready.
    return impl->WaitUntil(timeout, [&] { return impl->readyCount >= count; });
}

bool LoopbackTlsPeer::WaitForTcpAccepts(std::size_t count, std::chrono::milliseconds timeout) {
    return impl->WaitUntil(timeout, [&] { return impl->tcpAccepts >= count; });
}

bool LoopbackTlsPeer::WaitForReceived(ConnectionId connection, std::size_t byteCount, std::chrono::milliseconds timeout) {
    return impl->WaitUntil(timeout, [&] {
        auto it = impl->records.find(connection);
        // An id without a record is not an error: the wait goes on until it is accepted and has
        // enough bytes, counted from its start.
        return it != impl->records.end() && it->second.received.size() >= byteCount;
    });
}

bool LoopbackTlsPeer::WaitForClosed(ConnectionId connection, std::chrono::milliseconds timeout) {
    return impl->WaitUntil(timeout, [&] {
        auto it = impl->records.find(connection);
        return it != impl->records.end() && it->second.closed;
    });
}

bool LoopbackTlsPeer::WaitForHandshakeFailures(std::size_t count, std::chrono::milliseconds timeout) {
    return impl->WaitUntil(timeout, [&] { return impl->handshakeFailures >= count; });
}

std::size_t LoopbackTlsPeer::ConnectionCount() const {
    std::lock_guard lock(impl->mutex);
    return impl->readyCount;
}

std::size_t LoopbackTlsPeer::HandshakeFailures() const {
    std::lock_guard lock(impl->mutex);
    return impl->handshakeFailures;
}

LoopbackTlsPeer::Bytes LoopbackTlsPeer::Received(ConnectionId connection) const {
    std::lock_guard lock(impl->mutex);
    auto it = impl->records.find(connection);
    return it == impl->records.end() ? Bytes{} : it->second.received;
}

std::string LoopbackTlsPeer::ServerName(ConnectionId connection) const {
    std::lock_guard lock(impl->mutex);
    auto it = impl->records.find(connection);
    return it == impl->records.end() ? std::string{} : it->second.serverName;
}

bool LoopbackTlsPeer::IsClosed(ConnectionId connection) const {
    std::lock_guard lock(impl->mutex);
    auto it = impl->records.find(connection);
    return it != impl->records.end() && it->second.closed;
}

std::uint16_t ClosedLoopbackPort() {
    // Bound once and kept open, never listening: the kernel answers a SYN to
    // it with a reset, and the port cannot be handed out again while we hold it.
    static const std::uint16_t port = [] {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) throw std::runtime_error("closed loopback port: socket");
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel choose; getsockname below then fills in the choice, in network
        // byte order.
        address.sin_port = 0;
        socklen_t length = sizeof(address);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ::close(fd);
            // A throw leaves the static uninitialized, so the next call tries again.
            throw std::runtime_error("closed loopback port: bind");
        }
        return ntohs(address.sin_port);
    }();
    return port;
}

}  // namespace tavor::test

#undef ASIO_STANDALONE
