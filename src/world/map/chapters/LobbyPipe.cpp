/*
 * Keeps a gate pipe's dust effect off from the start and plays its creation clip on request;
 * without an animator, or for another type, the request does nothing.
 */
#include "world/map/chapters/LobbyPipe.h"

namespace tavor {

void LobbyPipe::OnStart(std::int32_t /*chapterNumber*/, LobbyWorld* /*world*/) { HideEffects(); }

void LobbyPipe::HideEffects() {
    if (effect_dust && effect_dust->activeSelf()) effect_dust->SetActive(false);
}

void LobbyPipe::PlayAnimation(AnimationType type) {
    if (type == AnimationType::Creation && animator) animator->Play("AN_WorldMap_Gate_Creation");
}

void LobbyPipe::OnCopied(const engine::CopyMap& map) {
    animator = Remap(map, animator);
    effect_dust = Remap(map, effect_dust);
    characterParent = Remap(map, characterParent);
}

}  // namespace tavor
