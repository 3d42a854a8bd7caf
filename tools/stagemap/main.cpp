// tavor-stagemap: turns the readable JSON form of a stage map into the
// binary stage-map format and back (see StageMapCommand.h).
#include <iostream>
#include <string>
#include <vector>

#include "StageMapCommand.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return tavor::stagemap::RunStageMapCommand(args, std::cout, std::cerr);
}
