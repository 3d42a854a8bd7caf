/*
 * Both tasks finish without waiting, and PlayAnimation ignores the clip name it gets.
 */
#include "world/map/LobbyCastle.h"

namespace tavor {

engine::Task LobbyCastle::OnStart(bool /*newClear*/, proto::CharacterCode /*characterCode*/) { co_return; }

engine::Task LobbyCastle::OnActivated() { co_return; }

void LobbyCastle::PlayAnimation(std::string_view /*clipName*/) {}

}  // namespace tavor
