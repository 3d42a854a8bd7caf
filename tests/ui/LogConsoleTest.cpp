#include "ui/LogConsole.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "foundation/logging/CLog.h"
#include "support/CLogFixture.h"

namespace tavor {
namespace {

using K = LogConsole::KeyCode;

class LogConsoleTest : public CLogFixture {
protected:
    void SetUp() override {
        CLogFixture::SetUp();
        NewConsole();
    }
    void TearDown() override {
        console.reset();
        CLogFixture::TearDown();
    }
    void NewConsole() {
        console.reset();
        console = std::make_unique<LogConsole>(input);
    }

    // Fills the logger's console sink with n entries "e0" … without time or tag.
    void FillConsole(int n) {
        CLog::m_optionLogConsole = true;
        CLog::m_optionPrefixType = false;
        CLog::m_optionPrefixTime = false;
        for (int i = 0; i < n; ++i) CLog::DSC("e", i);
    }

    // The start of a frame: the injected events become this frame's input.
    void Poll() {
        input.BeginFrame();
        input.DispatchFrameEvents();
    }
    // A frame as a host runs it: input, then the console's per-frame step.
    void Frame() {
        Poll();
        console->Update();
    }
    void Press(K key) { input.InjectKey(static_cast<int>(key), true); }
    void Release(K key) { input.InjectKey(static_cast<int>(key), false); }
    // Puts fingers down or lifts them until `n` touch the screen.
    void Fingers(int n) {
        for (; _fingers < n; ++_fingers) {
            input.InjectPointer({engine::PointerPhase::Down, _fingers, 100.0f, _fingerY});
        }
        for (; _fingers > n; --_fingers) {
            input.InjectPointer({engine::PointerPhase::Up, _fingers - 1, 100.0f, _fingerY});
        }
    }
    // Moves the first finger `up` pixels up the screen.
    void Drag(float up) {
        _fingerY -= up;
        input.InjectPointer({engine::PointerPhase::Drag, 0, 100.0f, _fingerY});
    }

    engine::Input input;
    std::unique_ptr<LogConsole> console;

private:
    int _fingers = 0;
    float _fingerY = 400.0f;
};

TEST_F(LogConsoleTest, KeepsTheEntriesInViewWhenTheSinkDropsTheOldest) {
    console->SetAutoScroll(false);
    FillConsole(2048);
    EXPECT_EQ(console->State().m_lineStart, 0);
    CLog::DSC("e", 2048);  // at start 0 the start stays 0
    auto s = CLog::State();
    ASSERT_EQ(s.m_listLog.size(), 2048u);
    EXPECT_EQ(s.m_listLog.front(), "e1\r\n");
    EXPECT_EQ(s.m_listLog.back(), "e2048\r\n");
    EXPECT_EQ(console->State().m_lineStart, 0);

    ASSERT_TRUE(console->PageDown());
    EXPECT_EQ(console->State().m_lineStart, 24);
    CLog::DSC("e", 2049);  // the entries in view stay in view
    EXPECT_EQ(console->State().m_lineStart, 23);
    EXPECT_EQ(CLog::State().m_listLog[23], "e25\r\n");
    CLog::DSC("e", 2050);
    EXPECT_EQ(console->State().m_lineStart, 22);
}

TEST_F(LogConsoleTest, AutoScrollKeepsTheNewestPageInView) {
    FillConsole(24);
    EXPECT_EQ(console->State().m_lineStart, 0);
    CLog::DSC("more");
    EXPECT_EQ(console->State().m_lineStart, 1);
    FillConsole(2100);
    EXPECT_EQ(CLog::State().m_listLog.size(), 2048u);
    EXPECT_EQ(console->State().m_lineStart, 2048 - 24);
    console->SetAutoScroll(false);
    CLog::DSC("no scroll");  // a drop moves the view back; the view stays on the old page
    EXPECT_EQ(console->State().m_lineStart, 2048 - 25);
}

TEST_F(LogConsoleTest, AConsoleMadeLaterShowsTheNewestPage) {
    FillConsole(30);
    NewConsole();
    EXPECT_EQ(console->State().m_lineStart, 6);
    EXPECT_EQ(console->State().entryCount, 30);
}

// ---- Navigation --------------------------------------------------------------

TEST_F(LogConsoleTest, PageDownStopsAtTheLastPage) {
    console->SetAutoScroll(false);
    FillConsole(30);
    EXPECT_TRUE(console->PageDown());
    EXPECT_EQ(console->State().m_lineStart, 6);
    EXPECT_FALSE(console->PageDown());
    EXPECT_EQ(console->State().m_lineStart, 6);

    FillConsole(30);  // 60 entries, start 6: a full page further
    EXPECT_TRUE(console->PageDown());
    EXPECT_EQ(console->State().m_lineStart, 30);
}

TEST_F(LogConsoleTest, NavigationTable) {
    struct Case {
        const char* name;
        int entries;
        int start;
        bool (LogConsole::*op)();
        bool result;
        int newStart;
    };
    const Case cases[] = {
        {"PageLast few", 10, 0, &LogConsole::PageLast, false, 0},
        {"PageLast moves", 30, 0, &LogConsole::PageLast, true, 6},
        {"PageLast already", 30, 6, &LogConsole::PageLast, false, 6},
        {"PageUp to top", 30, 6, &LogConsole::PageUp, false, 0},
        {"PageUp full", 60, 30, &LogConsole::PageUp, true, 6},
        {"PageDown few", 24, 0, &LogConsole::PageDown, false, 0},
        {"LineUp at top", 30, 0, &LogConsole::LineUp, false, 0},
        {"LineUp", 30, 3, &LogConsole::LineUp, true, 2},
        {"LineDown", 30, 5, &LogConsole::LineDown, true, 6},
        {"LineDown at end", 30, 6, &LogConsole::LineDown, false, 6},
        {"LineDown few", 24, 0, &LogConsole::LineDown, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CLog::ResetForTests();
        NewConsole();
        console->SetAutoScroll(false);
        FillConsole(c.entries);
        for (int i = 0; i < c.start; ++i) ASSERT_TRUE(console->LineDown());
        ASSERT_EQ(console->State().m_lineStart, c.start);
        EXPECT_EQ(((*console).*c.op)(), c.result);
        EXPECT_EQ(console->State().m_lineStart, c.newStart);
    }
}

TEST_F(LogConsoleTest, ClearAndBackgroundDarkness) {
    FillConsole(30);
    console->Clear();
    EXPECT_TRUE(ConsoleLines().empty());
    EXPECT_EQ(console->State().m_lineStart, 0);
    EXPECT_EQ(console->State().entryCount, 0);

    console->DarkBack();
    console->DarkBack();
    EXPECT_EQ(console->State().m_nDrawCount, 3);
    for (int i = 0; i < 5; ++i) console->LightBack();
    EXPECT_EQ(console->State().m_nDrawCount, 0);
}

TEST_F(LogConsoleTest, CallKeyboardHandlerShowsTheLastPageFirst) {
    console->SetAutoScroll(false);
    FillConsole(30);
    std::vector<std::pair<std::string, int>> calls;
    console->SetKeyboardHandler([&](const std::string& in) {
        calls.emplace_back(in, console->State().m_lineStart);
        CLog::DSC("handler may log");  // no deadlock
    });
    console->CallKeyboardHandler("cmd");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::make_pair(std::string("cmd"), 6));
    console->SetKeyboardHandler(nullptr);
    EXPECT_NO_THROW(console->CallKeyboardHandler("none"));
}

TEST_F(LogConsoleTest, ConsoleRectangles) {
    EXPECT_EQ(LogConsole::SetConsoleSizeA(800, 600, 10, 30), (LogConsoleRect{10, 30, 780, 540}));
    EXPECT_EQ(LogConsole::SetConsoleSizeB(1, 2, 3, 4), (LogConsoleRect{1, 2, 3, 4}));
    console->SetScreen(800, 600, 96);
    EXPECT_EQ(console->SetConsoleSizeC(5, 15, 25, 35), (LogConsoleRect{5, 25, 780, 540}));
}

TEST_F(LogConsoleTest, DensitySettings) {
    console->SetScreen(800, 600, 320);
    console->SetMarginDPI(0.1f, 0.25f, 0.0f, 1.0f);
    auto s = console->State();
    EXPECT_EQ(s.m_gapLeft, 32);
    EXPECT_EQ(s.m_gapRight, 80);
    EXPECT_EQ(s.m_gapTop, 0);
    EXPECT_EQ(s.m_gapBottom, 320);
    console->SetFontSizeDPI(30.0f);
    EXPECT_EQ(console->State().m_nFontSize, 10);
    console->SetFontSizeDPI(0.0f);
    console->SetFontSizeDPI(-1.0f);
    EXPECT_EQ(console->State().m_nFontSize, 10);
}

// ---- Touch -------------------------------------------------------------------

TEST_F(LogConsoleTest, OneFingerDragScrollsByFontSizeSteps) {
    console->SetAutoScroll(false);
    FillConsole(100);
    Fingers(1);
    Poll();
    EXPECT_FALSE(console->TouchScrollCheck());  // a finger that just came down has not moved
    Drag(7.0f);  // 7 × 2 = 14 > 12: one line down, 2 left
    Poll();
    EXPECT_TRUE(console->TouchScrollCheck());
    auto s = console->State();
    EXPECT_EQ(s.m_lineStart, 1);
    EXPECT_FLOAT_EQ(s.m_moveAcc, 2.0f);
    Drag(5.0f);  // 12: not above one step
    Poll();
    EXPECT_FALSE(console->TouchScrollCheck());
    Drag(50.0f);  // 112: nine lines, 4 left
    Poll();
    EXPECT_TRUE(console->TouchScrollCheck());
    s = console->State();
    EXPECT_EQ(s.m_lineStart, 10);
    EXPECT_FLOAT_EQ(s.m_moveAcc, 4.0f);
    Drag(-20.0f);  // -36: two lines up, -12 left
    Poll();
    EXPECT_TRUE(console->TouchScrollCheck());
    EXPECT_EQ(console->State().m_lineStart, 8);
    EXPECT_FLOAT_EQ(console->State().m_moveAcc, -12.0f);
    Fingers(2);
    Drag(50.0f);
    Poll();
    EXPECT_FALSE(console->TouchScrollCheck());
    s = console->State();
    EXPECT_EQ(s.m_lineStart, 8);
    EXPECT_EQ(s.m_moveAcc, 0.0f);
}

TEST_F(LogConsoleTest, TouchScrollEndsForAnyFontSizeAndMovement) {
    console->SetAutoScroll(false);
    FillConsole(40);
    console->SetFontSize(0);
    Fingers(1);
    Poll();
    console->TouchScrollCheck();
    Drag(3.0f);
    Poll();
    EXPECT_TRUE(console->TouchScrollCheck());
    console->SetFontSize(12);
    Drag(1e30f);
    Poll();
    console->TouchScrollCheck();
    auto s = console->State();
    EXPECT_EQ(s.m_lineStart, 16);  // the last page
    EXPECT_GT(s.m_moveAcc, 0.0f);
    EXPECT_LE(s.m_moveAcc, 12.0f);
    Drag(std::numeric_limits<float>::infinity());
    Poll();
    EXPECT_FALSE(console->TouchScrollCheck());
    EXPECT_EQ(console->State().m_moveAcc, 0.0f);
}

TEST_F(LogConsoleTest, ThreeFingerTriggerFiresOncePerGesture) {
    auto run = [this](std::initializer_list<int> counts) {
        std::vector<bool> out;
        for (int c : counts) {
            Fingers(c);
            Poll();
            out.push_back(console->CheckTouchTrigger());
        }
        return out;
    };
    EXPECT_EQ(run({0, 1, 3, 2, 0, 0}), (std::vector<bool>{false, false, false, false, true, false}));
    EXPECT_EQ(run({3, 4, 0, 0}), (std::vector<bool>{false, false, false, false}));  // a fourth finger cancels
    EXPECT_EQ(run({4, 3, 0}), (std::vector<bool>{false, false, false}));           // coming down from four
    EXPECT_EQ(run({3, 3, 0}), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(console->State().m_track, LogConsole::eTouchState::Ready);
}

// ---- Host hooks --------------------------------------------------------------

TEST_F(LogConsoleTest, PerFrameStepKeysAndToggle) {
    console->SetAutoScroll(false);
    FillConsole(100);
    Press(K::Slash);
    Frame();
    EXPECT_FALSE(console->m_optionConsoleShow) << "the toggle key needs the trigger option";
    Release(K::Slash);
    Frame();

    console->m_optionConsoleTrigger = true;
    Press(K::Slash);
    Frame();
    EXPECT_TRUE(console->m_optionConsoleShow);
    Frame();  // held, not pressed again
    EXPECT_TRUE(console->m_optionConsoleShow);
    Release(K::Slash);

    Press(K::A);  // line down every frame while held
    Frame();
    Frame();
    Frame();
    Release(K::A);
    Frame();
    EXPECT_EQ(console->State().m_lineStart, 3);
    Press(K::S);  // page down once per press
    Frame();
    Frame();
    EXPECT_EQ(console->State().m_lineStart, 27);
    Release(K::S);
    Press(K::W);
    Press(K::Q);
    Frame();  // line up, then page up
    EXPECT_EQ(console->State().m_lineStart, 2);
    Release(K::W);
    Release(K::Q);
    Fingers(1);
    Frame();
    Drag(7.0f);
    Frame();
    EXPECT_EQ(console->State().m_lineStart, 3);

    Press(K::Slash);
    Frame();
    EXPECT_FALSE(console->m_optionConsoleShow);
    Release(K::Slash);
    Press(K::A);
    Drag(50.0f);
    Frame();
    EXPECT_EQ(console->State().m_lineStart, 3) << "a hidden console takes no keys";

    // Nor does it count the movement made while it was hidden.
    console->m_optionConsoleShow = true;
    Release(K::A);
    Frame();
    EXPECT_EQ(console->State().m_lineStart, 3);
}

class LogConsoleViewTest : public LogConsoleTest {
protected:
    void SetUp() override {
        LogConsoleTest::SetUp();
        console->SetScreen(800, 600, 96);
        console->m_optionConsoleShow = true;
        console->SetKeyboardHandler([this](const std::string& in) { commands.push_back(in); });
    }
    // A click on the button, delivered as the engine's input delivers it.
    void Click(const LogConsoleView& v, const std::string& label) {
        for (const auto& b : v.buttons) {
            if (b.label == label) {
                ClickAt(static_cast<float>(b.rect.x) + 1, static_cast<float>(b.rect.y) + 1);
                return;
            }
        }
        FAIL() << "no button " << label;
    }
    void ClickAt(float x, float y) {
        input.InjectPointer({engine::PointerPhase::Click, 0, x, y});
        Frame();
    }
    std::vector<std::string> commands;
};

TEST_F(LogConsoleViewTest, LayoutOfAreaTextAndButtons) {
    FillConsole(50);
    const auto v = console->OnGUI();
    ASSERT_TRUE(v.shown);
    EXPECT_EQ(v.area, (LogConsoleRect{20, 20, 760, 560}));
    EXPECT_EQ(v.fontSize, 12);
    EXPECT_EQ(v.backgroundBoxes, 2);
    // 560 / 14.4 = 38 lines, one kept free: 37 per page, ending on the newest entry.
    const auto s = console->State();
    EXPECT_EQ(s.m_linePerPage, 37);
    EXPECT_EQ(s.m_lineStart, 13);
    std::string expected;
    for (int i = 13; i < 50; ++i) expected += "e" + std::to_string(i) + "\r\n";
    EXPECT_EQ(v.text, expected);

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
    EXPECT_EQ(console->LastView().text, v.text);

    console->m_optionConsoleShow = false;
    EXPECT_FALSE(console->OnGUI().shown);
}

TEST_F(LogConsoleViewTest, DrawKeepsTheLastShownEntryWhenThePageShrinks) {
    console->SetAutoScroll(false);
    FillConsole(100);
    console->SetScreen(800, 224, 96);  // area 184 high: 12 lines, page 11
    for (int i = 0; i < 30; ++i) console->LineDown();
    ASSERT_EQ(console->State().m_lineStart, 30);  // showing 30..53 at page 24
    const auto v = console->OnGUI();
    EXPECT_EQ(console->State().m_linePerPage, 11);
    EXPECT_EQ(console->State().m_lineStart, 43);
    EXPECT_TRUE(v.text.starts_with("e43\r\n"));
    EXPECT_TRUE(v.text.ends_with("e53\r\n"));

    console->SetScreen(800, 30, 96);  // no room at all: still one entry per page
    console->OnGUI();
    EXPECT_EQ(console->State().m_linePerPage, 1);
    EXPECT_EQ(console->State().m_lineStart, 53);
}

TEST_F(LogConsoleViewTest, ButtonsActOncePerClick) {
    console->SetAutoScroll(false);
    FillConsole(100);
    auto v = console->OnGUI();  // page 37
    Click(v, "Page Down");
    console->OnGUI();
    EXPECT_EQ(console->State().m_lineStart, 37);
    console->OnGUI();  // the click was used up
    EXPECT_EQ(console->State().m_lineStart, 37);
    Click(v, "Page Up");
    console->OnGUI();
    EXPECT_EQ(console->State().m_lineStart, 0);
    Click(v, "Dark Back");
    v = console->OnGUI();
    EXPECT_EQ(console->State().m_nDrawCount, 3);
    EXPECT_EQ(v.backgroundBoxes, 2) << "the pass drew before the button acted";
    Click(v, "Light Back");
    console->OnGUI();
    EXPECT_EQ(console->State().m_nDrawCount, 2);

    console->m_buttonAname = "stats";
    v = console->OnGUI();
    Click(v, "stats");
    console->OnGUI();
    Click(v, "B");
    console->OnGUI();
    EXPECT_EQ(commands, (std::vector<std::string>{"stats", "B"}));

    ClickAt(5, 5);  // outside every button
    console->OnGUI();
    EXPECT_EQ(commands.size(), 2u);

    Click(v, "Reporter");
    console->OnGUI();
    EXPECT_FALSE(console->m_optionConsoleShow);
    console->m_optionConsoleShow = true;
    Click(v, "Quit");
    console->OnGUI();
    EXPECT_FALSE(console->m_optionConsoleShow);
}

TEST_F(LogConsoleViewTest, KeyboardButtonTogglesTheCommandField) {
    auto v = console->OnGUI();
    Click(v, "Keyboard");
    v = console->OnGUI();
    ASSERT_TRUE(v.commandFieldShown);
    EXPECT_EQ(v.commandFieldName, "Command");
    EXPECT_EQ(v.commandFieldRect, (LogConsoleRect{36, 36, 240, 24}));
    EXPECT_TRUE(v.commandFieldFocused);
    EXPECT_EQ(v.commandText, "");

    input.InjectText("log 1");
    Frame();
    Click(v, "Keyboard");
    v = console->OnGUI();
    EXPECT_FALSE(v.commandFieldShown);
    EXPECT_EQ(commands, std::vector<std::string>{"log 1"});

    Click(v, "Keyboard");  // shown again, emptied
    v = console->OnGUI();
    EXPECT_EQ(v.commandText, "");
    Click(v, "Keyboard");  // an empty field sends nothing
    v = console->OnGUI();
    EXPECT_FALSE(v.commandFieldShown);
    EXPECT_EQ(commands.size(), 1u);
    input.InjectText("ignored while hidden");
    Frame();
    EXPECT_EQ(console->State().m_commandString, "");
}

TEST_F(LogConsoleViewTest, TypingEditsTheCommandFieldOneCharacterAtATime) {
    Click(console->OnGUI(), "Keyboard");
    console->OnGUI();
    input.InjectText("logfile 1x");
    Frame();
    EXPECT_EQ(console->State().m_commandString, "logfile 1x");
    input.InjectKey(engine::KeyCode::Backspace, true);
    Frame();
    EXPECT_EQ(console->State().m_commandString, "logfile 1");
    input.InjectKey(engine::KeyCode::Backspace, false);
    input.InjectText("\xC3\xA9");  // a two-byte character goes with one backspace
    Frame();
    input.InjectKey(engine::KeyCode::Backspace, true);
    Frame();
    EXPECT_EQ(console->State().m_commandString, "logfile 1");
    EXPECT_EQ(console->OnGUI().commandText, "logfile 1");
}

TEST_F(LogConsoleViewTest, PhoneKeyboardPassesItsTextWhenDone) {
    console->SetOnScreenKeyboardPlatform(true);
    console->KeyboardInput("no keyboard yet", true);
    Frame();
    EXPECT_TRUE(commands.empty());

    auto v = console->OnGUI();
    Click(v, "Keyboard");
    v = console->OnGUI();
    EXPECT_TRUE(v.keyboardOpen);
    EXPECT_FALSE(v.commandFieldShown);
    console->KeyboardInput("logfile", false);
    Frame();
    EXPECT_TRUE(commands.empty());
    console->KeyboardInput("logfile 1", true);
    Frame();
    EXPECT_EQ(commands, std::vector<std::string>{"logfile 1"});
    EXPECT_FALSE(console->State().m_keyboard.has_value());
    Frame();
    EXPECT_EQ(commands.size(), 1u);
}

TEST_F(LogConsoleViewTest, ClicksReachOnlyALiveConsole) {
    console.reset();  // its subscription to the input ends with it
    input.InjectPointer({engine::PointerPhase::Click, 0, 730.0f, 150.0f});  // on the "A" button
    Poll();  // delivered to no one (the sanitizers see no freed console touched)
    NewConsole();
    console->SetScreen(800, 600, 96);
    console->m_optionConsoleShow = true;
    console->SetKeyboardHandler([this](const std::string& in) { commands.push_back(in); });
    console->OnGUI();
    EXPECT_TRUE(commands.empty()) << "a click before the console was made is not its own";
    ClickAt(730.0f, 150.0f);
    console->OnGUI();
    EXPECT_EQ(commands, std::vector<std::string>{"A"});
}

}  // namespace
}  // namespace tavor
