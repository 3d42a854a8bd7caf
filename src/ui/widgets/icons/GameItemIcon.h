#pragma once
// An item or character reward cell: an icon, a background in one of three
// looks and a quantity box whose width follows the number's length.
//
// Threading: main thread only; sprites that load later are set when they
// arrive (unless the cell is gone by then).
#include <cstdint>
#include <string_view>

#include "Common.pb.h"
#include "engine/ui/Image.h"
#include "engine/animation/Math.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "engine/Transform.h"
#include "engine/render/Sprite.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class GameItemIcon : public MonoBehaviourUI {
public:
    enum class EBackgroundType { Blue = 0, Green = 1, None = 2 };

    // Width of the quantity box for a text of `length` characters.
    static float QuantityBoxWidth(std::size_t length);

    void SetEmpty();
    void SetDefaultIcon(const engine::Sprite& sprite);
    void SetItem(const proto::RewardData* reward, EBackgroundType iconState);
    void SetItem(const proto::ItemData* item, EBackgroundType iconState);
    void SetCharacterItem(const proto::ItemData* item, EBackgroundType iconState);

    engine::Color colStateReceive = engine::Color::white();
    engine::Color colStateNormal = engine::Color::white();
    engine::Ref<engine::Image> imgBackground;
    engine::Ref<engine::Image> imgIcon;
    engine::Ref<engine::Image> imgCharacterBackground;
    engine::Ref<engine::Image> imgCharacterIcon;
    engine::Ref<engine::GameObject> objQuantity;
    engine::Ref<engine::Text> txtQuantity;
    engine::Ref<engine::Transform> HeartTimeHolder;

protected:
    // A copy (a recycled row made from a template) points at its own parts.
    void OnCopied(const engine::CopyMap& map) override;

private:
    void SetIcon(std::int32_t code, proto::ItemType type, std::int32_t quantity);
    void SetInfo(std::int32_t code, proto::ItemType type, std::int32_t quantity, EBackgroundType iconState);
    void SetCharacterIcon(std::int32_t code);
    void ClearHeartTimeHolder();
};

}  // namespace tavor
