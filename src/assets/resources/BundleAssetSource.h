#pragma once
// The asset source (AssetSource.h) served by the asset-bundle loader, so that
// lookups and sound controls load from built-in and cached bundles.
//
// Three modes:
// - `Mode::Loader`: every request is the loader's own request
//   (AssetBundleRequestWrapper): it waits while the loader is not
//   initialised, reads built-in bundles from the built-in resources and
//   downloadable ones from the cache, and fails as the loader words it.
//   `IsCached` is the loader's cache test without the up-to-date check.
// - `Mode::BuiltInOnly`: for a client without a content server (or before
//   its loader is initialised). Built-in bundles are read from the built-in
//   resources in the frame after the first poll, without waiting for the
//   loader; any other bundle fails at the first poll with "Failed to load
//   AssetBundle.(BundleName: {0}, AssetName: {1})" (reported, code 10), so a
//   caller never waits for content that cannot come. Only built-in bundles
//   count as cached.
// - `Mode::FollowLoader`: the running client's, whoever initialises the
//   loader (the login road with the management server's answer, or a
//   content server named on the command line). Each request takes its way
//   at its first poll: the loader's request once the loader is initialised,
//   so downloaded and cached bundles answer; a wait while it initialises
//   (built-in bundles do not wait); the built-in way otherwise, so what the
//   client asks for before the loader can answer is built in or fails at
//   once. `IsCached` follows the same way.
//
// Threading: main thread only; requests never call back (AssetSource.h).
#include <memory>
#include <string>
#include <string_view>

#include "assets/resources/AssetSource.h"

namespace tavor {

class BundleAssetSource final : public AssetSource {
public:
    enum class Mode { Loader, BuiltInOnly, FollowLoader };

    explicit BundleAssetSource(Mode mode) : _mode(mode) {}

    Mode mode() const { return _mode; }

    std::unique_ptr<AssetRequest> LoadAssetAsync(AssetKind kind, std::string assetName,
                                                 std::string bundleName) override;
    bool IsCached(std::string_view bundleName) const override;

private:
    Mode _mode;
};

}  // namespace tavor
