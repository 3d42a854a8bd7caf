#pragma once
// What a component asks about an item: its icon, its name, how many of it
// the player holds, and its master row.
//
// `NoItems()` knows no item: no icon, an empty name, none held, no row.
// `RecordingItems` answers from tables a test fills and keeps each icon
// asked for.
//
// Main thread only. No call calls back. An answer that is a pointer stays
// valid until the master data is loaded again.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Common.pb.h"
#include "GameBase.pb.h"
#include "engine/render/Sprite.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class Items {
public:
    virtual ~Items() = default;

    // A game item's icon; none for a code that has none.
    virtual engine::Sprite Icon(proto::ItemCode code) const = 0;
    // The icon of a reward of any type: a character's thumbnail when the card
    // is held (else none), a game item's icon, the goods icon of the type.
    virtual engine::Sprite Icon(std::int32_t code, proto::ItemType type) const = 0;
    // The item's name in the language in use.
    virtual std::string Name(proto::ItemCode code) const = 0;
    // How many the player holds; 0 without a record.
    virtual std::int32_t Quantity(proto::ItemCode code) const = 0;
    // The same; none while the player has no record of the item.
    virtual std::optional<std::int32_t> HeldQuantity(proto::ItemCode code) const = 0;
    // The master row of a game item, or null.
    virtual const proto::InReadyGameItemBaseData* Row(proto::ItemCode code) const = 0;
};

// No item known: no icon, an empty name, 0 held (no record), no row.
Items& NoItems();

class RecordingItems final : public Items {
public:
    engine::Sprite Icon(proto::ItemCode code) const override;
    engine::Sprite Icon(std::int32_t code, proto::ItemType type) const override;
    std::string Name(proto::ItemCode code) const override;
    std::int32_t Quantity(proto::ItemCode code) const override { return HeldQuantity(code).value_or(0); }
    std::optional<std::int32_t> HeldQuantity(proto::ItemCode code) const override;
    const proto::InReadyGameItemBaseData* Row(proto::ItemCode code) const override;

    // Icons by (code, type); a game item's icon by code is that of
    // (code, ITEM_TYPE_GAME_ITEM).
    std::map<std::pair<std::int32_t, proto::ItemType>, engine::Sprite> icons;
    std::map<proto::ItemCode, std::string> names;
    // Held items; a code missing here has no record.
    std::map<proto::ItemCode, std::int32_t> held;
    std::map<proto::ItemCode, proto::InReadyGameItemBaseData> rows;
    // Each icon asked for, as (code, type), in order.
    mutable std::vector<std::pair<std::int32_t, proto::ItemType>> iconsAsked;
};

}  // namespace tavor
