#pragma once
// The message sets of resources/messages by the message file each one makes
// (its "name"; the source's own file name may differ).
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>
#include "support/TestPaths.h"

namespace tavor {

inline std::map<std::string, std::filesystem::path> MessageSources() {
    namespace fs = std::filesystem;
    std::map<std::string, fs::path> sets;
    for (const auto& entry : fs::directory_iterator(fs::path(TAVOR_SOURCE_RESOURCE_DIR) / "messages")) {
        const fs::path& p = entry.path();
        if (p.extension() != ".json") continue;
        std::ifstream in(p);
        const nlohmann::json source = nlohmann::json::parse(in, nullptr, false);
        if (!source.is_object() || source.value("kind", "") != "messageSet") continue;
        sets[source.value("name", p.stem().string())] = p;
    }
    return sets;
}

}  // namespace tavor
