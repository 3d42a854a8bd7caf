#pragma once
// The process-wide logger: levelled entry points that prefix each entry with a
// tag, the local time ("[mm.ss.hh]") and the indentation, and write it to up to
// three sinks: the engine's log output, an in-memory on-screen console and an
// append-only text file. Every sink starts switched off. A log file that cannot
// be written is reported (engine exception log and console) when the first
// write fails, not again until a write has succeeded; every entry still tries.
//
// Threading: the entry points (Log, DSC, WRN, ERR, ERR_NoEngine, EXP, ZRK, NET)
// and the indentation operations may be called from any thread. Each takes the
// one process-wide logger lock after its level gate and holds it for the whole
// entry, file write included. Values are rendered to text before the lock is
// taken, so a value whose text conversion logs does not deadlock.
// The console (settings, navigation, per-frame and drawing steps, host input)
// belongs to the main thread; those calls also take the lock briefly because
// other threads may append entries at the same time. The keyboard handler is
// always called without the lock held, so it may log.
//
// All state is static and lives for the process; `ResetForTests` restores the
// defaults.
#include <array>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/LogConsoleView.h"
#include "foundation/RealtimeLogLevels.h"

namespace tavor {

namespace log_detail {

template <class T>
inline constexpr bool kAlwaysFalse = false;

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsSmartPointer : std::false_type {};
template <class T>
struct IsSmartPointer<std::shared_ptr<T>> : std::true_type {};
template <class T, class D>
struct IsSmartPointer<std::unique_ptr<T, D>> : std::true_type {};

template <class T>
concept HasToString = requires(const T& v) {
    { ToString(v) } -> std::convertible_to<std::string>;
};

template <class T>
concept Streamable = requires(std::ostream& os, const T& v) { os << v; };

// Renders one value of an argument list: a text unchanged, a null value as
// "(null)", anything else by its own text conversion.
template <class T>
void AppendValue(std::string& out, const T& v) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, std::nullptr_t>) {
        out += "(null)";
    } else if constexpr (std::is_array_v<U>) {
        static_assert(std::is_same_v<std::remove_cv_t<std::remove_extent_t<U>>, char>,
                      "only character arrays can be logged as arrays");
        out.append(v, strnlen(v, std::extent_v<U>));
    } else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
        if (v == nullptr) {
            out += "(null)";
        } else {
            out += v;
        }
    } else if constexpr (std::is_convertible_v<const U&, std::string_view>) {
        out += std::string_view(v);
    } else if constexpr (std::is_same_v<U, bool>) {
        out += v ? "true" : "false";
    } else if constexpr (std::is_same_v<U, char>) {
        out += v;
    } else if constexpr (std::is_arithmetic_v<U>) {
        std::array<char, 64> buf{};
        auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v);
        out.append(buf.data(), res.ptr);
    } else if constexpr (std::is_pointer_v<U>) {
        if (v == nullptr) {
            out += "(null)";
        } else if constexpr (std::is_void_v<std::remove_cv_t<std::remove_pointer_t<U>>> ||
                             std::is_function_v<std::remove_pointer_t<U>>) {
            std::ostringstream os;
            os << reinterpret_cast<const void*>(v);
            out += os.str();
        } else {
            AppendValue(out, *v);
        }
    } else if constexpr (IsOptional<U>::value || IsSmartPointer<U>::value) {
        if (!v) {
            out += "(null)";
        } else {
            AppendValue(out, *v);
        }
    } else if constexpr (std::is_base_of_v<std::exception, U>) {
        out += v.what();
    } else if constexpr (HasToString<U>) {
        out += ToString(v);
    } else if constexpr (std::is_enum_v<U>) {
        AppendValue(out, static_cast<std::underlying_type_t<U>>(v));
    } else if constexpr (Streamable<U>) {
        std::ostringstream os;
        os << v;
        out += os.str();
    } else {
        static_assert(kAlwaysFalse<U>, "value has no text conversion");
    }
}

}  // namespace log_detail

// An argument list rendered to its message: each value as text, joined
// without separators.
class LogValues {
public:
    LogValues() = default;
    template <class... A>
    explicit LogValues(const A&... values) {
        (log_detail::AppendValue(_text, values), ...);
    }
    const std::string& Text() const { return _text; }

private:
    std::string _text;
};

class CLog {
public:
    enum class EngineLogType : int { LOG = 0, WRN = 1, ERR = 2 };
    enum class eTouchState : int { Ready = 0, Track = 1, Skip = 2 };
    // Console keys; letters are their lower-case character codes.
    enum class KeyCode : int { None = 0, Slash = '/', A = 'a', Q = 'q', S = 's', W = 'w' };

    static constexpr std::string_view strLOG = "[LOG]";
    static constexpr std::string_view strDSC = "[DSC]";
    static constexpr std::string_view strWRN = "[WRN]";
    static constexpr std::string_view strERR = "[ERR]";
    static constexpr std::string_view strEXP = "[EXP]";
    static constexpr std::string_view strZRK = "[ZRK]";
    static constexpr std::string_view strNET = "[NET]";

    // Public settings; a host may change them at any time. The flags read by
    // the entry points are atomics because entries come from any thread.
    // Level gate (an `EngineLogType` value): `Log` passes below 1, `WRN`
    // below 2, `ERR` below 3; the other entry points ignore it.
    static inline std::atomic<int> DebugLogLevel{0};
    static inline std::atomic<bool> m_optionPrefixType{true};
    // Indentation in single-text entries; argument-list entries always carry it.
    static inline std::atomic<bool> m_optionPrefixIndent{true};
    static inline std::atomic<bool> m_optionPrefixTime{true};
    static inline std::atomic<bool> m_optionLogConsole{false};
    static inline std::atomic<bool> m_optionLogFile{false};
    static inline std::atomic<bool> m_optionLogEngine{false};
    static inline std::atomic<bool> m_optionConsoleShow{false};
    static inline std::atomic<bool> m_optionConsoleTrigger{false};
    static inline std::atomic<bool> m_optionLogEngineBuffering{true};
    // Button labels, also the command texts they send. Main thread only.
    static inline std::string m_buttonAname = "A";
    static inline std::string m_buttonBname = "B";

    // The platform's on-screen keyboard while it is open.
    struct OnScreenKeyboard {
        std::string text;
        bool done = false;
    };

    // The logger's internal state; `State()` returns a copy.
    struct StateData {
        std::string m_buttonKeyboardname = "Keyboard";
        std::string m_strLogFile;
        std::string m_strIndent;
        int m_indentLength = 0;
        int m_indentUnit = 4;
        std::string m_newLine = "\r\n";
        bool m_autoScroll = true;
        std::deque<std::string> m_listLog;
        int m_lineStart = 0;
        int m_lineMaxSave = 2048;
        int m_linePerPage = 24;
        int m_gapLeft = 20;
        int m_gapRight = 20;
        int m_gapTop = 20;
        int m_gapBottom = 20;
        bool m_engineLogBufferOn = false;
        std::string m_engineLogBuffer;
        EngineLogType m_engineLogBufferType = EngineLogType::LOG;
        bool m_logHide = false;
        int m_logHideIndent = -1;
        KeyCode m_ToggleKey = KeyCode::Slash;
        KeyCode m_LineUp = KeyCode::Q;
        KeyCode m_LineDown = KeyCode::A;
        KeyCode m_PageUp = KeyCode::W;
        KeyCode m_PageDown = KeyCode::S;
        std::function<void(const std::string&)> m_keyboardAction;
        std::optional<OnScreenKeyboard> m_keyboard;
        bool m_commandShow = false;
        std::string m_commandString;
        int m_nFontSize = 12;
        int m_nDrawCount = 2;
        float m_moveMul = 2.0f;
        float m_moveAcc = 0.0f;
        eTouchState m_track = eTouchState::Ready;
        int m_lastTouchCount = 0;

        // Host-fed screen and input (what the engine would report).
        int screenWidth = 1280;
        int screenHeight = 720;
        float screenDpi = 160.0f;
        // The device is a phone: the keyboard button opens the platform keyboard.
        bool onScreenKeyboardPlatform = false;
        std::vector<KeyCode> keysHeld;
        std::vector<KeyCode> keysDownThisFrame;
        int touchCount = 0;
        float touchDeltaY = 0.0f;
        std::optional<std::pair<float, float>> pendingClick;
        LogConsoleView lastView;
        // The last write to the log file failed and was reported; cleared by
        // a write that succeeds and by `SetFile`.
        bool logFileFailing = false;
    };

    // ---- Entry points -------------------------------------------------
    static void Log(std::string_view text);
    template <class... A>
    static void DSC(const A&... values) {
        WriteValues(strDSC, EngineLogType::LOG, true, LogValues(values...));
    }
    template <class... A>
    static void WRN(const A&... values) {
        if (DebugLogLevel.load() >= 2) return;
        WriteValues(strWRN, EngineLogType::WRN, true, LogValues(values...));
    }
    template <class... A>
    static void ERR(const A&... values) {
        if (DebugLogLevel.load() >= 3) return;
        WriteValues(strERR, EngineLogType::ERR, true, LogValues(values...));
    }
    // As ERR without the level gate and without the engine sink.
    template <class... A>
    static void ERR_NoEngine(const A&... values) {
        WriteValues(strERR, EngineLogType::ERR, false, LogValues(values...));
    }
    // Two entries (message, then stack trace) to console and file, then the
    // exception to the engine's exception log.
    static void EXP(const std::exception& e, std::string_view stackTrace = {});
    static void ZRK(LogLevel level, std::string_view text);
    static void NET(NetLogLevel level, std::string_view text);

    // True for entries tagged "[DSC]", "[ERR]", "[WRN]" or "[EXP]".
    static bool IsCLog(std::string_view message);

    // ---- Entry building -----------------------------------------------
    static std::string GetPrefixTime();
    // Single-text entry: indentation only when `m_optionPrefixIndent`.
    static std::string GetStringBuilder(std::string_view prefix, std::string_view text);
    // Argument-list entry: always indented.
    static std::string GetStringBuilder(std::string_view prefix, const LogValues& values);
    static void SetArgs(std::string& builder, const LogValues& values);

    // ---- Indentation (locked) -----------------------------------------
    static void setIndentUnit(int size);
    static void addIndent();
    static void subIndent();
    static void resetIndent();
    // The value lists are accepted for the caller's readability and never written.
    template <class... A>
    static void addIndentSign(const A&...) {
        AddIndentSignImpl();
    }
    template <class... A>
    static void subIndentSign(const A&...) {
        SubIndentSignImpl();
    }
    template <class... A>
    static void addIndentHide(const A&...) {
        AddIndentHideImpl();
    }

    // ---- Engine buffer ------------------------------------------------
    static void EngineLogBufferOn(bool enable);
    static void EngineLogBufferClear();

    // ---- Console settings ---------------------------------------------
    static void SetFile(std::string path);
    static void SetAutoScroll(bool enable);
    static void SetMarginPixel(int left, int right, int top, int bottom);
    // Margins in inches of the screen density.
    static void SetMarginDPI(float left, float right, float top, float bottom);
    static void SetFontSize(int size);
    // Font size = density / ratio; a ratio that is not positive is ignored.
    static void SetFontSizeDPI(float ratio);
    static void SetTouchScroll(float mul);
    static void SetKeyboardHandler(std::function<void(const std::string&)> handler);

    // ---- Console navigation -------------------------------------------
    static bool PageLast();
    static bool PageUp();
    static bool PageDown();
    static bool LineUp();
    static bool LineDown();
    static void Clear();
    static void DarkBack();
    static void LightBack();
    static void CallKeyboardHandler(const std::string& input);

    // ---- Console rectangles -------------------------------------------
    static LogConsoleRect SetConsoleSizeA(int screenW, int screenH, int gapW, int gapH);
    static LogConsoleRect SetConsoleSizeB(int x, int y, int w, int h);
    static LogConsoleRect SetConsoleSizeC(int left, int right, int top, int bottom);

    // ---- Touch --------------------------------------------------------
    // One-finger drag scrolls by whole lines; true when a line step was taken.
    static bool TouchScrollCheck();
    // Three-finger tap: true once per gesture, when the fingers lift.
    static bool CheckTouchTrigger();

    // ---- Host hooks ---------------------------------------------------
    // Per-frame step: toggle key, scroll keys, touch scroll, finished keyboard.
    // Consumes this frame's key presses and touch movement.
    static void Update();
    // Drawing step: lays out the console and runs at most one clicked button.
    // Returns what is on screen (also kept as `LastView()`).
    static LogConsoleView OnGUI();
    static LogConsoleView LastView();

    // ---- Host input (what the engine's input and screen would report) --
    static void SetScreen(int width, int height, float dpi);
    static void SetOnScreenKeyboardPlatform(bool phone);
    static void OnKeyDown(KeyCode key);
    static void OnKeyUp(KeyCode key);
    // Current touch count and the vertical movement of the touch since the
    // last frame, in pixels, positive upwards.
    static void SetTouches(int count, float deltaY = 0.0f);
    // A click in screen pixels (origin top left); the next drawing pass consumes it.
    static void OnClick(float x, float y);
    // Typing into the command field while it is shown (replaces its content).
    static void SetCommandText(std::string text);
    // What the open on-screen keyboard reports; ignored when none is open.
    static void KeyboardInput(std::string text, bool done);

    // ---- Inspection ---------------------------------------------------
    static StateData State();
    // Restores every setting and all state to the defaults.
    static void ResetForTests();

private:
    static void WriteValues(std::string_view tag, EngineLogType severity, bool toEngine, const LogValues& values);
    static void AddIndentSignImpl();
    static void SubIndentSignImpl();
    static void AddIndentHideImpl();
};

}  // namespace tavor
