// tavor-play: plays a stage map headless on the rules engine and prints the
// board after every landing and the outcome (see PlayCommand.h).
#include <iostream>
#include <string>
#include <vector>

#include "PlayCommand.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return tavor::play::RunPlayCommand(args, std::cout, std::cerr);
}
