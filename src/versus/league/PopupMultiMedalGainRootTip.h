#pragma once
// The tip that tells where doctor medals come from, opened by the treasure
// box pick after the first medal (without arguments). Its buttons and the
// back key close it as in every popup.
//
// Threading: main thread only.
#include "ui/popup/PopupBase.h"

namespace tavor {

class PopupMultiMedalGainRootTip : public PopupBase {
public:
    PopupMultiMedalGainRootTip() = default;
    PopupMultiMedalGainRootTip(const PopupMultiMedalGainRootTip& other) = default;
};

}  // namespace tavor
