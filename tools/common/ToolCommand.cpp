/*
 * Tells which of three usage mistakes a command line made, prints it with the usage text, and
 * finds the help switch at any position.
 */
#include "ToolCommand.h"

#include <algorithm>

namespace tavor::tools {

bool AsksForHelp(const std::vector<std::string>& args) {
    return std::any_of(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; });
}

int UsageError(std::ostream& err, std::string_view tool, const std::vector<std::string>& args,
               std::initializer_list<std::string_view> commands, std::string_view usage) {
    if (args.empty()) {
        err << tool << ": no command given\n";
    } else if (std::find(commands.begin(), commands.end(), args[0]) == commands.end()) {
        err << tool << ": unknown command " << args[0] << "\n";
    } else {
        // The word is a known command, and no command took these arguments, so their count is what
        // remains to blame.
        err << tool << ": wrong number of arguments for " << args[0] << "\n";
    }
    err << "usage: " << tool << " " << usage << "\n"
        << "Run " << tool << " --help for what each command does.\n";
    return 2;
}

}  // namespace tavor::tools
