#pragma once
// A picture of the interface. State only: what a player would see.
//
// Threading: main thread only.
#include <algorithm>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace tavor::engine {

class Image : public Component {
public:
    // Name of the picture shown; empty for none.
    std::string sprite;
    Color color = Color::white();
    bool raycastTarget = true;

    float fillAmount() const { return _fillAmount; }
    // Clamped to 0..1 (NaN reads as 0).
    void SetFillAmount(float value) { _fillAmount = value >= 0.0f ? std::min(value, 1.0f) : 0.0f; }

private:
    float _fillAmount = 1.0f;
};

}  // namespace tavor::engine
