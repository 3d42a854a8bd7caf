#pragma once
// A coin virus standing on a stage's base in the chapter template; turns
// into a coin of the same id and value once its stage is cleared.
//
// Threading: main thread only.
#include <cstdint>

#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

class LobbyCoinVirus : public MonoBehaviourUI {
public:
    // Coin id, 1..31.
    std::int32_t id = 0;
    std::int32_t coinValue = 0;
    engine::Transform* shadow = nullptr;
    engine::Image* eye = nullptr;

protected:
    void OnCopied(const engine::CopyMap& map) override {
        shadow = Remap(map, shadow);
        eye = Remap(map, eye);
    }
};

}  // namespace tavor
