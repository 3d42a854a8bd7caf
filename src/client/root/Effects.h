#pragma once
// The effect manager as the client wires it:
// - the effect components bundles' templates carry are registered;
// - the "PuxEffectManager" template the login makes: the manager with its
//   pool parent and the built-in templates of the effects every mode
//   shows (the navigation bar's coin, diamond and mailbox effects), its
//   services over the root (client tables, main scene, game mode), the
//   login's tutorial table (the download tutorial lets the effect bundles
//   in), the bundle loader and the sound manager;
// - the system manager's effect reset (the game's restart) resets it;
// - once each main scene's pools are built, one log line:
//   "effects: <Scene> mode <MODE>, <n> pools (<p> particle, <a> animation,
//   <t> animator)".
//
// Main thread only.

#include <memory>

namespace tavor {

class CharacterEffects;
struct AuthenticationServices;
struct SystemServices;

namespace engine {
class Resources;
}

inline constexpr const char* kEffectManagerTemplate = "Prefabs/Common/PuxEffectManager";

// The effect components and the manager's template.
void RegisterEffectTemplates(engine::Resources& resources);
// The login makes the manager from the template.
void AddEffectLoginServices(AuthenticationServices& services);
void AddEffectResetStep(SystemServices& services);
// The models' action effects, played by whichever effect manager is live
// at the time (none: nothing shows).
std::shared_ptr<CharacterEffects> MakeCharacterEffects();

}  // namespace tavor
