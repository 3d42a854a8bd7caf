#pragma once
// The tutorial tip popup: the pages of a tip id, each a picture and a text.
// Page n is the label "{id}_{n}" of the tutorial texts (Tutorial_Explain);
// the pages end before the first label without a text. The picture comes
// from the current world's tutorial bundle ("{world}.tutorial") or else from
// the raw files under "TutorialTips"; a page whose picture is found nowhere
// keeps waiting (the previous page stays) until the page is turned or the
// popup closes. Left and right turn the page through the page dots; the
// page number moves only once the new page has loaded.
//
// Threading: main thread only. One page task at most; closing ends it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Common.pb.h"
#include "engine/Object.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "roles/Sounds.h"
#include "tutorial/runner/TutorialNavi.h"
#include "tutorial/runner/TutorialTipArgs.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

class PopupTutorial : public PopupBase, public TutorialNaviPopup {
public:
    using Args = PopupTutorialArgs;
    struct Services {
        // The page turns' click. Roles first; the hooks start empty, so a
        // designated initializer names only the roles.
        Sounds& sounds;
        // The current world's id; empty: none.
        std::function<std::string()> worldId{};
        // The message key of the bonus-stage image tutorial's first detail;
        // none when that tutorial or its details are missing.
        std::function<std::optional<std::string>()> bonusStageTipKey{};
    };
    static constexpr const char* TextFile = "Tutorial_Explain";
    static constexpr const char* TipsFolder = "TutorialTips";
    // Pages counted at most (a bound on the count's lookups).
    static constexpr int kMaxPages = 100;
    static constexpr float kPictureWidth = 740;
    static constexpr float kPictureHeight = 389;
    static constexpr float kPictureY = 317;

    void SetServices(Services services) { _services.emplace(std::move(services)); }

    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::RawImage> picture;
    engine::Ref<TutorialNavi> navi;
    engine::Ref<engine::Button> nextButton;

    void OnAwake() override;
    void OnShow(const PopupParam& param) override;
    void OnClose() override;

    void OnClickLeft() override;
    void OnClickRight() override;
    engine::GameObject* NextButton() override;

    const std::string& TutorialId() const { return _tutorialId; }
    int TotalCount() const { return _totalCount; }
    int ViewIndex() const { return _viewIndex; }
    // The page key of page n.
    std::string PageKey(int page) const { return _tutorialId + "_" + std::to_string(page); }

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    int CountPages() const;
    void StartPage(int page, std::function<void()> onDone);
    engine::Task CoPage(int page, std::function<void()> onDone);
    void ShowPage(bool shown);

    std::optional<Services> _services;
    std::string _tutorialId;
    int _totalCount = 0;
    int _viewIndex = 1;
    engine::TaskHandle _pageTask;
};

}  // namespace tavor
