/*
 * Stands in for the stage around a board by turning door calls into counters and lists, and by
 * answering questions from plain fields that the test sets. Effects that would take time do not
 * end by themselves: the end action of a trail or skill is stored until `LandTrail` or `EndSkill`
 * runs it. The doors point back at this object, so it must stay at the same address for as long as
 * they are used.
 */
#include "stage/board/PuxsBoardDoors.h"

namespace tavor {

bool RecordingBoardDoors::LandTrail() {
    for (Trail& trail : trails) {
        if (!trail.onArrive) continue;
        // The action is taken out and cleared before it runs, so the trail counts as landed and a
        // nested call moves on to the next one. It may also add trails, which can move the list's
        // storage, so `trail` is not touched afterwards. The record itself stays in `trails` for
        // inspection.
        auto arrive = std::move(trail.onArrive);
        trail.onArrive = nullptr;
        arrive();
        return true;
    }
    return false;
}

bool RecordingBoardDoors::EndSkill() {
    if (skillEnds.empty()) return false;
    auto end = std::move(skillEnds.back());
    // Removed before it runs, so an end action that starts another skill use adds to a settled
    // list.
    skillEnds.pop_back();
    if (end) end();
    return true;
}

PuxsBoardDoors RecordingBoardDoors::Doors() {
    PuxsBoardDoors d;
    d.checkMissionCount = [this](proto::BlockType type, proto::BlockStatus status, proto::ColorType color,
                                 PuxGameBaseObj*, std::int32_t hp) {
        missionChecks.push_back({type, status, color, hp});
        return missionAnswer;
    };
    d.hideMissionBlock = [this] { ++hideMissionBlocks; };
    d.isBonusStageMission = [this] { return bonusStageMission; };
    d.isGoToNextRoundRunning = [this] { return goToNextRoundRunning; };
    d.goToNextRound = [this] { ++nextRounds; };
    d.endRegenArrow = [this] { ++endRegenArrows; };
    d.skillIconPosition = [] { return std::optional<engine::Vector2>(engine::Vector2(500.0f, 900.0f)); };
    d.showLiquidArrow = [this](bool shown) { liquidArrows.push_back(shown); };
    d.hudGameReady = [this] { ++hudGameReadies; };
    d.hidePlayLimit = [this] { ++playLimitHides; };
    d.hideHiddenStageReward = [this] { ++hiddenRewardHides; };
    d.showPauseMenu = [this] { ++pauseMenus; };
    d.getPauseInteractable = [this] { return pauseInteractable; };
    d.isPauseMenuLoadingOrOpen = [this] { return pauseMenuLoadingOrOpen; };
    d.eventConditionType = [this] { return eventCondition; };
    d.setEventConditionType = [this](std::int32_t type) { eventCondition = type; };
    d.setUserLocation = [this](proto::UserLocationCode code) { locations.push_back(code); };
    d.listenDisconnect = [this](std::function<void()> listener) {
        ++disconnectListens;
        disconnectListener = std::move(listener);
        // Disposing the subscription clears the single listener slot, so an old subscription has
        // to end before a new listener is stored.
        return engine::Subscription([this] { disconnectListener = nullptr; });
    };
    d.useMainSkill = [this](std::function<void()> onEnd) {
        // On false `onEnd` is dropped unstored; the caller has to end the use itself.
        if (!hasActiveSkill) return false;
        skillEnds.push_back(std::move(onEnd));
        return true;
    };
    d.showBlockTrail = [this](std::int32_t type, engine::Vector2 from, engine::Vector2 to, float wait, float travel,
                              engine::Sprite sprite, engine::FlatCall onArrive) {
        trails.push_back({type, from, to, wait, travel, std::move(sprite), std::move(onArrive)});
    };
    d.breakVirusEffect = [this](PuxGameBaseObj&) { ++virusBreakEffects; };
    d.preloadBlockEffects = [this](const std::vector<proto::BlockType>& types, std::int32_t count) {
        effectPreloads.emplace_back(types, count);
    };
    d.showBlocker = [this](bool shown) { blocker.push_back(shown); };
    return d;
}

}  // namespace tavor
