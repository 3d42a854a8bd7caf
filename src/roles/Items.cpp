/*
 * Answers questions about items from nothing or from a test's tables. Both recorded icon lookups
 * end in the one keyed by code and type, which notes the question before it looks, so a miss is
 * noted too. The lookups use `find`, so asking adds no entry to a table.
 */
#include "roles/Items.h"

namespace tavor {

namespace {

class UnknownItems final : public Items {
public:
    engine::Sprite Icon(proto::ItemCode) const override { return {}; }
    engine::Sprite Icon(std::int32_t, proto::ItemType) const override { return {}; }
    std::string Name(proto::ItemCode) const override { return {}; }
    std::int32_t Quantity(proto::ItemCode) const override { return 0; }
    std::optional<std::int32_t> HeldQuantity(proto::ItemCode) const override { return std::nullopt; }
    const proto::InReadyGameItemBaseData* Row(proto::ItemCode) const override { return nullptr; }
};

}  // namespace

Items& NoItems() {
    static UnknownItems unknown;
    return unknown;
}

engine::Sprite RecordingItems::Icon(proto::ItemCode code) const {
    return Icon(static_cast<std::int32_t>(code), proto::ITEM_TYPE_GAME_ITEM);
}

engine::Sprite RecordingItems::Icon(std::int32_t code, proto::ItemType type) const {
    iconsAsked.emplace_back(code, type);
    const auto it = icons.find({code, type});
    return it != icons.end() ? it->second : engine::Sprite();
}

std::string RecordingItems::Name(proto::ItemCode code) const {
    const auto it = names.find(code);
    return it != names.end() ? it->second : std::string();
}

std::optional<std::int32_t> RecordingItems::HeldQuantity(proto::ItemCode code) const {
    const auto it = held.find(code);
    // A stored 0 comes back as 0, not as none, though `Quantity` gives 0 for both.
    if (it == held.end()) return std::nullopt;
    return it->second;
}

const proto::InReadyGameItemBaseData* RecordingItems::Row(proto::ItemCode code) const {
    const auto it = rows.find(code);
    // Points into the map itself: adding other rows keeps it valid, erasing this one does not.
    return it != rows.end() ? &it->second : nullptr;
}

}  // namespace tavor
