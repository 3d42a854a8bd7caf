#pragma once
// The display cut-out (notch) as the phone's native helper reports it, and
// the helper's switch of the activity to full screen with the cut-out mode.
//
// Threading: main thread only; no call calls back.
//
// Bounds are insets from the screen's edges in pixels, packed as a Rect:
// x = left, y = top, width = right, height = bottom. A platform that cannot
// tell answers no bounds at all.
#include <memory>
#include <optional>

#include "engine/render/Rect.h"

namespace tavor {

class ICutoutInfo {
public:
    virtual ~ICutoutInfo() = default;
    virtual bool HasCutout() const = 0;
    // None when the helper answers nothing.
    virtual std::optional<engine::Rect> GetCutoutBounds() const = 0;
    // The device offers the display cut-out interface (whether or not the
    // screen has a cut-out).
    virtual bool HasDisplayCutoutInterface() const = 0;
    virtual void EnableFullScreen() = 0;
};

// Facts set by hand (tests, hosts without a phone). Starts with no cut-out,
// no bounds and no cut-out interface; counts the full-screen switches.
class FixedCutoutInfo final : public ICutoutInfo {
public:
    FixedCutoutInfo() = default;
    FixedCutoutInfo(bool hasCutout, std::optional<engine::Rect> bounds) : hasCutout(hasCutout), bounds(bounds) {}
    bool HasCutout() const override { return hasCutout; }
    std::optional<engine::Rect> GetCutoutBounds() const override { return bounds; }
    bool HasDisplayCutoutInterface() const override { return cutoutInterface; }
    void EnableFullScreen() override { ++fullScreenSwitches; }

    bool hasCutout = false;
    std::optional<engine::Rect> bounds;
    bool cutoutInterface = false;
    int fullScreenSwitches = 0;
};

// The process-wide helper: a FixedCutoutInfo without a cut-out unless a host
// or test installs another (nullptr restores that default).
ICutoutInfo& CutoutInfo();
void SetCutoutInfo(std::shared_ptr<ICutoutInfo> info);

}  // namespace tavor
