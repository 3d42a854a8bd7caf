#pragma once
// Replaces the game's texts after release: asks the text CDN
// (Configuration::QuirewrightCdnUrl) for the description of its text pack
// ("Quirewright/downloadfileInfo.json": `version`, an integer as a JSON
// number or a string of digits, and `length`, the pack's size), offers the
// pack when its version is above the revision of the set in use
// (ITextService::RevisionNumber), and on request downloads
// "Quirewright/quirewright.pack" into the persistent data folder, unpacks it
// into the folder "Quirewright" there (ZipLib: swapped in whole or not at
// all) and has the text service reload.
//
// Both requests end when no byte has arrived for `stallTimeoutSeconds`, or
// at their total time-out, however long a download that keeps moving takes
// below that. Any failure leaves the texts in use as they were: a failed or
// unreadable description offers nothing (and still counts as handled); a
// failed transfer keeps the offer for a later try; a damaged pack is
// deleted and the set in use stays.
//
// Threading: main thread only. Both routines are tasks of this component,
// advanced once per frame; the HTTP transfers run on the process-wide
// client (platform::Http()), polled by the host each frame. Destroying the
// component stops the routines and cancels their transfers. A routine asked
// for while one runs is refused with a warning.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "assets/text/pack/TextPackReader.h"
#include "engine/tasks/Task.h"
#include "foundation/MonoSingleton.h"
#include "platform/http/HttpClient.h"

namespace tavor {

struct TextPackDownloadSettings {
    // A request with no new byte for this long is abandoned.
    double stallTimeoutSeconds = 15;
    // Whole-request limits, on the HTTP client's clock.
    double descriptionTimeoutSeconds = 60;
    double packTimeoutSeconds = 1800;
    std::uint64_t maxDescriptionBytes = 64 * 1024;
    // A pack download that grows past this is abandoned.
    std::uint64_t maxPackBytes = 256ull * 1024 * 1024;
    TextPackLimits limits;
};

class LocalizationFileDownloader : public MonoSingleton<LocalizationFileDownloader> {
public:
    static constexpr std::string_view kFolderName = "Quirewright";
    static constexpr std::string_view kDescriptionName = "downloadfileInfo.json";
    static constexpr std::string_view kPackName = "quirewright.pack";

    // The pack size from the description; 0 until known.
    std::int64_t DownloadFileMaxSize() const { return _maxSize; }
    // 0, or DownloadFileMaxSize once the pack has arrived.
    std::int64_t DownloadFileCurSize() const { return _curSize; }
    // Cur / Max, or 1 while Max is 0.
    float DownloadProgress() const;
    bool IsPreparing() const { return _preparing; }
    bool IsPrepareComplete() const { return _prepareComplete; }
    // A newer pack is offered and not yet downloaded.
    bool ApproveDownloading() const { return _approve; }
    bool IsDownloading() const { return _downloading; }

    // Starts the description routine with the text CDN address.
    void PrepareDownloadFileInfo();
    // Starts the pack routine with the text CDN address (nothing unless a
    // pack is offered).
    void StartDownloadFilePack();

    void SetSettings(const TextPackDownloadSettings& settings) { _settings = settings; }
    const TextPackDownloadSettings& Settings() const { return _settings; }

    // The address of a file below the CDN address: the parts joined by "/",
    // with no second "/" after an address that ends in one.
    static std::string JoinCdnUrl(std::string_view address, std::initializer_list<std::string_view> parts);

private:
    engine::Task PrepareRoutine(std::string address);
    engine::Task PackRoutine(std::string address);
    // Waits until `call` is done, abandoning it (Abort) when it stalls or
    // grows past `maxBytes`; `failure` says why it did not succeed.
    engine::Task AwaitTransfer(platform::HttpCall& call, std::uint64_t maxBytes, std::string& failure);
    // Reads an offer from the description's text; false when it holds none.
    bool TakeOffer(std::string_view body);
    bool Busy(const char* what) const;

    TextPackDownloadSettings _settings;
    std::int64_t _maxSize = 0;
    std::int64_t _curSize = 0;
    bool _preparing = false;
    bool _prepareComplete = false;
    bool _approve = false;
    bool _downloading = false;
};

}  // namespace tavor
