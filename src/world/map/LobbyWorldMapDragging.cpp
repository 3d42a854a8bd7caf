#include "world/map/LobbyWorldMapDragging.h"

namespace tavor {

void LobbyWorldMapDragging::OnDragStart() {}

bool LobbyWorldMapDragging::OnDragEvent(float /*dx*/) { return {}; }

void LobbyWorldMapDragging::OnDragEnd() {}

bool LobbyWorldMapDragging::OnDragMap(float /*dx*/) { return {}; }

float LobbyWorldMapDragging::GetEnableDragValue(float /*dx*/) { return {}; }

int LobbyWorldMapDragging::EnableNextChapterDrag() { return {}; }

bool LobbyWorldMapDragging::OnUpdate() { return {}; }

engine::Task LobbyWorldMapDragging::EventNextChapter(int /*direction*/, bool /*refreshMyPosButton*/,
                                                     bool /*forceCloseInputBlocker*/) {
    co_return;
}

engine::Task LobbyWorldMapDragging::DragToNext() { co_return; }

engine::Vector3 LobbyWorldMapDragging::GetFocusPos(engine::Transform* /*target*/) { return {}; }

void LobbyWorldMapDragging::SetFocus(engine::Transform* /*target*/) {}

}  // namespace tavor
