#pragma once
// What the single-player board reaches of the stage around it: the mission
// panel, the heads-up display, the tutorial engine, the player data, the
// session's disconnect listeners and the skills. Each member is a door that
// the owner of that part fills when the stage scene is assembled; an unset
// door answers as a stage without that part would (no mission counts, no
// display, no tutorial, nothing sent).
//
// Threading: main thread only. No door may call back into the board before
// it returns, except `useMainSkill`, whose end action may run at once.
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "Common.pb.h"
#include "engine/animation/Math.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/FlatCall.h"
#include "engine/tasks/Lifetime.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class PuxGameBaseObj;

// The mission block a broken block was counted against.
struct PuxsMissionTarget {
    proto::MissionType missionType = proto::MISSION_TYPE_ALL_VIRUS;
    // Where the mission block's icon stands (world point).
    engine::Vector2 position;
};

struct PuxsBoardDoors {
    // ---- Mission panel (PuxsGameMission_Base) ----
    // Counts a block against the first matching mission block; none when it
    // counts for nothing.
    std::function<std::optional<PuxsMissionTarget>(proto::BlockType, proto::BlockStatus, proto::ColorType,
                                                   PuxGameBaseObj*, std::int32_t hp)>
        checkMissionCount;
    // Hides the panel's mission blocks (a retry).
    std::function<void()> hideMissionBlock;
    // The panel is the bonus stage's; its GoToNextRound task is running.
    std::function<bool()> isBonusStageMission;
    std::function<bool()> isGoToNextRoundRunning;
    // Starts the bonus panel's GoToNextRound task (the board waits for it).
    std::function<void()> goToNextRound;

    // ---- Heads-up display (PuxsPanelPlay) ----
    std::function<void()> endRegenArrow;
    // The skill icon's world point (the helper block's SP trail flies there).
    std::function<std::optional<engine::Vector2>()> skillIconPosition;
    std::function<void(bool shown)> showLiquidArrow;
    // A retry: the display's game ready with the field, the play limit and
    // the hidden-stage reward view hidden.
    std::function<void()> hudGameReady;
    std::function<void()> hidePlayLimit;
    std::function<void()> hideHiddenStageReward;
    // The pause menu, whether its button is usable, and whether its popup is
    // loading or open.
    std::function<void()> showPauseMenu;
    std::function<bool()> getPauseInteractable;
    std::function<bool()> isPauseMenuLoadingOrOpen;

    // ---- Tutorial (TutorialManager) ----
    std::function<std::int32_t()> eventConditionType;
    std::function<void(std::int32_t)> setEventConditionType;

    // ---- Player data and session ----
    std::function<void(proto::UserLocationCode)> setUserLocation;
    // Adds a listener of the realtime session's disconnects; it ends with
    // the returned subscription.
    std::function<engine::Subscription(std::function<void()>)> listenDisconnect;

    // ---- Skills ----
    // Uses the main character's skill (slot 0); `onEnd` runs when it ends.
    // False when the character has no active skill: nothing ran and onEnd
    // will not run.
    std::function<bool(std::function<void()> onEnd)> useMainSkill;

    // ---- Effects and blocker ----
    // A block trail with a sprite (an empty sprite: the type's own); unset,
    // the board keeps the timing alone. A flat `onArrive` (the mission
    // trails') makes the trail without an allocation.
    std::function<void(std::int32_t type, engine::Vector2 from, engine::Vector2 to, float wait, float travel,
                       engine::Sprite sprite, engine::FlatCall onArrive)>
        showBlockTrail;
    // The virus break effect on a piece (bonus-stage destroys).
    std::function<void(PuxGameBaseObj&)> breakVirusEffect;
    // Makes the effect pools that breaking blocks of these types and their
    // mission trails use hold at least `count` copies each (before play).
    std::function<void(const std::vector<proto::BlockType>& blockTypes, std::int32_t count)> preloadBlockEffects;
    std::function<void(bool shown)> showBlocker;
    // The mission sprites of the trails (sprite resources).
    std::function<engine::Sprite(proto::ColorType)> missionVirusSprite;
    std::function<engine::Sprite()> missionHiddenCoinSprite;
    std::function<engine::Sprite(proto::BlockType)> missionGimmickSprite;

    // ---- In-game item popup ----
    // The item popup is open and waits for a tapped piece (unset: never),
    // and the still piece a tap picked while it does.
    std::function<bool()> isActiveItemPick;
    std::function<void(PuxGameBaseObj* piece)> setActiveItemTarget;
};

// A recording form for tests and headless hosts: every door filled, each
// call recorded, answers set by the test.
struct RecordingBoardDoors {
    struct MissionCheck {
        proto::BlockType type = proto::BLOCK_TYPE_NONE;
        proto::BlockStatus status = proto::BLOCK_STATUS_NONE;
        proto::ColorType color = proto::COLOR_TYPE_NONE;
        std::int32_t hp = 0;
    };
    struct Trail {
        std::int32_t type = 0;
        engine::Vector2 from, to;
        float wait = 0, travel = 0;
        engine::Sprite sprite;
        engine::FlatCall onArrive;
    };

    std::vector<MissionCheck> missionChecks;
    std::optional<PuxsMissionTarget> missionAnswer;
    std::vector<Trail> trails;
    int hideMissionBlocks = 0;
    bool bonusStageMission = false;
    bool goToNextRoundRunning = false;
    int nextRounds = 0;
    int endRegenArrows = 0;
    std::vector<bool> liquidArrows;
    int hudGameReadies = 0, playLimitHides = 0, hiddenRewardHides = 0;
    int pauseMenus = 0;
    bool pauseInteractable = true;
    bool pauseMenuLoadingOrOpen = false;
    std::int32_t eventCondition = 0;
    std::vector<proto::UserLocationCode> locations;
    // optional: the recording doors keep the listener's end here themselves
    std::function<void()> disconnectListener;
    int disconnectListens = 0;
    // The skill door: whether the character has an active skill; the end
    // actions of the uses, in order.
    bool hasActiveSkill = true;
    std::vector<std::function<void()>> skillEnds;
    std::vector<bool> blocker;
    int virusBreakEffects = 0;
    // The block types and count of each effect preload.
    std::vector<std::pair<std::vector<proto::BlockType>, std::int32_t>> effectPreloads;

    // Runs the first trail not yet landed; false when none is left.
    bool LandTrail();
    // Ends the latest skill use.
    bool EndSkill();
    PuxsBoardDoors Doors();
};

}  // namespace tavor
