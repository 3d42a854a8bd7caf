#pragma once
// The paid tag of a bonus-stage icon: shows the paid play's bonus ratio as
// "x1.5". Used by the lobby's bonus-stage icon and the stage-ready popup's
// bonus-stage start button.
//
// Threading: main thread only.
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "popups/stage/ready/views/PopupStageReady_StartButton.h"

namespace tavor {

class BonusStageIconPaidTag : public MonoBehaviourUI, public IBonusStageIconPaidTag {
public:
    engine::Text* txtBonusRatio = nullptr;
    // Played by its template, not by code.
    engine::GameObject* effectObject = nullptr;

    // `ratio` is the bonus-stage store's ratio text ("1.5").
    void SetBonusRatio(const std::string& ratio) override;

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

}  // namespace tavor
