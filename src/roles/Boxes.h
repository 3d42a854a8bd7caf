#pragma once
// The boxes a component opens on the popup stack: the error box of an error
// (its text, OK only) and the message box of a `PopupMsgBox::Args` (its
// title, message, buttons), each dimmed at the default depth. A close
// callback, when given, gets the box's result once the box closes (FORCE
// when the stack closed it).
//
// `NoBoxes()` opens nothing and answers each callback NONE at once;
// `RecordingBoxes` keeps each box opened and lets a test answer it, and
// writes each opening into a test's log when given one.
//
// Main thread only. A callback runs when its box closes, at most once; only
// `NoBoxes()` calls back inside the call.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Error.h"
#include "ui/popup/PopupTypes.h"
#include "ui/popup/msgbox/PopupMsgBox.h"

namespace tavor {

class Boxes {
public:
    using Closed = std::function<void(POPUP_RESULT_ID result)>;

    virtual ~Boxes() = default;

    virtual void OpenErrorBox(const Error& error, Closed onClosed) = 0;
    virtual void OpenMessageBox(const PopupMsgBox::Args& box, Closed onClosed) = 0;

    // A box nobody waits on.
    void OpenErrorBox(const Error& error) { OpenErrorBox(error, {}); }
    void OpenMessageBox(const PopupMsgBox::Args& box) { OpenMessageBox(box, {}); }
};

// Opens no box; a close callback gets NONE at once.
Boxes& NoBoxes();

class RecordingBoxes final : public Boxes {
public:
    struct Box {
        std::optional<Error> error;  // error boxes
        PopupMsgBox::Args message;   // message boxes
        Closed onClosed;
        bool open = true;
    };

    RecordingBoxes() = default;
    // Each opening also goes into `log`: "error <code>", "message <message>".
    explicit RecordingBoxes(std::vector<std::string>& log) : _log(&log) {}

    void OpenErrorBox(const Error& error, Closed onClosed) override;
    void OpenMessageBox(const PopupMsgBox::Args& box, Closed onClosed) override;
    using Boxes::OpenErrorBox;
    using Boxes::OpenMessageBox;

    // Closes box `index` with `result`, its callback once; false when there
    // is no such box or it is closed already.
    bool Answer(std::size_t index, POPUP_RESULT_ID result);
    // Closes the latest box still open.
    bool AnswerLast(POPUP_RESULT_ID result);
    std::size_t OpenCount() const;
    // The codes of the error boxes opened, in order.
    std::vector<int> ErrorCodes() const;

    std::vector<Box> opened;

private:
    std::vector<std::string>* _log = nullptr;
};

}  // namespace tavor
