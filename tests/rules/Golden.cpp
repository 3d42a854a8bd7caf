/*
 * Compares text with fixture files and reports the first differing line. MatchesGolden optionally
 * writes the actual text out, finds the fixture through GoldenPath and leaves the comparison to
 * SameText.
 */
#include "TavorSourceDir.h"
#include "Golden.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace tavor::test {

namespace {

// Line number (from 1) and text of line `n` of `text`; empty past the end.
std::string LineOf(const std::string& text, std::size_t n) {
    std::istringstream in(text);
    std::string line;
    for (std::size_t i = 0; i < n && std::getline(in, line); ++i) {
    }
    return line;
}

}  // namespace

std::string GoldenPath(std::string_view name) {
    const char* root = TAVOR_SOURCE_DIR;
    if (!root) return {};
    return (std::filesystem::path(root) / "tests" / "rules" / "golden" / std::string(name)).string();
}

::testing::AssertionResult MatchesGolden(std::string_view name, const std::string& actual) {
    // Comes before the early returns below, so the text is written even when no fixture exists
    // yet.
    if (const char* out = std::getenv("TAVOR_GOLDEN_OUT")) {
        const auto path = std::filesystem::path(out) / std::string(name);
        // A name may contain folders, as in records/headless-cascade.txt, and ofstream does not
        // create them.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << actual;
    }
    const std::string path = GoldenPath(name);
    if (path.empty()) return ::testing::AssertionFailure() << "TAVOR_SOURCE_DIR must name the source tree";
    // Binary mode keeps line endings as they are, which a comparison byte for byte needs.
    std::ifstream in(path, std::ios::binary);
    if (!in) return ::testing::AssertionFailure() << "no fixture " << path;
    const std::string expected{std::istreambuf_iterator<char>(in), {}};
    auto result = SameText(expected, actual);
    if (!result) result << "\n(" << name << ", the fixture kept)";
    return result;
}

::testing::AssertionResult SameText(const std::string& expected, const std::string& actual) {
    if (expected == actual) return ::testing::AssertionSuccess();
    const auto diff = std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
    const auto line = static_cast<std::size_t>(std::count(expected.begin(), diff.first, '\n')) + 1;
    return ::testing::AssertionFailure() << "texts differ at line " << line << " (" << expected.size() << " bytes, "
                                         << actual.size() << " bytes)\n  expected: " << LineOf(expected, line)
                                         << "\n  actual:   " << LineOf(actual, line);
}

}  // namespace tavor::test
