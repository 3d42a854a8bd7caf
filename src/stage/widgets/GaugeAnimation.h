#pragma once
// A two-layer fill gauge: the back layer shows the target at once and the
// front layer grows up to it in steps of 0.01 every 0.01 s (at least a
// frame each, scaled time).
//
// `IsAnimEnd` is false only while a fill task is pending. Both images may be
// left unset; the fill is then followed without being shown.
//
// Threading: main thread only; the fill is a task of the component, and the
// end action runs inside the engine's task pass.
#include <functional>

#include "User.pb.h"
#include "rules/RulesProto.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskRunner.h"
#include "engine/ui/Image.h"

namespace tavor {

class GaugeAnimation : public engine::Component {
public:
    GaugeAnimation() = default;
    // A copy takes the images and fills, not the original's fill task.
    GaugeAnimation(const GaugeAnimation& other)
        : engine::Component(other),
          imgBackGauge(other.imgBackGauge),
          imgFrontGauge(other.imgFrontGauge),
          _back(other._back),
          _front(other._front) {}
    static constexpr float FillStep = 0.01f;
    static constexpr double StepSeconds = 0.01;

    bool IsAnimEnd() const { return _isAnimEnd; }
    void InitGauge();
    // Nothing more than the two fills (no action, no change of IsAnimEnd)
    // when curValue equals goalValue.
    void PlayGaugeAnimation(float curValue, float goalValue, float waitTime, std::function<void()> action = {});
    // The level table offers no gauge values yet, so the gauge shows empty.
    void UpdateGaugeValue(const proto::CharacterData& characterInfo, std::int32_t getExp);

    float BackFill() const { return _back; }
    float FrontFill() const { return _front; }

    engine::Ref<engine::Image> imgBackGauge;
    engine::Ref<engine::Image> imgFrontGauge;
    engine::TaskHandle _coGaugeAnimation;
    bool _isAnimEnd = true;

protected:
    void OnCopied(const engine::CopyMap& map) override {
        imgBackGauge = Remap(map, imgBackGauge);
        imgFrontGauge = Remap(map, imgFrontGauge);
    }

private:
    void SetBack(float value);
    void SetFront(float value);
    void StopFill();
    void Finish(const std::function<void()>& action);
    engine::Task Fill(float wait, std::function<void()> action);

    float _back = 0.0f;
    float _front = 0.0f;
};

}  // namespace tavor
