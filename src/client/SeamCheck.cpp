/*
 * Sorts the missing hooks of each checked component into expected and unexpected ones. Scene,
 * object and door checks all end in Report, which consults the expectations, so Expect has to run
 * before the checks it should affect.
 */
#include "client/SeamCheck.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Debug.h"

namespace tavor {

// A second call for the same hook replaces its reason.
void SeamCheck::Expect(const std::string& hook, std::string reason) { _expected[hook] = std::move(reason); }

void SeamCheck::Report(const RequiredHooks& hooks) {
    std::vector<std::string> missing;
    for (const std::string& hook : hooks.Missing()) {
        const std::string name = hooks.Component() + "." + hook;
        // An expected hook never enters `missing`, so it cannot cause the throw below.
        if (_expected.contains(name)) {
            _pending.insert(name);
            continue;
        }
        // Added before the repeat test, so under Stop a component already logged still throws when
        // checked again.
        missing.push_back(hook);
        // A long-lived piece is checked with every scene; it is reported once.
        if (std::find(_missing.begin(), _missing.end(), name) != _missing.end()) continue;
        _missing.push_back(name);
        engine::Debug::LogError("missing hook: " + name);
    }
    if (!missing.empty() && _policy == Policy::Stop) {
        throw MissingHookError(hooks.Component() + " is missing " + std::to_string(missing.size()) +
                               " required hook(s), the first " + missing.front());
    }
}

const std::string& SeamCheck::ReasonFor(const std::string& hook) const {
    // Static because a reference to it is returned for hooks without an expectation.
    static const std::string none;
    auto it = _expected.find(hook);
    return it != _expected.end() ? it->second : none;
}

std::vector<std::string> SeamCheck::UnmetExpectations() const {
    std::vector<std::string> unmet;
    for (const auto& [hook, reason] : _expected) {
        // Hooks enter _pending only through Report, so calling this before the checks lists every
        // expectation.
        if (!_pending.contains(hook)) unmet.push_back(hook);
    }
    return unmet;
}

void SeamCheck::CheckDoor(const std::string& component, const std::string& door, bool installed) {
    RequiredHooks hooks(component);
    hooks.NeedIf(door, installed);
    Report(hooks);
}

void SeamCheck::CheckObject(const engine::GameObject& object) {
    for (HookOwner* owner : object.GetComponentsInChildren<HookOwner>(true)) Check(*owner);
}

void SeamCheck::CheckScene(const engine::Scene& scene) {
    for (engine::GameObject* root : scene.GetRootGameObjects()) {
        if (root != nullptr) CheckObject(*root);
    }
}

}  // namespace tavor
