#pragma once
// The gauge of targets cleared: a fill from 0 to 1 (the share of `_maxCount`
// no longer left) and marks along it, mark i shown while i is below
// (marks + 1) × fill truncated. With a maximum of 0 the gauge is empty.
// `PuxsGameLeftVirus` is the widget that holds one.
//
// Threading: main thread only.
#include <cstdint>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

class PuxsGameLeftVirusGauge : public MonoBehaviourUI {
public:
    PuxsGameLeftVirusGauge() = default;
    PuxsGameLeftVirusGauge(const PuxsGameLeftVirusGauge& other);

    // Resets, then takes `maxCount` when a stage is loaded (`stageLoaded`);
    // the fill stays 0 until the next left count.
    void OnInit(std::int32_t maxCount, bool stageLoaded = true);
    void ResetCount();
    void SetLeftCount(std::int32_t leftCount);
    // Ignored unless above 0.
    void SetMaxCount(std::int32_t maxCount);
    void SetScaleMark(float scale);

    std::int32_t MaxCount() const { return _maxCount; }
    std::int32_t LeftCount() const { return _leftCount; }
    // The fill shown (0 without a fill image).
    float Fill() const;
    // How many marks are shown.
    std::int32_t ShownMarks() const;

    engine::Ref<engine::Image> imgGauge;
    std::vector<engine::Ref<engine::GameObject>> scaleMarks;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    std::int32_t _maxCount = 0;
    std::int32_t _leftCount = 0;
};

class PuxsGameLeftVirus : public MonoBehaviourUI {
public:
    PuxsGameLeftVirus() = default;
    PuxsGameLeftVirus(const PuxsGameLeftVirus& other) : MonoBehaviourUI(other), leftVirusGauge(other.leftVirusGauge) {}

    void OnInit(std::int32_t maxCount, bool stageLoaded = true) {
        if (PuxsGameLeftVirusGauge* gauge = leftVirusGauge.Get()) gauge->OnInit(maxCount, stageLoaded);
    }
    PuxsGameLeftVirusGauge* Gauge() const { return leftVirusGauge.Get(); }

    engine::Ref<PuxsGameLeftVirusGauge> leftVirusGauge;

protected:
    void OnCopied(const engine::CopyMap& map) override { leftVirusGauge = Remap(map, leftVirusGauge); }
};

}  // namespace tavor
