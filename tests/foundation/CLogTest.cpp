/*
 * Drives the static CLog logger through its public calls and compares what reaches the console
 * list, the engine's Debug entries and the log file. The logger's state is shared by the whole
 * process, so a test sets the options it needs, writes its entries and then reads the state back
 * through CLog::State(). Later tests play the host: they set the screen, keys, touches or clicks,
 * run Update() or OnGUI(), and check where the view ends up. Layout and button tests use a derived
 * fixture that shows the console on an 800 × 600 screen and records the commands sent to the
 * keyboard handler.
 */
#include "foundation/CLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>
#include <thread>

#include "CLogFixture.h"

namespace tavor {
namespace {

using engine::Debug;
using engine::LogKind;
namespace fs = std::filesystem;

// Prefix given by the fixture's clock until a test sets it: minute 12, second 5, hundredth 37.
// Several expected strings below spell the same time out, so they have to change together with it.
constexpr const char* kTime = "[12.05.37]";

// Binary mode keeps "\r\n" as it stands in the file, which the comparisons rely on. A file that
// cannot be opened gives an empty string.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class CLogTest : public CLogFixture {
protected:
    // Leaves the file sink off. Tests that need it set m_optionLogFile and a path themselves.
    void AllSinksOn() {
        CLog::m_optionLogConsole = true;
        CLog::m_optionLogEngine = true;
    }
    // The order matters, because the tests compare results by position. With nothing filtered,
    // these eight calls make nine console entries, as EXP writes message and trace separately, but
    // seven engine entries, as ERR_NoEngine skips the engine and EXP sends one.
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
        // These options stay changed after the call, so entries a test writes later carry no tag
        // or time either. Numbering starts again at "e0" with each call.
        CLog::m_optionLogConsole = true;
        CLog::m_optionPrefixType = false;
        CLog::m_optionPrefixTime = false;
        for (int i = 0; i < n; ++i) CLog::DSC("e", i);
    }
};

TEST_F(CLogTest, DefaultsWriteNothingAnywhere) {
    const fs::path file = fs::path(testing::TempDir()) / "clog_defaults.txt";
    // A file left by an earlier run would make the exists check at the end fail.
    fs::remove(file);
    CLog::SetFile(file.string());
    WriteEveryEntryPoint();
    // Engine buffering opens at a sign like this one. With the engine sink off, a warning between
    // the signs must be neither held in the buffer nor sent when the block closes.
    CLog::addIndentSign();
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
    // Values outside the enum are rendered as their number, so 9 gives "[9]" and -2 gives "[-2]".
    CLog::ZRK(static_cast<LogLevel>(9), "odd");
    CLog::NET(static_cast<NetLogLevel>(-2), "odd");

    // The level in brackets belongs to the message, so it stands after the indentation and not
    // beside the tag.
    const std::vector<std::string> expected = {
        "[LOG][12.05.37]    hello",      "[DSC][12.05.37]    a(null)5", "[ZRK][12.05.37]    [Warn]careful",
        "[NET][12.05.37]    [LV3]sent", "[ZRK][12.05.37]    [9]odd",   "[NET][12.05.37]    [-2]odd",
    };
    const auto lines = ConsoleLines();
    const auto engine = Debug::Entries();
    ASSERT_EQ(lines.size(), expected.size());
    ASSERT_EQ(engine.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(lines[i], expected[i] + "\r\n");
        EXPECT_EQ(engine[i].text, expected[i]);  // the engine gets no line end
        // Holds for the ZRK entry of level Warn too: its level shows in the text but does not
        // raise the engine severity.
        EXPECT_EQ(engine[i].kind, LogKind::Log);
    }
}

TEST_F(CLogTest, TimePrefixUsesLocalMinutesSecondsHundredths) {
    using namespace std::chrono;
    EXPECT_EQ(CLog::GetPrefixTime(), kTime);
    // 9 ms is less than one hundredth and is cut, not rounded, hence "00". The 45 minutes in the
    // offset below show that the minute is local: 59 - 45 = 14.
    clock->Set(sys_days{year{2024} / 3 / 7} + hours{23} + minutes{59} + seconds{59} + milliseconds{9});
    clock->SetOffsetSeconds(-5 * 3600 - 45 * 60);  // local 18:14:59.009
    EXPECT_EQ(CLog::GetPrefixTime(), "[14.59.00]");
    // A time before 1970 is a negative count, here -119.010 s. Division that rounds toward zero
    // would give wrong or negative fields; rounding down gives 58, 00 and 99.
    clock->Set(sys_days{year{1969} / 12 / 31} + hours{23} + minutes{58} + milliseconds{990});
    clock->SetOffsetSeconds(0);
    EXPECT_EQ(CLog::GetPrefixTime(), "[58.00.99]");
}

TEST_F(CLogTest, PrefixOptionsAndWhichEntriesAlwaysIndent) {
    CLog::m_optionLogConsole = true;
    CLog::addIndent();
    // Turning this off removes the indentation from Log, EXP and ZRK entries. DSC, WRN, ERR and
    // ERR_NoEngine keep their four spaces regardless.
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
    // The two overloads differ in the same way: a plain string follows the indentation option,
    // while a LogValues list is indented even with the option off. The tag is missing because the
    // type prefix was switched off above.
    EXPECT_EQ(CLog::GetStringBuilder("[X]", "t"), "t");
    EXPECT_EQ(CLog::GetStringBuilder("[X]", LogValues("v", 1)), "    v1");
    std::string b = "pre:";
    // SetArgs appends to the string it is given and adds neither prefix nor indentation. An empty
    // optional is rendered like a null pointer.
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
    // Rendering has to stop at the array size of 8. Treating the array as a C string would read
    // past its end.
    char buffer[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};  // no terminator
    CLog::DSC(std::string("s"), std::string_view("v"), none, &n, nullInt, LogLevel::Info, NetLogLevel::LV4, -3, 2.25f,
              std::make_shared<int>(4), std::shared_ptr<int>(), std::optional<std::string>("o"),
              std::runtime_error("ex"), buffer);
    // Nothing is put between values, so "-32.254" is -3, then 2.25f, then the 4 that the shared
    // pointer points to. Pointers show the value they point to, or "(null)".
    EXPECT_EQ(ConsoleLines(), std::vector<std::string>{"sv(null)7(null)InfoLV4-32.254(null)oexabcdefgh\r\n"});
}

TEST_F(CLogTest, LevelGate) {
    struct Case {
        int level;
        bool log, wrn, err;
    };
    // Each step up silences one more entry point: 1 drops Log, 2 also WRN, 3 also ERR. The other
    // entry points pass at all four levels.
    const Case cases[] = {{0, true, true, true}, {1, false, true, true}, {2, false, false, true}, {3, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // The comparison below covers the whole console, so entries of the previous level have to
        // be gone. The options are set after the reset so that it cannot undo them.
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
    // Seven entries from eight calls, so the indexes after the ERR entry are one lower than the
    // call order.
    ASSERT_EQ(e.size(), 7u);
    EXPECT_EQ(e[0].kind, LogKind::Log);
    EXPECT_EQ(e[0].text, "[LOG]log");
    EXPECT_EQ(e[1].kind, LogKind::Log);
    EXPECT_EQ(e[2].kind, LogKind::Warning);
    EXPECT_EQ(e[2].text, "[WRN]wrn");
    EXPECT_EQ(e[3].kind, LogKind::Error);
    // ERR_NoEngine sends nothing here; EXP sends the exception itself.
    EXPECT_EQ(e[4].kind, LogKind::Exception);
    // The engine receives message and trace as one entry joined by a line break and without a tag,
    // where the console would get two tagged entries.
    EXPECT_EQ(e[4].text, "boom\r\ntrace");
    EXPECT_EQ(e[5].text, "[ZRK][Info]zrk");
    EXPECT_EQ(e[6].text, "[NET][LV1]net");
    EXPECT_TRUE(ConsoleLines().empty());
}

TEST_F(CLogTest, IsCLogRecognisesFourTags) {
    for (const char* yes : {"[DSC]x", "[ERR]", "[WRN][12.05.37]w", "[EXP]e"}) EXPECT_TRUE(CLog::IsCLog(yes)) << yes;
    // The tag has to be at the very start and in upper case. LOG, ZRK and NET entries are not
    // recognised, although CLog writes those tags itself.
    for (const char* no : {"[LOG]x", "[ZRK]z", "[NET]n", "", "x[ERR]", "[err]"}) EXPECT_FALSE(CLog::IsCLog(no)) << no;
}

TEST_F(CLogTest, ConsoleKeepsAtMost2048Entries) {
    // With auto scroll off, the start moves just through paging and through entries dropped at the
    // front.
    CLog::SetAutoScroll(false);
    FillConsole(2048);
    EXPECT_EQ(CLog::State().m_lineStart, 0);
    CLog::DSC("e", 2048);  // at start 0 the start stays 0
    auto s = CLog::State();
    ASSERT_EQ(s.m_listLog.size(), 2048u);
    EXPECT_EQ(s.m_listLog.front(), "e1\r\n");
    EXPECT_EQ(s.m_listLog.back(), "e2048\r\n");
    EXPECT_EQ(s.m_lineStart, 0);

    ASSERT_TRUE(CLog::PageDown());
    EXPECT_EQ(CLog::State().m_lineStart, 24);
    // Before this call the list runs from e1 to e2048 and index 24 holds e25. Dropping e1 shifts
    // e25 to index 23, and the start follows it from 24 to 23.
    CLog::DSC("e", 2049);  // the entries in view stay in view
    s = CLog::State();
    EXPECT_EQ(s.m_lineStart, 23);
    EXPECT_EQ(s.m_listLog[23], "e25\r\n");
    CLog::DSC("e", 2050);
    EXPECT_EQ(CLog::State().m_lineStart, 22);
}

TEST_F(CLogTest, AutoScrollKeepsTheNewestPageInView) {
    FillConsole(24);
    // 24 entries fill the page exactly, so the start stays 0. The 25th moves it to 25 - 24 = 1.
    EXPECT_EQ(CLog::State().m_lineStart, 0);
    CLog::DSC("more");
    EXPECT_EQ(CLog::State().m_lineStart, 1);
    FillConsole(2100);
    const auto s = CLog::State();
    EXPECT_EQ(s.m_listLog.size(), 2048u);
    EXPECT_EQ(s.m_lineStart, 2048 - 24);
    CLog::SetAutoScroll(false);
    CLog::DSC("no scroll");  // a drop moves the view back; the view stays on the old page
    EXPECT_EQ(CLog::State().m_lineStart, 2048 - 25);
}

TEST_F(CLogTest, IndentationNeverBelowZero) {
    // A negative unit is raised to 0, so the addIndent below adds nothing.
    CLog::setIndentUnit(-3);
    EXPECT_EQ(CLog::State().m_indentUnit, 0);
    CLog::addIndent();
    EXPECT_EQ(CLog::State().m_indentLength, 0);

    CLog::setIndentUnit(2);
    CLog::addIndent();
    EXPECT_EQ(CLog::State().m_strIndent, "  ");
    // The unit changes while an indentation of 2 is open. Taking off 4 would give -2, so the
    // length has to stop at 0, and the string has to shrink with it.
    CLog::setIndentUnit(4);
    CLog::subIndent();
    auto s = CLog::State();
    EXPECT_EQ(s.m_indentLength, 0);
    EXPECT_EQ(s.m_strIndent, "");
    CLog::subIndent();
    EXPECT_EQ(CLog::State().m_indentLength, 0);

    // Two steps of 4 give 8 again, which shows that the surplus subIndent calls above left no debt
    // behind.
    CLog::addIndent();
    CLog::addIndent();
    EXPECT_EQ(CLog::State().m_strIndent, std::string(8, ' '));
    CLog::resetIndent();
    s = CLog::State();
    EXPECT_EQ(s.m_indentLength, 0);
    EXPECT_EQ(s.m_strIndent, "");
}

TEST_F(CLogTest, HideRegionSilencesEverySinkUntilItsOwnIndentation) {
    const fs::path file = fs::path(testing::TempDir()) / "clog_hide.txt";
    fs::remove(file);
    AllSinksOn();
    CLog::m_optionLogFile = true;
    CLog::SetFile(file.string());
    CLog::m_optionPrefixTime = false;

    CLog::addIndent();
    // Marks the hidden region at the current indentation, 4, and leaves the indentation itself
    // unchanged. A closing sign ends the region once the indentation is back at that value, so the
    // sign at 8 does not. The names passed in do not appear in any sink.
    CLog::addIndentHide("section");
    EXPECT_EQ(CLog::State().m_logHideIndent, 4);
    CLog::WRN("hidden");
    CLog::EXP(std::runtime_error("hidden"));
    CLog::addIndent();
    CLog::addIndentHide("inner");  // already hidden: the region keeps its indentation
    CLog::subIndentSign();         // at 8: still hidden
    CLog::ERR_NoEngine("hidden");
    CLog::subIndent();
    CLog::subIndentSign("section");  // at 4: visible again
    CLog::WRN("shown");

    const auto s = CLog::State();
    EXPECT_FALSE(s.m_logHide);
    // -1 stands for no hidden region, since 0 is a valid indentation for one.
    EXPECT_EQ(s.m_logHideIndent, -1);
    EXPECT_EQ(ConsoleLines(), std::vector<std::string>{"[WRN]    shown\r\n"});
    const auto e = Debug::Entries();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].text, "[WRN]    shown");
    EXPECT_EQ(ReadFile(file), "[WRN]    shown\r\n");
}

TEST_F(CLogTest, BufferingJoinsEngineOutputBetweenSigns) {
    CLog::m_optionLogEngine = true;
    CLog::m_optionPrefixTime = false;
    CLog::addIndentSign("block");
    CLog::WRN("first");
    // An exception goes to the engine at once even while a block is being collected. Its text is
    // also added to the block and raises the block's severity to error.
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
    // Each collected entry ends with a line break, unlike an entry sent directly. The exception
    // text stands without a tag, and the lines keep the order of the calls.
    EXPECT_EQ(e[1].text, "[WRN]first\r\nfail\r\n[LOG]second\r\n");
    // The flush has to reset the severity too, or the next block would start as an error.
    const auto s = CLog::State();
    EXPECT_FALSE(s.m_engineLogBufferOn);
    EXPECT_TRUE(s.m_engineLogBuffer.empty());
    EXPECT_EQ(s.m_engineLogBufferType, CLog::EngineLogType::LOG);
}

TEST_F(CLogTest, BufferedSeverityIsTheHighestCollected) {
    CLog::m_optionLogEngine = true;
    CLog::addIndentSign();
    CLog::WRN("w");
    // A lower severity after a higher one does not bring the block back down, so the first block
    // stays a warning. The second block starts again from Log.
    CLog::Log("l");
    CLog::subIndentSign();
    CLog::addIndentSign();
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
    // The indentation is 4 here, so the sign opens no buffer. The resetIndent below goes back to
    // 0, so that the next check depends on the option alone.
    CLog::addIndentSign();
    EXPECT_FALSE(CLog::State().m_engineLogBufferOn);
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
    // Going back to indentation 0 ends the block just as a closing sign would, so the collected
    // line is sent and not lost.
    CLog::resetIndent();
    auto e = Debug::Entries();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].kind, LogKind::Error);
    EXPECT_EQ(e[0].text, "    deep\r\n");

    Debug::Clear();
    CLog::EngineLogBufferOn(true);
    CLog::ERR("dropped");
    // Discards both the text and the severity it had raised. Switching the buffer off afterwards
    // finds nothing to send and must not produce an empty entry.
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
    // Buffer and hidden region both open at indentation 0, so the single closing sign below ends
    // both. The flush must not be silenced by the region, or "before" would be lost.
    CLog::addIndentHide();
    CLog::Log("hidden");
    CLog::subIndentSign();  // flushes at 0, then ends the silence
    const auto e = Debug::Entries();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].text, "[LOG]before\r\n");
    EXPECT_FALSE(CLog::State().m_logHide);
}

TEST_F(CLogTest, FileSinkAppendsEachEntryWithCrLf) {
    const fs::path file = fs::path(testing::TempDir()) / "clog_file.txt";
    {
        // Existing content has to survive, as the sink appends. The temporary stream closes at the
        // end of this statement, so the text is in the file before the logger opens it.
        std::ofstream(file, std::ios::binary) << "old\n";
    }
    CLog::m_optionLogFile = true;
    CLog::SetFile(file.string());
    CLog::DSC("one");
    CLog::EXP(std::logic_error("bad"), "at f()");
    // Message and trace are two entries in the file as well, each with its own tag and time.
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
    // One entry per sink also means that a missing path is not reported as a write failure, which
    // would add a second one.
    EXPECT_EQ(Debug::Entries().size(), 1u);
    EXPECT_EQ(ConsoleLines().size(), 1u);
}

TEST_F(CLogTest, UnwritableFileIsReportedOncePerFailureAndRetried) {
    const fs::path dir = fs::path(testing::TempDir()) / "clog_dir_as_file";
    fs::remove_all(dir);
    // A directory cannot be opened for writing as a file, so the sink fails without the test
    // having to change permissions.
    fs::create_directories(dir);
    AllSinksOn();
    CLog::m_optionLogFile = true;
    CLog::m_optionPrefixTime = false;
    CLog::SetFile(dir.string());
    CLog::DSC("x");
    CLog::DSC("x2");
    CLog::WRN("x3");

    auto lines = ConsoleLines();
    // Three entries plus one report. The report follows the first entry that failed, and the
    // failures of x2 and x3 add none.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "[DSC]x\r\n");
    EXPECT_TRUE(lines[1].starts_with("[EXP]cannot write the log file \"" + dir.string() + "\"")) << lines[1];
    EXPECT_TRUE(lines[1].ends_with("\r\n"));
    EXPECT_EQ(lines[2], "[DSC]x2\r\n");
    EXPECT_EQ(lines[3], "[WRN]x3\r\n");
    auto e = Debug::Entries();
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[1].kind, LogKind::Exception);
    // A failure leaves the option on, so the sink tries again with the next entry.
    EXPECT_TRUE(CLog::m_optionLogFile.load());

    // The sink kept trying: once the path can be written, entries arrive; a
    // new failure after that is reported again.
    fs::remove_all(dir);
    // This write succeeds, and that is what allows the next failure to be reported. The entries
    // that failed before are not written later, so the file holds just this one.
    CLog::DSC("back");
    EXPECT_EQ(ReadFile(dir), "[DSC]back\r\n");
    fs::remove(dir);
    fs::create_directories(dir);
    Debug::Clear();
    CLog::DSC("again");
    e = Debug::Entries();
    // The entry itself and a fresh report.
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[1].kind, LogKind::Exception);
    fs::remove_all(dir);

    const fs::path file = fs::path(testing::TempDir()) / "clog_retry.txt";
    fs::remove(file);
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
                // At i = 0, 50, 100 and 150 a thread also opens and closes a block, so the
                // indentation and buffer state are touched by several threads along with the list.
                if (i % 50 == 0) {
                    CLog::addIndentSign();
                    CLog::subIndentSign();
                }
            }
        });
    }
    // Scrolls from the main thread while the others write. The results do not matter, just that it
    // runs at the same time.
    for (int i = 0; i < 100; ++i) CLog::LineUp();
    for (auto& th : threads) th.join();
    const auto lines = ConsoleLines();
    // 4 × 200 = 800 entries stay below the limit of 2048, so a missing entry here is a lost one
    // and not a dropped one.
    ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kPerThread));
    // Holds the next number expected from each thread. Entries of different threads may mix in any
    // order, but those of one thread must count up without gaps.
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

// ---- Console navigation ----------------------------------------------------

TEST_F(CLogTest, PageDownStopsAtTheLastPage) {
    CLog::SetAutoScroll(false);
    FillConsole(30);
    // 30 entries with 24 per page put the last page at 6, so the step from 0 stops there instead
    // of at 24. It still returns true because the view moved.
    EXPECT_TRUE(CLog::PageDown());
    EXPECT_EQ(CLog::State().m_lineStart, 6);
    EXPECT_FALSE(CLog::PageDown());
    EXPECT_EQ(CLog::State().m_lineStart, 6);

    FillConsole(30);  // 60 entries, start 6: a full page further
    EXPECT_TRUE(CLog::PageDown());
    EXPECT_EQ(CLog::State().m_lineStart, 30);
}

TEST_F(CLogTest, NavigationTable) {
    struct Case {
        const char* name;
        int entries;
        int start;
        bool (*op)();
        // The value the operation returns, which is not the same as whether the view moved: PageUp
        // from 6 reaches 0 and returns false.
        bool result;
        int newStart;
    };
    const Case cases[] = {
        {"PageLast few", 10, 0, &CLog::PageLast, false, 0},
        {"PageLast moves", 30, 0, &CLog::PageLast, true, 6},
        {"PageLast already", 30, 6, &CLog::PageLast, false, 6},
        {"PageUp to top", 30, 6, &CLog::PageUp, false, 0},
        {"PageUp full", 60, 30, &CLog::PageUp, true, 6},
        {"PageDown few", 24, 0, &CLog::PageDown, false, 0},
        {"LineUp at top", 30, 0, &CLog::LineUp, false, 0},
        {"LineUp", 30, 3, &CLog::LineUp, true, 2},
        {"LineDown", 30, 5, &CLog::LineDown, true, 6},
        {"LineDown at end", 30, 6, &CLog::LineDown, false, 6},
        {"LineDown few", 24, 0, &CLog::LineDown, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CLog::ResetForTests();
        CLog::SetAutoScroll(false);
        FillConsole(c.entries);
        // The start is reached by real LineDown steps, so a fault in LineDown fails here and not
        // in the operation under test.
        for (int i = 0; i < c.start; ++i) ASSERT_TRUE(CLog::LineDown());
        ASSERT_EQ(CLog::State().m_lineStart, c.start);
        EXPECT_EQ(c.op(), c.result);
        EXPECT_EQ(CLog::State().m_lineStart, c.newStart);
    }
}

TEST_F(CLogTest, ClearAndBackgroundDarkness) {
    FillConsole(30);
    CLog::Clear();
    EXPECT_TRUE(ConsoleLines().empty());
    EXPECT_EQ(CLog::State().m_lineStart, 0);

    // The count stays between 0 and 3: one DarkBack reaches 3, the second leaves it there, and
    // five LightBack calls stop at 0.
    CLog::DarkBack();
    CLog::DarkBack();
    EXPECT_EQ(CLog::State().m_nDrawCount, 3);
    for (int i = 0; i < 5; ++i) CLog::LightBack();
    EXPECT_EQ(CLog::State().m_nDrawCount, 0);
}

TEST_F(CLogTest, CallKeyboardHandlerShowsTheLastPageFirst) {
    CLog::SetAutoScroll(false);
    FillConsole(30);
    std::vector<std::pair<std::string, int>> calls;
    // The handler reads the state and logs, so it has to be called without the logger's lock held.
    // It records the start it sees: 6 = 30 - 24 proves that the view moved to the last page before
    // the call.
    CLog::SetKeyboardHandler([&](const std::string& in) {
        calls.emplace_back(in, CLog::State().m_lineStart);
        CLog::DSC("handler may log");  // no deadlock
    });
    CLog::CallKeyboardHandler("cmd");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::make_pair(std::string("cmd"), 6));
    // A null handler means none is set, and the call then does nothing instead of throwing.
    CLog::SetKeyboardHandler(nullptr);
    EXPECT_NO_THROW(CLog::CallKeyboardHandler("none"));
}

TEST_F(CLogTest, ConsoleRectangles) {
    // The offsets count on both sides: 800 - 2 × 10 = 780 and 600 - 2 × 30 = 540. SetConsoleSizeB
    // takes the rectangle as it is.
    EXPECT_EQ(CLog::SetConsoleSizeA(800, 600, 10, 30), (LogConsoleRect{10, 30, 780, 540}));
    EXPECT_EQ(CLog::SetConsoleSizeB(1, 2, 3, 4), (LogConsoleRect{1, 2, 3, 4}));
    CLog::SetScreen(800, 600, 96);
    // The arguments are left, right, top and bottom: 800 - 5 - 15 = 780 and 600 - 25 - 35 = 540.
    EXPECT_EQ(CLog::SetConsoleSizeC(5, 15, 25, 35), (LogConsoleRect{5, 25, 780, 540}));
}

TEST_F(CLogTest, DensitySettings) {
    CLog::SetScreen(800, 600, 320);
    // Margins are fractions of the density: 0.1 × 320 = 32 and 0.25 × 320 = 80.
    CLog::SetMarginDPI(0.1f, 0.25f, 0.0f, 1.0f);
    auto s = CLog::State();
    EXPECT_EQ(s.m_gapLeft, 32);
    EXPECT_EQ(s.m_gapRight, 80);
    EXPECT_EQ(s.m_gapTop, 0);
    EXPECT_EQ(s.m_gapBottom, 320);
    // 320 / 30 = 10.67, cut to 10. Zero and negative values below are ignored and keep that size.
    CLog::SetFontSizeDPI(30.0f);
    EXPECT_EQ(CLog::State().m_nFontSize, 10);
    CLog::SetFontSizeDPI(0.0f);
    CLog::SetFontSizeDPI(-1.0f);
    EXPECT_EQ(CLog::State().m_nFontSize, 10);
}

// ---- Touch ------------------------------------------------------------------

TEST_F(CLogTest, OneFingerDragScrollsByFontSizeSteps) {
    CLog::SetAutoScroll(false);
    FillConsole(100);
    // Movement counts double and is added to m_moveAcc. Each step of the font size, 12, scrolls
    // one line as long as more than one step is held, and the rest carries over to the next call.
    CLog::SetTouches(1, 7.0f);  // 7 × 2 = 14 > 12: one line down, 2 left
    EXPECT_TRUE(CLog::TouchScrollCheck());
    auto s = CLog::State();
    EXPECT_EQ(s.m_lineStart, 1);
    EXPECT_FLOAT_EQ(s.m_moveAcc, 2.0f);
    CLog::SetTouches(1, 5.0f);  // 12: not above one step
    EXPECT_FALSE(CLog::TouchScrollCheck());
    CLog::SetTouches(1, 50.0f);  // 112: nine lines, 4 left
    EXPECT_TRUE(CLog::TouchScrollCheck());
    s = CLog::State();
    EXPECT_EQ(s.m_lineStart, 10);
    EXPECT_FLOAT_EQ(s.m_moveAcc, 4.0f);
    CLog::SetTouches(1, -20.0f);  // -36: two lines up, -12 left
    EXPECT_TRUE(CLog::TouchScrollCheck());
    EXPECT_EQ(CLog::State().m_lineStart, 8);
    EXPECT_FLOAT_EQ(CLog::State().m_moveAcc, -12.0f);
    // Any count other than one finger ends the drag here: nothing scrolls, and the -12 carried
    // over is thrown away, so the next drag starts from 0.
    CLog::SetTouches(2, 50.0f);
    EXPECT_FALSE(CLog::TouchScrollCheck());
    s = CLog::State();
    EXPECT_EQ(s.m_lineStart, 8);
    EXPECT_EQ(s.m_moveAcc, 0.0f);
}

TEST_F(CLogTest, TouchScrollEndsForAnyFontSizeAndMovement) {
    CLog::SetAutoScroll(false);
    FillConsole(40);
    // A font size of 0 would make the step zero, and taking off steps would never end. That the
    // test finishes is part of what it checks.
    CLog::SetFontSize(0);
    CLog::SetTouches(1, 3.0f);
    EXPECT_TRUE(CLog::TouchScrollCheck());
    CLog::SetFontSize(12);
    // Taking 12 from a float this large does not change it, so the rest cannot be found by
    // subtracting step by step. The view stops at the last page, 40 - 24 = 16, and the rest has to
    // lie within one step.
    CLog::SetTouches(1, 1e30f);
    CLog::TouchScrollCheck();
    auto s = CLog::State();
    EXPECT_EQ(s.m_lineStart, 16);  // the last page
    EXPECT_GT(s.m_moveAcc, 0.0f);
    EXPECT_LE(s.m_moveAcc, 12.0f);
    // No number of steps fits an infinite movement, so it is dropped along with the accumulated
    // rest.
    CLog::SetTouches(1, std::numeric_limits<float>::infinity());
    EXPECT_FALSE(CLog::TouchScrollCheck());
    EXPECT_EQ(CLog::State().m_moveAcc, 0.0f);
}

TEST_F(CLogTest, ThreeFingerTriggerFiresOncePerGesture) {
    // The gesture state lives in CLog and carries over between runs, so each sequence ends with no
    // finger down. The trigger fires on the first check with no finger left after three were seen,
    // not when the third one lands.
    auto run = [](std::initializer_list<int> counts) {
        std::vector<bool> out;
        for (int c : counts) {
            CLog::SetTouches(c);
            out.push_back(CLog::CheckTouchTrigger());
        }
        return out;
    };
    EXPECT_EQ(run({0, 1, 3, 2, 0, 0}), (std::vector<bool>{false, false, false, false, true, false}));
    EXPECT_EQ(run({3, 4, 0, 0}), (std::vector<bool>{false, false, false, false}));  // a fourth finger cancels
    EXPECT_EQ(run({4, 3, 0}), (std::vector<bool>{false, false, false}));           // coming down from four
    EXPECT_EQ(run({3, 3, 0}), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(CLog::State().m_track, CLog::eTouchState::Ready);
}

// ---- Host hooks ------------------------------------------------------------

TEST_F(CLogTest, PerFrameStepKeysAndToggle) {
    using K = CLog::KeyCode;
    CLog::SetAutoScroll(false);
    FillConsole(100);
    CLog::OnKeyDown(K::Slash);
    CLog::Update();
    EXPECT_FALSE(CLog::m_optionConsoleShow.load()) << "the toggle key needs the trigger option";

    CLog::m_optionConsoleTrigger = true;
    CLog::OnKeyDown(K::Slash);
    CLog::Update();
    EXPECT_TRUE(CLog::m_optionConsoleShow.load());
    CLog::Update();  // held, not pressed again
    EXPECT_TRUE(CLog::m_optionConsoleShow.load());
    CLog::OnKeyUp(K::Slash);

    CLog::OnKeyDown(K::A);  // line down every frame while held
    CLog::Update();
    // Three frames with the key held give three lines. The Update after the release adds none, so
    // the start is 3.
    CLog::Update();
    CLog::Update();
    CLog::OnKeyUp(K::A);
    CLog::Update();
    EXPECT_EQ(CLog::State().m_lineStart, 3);
    CLog::OnKeyDown(K::S);  // page down once per press
    CLog::Update();
    CLog::Update();
    EXPECT_EQ(CLog::State().m_lineStart, 27);
    CLog::OnKeyUp(K::S);
    CLog::OnKeyDown(K::W);
    CLog::OnKeyDown(K::Q);
    // 27 - 1 - 24 = 2: both keys act in the same frame.
    CLog::Update();  // line up, then page up
    EXPECT_EQ(CLog::State().m_lineStart, 2);
    CLog::OnKeyUp(K::W);
    CLog::OnKeyUp(K::Q);
    CLog::SetTouches(1, 7.0f);
    // The frame step runs the touch check too: 7 × 2 = 14 is more than 12, so one line down.
    CLog::Update();
    EXPECT_EQ(CLog::State().m_lineStart, 3);

    CLog::OnKeyDown(K::Slash);
    CLog::Update();
    EXPECT_FALSE(CLog::m_optionConsoleShow.load());
    CLog::OnKeyDown(K::A);
    CLog::Update();
    EXPECT_EQ(CLog::State().m_lineStart, 3) << "a hidden console takes no keys";
}

class CLogConsoleViewTest : public CLogTest {
protected:
    // The base SetUp has to run first, so that the settings made here are not undone by it. The
    // handler captures this and must not be called once the fixture is gone.
    void SetUp() override {
        CLogTest::SetUp();
        CLog::SetScreen(800, 600, 96);
        CLog::m_optionConsoleShow = true;
        CLog::SetKeyboardHandler([this](const std::string& in) { commands.push_back(in); });
    }
    // Places the click one pixel inside the button's corner. The click is just noted here and
    // takes effect in the next OnGUI pass. FAIL leaves this helper alone, so the test goes on
    // after a missing label.
    static void Click(const LogConsoleView& v, const std::string& label) {
        for (const auto& b : v.buttons) {
            if (b.label == label) {
                CLog::OnClick(static_cast<float>(b.rect.x) + 1, static_cast<float>(b.rect.y) + 1);
                return;
            }
        }
        FAIL() << "no button " << label;
    }
    std::vector<std::string> commands;
};

TEST_F(CLogConsoleViewTest, LayoutOfAreaTextAndButtons) {
    // Entries are written while the page still holds 24, so the start is 26 before the draw. OnGUI
    // works out the page of 37 and moves the start to 50 - 37 = 13.
    FillConsole(50);
    const auto v = CLog::OnGUI();
    ASSERT_TRUE(v.shown);
    EXPECT_EQ(v.area, (LogConsoleRect{20, 20, 760, 560}));
    EXPECT_EQ(v.fontSize, 12);
    EXPECT_EQ(v.backgroundBoxes, 2);
    // 560 / 14.4 = 38 lines, one kept free: 37 per page, ending on the newest entry.
    const auto s = CLog::State();
    EXPECT_EQ(s.m_linePerPage, 37);
    EXPECT_EQ(s.m_lineStart, 13);
    std::string expected;
    for (int i = 13; i < 50; ++i) expected += "e" + std::to_string(i) + "\r\n";
    EXPECT_EQ(v.text, expected);

    // Row 7 has no button, and its gap stays free in the layout, so Reporter sits at 28 + 24 × 8 =
    // 220.
    const std::vector<std::pair<int, std::string>> rows = {{0, "Keyboard"}, {1, "Page Up"},    {2, "Page Down"},
                                                           {3, "Dark Back"}, {4, "Light Back"}, {5, "A"},
                                                           {6, "B"},        {8, "Reporter"},   {9, "Quit"}};
    ASSERT_EQ(v.buttons.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(v.buttons[i].row, rows[i].first);
        EXPECT_EQ(v.buttons[i].label, rows[i].second);
        // 96 dpi: 48 × 16 buttons, margin 8, pitch 24, right-aligned in the area.
        EXPECT_EQ(v.buttons[i].rect, (LogConsoleRect{724, 28 + 24 * rows[i].first, 48, 16}));
    }
    EXPECT_FALSE(v.commandFieldShown);
    EXPECT_EQ(CLog::LastView().text, v.text);

    CLog::m_optionConsoleShow = false;
    EXPECT_FALSE(CLog::OnGUI().shown);
}

TEST_F(CLogConsoleViewTest, DrawKeepsTheLastShownEntryWhenThePageShrinks) {
    CLog::SetAutoScroll(false);
    FillConsole(100);
    // The new size has no effect on the page until the next OnGUI, so the LineDown calls below
    // still work with 24 per page.
    CLog::SetScreen(800, 224, 96);  // area 184 high: 12 lines, page 11
    for (int i = 0; i < 30; ++i) CLog::LineDown();
    ASSERT_EQ(CLog::State().m_lineStart, 30);  // showing 30..53 at page 24
    const auto v = CLog::OnGUI();
    EXPECT_EQ(CLog::State().m_linePerPage, 11);
    // The last entry shown was e53, and a page of 11 that ends on it starts at 53 - 10 = 43.
    EXPECT_EQ(CLog::State().m_lineStart, 43);
    EXPECT_TRUE(v.text.starts_with("e43\r\n"));
    EXPECT_TRUE(v.text.ends_with("e53\r\n"));

    // 30 - 2 × 20 leaves a negative height, so the page size has to be held at 1 or paging would
    // stand still.
    CLog::SetScreen(800, 30, 96);  // no room at all: still one entry per page
    CLog::OnGUI();
    EXPECT_EQ(CLog::State().m_linePerPage, 1);
    EXPECT_EQ(CLog::State().m_lineStart, 53);
}

TEST_F(CLogConsoleViewTest, ButtonsActOncePerClick) {
    CLog::SetAutoScroll(false);
    FillConsole(100);
    auto v = CLog::OnGUI();  // page 37
    Click(v, "Page Down");
    CLog::OnGUI();
    EXPECT_EQ(CLog::State().m_lineStart, 37);
    CLog::OnGUI();  // the click was used up
    EXPECT_EQ(CLog::State().m_lineStart, 37);
    Click(v, "Page Up");
    CLog::OnGUI();
    EXPECT_EQ(CLog::State().m_lineStart, 0);
    Click(v, "Dark Back");
    v = CLog::OnGUI();
    EXPECT_EQ(CLog::State().m_nDrawCount, 3);
    EXPECT_EQ(v.backgroundBoxes, 2) << "the pass drew before the button acted";
    Click(v, "Light Back");
    CLog::OnGUI();
    EXPECT_EQ(CLog::State().m_nDrawCount, 2);

    // The label is also the command sent to the handler. A new pass is needed before the click, as
    // Click looks the button up by label in the view it is given.
    CLog::m_buttonAname = "stats";
    v = CLog::OnGUI();
    Click(v, "stats");
    CLog::OnGUI();
    Click(v, "B");
    CLog::OnGUI();
    EXPECT_EQ(commands, (std::vector<std::string>{"stats", "B"}));

    CLog::OnClick(5, 5);  // outside every button
    CLog::OnGUI();
    EXPECT_EQ(commands.size(), 2u);

    Click(v, "Reporter");
    CLog::OnGUI();
    EXPECT_FALSE(CLog::m_optionConsoleShow.load());
    // Reporter has hidden the console, and clicks act in a drawn pass, so it has to be shown again
    // before Quit can be tried. The old view still serves, as the layout is unchanged.
    CLog::m_optionConsoleShow = true;
    Click(v, "Quit");
    CLog::OnGUI();
    EXPECT_FALSE(CLog::m_optionConsoleShow.load());
}

TEST_F(CLogConsoleViewTest, KeyboardButtonTogglesTheCommandField) {
    auto v = CLog::OnGUI();
    Click(v, "Keyboard");
    v = CLog::OnGUI();
    ASSERT_TRUE(v.commandFieldShown);
    EXPECT_EQ(v.commandFieldName, "Command");
    EXPECT_EQ(v.commandFieldRect, (LogConsoleRect{36, 36, 240, 24}));
    EXPECT_TRUE(v.commandFieldFocused);
    EXPECT_EQ(v.commandText, "");

    // Closing the field with the button is what sends its text, so the handler gets "log 1" in the
    // same pass that hides the field.
    CLog::SetCommandText("log 1");
    Click(v, "Keyboard");
    v = CLog::OnGUI();
    EXPECT_FALSE(v.commandFieldShown);
    EXPECT_EQ(commands, std::vector<std::string>{"log 1"});

    Click(v, "Keyboard");  // shown again, emptied
    v = CLog::OnGUI();
    EXPECT_EQ(v.commandText, "");
    Click(v, "Keyboard");  // an empty field sends nothing
    v = CLog::OnGUI();
    EXPECT_FALSE(v.commandFieldShown);
    EXPECT_EQ(commands.size(), 1u);
    CLog::SetCommandText("ignored while hidden");
    EXPECT_EQ(CLog::State().m_commandString, "");
}

TEST_F(CLogConsoleViewTest, PhoneKeyboardPassesItsTextWhenDone) {
    CLog::SetOnScreenKeyboardPlatform(true);
    // Input that arrives before a keyboard is open is dropped, even when marked as done.
    CLog::KeyboardInput("no keyboard yet", true);
    CLog::Update();
    EXPECT_TRUE(commands.empty());

    auto v = CLog::OnGUI();
    Click(v, "Keyboard");
    v = CLog::OnGUI();
    EXPECT_TRUE(v.keyboardOpen);
    EXPECT_FALSE(v.commandFieldShown);
    // Unfinished text is not passed on. The handler gets the text of the call marked as done, and
    // the next Update delivers it.
    CLog::KeyboardInput("logfile", false);
    CLog::Update();
    EXPECT_TRUE(commands.empty());
    CLog::KeyboardInput("logfile 1", true);
    CLog::Update();
    EXPECT_EQ(commands, std::vector<std::string>{"logfile 1"});
    // Delivery also drops the keyboard, so the extra Update below cannot send the command twice.
    EXPECT_FALSE(CLog::State().m_keyboard.has_value());
    CLog::Update();
    EXPECT_EQ(commands.size(), 1u);
}

}  // namespace
}  // namespace tavor
