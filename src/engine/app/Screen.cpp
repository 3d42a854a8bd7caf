/*
 * Each single-value setter copies the current state, changes its part and passes the copy to Set,
 * the one place that validates, fits the safe area, stores and notifies. A refused or unchanged
 * state therefore never reaches subscribers.
 */
#include "engine/app/Screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Debug.h"

namespace tavor::engine {

namespace {

Rect FullScreen(int width, int height) { return Rect(0, 0, static_cast<float>(width), static_cast<float>(height)); }

// `area` cut to the screen; the whole screen when nothing of it is left.
Rect FitSafeArea(Rect area, int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const bool finite = std::isfinite(area.x) && std::isfinite(area.y) && std::isfinite(area.width) &&
                        std::isfinite(area.height);
    if (!finite) return FullScreen(width, height);
    // Both edges are clamped, not the width: on a 720-wide screen, x = -50 with width 800 gives
    // edges 0 and 720.
    const float x0 = std::clamp(area.x, 0.0f, w), x1 = std::clamp(area.x + area.width, 0.0f, w);
    const float y0 = std::clamp(area.y, 0.0f, h), y1 = std::clamp(area.y + area.height, 0.0f, h);
    // This also catches a negative width or height, whose far edge lies before the near one.
    if (x1 <= x0 || y1 <= y0) return FullScreen(width, height);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

bool Screen::Set(const ScreenState& state) {
    // Written as `!(dpi > 0)` because NaN fails every ordered comparison and is refused this way
    // too.
    if (state.width < 1 || state.height < 1 || !(state.dpi > 0.0f) || !std::isfinite(state.dpi)) {
        Debug::LogError("Screen: refused " + std::to_string(state.width) + " x " + std::to_string(state.height) +
                        " at " + std::to_string(state.dpi) + " dpi");
        return false;
    }
    ScreenState next = state;
    next.safeArea = FitSafeArea(state.safeArea, state.width, state.height);
    // Compared after fitting, so an area that is cut back to the current one counts as no change:
    // success, but no event.
    if (next == _state) return true;
    _state = next;
    _changed.OnNext(_state);
    return true;
}

bool Screen::SetResolution(int width, int height) {
    ScreenState next = _state;
    next.width = width;
    next.height = height;
    // Without this, growing from 720 x 1280 to 1080 x 1920 would keep the old 720 x 1280 area,
    // since it still fits.
    if (_state.safeArea == FullScreen(_state.width, _state.height)) next.safeArea = FullScreen(width, height);
    return Set(next);
}

bool Screen::SetDpi(float dpi) {
    ScreenState next = _state;
    next.dpi = dpi;
    return Set(next);
}

bool Screen::SetSafeArea(Rect safeArea) {
    ScreenState next = _state;
    next.safeArea = safeArea;
    return Set(next);
}

bool Screen::SetOrientation(ScreenOrientation orientation) {
    ScreenState next = _state;
    next.orientation = orientation;
    return Set(next);
}

}  // namespace tavor::engine
