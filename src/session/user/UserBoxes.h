#pragma once
// The popups the user-level handlers open: a message box with labels from
// message files, the error box of a result code, and the restart of the game
// that some boxes lead to. The popup stack implements it; tests record.
//
// Threading: main thread only. `onClosed` runs once, when the player closes
// the box (never before the call returns).
#include <functional>
#include <string>

#include "Result.pb.h"
#include "assets/text/MsFileType.h"

namespace tavor {

// Popup depths.
inline constexpr int kPopupDepthDefault = 20;
inline constexpr int kPopupDepthOverTheTutorial = 55;

struct UserMessageBox {
    // An empty title label is the default title ("Notice" of the common file).
    std::string titleLabel;
    MS_FILE_TYPE titleFile = MS_FILE_TYPE::Base_Common;
    std::string messageLabel;
    MS_FILE_TYPE messageFile = MS_FILE_TYPE::Base_Common;
    int depth = kPopupDepthDefault;
    // The box has a single OK button; closing with it is `closedWithOk`.
};

class UserBoxes {
public:
    virtual ~UserBoxes() = default;
    // closedWithOk: the player pressed OK (not back or a forced close).
    virtual void ShowMessageBox(const UserMessageBox& box, std::function<void(bool closedWithOk)> onClosed) = 0;
    virtual void ShowErrorBox(com::ostrum::brisa::kvend::common::model::protocol::ErrorCode code, int depth,
                              std::function<void()> onClosed) = 0;
    virtual void RestartGame() = 0;
};

}  // namespace tavor
