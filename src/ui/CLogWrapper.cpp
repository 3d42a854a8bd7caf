/*
 * Turns input from the log console into changes of the CLog switches. Attach installs OnKeyboard,
 * which splits the input and acts only when the second word is a valid 0 or 1; further words are
 * ignored. The words are views into the input and must not outlive it.
 */
#include "ui/CLogWrapper.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include "foundation/logging/CLog.h"
#include "ui/LogConsole.h"
#include "ui/util/TextCompare.h"

namespace tavor {

namespace {

// A whole word read as a decimal integer with an optional sign.
std::optional<long long> ParseInteger(std::string_view word) {
    bool negative = false;
    if (!word.empty() && (word.front() == '+' || word.front() == '-')) {
        negative = word.front() == '-';
        word.remove_prefix(1);
    }
    // from_chars takes no sign of its own here, so "+-1" and "--1" fail.
    if (word.empty() || word.front() == '+' || word.front() == '-') return std::nullopt;
    unsigned long long value = 0;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The end check refuses trailing characters, so "1x" fails. The limit of 2^62 keeps the value
    // inside long long, so the cast and the negation cannot overflow.
    if (ec != std::errc() || ptr != word.data() + word.size() || value > (1ULL << 62)) return std::nullopt;
    const auto n = static_cast<long long>(value);
    return negative ? -n : n;
}

// 1 → true, 0 → false, anything else → none.
std::optional<bool> ParseSwitch(std::string_view word) {
    // The number counts, not its spelling: "+1" and "01" switch on, "-0" switches off.
    auto n = ParseInteger(word);
    if (!n || (*n != 0 && *n != 1)) return std::nullopt;
    return *n == 1;
}

}  // namespace

std::vector<std::string_view> CLogWrapper::SplitWords(std::string_view input) {
    std::vector<std::string_view> words;
    constexpr std::string_view kSeparators = " \n\r\t";
    size_t pos = 0;
    while (pos < input.size()) {
        const size_t start = input.find_first_not_of(kSeparators, pos);
        if (start == std::string_view::npos) break;
        // The last word has no separator behind it, so npos is cut down to the input's length. For
        // "log 1" the words span 0 to 3 and 4 to 5.
        const size_t end = std::min(input.find_first_of(kSeparators, start), input.size());
        words.push_back(input.substr(start, end - start));
        pos = end;
    }
    return words;
}

void CLogWrapper::Attach(LogConsole& console) {
    // The handler lives in the console, so the console outlives every call.
    console.SetKeyboardHandler([&console](const std::string& input) { OnKeyboard(console, input); });
}

void CLogWrapper::OnKeyboard(const LogConsole& console, const std::string& input) {
    // Compares the whole input before splitting, so a button label does nothing even if it reads
    // like a command.
    if (EqualsIgnoreCase(input, console.m_buttonAname) || EqualsIgnoreCase(input, console.m_buttonBname)) return;
    const auto words = SplitWords(input);
    if (words.empty()) return;
    const std::string_view command = words[0];
    const std::optional<bool> on = words.size() > 1 ? ParseSwitch(words[1]) : std::nullopt;
    if (!on) return;
    if (EqualsIgnoreCase(command, "log")) {
        CLog::m_optionLogConsole = *on;
        CLog::m_optionLogFile = *on;
        CLog::m_optionLogEngine = *on;
    } else if (EqualsIgnoreCase(command, "logfile")) {
        // The other sinks keep their state: "log 1" followed by "logfile 0" leaves the console and
        // engine sinks on.
        CLog::m_optionLogFile = *on;
    }
}

}  // namespace tavor
