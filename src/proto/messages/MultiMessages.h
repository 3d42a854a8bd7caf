#pragma once
// How the client reads the versus player cards of the matching push and of
// the continue push: the cards in the order their map entries arrived, and
// which of them is the player's own.
//
// Plain functions without state; main thread only like the pushes they read.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "Multi.pb.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

inline constexpr int kUserMatchingResCardsField = 1;  // UserMatchingRes.matchingUserMap
inline constexpr int kContinueResCardsField = 2;      // MultiGameContinueRes1_2.matchingUserMap

// The cards of the map field `cardsField` in the order their entries came off
// the wire (the generated map loses that order). None when the body does not
// parse as protobuf wire data. An entry without a value gives a default card;
// unknown fields are skipped.
std::optional<std::vector<proto::MatchingInfo>> MatchingCardsInArrivalOrder(std::span<const std::uint8_t> body,
                                                                            int cardsField);

// The player's card and the opponent's: the card whose userNo is `myUserNo`
// is mine, every other one the opponent's; of several, the later stands.
struct MatchingSides {
    std::optional<proto::MatchingInfo> mine;
    std::optional<proto::MatchingInfo> opponent;
};
MatchingSides AssignMatchingCards(std::span<const proto::MatchingInfo> cards, std::int64_t myUserNo);

}  // namespace tavor
