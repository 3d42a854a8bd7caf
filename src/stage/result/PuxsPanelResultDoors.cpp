/*
 * Builds doors whose lambdas all write into one recorder. A noted call appends its name to `calls`
 * and puts its arguments, where it keeps them, in a list of their own, so the order across doors
 * is read from `calls` and the details from the typed lists. Preset answers such as `sceneLoading`
 * are read when a door is called, so they can still be changed after `Doors` has returned. The
 * lambdas hold the recorder's address, so it must outlive the doors and stay where it is.
 */
#include "stage/result/PuxsPanelResultDoors.h"

#include <algorithm>
#include <utility>

#include "engine/tasks/TaskRunner.h"
#include "stage/StageShared.h"

namespace tavor {

namespace {

using stage_shared::FramesTask;

bool ClosedByForce(const std::string& name) { return name == "PopupActiveItemScene" || name == "PopupPauseMenu"; }

}  // namespace

void RecordingResultDoors::GoToScene(SCENE_TYPE type) {
    calls.emplace_back("goToScene");
    scenes.push_back(type);
}

void RecordingResultDoors::Play(std::string_view key, SOUND_DATA_TYPE type, SOUND_PLAY_TYPE play) {
    calls.emplace_back("playSound");
    sounds.push_back(Sound{std::string(key), type, play});
}

// Only a music stop gets a name of its own; the other types share "stop", and which type it was is
// not kept.
void RecordingResultDoors::Stop(SOUND_DATA_TYPE type) {
    calls.emplace_back(type == SOUND_DATA_TYPE::BGM ? "stopBgm" : "stop");
}

PuxsPanelResultDoors RecordingResultDoors::Doors() {
    PuxsPanelResultDoors d;
    // Each door that uses `note` captures a copy of it, because this local ends when `Doors`
    // returns.
    auto note = [this](const char* name) { calls.emplace_back(name); };
    d.setNeedConditionData = [this, note](std::int32_t kind, bool on, std::int32_t count) {
        note("setNeedConditionData");
        needConditions.push_back(NeedCondition{kind, on, count});
    };
    // The event is recorded at the call itself, before the returned task is awaited.
    d.setCurEventConditionTypeAndWaitForOneFrame = [this, note](std::int32_t type) {
        note("tutorialEvent");
        tutorialEvents.push_back(type);
        return FramesTask(tutorialFrames);
    };
    // Pure queries like this one leave no entry in `calls`, so asking more or less often does not
    // shift the recorded order.
    d.fineAutoPlayTutorialByStageLvCondition = [this](std::int32_t) { return autoPlayTutorial; };
    // `onExit` is stored, not run; the player's leaving happens only when the holder of the
    // recorder calls it.
    d.openReplayTutorialPopup = [this, note](std::int32_t id, std::function<void()> onExit) {
        note("openReplayTutorialPopup");
        replays.push_back(Replay{id, std::move(onExit)});
    };
    d.openClearPopup = [this, note](const MapInfo&, PopupGameResultClearArgs args) {
        note("openClearPopup");
        clearPopups.push_back(std::move(args));
    };
    d.openContinuePopup = [this, note](const MapInfo&, PopupGameResultContinueArgs args) {
        note("openContinuePopup");
        continuePopups.push_back(std::move(args));
    };
    d.openFailPopup = [this, note](PopupGameResultFailArgs args) {
        note("openFailPopup");
        failPopups.push_back(std::move(args));
    };
    d.openQuestionBoxReward = [this, note](const proto::RewardData& reward, std::function<void()> onClose) {
        note("openQuestionBoxReward");
        questionBoxes.push_back(QuestionBox{reward, std::move(onClose)});
    };
    // With `topPopups` {"PopupPauseMenu", "Other"}, the first call moves the menu to
    // `closedTopPopups` and returns true; the second returns false and leaves "Other". Each true
    // removes one entry, so a loop that runs until false ends. Nothing is added to `calls`.
    d.closeTopItemOrPausePopup = [this] {
        if (topPopups.empty() || !ClosedByForce(topPopups.front())) return false;
        closedTopPopups.push_back(topPopups.front());
        topPopups.erase(topPopups.begin());
        return true;
    };
    d.isSceneLoading = [this] { return sceneLoading; };
    d.loadLastWorld = [note] { note("loadLastWorld"); };
    d.openStageReadyPopup = [this, note](std::shared_ptr<const MapInfo> map) {
        note("openStageReadyPopup");
        readyPopups.push_back(std::move(map));
    };
    d.openEventStagePopup = [this, note](bool next) {
        note("openEventStagePopup");
        eventStagePopups.push_back(next);
    };
    d.isEventRoundOne = [this] { return eventRoundOne; };
    d.sendGameEnd = [this, note](proto::GameEndType type) {
        note("sendGameEnd");
        gameEnds.push_back(type);
    };
    d.resetGameInfo = [note] { note("resetGameInfo"); };
    d.hideWarning = [note] { note("hideWarning"); };
    d.initRegenArrow = [note] { note("initRegenArrow"); };
    d.resetCombo = [note] { note("resetCombo"); };
    d.hideMissionBlock = [note] { note("hideMissionBlock"); };
    d.showScore = [this, note](bool withGauge) {
        note("showScore");
        scoreWithGauge.push_back(withGauge);
    };
    d.addCoins = [this, note](std::int32_t amount) {
        note("addCoins");
        coins.push_back(amount);
    };
    d.reserveNextStageToOpen = [note] { note("reserveNextStageToOpen"); };
    return d;
}

// Whole names are compared, so counting "stop" does not include "stopBgm".
int RecordingResultDoors::Count(const std::string& name) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

// For calls {"hideWarning", "resetCombo", "hideWarning"}, starting from 1 gives 2. To step through
// repeats, pass the last index plus one; a start past the end gives -1.
int RecordingResultDoors::IndexOf(const std::string& name, std::size_t from) const {
    for (std::size_t i = from; i < calls.size(); ++i)
        if (calls[i] == name) return static_cast<int>(i);
    return -1;
}

}  // namespace tavor
