// The client host as a process: its signals, and output nobody reads. The
// program itself (`tavor`) runs as a child, waited for with a bound.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ClientHost.h"
#include "HostSignals.h"
#include "HostTestSupport.h"
#include "ToolTestFiles.h"
#include "support/TestPaths.h"

// posix_spawn takes the environment as an explicit argument. Passing this process's own lets the
// child see the same variables as the test run.
extern char** environ;

namespace tavor {
namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

// Never negative, because poll reads a negative timeout as "wait forever". With 1500 ms left it
// gives 1500, with 0.4 ms left the cast cuts it to 0, and 20 ms past the deadline it gives 0,
// which polls once without waiting.
int Remaining(SteadyClock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// The host program as a child: its stdout and stderr on the given
// descriptors (closed here once the child has them).
class HostProcess {
public:
    // Takes over `out` and `err`: both are closed in this process whether or not the spawn worked,
    // so callers must not close or use them afterwards. A write end kept open here would stop a
    // reader of the pipe from ever seeing its end. `argv` points into the strings of `all`, so
    // `all` must stay unchanged until the spawn.
    HostProcess(const std::vector<std::string>& args, int out, int err) {
        std::vector<std::string> all{TAVOR_HOST_PROGRAM};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // With an empty stdin the child cannot wait for input from the terminal that runs the
        // tests.
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        // The copies made by dup2 do not inherit close-on-exec. The child therefore keeps
        // descriptors 1 and 2, while the O_CLOEXEC originals and the other pipe ends vanish at its
        // exec.
        posix_spawn_file_actions_adddup2(&actions, out, 1);
        posix_spawn_file_actions_adddup2(&actions, err, 2);
        // posix_spawn returns an error number, not -1, so only 0 means a child exists. It does not
        // search PATH: argv[0] is the program's path.
        _spawned = posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out);
        // The same descriptor may serve both streams. A second close could then hit an unrelated
        // descriptor that had taken over the number.
        if (err != out) ::close(err);
    }
    // An assertion that leaves a test early still ends the child here, and waitpid reaps it so
    // that no zombie stays. Once `_status` is set the pid has been reaped and may belong to
    // another process, so it is not signalled.
    ~HostProcess() {
        if (_spawned && !_status) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
        }
    }
    bool Spawned() const { return _spawned; }
    pid_t Pid() const { return _pid; }
    // The wait status once the child ended within `limit`; none when it did not.
    std::optional<int> Wait(std::chrono::seconds limit) {
        // A child can be reaped only once, so a later call answers from the stored status.
        if (_status || !_spawned) return _status;
        const auto deadline = SteadyClock::now() + limit;
        // waitpid has no timeout. A pidfd becomes readable when its process ends, which lets poll
        // do the waiting with a bound.
        const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, _pid, 0));
        if (pidfd < 0) return std::nullopt;
        pollfd p{pidfd, POLLIN, 0};
        // A signal to the test process can interrupt poll. Each retry computes the time left
        // again, so interruptions do not extend the limit.
        while (::poll(&p, 1, Remaining(deadline)) < 0 && errno == EINTR) {
        }
        ::close(pidfd);
        int status = 0;
        // WNOHANG returns 0 for a child still running after the timeout. `_status` then stays
        // empty, and the destructor kills the child.
        if (::waitpid(_pid, &status, WNOHANG) == _pid) _status = status;
        return _status;
    }

private:
    pid_t _pid = -1;
    bool _spawned = false;
    // Empty until the child has been reaped; both Wait and the destructor go by it.
    std::optional<int> _status;
};

// Reads `fd` until what was read holds `text` or the deadline passes.
bool ReadUntil(int fd, const std::string& text, std::string& read, SteadyClock::time_point deadline) {
    char buffer[4096];
    // The search covers everything read so far, so a text split over two reads is still found.
    // `read` may end up holding more than `text`, and it keeps the partial output for the failure
    // message.
    while (read.find(text) == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, Remaining(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // 0 is the end of the pipe: no write end is open any more, so `text` can no longer arrive.
        if (n <= 0) return false;
        read.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

// Most of these tests drive a child, but the last one runs a ClientHost inside the test process.
// That is why the process-wide state is reset both before and after each test.
class HostProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetHostProcess();
        dir = std::make_unique<test::ScratchDir>();
        data = fs::path(dir->Root()) / "data";
    }
    void TearDown() override { ResetHostProcess(); }

    std::unique_ptr<test::ScratchDir> dir;
    fs::path data;
};

TEST_F(HostProcessTest, AStderrNobodyReadsIsALostLogNotALostRun) {
    // The read end is closed before the spawn, so the child's first write to stderr already meets
    // a broken pipe. What the host did after that can be read only in its log file, and the test
    // looks there.
    int err[2];
    ASSERT_EQ(::pipe2(err, O_CLOEXEC), 0);
    ::close(err[0]);  // nobody reads it
    const int out = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    HostProcess host({"--no-login", "--frames", "20", "--data", data.string()}, out, err[1]);
    ASSERT_TRUE(host.Spawned());
    const std::optional<int> status = host.Wait(std::chrono::seconds(60));
    ASSERT_TRUE(status) << "the host did not end";
    ASSERT_FALSE(WIFSIGNALED(*status)) << "ended by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    const std::string log = ReadFile(data / "tavor.log");
    // The lost stderr is noted a single time, though the host goes on logging for 20 frames.
    EXPECT_EQ(Count(log, "stderr cannot be written ("), 1u) << log;
    EXPECT_NE(log.find("the log goes on in " + (data / "tavor.log").string() + " only"), std::string::npos) << log;
    EXPECT_NE(log.find("frames run: 20"), std::string::npos) << log;
    EXPECT_NE(log.find("client host stopped"), std::string::npos) << log;
}

// `tavor ... | grep -q ...`: the summary line is written to a pipe whose
// reader has gone; a good run still ends with status 0, not SIGPIPE's death.
TEST_F(HostProcessTest, AStdoutNobodyReadsLosesTheSummaryNotTheRun) {
    for (const bool stderrClosedToo : {false, true}) {
        SCOPED_TRACE(stderrClosedToo ? "stdout and stderr closed" : "stdout closed");
        int out[2];
        ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
        ::close(out[0]);  // nobody reads it
        int err[2] = {-1, -1};
        if (stderrClosedToo) {
            ASSERT_EQ(::pipe2(err, O_CLOEXEC), 0);
            ::close(err[0]);
        } else {
            err[1] = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        }
        // Each pass has its own data folder, so the second cannot find its expected line in the
        // log of the first.
        const fs::path folder = data / (stderrClosedToo ? "both" : "stdout");
        HostProcess host({"--no-login", "--frames", "20", "--data", folder.string()}, out[1], err[1]);
        ASSERT_TRUE(host.Spawned());
        const std::optional<int> status = host.Wait(std::chrono::seconds(60));
        ASSERT_TRUE(status) << "the host did not end";
        ASSERT_FALSE(WIFSIGNALED(*status)) << "ended by signal " << WTERMSIG(*status);
        EXPECT_EQ(WEXITSTATUS(*status), 0);
        EXPECT_NE(ReadFile(folder / "tavor.log").find("client host stopped"), std::string::npos);
    }
}

// With `--frames 0` the run has no end of its own, so the signal is what must end it within the 30
// seconds.
TEST_F(HostProcessTest, SigtermEndsAnOpenEndedRunWithItsSummaryAndSavedPreferences) {
    int out[2], err[2];
    ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(err, O_CLOEXEC), 0);
    HostProcess host({"--no-login", "--frames", "0", "--data", data.string()}, out[1], err[1]);
    ASSERT_TRUE(host.Spawned());
    const auto deadline = SteadyClock::now() + std::chrono::seconds(60);
    std::string stderrText;
    // The signal waits for the start line. Sent before the host handles SIGTERM, it would end the
    // child by the default action, and WIFEXITED would be false.
    ASSERT_TRUE(ReadUntil(err[0], "client host started", stderrText, deadline)) << stderrText;
    ASSERT_EQ(::kill(host.Pid(), SIGTERM), 0);
    const std::optional<int> status = host.Wait(std::chrono::seconds(30));
    ASSERT_TRUE(status) << "SIGTERM did not end the host";
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    std::string stdoutText;
    // The child has already ended, but a pipe keeps what was written until it is read. If no
    // summary came, the read meets the end of the pipe and returns at once.
    ReadUntil(out[0], "\n", stdoutText, deadline);
    EXPECT_TRUE(stdoutText.starts_with("tavor: ran ")) << stdoutText;
    EXPECT_TRUE(fs::is_regular_file(data / "preferences.json"));
    ::close(out[0]);
    ::close(err[0]);
}

TEST_F(HostProcessTest, AMissingSettingsFileGivenOnTheCommandLineFailsTheRun) {
    int err[2];
    ASSERT_EQ(::pipe2(err, O_CLOEXEC), 0);
    const fs::path missing = fs::path(dir->Root()) / "no-such-settings.json";
    HostProcess host({"--settings", missing.string(), "--frames", "1", "--data", data.string()},
                     ::open("/dev/null", O_WRONLY | O_CLOEXEC), err[1]);
    ASSERT_TRUE(host.Spawned());
    std::string stderrText;
    ReadUntil(err[0], "\n", stderrText, SteadyClock::now() + std::chrono::seconds(60));
    const std::optional<int> status = host.Wait(std::chrono::seconds(60));
    ASSERT_TRUE(status && WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 1);
    // The whole text is compared, so any other output read before or along with this line fails
    // the test.
    EXPECT_EQ(stderrText, "tavor: the settings file " + missing.string() + " is missing\n");
    ::close(err[0]);
}

// The system call a thread is blocked in (/proc/self/task/TID/syscall),
// -1 while it runs.
long BlockedIn(pid_t tid) {
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/syscall");
    long number = -1;
    in >> number;
    // For a running thread the file holds a word instead of a number, so the extraction fails. The
    // same happens when there is no such thread.
    return in ? number : -1;
}

// A stop signal ends a blocking open at once (EINTR) instead of letting it
// restart and block again, and stops the host.
TEST_F(HostProcessTest, AStopSignalInterruptsABlockingCallAndStopsTheHost) {
    // Opening a named pipe for reading blocks until a writer opens it, which gives the thread a
    // system call to be stuck in.
    test::NamedPipe pipe(dir->Path("fifo"), std::chrono::seconds(5));
    ASSERT_TRUE(pipe.Made());
    ClientHostOptions o;
    o.dataFolder = data;
    o.login = false;
    o.frames = 100;
    o.errorOutput = [](const std::string&) {};
    ClientHost host(o);
    ASSERT_TRUE(host.Start()) << host.error();
    // Declared after the host it refers to, and so destroyed before it.
    HostSignals signals(host);

    // The opener writes the id while this thread polls it, hence the atomic; 0 means not set yet.
    // `result` and `error` can be plain ints because they are read only after the join.
    std::atomic<pid_t> tid{0};
    int result = 0;
    int error = 0;
    std::thread opener([&] {
        tid = static_cast<pid_t>(::syscall(SYS_gettid));
        result = ::open(pipe.Path().c_str(), O_RDONLY | O_CLOEXEC);
        // errno belongs to the thread and the close below may change it, so it is copied at once.
        error = errno;
        if (result >= 0) ::close(result);
    });
    // Until the thread sits in its open (openat); bounded by the pipe's release.
    const auto deadline = SteadyClock::now() + std::chrono::seconds(5);
    while (SteadyClock::now() < deadline && (tid == 0 || BlockedIn(tid) != SYS_openat)) std::this_thread::yield();
    // The loop also ends at its deadline, so the state is looked at once more before a signal is
    // sent.
    const bool blocked = BlockedIn(tid) == SYS_openat;
    // The signal is aimed at the blocked thread. One sent to the whole process could be handled by
    // another thread and leave the open waiting.
    const int killed = blocked ? ::pthread_kill(opener.native_handle(), SIGTERM) : 0;
    // The join comes before the assertions: they return on failure, and destroying a thread that
    // is still joinable terminates the program.
    opener.join();
    ASSERT_TRUE(blocked) << "the thread never blocked in its open";
    ASSERT_EQ(killed, 0);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(error, EINTR);
    EXPECT_FALSE(pipe.Released()) << "the open restarted after the signal";
    EXPECT_EQ(host.Run(), 0) << "the signal did not stop the host";
    EXPECT_TRUE(host.Shutdown());
}

}  // namespace
}  // namespace tavor
