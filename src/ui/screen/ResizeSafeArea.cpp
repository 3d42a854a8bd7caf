/*
 * Turns the cut-out's insets into a safe rectangle and shifts or anchors a layout rectangle
 * accordingly. Awake and RefreshSafeArea both make sure of the target and end in ApplyRule. The
 * static queries ask CutoutInfo afresh on each call, so a changed answer takes effect at the next
 * refresh.
 */
#include "ui/screen/ResizeSafeArea.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Transform.h"
#include "ui/screen/CutoutInfo.h"

namespace tavor {

bool ResizeSafeArea::IsNotchDevice() { return CutoutInfo().HasCutout(); }

// The limit is exclusive: a top inset of 100 is not long, 101 is. Without bounds the inset is 0.
bool ResizeSafeArea::HasLongNotchDevice() { return GetSafeArea().y > LongNotchTop; }

float ResizeSafeArea::AdjustPaddingValue(float value) {
    // On a long notch a padding of 50 becomes 70.
    return HasLongNotchDevice() ? value * LongNotchPaddingScale : value;
}

engine::Rect ResizeSafeArea::GetSafeArea() {
    const auto& screen = engine::Engine::Instance().screen();
    const auto w = static_cast<float>(screen.width());
    const auto h = static_cast<float>(screen.height());
    const auto bounds = CutoutInfo().GetCutoutBounds();
    // No answer from the platform: nothing is cut out, so all of it is safe.
    if (!bounds) return {0, 0, w, h};
    const engine::Rect& b = *bounds;
    // The bounds' width and height are the right and bottom insets. A 1080 x 2400 screen with 120
    // at the top and 40 at the bottom gives (0, 120, 1080, 2240).
    return {b.x, b.y, w - (b.x + b.width), h - (b.y + b.height)};
}

bool ResizeSafeArea::HasTopNotch() {
    const auto bounds = CutoutInfo().GetCutoutBounds();
    return bounds && bounds->y > 0;
}

bool ResizeSafeArea::HasBottomNotch() {
    const auto bounds = CutoutInfo().GetCutoutBounds();
    return bounds && bounds->height > 0;
}

void ResizeSafeArea::Awake() {
    targetTransform = RectTransform();
    if (!targetTransform) return;
    originPosision = transform().localPosition;
    ApplyRule();
}

void ResizeSafeArea::RefreshSafeArea() {
    // Looks again in case Awake found no rectangle.
    if (!targetTransform) targetTransform = RectTransform();
    if (!targetTransform) return;
    ApplyRule();
}

void ResizeSafeArea::ApplyRule() {
    engine::RectTransform& rt = *targetTransform;
    switch (rule) {
        case PaddingRule::Top:
            if (IsNotchDevice()) rt.anchoredPosition.y -= ModifiedPadding();
            break;
        case PaddingRule::Bottom: {
            if (!IsNotchDevice()) break;
            const auto screenHeight = static_cast<float>(engine::Engine::Instance().screen().height());
            // The difference is the top and bottom insets together; below one pixel the rectangle
            // stays where it is.
            if (std::fabs(screenHeight - GetSafeArea().height) >= 1.0f) rt.anchoredPosition.y += ModifiedPadding();
            break;
        }
        case PaddingRule::Anchors: {
            const auto& screen = engine::Engine::Instance().screen();
            const auto w = static_cast<float>(screen.width());
            const auto h = static_cast<float>(screen.height());
            const engine::Rect safe = GetSafeArea();
            // Anchors are fractions of the screen and are assigned, so repeating this rule does
            // not accumulate as the padding rules do.
            rt.anchorMin = {safe.x / w, safe.y / h};
            rt.anchorMax = {(safe.x + safe.width) / w, (safe.y + safe.height) / h};
            break;
        }
    }
}

}  // namespace tavor
