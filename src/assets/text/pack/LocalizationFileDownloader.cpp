/*
 * Fetches a newer text pack in two separately requested steps. The description routine compares
 * versions and records an offer in `_approve` and `_maxSize`; the pack routine runs only on such
 * an offer, stores the file, unpacks it and has the text service read its data again. Both wait in
 * AwaitTransfer, which reports failure through a string that stays empty on success. They share
 * the offer and progress fields, so Busy lets only one run at a time.
 */
#include "assets/text/pack/LocalizationFileDownloader.h"

#include <charconv>
#include <limits>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "assets/text/TextService.h"
#include "assets/text/pack/ZipLib.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "foundation/prefs/Configuration.h"

namespace tavor {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDownloaderTag = "LocalizationFileDownloader: ";

void WarnDownload(const std::string& text) { engine::Debug::LogWarning(kDownloaderTag + text); }

double Now() { return engine::Engine::Instance().time().unscaledTime(); }

// A JSON integer, or a string of decimal digits for `allowDigits`.
std::optional<std::int64_t> IntegerOf(const nlohmann::json& value, bool allowDigits) {
    // The parser stores non-negative integers as unsigned, so a value above 9223372036854775807 is
    // refused here before the cast could turn it negative.
    if (value.is_number_integer() && value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (allowDigits && value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        std::int64_t out = 0;
        const auto* end = text.data() + text.size();
        // from_chars would accept a leading minus, so the first character must be a digit: "42"
        // gives 42, "-5" and "" give nothing. "12a" parses as far as 12 and is refused below
        // because characters are left over.
        if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
        const auto [at, ec] = std::from_chars(text.data(), end, out);
        if (ec != std::errc() || at != end) return std::nullopt;
        return out;
    }
    return std::nullopt;
}

}  // namespace

float LocalizationFileDownloader::DownloadProgress() const {
    // Avoids dividing 0 by 0, so an offered pack of length 0 reads as complete from the beginning.
    if (_maxSize == 0) return 1.0f;
    return static_cast<float>(static_cast<double>(_curSize) / static_cast<double>(_maxSize));
}

std::string LocalizationFileDownloader::JoinCdnUrl(std::string_view address,
                                                   std::initializer_list<std::string_view> parts) {
    std::string out(address);
    bool first = true;
    for (std::string_view part : parts) {
        // Only the first part can skip its slash: "host/" and "host" with parts "a" and "b" both
        // give "host/a/b".
        if (!(first && out.ends_with('/'))) out += '/';
        out += part;
        first = false;
    }
    return out;
}

bool LocalizationFileDownloader::Busy(const char* what) const {
    if (!_preparing && !_downloading) return false;
    WarnDownload(std::string(what) + " refused: a text-pack routine is running");
    return true;
}

void LocalizationFileDownloader::PrepareDownloadFileInfo() {
    if (Busy("description request")) return;
    StartTask(PrepareRoutine(Configuration::QuirewrightCdnUrl()));
}

void LocalizationFileDownloader::StartDownloadFilePack() {
    if (Busy("pack download")) return;
    StartTask(PackRoutine(Configuration::QuirewrightCdnUrl()));
}

// Takes `call` and `failure` by reference, so the caller must keep both alive until this task
// ends; the routines do so by awaiting it with their own locals.
engine::Task LocalizationFileDownloader::AwaitTransfer(platform::HttpCall& call, std::uint64_t maxBytes,
                                                       std::string& failure) {
    std::uint64_t seen = call.BytesReceived();
    double lastProgress = Now();
    while (!call.IsDone()) {
        // New bytes restart the stall clock before it is tested, so a slow transfer that keeps
        // moving is not abandoned as stalled. At the default 15 seconds, bytes arriving every 10
        // seconds keep it going.
        if (call.BytesReceived() != seen) {
            seen = call.BytesReceived();
            lastProgress = Now();
        }
        if (seen > maxBytes) {
            call.Abort();
            failure = "the answer grew past " + std::to_string(maxBytes) + " bytes";
            co_return;
        }
        if (Now() - lastProgress >= _settings.stallTimeoutSeconds - engine::kTimeEpsilon) {
            call.Abort();
            failure = "no data for " + std::to_string(static_cast<int>(_settings.stallTimeoutSeconds)) + " s";
            co_return;
        }
        co_await engine::NextFrame();
    }
    if (!call.Response().Succeeded()) failure = call.Response().error;
}

bool LocalizationFileDownloader::TakeOffer(std::string_view body) {
    // The last argument turns parse exceptions off; bad JSON comes back as a discarded value
    // instead.
    const auto json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        WarnDownload("the text-pack description is not a JSON object");
        return false;
    }
    // The contains test must come first, as reading a missing key of a const JSON object is
    // undefined.
    const auto version = json.contains("version") ? IntegerOf(json["version"], true) : std::nullopt;
    const auto length = json.contains("length") ? IntegerOf(json["length"], false) : std::nullopt;
    if (!version || !length || *length < 0) {
        WarnDownload("the text-pack description lacks an integer version or a size of 0 or more");
        return false;
    }
    const auto texts = TextService();
    if (!texts) {
        WarnDownload("no text service: the text pack cannot be compared or loaded");
        return false;
    }
    // An equal version is no offer either: with revision 7 in use, 7 is passed over and 8 is
    // offered.
    if (*version <= texts->RevisionNumber()) return false;
    _approve = true;
    _maxSize = *length;
    return true;
}

// The address is taken by value so that it lives in the coroutine's frame across suspensions. An
// empty address counts as handled at once and leaves an earlier offer untouched.
engine::Task LocalizationFileDownloader::PrepareRoutine(std::string address) {
    _prepareComplete = false;
    if (address.empty()) {
        _preparing = false;
        _prepareComplete = true;
        co_return;
    }
    _preparing = true;
    // A new request withdraws the earlier offer before asking, so a failed answer leaves none.
    _approve = false;
    _maxSize = 0;
    _curSize = 0;

    const std::string url = JoinCdnUrl(address, {kFolderName, kDescriptionName});
    auto request = platform::HttpRequest::Get(url, _settings.descriptionTimeoutSeconds);
    request.maxBodyBytes = _settings.maxDescriptionBytes;
    platform::HttpCall call = platform::Http().Send(std::move(request));
    std::string failure;
    co_await AwaitTransfer(call, _settings.maxDescriptionBytes, failure);
    if (failure.empty()) {
        TakeOffer(call.Response().body);
    } else {
        WarnDownload("the text-pack description " + url + " failed: " + failure);
    }
    _preparing = false;
    _prepareComplete = true;
}

engine::Task LocalizationFileDownloader::PackRoutine(std::string address) {
    if (address.empty() || !_approve) {
        _downloading = false;
        co_return;
    }
    const fs::path persistent = engine::Engine::Instance().application().persistentDataPath();
    if (persistent.empty()) {
        WarnDownload("no persistent data folder: the text pack cannot be stored");
        co_return;
    }
    _downloading = true;
    const fs::path packFile = persistent / kPackName;
    const std::string url = JoinCdnUrl(address, {kFolderName, kPackName});
    // The client writes beside the pack file and renames only a complete
    // answer over it, so no partial pack is ever there.
    platform::HttpCall call =
        platform::Http().Send(platform::HttpRequest::Download(url, packFile, _settings.packTimeoutSeconds));
    std::string failure;
    co_await AwaitTransfer(call, _settings.maxPackBytes, failure);
    std::error_code ec;
    if (!failure.empty()) {
        WarnDownload("the text pack " + url + " failed: " + failure);
        // Also clears a pack left at this path by an earlier download. The error code overload
        // does not throw, and a file that is not there is no error.
        fs::remove(packFile, ec);
        _downloading = false;
        co_return;
    }
    _curSize = _maxSize;
    // The offer ends once the transfer succeeds. If the file is then missing or does not unpack,
    // another description request has to renew the offer before the next try.
    _approve = false;
    if (!fs::exists(packFile, ec)) {
        WarnDownload("the text pack " + packFile.string() + " is missing after its download");
        _downloading = false;
        co_return;
    }

    // The set in use stays until the new one is whole: a damaged pack
    // changes nothing the service reads, so it has nothing to reload.
    if (auto unpacked = ZipLib::DecompressToDirectory(packFile, persistent / kFolderName, _settings.limits);
        !unpacked) {
        WarnDownload("the text pack is damaged: " + unpacked.Error().Describe());
        _downloading = false;
        co_return;
    }
    // `_downloading` stays true across this frame and the reload, so new requests are refused
    // until the service has been told to initialize.
    co_await engine::NextFrame();
    if (const auto texts = TextService()) texts->Initialize();
    _downloading = false;
}

}  // namespace tavor
