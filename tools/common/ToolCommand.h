#pragma once
// The command line of the tools that take a command word (build, print,
// check ...): the help switch and the usage error.
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tavor::tools {

// True when any argument is --help or -h.
bool AsksForHelp(const std::vector<std::string>& args);

// For arguments no command took: says whether the command was missing,
// unknown or given the wrong number of arguments, then `usage` and where
// the help is. Returns 2, the usage-error status.
int UsageError(std::ostream& err, std::string_view tool, const std::vector<std::string>& args,
               std::initializer_list<std::string_view> commands, std::string_view usage);

}  // namespace tavor::tools
