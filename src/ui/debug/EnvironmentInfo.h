#pragma once
// Passive developer displays: the environment panel's texts and frame
// figures, and the frame-rate display. Neither has behaviour; the screen
// that holds them fills their texts.
#include <array>
#include <limits>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "engine/animation/Math.h"

namespace tavor {

class EnvironmentInfo : public engine::Component {
public:
    engine::Color orange{1.0f, 0.27f, 0.0f, 1.0f};
    std::array<double, 3> frameState{30.0, 20.0, 10.0};
    engine::Ref<engine::GameObject> informationPanel;
    engine::Ref<engine::Text> managementServerText;
    engine::Ref<engine::Text> gameServerText;
    engine::Ref<engine::Text> userInfoText;
    engine::Ref<engine::Text> appInfoText;
    engine::Ref<engine::Text> fpsText;
    double _deltaTime = 0.0;
    double _elapsedTime = 0.0;
    double _lowestFramePerSecond = std::numeric_limits<double>::max();
};

class FPSDisplay : public engine::Component {};

}  // namespace tavor
