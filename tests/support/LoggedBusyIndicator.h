#pragma once
// A busy indicator that writes each change into a log the test shares with
// its other hooks, so the order of the spinner against them can be asserted:
// "indicator on" for the small spinner, "indicator form <n>" for another
// form, "indicator off".
#include <string>
#include <vector>

#include "roles/BusyIndicator.h"

namespace tavor::test {

class LoggedBusyIndicator final : public BusyIndicator {
public:
    explicit LoggedBusyIndicator(std::vector<std::string>& log) : _log(log) {}

    void Show(INDICATOR_TYPE type) override {
        _shown = true;
        _log.push_back(type == INDICATOR_TYPE::MINI ? "indicator on"
                                                    : "indicator form " + std::to_string(static_cast<int>(type)));
    }
    void Hide() override {
        _shown = false;
        _log.push_back("indicator off");
    }
    bool IsShown() const override { return _shown; }

private:
    std::vector<std::string>& _log;
    bool _shown = false;
};

}  // namespace tavor::test
