#pragma once
// The asset layer's door to the interface (AssetBundleErrorUi.h) served by
// the popup stack: the root's loading indicator, the restart box as an
// error box, and the game restart.
//
// Threading: main thread only; `onClosed` runs when the box's opening
// sequence sees it closed, with whatever result.
#include <functional>

#include "assets/bundle/AssetBundleErrorUi.h"

namespace tavor {

class PopupAssetBundleErrorUi final : public IAssetBundleErrorUi {
public:
    bool IsIndicatorShown() const override;
    void HideIndicator() override;
    void OpenErrorBox(RestartBoxRequest request, std::function<void()> onClosed) override;
    void RestartGame() override;
};

}  // namespace tavor
