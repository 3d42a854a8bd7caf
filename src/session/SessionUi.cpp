#include "session/SessionUi.h"

#include <utility>

namespace tavor {

void RecordingSessionUi::ShowBlocker() {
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
    box.message = error.Message();
    box.depth = depth;
    box.onClose = std::move(onClose);
    boxes.push_back(std::move(box));
}

void RecordingSessionUi::ShowMessageBox(const std::string& title, const std::string& message, int depth,
                                        CloseHandler onClose) {
    Box box;
    box.title = title;
    box.message = message;
    box.depth = depth;
    box.onClose = std::move(onClose);
    boxes.push_back(std::move(box));
}

bool RecordingSessionUi::Close(std::size_t index, SessionBoxResult result) {
    if (index >= boxes.size() || !boxes[index].open) return false;
    boxes[index].open = false;
    // The handler may open further boxes, which may move the vector.
    CloseHandler handler = std::move(boxes[index].onClose);
    if (handler) handler(result);
    return true;
}

std::vector<const RecordingSessionUi::Box*> RecordingSessionUi::OpenBoxes() const {
    std::vector<const Box*> open;
    for (const Box& box : boxes) {
        if (box.open) open.push_back(&box);
    }
    return open;
}

}  // namespace tavor
