#include "world/map/LobbyPipe.h"

namespace tavor {

void LobbyPipe::OnStart(std::int32_t /*chapterNumber*/, LobbyWorld* /*world*/) {}

void LobbyPipe::HideEffects() {}

void LobbyPipe::PlayAnimation(AnimationType /*type*/) {}

}  // namespace tavor
