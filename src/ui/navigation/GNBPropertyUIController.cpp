/*
 * Keeps the shown number apart from the wallet. Init takes the wallet value once; later changes go
 * through SetDisplayedValue, except held gains, which wait in _gainValueForDrama.
 */
#include "ui/navigation/GNBPropertyUIController.h"

#include "assets/text/NumberExtensions.h"

namespace tavor {

void GNBPropertyUIControllerBase::Init() {
    _displayedValue = GetPropertyValue();
    IsInitialized = true;
}

void GNBPropertyUIControllerBase::RefreshDisplayedText() { SetPropertyText(_displayedValue); }

void GNBPropertyUIControllerBase::AddValue(std::int32_t value, bool immediate) {
    if (immediate) {
        SetDisplayedValue(_displayedValue + value, false);
    } else {
        _gainValueForDrama += value;
    }
}

void GNBPropertyUIControllerBase::PlayGainingDrama() {
    std::int32_t target = _displayedValue + _gainValueForDrama;
    const std::int32_t wallet = GetPropertyValue();
    // The wallet wins over the held sum: showing 100 with 50 held and a wallet of 170 lands on
    // 170, not 150.
    if (target != wallet) target = wallet;
    _gainValueForDrama = 0;
    SetDisplayedValue(target, true);
}

void GNBPropertyUIControllerBase::SetDisplayedValue(std::int32_t value, bool isShowDrama) {
    // Tested before the assignment below, which would erase the rise.
    if (isShowDrama && value >= 0 && _displayedValue < value) ShowEffect();
    _displayedValue = value;
    SetPropertyText(value);
}

void GNBPropertyUIControllerBase::SetPropertyText(std::int32_t value) {
    if (_propertyText) _propertyText->text = NumberExtensions::ToLocalizedString(value);
}

}  // namespace tavor
