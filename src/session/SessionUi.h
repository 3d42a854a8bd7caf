#pragma once
// What the game-server session shows and asks of the screens: the input
// blocker, the loading indicator, the message and error boxes, and the
// restart of the game that ends a failed session. The interface layer
// implements it over the popup stack; `RecordingSessionUi` keeps what was
// asked, for tests and for hosts without screens.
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

namespace tavor {

// How a box was closed.
enum class SessionBoxResult { NONE, OK, CANCEL, FORCE };

class SessionUi {
public:
    using CloseHandler = std::function<void(SessionBoxResult)>;

    // Depths of the boxes: the default popup depth, and above the tutorial.
    static constexpr int kDefaultDepth = 20;
    static constexpr int kOverTutorialDepth = 55;

    virtual ~SessionUi() = default;

    // The full-screen input blocker above the topmost popup: one on/off
    // switch, not a count.
    virtual void ShowBlocker() = 0;
    virtual void HideBlocker() = 0;
    virtual void HideIndicator() = 0;
    // An error box for `error` (its code and text), Ok style, dimmed.
    virtual void ShowErrorBox(const Error& error, int depth, CloseHandler onClose) = 0;
    // A message box whose title and message are shown as given, Ok style,
    // dimmed.
    virtual void ShowMessageBox(const std::string& title, const std::string& message, int depth,
                                CloseHandler onClose) = 0;
    // Restarts the game from its first scene.
    virtual void RestartGame() = 0;
};

// Records every call; boxes stay open until `Close` is called.
class RecordingSessionUi final : public SessionUi {
public:
    struct Box {
        bool error = false;  // an error box (else a message box)
        int code = 0;        // error boxes: the error's code
        std::string title;   // message boxes
        std::string message;
        int depth = 0;
        CloseHandler onClose;
        bool open = true;
    };

    void ShowBlocker() override;
    void HideBlocker() override;
    void HideIndicator() override { ++indicatorHides; }
    void ShowErrorBox(const Error& error, int depth, CloseHandler onClose) override;
    void ShowMessageBox(const std::string& title, const std::string& message, int depth,
                        CloseHandler onClose) override;
    void RestartGame() override { ++restarts; }

    // Closes the box at `index` (of `boxes`) with `result`: runs its handler
    // once. False when there is no such open box.
    bool Close(std::size_t index, SessionBoxResult result);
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
