/*
 * Turns an asset kind known only at run time into a typed request, and picks which of two roads
 * serves it: the loader's own request or a direct read of the built-in resources. KindTraits maps
 * each kind to the loader's type and wraps the result, and Make switches on the kind to create the
 * matching request template. LoaderFollowingRequest puts off the choice of road until a poll can
 * settle it, then forwards everything to the request it chose. IsCached follows the same mode
 * rules, so its answer fits the road a request would take at that moment.
 */
#include "assets/resources/BundleAssetSource.h"

#include <cstdint>
#include <utility>

#include "assets/bundle/AssetBundleLoader.h"
#include "assets/bundle/AssetBundleRequestWrapper.h"
#include "assets/bundle/AssetBundleUtils.h"
#include "assets/bundle/BuiltInAssets.h"
#include "assets/bundle/format/BundleName.h"
#include "engine/Engine.h"

namespace tavor {

namespace {

// The loader's type for each kind, and how its asset becomes a LoadedAsset.
template <class T>
struct Handed {
    using Type = T;
    // An empty handle becomes the variant's empty state, not a variant holding an empty T, so
    // "none" has one form whatever the kind.
    static LoadedAsset Wrap(const T& v) { return v ? LoadedAsset(v) : LoadedAsset(); }
};
template <AssetKind K>
struct KindTraits;
template <>
struct KindTraits<AssetKind::Sprite> : Handed<engine::Sprite> {};
template <>
struct KindTraits<AssetKind::Texture> : Handed<engine::Texture> {};
template <>
struct KindTraits<AssetKind::Material> : Handed<engine::Material> {};
template <>
struct KindTraits<AssetKind::AudioClip> : Handed<AudioClipRef> {};
// The loader hands out a template's prototype; the seam a handle on it.
template <>
struct KindTraits<AssetKind::Template> {
    using Type = engine::GameObject*;
    // The null test comes before the handle is made, so a missing prototype also ends as the empty
    // state.
    static LoadedAsset Wrap(Type v) { return v ? LoadedAsset(TemplateAsset(v)) : LoadedAsset(); }
};

// One asset through the loader's own request.
template <AssetKind K>
class LoaderRequest final : public AssetRequest {
public:
    using T = typename KindTraits<K>::Type;

    // The loader's request is created here, with the names moved into it; this class only adapts
    // its interface and shares its ownership.
    LoaderRequest(std::string assetName, std::string bundleName)
        : _request(AssetBundleLoader::Inst()->LoadAssetAsync<T>(std::move(assetName), std::move(bundleName))) {}

    bool KeepWaiting() override {
        const bool waiting = _request->keepWaiting();
        // Copied only once the wait is over, because Error() hands out a reference to a string and
        // the loader's error is optional. Until then Error() stays empty.
        if (!waiting && _request->Error()) _error = *_request->Error();
        return waiting;
    }
    bool IsDone() const override { return _request->IsDone(); }
    const std::string& Error() const override { return _error; }
    LoadedAsset Asset() const override { return KindTraits<K>::Wrap(_request->Asset()); }

private:
    std::shared_ptr<AssetBundleRequestWrapper<T>> _request;
    std::string _error;
};

// A valid bundle name of a built-in bundle.
bool BundleSourceIsBuiltIn(std::string_view bundleName) {
    // The name is checked first, so an invalid one never reaches the loader and simply counts as
    // not built in.
    return IsValidBundleName(bundleName) && AssetBundleLoader::Inst()->IsBuiltInAssetBundle(bundleName);
}

// One asset of a built-in bundle read without the loader's initialisation;
// any other bundle fails.
template <AssetKind K>
class BuiltInRequest final : public AssetRequest {
public:
    using T = typename KindTraits<K>::Type;

    BuiltInRequest(std::string assetName, std::string bundleName)
        : _assetName(std::move(assetName)), _bundleName(std::move(bundleName)) {}

    bool KeepWaiting() override {
        // A finished request stays finished: further polls neither load again nor report the
        // failure twice.
        if (_done) return false;
        const std::int64_t frame = engine::Engine::Instance().time().frame();
        // An empty start frame marks the first poll, the one place where the bundle name is
        // judged.
        if (!_startFrame) {
            if (!BundleSourceIsBuiltIn(_bundleName)) {
                Fail("Failed to load AssetBundle.(BundleName: " + ShownBundleName(_bundleName) +
                     ", AssetName: " + _assetName + ")");
                return false;
            }
            _startFrame = frame;
            return true;
        }
        // Like the loader's read of a built-in resource: a frame later.
        if (frame <= *_startFrame) return true;
        // With a first poll in frame 100, another poll in frame 100 still waits and one in frame
        // 101 loads. An asset that is not found ends the request with no asset and an empty
        // Error(), so callers must test the asset too.
        _asset = KindTraits<K>::Wrap(LoadBuiltInAsset<T>(BuiltInAssetPath(_bundleName, _assetName)));
        _done = true;
        return false;
    }
    bool IsDone() const override { return _done; }
    const std::string& Error() const override { return _error; }
    LoadedAsset Asset() const override { return _asset; }

private:
    void Fail(std::string message) {
        _error = std::move(message);
        _done = true;
        AssetBundleUtils::SendLogToCrashReporter(_error, ErrorCode::ASSET_BUNDLE_ERROR);
    }

    std::string _assetName;
    std::string _bundleName;
    std::optional<std::int64_t> _startFrame;
    bool _done = false;
    std::string _error;
    LoadedAsset _asset;
};

// Declared ahead because LoaderFollowingRequest calls it, while its definition needs the request
// templates complete.
template <template <AssetKind> class R>
std::unique_ptr<AssetRequest> Make(AssetKind kind, std::string assetName, std::string bundleName);

// The loader's request once the loader is initialised, the built-in one
// before it starts (or after it failed); chosen at the first poll, so a
// request made while the loader initialises waits for it.
class LoaderFollowingRequest final : public AssetRequest {
public:
    LoaderFollowingRequest(AssetKind kind, std::string assetName, std::string bundleName)
        : _kind(kind), _assetName(std::move(assetName)), _bundleName(std::move(bundleName)) {}

    bool KeepWaiting() override {
        // The choice is made once and kept, even if the loader's state changes afterwards. The
        // names are moved into the chosen request, so they must not be read after this block.
        if (!_chosen) {
            const AssetBundleLoader* loader = AssetBundleLoader::Inst();
            if (loader->Initialized()) {
                _chosen = Make<LoaderRequest>(_kind, std::move(_assetName), std::move(_bundleName));
            } else if (!loader->IsInitializing() || BundleSourceIsBuiltIn(_bundleName)) {
                _chosen = Make<BuiltInRequest>(_kind, std::move(_assetName), std::move(_bundleName));
            } else {
                // Nothing is chosen or moved yet, so the next poll asks the loader again with the
                // names intact.
                return true;
            }
        }
        return _chosen->KeepWaiting();
    }
    bool IsDone() const override { return _chosen && _chosen->IsDone(); }
    const std::string& Error() const override { return _chosen ? _chosen->Error() : _noError; }
    LoadedAsset Asset() const override { return _chosen ? _chosen->Asset() : LoadedAsset(); }

private:
    AssetKind _kind;
    std::string _assetName;
    std::string _bundleName;
    std::unique_ptr<AssetRequest> _chosen;
    // Gives Error() a string to refer to while no request is chosen.
    std::string _noError;
};

template <template <AssetKind> class R>
std::unique_ptr<AssetRequest> Make(AssetKind kind, std::string assetName, std::string bundleName) {
    switch (kind) {
        case AssetKind::Sprite: return std::make_unique<R<AssetKind::Sprite>>(std::move(assetName), std::move(bundleName));
        case AssetKind::Texture:
            return std::make_unique<R<AssetKind::Texture>>(std::move(assetName), std::move(bundleName));
        case AssetKind::Material:
            return std::make_unique<R<AssetKind::Material>>(std::move(assetName), std::move(bundleName));
        case AssetKind::AudioClip:
            return std::make_unique<R<AssetKind::AudioClip>>(std::move(assetName), std::move(bundleName));
        case AssetKind::Template:
            return std::make_unique<R<AssetKind::Template>>(std::move(assetName), std::move(bundleName));
    }
    // Reached only by a value outside the enumerators, which is treated as a sprite.
    return std::make_unique<R<AssetKind::Sprite>>(std::move(assetName), std::move(bundleName));
}

}  // namespace

std::unique_ptr<AssetRequest> BundleAssetSource::LoadAssetAsync(AssetKind kind, std::string assetName,
                                                                std::string bundleName) {
    // The mode decides per request; BuiltInOnly leaves the switch for the built-in request below.
    switch (_mode) {
        case Mode::Loader: return Make<LoaderRequest>(kind, std::move(assetName), std::move(bundleName));
        case Mode::FollowLoader:
            return std::make_unique<LoaderFollowingRequest>(kind, std::move(assetName), std::move(bundleName));
        case Mode::BuiltInOnly: break;
    }
    return Make<BuiltInRequest>(kind, std::move(assetName), std::move(bundleName));
}

bool BundleAssetSource::IsCached(std::string_view bundleName) const {
    AssetBundleLoader* loader = AssetBundleLoader::Inst();
    // The loader's cache is asked only when a request made now would go through the loader; false
    // leaves out the up-to-date check.
    if (_mode == Mode::Loader || (_mode == Mode::FollowLoader && loader->Initialized())) {
        return loader->CheckIfAssetBundleCached(bundleName, false);
    }
    return BundleSourceIsBuiltIn(bundleName);
}

}  // namespace tavor
