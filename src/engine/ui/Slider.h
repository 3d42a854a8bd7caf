#pragma once
// A value picked along a range.
//
// Threading: main thread only; onValueChanged subscribers run inside the call
// that changed the value.
#include "engine/tasks/Observable.h"
#include "engine/ui/Selectable.h"

namespace tavor::engine {

class Slider : public Selectable {
public:
    Slider() = default;
    // A copy starts with no subscribers.
    Slider(const Slider& other)
        : Selectable(other), _value(other._value), _minValue(other._minValue), _maxValue(other._maxValue) {}

    Subject<float> onValueChanged;

    float value() const { return _value; }
    float minValue() const { return _minValue; }
    float maxValue() const { return _maxValue; }
    // Clamped into [min, max]; non-finite values are ignored. Delivers
    // onValueChanged when the stored value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // Sets the range (swapped when given the wrong way round; non-finite
    // bounds ignored) and clamps the value into it, notifying on change.
    void SetRange(float minValue, float maxValue);
    // The value's place in the range, 0..1 (0 for an empty range).
    float normalizedValue() const;

private:
    float Clamp(float v) const;

    float _value = 0;
    float _minValue = 0;
    float _maxValue = 1;
};

}  // namespace tavor::engine
