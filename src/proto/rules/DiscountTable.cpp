/*
 * Decodes discounted item rows from a reply's bytes, keeps them in a table, and chooses the price
 * and currency that items and scouts are sold at. ReadDiscountEntries keeps wire order and
 * duplicate keys, and SetDiscountData then lets the first entry of a key win, so the two belong
 * together where that order matters. PriceRowFor swaps in a discounted row if the table has one,
 * and ChooseItemPrice works on whichever row results. Scout prices take their discounts as an
 * argument and don't touch the table.
 */
#include "proto/rules/DiscountTable.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/wire_format_lite.h>

#include "proto/messages/MessageConventions.h"

namespace tavor {

namespace {
using google::protobuf::internal::WireFormatLite;

bool HasKey(const std::vector<DiscountTable::Entry>& entries, std::int32_t key) {
    for (const auto& entry : entries) {
        if (entry.first == key) return true;
    }
    return false;
}

// One map entry: field 1 the int32 key, field 2 the row. Missing fields take
// their defaults, as for any map entry.
bool ReadDiscountEntry(std::string_view bytes, DiscountTable::Entry& entry) {
    google::protobuf::io::CodedInputStream in(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                              static_cast<int>(bytes.size()));
    // Cleared first, so a missing key reads as 0 and a missing row as a default one, whatever the
    // caller passed in.
    entry = {};
    while (true) {
        const std::uint32_t tag = in.ReadTag();
        // ReadTag returns 0 both at the end of the data and on a bad tag; ConsumedEntireMessage is
        // true only for the real end.
        if (tag == 0) return in.ConsumedEntireMessage();
        if (tag == WireFormatLite::MakeTag(1, WireFormatLite::WIRETYPE_VARINT)) {
            std::uint32_t key = 0;
            if (!in.ReadVarint32(&key)) return false;
            // A negative int32 travels as a ten-byte varint, of which ReadVarint32 keeps the low
            // 32 bits; the cast restores the sign, so 0xFFFFFFFF becomes -1. If the key field
            // repeats, the last one counts.
            entry.first = static_cast<std::int32_t>(key);
        } else if (tag == WireFormatLite::MakeTag(2, WireFormatLite::WIRETYPE_LENGTH_DELIMITED)) {
            std::string value;
            std::uint32_t length = 0;
            // A length above INT32_MAX turns negative in the cast, and ReadString refuses a
            // negative size, so the entry fails.
            if (!in.ReadVarint32(&length) || !in.ReadString(&value, static_cast<int>(length))) return false;
            proto::InReadyGameItemBaseData row;
            if (!ParseInto(row, std::string_view(value))) return false;
            // Repeated value fields of one entry merge, as the runtime does.
            entry.second.MergeFrom(row);
        } else if (!WireFormatLite::SkipField(&in, tag)) {
            return false;
        }
    }
}

}  // namespace

void DiscountTable::SetDiscountData(const std::vector<Entry>& entriesInOrder) {
    _entries.clear();
    for (const auto& entry : entriesInOrder) {
        if (!HasKey(_entries, entry.first)) _entries.push_back(entry);
    }
    // Set for an empty list too, which lets callers tell "no discounts" from "not loaded yet".
    _onInit = true;
}

void DiscountTable::SetDiscountData(
    const google::protobuf::Map<std::int32_t, proto::InReadyGameItemBaseData>& discountItemDic) {
    std::vector<Entry> entries;
    entries.reserve(discountItemDic.size());
    // A protobuf map iterates in no defined order, so the table's order is arbitrary on this path;
    // use ReadDiscountEntries to keep the wire order.
    for (const auto& [key, row] : discountItemDic) entries.emplace_back(key, row);
    SetDiscountData(entries);
}

const proto::InReadyGameItemBaseData* DiscountTable::FindByItemId(std::int32_t itemId) const {
    // Matches the itemId inside the row, not the entry's key. The pointer stays valid only until
    // the table is next filled.
    for (const auto& entry : _entries) {
        if (entry.second.itemid() == itemId) return &entry.second;
    }
    return nullptr;
}

std::optional<std::vector<DiscountTable::Entry>> ReadDiscountEntries(std::span<const std::uint8_t> responseBytes) {
    // The stream takes its size as an int, so a longer body is refused before the cast.
    if (responseBytes.size() > static_cast<std::size_t>(INT32_MAX)) return std::nullopt;
    google::protobuf::io::CodedInputStream in(responseBytes.data(), static_cast<int>(responseBytes.size()));
    std::vector<DiscountTable::Entry> entries;
    while (true) {
        const std::uint32_t tag = in.ReadTag();
        if (tag == 0) {
            if (!in.ConsumedEntireMessage()) return std::nullopt;
            return entries;
        }
        if (tag == WireFormatLite::MakeTag(1, WireFormatLite::WIRETYPE_LENGTH_DELIMITED)) {
            std::uint32_t length = 0;
            std::string bytes;
            if (!in.ReadVarint32(&length) || !in.ReadString(&bytes, static_cast<int>(length))) return std::nullopt;
            DiscountTable::Entry entry;
            // One bad entry rejects the whole reply; no partial list is returned.
            if (!ReadDiscountEntry(bytes, entry)) return std::nullopt;
            entries.push_back(std::move(entry));
        } else if (!WireFormatLite::SkipField(&in, tag)) {
            return std::nullopt;
        }
    }
}

PricedRow PriceRowFor(const proto::InReadyGameItemBaseData* masterRow, const DiscountTable* openEventTable) {
    if (masterRow != nullptr && openEventTable != nullptr) {
        if (const auto* discounted = openEventTable->FindByItemId(masterRow->itemid())) {
            // The row is borrowed from the table, so the result must not outlive it or a refill.
            // Without a match the master row is passed through, even when it is null.
            return {discounted, true};
        }
    }
    return {masterRow, false};
}

ItemPrice ChooseItemPrice(const proto::InReadyGameItemBaseData& row, std::int32_t coinsHeld, bool owned) {
    ItemPrice price;
    // With a price of 500 coins and a rubyPrice of 5, a player holding 300 coins is asked for 5
    // diamonds, and one holding 500 pays coins. With a rubyPrice of 0 the price stays 500 coins,
    // though the player cannot pay it.
    if (row.pricetype() == proto::COIN && coinsHeld < row.price() && row.rubyprice() > 0) {
        price.currency = proto::DIAMOND;
        price.amount = row.rubyprice();
    } else {
        price.currency = static_cast<proto::PropertyType>(row.pricetype());
        price.amount = row.price();
    }
    // The amount is filled in even for an owned item, so callers must look at this flag before
    // charging.
    price.free = owned;
    return price;
}

StartItemEffect StartEffectOf(const proto::InReadyGameItemBaseData& row) {
    StartItemEffect effect;
    if (row.itemid() == proto::ITEM_CODE_TIMEPLUS) effect.addSeconds = row.itemvalue();
    if (row.itemid() == proto::ITEM_CODE_MOVECOUNT) effect.addPills = row.itemvalue();
    return effect;
}

std::optional<std::int32_t> ScoutPrice(const proto::ScoutGroup& group, const ScoutDiscounts& discounts,
                                       proto::ItemType currency) {
    switch (currency) {
        // A discount that is present wins even when it is 0; the group's price is used only when
        // there is none.
        case proto::ITEM_TYPE_COIN: return discounts.coin.value_or(group.paycountcoin());
        case proto::ITEM_TYPE_DIAMOND: return discounts.diamond.value_or(group.paycountdia());
        case proto::ITEM_TYPE_DOCTOR_MEDAL: return discounts.doctorMedal.value_or(group.paycountdoctormedal());
        case proto::ITEM_TYPE_GAME_ITEM: return 1;
        default: return std::nullopt;
    }
}

bool CanBuyScout(const proto::ScoutGroup& group, proto::ScoutType type) {
    switch (type) {
        case proto::SCOUT_TYPE_BASIS: return group.ispossiblescout();
        case proto::SCOUT_TYPE_DOCTOR: return group.ispossiblescoutonlydoctor();
        // Any other scout type counts as not buyable.
        default: return false;
    }
}

}  // namespace tavor
