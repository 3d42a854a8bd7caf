/*
 * Switches between a medal picture and a text so that one of the two is active; either view may be
 * absent.
 */
#include "social/popups/ranking/RankingNumber.h"

#include <string>

namespace tavor {

void RankingNumber::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    imgMedal = Remap(map, imgMedal);
    txtRank = Remap(map, txtRank);
}

void RankingNumber::SetRank(std::int32_t rank) {
    // This range also guards the array access: rank 2 reads medals[1], while 0 or 4 leaves the
    // sprite untouched and hides the picture.
    const bool medal = rank >= 1 && rank <= 3;
    if (engine::Image* image = imgMedal.Get()) {
        if (medal) image->sprite = medals[static_cast<std::size_t>(rank - 1)];
        SetObjectActive(&image->gameObject(), medal);
    }
    if (engine::Text* text = txtRank.Get()) {
        SetObjectActive(&text->gameObject(), !medal);
        if (!medal) text->text = rank < 1 ? std::string("-") : std::to_string(rank);
    }
}

void RankingNumber::SetColor(const engine::Color& color) {
    if (engine::Text* text = txtRank.Get()) text->color = color;
}

}  // namespace tavor
