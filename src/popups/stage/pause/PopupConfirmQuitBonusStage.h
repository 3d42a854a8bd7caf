#pragma once
// The bonus stage's quit confirmation, opened by the pause menu's main
// button with `PopupConfirmQuitBonusStageArgs`: OK closes it and, in a
// single-player play, clears every mission of the field's stage (so the
// bonus stage ends as a clear) and closes the pause menu with EXIT.
//
// Main thread only.
#include "engine/Object.h"
#include "popups/stage/pause/PopupPauseMenu.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

class GlobalPlayInfo;
class PopupManager;

class PopupConfirmQuit_BonusStage : public PopupBase {
public:
    struct Services {
        // The play's game mode.
        GlobalPlayInfo* playInfo = nullptr;
        // Optional: the popup stack (the scene's singleton when unset).
        PopupManager* stack = nullptr;
    };

    PopupConfirmQuit_BonusStage() = default;
    PopupConfirmQuit_BonusStage(const PopupConfirmQuit_BonusStage& other) = default;

    void SetServices(Services services) { _services = services; }

    void OnShow(const PopupParam& param) override;
    void OnOkButtonClicked() override;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    engine::Ref<PuxsGameField> _gameField;
    Services _services;
};

}  // namespace tavor
