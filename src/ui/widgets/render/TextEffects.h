#pragma once
// The coloured shadow and outline a label may carry; state only.
//
// Threading: main thread only.
#include "engine/Component.h"
#include "engine/animation/Math.h"

namespace tavor {

class Shadow : public engine::Component {
public:
    engine::Color effectColor = engine::Color(0, 0, 0, 0.5f);
    engine::Vector2 effectDistance{1, -1};
};

// An outline is a shadow drawn on every side.
class Outline : public Shadow {};

}  // namespace tavor
