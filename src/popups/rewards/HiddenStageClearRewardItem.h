#pragma once
// One reward of the hidden-stage clear popup: a heart shows the heart icon
// with its time holder, a doctor (codes 1 to 35) its picture (loaded
// later; other characters none), anything else its item icon; the count is
// "x{0}", 1 for a timed heart.
//
// Threading: main thread only. A picture arriving after the view is gone is
// dropped.
#include "Common.pb.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class HiddenStageClearRewardItem : public MonoBehaviourUI {
public:
    engine::Image* rewardImage = nullptr;
    engine::Text* quantityText = nullptr;
    engine::Transform* HeartTimeHolder = nullptr;

    void SetReward(const proto::RewardData& rewardData);

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

}  // namespace tavor
