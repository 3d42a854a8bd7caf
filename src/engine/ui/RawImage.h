#pragma once
// A texture shown as it is on the interface (no sprite cut). State only:
// what a player would see.
//
// Threading: main thread only.
#include "engine/Component.h"
#include "engine/animation/Math.h"
#include "engine/render/Texture.h"

namespace tavor::engine {

class RawImage : public Component {
public:
    // The texture shown; none for none.
    Texture texture;
    Color color = Color::white();
};

}  // namespace tavor::engine
