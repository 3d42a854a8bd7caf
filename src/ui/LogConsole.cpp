// Sections: catching up with the logger; settings; navigation; rectangles;
// touch; host hooks; host input.
#include "ui/LogConsole.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "foundation/logging/CLog.h"

namespace tavor {

// Entries logged before the console existed count as arrived in the closing Sync, because _end
// starts at 0. With 100 entries kept and the default page of 24, the first view starts at entry
// 76.
LogConsole::LogConsole(engine::Input& input) : _input(input) {
    // The callback only stores the position; the button itself runs later, in OnGUI. A second
    // click before that pass replaces the first.
    _clicks = _input.Pointer().Subscribe([this](const engine::PointerEvent& e) {
        if (e.phase == engine::PointerPhase::Click) _pendingClick = std::make_pair(e.x, e.y);
    });
    Sync();
}

// ---- Catching up with the logger ---------------------------------------------

void LogConsole::Sync() {
    const CLog::ConsoleEntries now = CLog::ReadConsoleEntries();
    // The entries in view stay in view when older ones are dropped.
    if (now.first > _first) {
        const std::uint64_t dropped = now.first - _first;
        // Comparing before subtracting keeps the unsigned difference from wrapping. With 30
        // entries dropped, a start of 50 becomes 20 and a start of 20 becomes 0.
        const auto start = static_cast<std::uint64_t>(std::max(0, _s.m_lineStart));
        _s.m_lineStart = dropped >= start ? 0 : static_cast<int>(start - dropped);
    }
    // Has to be worked out before _end is overwritten. Dropped entries alone are no arrival, so a
    // view scrolled back jumps to the end only when something new is logged.
    const bool arrived = now.end > _end;
    _first = now.first;
    _end = now.end;
    _s.entryCount = static_cast<int>(std::min<std::uint64_t>(now.end - now.first, INT_MAX));
    // Auto-scroll keeps the newest page in view whenever entries arrive.
    if (_s.m_autoScroll && arrived && _s.entryCount > _s.m_linePerPage) {
        _s.m_lineStart = _s.entryCount - _s.m_linePerPage;
    }
}

LogConsole::StateData LogConsole::State() {
    Sync();
    return _s;
}

// ---- Settings ------------------------------------------------------------------

void LogConsole::SetAutoScroll(bool enable) {
    // Entries already logged are handled under the old setting, so switching auto-scroll on moves
    // the view only with the next entry.
    Sync();
    _s.m_autoScroll = enable;
}

void LogConsole::SetMarginPixel(int left, int right, int top, int bottom) {
    _s.m_gapLeft = left;
    _s.m_gapRight = right;
    _s.m_gapTop = top;
    _s.m_gapBottom = bottom;
}

void LogConsole::SetMarginDPI(float left, float right, float top, float bottom) {
    // Converted once, with the density at the time of the call; a later SetScreen leaves these
    // pixel margins as they are. At 160 dpi, 0.125 gives 20 pixels.
    _s.m_gapLeft = static_cast<int>(_s.screenDpi * left);
    _s.m_gapRight = static_cast<int>(_s.screenDpi * right);
    _s.m_gapTop = static_cast<int>(_s.screenDpi * top);
    _s.m_gapBottom = static_cast<int>(_s.screenDpi * bottom);
}

void LogConsole::SetFontSize(int size) { _s.m_nFontSize = size; }

void LogConsole::SetFontSizeDPI(float ratio) {
    if (!(ratio > 0.0f)) return;  // also rejects NaN
    const double size = static_cast<double>(_s.screenDpi) / ratio;
    // A tiny ratio can give a size beyond the range of int, where the cast would be undefined,
    // hence the clamp in double. At 160 dpi a ratio of 10 gives size 16.
    _s.m_nFontSize = static_cast<int>(std::clamp(size, 0.0, static_cast<double>(INT_MAX)));
}

void LogConsole::SetTouchScroll(float mul) { _s.m_moveMul = mul; }

void LogConsole::SetKeyboardHandler(KeyboardHandler handler) { m_keyboardAction = std::move(handler); }

// ---- Navigation (the *Synced steps expect a catch-up just before) ----------------

bool LogConsole::PageLastSynced() {
    const int count = _s.entryCount;
    if (_s.m_linePerPage >= count) return false;
    const int start = count - _s.m_linePerPage;
    if (start == _s.m_lineStart) return false;
    _s.m_lineStart = start;
    return true;
}

// The result is false whenever the top had to be clamped, even if the view moved: from 10 with a
// page of 24 it lands on 0 and returns false.
bool LogConsole::PageUpSynced() {
    _s.m_lineStart -= _s.m_linePerPage;
    if (_s.m_lineStart < 0) {
        _s.m_lineStart = 0;
        return false;
    }
    return true;
}

bool LogConsole::PageDownSynced() {
    const int count = _s.entryCount;
    const int page = _s.m_linePerPage;
    if (page >= count) return false;
    const int end = _s.m_lineStart + page;
    if (end == count) return false;
    // The last step is shortened so the page stays full. With 100 entries, a page of 24 and a
    // start of 60, end is 84 and the new start is 76.
    _s.m_lineStart = count < end + page ? count - page : end;
    return true;
}

bool LogConsole::LineUpSynced() {
    _s.m_lineStart -= 1;
    if (_s.m_lineStart < 0) {
        _s.m_lineStart = 0;
        return false;
    }
    return true;
}

bool LogConsole::LineDownSynced() {
    const int count = _s.entryCount;
    // The second test holds once the last entry is in view: with 100 entries and a page of 24, 76
    // is the highest start.
    if (_s.m_linePerPage >= count || _s.m_linePerPage >= count - _s.m_lineStart) return false;
    _s.m_lineStart += 1;
    return true;
}

bool LogConsole::PageLast() {
    Sync();
    return PageLastSynced();
}

bool LogConsole::PageUp() {
    Sync();
    return PageUpSynced();
}

bool LogConsole::PageDown() {
    Sync();
    return PageDownSynced();
}

bool LogConsole::LineUp() {
    Sync();
    return LineUpSynced();
}

bool LogConsole::LineDown() {
    Sync();
    return LineDownSynced();
}

void LogConsole::Clear() {
    CLog::ClearConsoleEntries();
    // Follows the clearing of the sink, so that the entry count no longer includes what was just
    // removed.
    Sync();
    _s.m_lineStart = 0;
}

// The count of background boxes stays within 0 to 3; OnGUI hands it to the view.
void LogConsole::DarkBack() { _s.m_nDrawCount = std::min(_s.m_nDrawCount + 1, 3); }

void LogConsole::LightBack() { _s.m_nDrawCount = std::max(_s.m_nDrawCount - 1, 0); }

void LogConsole::CallKeyboardHandler(const std::string& input) {
    Sync();
    // Sending a command brings the newest page into view even when auto-scroll is off.
    PageLastSynced();
    // A copy: the handler may replace itself.
    const KeyboardHandler handler = m_keyboardAction;
    if (handler) handler(input);
}

// ---- Rectangles ----------------------------------------------------------------

LogConsoleRect LogConsole::SetConsoleSizeA(int screenW, int screenH, int gapW, int gapH) {
    // The gap is taken off on both sides: 1280 by 720 with gaps of 20 gives 1240 by 680 at (20,
    // 20). Nothing is clamped, so oversized gaps give negative sizes.
    return LogConsoleRect{gapW, gapH, screenW - 2 * gapW, screenH - 2 * gapH};
}

LogConsoleRect LogConsole::SetConsoleSizeB(int x, int y, int w, int h) { return LogConsoleRect{x, y, w, h}; }

LogConsoleRect LogConsole::SetConsoleSizeC(int left, int right, int top, int bottom) const {
    return LogConsoleRect{left, top, _s.screenWidth - left - right, _s.screenHeight - top - bottom};
}

// ---- Touch -----------------------------------------------------------------------

void LogConsole::RememberTouch() {
    const auto& touches = _input.touches();
    // With no finger or several, the memory is emptied, so the next single touch starts with zero
    // movement instead of a jump.
    _lastTouch = touches.size() == 1 ? std::optional(touches.front()) : std::nullopt;
}

bool LogConsole::TouchScrollSynced() {
    // Screen y grows downwards; the console counts movement upwards.
    float deltaY = 0.0f;
    const auto& touches = _input.touches();
    // A different pointer id means another finger took over; its distance from the old one is not
    // a drag.
    if (touches.size() == 1 && _lastTouch && _lastTouch->pointerId == touches.front().pointerId) {
        deltaY = _lastTouch->y - touches.front().y;
    }
    RememberTouch();
    if (_input.touchCount() != 1) {
        // Dropping the remainder keeps one drag from adding to the next.
        _s.m_moveAcc = 0.0f;
        return false;
    }
    // With font size 12 and a factor of 2, a finger moving up 15 pixels adds 30: two lines down
    // are taken and 6 is kept for the next call.
    _s.m_moveAcc += deltaY * _s.m_moveMul;
    if (!std::isfinite(_s.m_moveAcc)) {
        _s.m_moveAcc = 0.0f;
        return false;
    }
    // A font size below one pixel would never use up the accumulated movement.
    const float step = static_cast<float>(std::max(1, _s.m_nFontSize));
    bool moved = false;
    if (_s.m_moveAcc > step) {
        while (_s.m_moveAcc > step) {
            if (!LineDownSynced()) {
                // At the end already: the remaining steps would change nothing.
                const float rest = std::fmod(_s.m_moveAcc, step);
                // The loop stops at exactly one step, since its test is strict, so a zero
                // remainder becomes a full step: 24 with a step of 12 leaves 12, as stepping
                // would. Leaving here also bounds the loop by the number of entries, however large
                // the movement.
                _s.m_moveAcc = rest == 0.0f ? step : rest;
                break;
            }
            moved = true;
            _s.m_moveAcc -= step;
        }
    } else if (_s.m_moveAcc < -step) {
        while (_s.m_moveAcc < -step) {
            if (!LineUpSynced()) {
                const float rest = std::fmod(_s.m_moveAcc, step);
                _s.m_moveAcc = rest == 0.0f ? -step : rest;
                break;
            }
            moved = true;
            _s.m_moveAcc += step;
        }
    }
    return moved;
}

bool LogConsole::TouchScrollCheck() {
    Sync();
    return TouchScrollSynced();
}

// Has to be polled steadily, because it compares each finger count with the previous one; Update
// does not call it. Counts of 1, 3, 2, 0 report a tap, while 3, 4, 0 do not.
bool LogConsole::CheckTouchTrigger() {
    const int count = _input.touchCount();
    switch (_s.m_track) {
        case eTouchState::Ready:
            // Coming down to three from four or more fingers is the tail of another gesture, so it
            // is skipped until all fingers lift.
            if (count == 3) _s.m_track = _s.m_lastTouchCount < 4 ? eTouchState::Track : eTouchState::Skip;
            break;
        case eTouchState::Track:
            if (count == 0) {
                _s.m_track = eTouchState::Ready;
                // Returning here leaves m_lastTouchCount at its last value, which is at most 3 in
                // this state, so the next gesture can still be tracked.
                return true;
            }
            if (count > _s.m_lastTouchCount) _s.m_track = eTouchState::Skip;
            break;
        case eTouchState::Skip:
            if (count == 0) _s.m_track = eTouchState::Ready;
            break;
    }
    _s.m_lastTouchCount = count;
    return false;
}

// ---- Host hooks ------------------------------------------------------------------

void LogConsole::TypeIntoCommandField() {
    if (!_s.m_commandShow) return;
    std::string& text = _s.m_commandString;
    // Typed text goes in before Backspace is handled, so when both fall in one frame the newest
    // character is the one removed.
    text += _input.inputString();
    if (_input.GetKeyDown(engine::KeyCode::Backspace)) {
        // One character, not one byte, of UTF-8.
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
        if (!text.empty()) text.pop_back();
    }
}

void LogConsole::Update() {
    Sync();
    // The toggle comes before the visibility test, so the console reacts to keys in the same frame
    // that shows it.
    if (m_optionConsoleTrigger && KeyDown(_s.m_ToggleKey)) m_optionConsoleShow = !m_optionConsoleShow;
    if (m_optionConsoleShow) {
        // Line keys repeat on each frame while held; page keys act once per press.
        if (KeyHeld(_s.m_LineUp)) LineUpSynced();
        if (KeyHeld(_s.m_LineDown)) LineDownSynced();
        if (KeyDown(_s.m_PageUp)) PageUpSynced();
        if (KeyDown(_s.m_PageDown)) PageDownSynced();
        TouchScrollSynced();
        TypeIntoCommandField();
    }
    // A hidden console keeps following the touch, so showing it later does
    // not scroll by the movement made meanwhile.
    RememberTouch();
    if (_s.m_keyboard && _s.m_keyboard->done) {
        const std::string text = std::move(_s.m_keyboard->text);
        // Closed before the handler runs, so the handler finds no open keyboard and the same text
        // is not sent twice.
        _s.m_keyboard.reset();
        CallKeyboardHandler(text);
    }
}

void LogConsole::Press(int row) {
    switch (row) {
        case 0:
            if (_s.onScreenKeyboardPlatform) {
                // Opens with empty text, discarding that of a keyboard still open.
                _s.m_keyboard = OnScreenKeyboard{};
            } else if (_s.m_commandShow) {
                _s.m_commandShow = false;
                // The field is already hidden when the handler runs, and empty text is not sent.
                // m_commandString keeps its content until the field is opened again.
                if (!_s.m_commandString.empty()) CallKeyboardHandler(std::string(_s.m_commandString));
            } else {
                _s.m_commandString.clear();
                _s.m_commandShow = true;
            }
            break;
        case 1: PageUp(); break;
        case 2: PageDown(); break;
        case 3: DarkBack(); break;
        case 4: LightBack(); break;
        // Copies: the handler may rename the buttons.
        case 5: CallKeyboardHandler(std::string(m_buttonAname)); break;
        case 6: CallKeyboardHandler(std::string(m_buttonBname)); break;
        case 8:
        case 9: m_optionConsoleShow = false; break;
        default: break;
    }
}

LogConsoleView LogConsole::OnGUI() {
    Sync();
    LogConsoleView view;
    // Taken even while hidden; otherwise an old click could press a button when the console is
    // shown later.
    const auto click = std::exchange(_pendingClick, std::nullopt);
    if (!m_optionConsoleShow) {
        _lastView = view;
        return view;
    }
    view.shown = true;
    view.fontSize = _s.m_nFontSize;
    // Headless skin: a box line is 1.2 font sizes high, at least one pixel.
    view.lineHeight = std::max(1.0f, 1.2f * static_cast<float>(_s.m_nFontSize));
    view.area = SetConsoleSizeC(_s.m_gapLeft, _s.m_gapRight, _s.m_gapTop, _s.m_gapBottom);

    // Keep the last shown entry in view while the page size follows the area.
    const int count = _s.entryCount;
    // With 100 entries, a page of 24 and a start of 76, end is 100; if the page grows to 46, the
    // start becomes 54.
    const int end = _s.m_linePerPage < count ? _s.m_lineStart + _s.m_linePerPage : count;
    // A console too small for two lines still pages one entry at a time.
    const int page = std::max(1, static_cast<int>(std::floor(static_cast<float>(view.area.h) / view.lineHeight)) - 1);
    _s.m_linePerPage = page;
    _s.m_lineStart = std::max(0, end - page);
    // m_lineStart counts from the oldest kept entry, while the sink is asked by its running
    // number, hence the added _first.
    for (const std::string& line : CLog::ReadConsoleEntries(_first + static_cast<std::uint64_t>(_s.m_lineStart),
                                                            static_cast<std::size_t>(page))
                                       .lines) {
        view.text += line;
    }
    view.backgroundBoxes = _s.m_nDrawCount;

    const float dpi = _s.screenDpi;
    // Sizes follow the density: at 160 dpi a button is 80 by 26 pixels, with a margin of 13 and a
    // pitch of 40.
    const int width = static_cast<int>(std::floor(0.5f * dpi));
    const int height = static_cast<int>(std::floor(dpi / 6.0f));
    const int margin = static_cast<int>(std::floor(dpi / 12.0f));
    const int pitch = static_cast<int>(std::floor(0.25f * dpi));
    const int left = view.area.x + view.area.w - width - margin;
    const std::pair<int, std::string> rows[] = {
        {0, _s.m_buttonKeyboardname}, {1, "Page Up"}, {2, "Page Down"}, {3, "Dark Back"}, {4, "Light Back"},
        {5, m_buttonAname},           {6, m_buttonBname}, {8, "Reporter"}, {9, "Quit"},
    };
    int clickedRow = -1;
    for (const auto& [row, label] : rows) {
        // The row number sets the height on screen, so the unused row 7 leaves a gap: at 160 dpi
        // with a top gap of 20, row 8 starts at 20 + 13 + 320 = 353.
        LogConsoleButton b{row, label, LogConsoleRect{left, _s.m_gapTop + margin + row * pitch, width, height}};
        if (clickedRow < 0 && click && b.rect.Contains(click->first, click->second)) clickedRow = row;
        view.buttons.push_back(std::move(b));
    }

    // The pass drew before the button acts; the command field shows its effect.
    Press(clickedRow);
    if (_s.m_commandShow) {
        view.commandFieldShown = true;
        view.commandFieldName = "Command";
        view.commandFieldRect = LogConsoleRect{view.area.x + 16, _s.m_gapTop + 16, 240, 2 * _s.m_nFontSize};
        view.commandText = _s.m_commandString;
        view.commandFieldFocused = true;
    }
    view.keyboardOpen = _s.m_keyboard.has_value();
    // Stored after the button ran, so a handler calling LastView still sees the previous pass.
    _lastView = view;
    return view;
}

// ---- Host input --------------------------------------------------------------------

void LogConsole::SetScreen(int width, int height, float dpi) {
    _s.screenWidth = width;
    _s.screenHeight = height;
    _s.screenDpi = dpi;
}

void LogConsole::SetOnScreenKeyboardPlatform(bool phone) { _s.onScreenKeyboardPlatform = phone; }

void LogConsole::KeyboardInput(std::string text, bool done) {
    if (!_s.m_keyboard) return;
    // Replaces the whole text instead of appending; a finished input is delivered by the next
    // Update.
    _s.m_keyboard->text = std::move(text);
    _s.m_keyboard->done = done;
}

}  // namespace tavor
