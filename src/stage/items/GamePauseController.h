#pragma once
// Pauses a running play while a message box, an error box, the pause menu,
// the shop or the item-use popup is over it. A popup counts only by its own
// class name (a class derived from one of the five does not).
//
// - Shown during Play: `GamePause` {true} goes to the server one-way and the
//   play state becomes Pause.
// - Closed, with no popup of the five kinds still active or loading:
//   `GamePause` {false} goes out and the state returns to Play when it is
//   Pause. The resume goes out only while a pause this controller sent is
//   outstanding, so a box raised and closed outside Play sends nothing
//   (the server never sees a resume without its pause). The item-use popup
//   sends its own pause and enters ActiveItem when it shows; its close owes
//   the resume all the same.
//
// Threading: main thread only. The controller listens to the popup stack
// from Start until it is destroyed; the stack's events run inside its
// calls and tasks.
#include <array>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/tasks/Lifetime.h"
#include "foundation/RequiredHooks.h"

namespace tavor {

class GameServerRequests;
class GlobalPlayInfo;
class PopupBase;
class PopupManager;

class GamePauseController : public engine::Component, public HookOwner {
public:
    struct Services {
        GlobalPlayInfo* playInfo = nullptr;
        // GamePause, one-way.
        GameServerRequests* server = nullptr;
        // The popup stack whose events it follows; the scene's singleton
        // when unset.
        PopupManager* stack = nullptr;

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("playInfo", playInfo).Need("server", server);
        }
    };

    static constexpr std::array<std::string_view, 5> pausePopups{
        "PopupMsgBox", "PopupMsgErrorBox", "PopupPauseMenu", "PopupShop", "PopupActiveItemScene"};

    void SetServices(Services services) { _services = services; }
    std::string HookOwnerName() const override { return "GamePauseController"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    static bool IsPausePopup(std::string_view popupName);
    // A pause sent by this controller waits for its resume.
    bool PauseOutstanding() const { return _pauseOutstanding; }

protected:
    void Start() override;
    void OnDestroy() override { _listening.End(); }

private:
    void OnShow(PopupBase* popup);
    void OnClose(PopupBase* popup);
    bool AnyPausePopupLeft(const PopupManager& stack) const;
    void SendPause(bool isPause);
    PopupManager* Stack() const;

    Services _services;
    engine::Lifetime _listening;
    bool _pauseOutstanding = false;
};

}  // namespace tavor
