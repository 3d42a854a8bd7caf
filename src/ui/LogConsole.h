#pragma once
// The on-screen log console: a view model over the logger's console sink
// (foundation/CLog.h) with paging, line and touch scrolling, a column of
// buttons, a command text field, the platform's on-screen keyboard and a
// show/hide trigger. It is drawn headless: `OnGUI` returns what a player would
// see (LogConsoleView.h).
//
// Input comes from the engine's input (engine/Input.h): keys and touches are
// read from its polling state, typed text from this frame's text, and clicks
// from its pointer events, which the console subscribes to for its lifetime.
// The screen's size and density and the platform keyboard are fed by the host.
//
// Threading: main thread only; nothing here locks. Entries may arrive from any
// thread: every call first catches up with the logger through
// `CLog::ReadConsoleEntries`, the sink's thread-safe reader, and no logger
// lock is held while the console runs code of its own, so a keyboard handler
// may log. The handler is called synchronously, inside `CallKeyboardHandler`
// and the steps that call it (`Update`, `OnGUI`); it must not destroy the
// console.
//
// Per frame, after the input's `BeginFrame` and event delivery: `Update` once,
// then `OnGUI` for the drawing pass. `input` must outlive the console.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/Input.h"
#include "engine/tasks/Lifetime.h"
#include "ui/LogConsoleView.h"

namespace tavor {

class LogConsole {
public:
    enum class eTouchState : int { Ready = 0, Track = 1, Skip = 2 };
    // Console keys: the engine's key codes of those characters.
    enum class KeyCode : int { None = 0, Slash = '/', A = 'a', Q = 'q', S = 's', W = 'w' };
    using KeyboardHandler = std::function<void(const std::string&)>;

    // The platform's on-screen keyboard while it is open.
    struct OnScreenKeyboard {
        std::string text;
        bool done = false;
    };

    // The console's internal state; `State()` returns a copy.
    struct StateData {
        std::string m_buttonKeyboardname = "Keyboard";
        bool m_autoScroll = true;
        // Index of the first entry shown, among the entries the sink keeps.
        int m_lineStart = 0;
        int m_linePerPage = 24;
        int m_gapLeft = 20;
        int m_gapRight = 20;
        int m_gapTop = 20;
        int m_gapBottom = 20;
        KeyCode m_ToggleKey = KeyCode::Slash;
        KeyCode m_LineUp = KeyCode::Q;
        KeyCode m_LineDown = KeyCode::A;
        KeyCode m_PageUp = KeyCode::W;
        KeyCode m_PageDown = KeyCode::S;
        std::optional<OnScreenKeyboard> m_keyboard;
        bool m_commandShow = false;
        std::string m_commandString;
        int m_nFontSize = 12;
        int m_nDrawCount = 2;
        float m_moveMul = 2.0f;
        float m_moveAcc = 0.0f;
        eTouchState m_track = eTouchState::Ready;
        int m_lastTouchCount = 0;

        // Host-fed screen (what the engine would report).
        int screenWidth = 1280;
        int screenHeight = 720;
        float screenDpi = 160.0f;
        // The device is a phone: the keyboard button opens the platform keyboard.
        bool onScreenKeyboardPlatform = false;
        // Entries the sink keeps, as of the last catch-up.
        int entryCount = 0;
    };

    explicit LogConsole(engine::Input& input);
    LogConsole(const LogConsole&) = delete;
    LogConsole& operator=(const LogConsole&) = delete;

    // Public settings; a host may change them between frames.
    // The console is drawn and takes keys and touches.
    bool m_optionConsoleShow = false;
    // The toggle key shows and hides the console.
    bool m_optionConsoleTrigger = false;
    // Button labels, also the command texts they send.
    std::string m_buttonAname = "A";
    std::string m_buttonBname = "B";

    // ---- Settings -----------------------------------------------------
    void SetAutoScroll(bool enable);
    void SetMarginPixel(int left, int right, int top, int bottom);
    // Margins in inches of the screen density.
    void SetMarginDPI(float left, float right, float top, float bottom);
    void SetFontSize(int size);
    // Font size = density / ratio; a ratio that is not positive is ignored.
    void SetFontSizeDPI(float ratio);
    void SetTouchScroll(float mul);
    void SetKeyboardHandler(KeyboardHandler handler);

    // ---- Navigation ---------------------------------------------------
    bool PageLast();
    bool PageUp();
    bool PageDown();
    bool LineUp();
    bool LineDown();
    // Empties the logger's console sink as well.
    void Clear();
    void DarkBack();
    void LightBack();
    void CallKeyboardHandler(const std::string& input);

    // ---- Rectangles ---------------------------------------------------
    static LogConsoleRect SetConsoleSizeA(int screenW, int screenH, int gapW, int gapH);
    static LogConsoleRect SetConsoleSizeB(int x, int y, int w, int h);
    LogConsoleRect SetConsoleSizeC(int left, int right, int top, int bottom) const;

    // ---- Touch --------------------------------------------------------
    // One-finger drag scrolls by whole lines; true when a line step was taken.
    // The movement is that of the input's one touch since the last check or
    // per-frame step.
    bool TouchScrollCheck();
    // Three-finger tap: true once per gesture, when the fingers lift.
    bool CheckTouchTrigger();

    // ---- Host hooks ---------------------------------------------------
    // Per-frame step: toggle key, scroll keys, touch scroll, typing into the
    // command field, a finished platform keyboard.
    void Update();
    // Drawing step: lays out the console and runs at most one clicked button.
    // Returns what is on screen (also kept as `LastView()`).
    LogConsoleView OnGUI();
    const LogConsoleView& LastView() const { return _lastView; }

    // ---- Host input (what the engine's screen and platform would report)
    void SetScreen(int width, int height, float dpi);
    void SetOnScreenKeyboardPlatform(bool phone);
    // What the open on-screen keyboard reports; ignored when none is open.
    void KeyboardInput(std::string text, bool done);

    // ---- Inspection ---------------------------------------------------
    StateData State();

private:
    // Catches up with the entries that arrived and dropped since the last call.
    void Sync();
    bool PageLastSynced();
    bool LineUpSynced();
    bool LineDownSynced();
    bool PageUpSynced();
    bool PageDownSynced();
    bool TouchScrollSynced();
    void RememberTouch();
    void TypeIntoCommandField();
    // Runs the button in `row`; the keyboard handler, when it runs, last.
    void Press(int row);
    bool KeyHeld(KeyCode key) const { return _input.GetKey(static_cast<int>(key)); }
    bool KeyDown(KeyCode key) const { return _input.GetKeyDown(static_cast<int>(key)); }

    engine::Input& _input;
    StateData _s;
    KeyboardHandler m_keyboardAction;
    // Numbering of the sink's entries at the last catch-up (CLog::ConsoleEntries).
    std::uint64_t _first = 0;
    std::uint64_t _end = 0;
    // The one touch as last seen, for the movement of the next check.
    std::optional<engine::PointerState> _lastTouch;
    // A click in screen pixels; the next drawing pass consumes it.
    std::optional<std::pair<float, float>> _pendingClick;
    LogConsoleView _lastView;
    // Last, so it ends first: no click arrives into a console being destroyed.
    engine::Subscription _clicks;
};

}  // namespace tavor
