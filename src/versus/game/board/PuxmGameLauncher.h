#pragma once
// The versus pill launcher: the shared launcher with the point that the
// opponent's rotation-lock attack flies to.
//
// Threading: main thread only.
#include "board/field/PuxGameLauncher.h"
#include "engine/Transform.h"

namespace tavor {

class PuxmGameLauncher : public PuxGameLauncher {
public:
    PuxmGameLauncher() = default;
    PuxmGameLauncher(const PuxmGameLauncher&) = delete;

    engine::Ref<engine::Transform> launcherEffectPos;
};

}  // namespace tavor
