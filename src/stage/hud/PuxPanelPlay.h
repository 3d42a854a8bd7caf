#pragma once
// The play panel base that the single-player and versus panels share: the
// pill launcher, the combo display, the low-limit warning frame and the
// finish line over the board.
//
// Threading: main thread only.
#include "board/field/PuxGameLauncher.h"
#include "board/game/PuxGameCombo.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/tasks/Task.h"

namespace tavor {

class PuxGameField;

class PuxPanelPlay : public engine::Component {
public:
    engine::Ref<PuxGameLauncher> gameLauncher;
    engine::Ref<PuxGameCombo> gameCombo;
    // May be absent.
    engine::Ref<PuxWarningFrame> warningFrame;
    engine::Ref<engine::GameObject> finishLineObj;

    // The field calls it when it starts; the base does nothing.
    virtual void OnStart() {}
    // The launcher, then the combo counter, take the game.
    virtual void OnGameReady(PuxGameField& gameField);
    // OnGameReady, then one frame.
    virtual engine::Task CoOnGameReady(PuxGameField& gameField);

    void ShowWarning();
    void HideWarning();
    void ShowFinishLine(bool isShow);
};

}  // namespace tavor
