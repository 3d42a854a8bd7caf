#pragma once
// The player's badges, one per type (a later entry of a type replaces the
// earlier one in place), and the type worn on the profile. Wearing a type
// clears `isEquip` on every other held badge and sets it on the worn one, so
// at most one held badge reads as equipped; `updateBadge` pulses (true, then
// at once false) when the worn type changes.
//
// Threading: main thread only. Subscribers of `updateBadge` run inside the
// call that changed the worn type.
#include <cstdint>
#include <vector>

#include "Common.pb.h"
#include "User.pb.h"
#include "engine/tasks/Observable.h"
#include "proto/rules/BadgeRules.h"

namespace tavor {

class BadgeData {
public:
    // No badges, none worn; `updateBadge` reads false (its watchers stay).
    void Init();
    // Puts the badge under its type; one with `isEquip` becomes the worn one.
    void AddBadge(const proto::UserBadgeData& badge);

    proto::BadgeType badgeType() const { return static_cast<proto::BadgeType>(_book.WornType()); }
    // BADGE_TYPE_NONE takes the worn badge off.
    void SetBadgeType(proto::BadgeType type);

    // Clears the `isNew` mark of the type's badge.
    void SetDirty(proto::BadgeType type);
    // The held badge of the type; null for BADGE_TYPE_NONE or a type not held.
    const proto::UserBadgeData* GetBadgeData(proto::BadgeType type) const;
    bool IsEquippedAnyBadge() const;
    // The worn badge, or null.
    const proto::UserBadgeData* GetMyBadgeData() const;
    // Held badges in order of first arrival, without BADGE_TYPE_NONE.
    std::vector<proto::UserBadgeData> List() const;

    engine::ReactiveProperty<bool> updateBadge{false};

private:
    void PulseIfChanged(std::int32_t before);
    BadgeBook _book;
};

}  // namespace tavor
