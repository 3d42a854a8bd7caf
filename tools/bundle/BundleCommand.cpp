/*
 * Turns the tavor-bundle arguments into one of two actions: building a bundle root on disk from a
 * source folder, or listing the assets of one bundle file. RunBundleCommand checks the arguments
 * and fills a BuildArgs; Command does the work, and its return value becomes the exit status. A
 * build holds its results in memory until the sources have been read and the output files made,
 * and goes on to change the output folder after that. Problems go to the error stream, with status
 * 1 for bad input and 2 for bad usage.
 */
#include "BundleCommand.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>
#include <span>
#include <system_error>

#include "BundleSourceFolder.h"
#include "ToolCommand.h"
#include "ToolFiles.h"
#include "assets/bundle/format/AssetBundleFile.h"
#include "assets/bundle/format/BundleRootBuilder.h"
#include "platform/codec/Checksums.h"

namespace tavor::bundletool {

namespace fs = std::filesystem;

// The extern declaration in BundleCommand.h gives this const external linkage; without that
// include it would be local to this file and other users of the header would not link.
const char* const kBundleHelp =
    "usage: tavor-bundle build SOURCE OUT --platform NAME --version N [--replace]\n"
    "       tavor-bundle print FILE\n"
    "       tavor-bundle --help\n"
    "\n"
    "Builds asset bundles and the content server's files from a source folder\n"
    "(example: resources/content), and lists what a bundle file holds.\n"
    "\n"
    "  build  reads SOURCE, one folder per bundle named as the bundle, and\n"
    "         writes the bundle root OUT/NAME/N: every bundle and its .manifest\n"
    "         text (CRC, hash, size, dependencies), the manifest bundle NAME and\n"
    "         AssetBundleSizeInfo.json. Serve OUT as the content-server address.\n"
    "         In a bundle folder: *.sprite.json {\"width\", \"height\", \"pivot\",\n"
    "         \"pixelsPerUnit\"}, *.clip.json {\"length\" in seconds},\n"
    "         *.template.json {\"name\", \"active\", \"sprite\", \"text\",\n"
    "         \"children\"}, bundle.json {\"dependencies\"}; any other file is a\n"
    "         text asset named without its extension. A source that breaks a\n"
    "         rule is refused, naming the file, and nothing is written.\n"
    "         An OUT/NAME/N that holds files is refused unless --replace, which\n"
    "         removes it first; one that is the source folder, lies inside it or\n"
    "         holds it is refused.\n"
    "  print  lists the assets of a bundle file, or why it cannot be read\n"
    "         (the field and the byte offset)\n"
    "\n"
    "Exit status: 0 on success, 1 on a source or file that does not build or\n"
    "cannot be read or written, 2 on a usage error.\n";

namespace {

// Filled by RunBundleCommand. The version stays empty until a valid --version is read, and it must
// be set before Build, which dereferences it unchecked.
struct BuildArgs {
    std::string source;
    std::string out;
    std::string platform;
    std::optional<int> version;
    bool replace = false;
};

class Command {
public:
    Command(std::ostream& out, std::ostream& err) : _out(out), _err(err) {}

    // Writes the root out/platform/version, so OUT "out", platform "Android" and version 3 give
    // out/Android/3. The order matters: the folders are compared first, then the sources are read
    // and the files built in memory, and PrepareRoot comes last, so a source that fails to build
    // leaves an existing root as it was, even with --replace.
    int Build(const BuildArgs& args) {
        const fs::path root = fs::path(args.out) / args.platform / std::to_string(*args.version);
        // Written into, the source would gain a bundle folder; replaced, it would be gone.
        if (Nested(root, args.source)) {
            return Fail(root.string() + " and the source folder " + args.source +
                        " lie one inside the other; nothing written");
        }
        auto sources = ReadBundleSources(args.source);
        if (!sources) return Fail(sources.Error().Describe());
        auto files = BuildBundleRoot(*sources, args.platform);
        if (!files) return Fail(args.source + ": " + files.Error().Describe());
        if (!PrepareRoot(root, args.replace)) return 1;
        for (const auto& file : *files) {
            // The cast gives a byte view of the built file without copying it; the bytes belong to
            // `files`, which outlives the write.
            const auto* data = reinterpret_cast<const std::uint8_t*>(file.bytes.data());
            const auto written = tools::WriteOutputFile((root / file.path).string(), std::span(data, file.bytes.size()));
            if (!written) return Fail(written.Error().Describe());
        }
        for (const auto& bundle : *sources) {
            for (const auto& file : *files) {
                // The report needs the built bytes of each bundle, found by the path that equals
                // the bundle's name. Other built files match no bundle name and get no line.
                if (file.path != bundle.name) continue;
                _out << bundle.name << ": " << bundle.content.assets.size() << " assets, " << file.bytes.size()
                     << " bytes, CRC " << platform::Crc32(file.bytes) << ", hash " << BundleHashText(file.bytes)
                     << "\n";
            }
        }
        _out << root.string() << ": " << sources->size() << " bundles, manifest " << args.platform << "\n";
        return 0;
    }

    // The CRC covers the whole file as read, as it does in Build's report, so the two printed
    // values can be compared.
    int Print(const std::string& path) {
        auto bytes = tools::ReadInputFile(path);
        if (!bytes) return Fail(bytes.Error().Describe());
        auto content = ReadAssetBundle(std::span<const std::uint8_t>(*bytes));
        if (!content) return Fail(path + ": not a readable bundle: " + content.Error().Describe());
        _out << path << ": " << content->assets.size() << " assets, CRC " << platform::Crc32(*bytes) << "\n";
        for (const auto& asset : content->assets) {
            _out << "  " << BundleAssetKindName(asset.kind()) << " " << asset.name << Details(asset) << "\n";
        }
        return 0;
    }

    // Returns 1 so that a caller can print the message and leave with the exit status in one
    // statement; Refuse does the same for callers that answer with a bool.
    int Fail(const std::string& message) {
        _err << "tavor-bundle: " << message << "\n";
        return 1;
    }

private:
    bool Refuse(const std::string& message) {
        Fail(message);
        return false;
    }

    // Whether one folder is the other or lies inside it, links resolved.
    static bool Nested(const fs::path& a, const fs::path& b) {
        std::error_code ec;
        // The output root usually does not exist yet, so weakly_canonical resolves the part that
        // does and keeps the rest. A trailing slash would leave an empty last element, which would
        // differ from a real folder name in the comparison below, so it is dropped.
        const auto resolved = [&ec](const fs::path& p) {
            fs::path out = fs::weakly_canonical(fs::absolute(p, ec), ec).lexically_normal();
            return out.has_relative_path() && out.filename().empty() ? out.parent_path() : out;
        };
        const fs::path x = resolved(a);
        const fs::path y = resolved(b);
        if (ec) return false;
        auto i = x.begin(), j = y.begin();
        // Compares whole path elements, not characters: /a/src and /a/src2 differ at the last
        // element, while /a/src runs out against /a/src/out/Android/3 and counts as nested. Equal
        // paths run out together and count too.
        for (; i != x.end() && j != y.end(); ++i, ++j) {
            if (*i != *j) return false;
        }
        return true;
    }

    // Leaves an empty or new folder at `root`, or prints why not and returns false. An existing
    // empty folder is accepted without --replace.
    bool PrepareRoot(const fs::path& root, bool replace) {
        std::error_code ec;
        // The link itself is looked at, not its target, so a link at `root` is refused as not
        // being a folder, even if it points to one.
        const fs::file_status st = fs::symlink_status(root, ec);
        if (fs::exists(st)) {
            if (!fs::is_directory(st)) return Refuse(root.string() + " exists and is not a folder");
            if (!fs::is_empty(root, ec)) {
                if (!replace) return Refuse(root.string() + " already holds files (--replace removes them first)");
                fs::remove_all(root, ec);
                if (ec) return Refuse("cannot remove " + root.string() + ": " + ec.message());
            }
        }
        // create_directories returns false for a folder that already exists, so success is judged
        // by the error code alone.
        fs::create_directories(root, ec);
        if (ec) return Refuse("cannot create " + root.string() + ": " + ec.message());
        return true;
    }

    // The text after an asset's name in the listing. Each case takes the variant alternative that
    // belongs to its kind; a mismatch would make std::get throw.
    static std::string Details(const BundleAsset& asset) {
        switch (asset.kind()) {
            case BundleAssetKind::Text:
                return " (" + std::to_string(std::get<BundleText>(asset.data).bytes.size()) + " bytes)";
            case BundleAssetKind::Sprite: {
                const auto& s = std::get<BundleSprite>(asset.data);
                return " " + std::to_string(s.width) + "x" + std::to_string(s.height);
            }
            case BundleAssetKind::AudioClip: {
                char seconds[32];
                // Milliseconds are shown as seconds with three decimals, so 2500 prints as " 2.500
                // s".
                std::snprintf(seconds, sizeof seconds, " %.3f s",
                              std::get<BundleAudioClip>(asset.data).lengthMilliseconds / 1000.0);
                return seconds;
            }
            case BundleAssetKind::Template: return " (root " + std::get<BundleTemplateNode>(asset.data).name + ")";
            case BundleAssetKind::Material: return " (shader " + std::get<BundleMaterial>(asset.data).shader + ")";
        }
        return {};
    }

    std::ostream& _out;
    std::ostream& _err;
};

// Printed with both sorts of usage error. The options are spelled out in kBundleHelp as well, so a
// changed option has to be edited in both.
constexpr std::string_view kUsage = "build SOURCE OUT --platform NAME --version N [--replace] | print FILE";

// A usage error of build's own options, in the form of the other usage errors.
int Usage(std::ostream& err, const std::string& problem) {
    err << "tavor-bundle: " << problem << "\n"
        << "usage: tavor-bundle " << kUsage << "\n"
        << "Run tavor-bundle --help for what each command does.\n";
    return 2;
}

std::optional<int> ParseVersion(const std::string& text) {
    int value = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12a" is caught by the end check.
    // "2147483648" overflows int and sets the error, and an empty text or a leading plus sign is
    // an error too.
    if (ec != std::errc() || p != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

}  // namespace

int RunBundleCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (tools::AsksForHelp(args)) {
        out << kBundleHelp;
        return 0;
    }
    Command command(out, err);
    // A print with too few or too many arguments falls through to the next line, where it is
    // reported as a usage error.
    if (args.size() == 2 && args[0] == "print") return command.Print(args[1]);
    if (args.empty() || args[0] != "build") return tools::UsageError(err, "tavor-bundle", args, {"build", "print"}, kUsage);
    BuildArgs build;
    std::vector<std::string> positional;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option and moves `i` past it, so the loop does not see it
        // again as a positional. A following "--" word is not taken as a value: "--platform
        // --replace" reports a missing name. "-5" is taken, and ParseVersion then refuses it.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) return std::nullopt;
            return args[++i];
        };
        if (a == "--platform") {
            auto v = value();
            if (!v) return Usage(err, "--platform needs a name");
            build.platform = *v;
        } else if (a == "--version") {
            auto v = value();
            if (!v) return Usage(err, "--version needs a number");
            build.version = ParseVersion(*v);
            if (!build.version) return Usage(err, "--version " + *v + " is not a whole number from 0 to 2147483647");
        } else if (a == "--replace") {
            build.replace = true;
        } else if (a.starts_with("--")) {
            return Usage(err, "unknown option: " + a);
        } else {
            positional.push_back(a);
        }
    }
    // Options and folders may come in any order, so completeness can be judged only after the
    // loop. A repeated option keeps its last value.
    if (positional.size() != 2) return Usage(err, "build takes SOURCE and OUT");
    if (build.platform.empty()) return Usage(err, "build needs --platform");
    if (!build.version) return Usage(err, "build needs --version");
    build.source = positional[0];
    build.out = positional[1];
    return command.Build(build);
}

}  // namespace tavor::bundletool
