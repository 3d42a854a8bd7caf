/*
 * Turns a game state into text by using its number as an index into a name table.
 */
#include "app/play/GameState.h"

#include <array>
#include <string_view>

namespace tavor {

namespace {
// Entries follow the enum values in order, so Play, value 8, finds the ninth name.
constexpr std::array<std::string_view, GameStateCount> kNames = {
    "None",       "Loading",   "WaitingRoom",       "MatchingWait",          "Matching", "Rematch",
    "MissionCheck", "CountDown", "Play",            "WaitMultiContinuePlay", "Skill",    "SubCharacterSkill",
    "Pause",      "ClearBreak", "LastBonus",        "HiddenStageReward",     "Finish",   "TimesUp",
    "Continue",   "GameEnd",   "Result",            "OutEnemy",              "NetworkError_Lose", "ActiveItem",
};
}  // namespace

std::string GameStateName(GameState state) {
    const auto value = static_cast<std::int32_t>(state);
    // Checked before the cast to an unsigned index; 24 falls through to "GameState(24)".
    if (value >= 0 && value < GameStateCount) return std::string(kNames[static_cast<std::size_t>(value)]);
    return "GameState(" + std::to_string(value) + ")";
}

}  // namespace tavor
