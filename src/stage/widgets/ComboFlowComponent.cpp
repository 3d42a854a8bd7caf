/*
 * Fills a combo label with its tier's colours and its number, then hands it to the shared flow
 * that destroys it.
 */
#include "stage/widgets/ComboFlowComponent.h"

#include <string>

#include "stage/widgets/ScoreFlowComponent.h"

namespace tavor {

engine::TaskHandle ComboFlowComponent::Go(engine::Vector3 position, float scale, std::int32_t combo,
                                          std::int32_t max) {
    // Tier returns 0 to 2, which keeps the index inside both colour arrays.
    const auto tier = static_cast<std::size_t>(Tier(combo));
    if (engine::Image* img = image.Get()) img->color = colors[tier];
    if (engine::Image* img = comboTextImage.Get()) img->color = colors[tier];
    if (engine::Text* text = comboText.Get()) {
        text->color = colors[tier];
        // With max 10, combo 9 shows "9" and 10 shows "MAX".
        text->text = combo < max ? std::to_string(combo) : "MAX";
    }
    if (Outline* outline = comboTextOutline.Get()) outline->effectColor = deepColors[tier];
    return GoAndDestroy(*this, position, scale);
}

}  // namespace tavor
