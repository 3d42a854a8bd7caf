#pragma once
// The tavor-bundle command line, apart from the process so tests can drive
// it: arguments (without the program name) in, output on `out`, messages on
// `err`, the exit status back: 0 on success, 1 on bad input (a source that
// does not build, a file that cannot be read or written), 2 on a usage
// error.
//
// Threading: none.
#include <ostream>
#include <string>
#include <vector>

namespace tavor::bundletool {

extern const char* const kBundleHelp;

int RunBundleCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tavor::bundletool
