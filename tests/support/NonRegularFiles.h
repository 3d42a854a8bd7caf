#pragma once
// Things other than a regular file to put where a reader expects one: a
// folder and a named pipe. Opening a pipe for reading waits for a writer, so
// a reader that does not refuse it before it blocks hangs the test.
#include <array>
#include <filesystem>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace tavor::test {

struct NonRegularFileCase {
    const char* name;
    void (*make)(const std::filesystem::path& path);
};

inline const std::array<NonRegularFileCase, 2>& NonRegularFileCases() {
    static const std::array<NonRegularFileCase, 2> cases = {{
        {"folder", [](const std::filesystem::path& p) { std::filesystem::create_directories(p / "inside"); }},
        {"pipe", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
    }};
    return cases;
}

}  // namespace tavor::test
