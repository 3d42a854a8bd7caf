#pragma once
// For tests that drive the command-line tools on real files: a scratch
// folder per test (named by process and test, so parallel test processes do
// not meet, emptied when it goes), one command run with what it printed,
// and a named pipe that a reader must refuse.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tavor::test {

class ScratchDir {
public:
    ScratchDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A parameterised test's names hold '/': one folder, not a nested one.
        std::string name = "tavor-tools-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        _root = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string Path(std::string_view name) const { return (_root / name).string(); }
    std::string Root() const { return _root.string(); }

    std::string Write(std::string_view name, std::string_view bytes) const {
        std::ofstream(_root / name, std::ios::binary) << bytes;
        return Path(name);
    }

private:
    std::filesystem::path _root;
};

struct CommandRun {
    int status;
    std::string out;
    std::string err;
};

// `command` is a tool's command-line entry (arguments, out, err) -> status.
template <class Command>
CommandRun RunCommand(Command command, const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = command(args, out, err);
    return {status, out.str(), err.str()};
}

// A named pipe with no writer: a reader that opens it for reading blocks.
// Should one do so, the pipe is opened read-write `limit` after it was
// made (which never blocks on Linux) and closed again, so the open comes
// back and the test fails on `Released()` instead of hanging.
class NamedPipe {
public:
    explicit NamedPipe(std::string path, std::chrono::seconds limit = std::chrono::seconds(10))
        : _path(std::move(path)) {
        _made = ::mkfifo(_path.c_str(), 0600) == 0;
        if (!_made) return;
        _watch = std::thread([this, limit] {
            std::unique_lock lock(_mutex);
            if (_done.wait_for(lock, limit, [this] { return _over; })) return;
            _released = true;
            const int fd = ::open(_path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) ::close(fd);
        });
    }
    ~NamedPipe() {
        {
            std::lock_guard lock(_mutex);
            _over = true;
        }
        _done.notify_all();
        if (_watch.joinable()) _watch.join();
        ::unlink(_path.c_str());
    }
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    bool Made() const { return _made; }
    const std::string& Path() const { return _path; }
    // A reader blocked on the pipe had to be let go.
    bool Released() {
        std::lock_guard lock(_mutex);
        return _released;
    }

private:
    std::string _path;
    bool _made = false;
    std::mutex _mutex;
    std::condition_variable _done;
    bool _over = false;
    bool _released = false;
    std::thread _watch;
};

}  // namespace tavor::test
