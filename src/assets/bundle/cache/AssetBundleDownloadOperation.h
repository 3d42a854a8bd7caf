#pragma once
// The download job: fetches the content server's manifest when there is
// none, downloads the given bundles straight into their cache files, checks
// each against the CRC of its ".manifest" text and against its size in the
// loader's size table (when the table knows it) and records it in the cache
// index (AssetBundleCache.h). Failures end the job with a text and a code
// and reach the crash reporter once per text (AssetBundleUtils.h).
//
// Server layout: the bundle root is {cdn}/{platform name}/{version}; under
// it the manifest bundle "{platform name}", each bundle "{name}" and its
// "{name}.manifest" text.
//
// Polled once per frame by the routine that waits for it (`keepWaiting`);
// at most one step runs per engine frame. A step either starts one request
// (checks before downloads, at most MAX_CONCURRENT_REQUESTS at once) or
// completes what has finished. When 30 s of game time pass without the
// progress changing, the job starts over (requests abandoned, their bundles
// queued again); the sixth such stall fails it. A failed job keeps every
// bundle it verified; a bundle whose new download failed has no row.
//
// The manifest and the bundle root are shared by all jobs; one job runs at
// a time. Requests go through the process-wide HTTP client
// (platform::Http()), whose callbacks the job does not use: it polls.
//
// Threading: main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Error.h"
#include "assets/bundle/format/AssetBundleManifest.h"
#include "platform/http/HttpClient.h"

namespace tavor {

class AssetBundleDownloadOperation {
public:
    static constexpr int MAX_RETRY = 5;
    static constexpr int MAX_CONCURRENT_REQUESTS = 3;
    static constexpr double kStallSeconds = 30.0;
    // Body limits: a manifest bundle, a ".manifest" text, a bundle file.
    static constexpr std::uint64_t kMaxManifestBytes = 16ull * 1024 * 1024;
    static constexpr std::uint64_t kMaxCrcTextBytes = 64ull * 1024;
    static constexpr std::uint64_t kMaxBundleBytes = 1024ull * 1024 * 1024;

    // No names: an empty list. The job starts at once; an invalid bundle
    // name fails it at once.
    AssetBundleDownloadOperation(std::string cdnUrl, std::string bundleVersion,
                                 std::optional<std::vector<std::string>> bundleNames, bool forceUpdateManifest);
    ~AssetBundleDownloadOperation();
    AssetBundleDownloadOperation(const AssetBundleDownloadOperation&) = delete;
    AssetBundleDownloadOperation& operator=(const AssetBundleDownloadOperation&) = delete;

    // The shared manifest; none until fetched.
    static std::shared_ptr<const AssetBundleManifest> Manifest() { return _manifest; }
    static const std::string& BundleRootPath() { return _bundleRootPath; }

    float Progress() const { return _progress; }
    bool IsDone() const { return _isDone; }
    const std::string& Error() const { return _error; }
    tavor::ErrorCode ErrorCode() const { return _errorCode; }
    // Restarts so far.
    int RetryCount() const { return _retry; }
    // Requests running now (manifest, downloads and checks).
    int PendingRequestCount() const;

    // The poll: runs this frame's step and answers whether the job still runs.
    bool keepWaiting();
    // Starts over with a new manifest, like a stall restart but not counted.
    void Reset();
    // Abandons every request (an unfinished download leaves no file).
    void Dispose();

    // Tests: drops the shared manifest and bundle root.
    static void ResetForTests();

private:
    using Requests = std::vector<std::pair<std::string, platform::HttpCall>>;

    void Start(bool force);
    void Step();
    // False when the step must end (the job failed).
    bool CreateRequest();
    void CompleteDownloads();
    void CompleteChecks();
    void CheckStall();
    bool TakeManifest();
    std::string BundleUrl(const std::string& file) const;
    void SetProgress(float progress);
    void ForceFail(std::string message, tavor::ErrorCode code);
    void FailStep(const std::string& what);

    static inline std::shared_ptr<const AssetBundleManifest> _manifest;
    static inline std::string _bundleRootPath;

    std::string _cdnUrl;
    std::string _bundleVersion;
    std::vector<std::string> _bundleNamesToDownload;
    std::vector<std::string> _bundleNamesToCheckCRC;
    platform::HttpCall _manifestRequest;
    Requests _downloadRequests;
    Requests _checkRequests;
    int _totalAssetBundleCount = 0;
    int _downloadedAssetBundleCount = 0;
    int _checkedAssetBundleCount = 0;
    int _retry = 0;
    std::int64_t _lastFrame = -1;
    float _progress = 0;
    double _progressUpdatedTime = 0;
    bool _isDone = false;
    std::string _error;
    tavor::ErrorCode _errorCode = tavor::ErrorCode::NONE;
};

}  // namespace tavor
