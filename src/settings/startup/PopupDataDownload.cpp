/*
 * Measures a pending download, checks the free storage, then fetches the text pack and after it
 * the asset bundles behind one progress bar. `DownloadDataFiles` is the entry: it opens the popup
 * only if something has to be fetched. `OnShow` leads through `SetData` to `CoCheckSize`, which
 * unlocks the continue button, and `OnContinue` starts `CoDownload`. `PopupDataDownloadWithTips`
 * adds panels, gift markers and rotating tips to these steps. Sizes are kept in megabytes and
 * progress runs from 0 to 1; both classes reach the rest of the game through the installed
 * `Services`.
 */
#include "settings/startup/PopupDataDownload.h"

#include <cstdio>
#include <utility>

#include "app/master/TutorialTable.h"
#include "assets/bundle/AssetBundleLoader.h"
#include "assets/bundle/AssetBundleUtils.h"
#include "assets/bundle/cache/AssetBundleDownloadOperation.h"
#include "assets/images/StreamingAssetLoader.h"
#include "assets/sound/SoundManager.h"
#include "assets/text/Localization.h"
#include "assets/text/pack/LocalizationFileDownloader.h"
#include "engine/Debug.h"
#include "foundation/ServicesSlot.h"
#include "foundation/prefs/Configuration.h"
#include "foundation/values/TextFormat.h"
#include "platform/device/DeviceInfo.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"

namespace tavor {

namespace {

// A factor to multiply bytes by, not a count of bytes: 5242880 bytes * `kMegabyte` = 5 MB.
constexpr float kMegabyte = 1.0f / (1024.0f * 1024.0f);

ServicesSlot<PopupDataDownload::Services>& Installed() {
    static ServicesSlot<PopupDataDownload::Services> slot;
    return slot;
}

// The installed services, or a set that does nothing.
const PopupDataDownload::Services& Slot() {
    // `Restart` uses `scenes` without a test, so the fallback has to carry one. The other hooks
    // stay empty here, which is why callers test each of them before the call.
    static const PopupDataDownload::Services none{.scenes = NoScenes()};
    return Installed().GetOr(none);
}

std::string FixedText(float value, int decimals) {
    char out[32];
    std::snprintf(out, sizeof out, "%.*f", decimals, static_cast<double>(value));
    return out;
}

std::string DownloadText(const char* key) {
    return Localization::Inst().GetText(MS_FILE_TYPE::Popup_DataDownload, key).Text();
}

// Touches the object only when its state would change, so repeated calls cost no further
// `SetActive`. A null reference is ignored.
void ShowDownloadPart(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

void Restart() {
    Slot().scenes.RestartGame();
}

}  // namespace

void PopupDataDownload::Services::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("tutorials", tutorials)
        .Need("rewardReceived", rewardReceived)
        .Need("trackFunnel", trackFunnel)
        .Need("setSplashLogoAssetDownloadFlag", setSplashLogoAssetDownloadFlag)
        .Need("textPackBytes", textPackBytes)
        .Need("bundleBytes", bundleBytes);
}

void PopupDataDownload::SetServices(Services services) { Installed().Install(std::move(services)); }

void PopupDataDownload::ClearServices() { Installed().Clear(); }

const PopupDataDownload::Services* PopupDataDownload::GetServices() { return Installed().Get(); }

// ---- PopupDataDownload ----

PopupDataDownload::PopupDataDownload(const PopupDataDownload& other)
    : PopupBase(other),
      _sizeText(other._sizeText),
      _progressRoot(other._progressRoot),
      _progress(other._progress),
      _progressText(other._progressText),
      _buttonsRoot(other._buttonsRoot),
      _continueButton(other._continueButton) {}

// Sends each copied reference through the map, so that a copy works on its own labels and buttons
// instead of those of the popup it was copied from. A new reference field needs a line here and in
// the copy constructor.
void PopupDataDownload::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    _sizeText = Remap(map, _sizeText.Get());
    _progressRoot = Remap(map, _progressRoot.Get());
    _progress = Remap(map, _progress.Get());
    _progressText = Remap(map, _progressText.Get());
    _buttonsRoot = Remap(map, _buttonsRoot.Get());
    _continueButton = Remap(map, _continueButton.Get());
}

void PopupDataDownload::OnAwake() {
    if (_sizeText) _sizeText->text.clear();
    if (_continueButton) {
        _continueButton->interactable = false;
        // The handler holds an `engine::Ref` and tests it, so a click that comes after the popup
        // is gone does nothing.
        engine::Ref<PopupDataDownload> self(this);
        _continueButton->onClick
            .Subscribe([self] {
                // `interactable` is the lock on the download: it is false until `CoCheckSize` has
                // found enough space and again once `OnContinue` has run, so a second click cannot
                // start a second download.
                if (self && self->_continueButton && self->_continueButton->interactable) self->OnContinue();
            })
            .AddTo(lifetime());
    }
}

void PopupDataDownload::OnShow(const PopupParam& param) {
    // A parameter of another type, or none, counts as an empty bundle list; the popup then deals
    // with the text pack alone.
    const Args* args = ParamAs<Args>(param);
    SetData(args ? args->BundleNamesToDownload : std::vector<std::string>{});
}

void PopupDataDownload::SetData(const std::vector<std::string>& bundleNames) {
    _bundleNames = bundleNames;
    SetProgress(0.0f);
    StartTask(CoCheckSize());
}

engine::Task PopupDataDownload::CoCheckSize() {
    const Services& s = Slot();
    // `_packMegabytes` is kept apart from the total because `CoDownload` needs the pack's part of
    // it to divide the progress bar.
    _packMegabytes = s.textPackBytes ? static_cast<float>(s.textPackBytes()) * kMegabyte : 0.0f;
    const std::uint32_t bundleBytes = s.bundleBytes ? s.bundleBytes(_bundleNames) : 0;
    _sizeTotal = _packMegabytes + static_cast<float>(bundleBytes) * kMegabyte;
    co_await engine::NextFrame();
    if (_sizeText) _sizeText->text = FormatText(DownloadText("Size"), _sizeTotal);
    const auto freeSpace = static_cast<float>(platform::DeviceInfo().FreeStorageMegabytes());
    // Twice the download size has to be free. For 150 MB in total, 300 MB free enables the button
    // and 299 MB opens the message box instead.
    const float required = 2.0f * _sizeTotal;
    engine::Debug::Log("data download: " + std::to_string(_bundleNames.size()) + " bundles, size \"" +
                       (_sizeText ? _sizeText->text : std::string()) + "\", free " + FixedText(freeSpace, 0) +
                       " MB, " + FixedText(required, 1) + " MB needed");
    if (freeSpace >= required) {
        if (_continueButton) _continueButton->interactable = true;
    } else {
        OnNotEnoughSpace(freeSpace, required);
    }
}

void PopupDataDownload::OnContinue() {
    if (SoundManager* sound = SoundManager::Inst()) {
        sound->PlaySound(SOUND_COMMON::Click_1, SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once);
    }
    if (_continueButton) _continueButton->interactable = false;
    ShowDownloadPart(_progressRoot, true);
    // The pack has to be started before `CoDownload`, whose first loop takes a pack that is not
    // downloading as finished and goes straight on to the bundles.
    if (LocalizationFileDownloader* pack = LocalizationFileDownloader::GetInstance()) pack->StartDownloadFilePack();
    StartTask(CoDownload());
}

engine::Task PopupDataDownload::CoDownload() {
    // Nothing to fetch but a pack of no bytes: the pack counts as all of it.
    const float share = _sizeTotal > 0.0f ? _packMegabytes / _sizeTotal : 1.0f;
    // With a total of 0 the share is 1, so the bar is full from the start and the bundle formula
    // below keeps it at 1 whatever the job reports.
    if (_sizeTotal <= 0.0f) SetProgress(1.0f);
    for (;;) {
        // The downloader is looked up anew each frame, so one that disappears during the wait ends
        // the loop instead of leaving a stale pointer.
        const LocalizationFileDownloader* pack = LocalizationFileDownloader::GetInstance();
        if (pack == nullptr || !pack->IsDownloading()) break;
        SetProgress(pack->DownloadProgress() * share);
        co_await engine::NextFrame();
    }
    // Created only after the pack's loop has ended, so the two downloads run one after the other
    // and the bar never has to add up both at once.
    _job = std::make_shared<AssetBundleDownloadOperation>(Configuration::CdnUrl(),
                                                          std::to_string(Configuration::AssetBundleVersion()),
                                                          _bundleNames, false);
    while (_job->keepWaiting()) {
        // The pack fills the first part of the bar and the bundles the rest. With 5 MB of pack and
        // 15 MB of bundles the share is 0.25, so bundles half done give 0.25 + 0.5 * 0.75 = 0.625,
        // shown as "62.50%".
        SetProgress(share + _job->Progress() * (1.0f - share));
        co_await engine::NextFrame();
    }
    if (!_job->Error().empty()) {
        // The error is read before `Dispose` and the reset, as both values come from the job.
        // Returning here skips the completion step, so a failed download never counts as done.
        OnDownloadFailed(_job->Error(), _job->ErrorCode());
        _job->Dispose();
        _job.reset();
        co_return;
    }
    SetProgress(1.0f);
    engine::Debug::Log("data download: done, " + (_progressText ? _progressText->text : PercentText(1.0f)));
    // Leaves the full bar on screen for half a second before the completion step changes or closes
    // the popup.
    co_await engine::WaitForSeconds(0.5);
    OnDownloadCompleted();
    if (_job) _job->Dispose();
    _job.reset();
}

std::string PopupDataDownload::PercentText(float progress) {
    char out[32];
    // Exactly 1 prints as "100%" and everything else with two decimals. The comparison is exact,
    // so 0.99999 still takes the other branch and rounds to "100.00%"; callers that mean finished
    // pass the literal 1.0f.
    if (progress == 1.0f) {
        std::snprintf(out, sizeof out, "%.0f%%", static_cast<double>(progress) * 100.0);
    } else {
        std::snprintf(out, sizeof out, "%.2f%%", static_cast<double>(progress) * 100.0);
    }
    return out;
}

void PopupDataDownload::SetProgress(float progress) {
    _shownProgress = progress;
    if (_progress) _progress->SetFillAmount(progress);
    if (_progressText) {
        _progressText->text = PercentText(progress);
        _progressText->gameObject().SetActive(true);
    }
}

// The continue button is still disabled at this point, so this popup offers no way on to the
// download. OK in the box restarts the game; any other result leaves things as they are.
void PopupDataDownload::OnNotEnoughSpace(float freeSpace, float requiredSpace) {
    PopupManager* stack = PopupManager::Inst();
    if (!stack) return;
    PopupMsgBox::Args box;
    box.Message = FormatText(DownloadText("NotEnoughSpace"), freeSpace, requiredSpace);
    box.Style = PopupMsgBox::Style::Ok;
    stack->Open<PopupMsgBox>(
        std::move(box),
        [](PopupHandle& handle) {
            if (handle.ResultId() == POPUP_RESULT_ID::OK) Restart();
        },
        true, POPUP_DEPTH::OVER_THE_TUTORIAL);
}

// Neither closes the popup nor enables the continue button again, so the way on from a failure is
// the restart popup, not another click here.
void PopupDataDownload::OnDownloadFailed(const std::string& error, ErrorCode code) {
    engine::Debug::LogWarning("data download failed: " + error);
    AssetBundleUtils::OpenRestartPopup(code);
}

void PopupDataDownload::OnDownloadCompleted() { Close(POPUP_RESULT_ID::EXIT); }

// The back key asks about leaving the game and does not close this popup, so a running download is
// not dropped by it.
bool PopupDataDownload::OnBackButtonClicked() {
    PopupManager::OpenExitPopup();
    return true;
}

// ---- PopupDataDownloadWithTips ----

PopupDataDownloadWithTips::PopupDataDownloadWithTips(const PopupDataDownloadWithTips& other)
    : PopupDataDownload(other),
      _noticeRoot(other._noticeRoot),
      _downloadingRoot(other._downloadingRoot),
      _finishRoot(other._finishRoot),
      _downloadingText(other._downloadingText),
      _tipImage(other._tipImage),
      _tipText(other._tipText),
      _tipIndexText(other._tipIndexText),
      _nextTipButton(other._nextTipButton),
      _prevTipButton(other._prevTipButton),
      _giftIconsAndTexts(other._giftIconsAndTexts) {}

void PopupDataDownloadWithTips::OnCopied(const engine::CopyMap& map) {
    PopupDataDownload::OnCopied(map);
    _noticeRoot = Remap(map, _noticeRoot.Get());
    _downloadingRoot = Remap(map, _downloadingRoot.Get());
    _finishRoot = Remap(map, _finishRoot.Get());
    _downloadingText = Remap(map, _downloadingText.Get());
    _tipImage = Remap(map, _tipImage.Get());
    _tipText = Remap(map, _tipText.Get());
    _tipIndexText = Remap(map, _tipIndexText.Get());
    _nextTipButton = Remap(map, _nextTipButton.Get());
    _prevTipButton = Remap(map, _prevTipButton.Get());
    for (auto& gift : _giftIconsAndTexts) gift = Remap(map, gift.Get());
}

void PopupDataDownloadWithTips::OnAwake() {
    PopupDataDownload::OnAwake();
    // Each hook is tested because `Slot` may return the fallback set, in which they are all empty.
    if (Slot().setSplashLogoAssetDownloadFlag) Slot().setSplashLogoAssetDownloadFlag();
    ShowDownloadPart(_noticeRoot, true);
    ShowDownloadPart(_downloadingRoot, false);
    ShowDownloadPart(_finishRoot, false);
    ShowDownloadPart(_progressRoot, false);
    SetGiftMarkers();
    // The keys are collected once here, and `_tipIndex` counts within this list. Without a
    // tutorial table the list is empty and `ShowTip` clears the tip area.
    _tipsAssetNames = BuildTipKeys(Slot().tutorials ? Slot().tutorials() : nullptr);
    engine::Ref<PopupDataDownloadWithTips> self(this);
    if (_nextTipButton) {
        _nextTipButton->onClick
            .Subscribe([self] {
                if (self) self->NextTip();
            })
            .AddTo(lifetime());
    }
    if (_prevTipButton) {
        _prevTipButton->onClick
            .Subscribe([self] {
                if (self) self->PrevTip();
            })
            .AddTo(lifetime());
    }
    if (Slot().trackFunnel) Slot().trackFunnel("DATA_DOWNLOAD");
}

// Takes the first detail's message key of each replayable picture tutorial and numbers it from 1.
// If "Intro_1" and "Intro_2" have texts and "Intro_3" has none, the result gets the first two.
std::vector<std::string> PopupDataDownloadWithTips::BuildTipKeys(const TutorialTable* table) {
    std::vector<std::string> keys;
    if (table == nullptr) return keys;
    Localization& texts = Localization::Inst();
    for (const auto& [condition, group] : table->Groups()) {
        for (const TutorialInfo* entry : group) {
            if (entry == nullptr || entry->baseData.tutorialtype() != proto::TUTORIAL_TYPE_POPUP_IMAGE ||
                entry->baseData.tutorialreplay() != 1 || entry->detailList.empty()) {
                continue;
            }
            const std::string base = entry->detailList.front().tutorialmsgkey();
            for (int n = 1;; ++n) {
                std::string key = base + "_" + std::to_string(n);
                // A lookup that returns the key itself is read as no such text, and this is the
                // loop's only exit. The numbers must therefore run without gaps: a missing "_3"
                // hides "_4" and all after it.
                if (texts.GetText(MS_FILE_TYPE::Tutorial_Explain, key).Text() == key) break;
                keys.push_back(std::move(key));
            }
        }
    }
    return keys;
}

// Received stays false when the table, the tutorial entry or the hook is missing, so the gifts are
// hidden only if the reward is known to have been taken.
void PopupDataDownloadWithTips::SetGiftMarkers() {
    bool received = false;
    const TutorialTable* table = Slot().tutorials ? Slot().tutorials() : nullptr;
    if (const TutorialInfo* download = table != nullptr ? table->GetTutorialInfo(DownloadTutorialId) : nullptr) {
        received = Slot().rewardReceived && Slot().rewardReceived(download->baseData.rewardidx());
    }
    for (const auto& gift : _giftIconsAndTexts) ShowDownloadPart(gift, !received);
}

void PopupDataDownloadWithTips::OnContinue() {
    ShowDownloadPart(_noticeRoot, false);
    ShowDownloadPart(_downloadingRoot, true);
    ShowDownloadPart(_finishRoot, false);
    // The text and the picture are hidden before the base class starts the download: `SetProgress`
    // shows the text again with its first figures, and `CoShowTip` shows the picture once one has
    // loaded.
    if (_downloadingText) _downloadingText->gameObject().SetActive(false);
    if (_tipImage) _tipImage->gameObject().SetActive(false);
    PopupDataDownload::OnContinue();
    _rotating = true;
    _rotation = StartTask(CoRotateTips());
}

void PopupDataDownloadWithTips::SetProgress(float progress) {
    PopupDataDownload::SetProgress(progress);
    if (_downloadingText) {
        // The amount loaded is derived from the bar and not counted in bytes: at 0.625 of 20 MB
        // the text gets 12.5 and 20.
        _downloadingText->text = FormatText(DownloadText("Downloading"), _sizeTotal * progress, _sizeTotal);
        _downloadingText->gameObject().SetActive(true);
    }
}

// Does not call the base version, which would close the popup with EXIT at once. The finish panel
// stays up instead, and the callback of `DownloadDataFiles` runs only when the popup is closed
// later.
void PopupDataDownloadWithTips::OnDownloadCompleted() {
    ShowDownloadPart(_noticeRoot, false);
    ShowDownloadPart(_downloadingRoot, false);
    ShowDownloadPart(_finishRoot, true);
    ShowDownloadPart(_progressRoot, true);
    // `_rotating` tells whether `_rotation` is a task still to be stopped; the two have to change
    // together, here and in the tip buttons.
    if (_rotating) StopTask(_rotation);
    _rotating = false;
}

engine::Task PopupDataDownloadWithTips::CoRotateTips() {
    // Shows the current tip at once, so the first one does not wait for a whole interval. The loop
    // has no end of its own and runs until `_rotation` is stopped.
    ShowTip();
    for (;;) {
        co_await engine::WaitForSeconds(AUTO_TIP_INTERVAL);
        ChangeTip(1);
        ShowTip();
    }
}

void PopupDataDownloadWithTips::ChangeTip(int step) {
    const int count = static_cast<int>(_tipsAssetNames.size());
    if (count == 0) return;
    _tipIndex += step;
    // Wraps at both ends: with 5 tips, 0 - 1 gives 4 and 4 + 1 gives 0. Any negative index becomes
    // the last tip, so this suits steps of one. The return for an empty list also keeps the modulo
    // from dividing by zero.
    _tipIndex = _tipIndex < 0 ? count - 1 : _tipIndex % count;
}

// A tip chosen by hand ends the automatic rotation for good; only `OnContinue` starts it.
void PopupDataDownloadWithTips::NextTip() {
    if (_rotating) StopTask(_rotation);
    _rotating = false;
    ChangeTip(1);
    ShowTip();
}

void PopupDataDownloadWithTips::PrevTip() {
    if (_rotating) StopTask(_rotation);
    _rotating = false;
    ChangeTip(-1);
    ShowTip();
}

void PopupDataDownloadWithTips::ShowTip() {
    if (_tipsAssetNames.empty()) {
        if (_tipImage) _tipImage->gameObject().SetActive(false);
        if (_tipText) _tipText->text.clear();
        if (_tipIndexText) _tipIndexText->text.clear();
        return;
    }
    const std::string key = _tipsAssetNames[static_cast<std::size_t>(_tipIndex)];
    const std::string counter = std::to_string(_tipIndex + 1) + "/" + std::to_string(_tipsAssetNames.size());
    // Stops a load still waiting for its picture, so that a slow earlier tip cannot arrive late
    // and replace the newer one.
    if (_tipLoad.valid()) StopTask(_tipLoad);
    _tipLoad = StartTask(CoShowTip(key, counter));
}

// Both strings are taken by value because the task outlives the call in `ShowTip`, whose locals
// are gone when it resumes.
engine::Task PopupDataDownloadWithTips::CoShowTip(std::string key, std::string counter) {
    // The loader's callback shares ownership of this slot, so a picture that arrives after the
    // task was stopped still has somewhere valid to go. The optional separates not yet answered
    // from answered with an empty texture, and either answer ends the wait.
    auto arrived = std::make_shared<std::optional<engine::Texture>>();
    if (StreamingAssetLoader* loader = StreamingAssetLoader::GetInstance()) {
        const std::string file = std::string(TipsFolder) + "/" + key + ".png";
        loader->LoadRawTexture(file, [arrived](engine::Texture texture) { *arrived = std::move(texture); });
        while (!arrived->has_value()) co_await engine::NextFrame();
    }
    if (arrived->has_value() && **arrived && _tipImage) {
        _tipImage->texture = std::move(**arrived);
        _tipImage->gameObject().SetActive(true);
    }
    // Set after the wait, so that text and counter change together with the picture. They are also
    // set when no picture came, so the tip can still be read.
    if (_tipText) _tipText->text = Localization::Inst().GetText(MS_FILE_TYPE::Tutorial_Explain, key).Text();
    if (_tipIndexText) _tipIndexText->text = counter;
    const bool picture = _tipImage && _tipImage->gameObject().activeSelf();
    engine::Debug::Log("data download: tip " + counter + " " + key + (picture ? " with its picture" : ""));
}

// ---- Entry ----

void PopupDataDownloadWithTips::DownloadDataFiles(const std::vector<std::string>& bundleNames,
                                                  std::function<void()> onComplete) {
    AssetBundleLoader* loader = AssetBundleLoader::GetInstance();
    // A service that lists no bundles leaves the loader uninitialised: with
    // none asked for there is nothing it could be missing.
    if (!bundleNames.empty() && (loader == nullptr || !loader->Initialized())) {
        // `onComplete` is not called on this path: the caller cannot go on as if its bundles were
        // there.
        AssetBundleUtils::HandleAssetBundleError("AssetBundleLoader is not initialized yet",
                                                 ErrorCode::ASSET_BUNDLE_ERROR);
        return;
    }
    std::vector<std::string> missing;
    for (const std::string& name : bundleNames) {
        if (loader != nullptr && !loader->CheckIfAssetBundleCached(name, true)) missing.push_back(name);
    }
    const LocalizationFileDownloader* pack = LocalizationFileDownloader::GetInstance();
    // A newer text pack alone is reason enough to open the popup, which then gets an empty bundle
    // list.
    const bool newerPack = pack != nullptr && pack->ApproveDownloading();
    PopupManager* stack = PopupManager::Inst();
    if ((!newerPack && missing.empty()) || stack == nullptr) {
        // Runs before this function returns, whereas the popup's path calls back later; callers
        // have to cope with both.
        if (onComplete) onComplete();
        return;
    }
    stack->Open<PopupDataDownloadWithTips>(
        Args{std::move(missing)},
        [onComplete = std::move(onComplete)](PopupHandle& handle) {
            // Only EXIT counts as a finished download. After any other result neither the restart
            // nor `onComplete` happens.
            if (handle.ResultId() != POPUP_RESULT_ID::EXIT) return;
            const AssetBundleLoader* done = AssetBundleLoader::GetInstance();
            // A dirty loader leads to a restart in place of `onComplete`, so the caller's next
            // step does not run in this session.
            if (done != nullptr && done->IsDirty()) {
                Restart();
            } else if (onComplete) {
                onComplete();
            }
        },
        true, POPUP_DEPTH::DEFAULT);
}

}  // namespace tavor
