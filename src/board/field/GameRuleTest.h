#pragma once
// The developer rule panel of a test scene: it shows and changes, while the
// game runs, the tuning values of how dragged pills pass obstacles and how
// long a landed pill waits, and puts each back to the value it had when the
// panel started. Only a developer build (TAVOR_DEBUG_BUILD) binds it; in
// any other build the panel hides itself at start and changes nothing.
//
// A float field shows its value as default decimal text; typed text that
// is a whole finite decimal number sets the value, any other text changes
// nothing.
//
// Threading: main thread only; control callbacks run inside the control's
// change.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/play/GlobalPlayInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/tasks/Lifetime.h"
#include "engine/Object.h"
#include "engine/tasks/Observable.h"
#include "engine/ui/Toggle.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

class GameRuleTest : public MonoBehaviourUI {
public:
    GameRuleTest() = default;
    GameRuleTest(const GameRuleTest& other) : MonoBehaviourUI(other) {}

    // Whether this build binds the panel.
    static bool IsAvailable();
    // The text a float is shown as, and the value of typed text.
    static std::string FloatText(float value);
    static bool ParseFloat(std::string_view text, float& value);

    // The play info whose no-pass mode the panel controls; required.
    void SetPlayInfo(GlobalPlayInfo* info) { _playInfo = info; }
    // Stores the start values, shows them and wires every control (Start
    // calls it in a developer build).
    void Bind();

    engine::Ref<engine::Button> buttonOpen, buttonClose;
    engine::Ref<engine::GameObject> objTest;
    engine::Ref<engine::InputField> landingDelayTime, obstaclePassTime;
    engine::Ref<engine::Toggle> noPass, rainbowPass, passInOrder, passInFixed;
    engine::Ref<engine::Button> initLandingDelayTime, initObstaclePassTime, initNoPass, initRainbowPass, initPassInOrder,
        initPassInFixed;

    float defaultLandingDelayTime = 0.0f;
    float defaultObstaclePassTime = 0.0f;
    bool defaultNoPass = false;
    bool defaultRainbowPass = false;
    bool defaultPassInOrder = false;
    bool defaultPassInFixed = false;

protected:
    void Start() override;

private:
    void WireFloat(const engine::Ref<engine::InputField>& field, const engine::Ref<engine::Button>& reset, float& value,
                   float start);
    void WireFlag(const engine::Ref<engine::Toggle>& toggle, const engine::Ref<engine::Button>& reset, bool start,
                  std::function<void(bool)> write);

    GlobalPlayInfo* _playInfo = nullptr;
    std::unique_ptr<engine::Lifetime> _subs;
};

}  // namespace tavor
