#pragma once
// Raw images that show a picture downloaded from an address (avatars, app
// icons, offer banners), and their process-wide texture cache.
//
// Addresses: only "https://" addresses are fetched; any other (and an empty
// one) fails at once without a request. A download is an HTTP GET through
// the process-wide client (platform::Http()), bounded by kMaxImageBytes and
// kDownloadTimeoutSeconds; its body must be a PNG or JPEG image.
//
// The cache downloads each address once at a time: every load of an address
// whose download runs joins it, and all of them are answered, in order, when
// it ends (failures are logged with their reason). It keeps at most
// kMaxCachedTextures textures, dropping the least recently used; a cached
// address is shown without a request. `ClearAll` drops every texture and
// every waiting answer; a download still running then fills the cache when
// it ends but answers nobody.
//
// An image makes up to four attempts: after a failed one it loads again
// (joining or starting a download) up to three times, then answers
// callback(false). `ClearTexture`, the next `LoadTexture` and the image's
// destruction stop it waiting; it is then never answered for that load.
//
// Threading: main thread only. Answers run inside the HTTP client's poll
// (once per frame), or inside LoadTexture for a cached address or one that
// fails at once.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/Math.h"
#include "engine/ui/RawImage.h"
#include "engine/render/Texture.h"
#include "foundation/containers/LRUCache.h"
#include "foundation/Singleton.h"
#include "platform/http/HttpClient.h"

namespace tavor {

// Whether an address may be downloaded: "https://" and more.
bool IsFetchableImageUrl(std::string_view url);

class RemoteRawImageCache final : public Singleton<RemoteRawImageCache> {
public:
    static constexpr int kMaxCachedTextures = 64;
    static constexpr std::uint64_t kMaxImageBytes = 8ull * 1024 * 1024;
    static constexpr double kDownloadTimeoutSeconds = 30.0;

    using Callback = std::function<void(bool success)>;
    // Names one waiting answer, for RemoveCallback.
    using CallbackId = std::uint64_t;

    // None for an empty or uncached address; a hit becomes the most recent.
    engine::Texture TryGetTexture(const std::string& url);
    // Joins the running download of the address or starts one. An address
    // that is not fetchable is answered false at once (and gives id 0).
    CallbackId LoadImage(const std::string& url, engine::Vector2 size, Callback callback);
    void RemoveCallback(const std::string& url, CallbackId id);
    // An empty address does nothing; an earlier texture of it is replaced.
    void PushTexture(const std::string& url, engine::Texture texture);
    void ClearAll();

    bool IsDownloading(const std::string& url) const { return _callbacks.count(url) != 0; }
    std::size_t CachedCount() const { return static_cast<std::size_t>(_cache.Count()); }

private:
    void Finish(std::uint64_t download, const std::string& url, const platform::HttpResponse& response);

    LRUCache<std::string, engine::Texture> _cache{kMaxCachedTextures};
    // The answers waiting for the download of an address that runs now; a
    // download that outlived ClearAll finds none of its own.
    struct Waiting {
        std::uint64_t download = 0;
        std::vector<std::pair<CallbackId, Callback>> callbacks;
    };
    std::map<std::string, Waiting, std::less<>> _callbacks;
    // Running downloads, by number: a download that outlives ClearAll keeps
    // its handle here until it ends.
    std::map<std::uint64_t, platform::HttpCall> _downloads;
    std::uint64_t _nextDownload = 1;
    CallbackId _nextCallback = 1;
};

class RemoteRawImage final : public engine::RawImage {
public:
    static constexpr int kMaxRetries = 3;

    using Callback = std::function<void(bool success)>;

    RemoteRawImage() = default;
    // Copies show nothing and wait for nothing.
    RemoteRawImage(const RemoteRawImage& other) : RawImage(other) { texture = {}; }

    // Shows the picture of `url`; callback(true) once it shows,
    // callback(false) for an address that is empty or not fetchable, or
    // after four failed attempts. `size` is kept with the image.
    void LoadTexture(std::string url, engine::Vector2 size, Callback callback);
    // Stops waiting for the current address and shows nothing.
    void ClearTexture();
    // Every cached texture and waiting answer goes (the root calls it when
    // it clears memory).
    static void ClearCacheAll() { RemoteRawImageCache::Inst().ClearAll(); }

    std::string savedUrl;
    Callback savedCallback;
    engine::Vector2 textureSize;
    std::int32_t retryCount = 0;

protected:
    void OnDestroy() override { ClearTexture(); }

private:
    void Load();
    // Drops this image's answer from the cache's waiting list.
    void StopWaiting();
    void OnCompleted(bool success);
    void Show(engine::Texture shown);

    RemoteRawImageCache::CallbackId _pending = 0;
};

}  // namespace tavor
