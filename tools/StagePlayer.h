#pragma once
// The host's stage player (--stage ID), until the stage-ready popup exists:
// once the lobby's map takes taps it taps the stage's node (when the map has
// one; within 10 s of game time, else it goes on without), then, as the
// ready popup's start would, it sets the play's stage (the progress model's
// selected map and the play session's map, single-player mode) and goes to
// the stage scene; in
// Play it lets go of each launcher pill where the automatic placer chooses
// (tools/placer), through the board's touch input as a finger would: a tap
// on the launcher per quarter turn, then a press on the launcher, a drag
// below the board to the pill's column, up to its cell, and the release.
//
// Once the play has ended it waits for the game server's result, as a
// player watching the end: at `Result` (after the clear's last bonus), or
// where the fail popup opens (the result popups are still to come), it
// presses the result panel's lobby button (the client declines the continue
// offer while its popup is missing); an error result's box it closes with OK. `Done()` holds once the lobby is back.
//
// Log lines: "popup shown <Name>" / "popup closed <Name>" for each popup,
// "stage: tapped the node of <ID>" (or "stage: no node to tap for <ID>"),
// "stage: the map took no taps in time", "stage: entering <ID>", "pill <n>: column <c> row <r> rotation <deg>" per
// pill, "stage: no room for pill <n>" when the placer finds none,
// "stage: GameEndSig sent (<end type>)" once the board has sent the end,
// "stage: result <end type>, <S> stars" (or "stage: result error <code>"),
// "stage: lobby button at <where>" and "stage: back in the lobby" (once the
// map takes taps again, or 10 s after the lobby came back).
//
// Main thread only: a component on a kept object, stepped each frame.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Single.pb.h"
#include "app/scene/SceneType.h"
#include "rules/RulesProto.h"
#include "board/field/PuxGestureScript.h"
#include "engine/Component.h"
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
    std::int32_t Pills() const { return _pills; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void WatchPopups();
    static bool MapTakesTaps();
    void TapStageOrEnter();
    void EnterStage();
    void PlayPill();
    void InjectDue();
    // After the end is out: the result, its box or the panel's lobby button.
    void FollowTheEnd(SCENE_TYPE scene);

    std::string _stage;
    bool _entered = false;
    std::optional<double> _lobbySince;
    std::optional<double> _backSince;
    bool _done = false;
    bool _ended = false;
    bool _pressed = false;
    std::string _endType;
    std::string _outcome;
    std::optional<proto::GameResult> _result;
    std::int32_t _pills = 0;
    // The gesture of the pill in hand, with the game time it began.
    std::vector<PuxGestureStep> _gesture;
    std::size_t _next = 0;
    double _gestureStart = 0;
    const PuxGameBlock* _lastPill = nullptr;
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
