#pragma once
// Whether the game-server connection is up: one process-wide observable
// slot. The game-server facade sets it as its connection comes and goes;
// screens read and watch it. False until the facade says otherwise.
//
// Threading: main thread only; subscribers run inside the change.
#include "engine/tasks/Observable.h"

namespace tavor {

engine::ReactiveProperty<bool>& GameServerConnected();

}  // namespace tavor
