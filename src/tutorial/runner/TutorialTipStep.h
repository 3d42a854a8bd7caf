#pragma once
// The single step of an image-tip entry (tutorial type PopupImage): the tip
// popup of the entry's first line key, dimmed at the default depth, over once
// it closes with any result. An entry without lines, or whose first key is
// empty, is over at once; so is a tip when no popup stack runs.
//
// Main thread only; the popup's close callback may run in any later frame.
#include "app/master/TutorialTable.h"
#include "tutorial/runner/TutorialBase.h"

namespace tavor {

bool IsTipPopupEntry(const TutorialInfo& tutorialInfo);
ScenarioData TutorialTipPopupStep(const TutorialInfo& tutorialInfo);

}  // namespace tavor
