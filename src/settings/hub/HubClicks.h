#pragma once
// The button subscriptions of a settings page. A copy (a popup made from
// its template) starts with none: each page subscribes its own buttons.
#include <functional>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "engine/tasks/Lifetime.h"
#include "engine/ui/Button.h"

namespace tavor {

class HubClicks {
public:
    HubClicks() = default;
    HubClicks(const HubClicks&) {}
    HubClicks& operator=(const HubClicks&) {
        _list.clear();
        return *this;
    }

    // Runs `onClick` on each click of the button when it is there.
    void On(const engine::Ref<engine::Button>& button, std::function<void()> onClick) {
        if (engine::Button* b = button.Get()) _list.push_back(b->onClick.Subscribe(std::move(onClick)));
    }
    void Clear() { _list.clear(); }

private:
    std::vector<engine::Subscription> _list;
};

}  // namespace tavor
