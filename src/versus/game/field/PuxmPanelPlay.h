#pragma once
// The versus game scene's play panel: the shared panel's ready step (the
// pill launcher and the combo display), then my board's pieces come into
// view with their status looks, the opponent's mini-map shows and the
// loading indicator goes.
//
// Threading: main thread only.
#include "stage/hud/PuxPanelPlay.h"

namespace tavor {

class PuxmPanelPlay : public PuxPanelPlay {
public:
    // The panel's defence animation (shown by the scene's animations).
    engine::Ref<engine::GameObject> animDefense;

    void OnGameReady(PuxGameField& gameField) override;
};

}  // namespace tavor
