#include "tutorial/runner/TutorialSelectableUITrigger.h"

#include "app/master/TutorialTable.h"
#include "engine/GameObject.h"

namespace tavor {

void TutorialSelectableUITrigger::OnCopied(const engine::CopyMap& map) {
    selector = Remap(map, selector);
    disableObj = Remap(map, disableObj);
    enableObj = Remap(map, enableObj);
}

void TutorialSelectableUITrigger::Awake() {
    const auto key = static_cast<std::int32_t>(triggerTutorialEventKey);
    const bool cleared = _services.isClearTutorial && _services.isClearTutorial(key);
    _entry = _services.getTutorialInfo ? _services.getTutorialInfo(key) : nullptr;
    _watching = !cleared;
    SetInteractable(cleared);
}

void TutorialSelectableUITrigger::Update() {
    if (_watching && _entry && _entry->isClear) SetInteractable(true);
}

void TutorialSelectableUITrigger::SetInteractable(bool on) {
    if (on) _watching = false;
    if (engine::GameObject* o = disableObj.Get()) o->SetActive(!on);
    if (engine::GameObject* o = enableObj.Get()) o->SetActive(on);
    if (engine::Selectable* s = selector.Get()) s->interactable = on;
}

}  // namespace tavor
