/*
 * Turns the arguments of the stage-map tool into one call on Command, whose three public methods
 * match the three verbs and return the exit status. JSON passes through FromJsonText and ToJson,
 * binary maps pass through MapInfoParser, and the helpers in tools do the file access. A failure
 * inside a verb ends in Fail, which prints the reason and yields 1, while arguments that fit no
 * verb go to UsageError.
 */
#include "StageMapCommand.h"

#include <optional>
#include <span>
#include <string_view>

#include "StageMapJson.h"
#include "ToolCommand.h"
#include "ToolFiles.h"
#include "rules/map/MapInfoParser.h"

namespace tavor::stagemap {

const char* const kStageMapHelp =
    "usage: tavor-stagemap build SOURCE.json OUT.map\n"
    "       tavor-stagemap print IN.map [OUT.json]\n"
    "       tavor-stagemap check IN.map\n"
    "       tavor-stagemap --help\n"
    "\n"
    "Turns the readable JSON form of a stage map into the binary stage-map\n"
    "format and back (examples: resources/stages/*.json).\n"
    "\n"
    "  build  reads SOURCE.json, writes the binary map OUT.map and reads it\n"
    "         back with the game's reader; refuses keys the readable form does\n"
    "         not have, and writes nothing when the reader would reject the map\n"
    "  print  writes the readable form of IN.map to OUT.json, or to the\n"
    "         standard output without OUT.json; every field is written, so the\n"
    "         result builds back into the same bytes\n"
    "  check  reads IN.map with the game's reader and prints its id and board\n"
    "         size, or why it cannot be read (the field and the byte offset)\n"
    "\n"
    "An OUT that is the input file is refused, and nothing is written.\n"
    "\n"
    "Exit status: 0 on success, 1 on a file that cannot be read or written or\n"
    "a source or map that does not convert, 2 on a usage error.\n";

namespace {

// Holds the two output streams so that the verbs and Fail can share them.
class Command {
public:
    Command(std::ostream& out, std::ostream& err) : _out(out), _err(err) {}

    // Goes from text to map to bytes and back to a map, and stops at the first step that fails.
    // The target is written last, so an earlier failure leaves it untouched.
    int Build(const std::string& source, const std::string& target) {
        if (const auto apart = tools::CheckOutputIsNotInput(source, target); !apart) {
            return Fail(apart.Error().Describe());
        }
        const auto text = tools::ReadInputFile(source);
        if (!text) return Fail(text.Error().Describe());
        // The view points into the buffer owned by text, which lives until the method returns.
        const auto map =
            FromJsonText(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()));
        if (!map) return Fail(source + ": " + map.Error().Describe());
        const auto bytes = MapInfoParser::WriteMapToBytes(*map);
        // Uses the same reader as Print and Check, so bytes that those verbs could not read are
        // never written.
        const auto back = MapInfoParser::ReadMap(bytes);
        if (!back) return Fail(source + ": the stage-map reader would reject this map: " + back.Error().Describe());
        if (const auto written = tools::WriteOutputFile(target, bytes); !written) {
            return Fail(written.Error().Describe());
        }
        // The id comes from the map read back, not from the source, so it shows what the written
        // bytes hold.
        _out << target << ": " << bytes.size() << " bytes, map " << back->GetMapID() << "\n";
        return 0;
    }

    // A null target means the standard output; in that case there is no second path to compare
    // with the source.
    int Print(const std::string& source, const std::string* target) {
        if (target) {
            if (const auto apart = tools::CheckOutputIsNotInput(source, *target); !apart) {
                return Fail(apart.Error().Describe());
            }
        }
        const auto map = ReadMap(source);
        // ReadMap has already printed the reason, so calling Fail here would print a second
        // message.
        if (!map) return 1;
        const auto text = ToJson(*map).dump(2) + "\n";
        if (!target) {
            _out << text;
            return 0;
        }
        const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
        if (const auto written = tools::WriteOutputFile(*target, std::span(data, text.size())); !written) {
            return Fail(written.Error().Describe());
        }
        return 0;
    }

    int Check(const std::string& source) {
        const auto map = ReadMap(source);
        if (!map) return 1;
        const std::string id = map->GetMapID();
        _out << source << ": map " << (id.empty() ? "(no id)" : id) << ", " << map->width << " x " << map->height
             << "\n";
        return 0;
    }

private:
    // The map in the file, or none with the reason printed.
    std::optional<MapInfo> ReadMap(const std::string& source) {
        // The three ways to fail get different messages: the file cannot be read, it is empty, or
        // the reader refuses its contents.
        const auto bytes = tools::ReadInputFile(source);
        if (!bytes) {
            Fail(bytes.Error().Describe());
            return std::nullopt;
        }
        if (bytes->empty()) {
            Fail(source + ": empty file, not a stage map");
            return std::nullopt;
        }
        auto map = MapInfoParser::ReadMap(*bytes);
        if (!map) {
            Fail(source + ": not a readable stage map: " + map.Error().Describe());
            return std::nullopt;
        }
        // Moves the map out of the local result, which spares a copy of its layouts.
        return std::move(map).Value();
    }

    // Returns 1 so that a verb can print and leave in one statement.
    int Fail(const std::string& message) {
        _err << "tavor-stagemap: " << message << "\n";
        return 1;
    }

    // References only, so both streams must outlive the Command.
    std::ostream& _out;
    std::ostream& _err;
};

}  // namespace

int RunStageMapCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (tools::AsksForHelp(args)) {
        out << kStageMapHelp;
        return 0;
    }
    Command command(out, err);
    // With no arguments the verb is empty, matches nothing below and ends in the usage error
    // without touching args[0].
    const std::string verb = args.empty() ? std::string() : args[0];
    // The sizes count the verb itself, so build with its two paths makes 3. A known verb with a
    // wrong number of paths also falls through to the usage error.
    if (verb == "build" && args.size() == 3) return command.Build(args[1], args[2]);
    if (verb == "print" && (args.size() == 2 || args.size() == 3)) return command.Print(args[1], args.size() == 3 ? &args[2] : nullptr);
    if (verb == "check" && args.size() == 2) return command.Check(args[1]);
    return tools::UsageError(err, "tavor-stagemap", args, {"build", "print", "check"},
                             "build SOURCE.json OUT.map | print IN.map [OUT.json] | check IN.map");
}

}  // namespace tavor::stagemap
