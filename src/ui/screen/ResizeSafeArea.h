#pragma once
// Keeps a layout rectangle clear of the display cut-out: moves it down
// (`Top`) or up (`Bottom`) by a padding, or sets its anchors to the safe area
// (`Anchors`). The rule is applied once when the component is created (Awake)
// and again on each `RefreshSafeArea` (offsets add up).
//
// The safe area is derived from the cut-out's insets (CutoutInfo.h). When
// the platform gives no insets the whole screen is safe.
//
// Threading: main thread only.
#include "engine/animation/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/Rect.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

class ResizeSafeArea : public MonoBehaviourUI {
public:
    enum class PaddingRule { Top = 0, Bottom = 1, Anchors = 2 };

    // The top inset above which a cut-out counts as long.
    static constexpr float LongNotchTop = 100.0f;
    static constexpr float LongNotchPaddingScale = 1.4f;

    ResizeSafeArea() = default;
    ResizeSafeArea(PaddingRule rule_, float padding_) : rule(rule_), padding(padding_) {}

    static bool IsNotchDevice();
    static bool HasLongNotchDevice();
    static float AdjustPaddingValue(float value);
    // Pixels from the screen's corner, as (left, top, width, height).
    static engine::Rect GetSafeArea();
    static bool HasTopNotch();
    static bool HasBottomNotch();

    float ModifiedPadding() const { return AdjustPaddingValue(padding); }
    void RefreshSafeArea();

    PaddingRule rule = PaddingRule::Top;
    float padding = 0.0f;
    engine::Ref<engine::RectTransform> targetTransform;
    bool Refresh = false;
    engine::Vector3 originPosision;

protected:
    void Awake() override;

private:
    void ApplyRule();
};

}  // namespace tavor
