// tavor-play: plays a stage map headless on the rules engine and prints the
// board after every landing and the outcome.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "PlayRunner.h"

namespace {

constexpr const char* kHelp =
    "usage: tavor-play MAP.map [--seed N] [--moves FILE] [--max-pills N] [--quiet]\n"
    "\n"
    "Plays the binary stage map MAP.map on the rules engine, stepping it at the\n"
    "fixed step of 0.02 s, and prints the board as text after every landing and\n"
    "then the outcome (cleared, failed or unfinished; pills and time used).\n"
    "The same map, seed and moves give the same output, byte for byte.\n"
    "\n"
    "  --seed N       seed of the board's generator (default 1)\n"
    "  --moves FILE   place the pills from FILE; without it a simple automatic\n"
    "                 placer chooses every placement\n"
    "  --max-pills N  with the automatic placer, stop after N pills when the\n"
    "                 stage sets no pill limit (default 300)\n"
    "  --quiet        leave the boards out (placements and outcome only)\n"
    "\n"
    "Moves file: one pill per line, in the order the pills come:\n"
    "    column row rotation\n"
    "  column, row  the cell where the pill's main half is let go: the left\n"
    "               half of a flat pill, the half farther from the entry of a\n"
    "               standing one; row 0 is the entry row, rows grow toward the\n"
    "               far end (the top of the printed board)\n"
    "  rotation     0, 90, 180 or 270 (0 and 180 flat, 90 and 270 standing;\n"
    "               180 and 270 swap the two colours)\n"
    "  Blank lines and text after '#' are ignored. Play stops when the moves\n"
    "  run out.\n"
    "\n"
    "Board text: the row farthest from the entry first; '.' empty, a virus by\n"
    "its colour letter in upper case, a pill half in lower case (R B Y G,\n"
    "S sky, P pink, U purple, W white, K black, * rainbow), '#' wall, '%' rock,\n"
    "'+' any other block.\n"
    "\n"
    "Exit status: 0 when the stage was played (whatever its outcome), 1 on an\n"
    "unreadable map, a malformed moves file or a move off the board, 2 on a\n"
    "usage error.\n";

bool ReadFile(const std::string& path, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

bool ParseInt(std::string_view text, std::int32_t& value) {
    if (text.empty() || text.size() > 10) return false;
    std::int64_t v = 0;
    std::size_t i = 0;
    const bool negative = text[0] == '-';
    if (negative) ++i;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
    }
    v = negative ? -v : v;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

int Usage(const std::string& message) {
    std::cerr << "tavor-play: " << message << "\n\n" << kHelp;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mapPath;
    std::string movesPath;
    tavor::play::PlayOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](std::int32_t& out) {
            return i + 1 < argc && ParseInt(argv[++i], out);
        };
        if (arg == "--help" || arg == "-h") {
            std::cout << kHelp;
            return 0;
        } else if (arg == "--seed") {
            if (!value(options.seed)) return Usage("--seed needs a whole number");
        } else if (arg == "--max-pills") {
            if (!value(options.maxPills) || options.maxPills < 0) return Usage("--max-pills needs a count");
        } else if (arg == "--moves") {
            if (i + 1 >= argc) return Usage("--moves needs a file");
            movesPath = argv[++i];
        } else if (arg == "--quiet") {
            options.printBoards = false;
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage("unknown option " + std::string(arg));
        } else if (mapPath.empty()) {
            mapPath = arg;
        } else {
            return Usage("one stage map only");
        }
    }
    if (mapPath.empty()) return Usage("no stage map given");

    std::vector<std::uint8_t> bytes;
    if (!ReadFile(mapPath, bytes)) {
        std::cerr << "tavor-play: cannot read " << mapPath << "\n";
        return 1;
    }
    if (!movesPath.empty()) {
        std::vector<std::uint8_t> text;
        if (!ReadFile(movesPath, text)) {
            std::cerr << "tavor-play: cannot read " << movesPath << "\n";
            return 1;
        }
        auto parsed = tavor::play::ParseMoves(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
        if (!parsed.error.empty()) {
            std::cerr << "tavor-play: " << movesPath << ": " << parsed.error << "\n";
            return 1;
        }
        options.moves = std::move(parsed.moves);
    }

    const auto run = tavor::play::RunStage(bytes, options);
    if (!run.error.empty()) {
        std::cerr << "tavor-play: " << mapPath << ": " << run.error << "\n";
        return 1;
    }
    std::cout << run.output;
    return 0;
}
