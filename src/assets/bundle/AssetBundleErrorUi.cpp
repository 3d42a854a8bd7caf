/*
 * Records each requested error box and queues its callback until CloseBox plays the player's part.
 */
#include "assets/bundle/AssetBundleErrorUi.h"

#include <utility>

namespace tavor {

void RecordingAssetBundleErrorUi::OpenErrorBox(RestartBoxRequest request, std::function<void()> onClosed) {
    boxes.push_back(std::move(request));
    _open.push_back(std::move(onClosed));
}

bool RecordingAssetBundleErrorUi::CloseBox() {
    if (_open.empty()) return false;
    auto onClosed = std::move(_open.front());
    // Removed before the callback runs, so the callback may itself open or close boxes.
    _open.erase(_open.begin());
    if (onClosed) onClosed();
    return true;
}

}  // namespace tavor
