/*
 * Connects a panel of input fields, toggles and reset buttons to live rule values. Start either
 * hides the object or calls Bind, which first records the current values and then wires each
 * control through WireFloat or WireFlag. Edits take effect immediately, because the callbacks
 * write straight to the Define values or the play info. The subscriptions are held in _subs.
 */
#include "board/field/GameRuleTest.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "rules/Define.h"
#include "rules/model/PuxGameBlockState.h"

namespace tavor {

bool GameRuleTest::IsAvailable() {
#ifdef TAVOR_DEBUG_BUILD
    return true;
#else
    return false;
#endif
}

// Default stream formatting keeps six significant digits, so 0.1234567 shows as 0.123457. The text
// can therefore be less exact than the value.
std::string GameRuleTest::FloatText(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

bool GameRuleTest::ParseFloat(std::string_view text, float& value) {
    float parsed = 0.0f;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, parsed, std::chars_format::fixed);
    // The fixed format stops "1e3" at the "e", so ptr != end rejects it, as it does "0.5x".
    // from_chars does accept "inf" and "nan", which is why isfinite is needed. On failure value
    // keeps what it had.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

void GameRuleTest::Start() {
    if (!IsAvailable()) {
        SetObjectActive(&gameObject(), false);
        return;
    }
    Bind();
}

void GameRuleTest::Bind() {
    // A repeated Bind replaces the earlier Lifetime, and the lines below then record the values of
    // that moment, edits included, as the new defaults.
    _subs = std::make_unique<engine::Lifetime>();
    SetObjectActive(objTest, false);
    const engine::Ref<engine::GameObject> panel = objTest;
    if (engine::Button* open = buttonOpen.Get())
        _subs->Add(open->onClick.Subscribe([panel](const engine::Unit&) { SetObjectActive(panel, true); }));
    if (engine::Button* close = buttonClose.Get())
        _subs->Add(close->onClick.Subscribe([panel](const engine::Unit&) { SetObjectActive(panel, false); }));

    // The defaults must be read before any control is wired, since they are both the first text
    // shown and the target of the resets.
    defaultLandingDelayTime = Define::GamePillBlockLandingDelayTime;
    defaultObstaclePassTime = Define::MinObstaclePassTime;
    defaultNoPass = _playInfo && _playInfo->noPassMode.Value();
    defaultRainbowPass = Define::RainbowPass;
    defaultPassInOrder = Define::PassInOrder;
    defaultPassInFixed = Define::PassInFixed;

    WireFloat(landingDelayTime, initLandingDelayTime, Define::GamePillBlockLandingDelayTime,
              defaultLandingDelayTime);
    WireFloat(obstaclePassTime, initObstaclePassTime, Define::MinObstaclePassTime, defaultObstaclePassTime);
    // The lambda keeps this pointer, so SetPlayInfo has to come before Bind, and the play info
    // must outlive the subscriptions. Without one, the toggle starts off and changes nothing.
    GlobalPlayInfo* info = _playInfo;
    WireFlag(noPass, initNoPass, defaultNoPass, [info](bool on) {
        if (info) info->noPassMode.SetValue(on);
    });
    WireFlag(rainbowPass, initRainbowPass, defaultRainbowPass, [](bool on) { Define::RainbowPass = on; });
    WireFlag(passInOrder, initPassInOrder, defaultPassInOrder, [](bool on) { Define::PassInOrder = on; });
    WireFlag(passInFixed, initPassInFixed, defaultPassInFixed, [](bool on) { Define::PassInFixed = on; });
}

void GameRuleTest::WireFloat(const engine::Ref<engine::InputField>& field, const engine::Ref<engine::Button>& reset,
                             float& value, float start) {
    if (engine::InputField* f = field.Get()) {
        f->SetTextWithoutNotify(FloatText(start));
        // The callback holds a reference, so value must outlive the subscription. ParseFloat's
        // result can be ignored: half-typed text such as "-" leaves the last good number in force.
        _subs->Add(f->onValueChanged.Subscribe([&value](const std::string& text) { ParseFloat(text, value); }));
    }
    if (engine::Button* b = reset.Get()) {
        _subs->Add(b->onClick.Subscribe([&value, start, field](const engine::Unit&) {
            // The value is set directly from the captured float because the quiet text change does
            // not run the handler above. This also avoids the rounding of FloatText.
            value = start;
            if (engine::InputField* f = field.Get()) f->SetTextWithoutNotify(FloatText(start));
        }));
    }
}

void GameRuleTest::WireFlag(const engine::Ref<engine::Toggle>& toggle, const engine::Ref<engine::Button>& reset,
                            bool start, std::function<void(bool)> write) {
    if (engine::Toggle* t = toggle.Get()) {
        t->SetIsOnWithoutNotify(start);
        _subs->Add(t->onValueChanged.Subscribe([write](const bool& on) { write(on); }));
    }
    if (engine::Button* b = reset.Get()) {
        // write and start are captured by copy, so the reset works without the toggle, and later
        // changes to the default fields do not affect it.
        _subs->Add(b->onClick.Subscribe([write, start, toggle](const engine::Unit&) {
            write(start);
            if (engine::Toggle* t = toggle.Get()) t->SetIsOnWithoutNotify(start);
        }));
    }
}

}  // namespace tavor
