#pragma once
// One reward slot of the event-stage reward popups: an item's icon and
// "x{amount}", or a badge's icon.
//
// Threading: main thread only.
#include "characters/badges/BadgeIcon.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "proto/rules/PuxEvent.h"

namespace tavor {

struct EventStageRewardSlot {
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> amount;
    engine::Ref<BadgeIcon> badge;

    void SetReward(const PuxEventRewardItem& item) const;
    void SetReward(const proto::BadgeData& badgeData) const;
    void SetShown(bool shown) const;
    void Remap(const engine::CopyMap& map);
};

}  // namespace tavor
