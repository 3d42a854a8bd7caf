/*
 * Shows a price in one of two forms by activating one object and hiding the other, so the setter
 * called last decides which is visible; the hidden form keeps its old text.
 */
#include "shop/products/DiscountText.h"

namespace tavor {

void DiscountText::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    normalObj = Remap(map, normalObj);
    discountObj = Remap(map, discountObj);
    normalText = Remap(map, normalText);
    discountOriginText = Remap(map, discountOriginText);
    discountText = Remap(map, discountText);
}

void DiscountText::SetNormalText(const std::string& text) {
    SetObjectActive(normalObj, true);
    SetObjectActive(discountObj, false);
    if (normalText) normalText->text = text;
}

// A missing text widget is skipped, but the switch to the discounted form still happens.
void DiscountText::SetDiscountText(const std::string& origin, const std::string& discount) {
    SetObjectActive(normalObj, false);
    SetObjectActive(discountObj, true);
    if (discountOriginText) discountOriginText->text = origin;
    if (discountText) discountText->text = discount;
}

}  // namespace tavor
