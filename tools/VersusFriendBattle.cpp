// The versus player's friend-battle steps before the versus game: the
// challenge from the versus lobby and the answer to an invitation in the
// lobby (VersusPlayer.h).
#include <string>

#include "HostParts.h"
#include "VersusPlayer.h"
#include "app/player/GlobalMyInfo.h"
#include "client/RootParts.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "social/popups/battle/PopupFriendBattle.h"
#include "social/popups/battle/PopupFriendBattleReq.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"
#include "versus/lobby/PuxmLobbyMainArea.h"
#include "versus/lobby/PuxmMainScene.h"

namespace tavor {

namespace {

// A popup's input block after it opened (game time).
constexpr double kFriendPopupSettleSeconds = 1.0;
// How often the challenger asks for the list again while the friend is not
// listed free (game time).
constexpr double kFriendListReloadSeconds = 2.0;
// How long the challenger waits for the friend, and the friend for the
// challenge: wall clock, as they wait on the other player's host.
constexpr double kFriendWaitWallSeconds = 90.0;

// Tests only that the button exists and is active in the scene; whether it can be pressed is left
// to Click or to a check by the caller.
bool ShownButton(const engine::Ref<engine::Button>& button) {
    return button && button->gameObject().activeInHierarchy();
}

// The message box over the friend-battle screens: the notice or the error box.
PopupMsgBox* FriendBattleBox() {
    PopupManager* stack = PopupManager::GetInstance();
    if (!stack) return nullptr;
    // The error box is asked for first, so it wins when both kinds are up.
    if (auto* box = stack->GetActivePopup<PopupMsgErrorBox>()) return box;
    return stack->GetActivePopup<PopupMsgBox>();
}

}  // namespace

// True only for the two roles whose goal is not to play: Decline must have ended as "declined",
// Ignore as "unanswered". The strings must match those passed to Finish in AnswerInvitation.
bool VersusPlayer::AnsweredAsAsked() const {
    if (!_friendBattle || !_done) return false;
    return (_friendBattle->kind == FriendBattleRole::Kind::Decline && _outcome == "declined") ||
           (_friendBattle->kind == FriendBattleRole::Kind::Ignore && _outcome == "unanswered");
}

// Returns false without touching anything when no box is up. Otherwise it presses OK and finishes
// the player with `outcome`, so a caller that gets true must stop there.
bool VersusPlayer::CloseFriendBattleBox(const char* outcome) {
    PopupMsgBox* box = FriendBattleBox();
    if (!box || !box->okButton) return false;
    const engine::Text* message = box->messageText.Get();
    // Logged before the click, while the box is sure to be up with its text.
    engine::Debug::Log("friend battle: box " + (message ? message->text : std::string("(no text)")));
    box->okButton->Click();
    Finish(outcome);
    return true;
}

// True tells Update that this frame in the lobby is spoken for, which keeps it from tapping the
// versus button. A challenger gets false, as it has to go on to the versus lobby.
bool VersusPlayer::FriendBattleInLobby() {
    if (!_friendBattle || _friendBattle->kind == FriendBattleRole::Kind::Challenge) return false;
    AnswerInvitation();
    return true;
}

// The counterpart for the challenger: true keeps Update from tapping start, which would search for
// a match instead of challenging the friend.
bool VersusPlayer::FriendBattleInVersusLobby() {
    if (!_friendBattle || _friendBattle->kind != FriendBattleRole::Kind::Challenge) return false;
    ChallengeFriend();
    return true;
}

void VersusPlayer::AnswerInvitation() {
    const GlobalMyInfo* me = root_parts::MyInfo();
    if (!_waitingLogged) {
        // Nothing begins before the user number is known, so the 90 seconds do not run during
        // sign-in. This block also sets _waitSince, which the time check below reads without
        // testing it.
        if (!me || me->UserNo() == 0) return;
        _waitingLogged = true;
        _waitSince = host_parts::WallNow();
        engine::Debug::Log("friend battle: waiting as user " + std::to_string(me->UserNo()));
    }
    // For Ignore a box is the expected end, so it gets the outcome AnsweredAsAsked looks for; for
    // the other roles it means the battle was refused.
    if (CloseFriendBattleBox(_friendBattle->kind == FriendBattleRole::Kind::Ignore ? "unanswered" : "refused")) return;
    PopupManager* stack = PopupManager::GetInstance();
    auto* invitation = stack ? stack->GetActivePopup<PopupFriendBattleReq>() : nullptr;
    if (!invitation) {
        // The limit applies only while no invitation is up and none was answered. After an accept
        // the popup goes away, and the wait for the game must not end as "no challenge".
        if (!_answered && host_parts::WallNow() - *_waitSince >= kFriendWaitWallSeconds) {
            engine::Debug::Log("friend battle: no challenge in time");
            Finish("no challenge");
        }
        return;
    }
    if (!_popupSince) {
        _popupSince = host_parts::Now();
        engine::Debug::Log("friend battle: invited by " + std::to_string(invitation->friendUserNo()));
    }
    // The invitation has to have been up for a second of game time; _answered then keeps the
    // button from being pressed again while the popup closes.
    if (_answered || host_parts::Now() - *_popupSince < kFriendPopupSettleSeconds) return;
    switch (_friendBattle->kind) {
        case FriendBattleRole::Kind::Accept:
            if (ShownButton(invitation->btnYes) && invitation->btnYes->Click()) {
                // Accepting does not finish the player, as the game is still to be played;
                // declining does.
                _answered = true;
                engine::Debug::Log("friend battle: accepted");
            }
            break;
        case FriendBattleRole::Kind::Decline:
            if (ShownButton(invitation->btnIgnore) && invitation->btnIgnore->Click()) {
                _answered = true;
                engine::Debug::Log("friend battle: declined");
                Finish("declined");
            }
            break;
        // Ignore presses nothing and leaves the invitation up until a message box ends the wait.
        default: break;
    }
}

void VersusPlayer::ChallengeFriend() {
    if (CloseFriendBattleBox("refused")) return;
    const auto* lobby = engine::FindObjectOfType<PuxmMainScene>();
    if (!lobby || !lobby->IsReady()) return;
    // The wait starts when the lobby is first ready, not on arrival. It also covers the time after
    // the challenge: ready at wall second 10, it gives up at 100 if the scene has not changed.
    if (!_waitSince) _waitSince = host_parts::WallNow();
    if (host_parts::WallNow() - *_waitSince >= kFriendWaitWallSeconds) {
        engine::Debug::Log("friend battle: no match in time");
        Finish("no match");
        return;
    }
    PopupManager* stack = PopupManager::GetInstance();
    PopupFriendBattle* popup = stack ? stack->GetActivePopup<PopupFriendBattle>() : nullptr;
    if (!popup) {
        // The friend-battle button is tapped once; later frames wait for the popup to appear.
        if (_tappedFriendBattle) return;
        auto* area = engine::FindObjectOfType<PuxmLobbyMainArea>();
        if (area && ShownButton(area->btnFriendBattle) && area->btnFriendBattle->Click()) {
            _tappedFriendBattle = true;
            engine::Debug::Log("friend battle: tapped the friend-battle button");
        }
        return;
    }
    if (!_popupSince) _popupSince = host_parts::Now();
    if (_challenged || host_parts::Now() - *_popupSince < kFriendPopupSettleSeconds) return;
    const auto& friends = popup->ConnectedFriends();
    // Stays -1 unless the friend is listed with state 1. With friend 9 sought among 7 (state 0), 9
    // (state 1) and 5 (state 1) the row is 1; were 9 in state 0, it would stay -1.
    int row = -1;
    for (std::size_t i = 0; i < friends.size(); ++i) {
        if (friends[i].userno() == _friendBattle->friendUserNo && friends[i].state() == 1) row = static_cast<int>(i);
    }
    engine::GameObject* view = row >= 0 && popup->friendBattleList && popup->friendBattleList->scroller
                                   ? popup->friendBattleList->scroller->ViewOf(row)
                                   : nullptr;
    // The row's view can be missing even when the list holds the friend, so a missing view is
    // handled like a friend who is not free.
    FriendBattleSlotView* slot = view ? view->GetComponent<FriendBattleSlotView>() : nullptr;
    if (!slot || !ShownButton(slot->btnMatch) || !slot->btnMatch->interactable) {
        // Not listed free yet: ask again now and then.
        if ((!_reloadedAt || host_parts::Now() - *_reloadedAt >= kFriendListReloadSeconds) &&
            ShownButton(popup->btnReload) && popup->btnReload->Click()) {
            // Noted only after a click that took, so a refused one is tried again next frame. The
            // first reload needs no wait, as _reloadedAt starts empty.
            _reloadedAt = host_parts::Now();
        }
        return;
    }
    if (slot->btnMatch->Click()) {
        // Set only when the click took. From then on the popup is left alone, and the game scene,
        // a refusal box or the time limit decides.
        _challenged = true;
        engine::Debug::Log("friend battle: tapped the battle button of " + std::to_string(_friendBattle->friendUserNo));
    }
}

}  // namespace tavor
