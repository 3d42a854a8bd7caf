/*
 * Checks that a condition that holds leaves no trace, and that a failed one throws
 * std::runtime_error with the remaining arguments joined as its text, while the log stays empty.
 */
#include "foundation/logging/CAssert.h"

#include <gtest/gtest.h>

#include "support/CLogFixture.h"

namespace tavor {
namespace {

class CAssertTest : public CLogFixture {};

TEST_F(CAssertTest, HoldingConditionDoesNothing) {
    // Switched on so that an empty list means nothing was logged, not that the sink was off.
    CLog::m_optionLogConsole = true;
    EXPECT_NO_THROW(CAssert::Test(true, "never ", "rendered"));
    EXPECT_TRUE(CLog::State().m_listLog.empty());
}

TEST_F(CAssertTest, FailureThrowsTheJoinedValues) {
    CLog::m_optionLogConsole = true;
    CLog::m_optionLogEngine = true;
    try {
        CAssert::Test(2 + 2 == 5, "index ", 5, " of ", std::string("3"), ' ', LogLevel::Error, ' ', 1.5);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "index 5 of 3 Error 1.5");
    }
    // Reporting is by the exception only.
    EXPECT_TRUE(CLog::State().m_listLog.empty());
    EXPECT_TRUE(engine::Debug::Entries().empty());
    EXPECT_THROW(CAssert::Test(false), std::runtime_error);
}

}  // namespace
}  // namespace tavor
