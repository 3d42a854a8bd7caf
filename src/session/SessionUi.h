#pragma once
// What the game-server session and the user-level handlers show and ask of
// the screens: the input blocker, the loading indicator, the message and
// error boxes, and the restart of the game that ends a failed session or a
// service notice. `PopupSessionUi` implements it over the popup stack;
// `RecordingSessionUi` keeps what was asked, for tests and for hosts without
// screens.
//
// Threading and re-entrancy: main thread only. No call calls back before it
// returns: a box's close handler runs later, when the player (or a test)
// closes the box, at most once.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Error.h"
#include "assets/text/MsFileType.h"

namespace tavor {

// Popup depths: the default one, and above the tutorial.
inline constexpr int kPopupDepthDefault = 20;
inline constexpr int kPopupDepthOverTheTutorial = 55;

// How a box was closed.
enum class SessionBoxResult { NONE, OK, CANCEL, FORCE };

// A message box with a single OK button. A label is looked up in its message
// file; a file of `MS_FILE_TYPE::None` shows the label as the text itself. An
// empty title label is the default title ("Notice" of the common file).
struct SessionMessageBox {
    std::string titleLabel;
    MS_FILE_TYPE titleFile = MS_FILE_TYPE::Base_Common;
    std::string messageLabel;
    MS_FILE_TYPE messageFile = MS_FILE_TYPE::Base_Common;
    int depth = kPopupDepthDefault;

    // A box whose title and message are shown as given.
    static SessionMessageBox Literal(std::string title, std::string message, int depth);
};

class SessionUi {
public:
    using CloseHandler = std::function<void(SessionBoxResult)>;

    virtual ~SessionUi() = default;

    // The full-screen input blocker above the topmost popup.
    virtual void ShowBlocker() = 0;
    virtual void HideBlocker() = 0;
    virtual void HideIndicator() = 0;
    // An error box for `error` (its code and text), Ok style, dimmed.
    virtual void ShowErrorBox(const Error& error, int depth, CloseHandler onClose) = 0;
    // A message box, Ok style, dimmed, at the box's depth.
    virtual void ShowMessageBox(const SessionMessageBox& box, CloseHandler onClose) = 0;
    // Restarts the game from its first scene (every popup closed first).
    virtual void RestartGame() = 0;
};

// Records every call; boxes stay open until `Close` is called.
class RecordingSessionUi final : public SessionUi {
public:
    struct Box {
        bool error = false;         // an error box (else a message box)
        int code = 0;               // error boxes: the error's code
        std::string errorText;      // error boxes: the error's text
        SessionMessageBox message;  // message boxes
        int depth = 0;
        CloseHandler onClose;
        bool open = true;
    };

    void ShowBlocker() override;
    void HideBlocker() override;
    void HideIndicator() override { ++indicatorHides; }
    void ShowErrorBox(const Error& error, int depth, CloseHandler onClose) override;
    void ShowMessageBox(const SessionMessageBox& box, CloseHandler onClose) override;
    void RestartGame() override { ++restarts; }

    // Closes the box at `index` (of `boxes`) with `result`: runs its handler
    // once. False when there is no such open box.
    bool Close(std::size_t index, SessionBoxResult result);
    // Closes the oldest open box with OK or with CANCEL. False when none is
    // open.
    bool CloseFirst(bool withOk = true);
    // The open boxes, oldest first.
    std::vector<const Box*> OpenBoxes() const;

    bool blockerShown = false;
    int blockerShows = 0;
    int blockerHides = 0;
    int indicatorHides = 0;
    int restarts = 0;
    std::vector<Box> boxes;
};

}  // namespace tavor
