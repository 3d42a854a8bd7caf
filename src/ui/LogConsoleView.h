#pragma once
// What the log console (LogConsole.h) shows after one drawing pass: the
// console is drawn headless, so these values are what a player would see
// (boxes, the visible text, the button column, the command field).
#include <string>
#include <vector>

namespace tavor {

struct LogConsoleRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    // Screen coordinates, origin top left, y growing downwards.
    bool Contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    bool operator==(const LogConsoleRect&) const = default;
};

struct LogConsoleButton {
    int row = 0;
    std::string label;
    LogConsoleRect rect;
};

struct LogConsoleView {
    // False when the console is hidden; every other field is then empty.
    bool shown = false;
    LogConsoleRect area;
    int fontSize = 0;
    float lineHeight = 0;
    // Empty translucent boxes drawn under the text (the background darkness).
    int backgroundBoxes = 0;
    // Concatenated visible entries; each entry keeps its own line end.
    std::string text;
    std::vector<LogConsoleButton> buttons;
    bool commandFieldShown = false;
    std::string commandFieldName;
    LogConsoleRect commandFieldRect;
    std::string commandText;
    bool commandFieldFocused = false;
    // The platform's on-screen keyboard is open.
    bool keyboardOpen = false;
};

}  // namespace tavor
