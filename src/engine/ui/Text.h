#pragma once
// A label of the interface.
//
// Threading: main thread only.
#include <string>

#include "engine/Component.h"
#include "engine/animation/Math.h"
#include "engine/render/Font.h"

namespace tavor::engine {

class Text : public Component {
public:
    std::string text;
    Color color = Color::black();
    int fontSize = 14;
    // None: the interface's default font.
    Font font;
};

}  // namespace tavor::engine
