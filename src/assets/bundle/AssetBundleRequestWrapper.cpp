/*
 * Advances an asset request one poll at a time. The first poll that can proceed picks the source,
 * built-in or cached bundle, and records the frame; a poll in a later frame has the derived class
 * read the result through Complete. An invalid name, an uncached bundle or a failed bundle load
 * ends the request through Fail, so the waiting routine's loop stops and it finds the reason in
 * Error.
 */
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
    // No loader counts as not ready yet: the request keeps waiting and no error is set.
    if (!loader) return true;
    // A built-in bundle needs no manifest: it answers before the loader has one.
    if (!loader->Initialized() && !loader->IsBuiltInAssetBundle(_bundleName)) return true;
    Begin(*loader);
    // The engine's asynchronous read finishes in a later frame than the one
    // that asked for it.
    if (!_isDone && _started && Frame() > _startFrame) {
        // Set before Complete, so the result is read at most once even if Complete throws. A
        // request started in frame 120 still waits on another poll in 120 and completes on a poll
        // in 121.
        _isDone = true;
        Complete(*_started, _bundle);
    }
    return !_isDone;
}

bool AssetBundleRequestBase::StartBundleRequest(AssetBundleLoader& loader) {
    try {
        _bundle = loader.LoadAssetBundleFromCache(_bundleName);
    } catch (const std::exception& e) {
        // A missing manifest arrives here as an exception; it becomes the request's error instead
        // of escaping into the polling routine.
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

void AssetBundleRequestBase::Begin(AssetBundleLoader& loader) {
    // keepWaiting calls this on every poll, so a started request must return here or its start
    // frame would keep moving.
    if (_started) return;
    const bool all = _assetName.empty();
    const std::string shown = ShownBundleName(_bundleName);
    if (!IsValidBundleName(_bundleName)) {
        Fail("Invalid AssetBundle name.(BundleName: " + shown + ")");
        return;
    }
    if (loader.IsBuiltInAssetBundle(_bundleName)) {
        if (all) {
            // Built-in resources are at hand: all of them are read at once.
            ReadAllBuiltIn();
            _isDone = true;
        } else {
            _started = Source::BuiltIn;
            _startFrame = Frame();
        }
        return;
    }
    if (AssetBundleCache::HasCache(_bundleName)) {
        StartBundleRequest(loader);
        return;
    }
    Fail(all ? "Failed to load AssetBundle.(BundleName: " + shown + ")"
             : "Failed to load AssetBundle.(BundleName: " + shown + ", AssetName: " + _assetName + ")");
}

void AssetBundleRequestBase::Fail(std::string message) {
    _error = std::move(message);
    _isDone = true;
    // Reads the text from _error because message has been moved from.
    AssetBundleUtils::SendLogToCrashReporter(*_error, ErrorCode::ASSET_BUNDLE_ERROR);
}

}  // namespace tavor
