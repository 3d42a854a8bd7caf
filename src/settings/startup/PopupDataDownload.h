#pragma once
// The data-download screen: what is missing of the downloadable asset
// bundles and a newer text pack, its size, a free-storage check (twice the
// size), the text pack then the bundles with one progress bar, and the
// completion. `PopupDataDownloadWithTips` (the form opened) adds the
// notice, downloading and finished panels, tips that change every 2 s until
// the player turns them by hand, and the gift marker.
//
// `DownloadDataFiles` is the entry: without a ready loader it reports asset
// error 10 and opens the restart box (the completion never runs); with
// nothing missing it completes at once; otherwise the screen opens and its
// close with EXIT completes (or restarts when bundles changed).
//
// A total of 0 (only a pack of no bytes) shows a full bar, and an empty tip
// list shows no tip.
//
// Threading: main thread only; the screen's tasks stop when it goes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Error.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "roles/Scenes.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

class AssetBundleDownloadOperation;
class TutorialTable;

class PopupDataDownload : public PopupBase {
public:
    static constexpr std::int32_t DownloadTutorialId = 20400;

    struct Args {
        std::vector<std::string> BundleNamesToDownload;
    };

    // What the screens need besides the asset services; all required.
    struct Services {
        // Roles first; the hooks start empty. The restart a cancelled or
        // failed download ends in.
        Scenes& scenes;
        std::function<const TutorialTable*()> tutorials{};
        // The content reward of that index was received.
        std::function<bool(std::int32_t rewardIdx)> rewardReceived{};
        std::function<void(const char* step)> trackFunnel{};
        // The player data's splash flag (the lobby fades in after the screen).
        std::function<void()> setSplashLogoAssetDownloadFlag{};
        // The download sizes in bytes: the waiting text pack and the named
        // bundles (the text-pack downloader's and the loader's).
        std::function<std::int64_t()> textPackBytes{};
        std::function<std::uint32_t(const std::vector<std::string>& bundles)> bundleBytes{};

        void DeclareRequired(RequiredHooks& hooks) const;
    };
    static void SetServices(Services services);
    static void ClearServices();
    // The installed services, or null.
    static const Services* GetServices();

    PopupDataDownload() = default;
    PopupDataDownload(const PopupDataDownload& other);

    engine::Ref<engine::Text> _sizeText;
    engine::Ref<engine::GameObject> _progressRoot;
    engine::Ref<engine::Image> _progress;
    engine::Ref<engine::Text> _progressText;
    engine::Ref<engine::GameObject> _buttonsRoot;
    engine::Ref<engine::Button> _continueButton;

    void OnShow(const PopupParam& param) override;
    bool OnBackButtonClicked() override;
    bool IsContinueEnabled() const { return _continueButton && _continueButton->interactable; }

    virtual void SetData(const std::vector<std::string>& bundleNames);
    virtual void OnContinue();
    virtual void SetProgress(float progress);
    virtual void OnNotEnoughSpace(float freeSpace, float requiredSpace);
    virtual void OnDownloadFailed(const std::string& error, ErrorCode code);
    virtual void OnDownloadCompleted();

    float SizeTotal() const { return _sizeTotal; }
    float Progress() const { return _shownProgress; }
    // "P0" at exactly 1, else "P2".
    static std::string PercentText(float progress);

protected:
    void OnAwake() override;
    void OnCopied(const engine::CopyMap& map) override;
    void OnDestroyPopup();
    engine::Task CoCheckSize();
    engine::Task CoDownload();

    std::vector<std::string> _bundleNames;
    float _sizeTotal = 0.0f;
    float _packMegabytes = 0.0f;
    float _shownProgress = 0.0f;
    std::shared_ptr<AssetBundleDownloadOperation> _job;
};

class PopupDataDownloadWithTips final : public PopupDataDownload {
public:
    static constexpr double AUTO_TIP_INTERVAL = 2.0;
    static constexpr const char* TipsFolder = "TutorialTips";

    PopupDataDownloadWithTips() = default;
    PopupDataDownloadWithTips(const PopupDataDownloadWithTips& other);

    engine::Ref<engine::GameObject> _noticeRoot;
    engine::Ref<engine::GameObject> _downloadingRoot;
    engine::Ref<engine::GameObject> _finishRoot;
    engine::Ref<engine::Text> _downloadingText;
    engine::Ref<engine::RawImage> _tipImage;
    engine::Ref<engine::Text> _tipText;
    engine::Ref<engine::Text> _tipIndexText;
    engine::Ref<engine::Button> _nextTipButton;
    engine::Ref<engine::Button> _prevTipButton;
    std::vector<engine::Ref<engine::GameObject>> _giftIconsAndTexts;

    // The start-up's and the tutorial's entry.
    static void DownloadDataFiles(const std::vector<std::string>& bundleNames, std::function<void()> onComplete);

    void OnContinue() override;
    void SetProgress(float progress) override;
    void OnDownloadCompleted() override;
    void NextTip();
    void PrevTip();

    const std::vector<std::string>& TipKeys() const { return _tipsAssetNames; }
    int TipIndex() const { return _tipIndex; }
    bool IsTipRotating() const { return _rotating; }
    // The tip keys of the tutorial table (message file Tutorial_Explain).
    static std::vector<std::string> BuildTipKeys(const TutorialTable* table);

protected:
    void OnAwake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void ChangeTip(int step);
    void ShowTip();
    engine::Task CoShowTip(std::string key, std::string counter);
    engine::Task CoRotateTips();
    void SetGiftMarkers();

    int _tipIndex = 0;
    std::vector<std::string> _tipsAssetNames;
    engine::TaskHandle _rotation;
    bool _rotating = false;
    engine::TaskHandle _tipLoad;
};

}  // namespace tavor
