/*
 * Turns the command line into PlayOptions, loads the files it names, and hands the map's bytes to
 * RunStage. The work goes in a fixed order: read the arguments, check which options need each
 * other, read the map, the moves or gestures, the master data and the cut-in timings, then play.
 * Each stage returns at the first failure, with a message on err and an exit status of 2 for wrong
 * usage or 1 for bad input. The parsing helpers report failure through an empty optional or false,
 * and the loaders add an error text that the caller prints. The play's output reaches out only
 * after the run has succeeded.
 */
#include "PlayCommand.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include "PlayRunner.h"
#include "ToolFiles.h"
#include "proto/messages/EnumNames.h"
#include "proto/messages/MasterRowLookup.h"
#include "support/DevMasterData.h"

namespace tavor::play {

// Several facts are repeated here as plain text and must be kept in step by hand: the usage lines
// also stand in RunPlayCommand, the cap of 100000 is kMaxPillsCap, and the defaults of --seed and
// --max-pills come from PlayOptions.
const char* const kPlayHelp =
    "usage: tavor-play MAP.map [--seed N] [--moves FILE] [--max-pills N] [--quiet]\n"
    "                  [--board [--master FILE | --master-tables DIR]\n"
    "                   [--doctor CODE [--skill-cell X,Y] [--assistant CODE]...]]\n"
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
    "  --master-tables DIR  instead of --master: the master data from a folder\n"
    "                 of JSON tables as the development server reads them\n"
    "                 (resources/devserver/master), its parts merged\n"
    "  --doctor CODE  with --board and master data: the doctor in the main slot\n"
    "                 (Dr01, CHARACTER_CODE_DR_01 or 1; doctors 1 to 35) at\n"
    "                 rank 1, with its single-play skill and skill-point rows;\n"
    "                 its gauge fills by breaks and over time, and whenever it\n"
    "                 is full after a pill the skill is used as in the game (the\n"
    "                 cut-in delay of the built-in timings, then the skill's\n"
    "                 actions); each use prints \"skill CODE NAME after pill N:\n"
    "                 M cells broken\"; the gauge is the skill button, whose\n"
    "                 sounds print as \"gauge sound KEY\"\n"
    "  --skill-cell X,Y  the cell an aimed skill taps (column, row as in the\n"
    "                 moves file); needed by a doctor whose skill aims\n"
    "  --assistant CODE  with --doctor: an assistant in slot 1, given again\n"
    "                 slot 2 (Sub01, CHARACTER_CODE_SUB_01 or 1000; 1000 to\n"
    "                 1057) at rank 1; its single-play skill rows apply at the\n"
    "                 start (with the start directing) and at their check\n"
    "                 points; each prints \"assistant CODE skill N NAME after\n"
    "                 pill P\" (\"at start\" before the first pill)\n"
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
    "move off the board, a doctor without skill rows or a skill cell off the\n"
    "board, 2 on a usage error.\n";

namespace {

// Upper limit for --max-pills, inclusive: 100000 is accepted and 100001 is a usage error.
constexpr std::int32_t kMaxPillsCap = 100000;

// The whole text as one int32, sign allowed.
bool ParseInt(std::string_view text, std::int32_t& value) {
    // Parsed into a local first, so the caller's value keeps its old content when the text is
    // refused.
    std::int32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character it cannot use, so the end must be checked too: "12x"
    // parses as 12 but leaves "x" and fails. Empty text, a leading space or "+", and numbers
    // beyond 32 bits fail as well.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    value = v;
    return true;
}

// "X,Y", two whole numbers.
std::optional<Point> ParseCell(std::string_view text) {
    // Splits at the first comma only. "3,4" gives the cell (3, 4), while "3,4,5" fails because
    // "4,5" is not a whole number, and "3, 4" fails on the space. Negative numbers pass, as the
    // board's size is not known here.
    const auto comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    std::int32_t x = 0, y = 0;
    if (!ParseInt(text.substr(0, comma), x) || !ParseInt(text.substr(comma + 1), y)) return std::nullopt;
    return Point(x, y);
}

// Compares byte by byte. The casts to unsigned char matter because std::tolower is undefined for
// negative values other than EOF, which a plain char above 127 may become.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A character of the kind by member name, value name or number.
std::optional<proto::CharacterCode> ParseCharacter(std::string_view text, proto::CharacterType kind) {
    const auto* type = google::protobuf::GetEnumDescriptor<proto::CharacterCode>();
    std::int32_t number = 0;
    // Text that is a whole number is compared with the enum numbers only; any other text is
    // compared with both spellings of each name, ignoring case.
    const bool numeric = ParseInt(text, number);
    for (int i = 0; i < type->value_count(); ++i) {
        const auto* value = type->value(i);
        const bool match = numeric ? value->number() == number
                                   : SameIgnoringCase(text, value->name()) ||
                                         SameIgnoringCase(text, EnumMemberName(*type, value->number()));
        if (!match) continue;
        // A match of the wrong kind ends the search with no result, so an assistant's code given
        // to --doctor is refused as unknown rather than accepted as a character.
        if (CharacterKindOf(value->number()) != kind) return std::nullopt;
        return static_cast<proto::CharacterCode>(value->number());
    }
    return std::nullopt;
}

std::optional<proto::CharacterCode> ParseDoctor(std::string_view text) {
    return ParseCharacter(text, proto::MAIN_CHARACTER);
}

// The master data from an encoding or from a folder of the development
// server's tables (their parts merged); an error text on failure.
std::optional<proto::MasterDataRes> ReadMaster(const std::string& path, bool tables, std::string& error) {
    if (tables) {
        auto folder = test::LoadDevMasterData(path);
        if (!folder) {
            error = folder.Error().Describe();
            return std::nullopt;
        }
        proto::MasterDataRes merged;
        // MergeFrom appends repeated fields and lets a later part overwrite singular ones, so rows
        // spread over several parts end up together in one message.
        for (const auto& [code, part] : folder->parts) merged.MergeFrom(part);
        // The merged message would otherwise keep a datacode taken from its parts, although it no
        // longer stands for any one of them.
        merged.clear_datacode();
        return merged;
    }
    const auto master = tools::ReadInputFile(path);
    if (!master) {
        error = master.Error().Describe();
        return std::nullopt;
    }
    proto::MasterDataRes data;
    if (!data.ParseFromArray(master->data(), static_cast<int>(master->size()))) {
        error = path + ": not a master-data encoding (MasterDataRes)";
        return std::nullopt;
    }
    return data;
}

// The built-in cut-in timings.
std::optional<std::vector<SkillAnimationInfo>> ReadCutInTimings(std::string& error) {
    // The folder comes from a macro, so it is fixed when the tool is built and no option changes
    // it.
    const std::string path = std::string(TAVOR_PLAY_RESOURCE_DIR) + "/Prefabs/Common/SkillAnimationInfo.json";
    const auto bytes = tools::ReadInputFile(path);
    if (!bytes) {
        // The user never named this file, so the message says what it is for before describing the
        // failure.
        error = "the cut-in timings: " + bytes.Error().Describe();
        return std::nullopt;
    }
    auto timings = PuxSkillAnimationManager::ReadTimings(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!timings) {
        error = path + ": " + timings.Error().Describe();
        return std::nullopt;
    }
    return std::move(timings).Value();
}

}  // namespace

// args starts with the first real argument, not the program's name, since index 0 is already read
// as an option or the map. The result is the process's exit status.
int RunPlayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Returns 2 so that each check can report and leave in one statement, `return usage(...)`.
    auto usage = [&](const std::string& message) {
        err << "tavor-play: " << message << "\n"
            << "usage: tavor-play MAP.map [--seed N] [--moves FILE] [--max-pills N] [--quiet]\n"
            << "                  [--board [--master FILE | --master-tables DIR]\n"
            << "                   [--doctor CODE [--skill-cell X,Y] [--assistant CODE]...]]\n"
            << "Run tavor-play --help for the options and the moves file.\n";
        return 2;
    };
    std::string mapPath;
    std::string movesPath;
    std::string masterPath;
    // Says how masterPath is to be read. --master and --master-tables share that one path and both
    // set this flag, so when both are given the later one decides path and form together.
    bool masterTables = false;
    bool haveMap = false;
    PlayOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Must be tested before every ++i below; the short-circuit in the conditions keeps
        // args[++i] from reading past the end when an option comes last.
        const bool hasValue = i + 1 < args.size();
        // Acts at once, in argument order: "--help --bogus" prints the help and returns 0, while
        // "--bogus --help" is already a usage error.
        if (arg == "--help" || arg == "-h") {
            out << kPlayHelp;
            return 0;
        } else if (arg == "--seed") {
            if (!hasValue || !ParseInt(args[++i], options.seed))
                return usage("--seed needs a whole number from -2147483648 to 2147483647");
        } else if (arg == "--max-pills") {
            // ParseInt may have stored an out-of-range count in options by the time the limits are
            // tested; that does no harm, because the function returns without using the options.
            if (!hasValue || !ParseInt(args[++i], options.maxPills) || options.maxPills < 0 ||
                options.maxPills > kMaxPillsCap)
                return usage("--max-pills needs a count from 0 to " + std::to_string(kMaxPillsCap));
        } else if (arg == "--moves") {
            if (!hasValue) return usage("--moves needs a file");
            movesPath = args[++i];
            // An empty path means "not given" in the code after the loop, so an empty argument has
            // to be refused here or it would be silently ignored. The two master options do the
            // same.
            if (movesPath.empty()) return usage("--moves needs a file");
        } else if (arg == "--board") {
            options.board = true;
        } else if (arg == "--master") {
            if (!hasValue) return usage("--master needs a file");
            masterPath = args[++i];
            if (masterPath.empty()) return usage("--master needs a file");
            masterTables = false;
        } else if (arg == "--master-tables") {
            if (!hasValue) return usage("--master-tables needs a folder");
            masterPath = args[++i];
            if (masterPath.empty()) return usage("--master-tables needs a folder");
            masterTables = true;
        } else if (arg == "--doctor") {
            if (!hasValue) return usage("--doctor needs a doctor's code");
            const std::string& code = args[++i];
            // Given twice, the last doctor counts, unlike --assistant, which collects its values.
            options.doctor = ParseDoctor(code);
            if (!options.doctor)
                return usage("unknown doctor " + code + " (a doctor's code: Dr01 to Dr35, or 1 to 35)");
        } else if (arg == "--assistant") {
            if (!hasValue) return usage("--assistant needs an assistant's code");
            const std::string& code = args[++i];
            const auto assistant = ParseCharacter(code, proto::SUB_CHARACTER);
            if (!assistant)
                return usage("unknown assistant " + code + " (an assistant's code: Sub01 to Sub58, or 1000 to 1057)");
            // Tested after the code has been recognised, so an unknown third assistant is reported
            // as unknown. The order on the command line is the order in the list, and with it the
            // slot.
            if (options.assistants.size() >= 2) return usage("--assistant at most twice (slots 1 and 2)");
            options.assistants.push_back(*assistant);
        } else if (arg == "--skill-cell") {
            if (!hasValue) return usage("--skill-cell needs a cell X,Y");
            const std::string& cell = args[++i];
            // Only the form is checked; the map has not been read yet, so whether the cell lies on
            // the board cannot be told here.
            options.skillCell = ParseCell(cell);
            if (!options.skillCell) return usage("--skill-cell " + cell + ": not a cell X,Y of two whole numbers");
        } else if (arg == "--quiet") {
            options.printBoards = false;
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" is too short to count as an option and falls through to be taken as the
            // map's path.
            return usage("unknown option " + arg);
        } else if (!haveMap) {
            mapPath = arg;
            // Kept apart from the path itself, so that an empty argument still counts as the map:
            // a second path after it is refused, and an empty one alone is caught after the loop.
            haveMap = true;
        } else {
            return usage("one stage map only");
        }
    }
    if (!haveMap || mapPath.empty()) return usage("no stage map given");
    // Dependencies between options are checked only once all arguments are read, so their order on
    // the command line does not matter.
    if (!masterPath.empty() && !options.board)
        return usage(masterTables ? "--master-tables needs --board" : "--master needs --board");
    // The check above has already returned for master data without --board, so passing this one
    // means that a doctor has both.
    if (options.doctor && masterPath.empty()) return usage("--doctor needs --board and master data");
    if (options.skillCell && !options.doctor) return usage("--skill-cell needs --doctor");
    if (!options.assistants.empty() && !options.doctor) return usage("--assistant needs --doctor");

    // The map is read before the other files, so when several are missing the map is the one
    // reported.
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
        // A view into text's bytes, without a copy; it is valid only inside this block, where text
        // lives.
        const std::string_view content(reinterpret_cast<const char*>(text->data()), text->size());
        // Both formats arrive through --moves, and the content alone decides. Once it is taken for
        // a gesture script, a parse failure ends the command; it is not tried again as a moves
        // file.
        if (IsPuxGestureScript(content)) {
            auto script = ParsePuxGestureScript(content);
            if (!script) {
                err << "tavor-play: " << movesPath << ": " << script.Error().text << " (field " << script.Error().field
                    << ")\n";
                return 1;
            }
            options.gestures = std::move(script).Value();
        }
        // With gestures an empty MovesParse stands in, whose error is empty, so the shared check
        // below passes; options.moves is then left alone.
        auto parsed = options.gestures ? MovesParse{} : ParseMoves(content);
        if (!parsed.error.empty()) {
            err << "tavor-play: " << movesPath << ": " << parsed.error << "\n";
            return 1;
        }
        if (!options.gestures) options.moves = std::move(parsed.moves);
    }

    if (!masterPath.empty()) {
        std::string error;
        auto data = ReadMaster(masterPath, masterTables, error);
        if (!data) {
            err << "tavor-play: " << error << "\n";
            return 1;
        }
        options.masterData = std::move(data);
    }
    // The timings are loaded only for a play with a doctor, so a missing or broken timings file
    // does not stop any other play.
    if (options.doctor) {
        std::string error;
        auto timings = ReadCutInTimings(error);
        if (!timings) {
            err << "tavor-play: " << error << "\n";
            return 1;
        }
        options.cutInTimings = std::move(*timings);
    }

    const auto run = RunStage(*bytes, options);
    // Whatever RunStage refuses is reported under the map's name with status 1, and the output is
    // not printed. A stage that was played returns 0 even when it ended in failure.
    if (!run.error.empty()) {
        err << "tavor-play: " << mapPath << ": " << run.error << "\n";
        return 1;
    }
    out << run.output;
    return 0;
}

}  // namespace tavor::play
