// Resident memory of the client host on the stage road: the development
// server and the host (`tavor --realtime --stage 1-1-0`, a fresh data folder,
// the road's length in seconds) run as processes of their own, as
// scripts/run starts them, and the host's resident set (VmRSS) and its peak
// (VmHWM) are read from /proc when its log reaches each point: after login
// (the master data loaded), in the lobby, at the end of the stage (the
// server's result) and back in the lobby.
// Counters in KiB; a point the host never reached reads 0 and the label
// names the first one missed. One iteration: the whole road takes tens of
// seconds of real time, each wait bounded.
//
// TAVOR_BIN_DIR overrides the folder of the built programs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

// Bounds of the road, in real time.
constexpr auto kServerStart = std::chrono::seconds(10);
constexpr auto kRoad = std::chrono::seconds(180);
constexpr auto kStop = std::chrono::seconds(5);

struct Point {
    const char* counter;
    const char* logLine;  // the first host log line containing this, after the previous point's
    long rssKb = 0;
    long peakKb = 0;
};

long StatusKb(pid_t pid, const char* field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
    }
    return 0;
}

pid_t Spawn(const std::vector<std::string>& args, int stdoutFd, int stderrFd, const fs::path& cwd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    posix_spawn_file_actions_adddup2(&actions, stderrFd, 2);
    // The child starts in the source folder, as scripts/run starts it.
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// SIGTERM, then SIGKILL after kStop; reaps the child.
void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    const auto deadline = SteadyClock::now() + kStop;
    while (SteadyClock::now() < deadline) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

void BM_HostMemoryOnTheStageRoad(benchmark::State& state) {
    const char* binEnv = std::getenv("TAVOR_BIN_DIR");
    const fs::path bin = binEnv ? fs::path(binEnv) : fs::path(TAVOR_BIN_DIR);
    const fs::path source = TAVOR_SOURCE_DIR;
    std::vector<Point> points = {{"after_login_rss_kb", "tables loaded"},
                                 {"lobby_rss_kb", "scene LobbyScene"},
                                 {"stage_end_rss_kb", "stage: result "},
                                 {"back_in_lobby_rss_kb", "scene LobbyScene"}};
    std::string missed;
    for (auto _ : state) {
        char dirTemplate[] = "/tmp/tavor-host-memory.XXXXXX";
        const char* made = mkdtemp(dirTemplate);
        if (!made) {
            state.SkipWithError("no temporary folder");
            return;
        }
        const fs::path work = made;
        const fs::path settings = work / "devserver-settings.json";
        const int devNull = open("/dev/null", O_WRONLY);
        const int serverLog = open((work / "devserver.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const pid_t server =
            Spawn({(bin / "tavor-devserver").string(), "--settings", settings.string()}, serverLog, serverLog, source);
        const auto serverDeadline = SteadyClock::now() + kServerStart;
        while (server > 0 && !fs::exists(settings) && SteadyClock::now() < serverDeadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        int pipeFds[2] = {-1, -1};
        pid_t host = -1;
        if (server > 0 && fs::exists(settings) && pipe(pipeFds) == 0) {
            host = Spawn({(bin / "tavor").string(), "--settings", settings.string(), "--realtime", "--data",
                          (work / "data").string(), "--stage", "1-1-0", "--seconds", "170"},
                         devNull, pipeFds[1], source);
            close(pipeFds[1]);
        }
        // The host's log lines, read as they come; each point is taken at
        // its line, while the host runs on.
        std::size_t next = 0;
        std::string pending;
        const auto deadline = SteadyClock::now() + kRoad;
        while (host > 0 && next < points.size() && SteadyClock::now() < deadline) {
            pollfd p{pipeFds[0], POLLIN, 0};
            if (poll(&p, 1, 200) <= 0) continue;
            char buffer[4096];
            const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
            if (n <= 0) break;  // the host ended
            pending.append(buffer, static_cast<std::size_t>(n));
            while (next < points.size()) {
                const std::size_t end = pending.find('\n');
                if (end == std::string::npos) break;
                const std::string line = pending.substr(0, end);
                pending.erase(0, end + 1);
                if (line.find(points[next].logLine) == std::string::npos) continue;
                points[next].rssKb = StatusKb(host, "VmRSS");
                points[next].peakKb = StatusKb(host, "VmHWM");
                ++next;
            }
        }
        if (next < points.size()) missed = points[next].counter;
        Stop(host);
        Stop(server);
        if (pipeFds[0] >= 0) close(pipeFds[0]);
        close(devNull);
        close(serverLog);
        std::error_code ignored;
        fs::remove_all(work, ignored);
    }
    for (const Point& p : points) state.counters[p.counter] = static_cast<double>(p.rssKb);
    state.counters["peak_rss_kb"] = static_cast<double>(points.back().peakKb);
    state.SetLabel(missed.empty() ? "road: whole" : "road: stopped before " + missed);
}
BENCHMARK(BM_HostMemoryOnTheStageRoad)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
