#pragma once
// The built-in templates of the stage's result popups: the continue offer
// ("Prefabs/Common/PopupGameResultContinue"), the clear result
// ("…/PopupGameResultClear"), the bonus stage's clear
// ("…/PopupGameResultClear_BonusStage") and the fail result
// ("…/PopupGameResultFail"). Each lays out the objects, images, texts and
// buttons its popup's fields name; the popups' services come from
// ResultPopupLinks, installed with the stage scene.
//
// Threading: main thread only.
#include "engine/Resources.h"

namespace tavor {

void RegisterResultPopupTemplates(engine::Resources& resources);

}  // namespace tavor
