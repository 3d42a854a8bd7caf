#pragma once
// The two players' cards of a matchmaking answer, read in the order in which
// they came (a parsed map keeps no order, and with two foreign cards the
// later one stands), and their sides: the card with the player's own user
// number is the player's, every other one the opponent's.
//
// The protocol library's versus message rules provide these; until they are
// part of this tree, the same functions stand here with the same signatures.
//
// Plain functions without state; any thread for distinct data.
#if __has_include("proto/messages/MultiMessages.h")
#include "proto/messages/MultiMessages.h"
#else
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "Multi.pb.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

// `UserMatchingRes.matchingUserMap`.
inline constexpr int kUserMatchingResCardsField = 1;

// The cards of the map field `cardsField` of a message's encoding in wire
// order, repeated keys included; none when the bytes are not a well-formed
// encoding.
std::optional<std::vector<proto::MatchingInfo>> MatchingCardsInArrivalOrder(std::span<const std::uint8_t> body,
                                                                            int cardsField);

struct MatchingSides {
    std::optional<proto::MatchingInfo> mine;
    std::optional<proto::MatchingInfo> opponent;
};

// Each card to its side by `userNo`; a later card of a side replaces an
// earlier one.
MatchingSides AssignMatchingCards(std::span<const proto::MatchingInfo> cards, std::int64_t myUserNo);

}  // namespace tavor
#endif
