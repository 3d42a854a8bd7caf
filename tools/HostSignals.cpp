#include "HostSignals.h"

#include <atomic>
#include <cstdio>

#include "ClientHost.h"

namespace tavor {

namespace {

std::atomic<ClientHost*> g_host{nullptr};

extern "C" void OnStopSignal(int) {
    if (ClientHost* host = g_host.load()) host->Stop();
}

}  // namespace

HostSignals::HostSignals(ClientHost& host) {
    g_host = &host;
    struct sigaction stop {};
    stop.sa_handler = OnStopSignal;
    sigemptyset(&stop.sa_mask);
    stop.sa_flags = 0;  // no SA_RESTART: see the header
    sigaction(SIGINT, &stop, &_previousInt);
    sigaction(SIGTERM, &stop, &_previousTerm);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &_previousPipe);
}

HostSignals::~HostSignals() {
    // Output still buffered (the summary line) is written while SIGPIPE is
    // ignored: to a closed pipe it is lost, and the status stays the run's.
    std::fflush(nullptr);
    sigaction(SIGINT, &_previousInt, nullptr);
    sigaction(SIGTERM, &_previousTerm, nullptr);
    sigaction(SIGPIPE, &_previousPipe, nullptr);
    g_host = nullptr;
}

}  // namespace tavor
