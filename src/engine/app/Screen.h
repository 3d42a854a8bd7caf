#pragma once
// The device's screen: size in pixels, density, safe area and orientation.
// Tests and the host set it; the game reads it.
//
// Threading: main thread only. `Changed()` subscribers run inside the call
// that changed the screen, once per call, after every value of that call is
// in place.
//
// Safe area: the part of the screen clear of cut-outs, in pixels from the
// lower left corner. It is kept inside the screen: a safe area given partly
// outside is cut to the screen, one wholly outside (or not finite) becomes
// the whole screen. When only the size changes, a safe area that covered the
// whole old screen covers the whole new one; any other is cut to the new
// size.
#include "engine/tasks/Observable.h"
#include "engine/render/Rect.h"

namespace tavor::engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

struct ScreenState {
    int width = 720;
    int height = 1280;
    float dpi = 320.0f;
    Rect safeArea{0, 0, 720, 1280};
    ScreenOrientation orientation = ScreenOrientation::Portrait;

    bool operator==(const ScreenState&) const = default;
};

class Screen {
public:
    Screen() = default;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    int width() const { return _state.width; }
    int height() const { return _state.height; }
    float dpi() const { return _state.dpi; }
    Rect safeArea() const { return _state.safeArea; }
    ScreenOrientation orientation() const { return _state.orientation; }
    const ScreenState& state() const { return _state; }

    // All at once (a rotation changes several values); refused with an
    // error, changing nothing, when a size is below 1 or the density is not
    // a positive number. The safe area is kept inside as above.
    bool Set(const ScreenState& state);
    // Size only (see the file comment for the safe area).
    bool SetResolution(int width, int height);
    bool SetDpi(float dpi);
    bool SetSafeArea(Rect safeArea);
    bool SetOrientation(ScreenOrientation orientation);

    // The new state, after each call that changed something.
    Subject<ScreenState>& Changed() { return _changed; }

private:
    ScreenState _state;
    Subject<ScreenState> _changed;
};

}  // namespace tavor::engine
