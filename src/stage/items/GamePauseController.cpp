/*
 * Follows the popup stack's show and close events and turns them into pause and resume messages
 * plus play state changes. OnShow sets the outstanding flag and OnClose clears it, which pairs
 * each resume with one earlier pause.
 */
#include "stage/items/GamePauseController.h"

#include <algorithm>

#include "Single.pb.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/GameServerRequests.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

bool GamePauseController::IsPausePopup(std::string_view popupName) {
    return std::find(pausePopups.begin(), pausePopups.end(), popupName) != pausePopups.end();
}

PopupManager* GamePauseController::Stack() const {
    return _services.stack ? _services.stack : PopupManager::Inst();
}

void GamePauseController::Start() {
    PopupManager* stack = Stack();
    if (!stack) return;
    _listening.Add(stack->OnShowEvent().Subscribe([this](PopupBase* const& popup) { OnShow(popup); }));
    _listening.Add(stack->OnCloseEvent().Subscribe([this](PopupBase* const& popup) { OnClose(popup); }));
}

void GamePauseController::OnShow(PopupBase* popup) {
    if (!popup || !_services.playInfo || !IsPausePopup(popup->PopupName())) return;
    const GameState state = _services.playInfo->gameState.Value();
    // The item popup pauses the play itself (state ActiveItem, its own
    // GamePause): the resume at its close is still owed.
    if (state == GameState::ActiveItem && popup->PopupName() == "PopupActiveItemScene") {
        _pauseOutstanding = true;
        return;
    }
    // A second box over the first finds the state already at Pause and stops here, so no second
    // pause goes out.
    if (state != GameState::Play) return;
    SendPause(true);
    _pauseOutstanding = true;
    _services.playInfo->gameState.SetValue(GameState::Pause);
}

bool GamePauseController::AnyPausePopupLeft(const PopupManager& stack) const {
    return std::any_of(pausePopups.begin(), pausePopups.end(), [&stack](std::string_view name) {
        // A popup still loading counts as present, so closing one box while the next loads does
        // not resume the play in between.
        return stack.GetActivePopup(name) != nullptr || stack.IsLoading(name);
    });
}

void GamePauseController::OnClose(PopupBase* popup) {
    if (!popup || !_services.playInfo || !IsPausePopup(popup->PopupName())) return;
    const PopupManager* stack = Stack();
    // Closing a message box over the open shop returns here with the flag still set; the shop's
    // own close then sends the resume.
    if (stack && AnyPausePopupLeft(*stack)) return;
    if (!_pauseOutstanding) return;
    _pauseOutstanding = false;
    SendPause(false);
    // A state other than Pause is left untouched, though the resume has been sent.
    if (_services.playInfo->gameState.Value() == GameState::Pause) _services.playInfo->gameState.SetValue(GameState::Play);
}

void GamePauseController::SendPause(bool isPause) {
    if (!_services.server) return;
    proto::GamePause pause;
    pause.set_ispause(isPause);
    _services.server->Send(pause);
}

}  // namespace tavor
