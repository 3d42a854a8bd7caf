#include "realtime/LogLevel.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "foundation/logging/CLog.h"
#include "realtime/MulticastDelegate.h"

namespace tavor {
namespace {

// The library's levels are the logger's: a second enum would need a
// conversion at every log callback.
static_assert(std::is_same_v<Skarn::LogLevel, tavor::LogLevel>);
static_assert(std::is_same_v<Skarn::NetLogLevel, tavor::NetLogLevel>);

TEST(RealtimeLogLevel, CallbacksHandTheirLevelToTheLoggerAsItIs) {
    CLog::ResetForTests();
    CLog::m_optionLogConsole = true;
    CLog::m_optionPrefixTime = false;
    Skarn::MulticastDelegate<Skarn::LogLevel, const std::string&> logger;
    Skarn::MulticastDelegate<Skarn::NetLogLevel, const std::string&> netLogger;
    logger += [](Skarn::LogLevel level, const std::string& text) { CLog::ZRK(level, text); };
    netLogger += [](Skarn::NetLogLevel level, const std::string& text) { CLog::NET(level, text); };
    logger.Invoke(Skarn::LogLevel::Warn, "late pong");
    netLogger.Invoke(Skarn::NetLogLevel::LV2, "sent");
    const auto s = CLog::State();
    ASSERT_EQ(s.m_listLog.size(), 2u);
    EXPECT_EQ(s.m_listLog[0], "[ZRK][Warn]late pong\r\n");
    EXPECT_EQ(s.m_listLog[1], "[NET][LV2]sent\r\n");
    CLog::ResetForTests();
}

}  // namespace
}  // namespace tavor
