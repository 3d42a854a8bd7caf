#pragma once
// A drop-down list: its option texts and the selected index (0 while there
// are none), with a change stream.
//
// Threading: main thread only; subscribers run inside the call that changed
// the selection.
#include <string>
#include <vector>

#include "engine/tasks/Observable.h"
#include "engine/ui/Selectable.h"

namespace tavor::engine {

class Dropdown : public Selectable {
public:
    Dropdown() = default;
    // A copy starts with no subscribers.
    Dropdown(const Dropdown& other) : Selectable(other), _options(other._options), _value(other._value) {}

    Subject<int> onValueChanged;

    const std::vector<std::string>& options() const { return _options; }
    // Clears the options; the selection goes back to 0 without notice.
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& options);

    int value() const { return _value; }
    // The selected option's text; empty while there are no options.
    std::string SelectedText() const;
    // Clamped to the options; delivers onValueChanged when it changes.
    void SetValue(int value);
    // A player picks option `index`: only an existing one, when
    // `IsInteractable()`; returns whether it did.
    bool Select(int index);

private:
    std::vector<std::string> _options;
    int _value = 0;
};

}  // namespace tavor::engine
