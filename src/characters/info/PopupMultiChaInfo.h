#pragma once
// The versus information panel of the character information popup: shown
// by the popup's info button, hidden by its own exit button (with the button
// sound). It is a panel inside that popup, not an entry of the popup stack;
// each time it becomes active its canvas draws one order higher, so a panel
// shown again lies above what the popup raised meanwhile.
//
// Threading: main thread only.
#include "engine/ui/Canvas.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

class PopupMultiChaInfo : public PopupBase {
public:
    engine::Ref<engine::Canvas> canvas;

    void OnExitButtonClicked() override;

protected:
    void OnEnable() override;
    void OnCopied(const engine::CopyMap& map) override;
};

}  // namespace tavor
