#include "assets/bundle/AssetBundleRequestWrapper.h"

#include <exception>

#include "assets/bundle/AssetBundleLoader.h"
#include "engine/Engine.h"

namespace tavor {

namespace {

std::int64_t Frame() { return engine::Engine::Instance().time().frame(); }

}  // namespace

bool AssetBundleRequestBase::keepWaiting() {
    if (_isDone) return false;
    AssetBundleLoader* loader = AssetBundleLoader::Inst();
    if (!loader || !loader->Initialized()) return true;
    if (_assetName.empty()) {
        LoadAll(*loader);
    } else {
        LoadOne(*loader);
    }
    // The engine's asynchronous read finishes in a later frame than the one
    // that asked for it.
    if (!_isDone && _started && Frame() > _startFrame) {
        _isDone = true;
        Complete(*_started, _bundle);
    }
    return !_isDone;
}

bool AssetBundleRequestBase::StartBundleRequest(AssetBundleLoader& loader) {
    try {
        _bundle = loader.LoadAssetBundleFromCache(_bundleName);
    } catch (const std::exception& e) {
        Fail(e.what());
        return false;
    }
    if (!_bundle) {
        Fail("Cached AssetBundle is null.(BundleName: " + ShownBundleName(_bundleName) + ")");
        return false;
    }
    _started = Source::Bundle;
    _startFrame = Frame();
    return true;
}

void AssetBundleRequestBase::LoadOne(AssetBundleLoader& loader) {
    if (_started) return;
    if (!IsValidBundleName(_bundleName)) {
        Fail("Invalid AssetBundle name.(BundleName: " + ShownBundleName(_bundleName) + ")");
        return;
    }
    if (loader.IsBuiltInAssetBundle(_bundleName)) {
        _started = Source::BuiltIn;
        _startFrame = Frame();
        return;
    }
    if (AssetBundleCache::HasCache(_bundleName)) {
        StartBundleRequest(loader);
        return;
    }
    Fail("Failed to load AssetBundle.(BundleName: " + ShownBundleName(_bundleName) + ", AssetName: " + _assetName + ")");
}

void AssetBundleRequestBase::LoadAll(AssetBundleLoader& loader) {
    if (_started) return;
    if (!IsValidBundleName(_bundleName)) {
        Fail("Invalid AssetBundle name.(BundleName: " + ShownBundleName(_bundleName) + ")");
        return;
    }
    if (loader.IsBuiltInAssetBundle(_bundleName)) {
        ReadAllBuiltIn();
        _isDone = true;
        return;
    }
    if (AssetBundleCache::HasCache(_bundleName)) {
        StartBundleRequest(loader);
        return;
    }
    Fail("Failed to load AssetBundle.(BundleName: " + ShownBundleName(_bundleName) + ")");
}

void AssetBundleRequestBase::Fail(std::string message) {
    _error = std::move(message);
    _isDone = true;
    AssetBundleUtils::SendLogToCrashReporter(*_error, ErrorCode::ASSET_BUNDLE_ERROR);
}

}  // namespace tavor
