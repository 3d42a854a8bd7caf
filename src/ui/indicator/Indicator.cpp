/*
 * Switches between three exclusive views and routes progress to the full-screen one. Show stores
 * the type and the value flag, and SetValue later checks both to decide whether progress may be
 * drawn. Visibility is the active state of the indicator's own object, which Show and Hide change
 * and IsShow reads.
 */
#include "ui/indicator/Indicator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "assets/sound/SoundManager.h"
#include "foundation/values/TextFormat.h"

namespace tavor {

namespace {

void MuteSound(bool mute) {
    if (SoundManager* sound = SoundManager::Inst()) sound->Mute(mute);
}

}  // namespace

// The copied references still name the source's objects until OnCopied passes them through the
// copy map.
Indicator::Indicator(const Indicator& other)
    : MonoBehaviourUI(other),
      LoadingIndicator(other),
      indicatorType(other.indicatorType),
      showLoadValue(other.showLoadValue),
      blocker(other.blocker),
      miniLoading(other.miniLoading),
      fullLoading(other.fullLoading),
      fullLoadingSlider(other.fullLoadingSlider),
      fullLoadingValue(other.fullLoadingValue) {}

void Indicator::OnCopied(const engine::CopyMap& map) {
    blocker = Remap(map, blocker.Get());
    miniLoading = Remap(map, miniLoading.Get());
    fullLoading = Remap(map, fullLoading.Get());
    fullLoadingSlider = Remap(map, fullLoadingSlider.Get());
    fullLoadingValue = Remap(map, fullLoadingValue.Get());
}

void Indicator::Show(INDICATOR_TYPE type, bool showValue) {
    indicatorType = type;
    showLoadValue = showValue;
    gameObject().SetActive(true);
    switch (type) {
        case INDICATOR_TYPE::FULL:
            SetObjectActive(blocker, false);
            SetObjectActive(miniLoading, false);
            SetObjectActive(fullLoading, true);
            if (fullLoadingSlider) SetObjectActive(&fullLoadingSlider->gameObject(), showValue);
            MuteSound(true);
            break;
        case INDICATOR_TYPE::MINI:
            SetObjectActive(blocker, false);
            SetObjectActive(miniLoading, true);
            SetObjectActive(fullLoading, false);
            break;
        default:
            SetObjectActive(blocker, true);
            SetObjectActive(miniLoading, false);
            SetObjectActive(fullLoading, false);
            break;
    }
    // Runs after both fields are stored, since SetValue tests them; a FULL view thus starts at
    // "0%" rather than at its last progress.
    if (showValue) SetValue(0.0f);
}

void Indicator::SetValue(float value) {
    if (!showLoadValue || indicatorType != INDICATOR_TYPE::FULL) return;
    if (fullLoadingSlider) fullLoadingSlider->SetValue(value);
    if (fullLoadingValue) {
        // Cuts instead of rounding, so 0.456 reads "45%"; NaN and infinity read "0%".
        double percent = std::isfinite(value) ? std::trunc(static_cast<double>(value) * 100.0) : 0.0;
        // Keeps the number inside the 64-bit range, as casting a larger double would be undefined.
        percent = std::clamp(percent, -1e15, 1e15);
        fullLoadingValue->text = FormatText("{0}%", static_cast<std::int64_t>(percent));
    }
}

void Indicator::Hide() {
    gameObject().SetActive(false);
    MuteSound(false);
}

bool Indicator::IsShow() const { return gameObject().activeSelf(); }

}  // namespace tavor
