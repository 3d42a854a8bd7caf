#pragma once
// The logger console's command interpreter, shaped as a keyboard handler:
// `CLog::SetKeyboardHandler(&CLogWrapper::OnKeyboard)`.
//
// Commands (first word compared ignoring case):
//   log 1 | log 0      switch the console, file and engine sinks all on or off
//   logfile 1 | 0      switch the file sink
// Anything else, and the two button labels, are ignored.
//
// Threading: call on the main thread (it runs from the console's handler).
#include <string>
#include <string_view>
#include <vector>

namespace tavor {

class CLogWrapper {
public:
    static void OnKeyboard(const std::string& input);

    // Words split at blanks, line feeds, carriage returns and tabs; empty
    // words are dropped.
    static std::vector<std::string_view> SplitWords(std::string_view input);
};

}  // namespace tavor
