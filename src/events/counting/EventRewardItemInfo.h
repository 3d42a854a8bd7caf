#pragma once
// The picture and quantity of one event reward item: each image shows the
// item (a heart through the heart icon and its time holder), each quantity
// label "x{0}" with the amount, or 1 for a timed heart, whose time the icon
// shows. A badge hides the pictures and shows the badge icon instead.
//
// Threading: main thread only.
#include <vector>

#include "Common.pb.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "proto/rules/PuxEvent.h"

namespace tavor {

class EventRewardItemInfo : public MonoBehaviourUI {
public:
    std::vector<engine::Ref<engine::Image>> _rewardImages;
    std::vector<engine::Ref<engine::Text>> _quantityTexts;
    // The badge view; may be absent.
    engine::Ref<engine::GameObject> _badgeIcon;
    // Entry i belongs to image i and may be missing.
    std::vector<engine::Ref<engine::Transform>> HeartTimeHolders;

    void SetReward(const PuxEventRewardItem& item);
    void SetReward(const proto::ItemData& item);

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    void Show(proto::ItemType type, std::int32_t itemId, std::int32_t amount, bool withHeartHolder);
};

}  // namespace tavor
