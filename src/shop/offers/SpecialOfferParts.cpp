/*
 * Turns the numbers of an offer into visuals: a diamond amount selects the one pile to show, and a
 * bonus item's total becomes its icon, its text and the width of the backing behind that text.
 */
#include "shop/offers/SpecialOfferParts.h"

#include <array>

#include "assets/text/NumberExtensions.h"

namespace tavor {

// The bounds are strict and tested from the top down, so 500 gives 4 and 501 gives 5. Zero and
// negative amounts give 0.
int SpecialOfferBannerDecoration::DecorationIndex(std::int32_t amount) {
    if (amount > 500) return 5;
    if (amount > 400) return 4;
    if (amount > 300) return 3;
    if (amount > 200) return 2;
    if (amount > 100) return 1;
    return 0;
}

void SpecialOfferBannerDecoration::SetDecorationDiamond(std::int32_t amount) {
    const int index = DecorationIndex(amount);
    // Every entry is set, so a pile shown for an earlier amount is hidden again. An index past the
    // end hides them all: 450 picks 4, which a list of four entries does not have.
    for (std::size_t i = 0; i < decoDiamonds.size(); ++i) {
        SetObjectActive(decoDiamonds[i], static_cast<int>(i) == index);
    }
}

void SpecialOfferBannerDecoration::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    RemapAll(map, decoDiamonds);
}

float CommonSpecialOfferItemIcon::QuantityBackingWidth(std::size_t length) {
    static constexpr std::array<float, 4> kWidths{32, 46, 60, 82};
    // Testing for at least 1 first keeps length - 1 from wrapping around at 0. Length 3 reads
    // entry 2, which is 60.
    return length >= 1 && length <= kWidths.size() ? kWidths[length - 1] : kWidths[0];
}

void CommonSpecialOfferItemIcon::SetData(const proto::ShopItemData& item) {
    // Icon and text both count the bonus in: 10 with a bonus of 2 shows as 12.
    const std::int32_t total = item.quantity() + item.bonusquantity();
    proto::RewardData reward;
    reward.set_itemid(item.itemid());
    reward.set_itemtype(item.itemtype());
    reward.set_quantity(total);
    if (itemIcon) itemIcon->SetItem(&reward, GameItemIcon::EBackgroundType::None);
    // A heart item with an id is unlimited hearts: it reads as one.
    std::string quantity = item.itemtype() == proto::ITEM_TYPE_HEART && item.itemid() != 0
                               ? std::string("1")
                               : NumberExtensions::ToLocalizedString(total);
    // The width has to be taken here, because the text is moved into the label afterwards.
    if (rectQuantityBackground) {
        rectQuantityBackground->sizeDelta.x = QuantityBackingWidth(quantity.size());
    }
    if (txtQuantity) txtQuantity->text = std::move(quantity);
}

void CommonSpecialOfferItemIcon::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    itemIcon = Remap(map, itemIcon);
    txtQuantity = Remap(map, txtQuantity);
    rectQuantityBackground = Remap(map, rectQuantityBackground);
}

}  // namespace tavor
