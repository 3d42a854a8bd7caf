#pragma once
// The base of interface controls a player can press or drag.
//
// Threading: main thread only.
#include "engine/Component.h"

namespace tavor::engine {

class Selectable : public Component {
public:
    bool interactable = true;

    // What a player meets: `interactable`, the component active and enabled,
    // and no canvas group above forbidding interaction.
    bool IsInteractable() const;
};

}  // namespace tavor::engine
