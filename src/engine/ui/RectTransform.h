#pragma once
// The on-screen rectangle of an interface object. State only: nothing lays
// it out.
//
// Threading: main thread only.
#include "engine/Component.h"
#include "engine/animation/Math.h"

namespace tavor::engine {

class RectTransform : public Component {
public:
    Vector2 anchoredPosition;
    Vector2 sizeDelta;
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
};

}  // namespace tavor::engine
