#pragma once
// Records the boxes the user-level handlers open; a test closes them.
#include <functional>
#include <string>
#include <vector>

#include "session/user/UserBoxes.h"

namespace tavor::test {

class RecordingUserBoxes final : public UserBoxes {
public:
    struct Box {
        UserMessageBox message;  // for message boxes
        int errorCode = 0;       // for error boxes; 0 for message boxes
        int depth = 0;
        std::function<void(bool)> onClosed;
    };

    void ShowMessageBox(const UserMessageBox& box, std::function<void(bool closedWithOk)> onClosed) override {
        boxes.push_back({box, 0, box.depth, std::move(onClosed)});
    }
    void ShowErrorBox(com::ostrum::brisa::kvend::common::model::protocol::ErrorCode code, int depth,
                      std::function<void()> onClosed) override {
        boxes.push_back({{}, static_cast<int>(code), depth, [done = std::move(onClosed)](bool) {
                             if (done) done();
                         }});
    }
    void RestartGame() override { ++restarts; }

    // Closes the oldest open box.
    void CloseFirst(bool withOk = true) {
        Box box = std::move(boxes.front());
        boxes.erase(boxes.begin());
        if (box.onClosed) box.onClosed(withOk);
    }

    std::vector<Box> boxes;
    int restarts = 0;
};

}  // namespace tavor::test
