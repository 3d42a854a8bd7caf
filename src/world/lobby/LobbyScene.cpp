/*
 * Drives the lobby scene's start-up, the back key and the input blocker. Start-up is one task that
 * waits for the menu, then the world, before it opens the world list and registers the push
 * handlers. The back key closes one thing per press, and a counter lets several callers block
 * input at once.
 */
#include "world/lobby/LobbyScene.h"

#include "world/lobby/LobbyMenu.h"
#include "world/lobby/LobbyWorld.h"
#include "world/lobby/NaviWorldList.h"

namespace tavor {

void LobbyScene::Start() { StartTask(CoStart()); }

engine::Task LobbyScene::CoStart() {
    if (_services && _services->clearCurrentWorld) _services->clearCurrentWorld();
    if (_services) _services->indicator.Show(INDICATOR_TYPE::FULL);
    co_await OnStart();

    if (_services && _services->prepareScene) _services->prepareScene();
    // The dimmer covers the scene for the one frame after the world-map tutorial condition is
    // raised.
    if (lobbyDimmed) lobbyDimmed->SetActive(true);
    if (_services) _services->tutorials.SetEventConditionByName("WorldMapEnter");
    co_await engine::NextFrame();

    if (lobbyDimmed) lobbyDimmed->SetActive(false);
    if (_services && _services->setLobbyPlayState) _services->setLobbyPlayState();
    if (menu) co_await menu->OnStart(this);
    if (_services && _services->onMenusStarted) _services->onMenusStarted(*this);
    if (world) co_await world->OnStart(this);
    if (naviWorldList) naviWorldList->OnStart(this);
    if (_services && _services->registerPushHandlers) _services->registerPushHandlers();
}

void LobbyScene::EventPrevKey() {
    const std::string top = _services ? _services->popups.TopPopupName() : std::string();
    auto closeTop = [this](POPUP_RESULT_ID result) {
        if (_services) _services->popups.CloseTopPopup(result);
    };
    if (!(_services && _services->tutorials.IsRunning())) {
        const bool indicator = _services && _services->indicator.IsShown();
        // Outside a tutorial the open world list goes first, then the top popup, and with neither
        // the exit popup opens. While the indicator shows, the list is passed over.
        if (naviWorldList && naviWorldList->IsOpen() && !naviWorldList->IsClosing() && !indicator) {
            naviWorldList->Close(true);
        } else if (top.empty()) {
            if (_services && _services->openExitPopup) _services->openExitPopup();
        } else {
            closeTop(POPUP_RESULT_ID::FORCE);
        }
        return;
    }
    // During a tutorial only box popups and the story popup close here; other presses go to the
    // tutorial's own handler.
    if (!top.empty() && _services && _services->popups.TopPopupIsBox()) {
        closeTop(POPUP_RESULT_ID::FORCE);
    } else if (top == "PopupTutorialEventStageStory") {
        closeTop(POPUP_RESULT_ID::OK);
    } else if (_services && _services->tutorialBackKey) {
        _services->tutorialBackKey();
    }
}

void LobbyScene::BlockInput(bool value, bool force) {
    if (value) {
        InputBlockCount = (force && InputBlockCount < 1) ? 1 : InputBlockCount + 1;
    } else {
        // Two blocks need two plain releases, while a forced release drops all of them at once.
        InputBlockCount = force ? 0 : InputBlockCount - 1;
    }
    // A surplus release must not go below zero, or the next block would only bring the count back
    // to 0 and show no blocker.
    if (InputBlockCount <= 0) InputBlockCount = 0;
    ShowBlocker(InputBlockCount > 0);
}

void LobbyScene::ShowBlocker(bool shown) {
    if (blocker && blocker->activeSelf() != shown) blocker->SetActive(shown);
}

}  // namespace tavor
