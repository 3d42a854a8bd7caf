/*
 * Stores log entries in reusable slots behind one mutex and can echo them to stderr. The mutex,
 * the slots and the echo flag are function-local statics, made on first use, so logging also works
 * while other files' statics are being set up.
 */
#include "engine/Debug.h"

#include <cstdio>

namespace tavor::engine {

std::mutex& Debug::Lock() {
    static std::mutex m;
    return m;
}

// The first `used` slots hold the entries; the rest keep their buffers for
// the next ones.
struct Debug::Slots {
    // Made up front, each with room for a usual line.
    static constexpr std::size_t kReserved = 256;
    static constexpr std::size_t kLineReserve = 96;

    Slots() : slots(kReserved) {
        for (LogEntry& e : slots) e.text.reserve(kLineReserve);
    }
    std::vector<LogEntry> slots;
    std::size_t used = 0;
};

Debug::Slots& Debug::Store() {
    static Slots store;
    return store;
}

bool& Debug::Echo() {
    static bool echo = false;
    return echo;
}

void Debug::Write(LogKind kind, std::string_view text) {
    std::lock_guard<std::mutex> g(Lock());
    Slots& store = Store();
    if (store.used < store.slots.size()) {
        LogEntry& slot = store.slots[store.used];
        slot.kind = kind;
        // `assign` writes into the slot's existing buffer, which spares an allocation when the
        // text fits.
        slot.text.assign(text);
    } else {
        store.slots.push_back(LogEntry{kind, std::string(text)});
    }
    ++store.used;
    if (Echo()) {
        // Indexed by `LogKind`: `Error` has the value 2 and picks "error: ".
        static const char* const kNames[] = {"", "warning: ", "error: ", "exception: "};
        std::fprintf(stderr, "%s%.*s\n", kNames[static_cast<int>(kind)], static_cast<int>(text.size()), text.data());
    }
}

std::vector<LogEntry> Debug::Entries() {
    std::lock_guard<std::mutex> g(Lock());
    const Slots& store = Store();
    // Slots past `used` still hold old text and are left out: after three writes, a `Clear` and
    // one write, one entry is returned.
    return {store.slots.begin(), store.slots.begin() + static_cast<std::ptrdiff_t>(store.used)};
}

void Debug::Clear() {
    std::lock_guard<std::mutex> g(Lock());
    Store().used = 0;
}

void Debug::SetEcho(bool on) {
    std::lock_guard<std::mutex> g(Lock());
    Echo() = on;
}

}  // namespace tavor::engine
