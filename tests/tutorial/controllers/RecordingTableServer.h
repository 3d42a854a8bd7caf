#pragma once
// The tutorial table's door to the game server in the controllers' tests:
// each completion report in order; notices close at once.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "app/master/TutorialTable.h"

namespace tavor::test {

class RecordingTableServer final : public TutorialTableServices {
public:
    void CompleteTutorial(const std::vector<std::int32_t>& eventIds, bool) override { reports.push_back(eventIds); }
    void ShowNotice(std::string_view, std::string_view, std::function<void()> onClosed) override {
        if (onClosed) onClosed();
    }
    std::vector<std::vector<std::int32_t>> reports;
};

}  // namespace tavor::test
