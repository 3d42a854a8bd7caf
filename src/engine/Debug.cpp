#include "engine/Debug.h"

#include <cstdio>

namespace tavor::engine {

std::mutex& Debug::Lock() {
    static std::mutex m;
    return m;
}

std::vector<LogEntry>& Debug::Store() {
    static std::vector<LogEntry> entries;
    return entries;
}

bool& Debug::Echo() {
    static bool echo = false;
    return echo;
}

void Debug::Write(LogKind kind, std::string_view text) {
    std::lock_guard<std::mutex> g(Lock());
    Store().push_back(LogEntry{kind, std::string(text)});
    if (Echo()) {
        static const char* const kNames[] = {"", "warning: ", "error: ", "exception: "};
        std::fprintf(stderr, "%s%.*s\n", kNames[static_cast<int>(kind)], static_cast<int>(text.size()), text.data());
    }
}

std::vector<LogEntry> Debug::Entries() {
    std::lock_guard<std::mutex> g(Lock());
    return Store();
}

void Debug::Clear() {
    std::lock_guard<std::mutex> g(Lock());
    Store().clear();
}

void Debug::SetEcho(bool on) {
    std::lock_guard<std::mutex> g(Lock());
    Echo() = on;
}

}  // namespace tavor::engine
