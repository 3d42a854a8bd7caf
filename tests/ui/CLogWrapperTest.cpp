#include "ui/CLogWrapper.h"

#include <gtest/gtest.h>

#include "engine/Input.h"
#include "support/CLogFixture.h"
#include "ui/LogConsole.h"

namespace tavor {
namespace {

class CLogWrapperTest : public CLogFixture {
protected:
    struct Sinks {
        bool console, file, engine;
        bool operator==(const Sinks&) const = default;
    };
    static Sinks Current() {
        return {CLog::m_optionLogConsole.load(), CLog::m_optionLogFile.load(), CLog::m_optionLogEngine.load()};
    }
    engine::Input input;
    LogConsole console{input};
};

TEST_F(CLogWrapperTest, Commands) {
    struct Case {
        const char* input;
        Sinks before;
        Sinks after;
    };
    const Sinks off{false, false, false};
    const Sinks on{true, true, true};
    const Case cases[] = {
        {"LOG 1", off, on},
        {"log 0", on, off},
        {"\tLoG\r\n1  extra", off, on},
        {"log +1", off, on},
        {"log 01", off, on},
        {"logfile 1", off, {false, true, false}},
        {"LOGFILE 0", on, {true, false, true}},
        {"log 2", off, off},
        {"log -1", off, off},
        {"log", off, off},
        {"log x", on, on},
        {"log 1.0", off, off},
        {"log +-1", off, off},
        {"log 99999999999999999999999", off, off},
        {"logfile yes", off, off},
        {"logs 1", off, off},
        {"", off, off},
        {" \t\r\n", off, off},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        CLog::m_optionLogConsole = c.before.console;
        CLog::m_optionLogFile = c.before.file;
        CLog::m_optionLogEngine = c.before.engine;
        CLogWrapper::OnKeyboard(console, c.input);
        EXPECT_EQ(Current(), c.after);
    }
}

TEST_F(CLogWrapperTest, ButtonLabelsAreIgnoredIgnoringCase) {
    console.m_buttonAname = "log 1";
    CLogWrapper::OnKeyboard(console, "LOG 1");
    EXPECT_FALSE(CLog::m_optionLogConsole.load());
    CLogWrapper::OnKeyboard(console, "a");
    CLogWrapper::OnKeyboard(console, "B");
    EXPECT_FALSE(CLog::m_optionLogConsole.load());
    CLogWrapper::OnKeyboard(console, " log 1");  // not the label itself
    EXPECT_TRUE(CLog::m_optionLogConsole.load());
}

TEST_F(CLogWrapperTest, WorksAsTheConsoleHandler) {
    CLogWrapper::Attach(console);
    console.CallKeyboardHandler("log 1");
    EXPECT_EQ(Current(), (Sinks{true, true, true}));
}

TEST(CLogWrapperSplit, DropsEmptyWords) {
    EXPECT_EQ(CLogWrapper::SplitWords("  a\t\tbc\r\nd  "), (std::vector<std::string_view>{"a", "bc", "d"}));
    EXPECT_TRUE(CLogWrapper::SplitWords("\n \r\t").empty());
}

}  // namespace
}  // namespace tavor
