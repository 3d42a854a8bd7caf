/*
 * Reads versus cards from raw wire bytes into a list without keys, then splits such a list by user
 * number.
 */
#include "proto/messages/MultiMessages.h"

#include <utility>

#include "proto/messages/WireMaps.h"

namespace tavor {

std::optional<std::vector<proto::MatchingInfo>> MatchingCardsInArrivalOrder(std::span<const std::uint8_t> body,
                                                                            int cardsField) {
    auto entries = MapInArrivalOrder<proto::MatchingInfo, std::int64_t>(body, cardsField);
    // Undecodable bytes stay distinct from a body without cards, which gives an empty list.
    if (!entries) return std::nullopt;
    std::vector<proto::MatchingInfo> cards;
    cards.reserve(entries->size());
    for (auto& entry : *entries) cards.push_back(std::move(entry.value));
    return cards;
}

// For user 7, cards 5, 7 and 9 leave 7 as mine and 9 as the opponent.
MatchingSides AssignMatchingCards(std::span<const proto::MatchingInfo> cards, std::int64_t myUserNo) {
    MatchingSides sides;
    for (const proto::MatchingInfo& card : cards) {
        if (card.userno() == myUserNo) {
            sides.mine = card;
        } else {
            sides.opponent = card;
        }
    }
    return sides;
}

}  // namespace tavor
