// BrisaUser: rooms, matchmaking and friend battles. Sections: commands; room
// events; friend-battle and versus pushes.
#include <utility>

#include "Single.pb.h"
#include "app/player/GlobalMyInfo.h"
#include "app/play/GlobalPlayInfo.h"
#include "assets/sound/AudioClipTable.h"
#include "assets/sound/SoundKeys.h"
#include "proto/rules/NotificationCounters.h"
#include "realtime/agents/UserAgent.h"
#include "realtime/wire/PayloadHelper.h"
#include "session/BrisaUser.h"

namespace tavor {

using Skarn::Defines::ResultCodeCreateRoom;
using Skarn::Defines::ResultCodeJoinRoom;
using Skarn::Defines::ResultCodeLeaveRoom;
using Skarn::Defines::ResultCodeMatchUserCancel;
using Skarn::Defines::ResultCodeMatchUserDone;
using Skarn::Defines::ResultCodeMatchUserStart;
using Skarn::Defines::ResultCodeNamedRoom;

namespace {

// Builds a payload holding one packet. Framing the message can throw, so the callers below run
// this inside the lambda they pass to `Try`; built outside it, a message that cannot be framed
// would throw out of the command instead of making it return false.
Skarn::Payload PayloadOf(const google::protobuf::Message& message) {
    Skarn::Payload payload;
    payload.add(Skarn::Packet(message));
    return payload;
}

// The stage request shared by `ReadySingleStage` and `AutoJoinRoom`. The game mode is fixed to
// single here and does not come from the play session.
gameproto::StageReadyReq StageReadyOf(const std::string& stageMapId, const std::vector<gameproto::UseItemData>* items) {
    gameproto::StageReadyReq req;
    req.set_gamemode(gameproto::GAME_MODE_SINGLE);
    req.set_selectstage(stageMapId);
    // A null list and an empty list give the same request, one with no item entries.
    if (items != nullptr) {
        for (const auto& item : *items) *req.add_useitemdata() = item;
    }
    return req;
}

// A box with the title "Notice" of the common file.
SessionMessageBox NoticeBox(const char* messageLabel, MS_FILE_TYPE messageFile) {
    SessionMessageBox box;
    box.titleLabel = "Notice";
    box.titleFile = MS_FILE_TYPE::Base_Common;
    box.messageLabel = messageLabel;
    box.messageFile = messageFile;
    return box;
}

// A base command that cannot be framed or queued counts as refused.
template <class Send>
bool Try(Send&& send) {
    // Only exceptions derived from `std::exception` turn into false; anything else still reaches
    // the caller. False therefore means either that the agent refused or that the command could
    // not be built.
    try {
        return send();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

// ---- Commands ----

bool BrisaUser::ReadySingleStage(const std::string& stageMapId, const std::vector<gameproto::UseItemData>* items,
                                 OnReadySingleStage onReady) {
    if (userAgent == nullptr) return false;
    const gameproto::StageReadyReq req = StageReadyOf(stageMapId, items);
    // The agent holds the callback and may call it after this object is gone. The weak pointer
    // expires with `alive`, so a late answer is dropped instead of reaching a stage that no longer
    // expects it.
    std::weak_ptr<bool> weak = alive;
    auto onCreate = [weak, onReady = std::move(onReady)](Skarn::User::UserAgent& agent, ResultCodeCreateRoom result,
                                                         const std::string& roomId, const Skarn::Payload& payload) {
        if (!weak.expired() && onReady) onReady(agent, result, roomId, payload);
    };
    return Try([&] { return userAgent->CreateRoom(RoomTypeSingle, PayloadOf(req), std::move(onCreate)); });
}

bool BrisaUser::OnMatchMake(const std::string& roomType, std::function<void(bool)> cancelPossible,
                            std::function<void()> timeOut, std::function<void()> error) {
    // The callbacks are stored before the agent is checked, so they are replaced even when this
    // returns false. Passing a new time-out handler and two null ones changes the time-out handler
    // alone; the other two stay from the earlier call.
    if (cancelPossible) onMatchCancelPossible = std::move(cancelPossible);
    if (timeOut) onMatchTimeOutCallback = std::move(timeOut);
    if (error) onMatchErrorCallback = std::move(error);
    if (userAgent == nullptr) return false;
    const gameproto::UserMatchingReq req = MatchingOfPlaySession();
    return Try([&] { return userAgent->MatchUserStart(roomType, PayloadOf(req)); });
}

bool BrisaUser::OnMatchCancel(const std::string& roomType, std::function<void()> cancelled) {
    // The null check comes first in the `&&`, so without an agent nothing is called and the result
    // is false.
    const bool sent = userAgent != nullptr && Try([&] { return userAgent->MatchUserCancel(roomType); });
    // Stored whether or not the cancel went out, and a null argument clears the old callback.
    // Storing it after the command is early enough, because the agent's events run in the pump and
    // so `OnMatchUserCancel` cannot come before this line.
    onMatchCancel = std::move(cancelled);
    return sent;
}

bool BrisaUser::NamedFriendBattleJoinRoom(const std::string& roomName) {
    if (userAgent == nullptr) return false;
    gameproto::UserMatchingReq req;
    req.set_gamemode(gameproto::GAME_MODE_MULTI);
    const bool sent =
        Try([&] { return userAgent->NamedRoom(RoomTypeFriendBattle, roomName, false, PayloadOf(req)); });
    // `OnNamedRoom` reads this mark when the room answers: it lets the entry go on to the game
    // scene even if the play session's mode is not versus, and it keeps won box keys from being
    // credited. The answer comes in a later pump, so the mark is in place by then.
    if (GlobalPlayInfo* play = hooks.rooms.playInfo ? hooks.rooms.playInfo() : nullptr) play->isFriendBattle = true;
    return sent;
}

gameproto::UserMatchingReq BrisaUser::MatchingOfPlaySession() const {
    gameproto::UserMatchingReq req;
    GlobalPlayInfo* play = hooks.rooms.playInfo ? hooks.rooms.playInfo() : nullptr;
    req.set_gamemode(play != nullptr ? play->gameMode.Value() : gameproto::GAME_MODE_NONE);
    return req;
}

bool BrisaUser::NamedAutoJoinRoom(gameproto::GameMode mode, const std::string& roomName) {
    if (userAgent == nullptr) return false;
    // `mode` only chooses the kind of room. The mode inside the request is read from the play
    // session, so the session's `gameMode` must be set before this call.
    if (mode == gameproto::GAME_MODE_MULTI) {
        const gameproto::UserMatchingReq req = MatchingOfPlaySession();
        return Try([&] { return userAgent->NamedRoom(RoomTypeMulti, roomName, false, PayloadOf(req)); });
    }
    return Try([&] { return userAgent->NamedRoom("", roomName, false); });
}

bool BrisaUser::AutoJoinRoom(gameproto::GameMode mode, std::int32_t, const std::string& stageMapId,
                             const std::vector<gameproto::UseItemData>* items) {
    if (userAgent == nullptr) return false;
    if (mode == gameproto::GAME_MODE_MULTI) {
        const gameproto::UserMatchingReq req = MatchingOfPlaySession();
        return Try([&] { return userAgent->CreateRoom(RoomTypeMulti, PayloadOf(req)); });
    }
    if (mode == gameproto::GAME_MODE_SINGLE) {
        const gameproto::StageReadyReq req = StageReadyOf(stageMapId, items);
        return Try([&] { return userAgent->CreateRoom(RoomTypeSingle, PayloadOf(req)); });
    }
    // Any mode other than versus and single sends nothing, so no room event follows from this
    // call.
    return false;
}

// ---- Room events ----

void BrisaUser::ShowRoomBox(const SessionMessageBox& box, SessionUi::CloseHandler onClose) {
    // Without a UI the close handler is dropped, not called. Work that must happen even when
    // nothing can be shown has to stay outside the handler.
    if (hooks.ui != nullptr) hooks.ui->ShowMessageBox(box, std::move(onClose));
}

void BrisaUser::OnCreateRoom(Skarn::User::UserAgent&, ResultCodeCreateRoom result, const std::string&,
                             const Skarn::Payload& payload) {
    // Already being in a room is not treated as a failure: no box is shown and the indicator is
    // left as it is.
    if (result == ResultCodeCreateRoom::CREATE_ROOM_FAIL_ALREADY_JOINED_ROOM) return;
    Skarn::Payload copy = payload;
    // Success alone is not enough. A created room whose payload holds no `StageReadyRes` falls
    // through to the error box below, just as a failed creation does. The message is read from a
    // local copy because the event's payload is const.
    if (result == ResultCodeCreateRoom::CREATE_ROOM_SUCCESS &&
        Skarn::PayloadHelper::GetMessage<gameproto::StageReadyRes>(copy)) {
        return;  // the stage's own callback takes it
    }
    SessionUi* ui = hooks.ui;
    if (ui == nullptr) return;
    ui->HideIndicator();
    std::weak_ptr<bool> weak = alive;
    // The way the box was closed is ignored, so every close leads to the restart. The handler uses
    // `this`, hence the check that the object still exists.
    ui->ShowErrorBox(Error(gameproto::SINGLE_ROOM_CREATE_FAIL), kPopupDepthDefault, [this, weak](SessionBoxResult) {
        if (!weak.expired()) RestartGame(Skarn::Defines::ErrorCode::SYSTEM_ERROR);
    });
}

void BrisaUser::OnJoinRoom(Skarn::User::UserAgent&, ResultCodeJoinRoom result, const std::string&,
                           const Skarn::Payload&) {
    if (result == ResultCodeJoinRoom::JOIN_ROOM_SUCCESS && hooks.rooms.goToScene) {
        hooks.rooms.goToScene(SCENE_TYPE::LobbyScene);
    }
}

void BrisaUser::OnNamedRoom(Skarn::User::UserAgent&, ResultCodeNamedRoom result, const std::string&,
                            const Skarn::Payload&) {
    if (result != ResultCodeNamedRoom::NAMED_ROOM_SUCCESS) return;
    GlobalPlayInfo* play = hooks.rooms.playInfo ? hooks.rooms.playInfo() : nullptr;
    if (play == nullptr) return;
    // Passes for a versus session or a friend battle. With the mode at single and `isFriendBattle`
    // true the entry goes on; with the mode at single and no friend battle it stops here and the
    // scene stays.
    if (play->gameMode.Value() != gameproto::GAME_MODE_MULTI && !play->isFriendBattle) return;
    if (!play->isFriendBattle && play->getBoxKey != 0) {
        // Keys won in the versus game are the player's once the next room is entered.
        if (GlobalMyInfo* my = hooks.rooms.myInfo ? hooks.rooms.myInfo() : nullptr) {
            my->multiBoxKey.SetValue(my->multiBoxKey.Value() + play->getBoxKey);
        }
        // Cleared so that the same keys are not added again at the next room. With 4 keys owned
        // and 3 won, the first entry gives 7; without this line the second would give 10.
        play->getBoxKey = 0;
    }
    if (hooks.rooms.goToScene) hooks.rooms.goToScene(SCENE_TYPE::PuxmGameScene);
}

void BrisaUser::OnLeaveRoom(Skarn::User::UserAgent&, ResultCodeLeaveRoom result, bool, const std::string&,
                            const Skarn::Payload&) {
    if (result != ResultCodeLeaveRoom::LEAVE_ROOM_SUCCESS) return;
    // Only a successful leave ends the matched state; after a failed one the flag keeps its value.
    if (GlobalPlayInfo* play = hooks.rooms.playInfo ? hooks.rooms.playInfo() : nullptr) play->isMatched.SetValue(false);
}

void BrisaUser::OnMatchUserStart(Skarn::User::UserAgent&, ResultCodeMatchUserStart result, const Skarn::Payload&) {
    if (result != ResultCodeMatchUserStart::MATCH_USER_START_SUCCESS) {
        const SessionMessageBox box = NoticeBox("ConnectionClosed_Explain", MS_FILE_TYPE::Base_Error);
        std::weak_ptr<bool> weak = alive;
        // Closing the box in any way runs the error callback, but only OK also asks the agent to
        // leave the room. The agent is checked again at that moment, as a logout may have cleared
        // it while the box was open.
        ShowRoomBox(box, [this, weak](SessionBoxResult closed) {
            if (weak.expired()) return;
            if (closed == SessionBoxResult::OK && userAgent != nullptr) {
                Try([&] { return userAgent->LeaveRoom(Skarn::User::Interface::DelUserOnLeaveRoom{}); });
            }
            if (onMatchErrorCallback) onMatchErrorCallback();
        });
    } else if (GlobalPlayInfo* play = hooks.rooms.playInfo ? hooks.rooms.playInfo() : nullptr) {
        play->multiMatchingStatus = 0;
    }
    // Reached on both paths, so the screen is told that cancelling is possible after a refused
    // start as well as after a successful one.
    if (onMatchCancelPossible) onMatchCancelPossible(true);
}

void BrisaUser::OnMatchUserDone(Skarn::User::UserAgent&, ResultCodeMatchUserDone, bool, const std::string&,
                                const Skarn::Payload&) {
    if (onMatchCancelPossible) onMatchCancelPossible(true);
}

void BrisaUser::OnMatchUserTimeout(Skarn::User::UserAgent&) {
    // Set before the box is shown because `OnMatchUserCancel` reads it: from here on a cancel
    // counts as done even if the server reports that it failed.
    if (GlobalPlayInfo* play = hooks.rooms.playInfo ? hooks.rooms.playInfo() : nullptr) play->matchTimeOut.SetValue(true);
    if (hooks.rooms.playEffect) {
        hooks.rooms.playEffect(AudioClipTable::ConvertAudioClipKeyToGeneralizedStringKey(SOUND_MAIN_PUXM::Matching_TimeOut));
    }
    const SessionMessageBox box = NoticeBox("Multi_MatchmakeTimeout", MS_FILE_TYPE::Scene_Game_Multi);
    std::weak_ptr<bool> weak = alive;
    ShowRoomBox(box, [this, weak](SessionBoxResult closed) {
        // The kept callback is looked up when the box closes, not when it opens, so one replaced
        // by `OnMatchMake` in between is the one that runs. Closing with anything but OK runs
        // nothing.
        if (!weak.expired() && closed == SessionBoxResult::OK && onMatchTimeOutCallback) onMatchTimeOutCallback();
    });
}

void BrisaUser::OnMatchUserCancel(Skarn::User::UserAgent&, ResultCodeMatchUserCancel result) {
    GlobalPlayInfo* play = hooks.rooms.playInfo ? hooks.rooms.playInfo() : nullptr;
    const bool timedOut = play != nullptr && play->matchTimeOut.Value();
    // After a time-out the server has ended the matchmaking already: the
    // screen still has to leave its waiting state.
    if ((result == ResultCodeMatchUserCancel::MATCH_USER_CANCEL_SUCCESS || timedOut) && onMatchCancel) onMatchCancel();
}

// ---- Friend-battle and versus pushes ----

void BrisaUser::ListenFriendBattlePushes() {
    // The two types are checked separately, so a handler already filed for one does not stop the
    // other from being filed, and calling this again adds no duplicates.
    if (!HasSubscriber<gameproto::ReceiveFriendBattleSigS1_1>()) {
        Subscribe<gameproto::ReceiveFriendBattleSigS1_1>(
            [this](const gameproto::ReceiveFriendBattleSigS1_1& invitation) { OnReceiveFriendBattleSigS1_1(invitation); });
    }
    if (!HasSubscriber<gameproto::FriendBattleInfoSigS>()) {
        Subscribe<gameproto::FriendBattleInfoSigS>(
            [this](const gameproto::FriendBattleInfoSigS& outcome) { OnFriendBattleInfoSigS(outcome); });
    }
}

void BrisaUser::ListenMultiGameEnd() {
    if (HasSubscriber<gameproto::MultiGameEndSigS>()) return;
    // The id is kept only for a handler filed here. When someone else listens already, the method
    // has returned above and `UnlistenMultiGameEnd` will not remove that other listener.
    multiGameEndListener = Subscribe<gameproto::MultiGameEndSigS>(
        [this](const gameproto::MultiGameEndSigS& end) { OnMultiGameEnd(end); });
}

void BrisaUser::UnlistenMultiGameEnd() {
    if (multiGameEndListener == 0) return;
    // The id is set to 0 as it is handed over, so a second call returns early and a later
    // `ListenMultiGameEnd` can file the handler anew.
    Unsubscribe(std::exchange(multiGameEndListener, 0));
}

void BrisaUser::RefuseInvitation(std::int64_t inviter) {
    const SocialLinks links = hooks.rooms.socialLinks ? hooks.rooms.socialLinks() : SocialLinks{};
    gameproto::ReceiveFriendBattleSigC answer;
    answer.set_resultcode(1);
    answer.set_frienduserno(inviter);
    answer.set_islinkedzinnet(links.zinnet);
    answer.set_islinkedfacebook(links.facebook);
    // One-way: no blocker goes up and no reply is awaited, so the player does not notice the
    // refusal.
    Send(answer);
}

void BrisaUser::OnReceiveFriendBattleSigS1_1(const gameproto::ReceiveFriendBattleSigS1_1& invitation) {
    GlobalMyInfo* my = hooks.rooms.myInfo ? hooks.rooms.myInfo() : nullptr;
    // Without player data the location counts as `LOCATION_NONE`, and the rule below decides on
    // that value.
    const gameproto::UserLocationCode location = my != nullptr ? my->Location().Value() : gameproto::LOCATION_NONE;
    const bool popupOpen = hooks.rooms.isFriendBattleRequestOpen && hooks.rooms.isFriendBattleRequestOpen();
    if (!AcceptsFriendBattleInvite(location, popupOpen)) {
        RefuseInvitation(invitation.frienduserno());
        return;
    }
    FriendBattleInvitation args;
    args.thumbNail = invitation.thumbnail();
    args.friendUserNo = invitation.frienduserno();
    args.strNickName = invitation.nickname();
    args.friendshipType = invitation.friendshiptype();
    args.snsUserId = invitation.snsuserid();
    args.badgeData = invitation.badgedata();
    // An invitation that cannot be shown is refused rather than left
    // unanswered, so the inviter does not wait for nothing.
    if (!hooks.rooms.openFriendBattleRequest || !hooks.rooms.openFriendBattleRequest(args)) {
        RefuseInvitation(invitation.frienduserno());
    }
}

void BrisaUser::OnFriendBattleInfoSigS(const gameproto::FriendBattleInfoSigS& outcome) {
    // Read before any return, because reading clears the mark. If it were read only on the failing
    // path, the mark of a challenge that succeeded would remain and be taken for the next outcome.
    const bool accepted = hooks.rooms.takeAcceptedChallenge && hooks.rooms.takeAcceptedChallenge();
    if (outcome.resultcode() == 0) {
        // Result code 0 means the room is ready. The scene change then follows from `OnNamedRoom`,
        // once the agent reports that the room was entered.
        NamedFriendBattleJoinRoom(outcome.roomname());
        return;
    }
    GlobalPlayInfo* play = hooks.rooms.playInfo ? hooks.rooms.playInfo() : nullptr;
    // True on the inviting side only while the popup is open and the state is still
    // `MatchingWait`. An open popup in any other state does not count, so a late outcome raises no
    // box there.
    const bool waiting = hooks.rooms.isFriendBattlePopupOpen && hooks.rooms.isFriendBattlePopupOpen() &&
                         play != nullptr && play->fbState.Value() == FRIEND_BATTLE_STATE::MatchingWait;
    const bool requestOpen = hooks.rooms.isFriendBattleRequestOpen && hooks.rooms.isFriendBattleRequestOpen();
    SessionUi* ui = hooks.ui;
    if (!waiting && !requestOpen) {
        // The request popup closed with the yes button's blocker up: without
        // this the blocker would stay, as no scene change follows.
        if (accepted && ui != nullptr) ui->HideIndicator();
        return;
    }
    if (ui != nullptr) ui->HideIndicator();
    if (hooks.rooms.playEffect) {
        hooks.rooms.playEffect(AudioClipTable::ConvertAudioClipKeyToGeneralizedStringKey(SOUND_COMMON::SFX_Button_in01));
    }
    if (ui == nullptr) return;
    std::weak_ptr<bool> weak = alive;
    // Shared by both boxes below. The play session is fetched again when the box closes, since the
    // pointer taken above may no longer be valid by then.
    auto toIdle = [this, weak] {
        if (weak.expired()) return;
        if (GlobalPlayInfo* p = hooks.rooms.playInfo ? hooks.rooms.playInfo() : nullptr) {
            p->fbState.SetValue(FRIEND_BATTLE_STATE::None);
        }
    };
    // This code has its own error text and leaves the invitation popup alone. Every other non-zero
    // code gets the general notice below, whose OK also closes that popup.
    if (outcome.resultcode() == gameproto::NOT_FRIEND_BATTLE_MATCHING_USER) {
        ui->ShowErrorBox(Error(gameproto::NOT_FRIEND_BATTLE_MATCHING_USER), kPopupDepthDefault,
                         [toIdle](SessionBoxResult closed) {
                             if (closed == SessionBoxResult::OK) toIdle();
                         });
        return;
    }
    const SessionMessageBox box = NoticeBox("Multi_BattleImpossible", MS_FILE_TYPE::Popup_Multi);
    ui->ShowMessageBox(box, [this, weak, toIdle](SessionBoxResult closed) {
        if (weak.expired() || closed != SessionBoxResult::OK) return;
        if (hooks.rooms.closeFriendBattleRequest) hooks.rooms.closeFriendBattleRequest();
        toIdle();
    });
}

void BrisaUser::OnMultiGameEnd(const gameproto::MultiGameEndSigS& end) {
    // Only stores the result for whoever reads the play session later; no scene or box follows. A
    // second push overwrites the first.
    if (GlobalPlayInfo* play = hooks.rooms.playInfo ? hooks.rooms.playInfo() : nullptr) play->multiGameEnd = end;
}

}  // namespace tavor
