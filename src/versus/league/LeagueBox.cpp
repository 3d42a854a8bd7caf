/*
 * Turns a league grade into an asset name and hands the sprite request to the base class's load; a
 * grade without a name only disables the image.
 */
#include "versus/league/LeagueBox.h"

namespace tavor {

std::string LeagueBox::AssetName(ELeagueBox box) {
    const auto value = static_cast<std::int32_t>(box);
    if (value < 1 || value > 9) return {};
    return "League_Box" + std::to_string(value);
}

LeagueImage::SpriteRequest LeagueBox::GetLeagueBoxRequest(ELeagueBox box) {
    const std::string asset = AssetName(box);
    if (asset.empty()) return nullptr;
    return RequestSprite(asset, kBundleName);
}

void LeagueBox::SetBox(ELeagueBox box) {
    engine::Image* image = TargetImage();
    if (image == nullptr) return;
    // Kept even for a grade without a name, so Reload repeats that choice too.
    targetBox = box;
    if (AssetName(box).empty()) {
        image->SetEnabled(false);
        return;
    }
    image->SetEnabled(true);
    LoadInto(GetLeagueBoxRequest(box));
}

void LeagueBox::SetBox(const engine::Sprite& sprite) { ShowSprite(sprite); }

}  // namespace tavor
