// The client host: runs the client headless on the engine stand-in.
#include <cstdio>
#include <string>
#include <vector>

#include "ClientHost.h"
#include "HostSignals.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = tavor::ParseClientHostOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "tavor: %s\n(tavor --help lists the options)\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(tavor::ClientHostUsage().c_str(), stdout);
        return 0;
    }
    if (options->resourceFolder.empty()) options->resourceFolder = TAVOR_RESOURCE_DIR;
    if (options->textFolder.empty()) options->textFolder = TAVOR_BUILT_RESOURCE_DIR;

    tavor::ClientHost host(*options);
    // Output that cannot be written (a closed pipe) is lost output; the
    // status stays the run's.
    tavor::HostSignals signals(host);
    if (!host.Start()) {
        std::fprintf(stderr, "tavor: %s\n", host.error().c_str());
        return 1;
    }
    auto frames = host.Run();
    const std::string failure = host.runFailure();
    const std::string summary = host.Summary(frames);
    bool saved = host.Shutdown();
    if (!saved) std::fprintf(stderr, "tavor: %s\n", host.error().c_str());
    // The run's verdict, for a caller such as scripts/run.
    std::printf("tavor: %s\n", summary.c_str());
    return saved && failure.empty() ? 0 : 1;
}
