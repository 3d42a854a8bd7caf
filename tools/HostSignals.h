#pragma once
// The client host's process signals, for as long as the object lives.
//
// SIGINT and SIGTERM ask the host to stop (ClientHost::Stop, an atomic flag:
// the frame loop ends after the frame it is in). They are installed without
// SA_RESTART, so a blocking call that a stop interrupts returns EINTR instead
// of blocking again, and a stop always reaches the frame loop. SIGPIPE is
// ignored: a write to a closed pipe or socket (stderr read by a program that
// went away) fails with EPIPE, which the host treats as a lost output, not
// as the end of the client.
//
// One at a time per process; the destructor first flushes the C streams
// (what is still buffered there would otherwise be written at exit, after
// SIGPIPE's default is back, and kill the process), then puts back what was
// installed before. Main thread only.
#include <csignal>

namespace tavor {

class ClientHost;

class HostSignals {
public:
    explicit HostSignals(ClientHost& host);
    ~HostSignals();
    HostSignals(const HostSignals&) = delete;
    HostSignals& operator=(const HostSignals&) = delete;

private:
    struct sigaction _previousInt {};
    struct sigaction _previousTerm {};
    struct sigaction _previousPipe {};
};

}  // namespace tavor
