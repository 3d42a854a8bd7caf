/*
 * Keeps the selected index and the option list together; player picks go through `Select` into
 * `SetValue`.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

namespace tavor::engine {

void Dropdown::ClearOptions() {
    _options.clear();
    _value = 0;
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    _options.insert(_options.end(), options.begin(), options.end());
}

std::string Dropdown::SelectedText() const {
    if (_value < 0 || static_cast<std::size_t>(_value) >= _options.size()) return {};
    return _options[static_cast<std::size_t>(_value)];
}

void Dropdown::SetValue(int value) {
    // With no options `last` is 0; with three, a value of 7 becomes 2.
    const int last = std::max(0, static_cast<int>(_options.size()) - 1);
    value = std::clamp(value, 0, last);
    if (value == _value) return;
    _value = value;
    onValueChanged.OnNext(_value);
}

bool Dropdown::Select(int index) {
    // Rejected here because `SetValue` would clamp a bad index; picking the current option returns
    // true without a notice.
    if (!IsInteractable() || index < 0 || static_cast<std::size_t>(index) >= _options.size()) return false;
    SetValue(index);
    return true;
}

}  // namespace tavor::engine
