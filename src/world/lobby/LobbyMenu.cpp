#include "world/lobby/LobbyMenu.h"

#include "world/lobby/LobbyWorld.h"

namespace tavor {

void LobbyMenu::OnStart(LobbyWorld* lobbyWorld) {
    world = lobbyWorld;
    for (engine::Button* button : {btnMyPosLeft, btnMyPosRight})
        if (button) button->onClick.Subscribe([this] { OnClickMyPos(); }).AddTo(lifetime());
    ShowMyPosButton(false, true);
}

void LobbyMenu::ShowMyPosButton(bool show, bool isLeftButton) {
    _shown = show;
    _left = isLeftButton;
    if (myPosButtonLeft) myPosButtonLeft->SetActive(show && isLeftButton);
    if (myPosButtonRight) myPosButtonRight->SetActive(show && !isLeftButton);
}

bool LobbyMenu::IsMyPosButtonShown() const { return _shown; }

bool LobbyMenu::IsMyPosButtonLeft() const { return _shown && _left; }

void LobbyMenu::OnClickMyPos() {
    if (world) world->ShowUserChapter();
}

}  // namespace tavor
