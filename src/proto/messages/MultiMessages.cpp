#include "proto/messages/MultiMessages.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/wire_format_lite.h>

#include <limits>

namespace tavor {
namespace {

using google::protobuf::io::CodedInputStream;
using google::protobuf::internal::WireFormatLite;

constexpr int kEntryValueField = 2;  // map entries: key = 1, value = 2

// Reads one length-delimited field's bytes into a bounded sub-stream and
// merges them as a card. False when the bytes are not a card.
bool MergeCard(CodedInputStream& in, proto::MatchingInfo& card) {
    std::uint32_t length = 0;
    if (!in.ReadVarint32(&length)) return false;
    // A pushed limit never reaches past the enclosing one, so a length that
    // does would be cut short silently.
    if (length > static_cast<std::uint32_t>(in.BytesUntilLimit())) return false;
    const auto limit = in.PushLimit(static_cast<int>(length));
    const bool ok = card.MergeFromCodedStream(&in) && in.ConsumedEntireMessage() && in.BytesUntilLimit() == 0;
    in.PopLimit(limit);
    return ok;
}

// One map entry (the bytes of a length-delimited field): its value merged
// into `card`, every other field skipped.
bool ReadEntry(CodedInputStream& in, proto::MatchingInfo& card) {
    std::uint32_t length = 0;
    if (!in.ReadVarint32(&length)) return false;
    // A pushed limit never reaches past the enclosing one, so a length that
    // does would be cut short silently.
    if (length > static_cast<std::uint32_t>(in.BytesUntilLimit())) return false;
    const auto limit = in.PushLimit(static_cast<int>(length));
    bool ok = true;
    while (ok) {
        const std::uint32_t tag = in.ReadTag();
        if (tag == 0) break;
        if (WireFormatLite::GetTagFieldNumber(tag) == kEntryValueField &&
            WireFormatLite::GetTagWireType(tag) == WireFormatLite::WIRETYPE_LENGTH_DELIMITED) {
            ok = MergeCard(in, card);
        } else {
            ok = WireFormatLite::SkipField(&in, tag);
        }
    }
    // A zero tag before the limit is malformed, as is a group end.
    ok = ok && in.ConsumedEntireMessage() && in.BytesUntilLimit() == 0;
    in.PopLimit(limit);
    return ok;
}

}  // namespace

std::optional<std::vector<proto::MatchingInfo>> MatchingCardsInArrivalOrder(std::span<const std::uint8_t> body,
                                                                            int cardsField) {
    if (body.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return std::nullopt;
    CodedInputStream in(body.data(), static_cast<int>(body.size()));
    std::vector<proto::MatchingInfo> cards;
    for (;;) {
        const std::uint32_t tag = in.ReadTag();
        if (tag == 0) break;
        if (WireFormatLite::GetTagFieldNumber(tag) == cardsField &&
            WireFormatLite::GetTagWireType(tag) == WireFormatLite::WIRETYPE_LENGTH_DELIMITED) {
            if (!ReadEntry(in, cards.emplace_back())) return std::nullopt;
        } else if (!WireFormatLite::SkipField(&in, tag)) {
            return std::nullopt;
        }
    }
    // ReadTag gives 0 both at the end and on a malformed tag; only the end is whole.
    if (!in.ConsumedEntireMessage() || in.CurrentPosition() != static_cast<int>(body.size())) return std::nullopt;
    return cards;
}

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
