// Sections: state and lock; entry building; sinks; entry points; indentation;
// engine buffer; console settings; navigation; touch; host hooks; inspection.
#include "foundation/CLog.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <system_error>

#include "engine/Debug.h"
#include "platform/WallClock.h"

namespace tavor {

namespace {

using EngineLogType = CLog::EngineLogType;
using eTouchState = CLog::eTouchState;

// ---- State and lock -------------------------------------------------------

// Function-local so the logger works from any static initialiser.
std::mutex& Lock() {
    // Not recursive, so code that already holds it must use the Locked helpers; calling a public
    // entry point from there would deadlock.
    static std::mutex m;
    return m;
}

// The reference points at the live shared state, so read and write through it only while holding
// Lock(), and don't keep it past the guard.
CLog::StateData& S() {
    static CLog::StateData s;
    return s;
}

// ---- Entry building (callers hold the lock) --------------------------------

std::string BuildEntryLocked(std::string_view tag, std::string_view message, bool indent) {
    std::string out;
    // The 10 is the length of the time prefix "[mm.ss.hh]". The result carries no line ending; the
    // callers add one where their sink needs it.
    out.reserve(tag.size() + 10 + S().m_strIndent.size() + message.size() + 2);
    if (CLog::m_optionPrefixType.load()) out += tag;
    if (CLog::m_optionPrefixTime.load()) out += CLog::GetPrefixTime();
    if (indent) out += S().m_strIndent;
    out += message;
    return out;
}

// Keeps the cached padding in step with m_indentLength, so call it after each change to that
// length; entries read only the cached string.
void RebuildIndentLocked() {
    auto& s = S();
    s.m_strIndent = s.m_indentLength < 1 ? std::string() : std::string(static_cast<size_t>(s.m_indentLength), ' ');
}

// ---- Sinks (callers hold the lock) ----------------------------------------

void EngineWrite(EngineLogType severity, std::string_view text) {
    switch (severity) {
        case EngineLogType::WRN: engine::Debug::LogWarning(text); break;
        case EngineLogType::ERR: engine::Debug::LogError(text); break;
        case EngineLogType::LOG:
        default: engine::Debug::Log(text); break;
    }
}

void EngineSinkLocked(const std::string& entry, EngineLogType severity) {
    auto& s = S();
    // The hide state is checked when an entry arrives, so an entry hidden here is not kept for a
    // later flush.
    if (!CLog::m_optionLogEngine.load() || s.m_logHide) return;
    if (!s.m_engineLogBufferOn) {
        EngineWrite(severity, entry);
        return;
    }
    s.m_engineLogBuffer += entry;
    s.m_engineLogBuffer += s.m_newLine;
    // The buffer is later flushed as one engine message, so it takes the highest severity
    // collected: LOG, WRN, LOG goes out as a warning. This relies on the enum values rising with
    // severity.
    if (static_cast<int>(severity) > static_cast<int>(s.m_engineLogBufferType)) s.m_engineLogBufferType = severity;
}

// Exceptions reach the engine's exception log at once even while buffering. The text also joins
// the buffer, so the buffered block shows where the exception fell, and the block will be flushed
// as an error.
void EngineExceptionStepLocked(const std::string& fullText) {
    auto& s = S();
    if (!CLog::m_optionLogEngine.load() || s.m_logHide) return;
    if (s.m_engineLogBufferOn) {
        s.m_engineLogBuffer += fullText;
        s.m_engineLogBuffer += s.m_newLine;
        s.m_engineLogBufferType = EngineLogType::ERR;
    }
    engine::Debug::LogException(fullText);
}

void ConsoleSinkLocked(const std::string& text) {
    auto& s = S();
    if (!CLog::m_optionLogConsole.load() || s.m_logHide) return;
    s.m_listLog.push_back(text);
    const auto count = static_cast<int>(s.m_listLog.size());
    // One entry is added per call, so removing one is enough to hold the list at m_lineMaxSave.
    // The list is short by one from here on, which is why the size is read again below.
    if (count > s.m_lineMaxSave) {
        s.m_listLog.pop_front();
        if (!s.m_autoScroll) {
            // The entries in view stay in view.
            s.m_lineStart = std::max(0, s.m_lineStart - 1);
            return;
        }
    }
    const auto kept = static_cast<int>(s.m_listLog.size());
    // With auto-scroll on, the newest entry becomes the last row of the page: 25 entries with 24
    // per page start the view at 1. A list that still fits on the page leaves the start alone.
    if (s.m_autoScroll && kept > s.m_linePerPage) s.m_lineStart = kept - s.m_linePerPage;
}

void FileSinkLocked(const std::string& text) {
    auto& s = S();
    if (!CLog::m_optionLogFile.load() || s.m_logHide || s.m_strLogFile.empty()) return;
    // Opened and closed per entry so nothing is lost if the process ends.
    errno = 0;
    std::ofstream f(s.m_strLogFile, std::ios::binary | std::ios::app);
    bool ok = f.is_open();
    if (ok) {
        f.write(text.data(), static_cast<std::streamsize>(text.size()));
        f.close();
        // The stream buffers its output, so a write error may only show on closing; the state is
        // therefore tested after close().
        ok = !f.fail();
    }
    if (ok) {
        s.logFileFailing = false;
        return;
    }
    // A sink that keeps failing would otherwise add a report to every entry;
    // one report per run of failures, and the next entry still tries again.
    if (s.logFileFailing) return;
    s.logFileFailing = true;
    std::string failure = "cannot write the log file \"" + s.m_strLogFile + "\"";
    // errno was zeroed before opening, so a nonzero value here comes from this attempt and not
    // from some earlier call.
    if (errno != 0) failure += ": " + std::generic_category().message(errno);
    // The report goes to the engine and the console directly, never back through the file sink,
    // which would call itself again on the same broken file.
    EngineExceptionStepLocked(failure);
    ConsoleSinkLocked(BuildEntryLocked(CLog::strEXP, failure, CLog::m_optionPrefixIndent.load()) + s.m_newLine);
}

void ConsoleAndFileLocked(const std::string& entry) {
    // Each stored console entry ends with its own line break, which lets OnGUI join the visible
    // ones without adding separators.
    const std::string text = entry + S().m_newLine;
    ConsoleSinkLocked(text);
    FileSinkLocked(text);
}

void WriteLocked(std::string_view tag, std::string_view message, bool indent, EngineLogType severity, bool toEngine) {
    // Built once, so all sinks show the same time and indentation for the entry.
    const std::string entry = BuildEntryLocked(tag, message, indent);
    if (toEngine) EngineSinkLocked(entry, severity);
    ConsoleAndFileLocked(entry);
}

void EngineLogBufferOnLocked(bool enable) {
    auto& s = S();
    // Turning buffering on while it is already on keeps the lines collected so far.
    if (enable) {
        s.m_engineLogBufferOn = true;
        return;
    }
    s.m_engineLogBufferOn = false;
    if (!s.m_engineLogBuffer.empty()) {
        std::string text;
        // The swap empties the buffer even when the engine option has been switched off since; the
        // text is then dropped instead of turning up in a later flush.
        text.swap(s.m_engineLogBuffer);
        // The buffered lines already passed the hide check when collected, so a
        // flush inside a hidden region must not drop them.
        if (CLog::m_optionLogEngine.load()) EngineWrite(s.m_engineLogBufferType, text);
    }
    s.m_engineLogBufferType = EngineLogType::LOG;
}

// ---- Navigation (callers hold the lock) -----------------------------------

int CountLocked() { return static_cast<int>(S().m_listLog.size()); }

// Returns true only if the view moved: a list that fits on one page, or a view already at the end,
// gives false.
bool PageLastLocked() {
    auto& s = S();
    const int count = CountLocked();
    if (s.m_linePerPage >= count) return false;
    const int start = count - s.m_linePerPage;
    if (start == s.m_lineStart) return false;
    s.m_lineStart = start;
    return true;
}

bool PageUpLocked() {
    auto& s = S();
    s.m_lineStart -= s.m_linePerPage;
    // Stopping at the top counts as false even if the view moved part of a page: from 10 with 24
    // per page it goes to 0 and returns false.
    if (s.m_lineStart < 0) {
        s.m_lineStart = 0;
        return false;
    }
    return true;
}

bool PageDownLocked() {
    auto& s = S();
    const int count = CountLocked();
    const int page = s.m_linePerPage;
    if (page >= count) return false;
    const int end = s.m_lineStart + page;
    if (end == count) return false;
    // The last page is kept full. With 100 entries and 24 per page, start 40 moves to 64, but
    // start 60 would move to 84 and is held at 76.
    s.m_lineStart = count < end + page ? count - page : end;
    return true;
}

bool LineUpLocked() {
    auto& s = S();
    s.m_lineStart -= 1;
    if (s.m_lineStart < 0) {
        s.m_lineStart = 0;
        return false;
    }
    return true;
}

bool LineDownLocked() {
    auto& s = S();
    const int count = CountLocked();
    // The second test is true when the entries from the start onwards no longer exceed a page, so
    // the last entry is already showing.
    if (s.m_linePerPage >= count || s.m_linePerPage >= count - s.m_lineStart) return false;
    s.m_lineStart += 1;
    return true;
}

LogConsoleRect ConsoleSizeCLocked(int left, int right, int top, int bottom) {
    auto& s = S();
    return LogConsoleRect{left, top, s.screenWidth - left - right, s.screenHeight - top - bottom};
}

// ---- Touch (callers hold the lock) ----------------------------------------

bool TouchScrollCheckLocked() {
    auto& s = S();
    // Any touch count but one ends the drag and drops the leftover movement, so the next drag
    // starts from zero.
    if (s.touchCount != 1) {
        s.m_moveAcc = 0.0f;
        return false;
    }
    // Movement below one line is carried over to later frames. With font size 12 and factor 2, a
    // move of 20 pixels adds 40: three line steps are taken and 4 remains.
    s.m_moveAcc += s.touchDeltaY * s.m_moveMul;
    // Once infinite or NaN, the sum could not recover through further additions, and scrolling
    // would stay stuck.
    if (!std::isfinite(s.m_moveAcc)) {
        s.m_moveAcc = 0.0f;
        return false;
    }
    // A font size below one pixel would never use up the accumulated movement.
    const float step = static_cast<float>(std::max(1, s.m_nFontSize));
    bool moved = false;
    if (s.m_moveAcc > step) {
        while (s.m_moveAcc > step) {
            if (!LineDownLocked()) {
                // At the end already: the remaining steps would change nothing.
                float rest = std::fmod(s.m_moveAcc, step);
                // Leaves what the step-by-step loop would have left. That loop stops at exactly
                // one step, not at zero: 36 with a step of 12 ends at 12, while fmod gives 0.
                s.m_moveAcc = rest == 0.0f ? step : rest;
                break;
            }
            moved = true;
            s.m_moveAcc -= step;
        }
    } else if (s.m_moveAcc < -step) {
        while (s.m_moveAcc < -step) {
            if (!LineUpLocked()) {
                float rest = std::fmod(s.m_moveAcc, step);
                s.m_moveAcc = rest == 0.0f ? -step : rest;
                break;
            }
            moved = true;
            s.m_moveAcc += step;
        }
    }
    return moved;
}

bool CheckTouchTriggerLocked() {
    auto& s = S();
    const int count = s.touchCount;
    switch (s.m_track) {
        case eTouchState::Ready:
            // A gesture starts when the count reaches three from below. Coming down from four or
            // more fingers goes to Skip, so lifting one finger of a larger touch is not taken for
            // a three-finger tap.
            if (count == 3) s.m_track = s.m_lastTouchCount < 4 ? eTouchState::Track : eTouchState::Skip;
            break;
        case eTouchState::Track:
            if (count == 0) {
                s.m_track = eTouchState::Ready;
                return true;
            }
            // Fingers may lift one by one, but a rise spoils the gesture: 3, 2, 0 triggers, while
            // 3, 4, 0 and 3, 2, 3, 0 do not. Skip then lasts until no finger is left.
            if (count > s.m_lastTouchCount) s.m_track = eTouchState::Skip;
            break;
        case eTouchState::Skip:
            if (count == 0) s.m_track = eTouchState::Ready;
            break;
    }
    s.m_lastTouchCount = count;
    return false;
}

bool Contains(const std::vector<CLog::KeyCode>& keys, CLog::KeyCode key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

// ---- Entry building ---------------------------------------------------------

std::string CLog::GetPrefixTime() {
    auto& clock = platform::WallClock();
    const auto now = clock.Now();
    // Shifts the clock to local time before the hour is cut off, since an offset that is not a
    // whole number of hours changes the minutes.
    const std::int64_t ms = std::chrono::floor<std::chrono::milliseconds>(now.time_since_epoch()).count() +
                            static_cast<std::int64_t>(clock.LocalOffsetSeconds()) * 1000;
    std::int64_t ofHour = ms % 3600000;
    // The remainder of a negative time is negative in C++; this brings it back into 0 to 3599999.
    if (ofHour < 0) ofHour += 3600000;
    // For example, 125678 ms into the hour gives 2 minutes, 5 seconds and 67 hundredths:
    // "[02.05.67]". The hundredths are cut, not rounded, so they never reach 100.
    const int minutes = static_cast<int>(ofHour / 60000);
    const int seconds = static_cast<int>(ofHour / 1000 % 60);
    const int hundredths = static_cast<int>(ofHour % 1000 / 10);
    char buf[16];
    std::snprintf(buf, sizeof buf, "[%02d.%02d.%02d]", minutes, seconds, hundredths);
    return buf;
}

// Only builds the text and writes to no sink. The lock is needed because the indentation string is
// shared with other threads.
std::string CLog::GetStringBuilder(std::string_view prefix, std::string_view text) {
    std::lock_guard<std::mutex> g(Lock());
    return BuildEntryLocked(prefix, text, m_optionPrefixIndent.load());
}

std::string CLog::GetStringBuilder(std::string_view prefix, const LogValues& values) {
    std::lock_guard<std::mutex> g(Lock());
    return BuildEntryLocked(prefix, values.Text(), true);
}

void CLog::SetArgs(std::string& builder, const LogValues& values) { builder += values.Text(); }

bool CLog::IsCLog(std::string_view message) {
    // Only the start of the text is compared, so entries built while m_optionPrefixType is off
    // have no tag to be recognised by.
    return message.starts_with(strDSC) || message.starts_with(strERR) || message.starts_with(strWRN) ||
           message.starts_with(strEXP);
}

// ---- Entry points -----------------------------------------------------------

void CLog::Log(std::string_view text) {
    if (DebugLogLevel.load() >= 1) return;
    std::lock_guard<std::mutex> g(Lock());
    WriteLocked(strLOG, text, m_optionPrefixIndent.load(), EngineLogType::LOG, true);
}

// The values arrive already rendered, so no conversion code of the caller runs under the lock. The
// level gates sit in the templates that call this.
void CLog::WriteValues(std::string_view tag, EngineLogType severity, bool toEngine, const LogValues& values) {
    std::lock_guard<std::mutex> g(Lock());
    WriteLocked(tag, values.Text(), true, severity, toEngine);
}

void CLog::EXP(const std::exception& e, std::string_view stackTrace) {
    const std::string message = e.what();
    std::lock_guard<std::mutex> g(Lock());
    const bool indent = m_optionPrefixIndent.load();
    ConsoleAndFileLocked(BuildEntryLocked(strEXP, message, indent));
    // The stack trace entry is written even when the trace is empty. Both entries go out under one
    // lock, so no other thread's entry can fall between them.
    ConsoleAndFileLocked(BuildEntryLocked(strEXP, stackTrace, indent));
    std::string full = message;
    if (!stackTrace.empty()) {
        full += S().m_newLine;
        full += stackTrace;
    }
    // The engine gets message and trace as a single text without tag, time or indentation, unlike
    // the console and file entries above.
    EngineExceptionStepLocked(full);
}

void CLog::ZRK(LogLevel level, std::string_view text) {
    // The level becomes part of the message, so it stands after the time and the indentation, not
    // next to the tag.
    std::string message = "[" + ToString(level) + "]";
    message += text;
    std::lock_guard<std::mutex> g(Lock());
    WriteLocked(strZRK, message, m_optionPrefixIndent.load(), EngineLogType::LOG, true);
}

void CLog::NET(NetLogLevel level, std::string_view text) {
    std::string message = "[" + ToString(level) + "]";
    message += text;
    std::lock_guard<std::mutex> g(Lock());
    WriteLocked(strNET, message, m_optionPrefixIndent.load(), EngineLogType::LOG, true);
}

// ---- Indentation ------------------------------------------------------------

void CLog::setIndentUnit(int size) {
    std::lock_guard<std::mutex> g(Lock());
    // Indentation already in force keeps its width. A later subIndent removes the new unit, so
    // changing the unit between an add and its matching sub leaves them unequal.
    S().m_indentUnit = std::max(0, size);
}

void CLog::addIndent() {
    std::lock_guard<std::mutex> g(Lock());
    auto& s = S();
    s.m_indentLength += s.m_indentUnit;
    RebuildIndentLocked();
}

void CLog::subIndent() {
    std::lock_guard<std::mutex> g(Lock());
    auto& s = S();
    // Surplus calls stop at zero, so the length never goes negative.
    s.m_indentLength = std::max(0, s.m_indentLength - s.m_indentUnit);
    RebuildIndentLocked();
}

void CLog::resetIndent() {
    std::lock_guard<std::mutex> g(Lock());
    // Flushes first, because resetting the length leaves no closing subIndentSign to be counted on
    // for releasing the buffered block.
    if (m_optionLogEngineBuffering.load()) EngineLogBufferOnLocked(false);
    S().m_indentLength = 0;
    RebuildIndentLocked();
}

void CLog::AddIndentSignImpl() {
    std::lock_guard<std::mutex> g(Lock());
    // Only the outermost block starts buffering, so this must run before addIndent raises the
    // length. Nested signs find a nonzero length and join the block already open.
    if (S().m_indentLength == 0 && m_optionLogEngineBuffering.load()) EngineLogBufferOnLocked(true);
}

void CLog::SubIndentSignImpl() {
    std::lock_guard<std::mutex> g(Lock());
    auto& s = S();
    // The counterpart must run after subIndent has brought the length back to zero. With a unit of
    // 4, a nested block closing at length 4 flushes nothing; the outer one at 0 sends everything
    // as one message.
    if (s.m_indentLength == 0 && m_optionLogEngineBuffering.load()) EngineLogBufferOnLocked(false);
    // Hiding ends at the indentation where it began. The idle value -1 never matches, as the
    // length does not go below zero.
    if (s.m_logHideIndent == s.m_indentLength) {
        s.m_logHide = false;
        s.m_logHideIndent = -1;
    }
}

void CLog::AddIndentHideImpl() {
    std::lock_guard<std::mutex> g(Lock());
    auto& s = S();
    // The outermost hide wins: a nested one must not replace the recorded indentation, or output
    // would come back when the inner block ends.
    if (s.m_logHide) return;
    s.m_logHideIndent = s.m_indentLength;
    s.m_logHide = true;
}

// ---- Engine buffer ----------------------------------------------------------

void CLog::EngineLogBufferOn(bool enable) {
    std::lock_guard<std::mutex> g(Lock());
    EngineLogBufferOnLocked(enable);
}

void CLog::EngineLogBufferClear() {
    std::lock_guard<std::mutex> g(Lock());
    // Discards the collected text without sending it; buffering itself stays on or off as it was.
    // The severity is reset too, so an old error does not mark later lines.
    S().m_engineLogBuffer.clear();
    S().m_engineLogBufferType = EngineLogType::LOG;
}

// ---- Console settings -------------------------------------------------------

void CLog::SetFile(std::string path) {
    std::lock_guard<std::mutex> g(Lock());
    S().m_strLogFile = std::move(path);
    // A new path gets its own first failure report, even if the previous file was failing.
    S().logFileFailing = false;
}

void CLog::SetAutoScroll(bool enable) {
    std::lock_guard<std::mutex> g(Lock());
    S().m_autoScroll = enable;
}

void CLog::SetMarginPixel(int left, int right, int top, int bottom) {
    std::lock_guard<std::mutex> g(Lock());
    auto& s = S();
    s.m_gapLeft = left;
    s.m_gapRight = right;
    s.m_gapTop = top;
    s.m_gapBottom = bottom;
}

void CLog::SetMarginDPI(float left, float right, float top, float bottom) {
    std::lock_guard<std::mutex> g(Lock());
    auto& s = S();
    // Converted to pixels once, with the density set at this moment: 0.5 at 160 gives 80. A later
    // SetScreen does not adjust the margins.
    s.m_gapLeft = static_cast<int>(s.screenDpi * left);
    s.m_gapRight = static_cast<int>(s.screenDpi * right);
    s.m_gapTop = static_cast<int>(s.screenDpi * top);
    s.m_gapBottom = static_cast<int>(s.screenDpi * bottom);
}

void CLog::SetFontSize(int size) {
    std::lock_guard<std::mutex> g(Lock());
    S().m_nFontSize = size;
}

void CLog::SetFontSizeDPI(float ratio) {
    if (!(ratio > 0.0f)) return;  // also rejects NaN
    std::lock_guard<std::mutex> g(Lock());
    const double size = static_cast<double>(S().screenDpi) / ratio;
    // Clamped while still a double, because converting a value outside the range of int is
    // undefined. A density of 160 and a ratio of 10 give size 16.
    S().m_nFontSize = static_cast<int>(std::clamp(size, 0.0, static_cast<double>(INT_MAX)));
}

void CLog::SetTouchScroll(float mul) {
    std::lock_guard<std::mutex> g(Lock());
    S().m_moveMul = mul;
}

void CLog::SetKeyboardHandler(std::function<void(const std::string&)> handler) {
    std::lock_guard<std::mutex> g(Lock());
    S().m_keyboardAction = std::move(handler);
}

// ---- Navigation -------------------------------------------------------------

bool CLog::PageLast() {
    std::lock_guard<std::mutex> g(Lock());
    return PageLastLocked();
}

bool CLog::PageUp() {
    std::lock_guard<std::mutex> g(Lock());
    return PageUpLocked();
}

bool CLog::PageDown() {
    std::lock_guard<std::mutex> g(Lock());
    return PageDownLocked();
}

bool CLog::LineUp() {
    std::lock_guard<std::mutex> g(Lock());
    return LineUpLocked();
}

bool CLog::LineDown() {
    std::lock_guard<std::mutex> g(Lock());
    return LineDownLocked();
}

void CLog::Clear() {
    std::lock_guard<std::mutex> g(Lock());
    S().m_listLog.clear();
    // Goes with the emptied list, since a start left beyond its end would show nothing. The log
    // file and the engine buffer are not touched.
    S().m_lineStart = 0;
}

void CLog::DarkBack() {
    std::lock_guard<std::mutex> g(Lock());
    // The number of background boxes stays within 0 to 3; LightBack holds the lower bound.
    S().m_nDrawCount = std::min(S().m_nDrawCount + 1, 3);
}

void CLog::LightBack() {
    std::lock_guard<std::mutex> g(Lock());
    S().m_nDrawCount = std::max(S().m_nDrawCount - 1, 0);
}

void CLog::CallKeyboardHandler(const std::string& input) {
    std::function<void(const std::string&)> handler;
    {
        std::lock_guard<std::mutex> g(Lock());
        // Jumps to the end first, so that whatever the handler logs appears next to the latest
        // entries.
        PageLastLocked();
        // Copied so that the call can happen after the lock is released, and so that the handler
        // may install another one while it runs.
        handler = S().m_keyboardAction;
    }
    // Called unlocked: a handler may log.
    if (handler) handler(input);
}

// ---- Console rectangles -----------------------------------------------------

LogConsoleRect CLog::SetConsoleSizeA(int screenW, int screenH, int gapW, int gapH) {
    return LogConsoleRect{gapW, gapH, screenW - 2 * gapW, screenH - 2 * gapH};
}

LogConsoleRect CLog::SetConsoleSizeB(int x, int y, int w, int h) { return LogConsoleRect{x, y, w, h}; }

LogConsoleRect CLog::SetConsoleSizeC(int left, int right, int top, int bottom) {
    std::lock_guard<std::mutex> g(Lock());
    return ConsoleSizeCLocked(left, right, top, bottom);
}

// ---- Touch ------------------------------------------------------------------

bool CLog::TouchScrollCheck() {
    std::lock_guard<std::mutex> g(Lock());
    return TouchScrollCheckLocked();
}

bool CLog::CheckTouchTrigger() {
    std::lock_guard<std::mutex> g(Lock());
    return CheckTouchTriggerLocked();
}

// ---- Host hooks -------------------------------------------------------------

void CLog::Update() {
    std::optional<std::string> keyboardText;
    {
        std::lock_guard<std::mutex> g(Lock());
        auto& s = S();
        // Handled before the scroll keys, so keys pressed in the same frame as the toggle already
        // act on the console it opened.
        if (m_optionConsoleTrigger.load() && Contains(s.keysDownThisFrame, s.m_ToggleKey)) {
            m_optionConsoleShow = !m_optionConsoleShow.load();
        }
        if (m_optionConsoleShow.load()) {
            // Line keys act on every frame while held; page keys act only in the frame of the
            // press.
            if (Contains(s.keysHeld, s.m_LineUp)) LineUpLocked();
            if (Contains(s.keysHeld, s.m_LineDown)) LineDownLocked();
            if (Contains(s.keysDownThisFrame, s.m_PageUp)) PageUpLocked();
            if (Contains(s.keysDownThisFrame, s.m_PageDown)) PageDownLocked();
            TouchScrollCheckLocked();
        }
        if (s.m_keyboard && s.m_keyboard->done) {
            // The text is taken out and the keyboard closed under the lock, which makes each
            // finished input reach the handler once, after the lock is gone.
            keyboardText = std::move(s.m_keyboard->text);
            s.m_keyboard.reset();
        }
        // Cleared even while the console is hidden, so old presses and movement do not act on it
        // when it opens.
        s.keysDownThisFrame.clear();
        s.touchDeltaY = 0.0f;
    }
    if (keyboardText) CallKeyboardHandler(*keyboardText);
}

LogConsoleView CLog::OnGUI() {
    LogConsoleView view;
    int clickedRow = -1;
    {
        std::lock_guard<std::mutex> g(Lock());
        auto& s = S();
        const auto click = s.pendingClick;
        // The click is used up even when the console is hidden; otherwise it would press a button
        // the next time the console appears.
        s.pendingClick.reset();
        if (!m_optionConsoleShow.load()) {
            s.lastView = view;
            return view;
        }
        view.shown = true;
        view.fontSize = s.m_nFontSize;
        // Headless skin: a box line is 1.2 font sizes high, at least one pixel.
        view.lineHeight = std::max(1.0f, 1.2f * static_cast<float>(s.m_nFontSize));
        view.area = ConsoleSizeCLocked(s.m_gapLeft, s.m_gapRight, s.m_gapTop, s.m_gapBottom);

        // Keep the last shown entry in view while the page size follows the area.
        const int count = CountLocked();
        // Uses the page size of the previous pass. With 100 entries, start 76 and 24 per page, the
        // end is 100; if the page grows to 46 the start becomes 54 and the last entry stays
        // visible.
        const int end = s.m_linePerPage < count ? s.m_lineStart + s.m_linePerPage : count;
        // A console too small for two lines still pages one entry at a time.
        const int page = std::max(1, static_cast<int>(std::floor(static_cast<float>(view.area.h) / view.lineHeight)) - 1);
        s.m_linePerPage = page;
        s.m_lineStart = std::max(0, end - page);
        for (int i = s.m_lineStart; i < count && i < s.m_lineStart + page; ++i) {
            view.text += s.m_listLog[static_cast<size_t>(i)];
        }
        view.backgroundBoxes = s.m_nDrawCount;

        const float dpi = s.screenDpi;
        // Button sizes follow the density, not the font. At 160 a button is 80 by 26, with a
        // margin of 13 and rows 40 apart, so row 0 starts 33 pixels down with a top gap of 20.
        const int width = static_cast<int>(std::floor(0.5f * dpi));
        const int height = static_cast<int>(std::floor(dpi / 6.0f));
        const int margin = static_cast<int>(std::floor(dpi / 12.0f));
        const int pitch = static_cast<int>(std::floor(0.25f * dpi));
        const int left = view.area.x + view.area.w - width - margin;
        const std::pair<int, std::string> rows[] = {
            {0, s.m_buttonKeyboardname}, {1, "Page Up"}, {2, "Page Down"}, {3, "Dark Back"}, {4, "Light Back"},
            {5, m_buttonAname},          {6, m_buttonBname}, {8, "Reporter"}, {9, "Quit"},
        };
        for (const auto& [row, label] : rows) {
            LogConsoleButton b{row, label, LogConsoleRect{left, s.m_gapTop + margin + row * pitch, width, height}};
            // The first button hit wins, so one click runs at most one action.
            if (clickedRow < 0 && click && b.rect.Contains(click->first, click->second)) clickedRow = row;
            view.buttons.push_back(std::move(b));
        }
    }

    // Button actions run unlocked: several of them call the keyboard handler.
    switch (clickedRow) {
        case 0: {
            std::optional<std::string> command;
            {
                std::lock_guard<std::mutex> g(Lock());
                auto& s = S();
                if (s.onScreenKeyboardPlatform) {
                    s.m_keyboard = OnScreenKeyboard{};
                } else if (s.m_commandShow) {
                    // The first click opens an empty field and the second closes it, sending what
                    // was typed; an empty command is not sent.
                    if (!s.m_commandString.empty()) command = s.m_commandString;
                    s.m_commandShow = false;
                } else {
                    s.m_commandString.clear();
                    s.m_commandShow = true;
                }
            }
            if (command) CallKeyboardHandler(*command);
            break;
        }
        case 1: PageUp(); break;
        case 2: PageDown(); break;
        case 3: DarkBack(); break;
        case 4: LightBack(); break;
        // Passes a copy, so the handler may change the label while it is still reading the text.
        case 5: CallKeyboardHandler(std::string(m_buttonAname)); break;
        case 6: CallKeyboardHandler(std::string(m_buttonBname)); break;
        case 8:
        case 9: m_optionConsoleShow = false; break;
        default: break;
    }

    // The lock was released for the button actions, so the state is read afresh here.
    std::lock_guard<std::mutex> g(Lock());
    auto& s = S();
    if (s.m_commandShow) {
        view.commandFieldShown = true;
        view.commandFieldName = "Command";
        view.commandFieldRect = LogConsoleRect{view.area.x + 16, s.m_gapTop + 16, 240, 2 * s.m_nFontSize};
        view.commandText = s.m_commandString;
        view.commandFieldFocused = true;
    }
    view.keyboardOpen = s.m_keyboard.has_value();
    s.lastView = view;
    return view;
}

LogConsoleView CLog::LastView() {
    std::lock_guard<std::mutex> g(Lock());
    return S().lastView;
}

// ---- Host input -------------------------------------------------------------

void CLog::SetScreen(int width, int height, float dpi) {
    std::lock_guard<std::mutex> g(Lock());
    auto& s = S();
    s.screenWidth = width;
    s.screenHeight = height;
    s.screenDpi = dpi;
}

void CLog::SetOnScreenKeyboardPlatform(bool phone) {
    std::lock_guard<std::mutex> g(Lock());
    S().onScreenKeyboardPlatform = phone;
}

void CLog::OnKeyDown(KeyCode key) {
    std::lock_guard<std::mutex> g(Lock());
    auto& s = S();
    // The two lists live for different times: a held key stays until OnKeyUp, a press until the
    // next Update. A key pressed and released between two frames can therefore still turn a page
    // but not scroll a line.
    if (!Contains(s.keysHeld, key)) s.keysHeld.push_back(key);
    if (!Contains(s.keysDownThisFrame, key)) s.keysDownThisFrame.push_back(key);
}

void CLog::OnKeyUp(KeyCode key) {
    std::lock_guard<std::mutex> g(Lock());
    auto& held = S().keysHeld;
    held.erase(std::remove(held.begin(), held.end(), key), held.end());
}

void CLog::SetTouches(int count, float deltaY) {
    std::lock_guard<std::mutex> g(Lock());
    S().touchCount = std::max(0, count);
    // Replaces the stored movement instead of adding to it, so a host reporting several times per
    // frame must pass the frame's total.
    S().touchDeltaY = deltaY;
}

void CLog::OnClick(float x, float y) {
    std::lock_guard<std::mutex> g(Lock());
    S().pendingClick = std::make_pair(x, y);
}

void CLog::SetCommandText(std::string text) {
    std::lock_guard<std::mutex> g(Lock());
    if (S().m_commandShow) S().m_commandString = std::move(text);
}

void CLog::KeyboardInput(std::string text, bool done) {
    std::lock_guard<std::mutex> g(Lock());
    auto& kb = S().m_keyboard;
    if (!kb) return;
    kb->text = std::move(text);
    kb->done = done;
}

// ---- Inspection -------------------------------------------------------------

CLog::StateData CLog::State() {
    std::lock_guard<std::mutex> g(Lock());
    // The copy is made under the lock, so the caller gets a consistent snapshot and may read it
    // freely.
    return S();
}

void CLog::ResetForTests() {
    std::lock_guard<std::mutex> g(Lock());
    // Buffered engine text is dropped without a flush, and the keyboard handler and log file path
    // go too. The settings below live outside StateData, so a new one must be added to this list
    // as well.
    S() = StateData{};
    DebugLogLevel = 0;
    m_optionPrefixType = true;
    m_optionPrefixIndent = true;
    m_optionPrefixTime = true;
    m_optionLogConsole = false;
    m_optionLogFile = false;
    m_optionLogEngine = false;
    m_optionConsoleShow = false;
    m_optionConsoleTrigger = false;
    m_optionLogEngineBuffering = true;
    m_buttonAname = "A";
    m_buttonBname = "B";
}

}  // namespace tavor
