#pragma once
// Small parts of the special-offer views: the diamond-pile decoration that
// grows with the diamonds of an offer, and the icon of one bonus item with
// its quantity.
//
// Threading: main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "Shop.pb.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "ui/widgets/icons/GameItemIcon.h"

namespace tavor {

class SpecialOfferBannerDecoration : public MonoBehaviourUI {
public:
    // Indexes 0 to 5 are chosen; one is shown, the others hidden.
    std::vector<engine::Ref<engine::GameObject>> decoDiamonds;

    // 5 above 500 diamonds, 4 above 400, ... 1 above 100, else 0.
    static int DecorationIndex(std::int32_t amount);
    void SetDecorationDiamond(std::int32_t amount);

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

class CommonSpecialOfferItemIcon : public MonoBehaviourUI {
public:
    engine::Ref<GameItemIcon> itemIcon;
    engine::Ref<engine::Text> txtQuantity;
    engine::Ref<engine::RectTransform> rectQuantityBackground;

    // Backing width by text length: 32, 46, 60, 82 for 1 to 4 characters;
    // any other length takes the first entry.
    static float QuantityBackingWidth(std::size_t length);
    void SetData(const proto::ShopItemData& item);

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

}  // namespace tavor
