#pragma once
// The run command's tap script for an event stage 5-R-S
// (resources/host/event-stage-any.taps.in with its round, stage and id
// filled in, as scripts/run fills it).
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/TestPaths.h"

namespace tavor {

inline std::string EventStageTaps(const std::string& stage) {
    std::ifstream in(std::filesystem::path(TAVOR_SOURCE_RESOURCE_DIR) / "host/event-stage-any.taps.in");
    std::stringstream text;
    text << in.rdbuf();
    std::string taps = text.str();
    const std::size_t first = stage.find('-');
    const std::size_t second = stage.find('-', first + 1);
    const std::vector<std::pair<std::string, std::string>> fills{
        {"@ROUND@", stage.substr(first + 1, second - first - 1)}, {"@STAGE@", stage.substr(second + 1)}, {"@ID@", stage}};
    for (const auto& [mark, value] : fills)
        for (std::size_t at = taps.find(mark); at != std::string::npos; at = taps.find(mark, at + value.size()))
            taps.replace(at, mark.size(), value);
    return taps;
}

}  // namespace tavor
