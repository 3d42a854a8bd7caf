#pragma once
// A price label with a normal form and a discounted form (the original
// price and the discounted one). An object is switched only when its state
// differs.
//
// Threading: main thread only.
#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

class DiscountText : public MonoBehaviourUI {
public:
    engine::Ref<engine::GameObject> normalObj;
    engine::Ref<engine::GameObject> discountObj;
    engine::Ref<engine::Text> normalText;
    engine::Ref<engine::Text> discountOriginText;
    engine::Ref<engine::Text> discountText;

    void SetNormalText(const std::string& text);
    void SetDiscountText(const std::string& origin, const std::string& discount);

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

}  // namespace tavor
