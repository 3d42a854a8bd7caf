#pragma once
// The tavor-play command line, apart from the process so tests can drive it:
// arguments (without the program name) in, the played stage on `out`,
// messages on `err`, the exit status back: 0 when the stage was played
// (whatever its outcome), 1 on bad input (a file that cannot be read, an
// unreadable map, a malformed moves file, a move off the board), 2 on a
// usage error.
//
// Threading: none.
#include <ostream>
#include <string>
#include <vector>

namespace tavor::play {

// The --help text.
extern const char* const kPlayHelp;

int RunPlayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tavor::play
