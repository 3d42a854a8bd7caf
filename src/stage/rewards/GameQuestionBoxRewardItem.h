#pragma once
// One reward of the question-box reward popup: its icon (a heart's icon with
// its time label, or the item's icon), "X<count>" and the icon's height
// fitted to its width by the picture's proportions.
//
// Threading: main thread only; the icon doors are called inside `SetItem`.
#include <cstdint>
#include <functional>

#include "Common.pb.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

// The sprite resources' icon lookups; unset: the icon keeps its picture.
struct GameQuestionBoxRewardItemServices {
    // Draws the heart's icon into the image and its time label under the
    // holder (SpriteResource::GetHeartIcon).
    std::function<void(proto::HeartType heart, engine::Image* image, engine::Transform* holder,
                       std::int32_t quantity, float alpha)>
        getHeartIcon;
    std::function<engine::Sprite(std::int32_t itemId, proto::ItemType itemType)> getItemIcon;
};

class GameQuestionBoxRewardItem final : public MonoBehaviourUI {
public:
    engine::Ref<engine::Image> imgItem;
    engine::Ref<engine::Text> textItemCount;
    engine::Ref<engine::Transform> heartTimeHodler;

    void SetServices(GameQuestionBoxRewardItemServices services) { _services = std::move(services); }
    void SetItem(const proto::RewardData& itemData);

private:
    void FitIconHeight();

    GameQuestionBoxRewardItemServices _services;
};

}  // namespace tavor
