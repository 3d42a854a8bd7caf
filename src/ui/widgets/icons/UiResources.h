#pragma once
// The picture and colour lookups the widgets use: the components on the
// root's shared resource objects, unless a host or test sets other sources.
//
// Threading: main thread only.
#include <functional>

#include "assets/resources/ColorResource.h"
#include "assets/resources/SpriteResource.h"

namespace tavor {

struct UiResources {
    // Null while there is none.
    static SpriteResource* Sprites();
    static ColorResource* Colors();
    // nullptr restores the root's.
    static void SetSources(std::function<SpriteResource*()> sprites, std::function<ColorResource*()> colors);
};

}  // namespace tavor
