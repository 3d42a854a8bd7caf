/*
 * Holds a value inside a range and notifies when clamping or setting moves it.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tavor::engine {

// `std::clamp` needs min <= max, which the swap in `SetRange` keeps true.
float Slider::Clamp(float v) const { return std::clamp(v, _minValue, _maxValue); }

void Slider::SetValue(float value) {
    if (!std::isfinite(value)) return;
    const float v = Clamp(value);
    if (v == _value) return;
    _value = v;
    onValueChanged.OnNext(v);
}

void Slider::SetValueWithoutNotify(float value) {
    if (std::isfinite(value)) _value = Clamp(value);
}

void Slider::SetRange(float minValue, float maxValue) {
    if (!std::isfinite(minValue) || !std::isfinite(maxValue)) return;
    if (minValue > maxValue) std::swap(minValue, maxValue);
    _minValue = minValue;
    _maxValue = maxValue;
    // Narrowing 0..10 to 0..5 turns a value of 8 into 5 and notifies.
    SetValue(_value);
}

float Slider::normalizedValue() const {
    const float span = _maxValue - _minValue;
    return span > 0 ? (_value - _minValue) / span : 0.0f;
}

}  // namespace tavor::engine
