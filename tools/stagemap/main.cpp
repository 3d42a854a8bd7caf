// tavor-stagemap: turns the readable JSON form of a stage map into the
// binary stage-map format and back.
//
//   tavor-stagemap build SOURCE.json OUT.map   write the binary map
//   tavor-stagemap print IN.map [OUT.json]     the readable form (stdout by default)
//   tavor-stagemap check IN.map                exit 0 when the map reads
//
// `build` reads its output back with the game's reader and refuses to write
// a map that the reader would reject.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "StageMapJson.h"
#include "rules/MapInfoParser.h"

namespace {

using tavor::MapInfoParser;

int Usage() {
    std::cerr << "usage: tavor-stagemap build SOURCE.json OUT.map\n"
                 "       tavor-stagemap print IN.map [OUT.json]\n"
                 "       tavor-stagemap check IN.map\n";
    return 2;
}

bool ReadFile(const std::string& path, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

bool WriteFile(const std::string& path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

int Build(const std::string& source, const std::string& target) {
    std::ifstream in(source);
    if (!in) {
        std::cerr << "cannot open " << source << "\n";
        return 1;
    }
    const auto json = nlohmann::ordered_json::parse(in);
    const auto map = tavor::stagemap::FromJson(json);
    const auto bytes = MapInfoParser::WriteMapToBytes(map);
    const auto back = MapInfoParser::ReadMapFromBytes(bytes);
    if (!back) {
        std::cerr << source << ": the stage-map reader rejects this map (a value out of range)\n";
        return 1;
    }
    if (!WriteFile(target, bytes.data(), bytes.size())) {
        std::cerr << "cannot write " << target << "\n";
        return 1;
    }
    std::cout << target << ": " << bytes.size() << " bytes, map " << back->GetMapID() << "\n";
    return 0;
}

int Print(const std::string& source, const std::string* target) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFile(source, bytes)) {
        std::cerr << "cannot read " << source << "\n";
        return 1;
    }
    const auto map = MapInfoParser::ReadMapFromBytes(bytes);
    if (!map) {
        std::cerr << source << ": not a readable stage map\n";
        return 1;
    }
    const auto text = tavor::stagemap::ToJson(*map).dump(2) + "\n";
    if (!target) {
        std::cout << text;
        return 0;
    }
    if (!WriteFile(*target, text.data(), text.size())) {
        std::cerr << "cannot write " << *target << "\n";
        return 1;
    }
    return 0;
}

int Check(const std::string& source) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFile(source, bytes)) {
        std::cerr << "cannot read " << source << "\n";
        return 1;
    }
    const auto map = MapInfoParser::ReadMapFromBytes(bytes);
    if (!map) {
        std::cerr << source << ": not a readable stage map\n";
        return 1;
    }
    std::cout << source << ": map " << map->GetMapID() << ", " << map->width << " x " << map->height << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string command = argv[1];
    try {
        if (command == "build" && argc == 4) return Build(argv[2], argv[3]);
        if (command == "print" && (argc == 3 || argc == 4)) {
            const std::string target = argc == 4 ? argv[3] : "";
            return Print(argv[2], argc == 4 ? &target : nullptr);
        }
        if (command == "check" && argc == 3) return Check(argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "tavor-stagemap: " << e.what() << "\n";
        return 1;
    }
    return Usage();
}
