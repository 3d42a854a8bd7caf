#include "stage/widgets/GaugeAnimation.h"

#include <algorithm>
#include <utility>

namespace tavor {

namespace {
// The image's own clamp, so the fills kept here read what is shown.
float Clamp01(float value) { return value >= 0.0f ? std::min(value, 1.0f) : 0.0f; }
}  // namespace

void GaugeAnimation::SetBack(float value) {
    _back = Clamp01(value);
    if (engine::Image* back = imgBackGauge.Get()) back->SetFillAmount(_back);
}

void GaugeAnimation::SetFront(float value) {
    _front = Clamp01(value);
    if (engine::Image* front = imgFrontGauge.Get()) front->SetFillAmount(_front);
}

void GaugeAnimation::StopFill() {
    if (_coGaugeAnimation.valid()) StopTask(_coGaugeAnimation);
    _coGaugeAnimation = {};
}

void GaugeAnimation::InitGauge() {
    _isAnimEnd = true;
    SetBack(0.0f);
    SetFront(0.0f);
    StopFill();
}

void GaugeAnimation::PlayGaugeAnimation(float curValue, float goalValue, float waitTime,
                                        std::function<void()> action) {
    SetBack(goalValue);
    SetFront(curValue);
    if (curValue == goalValue) return;
    _isAnimEnd = false;
    StopFill();
    if (!isActiveAndEnabled()) {
        // No task can run on an inactive object: land at once rather than
        // leave IsAnimEnd false for good.
        Finish(action);
        return;
    }
    _coGaugeAnimation = StartTask(Fill(waitTime, std::move(action)));
}

void GaugeAnimation::Finish(const std::function<void()>& action) {
    SetFront(_back);
    _isAnimEnd = true;
    if (action) action();
}

engine::Task GaugeAnimation::Fill(float wait, std::function<void()> action) {
    if (wait > 0.0f) co_await engine::WaitForSeconds(wait);
    // Bounded: each pass grows the front by a step until it reaches 1.
    do {
        SetFront(_front + FillStep);
        co_await engine::WaitForSeconds(StepSeconds);
    } while (_front < 1.0f && _front < _back);
    _coGaugeAnimation = {};
    Finish(action);
}

void GaugeAnimation::UpdateGaugeValue(const proto::CharacterData& characterInfo, std::int32_t getExp) {
    (void)characterInfo;
    (void)getExp;
    SetBack(0.0f);
    SetFront(0.0f);
}

}  // namespace tavor
