#pragma once
// The 3D characters in the running client: the bundle components of the
// character models, the model pool on the root's global object (its
// CharacterPool), and the "PuxCharacterManager" template the login makes
// (three model controllers, two cameras, the placements of
// "Table/CharacterModelPlacement" when that text is there).
//
// After each lobby start the pool logs "characters: N models of {member}
// ready" (the free models of the equipped doctor).
//
// Threading: main thread only.
#include <memory>

#include "engine/Resources.h"
#include "skills/characters/CharacterEffects.h"
#include "skills/characters/Pux3DModelController.h"

namespace tavor {

class Global;
struct AuthenticationServices;

// The bundle component builders, the manager's template and the card template.
void RegisterCharacterTemplates(engine::Resources& resources);
// The pool on the root's global object; nothing without that object.
void StartCharacterPool(Global& root);
// The login makes the character manager and clears it on a new login.
void AddCharacterLoginServices(AuthenticationServices& login);
// The effect manager's side of the models' action effects (none: the
// models play none). The controllers reach whichever is set at the time.
void SetCharacterEffects(std::shared_ptr<CharacterEffects> effects);
// What a model controller made outside the manager's templates needs: the
// pool, the mini indicator, costumes, settings and effects.
Pux3DModelController::Services CharacterModelServices();

}  // namespace tavor
