#pragma once
// The host's stage player (--stage ID): once the lobby's map takes taps it
// taps the stage's node (a stage without a node there, or a map not ready
// within 10 s of game time, opens its ready popup with the map alone, as the
// lobby's offers do) and, half a second after the stage-ready popup shows
// (a lesson it brings runs first), presses start there, which takes
// the play into the stage scene; in
// Play it lets go of each launcher pill where the automatic placer chooses
// (tools/placer), through the board's touch input as a finger would: a tap
// on the launcher per quarter turn, then a press on the launcher, a drag
// below the board to the pill's column, up to its cell, and the release.
//
// Once the play has ended it waits for the game server's result, as a
// player watching the end: it declines the continue offer (and, on the map
// or after the result, the offer to replay the stage's lesson: "stage:
// declined the tutorial replay"), leaves the clear
// or fail result by its exit (the lobby), closes whatever else opens over
// the end (rewards, badges; back on the map, a notice such as a crossway
// opened, while no tutorial runs) and an error result's box with OK. The
// data-download screen that a lesson opens on the map is answered as a
// player would, lesson or not: its continue once it takes the tap, then its
// close once the download is done ("stage: continue on <Name>", "stage:
// closed <Name>"); so are the promotion SDK's notices (its stand-in closes
// each as soon as it shows). `Done()`
// holds once the lobby is back, or when the ready popup did not open within
// 10 s.
//
// On the way into the play it answers what stops it: the heart shop that a
// start without hearts opens is closed ("stage: heart shop closed, no
// hearts to start with"), a refused start's box is closed by its OK, and a
// time-out box (also during the play or its end) by its OK ("stage: box
// <Name> code <NNNN>: OK", "code none" for a box without an error); each
// ends the run with what stopped it as the outcome.
//
// A test may take over: `LeaveOffers(true)` leaves each continue offer on
// top to the caller (nothing else is done while it shows); `Stop()` ends
// every further act (a gesture under way is finished, the popups are still
// logged).
//
// Log lines: "popup shown <Name>" / "popup closed <Name>" for each popup,
// "stage: tapped the node of <ID>" (or "stage: no node to tap for <ID>"),
// "stage: the map took no taps in time", "stage: start on PopupStageReady",
// "pill <n>: column <c> row <r> rotation <deg>" per pill, "stage: no room
// for pill <n>" when the placer finds none, "stage: GameEndSig sent (<end
// type>)" once the board has sent the end, "stage: result <end type>, <S>
// stars" (or "stage: result error <code>"), "stage: declined the continue on
// <Name>", "stage: exit on <Name>", "stage: closed <Name>" and "stage: back
// in the lobby" (once the map takes taps again, or 10 s after the lobby came
// back).
//
// A stage of the event world is entered from there: in the lobby the player
// taps the event's entry icon ("stage: tapped the event entry icon"; "stage:
// the event entry icon did not show in time" ends the run). Started in the
// event world (its scene loaded), it taps the stage's node
// there, and after the end waits for the world to be back and replay the
// play: "stage: world replay: node <ID> cleared, <S> stars" (a star per
// cleared mission), "... node <next> lit", "... marker on <next>", then
// "stage: back in the event world"; missing steps as in the lobby
// ("stage: world replay: missing <step>").
//
// A stage of the event-stage event ("5-...") is started by the tap script
// (the lobby's icon, the stage's button, start): the player waits for its
// play ("stage: entered <ID>"; "stage: the event stage was not started in
// time" ends the run), plays it, and after the end leaves the result by its
// exit, which reopens the event-stage popup over the stage; once that
// popup's replay is over it logs "stage: event-stage popup: <ID> shows <S>
// stars, round <R>" and leaves the rest (rewards, the popup's exit) to the
// tap script.
//
// Back in the lobby after a first clear it watches the map replay it, in
// this order: "stage: lobby replay: node <ID> shows <S> stars", "stage:
// lobby replay: node <next> lit", "stage: lobby replay: marker on <next>"
// (the map character shown on the next node), then "stage: lobby replay:
// entry checks done"; after any other end only the entry checks. `Done()`
// waits for them at most 30 s of game time; what did not come is logged as
// "stage: lobby replay: missing <step>" and listed by `Missing()`.
//
// In Play, between two pills, it taps the skill button whenever the gauge
// is full and watches the skill play out before the next pill
// (StageSkillPress: "stage: tapped the skill button", the cut-in's start
// and end, "skill <code> <name> after pill <n>: <m> cells broken").
//
// While a tutorial runs it holds off: no start pressed, no pill played (the
// tutorial player answers the steps, the lesson moves its own pills); the
// end is still followed.
//
// Main thread only: a component on a kept object, stepped each frame.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "PillGesture.h"
#include "StageSkillPress.h"
#include "Single.pb.h"
#include "app/scene/SceneType.h"
#include "rules/RulesProto.h"
#include "board/field/PuxGestureScript.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "ui/popup/PopupBase.h"
#include "engine/tasks/Lifetime.h"

namespace tavor {

class PuxGameBlock;

class StagePlayer final : public engine::Component {
public:
    void SetStage(std::string stage) { _stage = std::move(stage); }
    bool Done() const { return _done; }
    // The end type's name once the end is sent.
    const std::string& EndType() const { return _endType; }
    // The play's outcome once Done: "cleared, S stars, score N",
    // "<end type>, score N" or "error <code>".
    const std::string& Outcome() const { return _outcome; }
    // Pills dragged so far; once Done, the pills the board launched.
    std::int32_t Pills() const { return _hand.pills; }
    // The replay steps that did not come, once Done.
    const std::vector<std::string>& Missing() const { return _missing; }
    void LeaveOffers(bool leave) { _leaveOffers = leave; }
    void Stop() { _stopped = true; }
    // The skills used so far.
    const StageSkillPress& SkillPress() const { return _skillPress; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void WatchPopups();
    static bool MapTakesTaps();
    void TapStageOrEnter();
    void OpenReadyPopup();
    void PressStart();
    bool DeclineTheOffer();
    bool DeclineTheTutorialReplay();
    // The boxes on the way into the play and a time-out box anywhere.
    bool AnswerTheBoxes(SCENE_TYPE scene);
    void PlayPill();
    void InjectDue();
    // After the end is out: the result, its box or the panel's lobby button.
    void FollowTheEnd(SCENE_TYPE scene);
    // The popup on top closed by its exit, else its OK, once per popup.
    bool CloseOnTop(PopupBase* top);
    // The data-download screen on top answered: continue, then close once
    // done. False when it is not on top.
    bool AnswerTheDownload(PopupBase* top);
    // Back in the lobby: the replay's steps, each once, in order.
    void WatchTheReplay();
    void ExpectTheReplay();
    // Started from the event world: its node is tapped, the end returns
    // there and the world replays the play.
    bool IsEventWorldStage() const;
    void TapTheEntryIcon();
    void TapEventStage();
    void FollowInTheEventWorld();
    // Started from the event-stage popup by the tap script; the popup
    // again after the end.
    bool IsEventStageStage() const;
    void WaitForTheEventStage(SCENE_TYPE scene);
    bool FollowTheEventStagePopup(PopupBase* top);

    std::string _stage;
    bool _entered = false;
    std::optional<double> _lobbySince;
    std::optional<double> _worldSince;
    // Since the node was tapped (or the ready popup asked for), and since
    // the ready popup shows on top.
    std::optional<double> _readySince;
    std::optional<double> _readyShownSince;
    // The last popup whose button was pressed at the end (pressed once).
    engine::Ref<PopupBase> _lastPressed;
    std::optional<double> _backSince;
    // The replay's steps still to come, in order, and the stage and next
    // stage they name.
    std::vector<std::string> _replaySteps;
    std::vector<std::string> _missing;
    std::string _nextStage;
    std::int32_t _stars = 0;
    bool _replayExpected = false;
    bool _backLogged = false;
    bool _clearedBefore = false;
    bool _fromEventWorld = false;
    bool _iconTapped = false;
    bool _eventStageCleared = false;
    bool _fromEventStage = false;
    bool _resultLeft = false;
    bool _eventStagePopupLogged = false;
    bool _done = false;
    bool _ended = false;
    bool _pressed = false;
    bool _leaveOffers = false;
    bool _stopped = false;
    std::string _endType;
    std::string _outcome;
    std::optional<proto::GameResult> _result;
    // The gesture of the pill in hand, with the game time it began.
    PillHand _hand;
    StageSkillPress _skillPress;
    // A copy of the player starts with none.
    struct Subscriptions {
        Subscriptions() = default;
        Subscriptions(const Subscriptions&) {}
        Subscriptions& operator=(const Subscriptions&) { return *this; }
        std::vector<engine::Subscription> items;
    };
    Subscriptions _subscriptions;
    bool _watchingPopups = false;
};

}  // namespace tavor
