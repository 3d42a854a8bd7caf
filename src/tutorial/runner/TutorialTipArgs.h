#pragma once
// What the tutorial tip popup ("PopupTutorial", a settings screen) is opened
// with, so that tutorial steps open it by name without its class.
#include <string>

namespace tavor {

struct PopupTutorialArgs {
    std::string TutorialId;
};

inline constexpr const char* kTutorialTipPopupName = "PopupTutorial";

}  // namespace tavor
