#include "world/lobby/NaviWorldList.h"

namespace tavor {

void NaviWorldList::OnStart(LobbyScene* /*scene*/) {}

bool NaviWorldList::IsOpen() const { return {}; }

bool NaviWorldList::IsClosing() const { return {}; }

void NaviWorldList::Close() {}

}  // namespace tavor
