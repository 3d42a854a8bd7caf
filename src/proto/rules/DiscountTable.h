#pragma once
// The discounted price tables of the timed discount events, and the item and
// scout price choices that read them.
//
// `DiscountTable` is what each item-discount event holds: entries kept under
// their keys in the order received, found by itemId. Main thread only.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include <google/protobuf/map.h>

#include "Common.pb.h"
#include "GameBase.pb.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class DiscountTable {
public:
    using Entry = std::pair<std::int32_t, proto::InReadyGameItemBaseData>;

    // Empties the table, adds every entry under its key (a key already present
    // keeps its first value) and marks the table loaded. Never unmarked.
    void SetDiscountData(const std::vector<Entry>& entriesInOrder);
    void SetDiscountData(const google::protobuf::Map<std::int32_t, proto::InReadyGameItemBaseData>& discountItemDic);

    // Whether an answer has been loaded (`OnInit`); a loaded empty table is
    // not asked for again.
    bool OnInit() const { return _onInit; }

    // The first entry whose itemId equals itemId, or null.
    const proto::InReadyGameItemBaseData* FindByItemId(std::int32_t itemId) const;

    const std::vector<Entry>& Entries() const { return _entries; }

private:
    std::vector<Entry> _entries;
    bool _onInit = false;
};

// The map entries of an EventItemDiscountInfoRes in wire order, duplicates
// included, for SetDiscountData's first-value rule (a parsed map has already
// kept only one value per key). None for bytes that are not a well-formed
// encoding.
std::optional<std::vector<DiscountTable::Entry>> ReadDiscountEntries(std::span<const std::uint8_t> responseBytes);

// The row an item slot prices by: the discount entry of the same itemId when
// the event's table has one (the item is then on sale), else the master row.
struct PricedRow {
    const proto::InReadyGameItemBaseData* row = nullptr;
    bool onSale = false;
};
PricedRow PriceRowFor(const proto::InReadyGameItemBaseData* masterRow, const DiscountTable* openEventTable);

// The price of a pre-game or in-game item.
struct ItemPrice {
    proto::PropertyType currency = proto::PROPERTY_TYPE_NONE;
    std::int32_t amount = 0;
    bool free = false;  // the player holds the item
};
// A coin price the player cannot pay falls back to rubyPrice diamonds when
// there is one; otherwise the row's price in its priceType.
ItemPrice ChooseItemPrice(const proto::InReadyGameItemBaseData& row, std::int32_t coinsHeld, bool owned);

// What a chosen item adds at the start of a game: seconds for TIMEPLUS,
// pills for MOVECOUNT (from the row's itemValue), nothing for other items.
struct StartItemEffect {
    std::int32_t addSeconds = 0;
    std::int32_t addPills = 0;
};
StartItemEffect StartEffectOf(const proto::InReadyGameItemBaseData& row);

// Discounted scout prices by currency, from the PaymentInfo list of the scout
// discount answer (coins, diamonds, doctor medals; other types ignored).
struct ScoutDiscounts {
    std::optional<std::int32_t> coin;
    std::optional<std::int32_t> diamond;
    std::optional<std::int32_t> doctorMedal;
};
template <class PaymentRange>
ScoutDiscounts ReadScoutDiscounts(const PaymentRange& discountInfo) {
    ScoutDiscounts discounts;
    for (const proto::PaymentInfo& info : discountInfo) {
        switch (info.paymenttype()) {
            case proto::ITEM_TYPE_COIN: discounts.coin = info.paymentcount(); break;
            case proto::ITEM_TYPE_DIAMOND: discounts.diamond = info.paymentcount(); break;
            case proto::ITEM_TYPE_DOCTOR_MEDAL: discounts.doctorMedal = info.paymentcount(); break;
            default: break;
        }
    }
    return discounts;
}

// The price of one scout in a currency (ITEM_TYPE_COIN, _DIAMOND,
// _DOCTOR_MEDAL, or _GAME_ITEM for a ticket, which costs one); none for any
// other currency.
std::optional<std::int32_t> ScoutPrice(const proto::ScoutGroup& group, const ScoutDiscounts& discounts,
                                       proto::ItemType currency);

// A regular scout needs isPossibleScout, a doctor scout isPossibleScoutOnlyDoctor.
bool CanBuyScout(const proto::ScoutGroup& group, proto::ScoutType type);

}  // namespace tavor
