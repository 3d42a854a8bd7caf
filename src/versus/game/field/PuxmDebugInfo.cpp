/*
 * Writes gauge gains into the panel's texts, skipping a widget whose handle yields nothing.
 */
#include "versus/game/field/PuxmDebugInfo.h"

#include <cmath>
#include <cstdio>

namespace tavor {

void PuxmDebugInfo::Start() {
    if (engine::Button* show = btnShow.Get()) show->interactable = false;
    SetObjectActive(goInfo, false);
}

std::string PuxmDebugInfo::ValueText(float value) {
    // Fixed words, since printf's text for these values differs between platforms.
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    char text[32];
    // Six significant digits without trailing zeros: 2.50 gives "2.5", 1234567 gives
    // "1.23457e+06".
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

void PuxmDebugInfo::GainAP(int value) {
    if (engine::Text* text = textGainAP.Get()) text->text = "Gain AP : " + std::to_string(value);
}

void PuxmDebugInfo::GainSP(float value) {
    if (engine::Text* text = textGainSP.Get()) text->text = "Gain SP : " + ValueText(value);
}

}  // namespace tavor
