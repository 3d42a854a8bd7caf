// Sections: state and lock; entry building; sinks; entry points; indentation;
// engine buffer; file sink; console sink reader; inspection.
#include "foundation/logging/CLog.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <system_error>

#include "engine/Debug.h"
#include "platform/WallClock.h"

namespace tavor {

namespace {

using EngineLogType = CLog::EngineLogType;

// ---- State and lock -------------------------------------------------------

// Function-local so the logger works from any static initialiser.
std::mutex& Lock() {
    // Not recursive: code that holds this lock must use the Locked helpers, because a public entry
    // point that locks again would deadlock.
    static std::mutex m;
    return m;
}

CLog::StateData& LogState() {
    static CLog::StateData s;
    return s;
}

// ---- Entry building (callers hold the lock) --------------------------------

std::string BuildEntryLocked(std::string_view tag, std::string_view message, bool indent) {
    std::string out;
    // The 10 is the length of the time prefix, as in "[12.34.32]", so an entry is normally built
    // with a single allocation.
    out.reserve(tag.size() + 10 + LogState().m_strIndent.size() + message.size() + 2);
    if (CLog::m_optionPrefixType.load()) out += tag;
    if (CLog::m_optionPrefixTime.load()) out += CLog::GetPrefixTime();
    if (indent) out += LogState().m_strIndent;
    out += message;
    return out;
}

// The indent text is cached so that entries needn't rebuild it; every change of m_indentLength has
// to be followed by this call.
void RebuildIndentLocked() {
    auto& s = LogState();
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
    auto& s = LogState();
    if (!CLog::m_optionLogEngine.load() || s.m_logHide) return;
    if (!s.m_engineLogBufferOn) {
        EngineWrite(severity, entry);
        return;
    }
    s.m_engineLogBuffer += entry;
    s.m_engineLogBuffer += s.m_newLine;
    // The buffer is later written as one engine entry, so it keeps the highest severity collected:
    // LOG, WRN, LOG goes out as a warning. This relies on the enum values rising with severity.
    if (static_cast<int>(severity) > static_cast<int>(s.m_engineLogBufferType)) s.m_engineLogBufferType = severity;
}

// Unlike an ordinary entry, an exception reaches the engine at once even while buffering is on;
// the buffer gets a copy so that the text also appears among the lines collected around it.
void EngineExceptionStepLocked(const std::string& fullText) {
    auto& s = LogState();
    if (!CLog::m_optionLogEngine.load() || s.m_logHide) return;
    if (s.m_engineLogBufferOn) {
        s.m_engineLogBuffer += fullText;
        s.m_engineLogBuffer += s.m_newLine;
        s.m_engineLogBufferType = EngineLogType::ERR;
    }
    engine::Debug::LogException(fullText);
}

// Keeps at most `m_lineMaxSave` entries, dropping the oldest; where a console
// shows them is the console's business (it follows the numbering).
void ConsoleSinkLocked(const std::string& text) {
    auto& s = LogState();
    if (!CLog::m_optionLogConsole.load() || s.m_logHide) return;
    s.m_listLog.push_back(text);
    // One entry is added per call, so dropping one is enough to hold the limit. The first number
    // moves along with the drop, so the remaining entries keep their numbers: with 2048 kept from
    // number 0, the next entry drops number 0 and the list starts at 1.
    if (static_cast<int>(s.m_listLog.size()) > s.m_lineMaxSave) {
        s.m_listLog.pop_front();
        ++s.m_listLogFirst;
    }
}

void FileSinkLocked(const std::string& text) {
    auto& s = LogState();
    if (!CLog::m_optionLogFile.load() || s.m_logHide || s.m_strLogFile.empty()) return;
    // Opened and closed per entry so nothing is lost if the process ends.
    errno = 0;
    // Binary mode keeps the "\r\n" already in the text from being translated again on platforms
    // that convert line ends.
    std::ofstream f(s.m_strLogFile, std::ios::binary | std::ios::app);
    bool ok = f.is_open();
    if (ok) {
        f.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closing flushes the stream's buffer, so a write that fails only at that point, such as
        // on a full disk, is still seen by the check below.
        f.close();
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
    if (errno != 0) failure += ": " + std::generic_category().message(errno);
    // The report goes straight to the engine and console sinks; sending it through
    // ConsoleAndFileLocked would lead back into this function.
    EngineExceptionStepLocked(failure);
    ConsoleSinkLocked(BuildEntryLocked(CLog::strEXP, failure, CLog::m_optionPrefixIndent.load()) + s.m_newLine);
}

void ConsoleAndFileLocked(const std::string& entry) {
    const std::string text = entry + LogState().m_newLine;
    ConsoleSinkLocked(text);
    FileSinkLocked(text);
}

void WriteLocked(std::string_view tag, std::string_view message, bool indent, EngineLogType severity, bool toEngine) {
    const std::string entry = BuildEntryLocked(tag, message, indent);
    if (toEngine) EngineSinkLocked(entry, severity);
    ConsoleAndFileLocked(entry);
}

void EngineLogBufferOnLocked(bool enable) {
    auto& s = LogState();
    if (enable) {
        s.m_engineLogBufferOn = true;
        return;
    }
    s.m_engineLogBufferOn = false;
    if (!s.m_engineLogBuffer.empty()) {
        std::string text;
        // The swap takes the text and leaves the buffer empty, so the collected lines are dropped
        // even when the engine sink has been switched off in the meantime.
        text.swap(s.m_engineLogBuffer);
        // The buffered lines already passed the hide check when collected, so a
        // flush inside a hidden region must not drop them.
        if (CLog::m_optionLogEngine.load()) EngineWrite(s.m_engineLogBufferType, text);
    }
    s.m_engineLogBufferType = EngineLogType::LOG;
}

}  // namespace

// ---- Entry building ---------------------------------------------------------

std::string CLog::GetPrefixTime() {
    // Takes no lock, which lets BuildEntryLocked call it while the logger lock is held.
    auto& clock = platform::WallClock();
    const auto now = clock.Now();
    const std::int64_t ms = std::chrono::floor<std::chrono::milliseconds>(now.time_since_epoch()).count() +
                            static_cast<std::int64_t>(clock.LocalOffsetSeconds()) * 1000;
    std::int64_t ofHour = ms % 3600000;
    // The remainder is negative for times before the epoch: -1 ms becomes 3599999 and prints as
    // "[59.59.99]".
    if (ofHour < 0) ofHour += 3600000;
    const int minutes = static_cast<int>(ofHour / 60000);
    const int seconds = static_cast<int>(ofHour / 1000 % 60);
    // Truncated, not rounded, so the value stays within 0 to 99. For example, 754321 ms into the
    // hour gives "[12.34.32]".
    const int hundredths = static_cast<int>(ofHour % 1000 / 10);
    char buf[16];
    std::snprintf(buf, sizeof buf, "[%02d.%02d.%02d]", minutes, seconds, hundredths);
    return buf;
}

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
    // aren't recognised.
    return message.starts_with(strDSC) || message.starts_with(strERR) || message.starts_with(strWRN) ||
           message.starts_with(strEXP);
}

// ---- Entry points -----------------------------------------------------------

void CLog::Log(std::string_view text) {
    if (DebugLogLevel.load() >= 1) return;
    std::lock_guard<std::mutex> g(Lock());
    WriteLocked(strLOG, text, m_optionPrefixIndent.load(), EngineLogType::LOG, true);
}

// The values arrive already rendered, so no caller's text conversion runs under the lock.
// Indentation is always on here, whatever m_optionPrefixIndent says.
void CLog::WriteValues(std::string_view tag, EngineLogType severity, bool toEngine, const LogValues& values) {
    std::lock_guard<std::mutex> g(Lock());
    WriteLocked(tag, values.Text(), true, severity, toEngine);
}

void CLog::EXP(const std::exception& e, std::string_view stackTrace) {
    const std::string message = e.what();
    std::lock_guard<std::mutex> g(Lock());
    const bool indent = m_optionPrefixIndent.load();
    ConsoleAndFileLocked(BuildEntryLocked(strEXP, message, indent));
    // Written even when the stack trace is empty, which leaves an entry of prefixes only; the
    // engine text below omits an empty trace.
    ConsoleAndFileLocked(BuildEntryLocked(strEXP, stackTrace, indent));
    std::string full = message;
    if (!stackTrace.empty()) {
        full += LogState().m_newLine;
        full += stackTrace;
    }
    EngineExceptionStepLocked(full);
}

void CLog::ZRK(LogLevel level, std::string_view text) {
    // The level is turned into text before the lock is taken, and DebugLogLevel isn't consulted.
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
    // Applies to later steps only; the current length stays as it is. A negative size becomes 0,
    // which makes addIndent and subIndent leave the length unchanged.
    LogState().m_indentUnit = std::max(0, size);
}

void CLog::addIndent() {
    std::lock_guard<std::mutex> g(Lock());
    auto& s = LogState();
    s.m_indentLength += s.m_indentUnit;
    RebuildIndentLocked();
}

void CLog::subIndent() {
    std::lock_guard<std::mutex> g(Lock());
    auto& s = LogState();
    // Stops at 0, so surplus calls do no harm: length 2 with unit 4 gives 0, not -2.
    s.m_indentLength = std::max(0, s.m_indentLength - s.m_indentUnit);
    RebuildIndentLocked();
}

void CLog::resetIndent() {
    std::lock_guard<std::mutex> g(Lock());
    // Ends an open buffered block first, so its lines are written out rather than held after the
    // indentation is gone.
    if (m_optionLogEngineBuffering.load()) EngineLogBufferOnLocked(false);
    LogState().m_indentLength = 0;
    RebuildIndentLocked();
}

void CLog::AddIndentSignImpl() {
    std::lock_guard<std::mutex> g(Lock());
    // Only an outermost block starts buffering, so this has to run before the block's addIndent;
    // nested blocks join the buffer already open.
    if (LogState().m_indentLength == 0 && m_optionLogEngineBuffering.load()) EngineLogBufferOnLocked(true);
}

void CLog::SubIndentSignImpl() {
    std::lock_guard<std::mutex> g(Lock());
    auto& s = LogState();
    // Mirrors AddIndentSignImpl: called after subIndent, it sees length 0 only when the outermost
    // block closes, and then writes the whole block to the engine.
    if (s.m_indentLength == 0 && m_optionLogEngineBuffering.load()) EngineLogBufferOnLocked(false);
    // Hiding ends at the level where it began. With no hidden region the stored level is -1, which
    // never equals a length, since lengths don't go below 0.
    if (s.m_logHideIndent == s.m_indentLength) {
        s.m_logHide = false;
        s.m_logHideIndent = -1;
    }
}

void CLog::AddIndentHideImpl() {
    std::lock_guard<std::mutex> g(Lock());
    auto& s = LogState();
    // An inner request is ignored, so the outer region's level is kept and closing the inner block
    // can't end the hiding early.
    if (s.m_logHide) return;
    s.m_logHideIndent = s.m_indentLength;
    s.m_logHide = true;
}

// ---- Engine buffer ----------------------------------------------------------

void CLog::EngineLogBufferOn(bool enable) {
    std::lock_guard<std::mutex> g(Lock());
    EngineLogBufferOnLocked(enable);
}

// Discards the collected text without writing it; whether buffering is on doesn't change.
void CLog::EngineLogBufferClear() {
    std::lock_guard<std::mutex> g(Lock());
    LogState().m_engineLogBuffer.clear();
    LogState().m_engineLogBufferType = EngineLogType::LOG;
}

// ---- File sink --------------------------------------------------------------

void CLog::SetFile(std::string path) {
    std::lock_guard<std::mutex> g(Lock());
    LogState().m_strLogFile = std::move(path);
    // The new path starts with a clear record, so its first failure is reported even if the
    // previous file was failing. An empty path stops file output.
    LogState().logFileFailing = false;
}

// ---- Console sink reader ------------------------------------------------------

CLog::ConsoleEntries CLog::ReadConsoleEntries(std::uint64_t from, std::size_t maxCount) {
    std::lock_guard<std::mutex> g(Lock());
    const auto& s = LogState();
    ConsoleEntries out;
    out.first = s.m_listLogFirst;
    out.end = s.m_listLogFirst + s.m_listLog.size();
    const std::uint64_t begin = std::max(from, out.first);
    // The numbering is already filled in, so a maxCount of 0 serves as a cheap query for it, and a
    // reader that is up to date gets no lines.
    if (begin >= out.end || maxCount == 0) return out;
    // Turns an entry number into a position in the list. With entries 100 to 149 kept, from 120
    // and maxCount 10 skip 20 and return 120 to 129; from 0 starts at 100.
    const auto skip = static_cast<std::size_t>(begin - out.first);
    const std::size_t count = std::min<std::uint64_t>(maxCount, out.end - begin);
    out.lines.assign(s.m_listLog.begin() + static_cast<std::ptrdiff_t>(skip),
                     s.m_listLog.begin() + static_cast<std::ptrdiff_t>(skip + count));
    return out;
}

void CLog::ClearConsoleEntries() {
    std::lock_guard<std::mutex> g(Lock());
    auto& s = LogState();
    // Moves the first number past the dropped entries before they are cleared; the end number
    // stays the same, so readers see a drop and not a restart.
    s.m_listLogFirst += s.m_listLog.size();
    s.m_listLog.clear();
}

// ---- Inspection -------------------------------------------------------------

CLog::StateData CLog::State() {
    // The copy is made under the lock and includes every kept console entry, so it is consistent
    // but can be large.
    std::lock_guard<std::mutex> g(Lock());
    return LogState();
}

void CLog::ResetForTests() {
    std::lock_guard<std::mutex> g(Lock());
    // Must be read before the state is overwritten. With 5 entries kept from number 10, numbering
    // resumes at 15.
    const std::uint64_t next = LogState().m_listLogFirst + LogState().m_listLog.size();
    LogState() = StateData{};
    LogState().m_listLogFirst = next;
    // These settings live outside StateData, so each is reset by hand; the values have to match
    // the initialisers in the class.
    DebugLogLevel = 0;
    m_optionPrefixType = true;
    m_optionPrefixIndent = true;
    m_optionPrefixTime = true;
    m_optionLogConsole = false;
    m_optionLogFile = false;
    m_optionLogEngine = false;
    m_optionLogEngineBuffering = true;
}

}  // namespace tavor
