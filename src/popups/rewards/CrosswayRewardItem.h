#pragma once
// One reward shown in the crossway box: its icon (hearts with their time
// holder) and the count "X{0}" (1 for a timed heart). Stands where the
// versus treasure box's reward item view would, which this popup only uses
// for this look.
//
// Threading: main thread only.
#include "Common.pb.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class CrosswayRewardItem : public MonoBehaviourUI {
public:
    engine::Image* icon = nullptr;
    engine::Transform* heartTimeHolder = nullptr;
    engine::Text* countText = nullptr;

    void GetBoxItemCrossway(const proto::RewardData& reward);

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

}  // namespace tavor
