#pragma once
// What the asset layer needs of the interface when a bundle fails: the
// global loading indicator, the restart box (an error box over the tutorial,
// depth 55, dimmed, whose closing restarts the game) and the game restart.
// The popup stack implements it; RecordingAssetBundleErrorUi records the
// calls for tests and for hosts without an interface.
//
// Threading: main thread only. `OpenErrorBox` never calls back before it
// returns; `onClosed` runs once, on the main thread, when the box closes
// with whatever result.
#include <functional>
#include <vector>

#include "app/Error.h"

namespace tavor {

// POPUP_DEPTH.OVER_THE_TUTORIAL
inline constexpr int kRestartBoxDepth = 55;

struct RestartBoxRequest {
    Error error;
    bool dimmed = true;
    int depth = kRestartBoxDepth;
};

class IAssetBundleErrorUi {
public:
    virtual ~IAssetBundleErrorUi() = default;
    virtual bool IsIndicatorShown() const = 0;
    virtual void HideIndicator() = 0;
    virtual void OpenErrorBox(RestartBoxRequest request, std::function<void()> onClosed) = 0;
    // Closes every popup and goes back to the login scene.
    virtual void RestartGame() = 0;
};

class RecordingAssetBundleErrorUi final : public IAssetBundleErrorUi {
public:
    bool IsIndicatorShown() const override { return indicatorShown; }
    void HideIndicator() override {
        indicatorShown = false;
        ++indicatorHides;
    }
    void OpenErrorBox(RestartBoxRequest request, std::function<void()> onClosed) override;
    void RestartGame() override { ++restarts; }

    // Closes the oldest box still open (its onClosed runs); false when none is open.
    bool CloseBox();
    std::size_t OpenBoxCount() const { return _open.size(); }

    bool indicatorShown = false;
    int indicatorHides = 0;
    int restarts = 0;
    // Every box opened, in order.
    std::vector<RestartBoxRequest> boxes;

private:
    std::vector<std::function<void()>> _open;
};

}  // namespace tavor
