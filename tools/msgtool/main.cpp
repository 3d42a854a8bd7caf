// tavor-msgtool: readable JSON <-> message, project and flowchart files
// (see MsgToolCommand.h).
#include <iostream>
#include <string>
#include <vector>

#include "MsgToolCommand.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return tavor::msgtool::RunMsgToolCommand(args, std::cout, std::cerr);
}
