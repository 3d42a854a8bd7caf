#pragma once
// The lobby's side menu; here only the my-position button that brings the
// map back to the player's chapter.
//
// Threading: main thread only.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"

namespace tavor {

class LobbyWorld;

class LobbyMenu : public engine::Component {
public:
    // The my-position button pointing left and the one pointing right.
    engine::GameObject* myPosButtonLeft = nullptr;
    engine::GameObject* myPosButtonRight = nullptr;
    engine::Button* btnMyPosLeft = nullptr;
    engine::Button* btnMyPosRight = nullptr;
    LobbyWorld* world = nullptr;

    void OnStart(LobbyWorld* lobbyWorld);
    // Shows one of the two buttons (left when `isLeftButton`) or hides both.
    void ShowMyPosButton(bool show, bool isLeftButton);
    bool IsMyPosButtonShown() const;
    bool IsMyPosButtonLeft() const;
    // A tap on either button: the player's chapter.
    void OnClickMyPos();

private:
    bool _shown = false;
    bool _left = false;
};

}  // namespace tavor
