// Tap scripts: the lines the grammar takes, as blocks and steps, and the
// lines it refuses, each with the file, the line and what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "TapScript.h"
#include "ToolTestFiles.h"
#include "support/TestPaths.h"

namespace tavor {
namespace {

// Checks the tap script parser by exact text: a script that parses is rendered back to one line
// per block and compared whole, and a refused one is compared by its full error message. The table
// tests hand string literals to ParseTapScript, while the file tests go through ReadTapScript with
// scratch files and with the scripts of the resource folder. Since the comparisons are exact, a
// change to an error's wording, to the default limit of 60 seconds or to a step's description
// needs the matching rows changed too.
std::string Number(double value) {
    std::ostringstream out;
    // Default stream formatting drops trailing zeros, so 60.0 prints as 60 and 2.5 as 2.5.
    // std::to_string would print 60.000000 and match no expected row.
    out << value;
    return out.str();
}

// One line per block: kind, name, flags and line, then its steps.
std::string Render(const TapScript& script) {
    std::string out;
    for (const TapBlock& block : script.blocks) {
        // Steps written above the first screen or scene line are held in a block of kind None,
        // shown as "start:" without a name or limit.
        if (block.kind == TapBlock::Kind::None) {
            out += "start:";
        } else {
            out += (block.kind == TapBlock::Kind::Popup ? "popup " : "scene ") + block.name +
                   (block.optional ? " optional" : "") + " within " + Number(block.within) + " @" +
                   std::to_string(block.line) + ":";
        }
        for (const TapStep& step : block.steps) {
            // The mark shows the step's flag, which its description alone would hide: a bare
            // game-language gets the mark, the quoted "game-language" is an ordinary row name and
            // does not.
            out += " [" + step.Describe() + (step.gameLanguage ? " (game language)" : "");
            // A plain wait already has its seconds in its description, as in "[wait 0.5 @1]"; a
            // log wait needs its limit added here.
            if (step.kind == TapStep::Kind::WaitLog) out += " within " + Number(step.seconds);
            out += " @" + std::to_string(step.line) + "]";
        }
        out += "\n";
    }
    return out;
}

TEST(TapScriptTest, ReadsBlocksAndTheirSteps) {
    struct Good {
        const char* name;
        std::string text;
        std::string blocks;
    };
    // Comments and blank lines count towards line numbers: in the CRLF row the screen line is the
    // third, so its block is @3 and its tap @4. That row also gives the flags in both orders, and
    // the rendering puts optional first either way.
    const Good cases[] = {
        {"a popup and its taps",
         "screen PopupSelectCountry\n  pick game-language\n  tap Ok\n",
         "popup PopupSelectCountry within 60 @1: [pick game-language (game language) @2] [tap Ok @3]\n"},
        {"flags in either order, comments, blank lines and CRLF",
         "# head\r\n\r\nscreen PopupMsgBox within 2.5 optional   # trailing\r\n\ttap ok\r\n"
         "scene LobbyScene optional within 120\n",
         "popup PopupMsgBox optional within 2.5 @3: [tap ok @4]\n"
         "scene LobbyScene optional within 120 @5:\n"},
        {"steps before any screen", "wait 0.5\nback\nscene LoginScene\n",
         "start: [wait 0.5 @1] [back @2]\nscene LoginScene within 60 @3:\n"},
        {"quoted names and texts",
         "screen PopupSelectCountry\n pick \"game-language\"\n tap \"Content/en-US\"\n"
         " wait log \"say \\\"hi\\\" \\\\ # not a comment\" within 5\n",
         "popup PopupSelectCountry within 60 @1: [pick game-language @2] [tap Content/en-US @3]"
         " [wait log \"say \\\"hi\\\" \\\\ # not a comment\" within 5 @4]\n"},
        {"a log wait with its default limit", "wait log master\n", "start: [wait log master within 60 @1]\n"},
        {"a path and a word with punctuation", "scene LoginScene\n tap Canvas/TapToStart\n pick en-US\n",
         "scene LoginScene within 60 @1: [tap Canvas/TapToStart @2] [pick en-US @3]\n"},
        {"no line end at the end", "screen PopupMsgBox\ntap ok", "popup PopupMsgBox within 60 @1: [tap ok @2]\n"},
    };
    for (const Good& good : cases) {
        // Names the row in the output, as the assertions below are the same for every row.
        SCOPED_TRACE(good.name);
        auto script = ParseTapScript(good.text, "t.taps");
        // Must come before the script is dereferenced. A refused row ends the whole test here, so
        // the rows after it are not tried.
        ASSERT_TRUE(script) << script.Error().Describe();
        EXPECT_EQ(Render(*script), good.blocks);
        EXPECT_EQ(script->file, "t.taps");
    }
}

TEST(TapScriptTest, RefusesBadLinesNamingTheFileAndLine) {
    struct Bad {
        std::string text;
        std::string error;
    };
    const Bad cases[] = {
        {"", "t.taps: the script holds no steps"},
        {"# only a comment\n\n", "t.taps: the script holds no steps"},
        {"screen PopupMsgBox\n  tapp ok\n", "t.taps:2: unknown step tapp (screen, scene, tap, pick, type, back, wait)"},
        {"move 3 4\n", "t.taps:1: unknown step move (screen, scene, tap, pick, type, back, wait)"},
        {"\"screen\" PopupMsgBox\n", "t.taps:1: unknown step screen (screen, scene, tap, pick, type, back, wait)"},
        {"screen\n", "t.taps:1: screen needs a popup name"},
        {"scene\n", "t.taps:1: scene needs a scene name"},
        {"screen Popup-Box\n", "t.taps:1: Popup-Box is not a popup name (letters, digits and _)"},
        {"scene \"Lobby Scene\"\n", "t.taps:1: \"Lobby Scene\" is not a scene name (letters, digits and _)"},
        {"screen PopupMsgBox optional optional\n", "t.taps:1: optional is given twice"},
        {"screen PopupMsgBox within 1 within 2\n", "t.taps:1: within is given twice"},
        {"screen PopupMsgBox within\n", "t.taps:1: within needs a number of seconds"},
        {"screen PopupMsgBox within 0\n", "t.taps:1: within 0 is not above 0"},
        {"screen PopupMsgBox within -3\n", "t.taps:1: within -3 is not above 0"},
        {"screen PopupMsgBox within 5s\n", "t.taps:1: within 5s is not a number of seconds"},
        {"screen PopupMsgBox within nan\n", "t.taps:1: within nan is not a number of seconds"},
        {"screen PopupMsgBox within 1e9\n", "t.taps:1: within 1e9 is above the limit of 86400 s"},
        {"screen PopupMsgBox soon\n", "t.taps:1: unexpected soon after screen PopupMsgBox (optional, within S)"},
        {"tap ok\n", "t.taps:1: tap needs a screen or scene line above it"},
        {"wait 1\npick en-US\n", "t.taps:2: pick needs a screen or scene line above it"},
        {"screen PopupMsgBox\ntap\n", "t.taps:2: tap needs a button name"},
        {"screen PopupMsgBox\ntap \"\"\n", "t.taps:2: tap needs a button name"},
        {"screen PopupMsgBox\ntap ok cancel\n", "t.taps:2: tap takes one name (quote a name with blanks)"},
        {"screen PopupCreateNickname\ntype IdInput\n",
         "t.taps:2: type needs a field name and the text (quote a text with blanks)"},
        {"screen PopupCreateNickname\ntype IdInput Rin Rin\n",
         "t.taps:2: type needs a field name and the text (quote a text with blanks)"},
        {"type IdInput Rin\n", "t.taps:1: type needs a screen or scene line above it"},
        {"screen PopupSelectCountry\npick\n", "t.taps:2: pick needs a row name"},
        {"back now\n", "t.taps:1: back takes nothing after it"},
        {"wait\n", "t.taps:1: wait needs seconds or log TEXT"},
        {"wait 0\n", "t.taps:1: wait 0 is not above 0"},
        {"wait 1 2\n", "t.taps:1: wait takes one number of seconds"},
        {"wait scene LobbyScene\n", "t.taps:1: wait scene: a scene line waits for a scene (scene NAME)"},
        {"wait log\n", "t.taps:1: wait log needs the text to wait for"},
        {"wait log x soon\n", "t.taps:1: unexpected soon after the text (within S)"},
        {"wait log x within\n", "t.taps:1: within needs a number of seconds"},
        {"wait log x within 2 more\n", "t.taps:1: unexpected more after within"},
        {"wait log \"open\n", "t.taps:1: the quote at column 10 is not closed"},
        {"wait log \"a\"b\n", "t.taps:1: a blank must follow the closing quote at column 12"},
        {"wait log a\"b\"\n", "t.taps:1: a quote inside a word (quote the whole name)"},
        {"wait log \"a\\n\"\n", "t.taps:1: only \\\" and \\\\ may follow a backslash in quotes"},
        {"wait\x01 1\n", "t.taps:1: a control character at column 5"},
        {"# a comment\x7f\n", "t.taps:1: a control character at column 12"},
        {"scene LoginScene\n\n\nback\nwait x\n", "t.taps:5: wait x is not a number of seconds"},
    };
    for (const Bad& bad : cases) {
        auto script = ParseTapScript(bad.text, "t.taps");
        // The error may be read only from a refused script, so one that parses stops the test here
        // and prints its text.
        ASSERT_FALSE(script) << bad.text;
        EXPECT_EQ(script.Error().Describe(), bad.error) << bad.text;
    }
}

// The file's name is the one errors give; only regular files are read.
TEST(TapScriptTest, ReadsRegularFilesOnly) {
    test::ScratchDir dir;
    const std::string good = dir.Write("good.taps", "scene LobbyScene\n");
    auto script = ReadTapScript(good);
    ASSERT_TRUE(script) << script.Error().Describe();
    EXPECT_EQ(script->file, good);
    ASSERT_EQ(script->blocks.size(), 1u);

    const std::string bad = dir.Write("bad.taps", "scene LobbyScene\nhop\n");
    EXPECT_EQ(ReadTapScript(bad).Error().Describe(),
              bad + ":2: unknown step hop (screen, scene, tap, pick, type, back, wait)");
    // Opening a pipe for reading can block until something writes to it, so the reader has to
    // refuse it by its kind of file.
    test::NamedPipe pipe(dir.Path("pipe.taps"));
    ASSERT_TRUE(pipe.Made());
    EXPECT_EQ(ReadTapScript(pipe.Path()).Error().Describe(), pipe.Path() + " is not a regular file");
    EXPECT_FALSE(pipe.Released());
    EXPECT_EQ(ReadTapScript(dir.Path("none.taps")).Error().Describe(), dir.Path("none.taps") + " does not exist");
    // One byte over the limit. The content is a single long comment, which would otherwise fail as
    // a script without steps, so the expected message can only come from the size check.
    EXPECT_EQ(ReadTapScript(dir.Write("big.taps", std::string(TapScript::kMaxBytes + 1, '#'))).Error().Describe(),
              dir.Path("big.taps") + " is larger than 1 MiB");
}

// Guards the scripts kept with the resources: a grammar change that breaks one of them fails here,
// without a host having to play it.
TEST(TapScriptFilesTest, EveryScriptOfTheResourceFolderReads) {
    const std::filesystem::path folder = std::filesystem::path(TAVOR_SOURCE_RESOURCE_DIR) / "host";
    int read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".taps") continue;
        const auto script = ReadTapScript(entry.path());
        // The error is asked for only when reading failed. EXPECT rather than ASSERT lets the loop
        // go on, so one run reports every broken script.
        EXPECT_TRUE(script) << (script ? std::string() : script.Error().Describe());
        if (script) {
            EXPECT_FALSE(script->blocks.empty()) << entry.path();
        }
        ++read;
    }
    // A wrong or emptied folder would otherwise pass with nothing read.
    EXPECT_GE(read, 3) << "login, buddy and buddy-look";
}

}  // namespace
}  // namespace tavor
