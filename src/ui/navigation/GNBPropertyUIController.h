#pragma once
// The coin and diamond counters of the navigation bar. A counter does not
// mirror the wallet: screens change the wallet first and move the counter
// themselves, at once or held back for the gain animation
// (`PlayGainingDrama`), which lands on the wallet value.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"

namespace tavor {

class GNBPropertyUIControllerBase : public engine::Component {
public:
    void Init();
    void RefreshDisplayedText();
    void SetValue(std::int32_t value) { SetDisplayedValue(value, false); }
    // Immediate: shown at once; otherwise kept for the next gain animation.
    void AddValue(std::int32_t value, bool immediate);
    // Shows the held gains (or the wallet value when they do not add up to
    // it), with the effect when the number rises.
    void PlayGainingDrama();

    virtual std::int32_t GetPropertyValue() const = 0;
    virtual void ShowEffect() {}

    engine::Ref<engine::Text> _propertyText;
    std::int32_t _displayedValue = 0;
    bool IsInitialized = false;
    std::int32_t _gainValueForDrama = 0;

protected:
    void SetDisplayedValue(std::int32_t value, bool isShowDrama);
    void SetPropertyText(std::int32_t value);
};

// The wallet value and the gain effect of one counter, given by the bar.
class GNBWalletCounter : public GNBPropertyUIControllerBase {
public:
    std::function<std::int32_t()> walletValue;
    std::function<void()> gainEffect;

    std::int32_t GetPropertyValue() const override { return walletValue ? walletValue() : 0; }
    void ShowEffect() override {
        if (gainEffect) gainEffect();
    }
};

// The player's coins; the coin-get particle at the bar's coin anchor.
class GNBCoinDisplayController : public GNBWalletCounter {};
// The player's diamonds (total); the diamond-get particle at its anchor.
class GNBDiamondDisplayController : public GNBWalletCounter {};

}  // namespace tavor
