#pragma once
// Toggle decorators: objects shown for on and off, and a label colour.
//
// Threading: main thread only; both act inside the toggle's value change.
#include "engine/Component.h"
#include "engine/animation/Math.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace tavor {

// Shows `on` while the toggle is on and `off` while it is off; either may be
// absent. Starts following when started.
class ToggleOnOff : public engine::Component {
public:
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::GameObject> on;
    engine::Ref<engine::GameObject> off;

protected:
    void Start() override;

private:
    void Apply(bool isOn);
};

// Colours its own label by `targetToggle`'s value; follows from creation.
class ToggleTextColor : public engine::Component {
public:
    ToggleTextColor() = default;
    ToggleTextColor(engine::Color onColor_, engine::Color offColor_, engine::Toggle* target)
        : onColor(onColor_), offColor(offColor_), targetToggle(target) {}

    engine::Color onColor = engine::Color::white();
    engine::Color offColor = engine::Color::white();
    engine::Ref<engine::Toggle> targetToggle;
    engine::Ref<engine::Text> targetText;

protected:
    void Awake() override;

private:
    void Apply(bool isOn);
};

}  // namespace tavor
