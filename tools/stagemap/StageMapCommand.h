#pragma once
// The tavor-stagemap command line, apart from the process so tests can drive
// it: arguments (without the program name) in, output on `out`, messages on
// `err`, the exit status back: 0 on success, 1 on bad input (a file that
// cannot be read or written, a source or map that does not convert), 2 on a
// usage error.
//
// Threading: none.
#include <ostream>
#include <string>
#include <vector>

namespace tavor::stagemap {

extern const char* const kStageMapHelp;

int RunStageMapCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tavor::stagemap
