/*
 * Runs a bundle download as a state machine polled once per frame. Start queues unfinished names
 * again, resets the counters and requests the manifest if none is held; each Step then takes the
 * manifest, starts one request or collects finished ones. A name moves from the download queue to
 * a running download, then to the check queue and a running check, and leaves the job once
 * AddCache has accepted it. Failures go through ForceFail, which marks the job done. CheckStall
 * restarts the whole job when progress stands still.
 */
#include "assets/bundle/cache/AssetBundleDownloadOperation.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

#include "assets/bundle/AssetBundleLoader.h"
#include "assets/bundle/AssetBundleUtils.h"
#include "assets/bundle/cache/AssetBundleCache.h"
#include "assets/bundle/format/BundleName.h"
#include "assets/bundle/format/BundleServerFiles.h"
#include "engine/Debug.h"
#include "engine/Engine.h"

namespace tavor {

namespace {

double GameTime() { return engine::Engine::Instance().time().time(); }

// Names of abandoned requests go back in front of their queue, in order.
void Requeue(std::vector<std::pair<std::string, platform::HttpCall>>& requests, std::vector<std::string>& queue) {
    // Inserting one by one at the front would reverse the names, so they are collected first:
    // running A, B and waiting C give A, B, C.
    std::vector<std::string> back;
    for (auto& [name, call] : requests) back.push_back(name);
    queue.insert(queue.begin(), back.begin(), back.end());
    requests.clear();
}

// A download of another size than the size table's is as wrong as one of
// another CRC: the cache would refuse it at its next check. True when the
// table does not know the bundle.
bool HasPublishedSize(const std::string& name) {
    const AssetBundleLoader* loader = AssetBundleLoader::GetInstance();
    const std::optional<std::uint64_t> size = loader ? loader->PublishedSize(name) : std::nullopt;
    // Having no loader is treated like an unknown bundle: there is nothing to compare with, so the
    // file passes.
    if (!size) return true;
    auto path = AssetBundleCache::GetCachePath(name);
    std::error_code ec;
    // The error_code overload reports a missing file through ec instead of throwing. The size then
    // holds an error value, which is why ec is tested before the sizes are compared.
    const std::uintmax_t bytes = path ? std::filesystem::file_size(*path, ec) : 0;
    if (path && !ec && bytes == *size) return true;
    engine::Debug::LogWarning("AssetBundleDownloadOperation: " + ShownBundleName(name) + ": " +
                              std::to_string(bytes) + " bytes downloaded where " + std::to_string(*size) +
                              " are published");
    return false;
}

}  // namespace

AssetBundleDownloadOperation::AssetBundleDownloadOperation(std::string cdnUrl, std::string bundleVersion,
                                                           std::optional<std::vector<std::string>> bundleNames,
                                                           bool forceUpdateManifest)
    : _cdnUrl(std::move(cdnUrl)),
      _bundleVersion(std::move(bundleVersion)),
      _bundleNamesToDownload(bundleNames ? std::move(*bundleNames) : std::vector<std::string>{}) {
    // Start has to run before the names are checked, because it clears _error and _isDone and
    // would wipe a failure set earlier.
    Start(forceUpdateManifest);
    // A name that is no plain bundle name never becomes a URL, path or row.
    for (const auto& name : _bundleNamesToDownload) {
        if (!IsValidBundleName(name)) {
            ForceFail("Invalid AssetBundle name.(BundleName: " + ShownBundleName(name) + ")",
                      tavor::ErrorCode::ASSET_BUNDLE_ERROR);
            return;
        }
    }
}

AssetBundleDownloadOperation::~AssetBundleDownloadOperation() { Dispose(); }

int AssetBundleDownloadOperation::PendingRequestCount() const {
    // Start and Dispose assign a default HttpCall when no manifest request runs, so valid() is
    // asked before IsDone().
    const bool manifestRunning = _manifestRequest.valid() && !_manifestRequest.IsDone();
    int running = manifestRunning ? 1 : 0;
    for (const auto& [name, call] : _downloadRequests) running += call.IsDone() ? 0 : 1;
    for (const auto& [name, call] : _checkRequests) running += call.IsDone() ? 0 : 1;
    return running;
}

void AssetBundleDownloadOperation::Start(bool force) {
    // Running requests must be put back before the totals are taken below, or their bundles would
    // drop out of the count. Bundles already checked are in neither list, so a restart does not
    // fetch them again.
    Requeue(_downloadRequests, _bundleNamesToDownload);
    Requeue(_checkRequests, _bundleNamesToCheckCRC);
    _manifestRequest = platform::HttpCall();

    _isDone = false;
    _error.clear();
    _errorCode = tavor::ErrorCode::NONE;
    _progress = 0;
    _progressUpdatedTime = GameTime();
    // The total covers only what is left, and bundles waiting for their check count as downloaded.
    // With 4 names to download and 2 to check, the total is 6 and progress resumes from 2/6.
    _totalAssetBundleCount = static_cast<int>(_bundleNamesToDownload.size() + _bundleNamesToCheckCRC.size());
    _downloadedAssetBundleCount = static_cast<int>(_bundleNamesToCheckCRC.size());
    _checkedAssetBundleCount = 0;

    const std::string platform = AssetBundleUtils::GetPlatformName();
    _bundleRootPath = AssetBundleUtils::CombinePath({_cdnUrl, platform, _bundleVersion}).value_or(std::string());

    // The pointer is static, so force drops the manifest for every job; whoever copied the pointer
    // earlier keeps the old one. Without force a held manifest is reused and no request is sent.
    if (force) _manifest.reset();
    if (!_manifest) {
        auto request = platform::HttpRequest::Get(BundleUrl(platform));
        request.maxBodyBytes = kMaxManifestBytes;
        _manifestRequest = platform::Http().Send(std::move(request));
    }
}

std::string AssetBundleDownloadOperation::BundleUrl(const std::string& file) const {
    return AssetBundleUtils::CombinePath({_bundleRootPath, file}).value_or(std::string());
}

bool AssetBundleDownloadOperation::keepWaiting() {
    if (_isDone) return false;
    const std::int64_t frame = engine::Engine::Instance().time().frame();
    // A second poll within the same frame does no work, so several pollers cannot speed the job
    // up.
    if (frame == _lastFrame) return true;
    _lastFrame = frame;
    try {
        // A std::exception from the step ends the job with its text instead of reaching the
        // poller.
        Step();
    } catch (const std::exception& e) {
        FailStep(e.what());
    }
    return !_isDone;
}

void AssetBundleDownloadOperation::Step() {
    if (!_manifest) {
        // No bundle request starts before the manifest is there, since the checks need its hashes.
        // Waiting for it counts towards the stall time that began in Start.
        if (_manifestRequest.valid() && _manifestRequest.IsDone() && !TakeManifest()) return;
    } else {
        // Filling free slots comes before collecting: with five names queued, three frames start
        // one request each and the fourth is the first to look at results. Finished requests hold
        // their slot until collected, as pending counts list entries.
        const bool waiting = !_bundleNamesToDownload.empty() || !_bundleNamesToCheckCRC.empty();
        const auto pending = _downloadRequests.size() + _checkRequests.size();
        if (waiting && pending < static_cast<std::size_t>(MAX_CONCURRENT_REQUESTS)) {
            if (!CreateRequest()) return;
        } else {
            CompleteDownloads();
            CompleteChecks();
        }
    }
    if (!_isDone) CheckStall();
}

bool AssetBundleDownloadOperation::TakeManifest() {
    // Moving the call out of the job means its result is taken once, whichever way this ends.
    platform::HttpCall request = std::move(_manifestRequest);
    const platform::HttpResponse& response = request.Response();
    if (!response.Succeeded()) {
        ForceFail("Downloading manifest failed.(URL: " + request.Url() + ", Error: " + response.error + ")",
                  tavor::ErrorCode::ASSET_BUNDLE_ERROR);
        return false;
    }
    auto manifest = AssetBundleManifest::ReadFromBundle(response.body);
    if (!manifest) {
        FailStep("the manifest bundle of " + request.Url() + " does not read: " + manifest.Error().Describe());
        return false;
    }
    _manifest = std::make_shared<const AssetBundleManifest>(std::move(*manifest));
    return true;
}

bool AssetBundleDownloadOperation::CreateRequest() {
    // Checks go first, so a downloaded bundle is recorded soon and survives a later failure of the
    // job.
    if (!_bundleNamesToCheckCRC.empty()) {
        std::string name = std::move(_bundleNamesToCheckCRC.front());
        _bundleNamesToCheckCRC.erase(_bundleNamesToCheckCRC.begin());
        auto request = platform::HttpRequest::Get(BundleUrl(name + std::string(kManifestTextSuffix)));
        request.maxBodyBytes = kMaxCrcTextBytes;
        _checkRequests.emplace_back(std::move(name), platform::Http().Send(std::move(request)));
        return true;
    }
    std::string name = std::move(_bundleNamesToDownload.front());
    _bundleNamesToDownload.erase(_bundleNamesToDownload.begin());
    if (AssetBundleLoader* loader = AssetBundleLoader::GetInstance(); loader && loader->IsLoaded(name)) {
        loader->SetDirty();
    }
    // The old cache entry goes before the download writes to the same path, so a failed download
    // leaves no entry that vouches for the file.
    AssetBundleCache::DeleteCache(name, true);
    auto path = AssetBundleCache::GetCachePath(name);
    if (!path) {
        // The name was already taken off the queue; putting it back in front lets a later Reset
        // count it and try again.
        _bundleNamesToDownload.insert(_bundleNamesToDownload.begin(), name);
        FailStep("no cache file for " + ShownBundleName(name) + ": " + path.Error().Describe());
        return false;
    }
    auto request = platform::HttpRequest::Download(BundleUrl(name), *path);
    request.maxBodyBytes = kMaxBundleBytes;
    _downloadRequests.emplace_back(std::move(name), platform::Http().Send(std::move(request)));
    return true;
}

void AssetBundleDownloadOperation::CompleteDownloads() {
    float sum = 0;
    for (auto it = _downloadRequests.begin(); it != _downloadRequests.end();) {
        const platform::HttpCall& call = it->second;
        if (!call.IsDone()) {
            // A running download that reports 0.5 beside 2 finished ones of 5 gives 2.5 / 5 = 0.5.
            sum += call.Progress();
            ++it;
            continue;
        }
        if (!call.Response().Succeeded()) {
            ForceFail("Downloading AssetBundle failed.(URL: " + call.Url() + ", Error: " + call.Response().error + ")",
                      tavor::ErrorCode::ASSET_BUNDLE_ERROR);
            // The entry stays in the list so that Reset can queue the name again. The loop goes on
            // because other finished downloads still have to move to their check.
            ++it;
            continue;
        }
        _bundleNamesToCheckCRC.push_back(it->first);
        ++_downloadedAssetBundleCount;
        it = _downloadRequests.erase(it);
    }
    // An empty job has a total of 0 and must not divide; CompleteChecks then ends it in the same
    // step.
    if (_totalAssetBundleCount != 0) {
        SetProgress((sum + static_cast<float>(_downloadedAssetBundleCount)) / static_cast<float>(_totalAssetBundleCount));
    }
}

void AssetBundleDownloadOperation::CompleteChecks() {
    for (auto it = _checkRequests.begin(); it != _checkRequests.end();) {
        const auto& [name, call] = *it;
        if (!call.IsDone()) {
            ++it;
            continue;
        }
        if (!call.Response().Succeeded()) {
            ForceFail("Downloading CRC failed. (URL: " + call.Url() + ", Error: " + call.Response().error + ")",
                      tavor::ErrorCode::ASSET_BUNDLE_ERROR);
            ++it;
            continue;
        }
        // A bundle the manifest lacks would be recorded under the unknown
        // hash and could never count as up to date.
        if (!_manifest->Contains(name)) {
            ForceFail(name + " is not in the manifest", tavor::ErrorCode::ASSET_BUNDLE_ERROR);
            ++it;
            continue;
        }
        auto crc = ReadManifestCrc(call.Response().body);
        if (!crc) {
            FailStep("the CRC text of " + call.Url() + " does not read: " + crc.Error().Describe());
            return;
        }
        if (!HasPublishedSize(name)) {
            AssetBundleCache::DeleteCache(name, true);
            ForceFail("Caching AssetBundle failed.(URL: " + call.Url() + ")", tavor::ErrorCode::ASSET_BUNDLE_ERROR);
            ++it;
            continue;
        }
        // The cache row comes last, after the manifest, the CRC text and the size have been
        // accepted; AddCache can still refuse.
        if (AssetBundleCache::AddCache(name, _manifest->GetAssetBundleHash(name), *crc)) {
            ++_checkedAssetBundleCount;
            it = _checkRequests.erase(it);
        } else {
            ForceFail("Caching AssetBundle failed.(URL: " + call.Url() + ")", tavor::ErrorCode::ASSET_BUNDLE_ERROR);
            ++it;
        }
    }
    // Progress may reach 1 while checks are still running, so the number of checked bundles
    // decides the end. A failed bundle is not counted, so a job with one cannot pass this test.
    if (_checkedAssetBundleCount == _totalAssetBundleCount) {
        SetProgress(1);
        _isDone = true;
    }
}

void AssetBundleDownloadOperation::CheckStall() {
    if (GameTime() - _progressUpdatedTime <= kStallSeconds) return;
    if (_retry >= MAX_RETRY) {
        ForceFail("Downloading failed due to timeout", tavor::ErrorCode::ASSET_BUNDLE_ERROR);
        return;
    }
    ++_retry;
    // Forcing drops the shared manifest as well, so the restart fetches it again.
    Start(true);
}

void AssetBundleDownloadOperation::SetProgress(float progress) {
    // An equal value must not touch the time, since CheckStall measures from the last change. A
    // lower value still counts as a change.
    if (progress == _progress) return;
    _progress = progress;
    _progressUpdatedTime = GameTime();
}

// Ends the job without leaving the caller: code after the call still runs, and when several
// requests fail in one step the last text and code stand.
void AssetBundleDownloadOperation::ForceFail(std::string message, tavor::ErrorCode code) {
    _error = std::move(message);
    _errorCode = code;
    _isDone = true;
    AssetBundleUtils::SendLogToCrashReporter(_error, code);
}

void AssetBundleDownloadOperation::FailStep(const std::string& what) {
    // For exceptions, unreadable data and a missing cache path; UNKNOWN sets these apart from
    // failed requests, which use ASSET_BUNDLE_ERROR.
    ForceFail("AssetBundleDownloadOperation failed.(Exception: " + what + ")", tavor::ErrorCode::UNKNOWN);
}

// The retry count is kept, so restarts already spent still count against MAX_RETRY.
void AssetBundleDownloadOperation::Reset() { Start(true); }

void AssetBundleDownloadOperation::Dispose() {
    _manifestRequest = platform::HttpCall();
    _downloadRequests.clear();
    _checkRequests.clear();
}

void AssetBundleDownloadOperation::ResetForTests() {
    _manifest.reset();
    _bundleRootPath.clear();
}

}  // namespace tavor
