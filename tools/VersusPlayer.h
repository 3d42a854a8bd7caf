#pragma once
// The host's versus player (--versus): once the lobby takes taps it taps the
// lobby's versus button, in the versus lobby it taps a season change's OK
// once its count has ended and, once the lobby's start sequence has ended,
// the battle button ("btnBattle": the search),
// and in the versus game, in Play, it lets go of each launcher pill where the
// automatic placer chooses, through the board's touch input (PillGesture.h);
// whenever the skill button takes taps it taps it.
//
// Once the match has ended it answers nothing more; each time the game
// server then asks for the board it logs my board and the opponent's
// mini-map as the server's earlier reports drew it, one line each:
// "versus: board <rows>" and "versus: mini-map <rows>" (VersusCellText,
// rows from the top joined by '/'). After the second such ask once the end
// sequence has run (or 15 s of wall clock after the end: the asks wait on
// the other player's host) it waits for the result's buttons and taps the
// lobby button (through the promotion display when the league changed); a
// message box on the result (a refused room leave) is logged, closed with
// OK, and the button tapped again. `Done()` holds once the versus lobby is
// back, once the game left the versus scene some other way, or 20 s of game
// time after the buttons were awaited.
//
// With `CutAfter(S)`, S seconds of game time after play began it cuts the
// game-server connection once, as a lost network would (the socket closes
// and its close takes the usual way to the network recovery), and logs
// "versus: connection cut"; it plays on whenever the game is in Play again.
//
// Log lines: "versus: tapped the versus button", "versus: tapped OK",
// "versus: tapped start",
// "versus: tapped the skill button",
// "pill <n>: column <c> row <r> rotation <deg>", "versus: no room for pill
// <n>", "versus: ended <state>", the two lines above, "versus: tapped the
// promotion button", "versus: tapped the result's lobby button", "versus:
// message box <title>", "versus: back in the versus lobby", "versus: the
// result's way back did not come in time"; "versus: the versus
// lobby did not come in time" (10 s of game time) and "versus: no match in
// time" (90 s of wall clock from the versus lobby) end the run.
//
// With `PlayFriendBattle(role)` the match is a friend battle
// (VersusFriendBattle.cpp). The challenger taps the versus lobby's
// friend-battle button, reloads the list until the friend is listed free
// and taps that row's battle button ("friend battle: tapped the battle
// button of N"). The
// challenged player stays in the lobby, logs "friend battle: waiting as user
// N" and, when the invitation shows ("friend battle: invited by N"), taps
// yes ("friend battle: accepted"), ignore ("friend battle: declined") or
// nothing. A message box over the challenge or the invitation (the friend
// declined or did not answer in time) is logged ("friend battle: box
// <text>"), closed with OK and ends the player's part ("refused", or
// "unanswered" for the one that ignored it). Both then play the match as
// above and leave the result for the versus lobby.
//
// Main thread only: a component on a kept object, stepped each frame.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FriendBattleRole.h"
#include "PillGesture.h"
#include "app/root/GameServerRequests.h"
#include "app/scene/SceneType.h"
#include "board/field/PuxGestureScript.h"
#include "engine/Component.h"

namespace tavor {

class PuxGameBlock;

class VersusPlayer final : public engine::Component {
public:
    bool Done() const { return _done; }
    // Once Done: "<end state>" (Finish, TimesUp, OutEnemy, NetworkError_Lose)
    // or why the match did not end.
    const std::string& Outcome() const { return _outcome; }
    std::int32_t Pills() const { return _hand.pills; }
    // The last board and mini-map logged after the end (empty before).
    const std::string& LastBoard() const { return _lastBoard; }
    const std::string& LastMiniMap() const { return _lastMiniMap; }
    void CutAfter(double seconds) { _cutAfter = seconds; }
    // With `HoldSkills()` the skill button is never tapped: the player
    // plays pills only.
    void HoldSkills() { _holdSkills = true; }
    // With `HoldPills()` no launcher pill is let go: the player stands still.
    void HoldPills() { _holdPills = true; }
    bool Cut() const { return _cut; }
    void PlayFriendBattle(FriendBattleRole role) { _friendBattle = role; }
    // A challenged player that declined or ignored, as its role asked.
    bool AnsweredAsAsked() const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void TapVersusButton();
    void TapStart();
    void TapSkillWhenReady();
    void PlayPill();
    void InjectDue();
    void OnSnapshotAsked();
    void Finish(std::string outcome);
    void CutWhenDue();
    void LeaveTheResult(SCENE_TYPE scene);
    // The friend battle's steps before the versus game; true while they
    // hold the lobby (no versus button, no search).
    bool FriendBattleInLobby();
    bool FriendBattleInVersusLobby();
    void AnswerInvitation();
    void ChallengeFriend();
    bool CloseFriendBattleBox(const char* outcome);

    std::optional<double> _lobbySince;
    std::optional<double> _versusLobbySince;
    std::optional<double> _endedAt;
    std::optional<double> _cutAfter;
    std::optional<double> _playSince;  // game time play first began
    std::optional<double> _resultSince;  // game time the result's buttons were awaited from
    bool _tappedResultLobby = false;
    bool _cut = false;
    bool _holdSkills = false;
    bool _holdPills = false;
    bool _tappedVersus = false;
    bool _tappedStart = false;
    bool _ended = false;
    bool _done = false;
    std::string _outcome;
    std::int32_t _asksAfterEnd = 0;
    std::string _lastBoard;
    std::string _lastMiniMap;
    PillHand _hand;
    std::optional<FriendBattleRole> _friendBattle;
    bool _waitingLogged = false;
    bool _answered = false;
    bool _tappedFriendBattle = false;
    bool _challenged = false;
    std::optional<double> _popupSince;   // game time the challenge popup or the invitation showed
    std::optional<double> _reloadedAt;   // game time of the list's last reload
    std::optional<double> _waitSince;    // wall clock the challenge or the wait began
    GameServerRequests::SubscriptionId _snapshotListener = 0;
};

}  // namespace tavor
