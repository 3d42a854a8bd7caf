#pragma once
// The loading indicator as a component drives it: shown in one of its forms
// (the blocker, the small spinner, the full panel), hidden, and whether it
// shows. One indicator serves the whole client.
//
// `NoBusyIndicator()` is the choice of a component that shows none;
// `RecordingBusyIndicator` keeps each form shown, for tests.
//
// Main thread only. No call calls back.
#include <vector>

#include "app/root/GlobalIndicator.h"

namespace tavor {

class BusyIndicator {
public:
    virtual ~BusyIndicator() = default;

    virtual void Show(INDICATOR_TYPE type) = 0;
    virtual void Hide() = 0;
    virtual bool IsShown() const = 0;

    // The small spinner on, or the indicator off.
    void Mini(bool on) {
        if (on) {
            Show(INDICATOR_TYPE::MINI);
        } else {
            Hide();
        }
    }
};

// Shows nothing and never shows.
BusyIndicator& NoBusyIndicator();

class RecordingBusyIndicator final : public BusyIndicator {
public:
    void Show(INDICATOR_TYPE type) override {
        shown = true;
        shows.push_back(type);
        turns.push_back(true);
    }
    void Hide() override {
        shown = false;
        ++hides;
        turns.push_back(false);
    }
    bool IsShown() const override { return shown; }

    bool shown = false;
    std::vector<INDICATOR_TYPE> shows;
    int hides = 0;
    // Each show (true) and hide (false), in order.
    std::vector<bool> turns;
};

}  // namespace tavor
