#pragma once
// The root's loading-indicator store and what it needs of the indicator.
//
// The indicator itself is a screen widget of the interface layer; the root
// makes one from the global object's `indicator` template and drives it
// through `LoadingIndicator`, which that widget implements. `BasicIndicator`
// is a state-only one for hosts and tests without the interface layer.
//
// Main thread only. No call calls back.
#include <cstdint>
#include <vector>

#include "app/root/GlobalBase.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace tavor {

enum class INDICATOR_TYPE : std::int32_t { Blocker = 0, MINI = 1, FULL = 2 };

// The loading indicator as the root drives it.
class LoadingIndicator {
public:
    virtual ~LoadingIndicator() = default;
    // Shows the blocker, the small spinner or the full panel; the full panel
    // shows its progress (from 0) only with `showValue`.
    virtual void Show(INDICATOR_TYPE type, bool showValue) = 0;
    virtual void Hide() = 0;
    // Progress 0..1; only a FULL indicator shown with its value takes it.
    virtual void SetValue(float progress) = 0;
    virtual bool IsShow() const = 0;
};

// A recording form (tests): whether it shows and each form shown.
class RecordingIndicator final : public LoadingIndicator {
public:
    void Show(INDICATOR_TYPE type, bool) override {
        shown = true;
        last = type;
        shows.push_back(type);
    }
    void Hide() override { shown = false; }
    void SetValue(float) override {}
    bool IsShow() const override { return shown; }
    bool shown = false;
    INDICATOR_TYPE last = INDICATOR_TYPE::Blocker;
    std::vector<INDICATOR_TYPE> shows;
};

// Shown is its object's active flag; keeps the form and the progress.
class BasicIndicator final : public engine::Component, public LoadingIndicator {
public:
    void Show(INDICATOR_TYPE type, bool showValue) override;
    void Hide() override;
    void SetValue(float progress) override;
    bool IsShow() const override;

    INDICATOR_TYPE type() const { return _type; }
    bool showsValue() const { return _showValue; }
    float value() const { return _value; }

private:
    INDICATOR_TYPE _type = INDICATOR_TYPE::Blocker;
    bool _showValue = false;
    float _value = 0;
};

class GlobalIndicator final : public GlobalBase {
public:
    // With the scene-object switch on: makes the indicator from the global
    // object's template, keeps it across scene changes and hides it.
    void OnAwake(Global* global) override;

    // Each does nothing (IsShow: false) while there is no indicator.
    void Show(INDICATOR_TYPE type, bool showValue);
    void Hide();
    void SetValue(float progress);
    bool IsShow() const;

    // The indicator, or null.
    LoadingIndicator* indicator() const;

private:
    engine::Ref<engine::Component> _component;  // the one implementing LoadingIndicator
    LoadingIndicator* _indicator = nullptr;
};

}  // namespace tavor
