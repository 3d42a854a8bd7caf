#pragma once
// Golden fixtures: text the rules produced before, kept under
// tests/rules/golden and compared byte for byte. A mismatch names the first
// line that differs. With TAVOR_GOLDEN_OUT set to a folder, the text each
// check saw is also written there under the fixture's name (to make or renew
// fixtures on purpose); the check itself still compares against the kept
// fixture and fails without one.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace tavor::test {

// The source tree's path of a file under tests/rules/golden.
std::string GoldenPath(std::string_view name);

// Success when the texts are equal; else a failure that names the first
// line that differs and shows it from both.
::testing::AssertionResult SameText(const std::string& expected, const std::string& actual);

// Success when `actual` equals the fixture `name` byte for byte.
::testing::AssertionResult MatchesGolden(std::string_view name, const std::string& actual);

}  // namespace tavor::test
