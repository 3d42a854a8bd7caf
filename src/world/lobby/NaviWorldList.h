#pragma once
// The lobby's world list panel; here only its start, open state and close.
//
// Threading: main thread only.
#include "engine/Component.h"
#include "engine/GameObject.h"

namespace tavor {

class LobbyScene;

class NaviWorldList : public engine::Component {
public:
    engine::GameObject* root = nullptr;
    LobbyScene* lobbyScene = nullptr;

    void OnStart(LobbyScene* scene);
    // Shows the panel (the world-list button).
    void Open();
    bool IsOpen() const;
    bool IsClosing() const;
    void Close();

private:
    bool _isOpen = false;
    bool _isClosing = false;
};

}  // namespace tavor
