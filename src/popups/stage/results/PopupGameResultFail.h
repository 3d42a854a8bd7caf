#pragma once
// The fail result (argument: PopupGameResultFailArgs): the main character
// groggy in its costume on the Main model's render picture, the stage text
// ("Single_HiddenStage" on a hidden stage, else "Single_Stage_Fail" with the
// stage name), and the buttons: exit (lobby) and retry hand over to the
// result panel, scout opens "ScoutPopup" above it.
//
// Not copyable: its templates are factories.
//
// Threading: main thread only.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/tasks/Lifetime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "popups/stage/results/ResultPopupServices.h"
#include "stage/result/PuxsPanelResultDoors.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

class PuxsPanelResult;

class PopupGameResultFail : public PopupBase, public HookOwner {
public:
    using Args = PopupGameResultFailArgs;
    static constexpr const char* kMessageFile = "Scene_Game_Single";
    static constexpr const char* kScoutPopup = "ScoutPopup";

    PopupGameResultFail() = default;
    PopupGameResultFail(const PopupGameResultFail&) = delete;
    PopupGameResultFail& operator=(const PopupGameResultFail&) = delete;

    std::string HookOwnerName() const override { return PopupName(); }
    void DeclareRequired(RequiredHooks& hooks) const override;

    engine::Ref<engine::Text> stageText;
    engine::Ref<engine::RawImage> characterImage;
    engine::Ref<engine::Button> retryButton;
    engine::Ref<engine::Button> scoutButton;

    void OnShow(const PopupParam& param) override;
    void OnExitButtonClicked() override;
    void OnRetryButtonClicked();
    void OnScoutButtonClicked();

protected:
    void OnAwake() override;

private:
    engine::Ref<PuxsPanelResult> _panelResult;
    std::vector<engine::Subscription> _buttons;
};

}  // namespace tavor
