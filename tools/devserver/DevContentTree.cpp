/*
 * Builds in memory the files a development content server hands out, as a map from URL path to
 * body, and registers them as GET routes. BuildDevContentTree puts in two pictures, then bundles
 * and a text pack if the options name their source folders; a failure in either part gives an
 * error and no tree. TextPackRecords makes the uncompressed pack, which is gzipped before it is
 * stored. ServeDevContentTree takes the finished tree.
 */
#include "DevContentTree.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "BundleSourceFolder.h"
#include "assets/bundle/format/BundleRootBuilder.h"
#include "platform/codec/Gzip.h"
#include "platform/files/FileIo.h"
#include "support/LoopbackHttpServer.h"

namespace tavor {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRevisionFile = "msRevisionNumber.txt";

// Low byte first, whatever the host's byte order: 300 becomes 2C 01 00 00.
void AppendI32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// UTF-16LE of a name made of ASCII path characters; none for anything else.
bool AppendAsciiUnits(std::string& out, const std::string& name) {
    for (const char c : name) {
        // The characters before the refused one are already in out, so on false the caller must
        // drop it.
        if (static_cast<unsigned char>(c) >= 0x80) return false;
        out += c;
        out += '\0';
    }
    return true;
}

// A regular file only: a pipe put among the texts is refused unopened.
Result<std::string> ReadWhole(const fs::path& file) { return platform::ReadWholeFile(file); }

}  // namespace

Result<std::string> TextPackRecords(const fs::path& folder, int version) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return MakeError(ResultCode::NotFound, "text folder " + folder.string());
    std::vector<std::string> names;
    // A failing increment sets ec and ends the walk; the check after the loop tells a broken walk
    // from a finished one.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) names.push_back(fs::relative(it->path(), folder, ec).generic_string());
    }
    if (ec) return MakeError(ResultCode::IoFailed, "text folder " + folder.string() + ": " + ec.message());
    // The pack carries a revision record even when the folder has no such file, so an empty folder
    // still gives one record.
    if (std::find(names.begin(), names.end(), kRevisionFile) == names.end()) names.push_back(kRevisionFile);
    // Directory order is unspecified; sorting gives the same folder the same records on each run.
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& name : names) {
        std::string data;
        if (name == kRevisionFile) {
            // A revision file at the top of the folder is not read: the version passed in replaces
            // its content.
            data = std::to_string(version);
        } else {
            auto bytes = ReadWhole(folder / name);
            if (!bytes) return bytes.Error();
            data = std::move(*bytes);
        }
        // Counts characters, half the bytes that follow: a.txt is written as 5 and then 10 bytes.
        // The data length further down counts bytes.
        AppendI32(out, static_cast<std::uint32_t>(name.size()));
        if (!AppendAsciiUnits(out, name)) {
            return MakeError(ResultCode::Malformed, "text file name is not ASCII: " + name);
        }
        AppendI32(out, static_cast<std::uint32_t>(data.size()));
        out += data;
    }
    return out;
}

Result<DevContentTree> BuildDevContentTree(const DevContentOptions& options) {
    DevContentTree tree;
    // A 1x1 PNG.
    static constexpr char kBanner[] = "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x04\x00\x00\x00\xb5\x1c\x0c\x02\x00\x00\x00\x0b\x49\x44\x41\x54\x78\xda\x63\x64\x60\x00\x00\x00\x06\x00\x02\x30\x81\xd0\x2f\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
    // The picture holds zero bytes, so its length is passed explicitly; the 1 taken off is the
    // literal's own terminator.
    tree.files[DevContentTree::ScoutBannerPath] = std::string(kBanner, sizeof kBanner - 1);
    tree.files[DevContentTree::FriendPicturePath] = std::string(kBanner, sizeof kBanner - 1);
    if (!options.bundleSource.empty()) {
        auto sources = bundletool::ReadBundleSources(options.bundleSource);
        if (!sources) return MakeError(sources.Error().code, "bundles: " + sources.Error().Describe());
        auto root = BuildBundleRoot(*sources, options.platformName);
        if (!root) return MakeError(root.Error().code, "bundles: " + root.Error().Describe());
        const std::string base = std::string(DevContentTree::ContentPath) + "/" + options.platformName + "/" +
                                 std::to_string(options.bundleVersion) + "/";
        for (auto& file : *root) tree.files[base + file.path] = std::move(file.bytes);
        for (const auto& source : *sources) tree.bundles.push_back(source.name);
    }
    if (!options.textFolder.empty()) {
        auto records = TextPackRecords(options.textFolder, options.textVersion);
        if (!records) return MakeError(records.Error().code, "text pack: " + records.Error().Describe());
        const std::string pack = platform::GzipCompress(std::string_view(*records));
        const std::string base = std::string(DevContentTree::TextPath) + "/Quirewright/";
        // The length is that of the compressed pack as served, not of the records inside it.
        const nlohmann::json description = {{"version", options.textVersion}, {"length", pack.size()}};
        tree.files[base + "downloadfileInfo.json"] = description.dump();
        tree.files[base + "quirewright.pack"] = pack;
        tree.hasTextPack = true;
    }
    return tree;
}

void ServeDevContentTree(test::LoopbackHttpServer& http, const DevContentTree& tree) {
    for (const auto& [path, body] : tree.files) {
        test::ScriptedReply reply;
        reply.status = 200;
        // Copied, not moved, so the tree stays whole after serving.
        reply.body = body;
        http.Route("GET", path, reply);
    }
}

}  // namespace tavor
