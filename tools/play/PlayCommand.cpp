#include "PlayCommand.h"

#include <charconv>
#include <cstdint>
#include <string_view>

#include "PlayRunner.h"
#include "ToolFiles.h"

namespace tavor::play {

const char* const kPlayHelp =
    "usage: tavor-play MAP.map [--seed N] [--moves FILE] [--max-pills N] [--quiet]\n"
    "                  [--board [--master FILE]]\n"
    "\n"
    "Plays the binary stage map MAP.map on the rules engine, stepping it at the\n"
    "fixed step of 0.02 s, and prints the board as text after every landing and\n"
    "then the outcome: cleared, failed or unfinished, with the reason, the pills\n"
    "and the time used, the viruses left and the reserve lines that came in.\n"
    "As in the game, the stage's fixed pills come first and its reserve lines\n"
    "enter on their timers. The same map, seed and moves give the same output,\n"
    "byte for byte.\n"
    "\n"
    "  --seed N       seed of the board's generator, any 32-bit whole number\n"
    "                 (default 1)\n"
    "  --moves FILE   place the pills from FILE; without it the automatic placer\n"
    "                 chooses every placement (greedy: it takes the placement\n"
    "                 that breaks the most viruses, else the one that lines up\n"
    "                 with the most blocks of its colour)\n"
    "  --max-pills N  with the automatic placer, stop after at most N pills, also\n"
    "                 on a stage that allows more (0 to 100000, default 300)\n"
    "  --quiet        leave the boards out (placements and outcome only)\n"
    "  --board        play through the board controller as the game does: the\n"
    "                 board, with a piece view for every block, steps the rules\n"
    "                 and drains their records into the views, the score, the\n"
    "                 combo, the virus counters and the end of play; the output\n"
    "                 adds the score, when play ended the total and every field\n"
    "                 of the GameEndSig sent at the end, and the kinds and\n"
    "                 statuses of the start layout that the play hit and missed\n"
    "  --master FILE  with --board: the master data (a MasterDataRes encoding)\n"
    "                 whose score table scores the play; without it every score\n"
    "                 value is 0\n"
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
    "Gestures file (given to --moves as well; told apart by its first line of\n"
    "four fields): a finger on the screen, one pointer event a line:\n"
    "    TIME PHASE X Y\n"
    "  TIME   seconds from the moment the first pill is in the launcher,\n"
    "         never going back (0 to 3600)\n"
    "  PHASE  down, drag or up\n"
    "  X, Y   screen pixels, origin at the lower left. The board of w x h\n"
    "         cells lies centred on a 1000 x 1000 screen, 70 pixels a cell:\n"
    "         cell (c, r) at x = 500 + 70 (c - (w - 1) / 2),\n"
    "         y = 500 + 70 (r - (h - 1) / 2); the launcher one cell below the\n"
    "         board at x 500, y = 500 - 35 h - 70 (the first line of output\n"
    "         gives it). A press on the launcher dragged onto the board\n"
    "         launches the pill; a tap (under 20 pixels and 0.3 s) turns it.\n"
    "  The game runs through the board controller at one frame per 0.02 s;\n"
    "  after the last event the board is left to come to rest. The output\n"
    "  adds the pill signals sent.\n"
    "\n"
    "Board text: the row farthest from the entry first; '.' empty, a virus by\n"
    "its colour letter in upper case, a pill half in lower case (R B Y G,\n"
    "S sky, P pink, U purple, W white, K black, * rainbow), '#' wall, '%' rock,\n"
    "'+' any other block.\n"
    "\n"
    "Exit status: 0 when the stage was played (whatever its outcome), 1 on a\n"
    "file that cannot be read, an unreadable map, a malformed moves file or a\n"
    "move off the board, 2 on a usage error.\n";

namespace {

constexpr std::int32_t kMaxPillsCap = 100000;

// The whole text as one int32, sign allowed.
bool ParseInt(std::string_view text, std::int32_t& value) {
    std::int32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    value = v;
    return true;
}

}  // namespace

int RunPlayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    auto usage = [&](const std::string& message) {
        err << "tavor-play: " << message << "\n"
            << "usage: tavor-play MAP.map [--seed N] [--moves FILE] [--max-pills N] [--quiet]\n"
            << "                  [--board [--master FILE]]\n"
            << "Run tavor-play --help for the options and the moves file.\n";
        return 2;
    };
    std::string mapPath;
    std::string movesPath;
    std::string masterPath;
    bool haveMap = false;
    PlayOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--help" || arg == "-h") {
            out << kPlayHelp;
            return 0;
        } else if (arg == "--seed") {
            if (!hasValue || !ParseInt(args[++i], options.seed))
                return usage("--seed needs a whole number from -2147483648 to 2147483647");
        } else if (arg == "--max-pills") {
            if (!hasValue || !ParseInt(args[++i], options.maxPills) || options.maxPills < 0 ||
                options.maxPills > kMaxPillsCap)
                return usage("--max-pills needs a count from 0 to " + std::to_string(kMaxPillsCap));
        } else if (arg == "--moves") {
            if (!hasValue) return usage("--moves needs a file");
            movesPath = args[++i];
            if (movesPath.empty()) return usage("--moves needs a file");
        } else if (arg == "--board") {
            options.board = true;
        } else if (arg == "--master") {
            if (!hasValue) return usage("--master needs a file");
            masterPath = args[++i];
            if (masterPath.empty()) return usage("--master needs a file");
        } else if (arg == "--quiet") {
            options.printBoards = false;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usage("unknown option " + arg);
        } else if (!haveMap) {
            mapPath = arg;
            haveMap = true;
        } else {
            return usage("one stage map only");
        }
    }
    if (!haveMap || mapPath.empty()) return usage("no stage map given");
    if (!masterPath.empty() && !options.board) return usage("--master needs --board");

    const auto bytes = tools::ReadInputFile(mapPath);
    if (!bytes) {
        err << "tavor-play: " << bytes.Error().Describe() << "\n";
        return 1;
    }
    if (!movesPath.empty()) {
        const auto text = tools::ReadInputFile(movesPath);
        if (!text) {
            err << "tavor-play: " << text.Error().Describe() << "\n";
            return 1;
        }
        const std::string_view content(reinterpret_cast<const char*>(text->data()), text->size());
        if (IsPuxGestureScript(content)) {
            auto script = ParsePuxGestureScript(content);
            if (!script) {
                err << "tavor-play: " << movesPath << ": " << script.Error().text << " (field " << script.Error().field
                    << ")\n";
                return 1;
            }
            options.gestures = std::move(script).Value();
        }
        auto parsed = options.gestures ? MovesParse{} : ParseMoves(content);
        if (!parsed.error.empty()) {
            err << "tavor-play: " << movesPath << ": " << parsed.error << "\n";
            return 1;
        }
        if (!options.gestures) options.moves = std::move(parsed.moves);
    }

    if (!masterPath.empty()) {
        const auto master = tools::ReadInputFile(masterPath);
        if (!master) {
            err << "tavor-play: " << master.Error().Describe() << "\n";
            return 1;
        }
        proto::MasterDataRes data;
        if (!data.ParseFromArray(master->data(), static_cast<int>(master->size()))) {
            err << "tavor-play: " << masterPath << ": not a master-data encoding (MasterDataRes)\n";
            return 1;
        }
        options.masterData = std::move(data);
    }

    const auto run = RunStage(*bytes, options);
    if (!run.error.empty()) {
        err << "tavor-play: " << mapPath << ": " << run.error << "\n";
        return 1;
    }
    out << run.output;
    return 0;
}

}  // namespace tavor::play
