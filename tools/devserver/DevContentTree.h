#pragma once
// The content tree the development server serves over HTTPS beside the
// management endpoints, made at start:
// - the bundle set: every bundle folder of the source (the bundle tool's
//   source format) built into one bundle root at
//   "/content/<platform name>/<version>/..." (the client's content address
//   is "<base>/content");
// - the text pack: every file below the text folder (the built message
//   files: "msRevisionNumber.txt", "tavor.bytes", "<language>/<name>.bytes"),
//   the revision file given the pack's version, as gzip-compressed records
//   at "/text/Quirewright/quirewright.pack", described by
//   "/text/Quirewright/downloadfileInfo.json" (the client's text address is
//   "<base>/text").
// Either half is left out when its folder is not given. Always served: the
// scout banner's sample picture at "/banner/scout.png".
//
// Threading: building is plain blocking file reads; the routes answer on
// the HTTP server's threads from the finished, immutable tree.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "foundation/Result.h"

namespace tavor::test {
class LoopbackHttpServer;
}

namespace tavor {

struct DevContentOptions {
    std::filesystem::path bundleSource;  // empty: no bundles
    std::filesystem::path textFolder;    // empty: no text pack
    std::string platformName;
    int bundleVersion = 1;
    int textVersion = 2;
};

struct DevContentTree {
    static constexpr const char* ContentPath = "/content";
    static constexpr const char* TextPath = "/text";
    static constexpr const char* ScoutBannerPath = "/banner/scout.png";
    // The picture of the sample friend request that has one.
    static constexpr const char* FriendPicturePath = "/pictures/friend.png";

    // Server path -> body.
    std::map<std::string, std::string> files;
    // The bundles built, in the root's order.
    std::vector<std::string> bundles;
    bool hasTextPack = false;
};

// Errors name the file or bundle that failed.
Result<DevContentTree> BuildDevContentTree(const DevContentOptions& options);

// The text pack's records (uncompressed) for the files below `folder`, the
// revision file holding `version`; names relative to the folder with "/",
// in path order.
Result<std::string> TextPackRecords(const std::filesystem::path& folder, int version);

void ServeDevContentTree(test::LoopbackHttpServer& http, const DevContentTree& tree);

}  // namespace tavor
