/*
 * Walks the raw protobuf encoding by hand instead of parsing the message, so that map entries come
 * out in wire order. An outer loop picks out the entries of one field, and an inner reader turns
 * the bytes of each into a card. A decoding error at either level discards the whole result,
 * including cards already read. Splitting the list into the two sides is a separate pass.
 */
#include "versus/lobby/MatchingCards.h"

#if !__has_include("proto/messages/MultiMessages.h")
#include <climits>
#include <string>
#include <string_view>

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/wire_format_lite.h>

#include "proto/messages/MessageConventions.h"

namespace tavor {

namespace {

using google::protobuf::internal::WireFormatLite;

// One map entry: field 1 the key (not read), field 2 the card. A missing card
// is an empty one, as for any map entry; repeated card fields merge.
bool ReadEntry(std::string_view bytes, proto::MatchingInfo& card) {
    google::protobuf::io::CodedInputStream in(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                              static_cast<int>(bytes.size()));
    card.Clear();
    while (true) {
        const std::uint32_t tag = in.ReadTag();
        // Tag 0 comes at the end of the input but also for a broken tag; `ConsumedEntireMessage`
        // tells the two apart.
        if (tag == 0) return in.ConsumedEntireMessage();
        if (tag == WireFormatLite::MakeTag(2, WireFormatLite::WIRETYPE_LENGTH_DELIMITED)) {
            std::uint32_t length = 0;
            std::string value;
            // A length above INT_MAX turns negative in the cast, and `ReadString` refuses a
            // negative size.
            if (!in.ReadVarint32(&length) || !in.ReadString(&value, static_cast<int>(length))) return false;
            proto::MatchingInfo part;
            if (!ParseInto(part, std::string_view(value))) return false;
            card.MergeFrom(part);
        } else if (!WireFormatLite::SkipField(&in, tag)) {
            return false;
        }
    }
}

}  // namespace

std::optional<std::vector<proto::MatchingInfo>> MatchingCardsInArrivalOrder(std::span<const std::uint8_t> body,
                                                                            int cardsField) {
    // The stream takes its size as an int, and protobuf field numbers start at 1.
    if (body.size() > static_cast<std::size_t>(INT_MAX) || cardsField <= 0) return std::nullopt;
    google::protobuf::io::CodedInputStream in(body.data(), static_cast<int>(body.size()));
    // Field 1 gives the tag 1 << 3 | 2 = 10. The same field number with another wire type does not
    // match and is skipped.
    const auto cardsTag =
        WireFormatLite::MakeTag(static_cast<int>(cardsField), WireFormatLite::WIRETYPE_LENGTH_DELIMITED);
    std::vector<proto::MatchingInfo> cards;
    while (true) {
        const std::uint32_t tag = in.ReadTag();
        if (tag == 0) {
            if (!in.ConsumedEntireMessage()) return std::nullopt;
            return cards;
        }
        if (tag == cardsTag) {
            std::uint32_t length = 0;
            std::string bytes;
            if (!in.ReadVarint32(&length) || !in.ReadString(&bytes, static_cast<int>(length))) return std::nullopt;
            proto::MatchingInfo card;
            if (!ReadEntry(bytes, card)) return std::nullopt;
            cards.push_back(std::move(card));
        } else if (!WireFormatLite::SkipField(&in, tag)) {
            return std::nullopt;
        }
    }
}

// With `myUserNo` 7, the cards 7, 8, 9 give 7 as `mine` and 9 as `opponent`. A side without a card
// stays nullopt.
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
#endif
