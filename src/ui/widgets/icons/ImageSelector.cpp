/*
 * Sets an image's sprite or colour by index, leaving it unchanged for an index out of range.
 */
#include "ui/widgets/icons/ImageSelector.h"

#include <cstddef>

#include "engine/GameObject.h"

namespace tavor {

// Falls back to the Image on this object when targetImage is unset, and keeps it for later calls.
engine::Image* ImageSelector::Target() {
    if (!targetImage) targetImage = GetComponent<engine::Image>();
    return targetImage.Get();
}

void ImageSelector::SelectSprite(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= sprites.size()) return;
    if (engine::Image* image = Target()) image->sprite = sprites[static_cast<std::size_t>(index)];
}

void ImageSelector::SelectColor(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= colors.size()) return;
    if (engine::Image* image = Target()) image->color = colors[static_cast<std::size_t>(index)];
}

}  // namespace tavor
