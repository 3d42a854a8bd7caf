#pragma once
// The publishing side: the files of one bundle root
// ({cdn}/{platform name}/{version}) made from bundles' content and their
// dependencies. The bundle tool writes them to a folder; tests serve them.
//
// Files, relative to the root: each bundle "{name}" and "{name}.manifest",
// the manifest bundle "{platform name}" and its ".manifest", and
// "AssetBundleSizeInfo.json". Bundles keep the order given; the manifest
// lists them in that order.
//
// Refused, naming the bundle: an invalid or repeated bundle name, a
// dependency that is not among the bundles, a dependency cycle, content
// that does not write, a platform name that is not one path component of
// [A-Za-z0-9._-] (not "." or "..").
//
// Threading: none (pure functions).
#include <string>
#include <string_view>
#include <vector>

#include "assets/bundle/format/AssetBundleFile.h"
#include "foundation/Result.h"

namespace tavor {

struct BundleSource {
    std::string name;
    AssetBundleContent content;
    std::vector<std::string> dependencies;
};

struct BundleRootFile {
    std::string path;  // relative to the bundle root, no folders
    std::string bytes;
};

Result<std::vector<BundleRootFile>> BuildBundleRoot(const std::vector<BundleSource>& bundles,
                                                    std::string_view platformName);

}  // namespace tavor
