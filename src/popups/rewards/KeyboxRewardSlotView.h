#pragma once
// One row of the versus key box's reward table: icon, name, the count
// "X {0}" and the share "{0}%", and a divider. A character's thumbnail is
// loaded later; a row gone by then drops it.
//
// Threading: main thread only.
#include "GameBase.pb.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

namespace gameproto = com::ostrum::brisa::kvend::common::model::protocol;

class KeyboxRewardSlotView : public MonoBehaviourUI {
public:
    static constexpr float kCellSize = 155.0f;

    engine::Image* itemIcon = nullptr;
    engine::Text* itemNameText = nullptr;
    engine::Text* dropPercentText = nullptr;
    engine::Text* dropQuantityText = nullptr;
    engine::GameObject* divider = nullptr;

    // Nothing without data.
    void SetData(const gameproto::RewardBaseData* data, bool showDivider);

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

}  // namespace tavor
