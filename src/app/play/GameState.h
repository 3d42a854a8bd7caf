#pragma once
// The phases of the game being played or prepared, watched by boards,
// screens, skills and the tutorial. Values are fixed.
#include <cstdint>
#include <string>

namespace tavor {

enum class GameState : std::int32_t {
    None = 0,
    Loading = 1,
    WaitingRoom = 2,
    MatchingWait = 3,
    Matching = 4,
    Rematch = 5,
    MissionCheck = 6,
    CountDown = 7,
    Play = 8,
    WaitMultiContinuePlay = 9,
    Skill = 10,
    SubCharacterSkill = 11,
    Pause = 12,
    ClearBreak = 13,
    LastBonus = 14,
    HiddenStageReward = 15,
    Finish = 16,
    TimesUp = 17,
    Continue = 18,
    GameEnd = 19,
    Result = 20,
    OutEnemy = 21,
    NetworkError_Lose = 22,
    ActiveItem = 23,
};

inline constexpr int GameStateCount = 24;

// The member's name ("NetworkError_Lose"); "GameState(<n>)" for other values.
std::string GameStateName(GameState state);

}  // namespace tavor
