#pragma once
// The game's shared constants, and the rule switches that the developer rule
// panel may change while a game runs; every board of the process reads the
// same switch values.
//
// Threading: main thread only.
#include <cstdint>

#include "proto/rules/GameRuleConstants.h"

namespace tavor {

struct Define {
    static constexpr std::int32_t MAIN_VERSION = 0;
    static constexpr std::int32_t SUB_VERSION = 0;
    // Reference screen size in pixels.
    static constexpr std::int32_t RESOLUTION_X = 720;
    static constexpr std::int32_t RESOLUTION_Y = 1280;
    static constexpr std::int32_t BLOCK_BOARD_POS_X = 0;
    static constexpr std::int32_t BLOCK_BOARD_POS_Y = 0;
    static constexpr std::int32_t BLOCK_SIZE_X = 72;
    static constexpr std::int32_t BLOCK_SIZE_Y = 72;
    // Characters equipped per game mode: one doctor, two assistants.
    static constexpr std::int32_t TYPE_A_CHARACTER_EQUIP_COUNT = 3;
    static constexpr const char* AppName = "Tavor";
    static constexpr std::int32_t MaxTeamCount = 3;
    // Player records of the play session.
    static constexpr std::int32_t MaxUserCount = 6;
    static constexpr std::int32_t ItemInductTime = 5;
    static constexpr std::int32_t ItemAddTime = 5;
    static constexpr double ItemSpeedDown = 20.0;
    static constexpr std::int32_t ItemAutoHint = 5;
    static constexpr double ComboTime = 2.0;
    static constexpr double SystemAttackTime = 30.0;
    static constexpr std::int32_t MaxEquipSubCharacter = 2;
    static constexpr std::int32_t MaxEquipMainChracter = 1;
    // A touch that moves less (pixels) and is shorter (seconds) may be a tap.
    static constexpr double ClickEventDistanceThreshold = 20.0;
    static constexpr float ClickEventTimeThreshold = 0.3f;
    static constexpr std::int32_t GAME_PAUSE_TIME = 3;
    // The first character code of the assistants.
    static constexpr std::int32_t SubCharacterStart = 1000;
    static constexpr std::int32_t StatusBlockStart = 11;
    static constexpr std::int32_t GimmickBlockStart = 101;
    static constexpr std::int32_t HelpBlockStart = 1000;
    static constexpr std::int32_t HelpBlockRandomStart = 1101;
    static constexpr std::int32_t FlaskBlockLevelMax = 5;
    static constexpr float REGEN_TWEEN_DURATION = 0.8f;
    static constexpr std::int32_t STAGE_COUNT_PER_CHAPTER = kStagesPerChapter;
    static constexpr std::int32_t MaxStageStar = 3;

    // ---- Rule switches (start values) ----
    static inline bool RainbowPass = true;
    // Obstacles are passed in order: the walk stops at the first one unless
    // the pass is allowed.
    static inline bool PassInOrder = true;
    // While the pass arrow shows, a pill's view stays where it is.
    static inline bool PassInFixed = true;
    // Seconds a piece must be held at an obstacle before the drag walk lets
    // it pass.
    static inline float MinObstaclePassTime = 0.2f;
    // The least landing delay of a landing piece, seconds.
    static inline float GamePillBlockLandingDelayTime = 0.2f;
};

}  // namespace tavor
