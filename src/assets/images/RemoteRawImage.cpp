/*
 * Downloads pictures into a shared texture cache and shows them on raw images. An image first asks
 * the cache and otherwise leaves a callback with it; when the download ends, the cache stores the
 * texture and then answers with only a success flag, so the image fetches the texture by address.
 * Retries are counted by the image, not by the cache. Callback ids tie an image to its waiting
 * answer, and download numbers tie a finished request to its list.
 */
#include "assets/images/RemoteRawImage.h"

#include <utility>

#include "engine/Debug.h"
#include "engine/Object.h"
#include "engine/render/ImageDecoder.h"
#include "proto/rules/OfferImages.h"

namespace tavor {

namespace {

// Calls a copy: the callback may clear the image, and with it the stored one.
void NotifyCopy(const std::function<void(bool)>& stored, bool success) {
    const std::function<void(bool)> callback = stored;
    if (callback) callback(success);
}

}  // namespace

bool IsFetchableImageUrl(std::string_view url) { return IsServerImageAddress(url); }

// --- RemoteRawImageCache --------------------------------------------------

engine::Texture RemoteRawImageCache::TryGetTexture(const std::string& url) {
    engine::Texture texture;
    if (!url.empty()) _cache.TryGetValue(url, texture);
    return texture;
}

RemoteRawImageCache::CallbackId RemoteRawImageCache::LoadImage(const std::string& url, engine::Vector2 /*size*/,
                                                               Callback callback) {
    if (!IsFetchableImageUrl(url)) {
        engine::Debug::LogWarning("remote image: not an https address, not fetched");
        if (callback) callback(false);
        // Real ids start at 1, which leaves 0 free to mean that nothing is waiting.
        return 0;
    }
    const CallbackId id = _nextCallback++;
    auto waiting = _callbacks.find(url);
    // A joining load adds only its callback; no second request is sent.
    if (waiting != _callbacks.end()) {
        waiting->second.callbacks.emplace_back(id, std::move(callback));
        return id;
    }
    // The address alone cannot identify a download. If download 1 is running when ClearAll is
    // called and the address is loaded again as download 2, the end of 1 must not answer the
    // callbacks waiting for 2; Finish compares the numbers to tell them apart.
    const std::uint64_t download = _nextDownload++;
    Waiting& list = _callbacks[url];
    list.download = download;
    list.callbacks.emplace_back(id, std::move(callback));
    platform::HttpRequest request = platform::HttpRequest::Get(url, kDownloadTimeoutSeconds);
    request.maxBodyBytes = kMaxImageBytes;
    // Looks the cache up on completion instead of capturing this, so a response that arrives after
    // the cache is gone is dropped.
    request.onComplete = [download, url](const platform::HttpResponse& response) {
        if (RemoteRawImageCache* cache = GetInstance()) cache->Finish(download, url, response);
    };
    _downloads.emplace(download, platform::Http().Send(std::move(request)));
    return id;
}

void RemoteRawImageCache::Finish(std::uint64_t download, const std::string& url,
                                 const platform::HttpResponse& response) {
    // Keeps the ended call alive to the end of its own callback.
    auto node = _downloads.extract(download);
    bool success = false;
    if (!response.Succeeded()) {
        engine::Debug::LogError("remote image " + url + ": " + response.error);
    } else {
        engine::DecodedTexture decoded = engine::DecodeTexture(url, response.body);
        if (decoded.texture) {
            // Must precede the answers, because a waiting image reads the texture back from the
            // cache.
            PushTexture(url, std::move(decoded.texture));
            success = true;
        } else {
            engine::Debug::LogError("remote image " + url + ": " + decoded.error + " at offset " +
                                    std::to_string(decoded.errorOffset));
        }
    }
    // The list leaves the map before anyone is answered, so an answer that
    // loads the address again starts a new download instead of joining the
    // finished one.
    auto waiting = _callbacks.find(url);
    if (waiting == _callbacks.end() || waiting->second.download != download) return;
    auto answers = std::move(waiting->second.callbacks);
    _callbacks.erase(waiting);
    for (auto& [id, callback] : answers) {
        if (callback) callback(success);
    }
}

void RemoteRawImageCache::RemoveCallback(const std::string& url, CallbackId id) {
    auto waiting = _callbacks.find(url);
    if (waiting == _callbacks.end()) return;
    // The entry stays even when its last callback goes: the download runs on, later loads can
    // still join it, and its texture is still cached.
    std::erase_if(waiting->second.callbacks, [id](const auto& entry) { return entry.first == id; });
}

void RemoteRawImageCache::PushTexture(const std::string& url, engine::Texture texture) {
    if (url.empty()) return;
    _cache.Set(url, std::move(texture));
}

void RemoteRawImageCache::ClearAll() {
    // Download numbers keep counting up across a clear; restarting them would let an older
    // download pass for a new one in Finish.
    _cache = LRUCache<std::string, engine::Texture>(kMaxCachedTextures);
    _callbacks.clear();
}

// --- RemoteRawImage -------------------------------------------------------

void RemoteRawImage::LoadTexture(std::string url, engine::Vector2 size, Callback callback) {
    // An answer still due for the previous address must not reach this load.
    StopWaiting();
    retryCount = 0;
    // The address may change only after StopWaiting, which finds the old answer by the old
    // address.
    savedUrl = std::move(url);
    savedCallback = std::move(callback);
    textureSize = size;
    if (!IsFetchableImageUrl(savedUrl)) {
        // Moved out and cleared before the call, so the answer may start another load on this
        // image without its new callback being overwritten.
        Callback answer = std::move(savedCallback);
        savedCallback = nullptr;
        if (answer) answer(false);
        return;
    }
    Load();
}

void RemoteRawImage::Load() {
    RemoteRawImageCache& cache = RemoteRawImageCache::Inst();
    if (engine::Texture cached = cache.TryGetTexture(savedUrl)) {
        Show(std::move(cached));
        if (savedCallback) savedCallback(true);
        return;
    }
    engine::Ref<RemoteRawImage> self(this);
    _pending = cache.LoadImage(savedUrl, textureSize, [self](bool success) {
        if (RemoteRawImage* image = self.Get()) image->OnCompleted(success);
    });
}

void RemoteRawImage::OnCompleted(bool success) {
    // The id is spent once answered; a retry below stores a new one.
    _pending = 0;
    if (success) {
        // Success alone is not enough: an earlier answer in the same batch may have cleared the
        // cache. A texture that is missing here counts as a failed attempt.
        if (engine::Texture cached = RemoteRawImageCache::Inst().TryGetTexture(savedUrl)) {
            Show(std::move(cached));
            NotifyCopy(savedCallback, true);
            return;
        }
    }
    // Failures that find retryCount at 0, 1 or 2 load again at once, and the one that finds 3
    // gives up. Finish has already removed the old list, so the first of several waiting images
    // starts a new download and the others join it.
    if (retryCount < kMaxRetries) {
        ++retryCount;
        Load();
        return;
    }
    NotifyCopy(savedCallback, false);
}

void RemoteRawImage::StopWaiting() {
    if (_pending != 0) {
        if (RemoteRawImageCache* cache = RemoteRawImageCache::GetInstance()) cache->RemoveCallback(savedUrl, _pending);
    }
    _pending = 0;
}

void RemoteRawImage::ClearTexture() {
    // Comes first because it needs savedUrl, which the next line empties.
    StopWaiting();
    savedUrl.clear();
    texture = {};
    SetEnabled(false);
    savedCallback = nullptr;
}

void RemoteRawImage::Show(engine::Texture shown) {
    texture = std::move(shown);
    SetEnabled(true);
}

}  // namespace tavor
