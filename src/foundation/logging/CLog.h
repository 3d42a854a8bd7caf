#pragma once
// The process-wide logger: levelled entry points that prefix each entry with a
// tag, the local time ("[mm.ss.hh]") and the indentation, and write it to up to
// three sinks: the engine's log output, an in-memory list of entries that an
// on-screen console shows (ui/LogConsole.h) and an append-only text file.
// Every sink starts switched off. A log file that cannot be written is
// reported (engine exception log and console sink) when the first write fails,
// not again until a write has succeeded; every entry still tries.
//
// Threading: the entry points (Log, DSC, WRN, ERR, ERR_NoEngine, EXP, ZRK, NET),
// the indentation operations and the console sink's reader may be called from
// any thread. Each takes the one process-wide logger lock (the entry points
// after their level gate) and holds it for the whole entry, file write
// included. Values are rendered to text before the lock is taken, so a value
// whose text conversion logs does not deadlock. Nothing here calls back.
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
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/logging/RealtimeLogLevels.h"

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

    static constexpr std::string_view strLOG = "[LOG]";
    static constexpr std::string_view strDSC = "[DSC]";
    static constexpr std::string_view strWRN = "[WRN]";
    static constexpr std::string_view strERR = "[ERR]";
    static constexpr std::string_view strEXP = "[EXP]";
    static constexpr std::string_view strZRK = "[ZRK]";
    static constexpr std::string_view strNET = "[NET]";

    // Public settings; a host may change them at any time. They are atomics
    // because entries come from any thread.
    // Level gate (an `EngineLogType` value): `Log` passes below 1, `WRN`
    // below 2, `ERR` below 3; the other entry points ignore it.
    static inline std::atomic<int> DebugLogLevel{0};
    static inline std::atomic<bool> m_optionPrefixType{true};
    // Indentation in single-text entries; argument-list entries always carry it.
    static inline std::atomic<bool> m_optionPrefixIndent{true};
    static inline std::atomic<bool> m_optionPrefixTime{true};
    // The console sink: entries kept in memory for a console to show.
    static inline std::atomic<bool> m_optionLogConsole{false};
    static inline std::atomic<bool> m_optionLogFile{false};
    static inline std::atomic<bool> m_optionLogEngine{false};
    static inline std::atomic<bool> m_optionLogEngineBuffering{true};

    // The logger's internal state; `State()` returns a copy.
    struct StateData {
        std::string m_strLogFile;
        std::string m_strIndent;
        int m_indentLength = 0;
        int m_indentUnit = 4;
        std::string m_newLine = "\r\n";
        // The console sink's entries, oldest first; the oldest is entry
        // number `m_listLogFirst` (see `ReadConsoleEntries`).
        std::deque<std::string> m_listLog;
        std::uint64_t m_listLogFirst = 0;
        int m_lineMaxSave = 2048;
        bool m_engineLogBufferOn = false;
        std::string m_engineLogBuffer;
        EngineLogType m_engineLogBufferType = EngineLogType::LOG;
        bool m_logHide = false;
        int m_logHideIndent = -1;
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

    // ---- File sink ----------------------------------------------------
    static void SetFile(std::string path);

    // ---- Console sink, as a console reads it ----------------------------
    // The sink numbers its entries in arrival order over the whole run, from
    // 0; a number is never reused, not even after `Clear` or `ResetForTests`,
    // so a reader can tell from two snapshots how many entries arrived and how
    // many of the oldest were dropped (past `m_lineMaxSave`) in between.
    struct ConsoleEntries {
        std::uint64_t first = 0;  // number of the oldest entry kept
        std::uint64_t end = 0;    // one past the number of the newest entry
        // The entries asked for that are still kept, oldest first; each ends
        // with `m_newLine`.
        std::vector<std::string> lines;
    };
    // Thread-safe: under the logger lock, a snapshot of the numbering and up to
    // `maxCount` entries from number `from` on (from the oldest kept one when
    // `from` names a dropped entry).
    static ConsoleEntries ReadConsoleEntries(std::uint64_t from = 0, std::size_t maxCount = 0);
    // Drops every entry the console sink holds (locked).
    static void ClearConsoleEntries();

    // ---- Inspection ---------------------------------------------------
    static StateData State();
    // Restores every setting and all state to the defaults; the console sink's
    // numbering carries on.
    static void ResetForTests();

private:
    static void WriteValues(std::string_view tag, EngineLogType severity, bool toEngine, const LogValues& values);
    static void AddIndentSignImpl();
    static void SubIndentSignImpl();
    static void AddIndentHideImpl();
};

}  // namespace tavor
