/*
 * Runs one command line of the message tool: picks the verb, reads the input file, converts it
 * through MsgToolJson and writes or prints the result. Both build verbs pass the bytes they made
 * back through the client's reader before anything is written, so a file that reader rejects never
 * reaches the disk. Failures go to the error stream with status 1, and a command line that fits no
 * verb gives the usage error. The helpers that read input have already reported a failure when
 * they return nothing, so their callers only pass on the status.
 */
#include "MsgToolCommand.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>

#include "MsgToolJson.h"
#include "JsonSource.h"
#include "ToolCommand.h"
#include "ToolFiles.h"
#include "assets/text/qir/QirContainer.h"
#include "assets/text/qir/QirFlow.h"
#include "assets/text/qir/QirMessage.h"
#include "assets/text/qir/QirProject.h"

namespace tavor::msgtool {

// The exit statuses and the promises about writing nothing are kept by Command and
// RunMsgToolCommand below; change them together.
const char* const kMsgToolHelp =
    "usage: tavor-msgtool build SOURCE.json OUT.bytes\n"
    "       tavor-msgtool build-set SOURCE.json OUTDIR\n"
    "       tavor-msgtool print IN.bytes [OUT.json]\n"
    "       tavor-msgtool check IN.bytes\n"
    "       tavor-msgtool --help\n"
    "\n"
    "Turns the readable JSON form of message, project and flowchart files\n"
    "into the client's binary files and back (examples: resources/messages).\n"
    "\n"
    "  build      reads SOURCE.json (\"kind\": message, project or flow), writes\n"
    "             OUT.bytes and reads it back with the client's reader; refuses\n"
    "             keys the readable form does not have, and writes nothing when\n"
    "             the source does not convert\n"
    "  build-set  reads a message set (\"kind\": messageSet) and writes one\n"
    "             message file per folder it names, OUTDIR/FOLDER/NAME.bytes;\n"
    "             writes nothing when any of them does not convert\n"
    "  print      writes the readable form of IN.bytes to OUT.json, or to the\n"
    "             standard output without OUT.json; it builds back into the\n"
    "             same bytes\n"
    "  check      reads IN.bytes with the client's reader and prints its kind\n"
    "             and size, or why it cannot be read (the field and the offset)\n"
    "\n"
    "An output that is the input file is refused, and nothing is written.\n"
    "\n"
    "Exit status: 0 on success, 1 on a file that cannot be read or written or\n"
    "a source or file that does not convert, 2 on a usage error.\n";

namespace {

// A view, not a copy: the text must outlive the span.
std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// What the client's reader makes of a file: "message file, 3 texts".
Result<std::string> Describe(std::span<const std::uint8_t> bytes) {
    const auto plural = [](std::size_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    // Bytes of no recognised kind are given to the message reader, so the user gets that reader's
    // reason for refusing them instead of a bare "unknown kind".
    switch (qir::QirKindOf(bytes).value_or(qir::QirFileKind::Message)) {
        case qir::QirFileKind::Message: {
            const auto m = qir::ReadQirMessage(bytes);
            if (!m) return m.Error();
            return "message file, " + plural(m->texts.size(), "text", "texts");
        }
        case qir::QirFileKind::Project: {
            const auto p = qir::ReadQirProject(bytes);
            if (!p) return p.Error();
            return "project file, " + plural(p->colors.size(), "colour", "colours") + ", " +
                   plural(p->tagGroups.size(), "tag group", "tag groups") + ", " +
                   plural(p->styles.size(), "style", "styles");
        }
        case qir::QirFileKind::Flow: {
            const auto f = qir::ReadQirFlow(bytes);
            if (!f) return f.Error();
            return "flowchart file, " + plural(f->nodes.size(), "node", "nodes") + ", " +
                   plural(f->entries.size(), "entry", "entries");
        }
    }
    return MakeError(ResultCode::Malformed, "unknown kind");
}

// One run of the tool. Each public method is a verb and returns the exit status; the streams are
// held by reference and must outlive the object.
class Command {
public:
    Command(std::ostream& out, std::ostream& err) : _out(out), _err(err) {}

    int Build(const std::string& source, const std::string& target) {
        // Compared before the source is read, so a command that names one file twice stops before
        // any work.
        if (const auto apart = tools::CheckOutputIsNotInput(source, target); !apart) {
            return Fail(apart.Error().Describe());
        }
        const auto json = ReadSource(source);
        if (!json) return 1;
        const auto bytes = BuildFile(*json);
        if (!bytes) return Fail(source + ": " + bytes.Error().Describe());
        // Reads the fresh bytes back as the client would. The same call yields the size line
        // printed at the end, so success is reported from what was read and not from the source.
        const auto read = Describe(*bytes);
        if (!read) return Fail(source + ": the client's reader would reject this file: " + read.Error().Describe());
        if (const auto written = tools::WriteOutputFile(target, *bytes); !written) {
            return Fail(written.Error().Describe());
        }
        _out << target << ": " << bytes->size() << " bytes, " << *read << "\n";
        return 0;
    }

    int BuildSet(const std::string& source, const std::string& folder) {
        const auto json = ReadSource(source);
        if (!json) return 1;
        const auto files = BuildMessageSet(*json);
        if (!files) return Fail(source + ": " + files.Error().Describe());
        // First pass: each file is read back and its path compared with the source before the
        // second pass writes any. With three folders, a fault in the third still leaves the first
        // two unwritten.
        for (const auto& file : *files) {
            if (const auto read = Describe(file.bytes); !read) {
                return Fail(source + ": the client's reader would reject " + file.path + ": " + read.Error().Describe());
            }
            const std::string path = (std::filesystem::path(folder) / file.path).string();
            if (const auto apart = tools::CheckOutputIsNotInput(source, path); !apart) {
                return Fail(apart.Error().Describe());
            }
        }
        // Second pass: only disk errors can stop it now. The paths in the set hold a folder part,
        // so that folder is made first; one that exists already is no error.
        for (const auto& file : *files) {
            const std::filesystem::path path = std::filesystem::path(folder) / file.path;
            std::error_code error;
            std::filesystem::create_directories(path.parent_path(), error);
            if (error) return Fail(path.parent_path().string() + " cannot be made: " + error.message());
            if (const auto written = tools::WriteOutputFile(path.string(), file.bytes); !written) {
                return Fail(written.Error().Describe());
            }
        }
        _out << folder << ": " << files->size() << (files->size() == 1 ? " message file" : " message files") << "\n";
        return 0;
    }

    // A null target means the standard output, where there is no output file to compare with the
    // source.
    int Print(const std::string& source, const std::string* target) {
        if (target) {
            if (const auto apart = tools::CheckOutputIsNotInput(source, *target); !apart) {
                return Fail(apart.Error().Describe());
            }
        }
        const auto bytes = ReadFile(source);
        if (!bytes) return 1;
        const auto json = PrintFile(*bytes);
        if (!json) return Fail(source + ": not a readable file: " + json.Error().Describe());
        const auto text = json->dump(2) + "\n";
        if (!target) {
            _out << text;
            return 0;
        }
        // `text` is a local that lives until the write returns, which the view from AsBytes needs.
        if (const auto written = tools::WriteOutputFile(*target, AsBytes(text)); !written) {
            return Fail(written.Error().Describe());
        }
        return 0;
    }

    int Check(const std::string& source) {
        const auto bytes = ReadFile(source);
        if (!bytes) return 1;
        const auto read = Describe(*bytes);
        if (!read) return Fail(source + ": not a readable file: " + read.Error().Describe());
        _out << source << ": " << *read << "\n";
        return 0;
    }

private:
    // Reports its own failure and returns nothing, so a caller must return 1 without calling Fail
    // again, or the message would appear twice.
    std::optional<json> ReadSource(const std::string& source) {
        const auto text = tools::ReadInputFile(source);
        if (!text) {
            Fail(text.Error().Describe());
            return std::nullopt;
        }
        auto json = tools::ParseJsonSource(
            std::string_view(reinterpret_cast<const char*>(text->data()), text->size()), "message tool source");
        if (!json) {
            Fail(source + ": " + json.Error().Describe());
            return std::nullopt;
        }
        return std::move(*json);
    }

    std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& source) {
        auto bytes = tools::ReadInputFile(source);
        if (!bytes) {
            Fail(bytes.Error().Describe());
            return std::nullopt;
        }
        // Caught here because an empty file has no bytes to tell a kind from, and this message
        // says more than a reader's error would.
        if (bytes->empty()) {
            Fail(source + ": empty file, not a message, project or flowchart file");
            return std::nullopt;
        }
        return std::move(*bytes);
    }

    // Returns 1 so that a verb can report and leave in one statement.
    int Fail(const std::string& message) {
        _err << "tavor-msgtool: " << message << "\n";
        return 1;
    }

    std::ostream& _out;
    std::ostream& _err;
};

}  // namespace

int RunMsgToolCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Help is looked for before the verb and the argument count, so it is answered with status 0
    // even beside an otherwise bad command line.
    if (tools::AsksForHelp(args)) {
        out << kMsgToolHelp;
        return 0;
    }
    Command command(out, err);
    // Without arguments the verb is empty, matches nothing below and ends in the usage error.
    const std::string verb = args.empty() ? std::string() : args[0];
    if (verb == "build" && args.size() == 3) return command.Build(args[1], args[2]);
    if (verb == "build-set" && args.size() == 3) return command.BuildSet(args[1], args[2]);
    if (verb == "print" && (args.size() == 2 || args.size() == 3)) {
        // The optional third argument is passed by pointer into `args`, which outlives the call.
        return command.Print(args[1], args.size() == 3 ? &args[2] : nullptr);
    }
    if (verb == "check" && args.size() == 2) return command.Check(args[1]);
    // Also reached by a known verb with the wrong number of arguments, such as "build" with one
    // file.
    return tools::UsageError(err, "tavor-msgtool", args, {"build", "build-set", "print", "check"},
                             "build SOURCE.json OUT.bytes | build-set SOURCE.json OUTDIR | print IN.bytes [OUT.json] | "
                             "check IN.bytes");
}

}  // namespace tavor::msgtool
