/*
 * Forwards each call to the character manager's single instance. The instance is looked up anew on
 * every call and never stored, so the adapter follows a manager that appears or goes away between
 * calls, and a call made without one has no effect.
 */
#include "stage/figures/CharacterFigureModels.h"

namespace tavor {

void ManagerFigureModels::SetInfoToMainModelController(Location location) {
    if (PuxCharacterManager* manager = PuxCharacterManager::GetInstance()) manager->SetInfoToMainModelController(location);
}

void ManagerFigureModels::ShowCharacter(ControllerType type, proto::CharacterCode code,
                                        proto::CharacterCostumeType costume, CharacterState state,
                                        bool forceSetState) {
    // The last argument is the parent; null leaves the model at the controller's own place.
    if (PuxCharacterManager* manager = PuxCharacterManager::GetInstance())
        manager->ShowCharacter(type, code, costume, state, forceSetState, nullptr);
}

void ManagerFigureModels::SetActiveModelController(bool active, ControllerType type) {
    if (PuxCharacterManager* manager = PuxCharacterManager::GetInstance()) manager->SetActiveModelController(active, type);
}

engine::Texture ManagerFigureModels::GetModelRenderTexture(ControllerType type) const {
    PuxCharacterManager* manager = PuxCharacterManager::GetInstance();
    // Without a manager the caller gets an empty texture, which CharacterFigure then assigns to
    // its picture.
    return manager ? manager->GetModelRenderTexture(type) : engine::Texture();
}

void ManagerFigureModels::SetMainModelState(CharacterState state) {
    PuxCharacterManager* manager = PuxCharacterManager::GetInstance();
    // Both the manager and its Main controller may be missing; either way the state change is
    // dropped.
    Pux3DModelController* main = manager ? manager->GetModelController(ControllerType::Main) : nullptr;
    if (main) main->SetState(state);
}

}  // namespace tavor
