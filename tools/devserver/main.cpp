// tavor-devserver: see DevServer.h and --help.
#include <csignal>
#include <chrono>
#include <iostream>
#include <thread>

#include "DevServer.h"

namespace {
// A signal handler gets no argument to carry the server, so it finds it here; null means there is
// nothing to stop.
tavor::DevServer* gServer = nullptr;
extern "C" void OnSignal(int) {
    // Only sets an atomic flag; the loop in main sees it and does the real stopping, which is not
    // work for a signal handler.
    if (gServer) gServer->RequestStop();
}
}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = tavor::ParseDevServerOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << tavor::DevServerUsageError(error);
        return 2;
    }
    if (options->help) {
        std::cout << tavor::DevServerUsage();
        return 0;
    }
    if (options->masterFolder.empty()) options->masterFolder = TAVOR_DEVSERVER_MASTER_DIR;
    if (options->eventsFile.empty()) options->eventsFile = TAVOR_DEVSERVER_EVENTS_FILE;
    if (options->storeFile.empty()) options->storeFile = TAVOR_DEVSERVER_STORE_FILE;
    if (options->contentFolder.empty()) options->contentFolder = TAVOR_DEVSERVER_CONTENT_DIR;
    if (options->textFolder.empty()) options->textFolder = TAVOR_DEVSERVER_TEXT_DIR;
    tavor::DevServer server(*options);
    if (auto started = server.Start(); !started) {
        std::cerr << "tavor-devserver: " << started.Error().Describe() << "\n";
        return 1;
    }
    // Set before the handlers are installed, so a signal that arrives at once already finds the
    // server.
    gServer = &server;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::cout << "tavor-devserver: management https://127.0.0.1:" << server.ManagementPort()
              << ", game server localhost:" << server.GamePort() << ", settings " << options->settingsFile.string()
              << std::endl;
    const auto start = std::chrono::steady_clock::now();
    // Looks every 50 ms, so a signal or the end of --seconds is acted on within about that time.
    while (!server.StopRequested()) {
        if (options->seconds > 0 &&
            std::chrono::steady_clock::now() - start >= std::chrono::duration<double>(options->seconds)) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Default handling comes back before Shutdown, so a second Ctrl+C during a slow stop ends the
    // process.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    std::cout << server.Summary() << std::endl;
    server.Shutdown();
    gServer = nullptr;
    return 0;
}
