// tavor-bundle: builds asset bundles and the content server's files from a
// source folder, and lists what a bundle file holds (see BundleCommand.h).
#include <iostream>
#include <string>
#include <vector>

#include "BundleCommand.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return tavor::bundletool::RunBundleCommand(args, std::cout, std::cerr);
}
