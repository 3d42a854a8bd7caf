#pragma once
// A drawing layer of the interface; higher sorting orders draw on top.
//
// Threading: main thread only.
#include "engine/Component.h"

namespace tavor::engine {

class Canvas : public Component {
public:
    int sortingOrder = 0;
    bool overrideSorting = false;
};

}  // namespace tavor::engine
