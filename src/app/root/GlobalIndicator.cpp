/*
 * Makes the loading indicator from a template and forwards the root's calls to it. The awake hook
 * instantiates the template, finds the component that implements `LoadingIndicator` and hides it;
 * if a step fails, no indicator is kept and the forwarding calls do nothing. The state-only
 * indicator uses its object's active flag as its shown state.
 */
#include "app/root/GlobalIndicator.h"

#include <algorithm>

#include "app/root/Global.h"
#include "app/root/GlobalObject.h"
#include "engine/Engine.h"
#include "foundation/logging/CLog.h"

namespace tavor {

// ---- BasicIndicator ----

void BasicIndicator::Show(INDICATOR_TYPE type, bool showValue) {
    _type = type;
    // Only the full panel can show a value: MINI with `showValue` true still stores false, so
    // SetValue then leaves `_value` at 0.
    _showValue = type == INDICATOR_TYPE::FULL && showValue;
    _value = 0;
    gameObject().SetActive(true);
}

void BasicIndicator::Hide() { gameObject().SetActive(false); }

void BasicIndicator::SetValue(float progress) {
    if (_type == INDICATOR_TYPE::FULL && _showValue) _value = std::clamp(progress, 0.0f, 1.0f);
}

bool BasicIndicator::IsShow() const { return gameObject().activeSelf(); }

// ---- GlobalIndicator ----

void GlobalIndicator::OnAwake(Global* global) {
    GlobalBase::OnAwake(global);
    if (!Global::UseGameObejct) return;
    GlobalObject* object = Global::globalObject.Get();
    engine::GameObject* templ = object != nullptr ? object->indicator.Get() : nullptr;
    if (templ == nullptr) {
        CLog::ERR("the global object has no indicator template; the loading indicator is missing");
        return;
    }
    auto& engine = engine::Engine::Instance();
    engine::GameObject* instance = engine.Instantiate(*templ);
    if (instance == nullptr) return;
    engine.DontDestroyOnLoad(instance);
    // The interface is no engine component, so the cast is tried on each component and the first
    // match is kept.
    for (engine::Component* c : instance->components()) {
        if (auto* indicator = dynamic_cast<LoadingIndicator*>(c)) {
            _component = c;
            _indicator = indicator;
            break;
        }
    }
    if (_indicator == nullptr) {
        CLog::ERR("the indicator template carries no loading indicator");
        return;
    }
    _indicator->Hide();
}

// `_component` tells whether the widget still lives; the raw `_indicator` cannot, so it is handed
// out only while that reference holds.
LoadingIndicator* GlobalIndicator::indicator() const { return _component ? _indicator : nullptr; }

void GlobalIndicator::Show(INDICATOR_TYPE type, bool showValue) {
    if (LoadingIndicator* i = indicator()) i->Show(type, showValue);
}

void GlobalIndicator::Hide() {
    if (LoadingIndicator* i = indicator()) i->Hide();
}

void GlobalIndicator::SetValue(float progress) {
    if (LoadingIndicator* i = indicator()) i->SetValue(progress);
}

bool GlobalIndicator::IsShow() const {
    LoadingIndicator* i = indicator();
    return i != nullptr && i->IsShow();
}

}  // namespace tavor
