#pragma once
// The matchmaking answer the versus lesson's replay makes for itself: the
// player's card (key 0) and the practice opponent's (key 1), both with
// attack and skill maxima of 100.
//
// Threading: any; no state.
#include <cstdint>
#include <string>
#include <vector>

#include "Multi.pb.h"
#include "User.pb.h"

namespace tavor {

struct PracticePlayer {
    std::int64_t userNo = 0;
    std::string nickname;
    std::int32_t mmrPoints = 0;
    // The versus equipment's non-empty slots, with their owned records.
    std::vector<com::ostrum::brisa::kvend::common::model::protocol::CharacterData> characters;
};

class GlobalMyInfo;

inline constexpr std::int64_t kPracticeOpponentUserNo = 9223372036854775807;
inline constexpr auto kPracticeOpponentCharacter = com::ostrum::brisa::kvend::common::model::protocol::CHARACTER_CODE_DR_07;
inline constexpr std::int32_t kPracticeMaxima = 100;

// The player's card from the player data: the versus team's filled slots
// in slot order, with their owned records.
PracticePlayer PracticePlayerOf(const GlobalMyInfo& info);

// The opponent is named `opponentName` (the glossary name of character 7).
com::ostrum::brisa::kvend::common::model::protocol::UserMatchingRes BuildPracticeMatch(const PracticePlayer& me,
                                                                                        const std::string& opponentName);

}  // namespace tavor
