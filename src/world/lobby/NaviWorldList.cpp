#include "world/lobby/NaviWorldList.h"

namespace tavor {

void NaviWorldList::OnStart(LobbyScene* scene) {
    lobbyScene = scene;
    _isOpen = false;
    _isClosing = false;
    if (root) root->SetActive(false);
}

void NaviWorldList::Open() {
    _isOpen = true;
    _isClosing = false;
    if (root) root->SetActive(true);
}

bool NaviWorldList::IsOpen() const { return _isOpen; }

bool NaviWorldList::IsClosing() const { return _isClosing; }

void NaviWorldList::Close() {
    if (!_isOpen) return;
    _isOpen = false;
    _isClosing = false;
    if (root) root->SetActive(false);
}

}  // namespace tavor
