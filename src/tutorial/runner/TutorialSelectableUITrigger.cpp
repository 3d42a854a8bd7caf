/*
 * Locks or unlocks one control according to whether its tutorial is cleared. Awake reads the
 * cleared state and the tutorial entry once and applies the first look; while the control is
 * locked, Update polls the entry's isClear flag. Both go through SetInteractable, which also ends
 * the polling when it unlocks.
 */
#include "tutorial/runner/TutorialSelectableUITrigger.h"

#include "app/master/TutorialTable.h"
#include "engine/GameObject.h"
#include "tutorial/engine/TutorialManager.h"

namespace tavor {

void TutorialSelectableUITrigger::OnCopied(const engine::CopyMap& map) {
    selector = Remap(map, selector);
    disableObj = Remap(map, disableObj);
    enableObj = Remap(map, enableObj);
}

void TutorialSelectableUITrigger::Awake() {
    const auto key = static_cast<std::int32_t>(triggerTutorialEventKey);
    const TutorialManager* manager = TutorialManager::GetInstance();
    bool cleared = false;
    if (_services.isClearTutorial) {
        cleared = _services.isClearTutorial(key);
    } else if (manager) {
        cleared = manager->IsClearTutorial(key);
    }
    if (_services.getTutorialInfo) {
        _entry = _services.getTutorialInfo(key);
    } else if (manager) {
        _entry = manager->GetTutorialInfo(key);
    }
    _watching = !cleared;
    SetInteractable(cleared);
}

void TutorialSelectableUITrigger::Update() {
    if (_watching && _entry && _entry->isClear) SetInteractable(true);
}

void TutorialSelectableUITrigger::SetInteractable(bool on) {
    // Locking leaves _watching as it is, so a later SetInteractable(false) does not restart the
    // polling.
    if (on) _watching = false;
    if (engine::GameObject* o = disableObj.Get()) o->SetActive(!on);
    if (engine::GameObject* o = enableObj.Get()) o->SetActive(on);
    if (engine::Selectable* s = selector.Get()) s->interactable = on;
}

}  // namespace tavor
