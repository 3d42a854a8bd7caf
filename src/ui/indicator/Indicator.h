#pragma once
// The loading indicator behind the root's indicator store: a blocker, a
// small loading view and a full-screen view with an optional progress bar
// and percentage.
//
// FULL mutes all sound while it shows; MINI and Blocker leave sound as it
// is; Hide always turns sound back on. Progress reaches only a FULL
// indicator shown with its value: the bar takes the value and the text
// reads "{0}%" with value * 100 cut toward zero (0.999 reads "99%").
//
// Threading: main thread only.
#include "app/root/GlobalIndicator.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

class Indicator final : public MonoBehaviourUI, public LoadingIndicator {
public:
    Indicator() = default;
    Indicator(const Indicator& other);

    INDICATOR_TYPE indicatorType = INDICATOR_TYPE::Blocker;
    bool showLoadValue = false;
    engine::Ref<engine::GameObject> blocker;
    engine::Ref<engine::GameObject> miniLoading;
    engine::Ref<engine::GameObject> fullLoading;
    engine::Ref<engine::Slider> fullLoadingSlider;  // optional
    engine::Ref<engine::Text> fullLoadingValue;     // optional

    void Show(INDICATOR_TYPE type, bool showValue) override;
    void SetValue(float value) override;
    void Hide() override;
    bool IsShow() const override;

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

}  // namespace tavor
