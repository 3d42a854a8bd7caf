/*
 * Keeps the held badges in a BadgeBook and tells watchers when the worn type changes. AddBadge and
 * SetBadgeType read the worn type, change the book and hand the old type to PulseIfChanged. Init
 * empties the book without a pulse.
 */
#include "app/player/BadgeData.h"

namespace tavor {

void BadgeData::Init() {
    _book.Replace({});
    updateBadge.SetValue(false);
}

void BadgeData::AddBadge(const proto::UserBadgeData& badge) {
    const std::int32_t before = _book.WornType();
    _book.Add({badge});
    PulseIfChanged(before);
}

void BadgeData::SetBadgeType(proto::BadgeType type) {
    const std::int32_t before = _book.WornType();
    _book.SetWorn(type);
    PulseIfChanged(before);
}

void BadgeData::PulseIfChanged(std::int32_t before) {
    if (_book.WornType() == before) return;
    // Falling back to false at once lets the next change of the worn type notify again, since a
    // property that stayed true would show no change.
    updateBadge.SetValue(true);
    updateBadge.SetValue(false);
}

void BadgeData::SetDirty(proto::BadgeType type) {
    if (type != proto::BADGE_TYPE_NONE) _book.MarkViewed(type);
}

const proto::UserBadgeData* BadgeData::GetBadgeData(proto::BadgeType type) const {
    return type == proto::BADGE_TYPE_NONE ? nullptr : _book.Find(type);
}

bool BadgeData::IsEquippedAnyBadge() const {
    const auto* worn = GetMyBadgeData();
    return worn != nullptr && worn->isequip();
}

const proto::UserBadgeData* BadgeData::GetMyBadgeData() const { return GetBadgeData(badgeType()); }

std::vector<proto::UserBadgeData> BadgeData::List() const {
    std::vector<proto::UserBadgeData> list;
    for (const auto& held : _book.Held()) {
        if (held.badgetype() != proto::BADGE_TYPE_NONE) list.push_back(held);
    }
    return list;
}

}  // namespace tavor
