#pragma once
// What the player sees when the game server refuses the game login: the
// banned-user screen for NOT_ALLOWED_USER (3000), the deactivated-account
// screen for USER_ALREADY_DEACTIVATED (1003), both dimmed at DEFAULT, and an
// error box above the tutorial layer for any other code. Each carries an
// error value of the code, and closing it restarts the game, whatever button
// closed it; a box the stack closed itself (FORCE: a restart or a scene
// change already under way) does not restart a second time.
//
// Threading: main thread only.
#include <optional>

#include "app/Error.h"

namespace tavor {

// The argument of the banned-user screen ("PopupUserBanned"); that popup
// reads it as its Args.
struct PopupUserBannedArgs {
    std::optional<tavor::Error> Error;
};

struct LoginRefusal {
    static constexpr const char* BannedPopupName = "PopupUserBanned";
    static constexpr const char* DeactivatedPopupName = "PopupDeactivatedHalvernAccount";

    static void OnLoginResultError(ErrorCode code);
};

}  // namespace tavor
