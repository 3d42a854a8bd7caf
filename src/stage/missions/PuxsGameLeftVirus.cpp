/*
 * Turns a maximum and a left count into a fill and a number of visible marks. SetLeftCount does
 * the work, and SetMaxCount runs it again with the stored left count.
 */
#include "stage/missions/PuxsGameLeftVirus.h"

#include <algorithm>

namespace tavor {

PuxsGameLeftVirusGauge::PuxsGameLeftVirusGauge(const PuxsGameLeftVirusGauge& other)
    : MonoBehaviourUI(other), imgGauge(other.imgGauge), scaleMarks(other.scaleMarks) {}

void PuxsGameLeftVirusGauge::OnCopied(const engine::CopyMap& map) {
    imgGauge = Remap(map, imgGauge);
    RemapAll(map, scaleMarks);
}

void PuxsGameLeftVirusGauge::OnInit(std::int32_t maxCount, bool stageLoaded) {
    ResetCount();
    // The reset has just zeroed the maximum, so without a loaded stage the gauge stays empty until
    // SetMaxCount.
    if (stageLoaded) _maxCount = maxCount;
}

void PuxsGameLeftVirusGauge::ResetCount() {
    _maxCount = 0;
    _leftCount = 0;
    if (engine::Image* fill = imgGauge.Get()) fill->SetFillAmount(0.0f);
    SetScaleMark(0.0f);
}

void PuxsGameLeftVirusGauge::SetLeftCount(std::int32_t leftCount) {
    _leftCount = leftCount;
    float fill = 0.0f;
    if (_maxCount > 0) {
        // Maximum 8 with 2 left gives 6 / 8 = 0.75. More left than the maximum would go negative,
        // hence the clamp.
        fill = static_cast<float>(static_cast<double>(_maxCount - leftCount) / static_cast<double>(_maxCount));
        fill = std::clamp(fill, 0.0f, 1.0f);
    }
    if (engine::Image* image = imgGauge.Get()) image->SetFillAmount(fill);
    SetScaleMark(fill);
}

void PuxsGameLeftVirusGauge::SetMaxCount(std::int32_t maxCount) {
    if (maxCount <= 0) return;
    _maxCount = maxCount;
    // Going from 10 to 20 with 5 left moves the fill from 0.5 to 0.75.
    SetLeftCount(_leftCount);
}

void PuxsGameLeftVirusGauge::SetScaleMark(float scale) {
    const auto marks = static_cast<std::int32_t>(scaleMarks.size());
    // Three marks at fill 0.6 give 4 × 0.6 = 2.4, cut to 2: marks 0 and 1 show.
    const auto shown = static_cast<std::int32_t>(static_cast<float>(marks + 1) * scale);
    for (std::int32_t i = 0; i < marks; ++i) SetObjectActive(scaleMarks[static_cast<std::size_t>(i)], i < shown);
}

float PuxsGameLeftVirusGauge::Fill() const {
    const engine::Image* image = imgGauge.Get();
    return image ? image->fillAmount() : 0.0f;
}

std::int32_t PuxsGameLeftVirusGauge::ShownMarks() const {
    return static_cast<std::int32_t>(std::count_if(scaleMarks.begin(), scaleMarks.end(), [](const auto& mark) {
        const engine::GameObject* obj = mark.Get();
        return obj && obj->activeSelf();
    }));
}

}  // namespace tavor
