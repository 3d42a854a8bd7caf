#include "world/lobby/LobbyScene.h"

namespace tavor {

engine::Task LobbyScene::CoStart() { co_return; }

void LobbyScene::EventPrevKey() {}

void LobbyScene::BlockInput(bool /*value*/, bool /*force*/) {}

void LobbyScene::Start() {}

}  // namespace tavor
