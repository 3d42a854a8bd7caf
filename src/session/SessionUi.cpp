/*
 * Builds message boxes from literal text, and keeps a record of screen calls in place of showing
 * anything. Each show call appends an entry to one list, and closing an entry only clears its open
 * flag, so indexes stay stable and list order is opening order.
 */
#include "session/SessionUi.h"

#include <utility>

namespace tavor {

SessionMessageBox SessionMessageBox::Literal(std::string title, std::string message, int depth) {
    SessionMessageBox box;
    box.titleLabel = std::move(title);
    // The field defaults to the common file, which would make the text a label to look up.
    box.titleFile = MS_FILE_TYPE::None;
    box.messageLabel = std::move(message);
    box.messageFile = MS_FILE_TYPE::None;
    box.depth = depth;
    return box;
}

void RecordingSessionUi::ShowBlocker() {
    // A flag, not a share count: two shows and one hide leave it false, with the counters at 2 and
    // 1.
    blockerShown = true;
    ++blockerShows;
}

void RecordingSessionUi::HideBlocker() {
    blockerShown = false;
    ++blockerHides;
}

void RecordingSessionUi::ShowErrorBox(const Error& error, int depth, CloseHandler onClose) {
    Box box;
    box.error = true;
    box.code = error.Code();
    box.errorText = error.Message();
    box.depth = depth;
    box.onClose = std::move(onClose);
    boxes.push_back(std::move(box));
}

void RecordingSessionUi::ShowMessageBox(const SessionMessageBox& message, CloseHandler onClose) {
    Box box;
    box.message = message;
    box.depth = message.depth;
    box.onClose = std::move(onClose);
    boxes.push_back(std::move(box));
}

bool RecordingSessionUi::Close(std::size_t index, SessionBoxResult result) {
    // A second close of the same box ends here, which keeps its handler to one run.
    if (index >= boxes.size() || !boxes[index].open) return false;
    // Cleared before the handler runs, so a handler that calls CloseFirst reaches the next open
    // box and not this one again.
    boxes[index].open = false;
    // The handler may open further boxes, which may move the vector.
    CloseHandler handler = std::move(boxes[index].onClose);
    if (handler) handler(result);
    return true;
}

bool RecordingSessionUi::CloseFirst(bool withOk) {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i].open) return Close(i, withOk ? SessionBoxResult::OK : SessionBoxResult::CANCEL);
    }
    return false;
}

std::vector<const RecordingSessionUi::Box*> RecordingSessionUi::OpenBoxes() const {
    std::vector<const Box*> open;
    for (const Box& box : boxes) {
        // The pointers lead into the vector itself, so a later show call may invalidate them.
        if (box.open) open.push_back(&box);
    }
    return open;
}

}  // namespace tavor
