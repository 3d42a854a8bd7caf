#pragma once
// The log console's command interpreter, shaped as its keyboard handler:
// `CLogWrapper::Attach(console)`.
//
// Commands (first word compared ignoring case):
//   log 1 | log 0      switch the console, file and engine sinks all on or off
//   logfile 1 | 0      switch the file sink
// Anything else, and the console's two button labels, are ignored.
//
// Threading: call on the main thread (it runs from the console's handler).
#include <string>
#include <string_view>
#include <vector>

namespace tavor {

class LogConsole;

class CLogWrapper {
public:
    // Runs one command typed into `console` (or sent by its buttons).
    static void OnKeyboard(const LogConsole& console, const std::string& input);
    // Makes `OnKeyboard` the console's keyboard handler, for the console's lifetime.
    static void Attach(LogConsole& console);

    // Words split at blanks, line feeds, carriage returns and tabs; empty
    // words are dropped.
    static std::vector<std::string_view> SplitWords(std::string_view input);
};

}  // namespace tavor
