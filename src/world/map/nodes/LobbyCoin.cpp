/*
 * Turns a tap into a coin request to the lobby world.
 */
#include "world/map/nodes/LobbyCoin.h"

#include "world/lobby/LobbyWorld.h"

namespace tavor {

void LobbyCoin::OnStart(LobbyWorld* world) {
    if (!button) button = GetComponent<engine::Button>();
    if (!button || !world) return;
    // id and coinValue are read at the tap, so Init may run later without a new subscription.
    button->onClick.Subscribe([this, world] { world->SendGetCoin(id, coinValue); }).AddTo(lifetime());
}

void LobbyCoin::Init(std::int32_t coinId, std::int32_t value) {
    id = coinId;
    coinValue = value;
}

void LobbyCoin::OnCopied(const engine::CopyMap& map) {
    button = Remap(map, button);
    effect_idle = Remap(map, effect_idle);
}

}  // namespace tavor
