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
#include <functional>

#include "engine/Resources.h"
#include "popups/stage/results/ResultPopupServices.h"

namespace tavor {

class PurchaseManager;

void RegisterResultPopupTemplates(engine::Resources& resources);

// The result popups' services over the application root (play and player
// stores, master data, request API, bonus stage), the live game-server
// link, the purchase ledger's confirmation, the sound manager, the
// analytics queue and the character manager. The stage scene sets the play
// panel's hooks (`forceToClearAllMission`, `showStageMissions`,
// `refreshSkillButton`, `showExtraCountOrTimeEffect`) and installs the
// result with ResultPopupLinks::Install for as long as the scene lives.
// No timed event runs in the client yet: no sale, no free continue.
ResultPopupServices ClientResultPopupServices(PurchaseManager* purchases);

}  // namespace tavor
