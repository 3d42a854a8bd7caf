#include "world/map/LobbyCoin.h"

namespace tavor {

void LobbyCoin::OnStart(LobbyWorld* /*world*/) {}

void LobbyCoin::Init(std::int32_t /*coinId*/, std::int32_t /*value*/) {}

}  // namespace tavor
