#pragma once
// A map coin standing where a coin virus turned into a coin; a tap collects
// it through the lobby world. Pooled by the map view.
//
// Threading: main thread only.
#include <cstdint>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "foundation/containers/PoolableBase.h"

namespace tavor {

class LobbyWorld;

class LobbyCoin : public PoolableBase {
public:
    engine::Button* button = nullptr;
    engine::GameObject* effect_idle = nullptr;
    // Coin id, 1..31 (bit id - 1 of the collected mask).
    std::int32_t id = 0;
    std::int32_t coinValue = 0;

    void OnStart(LobbyWorld* world);
    void Init(std::int32_t coinId, std::int32_t value);

    std::int32_t ID() const { return id; }
    std::int32_t CoinValue() const { return coinValue; }

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

}  // namespace tavor
