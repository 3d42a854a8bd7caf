#pragma once
// Tap scripts: what the client host's player (TapPlayer.h) does, screen by
// screen. A script is a text file of lines; each line starts with its
// keyword, so a new kind of step is a new keyword.
//
//   # A comment runs to the end of the line (outside quotes).
//   screen PopupUserAgreement [optional] [within S]
//       A popup, by its class name as the popup stack names it, up on top
//       of the stack and idle. Opens a block: the lines after it, up to the
//       next screen or scene line, are the steps taken on it.
//   scene LobbyScene [optional] [within S]
//       A scene, loaded. Opens a block likewise; a scene line without steps
//       is a wait for the scene.
//       optional   the screen may not show: it is passed over when a later
//                  screen shows first, or when its wait ends.
//       within S   its wait, in seconds of game time (default 60), counted
//                  from the end of the block before it.
//   tap NAME       tap the button or toggle named NAME in the screen's tree
//                  (the name of its object; "Content/en-US" is a path from
//                  the screen's root).
//   pick ROW       tap the list row named ROW; "pick game-language" picks
//                  the row of the current game language.
//   type NAME TEXT type TEXT into the input field named NAME (over what it
//                  held) and leave it.
//   back           press the back key.
//   wait S         wait S seconds of game time.
//   wait log TEXT [within S]
//                  wait until a log line holds TEXT (default within 60).
//
// Words are separated by blanks and indentation is free. A name or text
// with blanks, '#' or '"' goes in double quotes, with \" and \\ inside
// (a quoted "game-language" is a row of that name). Steps before the first
// screen or scene line need no screen (only back and wait can be there).
// Seconds are numbers above 0 and at most kMaxSeconds.
//
// Threading: none; plain values and functions.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Result.h"

namespace tavor {

struct TapStep {
    enum class Kind { Tap, Pick, Type, Back, Wait, WaitLog };

    Kind kind = Kind::Back;
    // Tap: the button; Pick: the row; Type: the field; WaitLog: the text.
    std::string name;
    // Type: what is typed.
    std::string text;
    // Pick: the row is the current game language (`name` is empty).
    bool gameLanguage = false;
    // Wait: its length; WaitLog: its limit.
    double seconds = 0;
    int line = 0;

    // The step as a script line would give it ("tap Agree", "wait 2").
    std::string Describe() const;
};

struct TapBlock {
    // None: the steps before the first screen or scene line.
    enum class Kind { None, Popup, Scene };

    Kind kind = Kind::None;
    std::string name;
    bool optional = false;
    double within = 0;
    int line = 0;
    std::vector<TapStep> steps;

    // The screen's name ("PopupMsgBox", "LobbyScene"), "the start" for
    // none. Never the script's "scene LobbyScene", which is the host's log
    // line for the scene.
    std::string Describe() const;
};

struct TapScript {
    static constexpr double kDefaultWithin = 60;
    static constexpr double kMaxSeconds = 86'400;
    static constexpr std::size_t kMaxBytes = std::size_t{1} << 20;

    // The file as errors and log lines name it.
    std::string file;
    std::vector<TapBlock> blocks;

    // "login.taps:12".
    std::string Where(int line) const { return file + ":" + std::to_string(line); }
};

// The script in `text`; an error reads "FILE:LINE: what is wrong".
Result<TapScript> ParseTapScript(std::string_view text, std::string file);
// The script in a regular file of at most kMaxBytes (nothing else is
// opened, so a pipe cannot hold the caller up).
Result<TapScript> ReadTapScript(const std::filesystem::path& path);

}  // namespace tavor
