/*
 * Exercises the static CLog logger through its three sinks, the console list, the engine log and a
 * file, each switched by its own option. Entries get a tag, a time and an indentation, and can be
 * held back by the level gate or by a hidden region. Engine output may also be collected in a
 * buffer that a closing sign at indentation zero, or resetIndent, sends as one entry. Options,
 * indentation and buffer are static state shared by all callers, so the tests count on starting
 * from the defaults and switch on just what they need.
 */
#include "foundation/logging/CLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>
#include <thread>

#include "support/CLogFixture.h"

namespace tavor {
namespace {

using engine::Debug;
using engine::LogKind;
namespace fs = std::filesystem;

// Minutes, seconds and hundredths of a second, as the fixture's clock gives them; the same text is
// expected wherever the time prefix is on and the clock is not moved.
constexpr const char* kTime = "[12.05.37]";

std::string ReadFile(const fs::path& p) {
    // Binary mode keeps \r\n as it was written on platforms that would otherwise turn it into \n.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class CLogTest : public CLogFixture {
protected:
    void AllSinksOn() {
        CLog::m_optionLogConsole = true;
        CLog::m_optionLogEngine = true;
    }
    // The expected lists of the level and severity tests depend on this order. EXP makes two
    // console entries, one for the exception and one for the trace, so the eight calls give nine
    // console lines when nothing is gated.
    void WriteEveryEntryPoint() {
        CLog::Log("log");
        CLog::DSC("dsc");
        CLog::WRN("wrn");
        CLog::ERR("err");
        CLog::ERR_NoEngine("noengine");
        CLog::EXP(std::runtime_error("boom"), "trace");
        CLog::ZRK(LogLevel::Info, "zrk");
        CLog::NET(NetLogLevel::LV1, "net");
    }
    // Fills the console with n entries "e0" … without time or tag.
    void FillConsole(int n) {
        // The prefix options stay off after the call, so entries written later in the same test
        // also appear bare.
        CLog::m_optionLogConsole = true;
        CLog::m_optionPrefixType = false;
        CLog::m_optionPrefixTime = false;
        for (int i = 0; i < n; ++i) CLog::DSC("e", i);
    }
};

TEST_F(CLogTest, DefaultsWriteNothingAnywhere) {
    const fs::path file = fs::path(::testing::TempDir()) / "clog_defaults.txt";
    // A file left by an earlier run would fail the exists check at the end, which takes the file's
    // presence as a sign of writing.
    fs::remove(file);
    // Setting a path does not switch the file sink on; m_optionLogFile has to be set as well.
    CLog::SetFile(file.string());
    WriteEveryEntryPoint();
    CLog::addIndentSign();
    // Between signs the engine buffer could collect this entry, but with the engine option off the
    // buffer stays empty too.
    CLog::WRN("buffered?");
    CLog::subIndentSign();
    EXPECT_TRUE(Debug::Entries().empty());
    EXPECT_TRUE(ConsoleLines().empty());
    EXPECT_TRUE(CLog::State().m_engineLogBuffer.empty());
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(CLogTest, EntryFormatTagTimeIndentMessage) {
    AllSinksOn();
    CLog::addIndent();
    CLog::Log("hello");
    CLog::DSC("a", nullptr, 5);
    CLog::ZRK(LogLevel::Warn, "careful");
    CLog::NET(NetLogLevel::LV3, "sent");
    // A value outside the enumeration is shown as its number, so 9 gives [9] and -2 gives [-2].
    CLog::ZRK(static_cast<LogLevel>(9), "odd");
    CLog::NET(static_cast<NetLogLevel>(-2), "odd");

    const std::vector<std::string> expected = {
        "[LOG][12.05.37]    hello",      "[DSC][12.05.37]    a(null)5", "[ZRK][12.05.37]    [Warn]careful",
        "[NET][12.05.37]    [LV3]sent", "[ZRK][12.05.37]    [9]odd",   "[NET][12.05.37]    [-2]odd",
    };
    const auto lines = ConsoleLines();
    const auto engine = Debug::Entries();
    ASSERT_EQ(lines.size(), expected.size());
    ASSERT_EQ(engine.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // The line end belongs to the console text, so a reader of the list gets it with each
        // entry.
        EXPECT_EQ(lines[i], expected[i] + "\r\n");
        EXPECT_EQ(engine[i].text, expected[i]);  // the engine gets no line end
        EXPECT_EQ(engine[i].kind, LogKind::Log);
    }
}

TEST_F(CLogTest, TimePrefixUsesLocalMinutesSecondsHundredths) {
    using namespace std::chrono;
    EXPECT_EQ(CLog::GetPrefixTime(), kTime);
    clock->Set(sys_days{year{2024} / 3 / 7} + hours{23} + minutes{59} + seconds{59} + milliseconds{9});
    // The offset is -20700 seconds. The 9 milliseconds are less than one whole hundredth and are
    // cut, not rounded, so the last field is 00.
    clock->SetOffsetSeconds(-5 * 3600 - 45 * 60);  // local 18:14:59.009
    EXPECT_EQ(CLog::GetPrefixTime(), "[14.59.00]");
    // This instant lies 119.01 seconds before the epoch, so its count is negative. The fields must
    // be taken by rounding down; a plain remainder would give negative parts instead of 58.00.99.
    clock->Set(sys_days{year{1969} / 12 / 31} + hours{23} + minutes{58} + milliseconds{990});
    clock->SetOffsetSeconds(0);
    EXPECT_EQ(CLog::GetPrefixTime(), "[58.00.99]");
}

TEST_F(CLogTest, PrefixOptionsAndWhichEntriesAlwaysIndent) {
    CLog::m_optionLogConsole = true;
    CLog::addIndent();
    // With this option off, Log, EXP and ZRK lose the indentation, while DSC, WRN, ERR and
    // ERR_NoEngine keep their four spaces.
    CLog::m_optionPrefixIndent = false;
    CLog::Log("plain");
    CLog::EXP(std::runtime_error("x"), "t");
    CLog::ZRK(LogLevel::Trace, "z");
    CLog::DSC("d");
    CLog::WRN("w");
    CLog::ERR("e");
    CLog::ERR_NoEngine("n");
    CLog::m_optionPrefixType = false;
    CLog::m_optionPrefixTime = false;
    CLog::Log("bare");
    CLog::DSC("bare");
    EXPECT_EQ(ConsoleLines(), (std::vector<std::string>{
                                  "[LOG][12.05.37]plain\r\n", "[EXP][12.05.37]x\r\n", "[EXP][12.05.37]t\r\n",
                                  "[ZRK][12.05.37][Trace]z\r\n", "[DSC][12.05.37]    d\r\n",
                                  "[WRN][12.05.37]    w\r\n", "[ERR][12.05.37]    e\r\n",
                                  "[ERR][12.05.37]    n\r\n", "bare\r\n", "    bare\r\n"}));
    // A plain string follows the indent option, now off, and comes back as it is, while LogValues
    // are indented regardless. The tag [X] is missing from both because the type prefix was
    // switched off above.
    EXPECT_EQ(CLog::GetStringBuilder("[X]", "t"), "t");
    EXPECT_EQ(CLog::GetStringBuilder("[X]", LogValues("v", 1)), "    v1");
    // SetArgs appends to the text already in the string and adds neither prefix nor indentation.
    std::string b = "pre:";
    CLog::SetArgs(b, LogValues(true, '-', 0.5, std::optional<int>{}));
    EXPECT_EQ(b, "pre:true-0.5(null)");
}

TEST_F(CLogTest, ArgumentListRendersEachValue) {
    CLog::m_optionLogConsole = true;
    CLog::m_optionPrefixType = false;
    CLog::m_optionPrefixTime = false;
    const char* none = nullptr;
    int n = 7;
    int* nullInt = nullptr;
    // The rendering has to stop at the array's size; a search for the end of the string would read
    // past it.
    char buffer[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};  // no terminator
    // Pointers, shared pointers and optionals print what they refer to, or (null) when empty, and
    // an exception prints its what() text. Nothing separates the values: -32.254 in the expected
    // line is -3, 2.25 and the shared 4 side by side.
    CLog::DSC(std::string("s"), std::string_view("v"), none, &n, nullInt, LogLevel::Info, NetLogLevel::LV4, -3, 2.25f,
              std::make_shared<int>(4), std::shared_ptr<int>(), std::optional<std::string>("o"),
              std::runtime_error("ex"), buffer);
    EXPECT_EQ(ConsoleLines(), std::vector<std::string>{"sv(null)7(null)InfoLV4-32.254(null)oexabcdefgh\r\n"});
}

TEST_F(CLogTest, LevelGate) {
    struct Case {
        int level;
        bool log, wrn, err;
    };
    // Each step of the level silences one more entry point: 1 drops Log, 2 also WRN, 3 also ERR.
    // The other calls, DSC among them, pass at all four levels.
    const Case cases[] = {{0, true, true, true}, {1, false, true, true}, {2, false, false, true}, {3, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // The console list must be empty before each case, or the lines of the case before would
        // be compared too.
        CLog::ResetForTests();
        Debug::Clear();
        CLog::m_optionLogConsole = true;
        CLog::m_optionPrefixType = true;
        CLog::m_optionPrefixTime = false;
        CLog::m_optionPrefixIndent = false;
        CLog::DebugLogLevel = c.level;
        WriteEveryEntryPoint();
        std::vector<std::string> expected;
        if (c.log) expected.push_back("[LOG]log\r\n");
        expected.push_back("[DSC]dsc\r\n");
        if (c.wrn) expected.push_back("[WRN]wrn\r\n");
        if (c.err) expected.push_back("[ERR]err\r\n");
        for (const char* always : {"[ERR]noengine\r\n", "[EXP]boom\r\n", "[EXP]trace\r\n", "[ZRK][Info]zrk\r\n",
                                   "[NET][LV1]net\r\n"}) {
            expected.push_back(always);
        }
        EXPECT_EQ(ConsoleLines(), expected);
    }
}

TEST_F(CLogTest, EngineSeveritiesAndWhatSkipsTheEngine) {
    CLog::m_optionLogEngine = true;
    CLog::m_optionPrefixTime = false;
    WriteEveryEntryPoint();
    const auto e = Debug::Entries();
    // Eight calls less ERR_NoEngine make seven. Unlike on the console, the exception and its trace
    // arrive as one entry, joined by a line end.
    ASSERT_EQ(e.size(), 7u);
    EXPECT_EQ(e[0].kind, LogKind::Log);
    EXPECT_EQ(e[0].text, "[LOG]log");
    EXPECT_EQ(e[1].kind, LogKind::Log);
    EXPECT_EQ(e[2].kind, LogKind::Warning);
    EXPECT_EQ(e[2].text, "[WRN]wrn");
    EXPECT_EQ(e[3].kind, LogKind::Error);
    // ERR_NoEngine sends nothing here; EXP sends the exception itself.
    EXPECT_EQ(e[4].kind, LogKind::Exception);
    EXPECT_EQ(e[4].text, "boom\r\ntrace");
    EXPECT_EQ(e[5].text, "[ZRK][Info]zrk");
    EXPECT_EQ(e[6].text, "[NET][LV1]net");
    EXPECT_TRUE(ConsoleLines().empty());
}

TEST_F(CLogTest, IsCLogRecognisesFourTags) {
    // The tag must stand at the very start and in capitals, so "x[ERR]" and "[err]" fail, while
    // the bare tag "[ERR]" is enough.
    for (const char* yes : {"[DSC]x", "[ERR]", "[WRN][12.05.37]w", "[EXP]e"}) EXPECT_TRUE(CLog::IsCLog(yes)) << yes;
    for (const char* no : {"[LOG]x", "[ZRK]z", "[NET]n", "", "x[ERR]", "[err]"}) EXPECT_FALSE(CLog::IsCLog(no)) << no;
}

TEST_F(CLogTest, ConsoleSinkKeepsAtMost2048EntriesAndNumbersThemForAReader) {
    const std::uint64_t base = CLog::ReadConsoleEntries().end;  // numbering carries on across resets
    // Two more than the cap, so e0 and e1 fall off the front and the oldest entry kept is number
    // base + 2.
    FillConsole(2050);
    auto s = CLog::State();
    ASSERT_EQ(s.m_listLog.size(), 2048u);
    EXPECT_EQ(s.m_listLog.front(), "e2\r\n");
    EXPECT_EQ(s.m_listLog.back(), "e2049\r\n");

    // Called without arguments it returns the range of numbers but no lines, so a reader can learn
    // what is there before asking for it.
    auto all = CLog::ReadConsoleEntries();
    EXPECT_EQ(all.first, base + 2);
    EXPECT_EQ(all.end, base + 2050);
    EXPECT_TRUE(all.lines.empty());
    // The end is one past the newest number, so the three entries from base + 2047 are the last
    // ones, up to base + 2049.
    auto window = CLog::ReadConsoleEntries(base + 2047, 3);
    EXPECT_EQ(window.lines, (std::vector<std::string>{"e2047\r\n", "e2048\r\n", "e2049\r\n"}));
    // A dropped number reads from the oldest kept entry; past the end, nothing.
    EXPECT_EQ(CLog::ReadConsoleEntries(base, 1).lines, std::vector<std::string>{"e2\r\n"});
    EXPECT_TRUE(CLog::ReadConsoleEntries(base + 2050, 5).lines.empty());
    // Asking for more than is left is cut to what exists, here the single newest entry.
    EXPECT_EQ(CLog::ReadConsoleEntries(base + 2049, 5).lines.size(), 1u);

    CLog::ClearConsoleEntries();
    all = CLog::ReadConsoleEntries(0, 10);
    // Clearing does not restart the numbers: first moves up to end, so a reader's remembered
    // position stays meaningful.
    EXPECT_EQ(all.first, base + 2050);
    EXPECT_EQ(all.end, base + 2050);
    EXPECT_TRUE(all.lines.empty());
    CLog::DSC("next");
    EXPECT_EQ(CLog::ReadConsoleEntries(0, 10).lines, std::vector<std::string>{"next\r\n"});
    CLog::ResetForTests();
    EXPECT_TRUE(CLog::State().m_listLog.empty());
    // "next" took number base + 2050, so after the reset the next free one is base + 2051.
    EXPECT_EQ(CLog::ReadConsoleEntries().first, base + 2051);
}

TEST_F(CLogTest, IndentationNeverBelowZero) {
    // A negative unit is kept as 0, and the addIndent that follows then adds nothing.
    CLog::setIndentUnit(-3);
    EXPECT_EQ(CLog::State().m_indentUnit, 0);
    CLog::addIndent();
    EXPECT_EQ(CLog::State().m_indentLength, 0);

    CLog::setIndentUnit(2);
    CLog::addIndent();
    EXPECT_EQ(CLog::State().m_strIndent, "  ");
    CLog::setIndentUnit(4);
    // The unit grew from 2 to 4 after the indentation was added, so this step would lead to 2 - 4
    // = -2 and is held at 0.
    CLog::subIndent();
    auto s = CLog::State();
    EXPECT_EQ(s.m_indentLength, 0);
    EXPECT_EQ(s.m_strIndent, "");
    CLog::subIndent();
    EXPECT_EQ(CLog::State().m_indentLength, 0);

    CLog::addIndent();
    CLog::addIndent();
    EXPECT_EQ(CLog::State().m_strIndent, std::string(8, ' '));
    CLog::resetIndent();
    s = CLog::State();
    EXPECT_EQ(s.m_indentLength, 0);
    EXPECT_EQ(s.m_strIndent, "");
}

TEST_F(CLogTest, HideRegionSilencesEverySinkUntilItsOwnIndentation) {
    const fs::path file = fs::path(::testing::TempDir()) / "clog_hide.txt";
    fs::remove(file);
    AllSinksOn();
    CLog::m_optionLogFile = true;
    CLog::SetFile(file.string());
    CLog::m_optionPrefixTime = false;

    // Only addIndent and subIndent move the indentation here; the hide and sign calls leave it
    // alone. It runs 4, then 8 after the second addIndent, then 4 again after subIndent.
    CLog::addIndent();
    CLog::addIndentHide("section");
    // The region remembers the indentation at which it was opened and ends when a closing sign
    // comes at that indentation. The value -1 means that no region is open.
    EXPECT_EQ(CLog::State().m_logHideIndent, 4);
    CLog::WRN("hidden");
    CLog::EXP(std::runtime_error("hidden"));
    CLog::addIndent();
    CLog::addIndentHide("inner");  // already hidden: the region keeps its indentation
    CLog::subIndentSign();         // at 8: still hidden
    // EXP and ERR_NoEngine pass the level gate at every level tested, yet a hidden region silences
    // them like the rest.
    CLog::ERR_NoEngine("hidden");
    CLog::subIndent();
    CLog::subIndentSign("section");  // at 4: visible again
    CLog::WRN("shown");

    const auto s = CLog::State();
    EXPECT_FALSE(s.m_logHide);
    EXPECT_EQ(s.m_logHideIndent, -1);
    EXPECT_EQ(ConsoleLines(), std::vector<std::string>{"[WRN]    shown\r\n"});
    const auto e = Debug::Entries();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].text, "[WRN]    shown");
    // The sink appends, so this exact match also needs the file to have been removed at the start.
    EXPECT_EQ(ReadFile(file), "[WRN]    shown\r\n");
}

TEST_F(CLogTest, BufferingJoinsEngineOutputBetweenSigns) {
    CLog::m_optionLogEngine = true;
    CLog::m_optionPrefixTime = false;
    CLog::addIndentSign("block");
    CLog::WRN("first");
    // An exception goes to the engine at once and is also kept in the buffer, as a line without a
    // tag. It raises the severity of the collected block to ERR.
    CLog::EXP(std::runtime_error("fail"));
    CLog::Log("second");
    // Only the exception has reached the engine so far.
    auto e = Debug::Entries();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].kind, LogKind::Exception);
    EXPECT_EQ(e[0].text, "fail");
    EXPECT_EQ(CLog::State().m_engineLogBufferType, CLog::EngineLogType::ERR);

    CLog::subIndentSign("block");
    e = Debug::Entries();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[1].kind, LogKind::Error);
    // Each collected line gets its own line end, unlike an entry sent directly. The sign's text
    // "block" does not appear, and the sign adds no indentation to the lines.
    EXPECT_EQ(e[1].text, "[WRN]first\r\nfail\r\n[LOG]second\r\n");
    const auto s = CLog::State();
    EXPECT_FALSE(s.m_engineLogBufferOn);
    EXPECT_TRUE(s.m_engineLogBuffer.empty());
    EXPECT_EQ(s.m_engineLogBufferType, CLog::EngineLogType::LOG);
}

TEST_F(CLogTest, BufferedSeverityIsTheHighestCollected) {
    CLog::m_optionLogEngine = true;
    CLog::addIndentSign();
    CLog::WRN("w");
    // A lower severity that comes later does not pull the block down from Warning.
    CLog::Log("l");
    CLog::subIndentSign();
    CLog::addIndentSign();
    // The second block comes out as Log, so the flush before it must have put the severity back.
    CLog::Log("only");
    CLog::subIndentSign();
    const auto e = Debug::Entries();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].kind, LogKind::Warning);
    EXPECT_EQ(e[1].kind, LogKind::Log);
}

TEST_F(CLogTest, BufferingOnlyOpensAtIndentationZeroAndWhenEnabled) {
    CLog::m_optionLogEngine = true;
    CLog::addIndent();
    CLog::addIndentSign();
    EXPECT_FALSE(CLog::State().m_engineLogBufferOn);
    // Needed before the next check: an indentation of 4 would keep the buffer shut by itself, and
    // the option would not be tested.
    CLog::resetIndent();

    CLog::m_optionLogEngineBuffering = false;
    CLog::addIndentSign();
    EXPECT_FALSE(CLog::State().m_engineLogBufferOn);
    CLog::Log("direct");
    EXPECT_EQ(Debug::Entries().size(), 1u);
}

TEST_F(CLogTest, ResetIndentFlushesAndClearDiscards) {
    CLog::m_optionLogEngine = true;
    CLog::m_optionPrefixType = false;
    CLog::m_optionPrefixTime = false;
    CLog::addIndentSign();
    CLog::addIndent();
    CLog::ERR("deep");
    // Sends the collected block without a closing sign, although the indentation was above zero.
    CLog::resetIndent();
    auto e = Debug::Entries();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].kind, LogKind::Error);
    EXPECT_EQ(e[0].text, "    deep\r\n");

    Debug::Clear();
    CLog::EngineLogBufferOn(true);
    CLog::ERR("dropped");
    // Drops the collected text and its severity, so switching the buffer off afterwards has
    // nothing to send.
    CLog::EngineLogBufferClear();
    EXPECT_EQ(CLog::State().m_engineLogBufferType, CLog::EngineLogType::LOG);
    CLog::EngineLogBufferOn(false);
    EXPECT_TRUE(Debug::Entries().empty());
}

TEST_F(CLogTest, FlushInsideAHiddenRegionKeepsLinesCollectedBeforeIt) {
    CLog::m_optionLogEngine = true;
    CLog::m_optionPrefixTime = false;
    CLog::addIndentSign();
    CLog::Log("before");
    // Opened at indentation 0, so one closing sign ends both the buffer and the region. If the
    // silence also held back the flush, "before" would be lost.
    CLog::addIndentHide();
    CLog::Log("hidden");
    CLog::subIndentSign();  // flushes at 0, then ends the silence
    const auto e = Debug::Entries();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].text, "[LOG]before\r\n");
    EXPECT_FALSE(CLog::State().m_logHide);
}

TEST_F(CLogTest, FileSinkAppendsEachEntryWithCrLf) {
    const fs::path file = fs::path(::testing::TempDir()) / "clog_file.txt";
    {
        // The temporary stream is closed at the end of the statement, so the old line is on disk
        // before the logger opens the file.
        std::ofstream(file, std::ios::binary) << "old\n";
    }
    CLog::m_optionLogFile = true;
    CLog::SetFile(file.string());
    CLog::DSC("one");
    CLog::EXP(std::logic_error("bad"), "at f()");
    // The exception and its trace become separate lines, each with its own tag and time.
    EXPECT_EQ(ReadFile(file), std::string("old\n[DSC]") + kTime + "one\r\n[EXP]" + kTime + "bad\r\n[EXP]" + kTime +
                                  "at f()\r\n");
    EXPECT_TRUE(Debug::Entries().empty());
    fs::remove(file);
}

TEST_F(CLogTest, FileOptionWithoutPathWritesNothing) {
    CLog::m_optionLogFile = true;
    CLog::m_optionLogEngine = true;
    CLog::m_optionLogConsole = true;
    EXPECT_NO_THROW(CLog::DSC("x"));
    // Exactly one entry in each sink: the missing path is not reported as a failure, which would
    // add a second.
    EXPECT_EQ(Debug::Entries().size(), 1u);
    EXPECT_EQ(ConsoleLines().size(), 1u);
}

TEST_F(CLogTest, UnwritableFileIsReportedOncePerFailureAndRetried) {
    const fs::path dir = fs::path(::testing::TempDir()) / "clog_dir_as_file";
    fs::remove_all(dir);
    // A directory under the log file's name makes opening it for writing fail.
    fs::create_directories(dir);
    AllSinksOn();
    CLog::m_optionLogFile = true;
    CLog::m_optionPrefixTime = false;
    CLog::SetFile(dir.string());
    CLog::DSC("x");
    CLog::DSC("x2");
    CLog::WRN("x3");

    auto lines = ConsoleLines();
    // Three entries and one report. The report follows x, whose write failed first; x2 and x3 fail
    // as well but add no further report.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "[DSC]x\r\n");
    EXPECT_TRUE(lines[1].starts_with("[EXP]cannot write the log file \"" + dir.string() + "\"")) << lines[1];
    EXPECT_TRUE(lines[1].ends_with("\r\n"));
    EXPECT_EQ(lines[2], "[DSC]x2\r\n");
    EXPECT_EQ(lines[3], "[WRN]x3\r\n");
    auto e = Debug::Entries();
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[1].kind, LogKind::Exception);
    // A failed write must not switch the option off, or the sink could not recover later.
    EXPECT_TRUE(CLog::m_optionLogFile.load());

    // The sink kept trying: once the path can be written, entries arrive; a
    // new failure after that is reported again.
    fs::remove_all(dir);
    CLog::DSC("back");
    EXPECT_EQ(ReadFile(dir), "[DSC]back\r\n");
    fs::remove(dir);
    fs::create_directories(dir);
    Debug::Clear();
    CLog::DSC("again");
    e = Debug::Entries();
    // The entry itself and the report of the new failure; the successful write of "back" ended the
    // earlier one.
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[1].kind, LogKind::Exception);
    fs::remove_all(dir);

    const fs::path file = fs::path(::testing::TempDir()) / "clog_retry.txt";
    fs::remove(file);
    // The failure at the old path still stands here, and a new path must work in spite of it.
    CLog::SetFile(file.string());
    CLog::DSC("y");
    EXPECT_EQ(ReadFile(file), "[DSC]y\r\n");
    fs::remove(file);
}

TEST_F(CLogTest, EntriesFromManyThreadsArriveWhole) {
    CLog::m_optionLogConsole = true;
    CLog::m_optionPrefixTime = false;
    constexpr int kThreads = 4;
    constexpr int kPerThread = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kPerThread; ++i) {
                CLog::DSC("t", t, ":", i);
                // True for i = 0, 50, 100 and 150, so every thread opens and closes signs while
                // the others are writing.
                if (i % 50 == 0) {
                    CLog::addIndentSign();
                    CLog::subIndentSign();
                }
            }
        });
    }
    // The console sink's reader runs meanwhile, as a console on the main thread does.
    for (int i = 0; i < 100; ++i) {
        const auto snapshot = CLog::ReadConsoleEntries(0, 8);
        ASSERT_LE(snapshot.first, snapshot.end);
        // Numbers and lines must belong to the same moment; a list longer than its own range would
        // mean that they were read apart.
        ASSERT_LE(snapshot.lines.size(), snapshot.end - snapshot.first);
        for (const auto& l : snapshot.lines) ASSERT_TRUE(l.starts_with("[DSC]t") && l.ends_with("\r\n")) << l;
    }
    for (auto& th : threads) th.join();
    const auto lines = ConsoleLines();
    // The 800 entries stay below the cap of 2048, so a smaller count means lost entries and not
    // dropped old ones.
    ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kPerThread));
    // Holds the number due next from each thread; the order between threads is left open.
    std::vector<int> next(kThreads, 0);
    for (const auto& l : lines) {
        int t = -1;
        int i = -1;
        ASSERT_EQ(std::sscanf(l.c_str(), "[DSC]t%d:%d\r\n", &t, &i), 2) << l;
        ASSERT_GE(t, 0);
        ASSERT_LT(t, kThreads);
        EXPECT_EQ(i, next[static_cast<size_t>(t)]++);  // each thread's entries in order
    }
}

}  // namespace
}  // namespace tavor
