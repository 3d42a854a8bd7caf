#pragma once
// An image that switches among its template's sprites and colours by index.
// A copy's target is the copied image when the template's target was part
// of the copied hierarchy.
//
// Threading: main thread only.
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Image.h"
#include "engine/animation/Math.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"

namespace tavor {

class ImageSelector : public engine::Component {
public:
    // Ignored for an index outside the list or without an image.
    void SelectSprite(int index);
    void SelectColor(int index);

    std::vector<engine::Sprite> sprites;
    std::vector<engine::Color> colors;
    engine::Ref<engine::Image> targetImage;

protected:
    void OnCopied(const engine::CopyMap& map) override { targetImage = Remap(map, targetImage); }

private:
    engine::Image* Target();
};

}  // namespace tavor
