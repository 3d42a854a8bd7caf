#pragma once
// The engine's log output: plain, warning, error and exception entries.
//
// Threading: every entry point may be called from any thread; entries are
// appended under one lock. Tests read what was written through `Entries()`.
// Entries live in slots that `Clear()` keeps: a later entry reuses a slot's
// text buffer, so a log drained every frame writes without the heap once its
// slots have grown to the longest lines.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tavor::engine {

enum class LogKind { Log, Warning, Error, Exception };

struct LogEntry {
    LogKind kind;
    std::string text;
};

class Debug {
public:
    static void Log(std::string_view text) { Write(LogKind::Log, text); }
    static void LogWarning(std::string_view text) { Write(LogKind::Warning, text); }
    static void LogError(std::string_view text) { Write(LogKind::Error, text); }
    static void LogException(std::string_view text) { Write(LogKind::Exception, text); }

    static void Write(LogKind kind, std::string_view text);
    // A copy of everything written since the last `Clear()`.
    static std::vector<LogEntry> Entries();
    static void Clear();
    // When on (the default is off), entries are also printed to stderr.
    static void SetEcho(bool on);

private:
    static std::mutex& Lock();
    struct Slots;
    static Slots& Store();
    static bool& Echo();
};

}  // namespace tavor::engine
