#pragma once
// One item of a main star-piece reward's detail: the item's picture (chosen
// by the item code's member name among the element's pictures), its count as
// a localized number on a background sized to the count's length, and a pop
// tween played when the detail opens.
//
// Threading: main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "Common.pb.h"
#include "engine/Object.h"
#include "engine/animation/TweenComponents.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class MainStarPieceRewardItemController : public MonoBehaviourUI {
public:
    // The count background's width for a count text of 1 to 5 characters;
    // longer texts keep the widest.
    static constexpr std::array<float, 5> BG_WIDTH = {24, 30, 42, 48, 60};

    MainStarPieceRewardItemController() = default;
    MainStarPieceRewardItemController(const MainStarPieceRewardItemController& other);

    engine::Ref<engine::Image> _itemIcon;
    engine::Ref<engine::Text> _count;
    engine::Ref<engine::RectTransform> _countBg;
    engine::Ref<engine::TweenScale> _tween;
    // Pictures named after members of the item codes ("ITEM_CODE_BOMB").
    std::vector<engine::Sprite> _itemSprites;

    void Initialize(proto::ItemCode itemCode, std::int32_t count);
    // Restarts the pop tween from its beginning.
    void DoTween();

    // The background width for a count text.
    static float CountBackgroundWidth(std::string_view countText);

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

}  // namespace tavor
