#pragma once
// tavor-msgtool: builds message, project and flowchart files from their
// readable JSON form (MsgToolJson.h) and prints them back.
#include <ostream>
#include <string>
#include <vector>

namespace tavor::msgtool {

extern const char* const kMsgToolHelp;

// `args` without the program name. Exit status: 0 success, 1 a file or
// source that cannot be read, converted or written, 2 a usage error.
int RunMsgToolCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tavor::msgtool
