#include "client/SeamCheck.h"

#include "engine/Component.h"
#include "engine/Debug.h"

namespace tavor {

void SeamCheck::Report(const RequiredHooks& hooks) {
    if (hooks.Complete()) return;
    for (const std::string& hook : hooks.Missing()) {
        const std::string name = hooks.Component() + "." + hook;
        _missing.push_back(name);
        engine::Debug::LogError("missing hook: " + name);
    }
    if (_policy == Policy::Stop) {
        throw MissingHookError(hooks.Component() + " is missing " + std::to_string(hooks.Missing().size()) +
                               " required hook(s), the first " + hooks.Missing().front());
    }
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
