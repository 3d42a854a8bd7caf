#pragma once
// For tests that drive the command-line tools on real files: a scratch
// folder per test (named by process and test, so parallel test processes do
// not meet, emptied when it goes), and one command run with what it printed.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tavor::test {

class ScratchDir {
public:
    ScratchDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _root = std::filesystem::temp_directory_path() /
                ("tavor-tools-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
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

}  // namespace tavor::test
