#pragma once
// The host's stand-ins for the popups of screens this client does not have
// yet (the shop's purchase confirmations, the buddy and scout
// screens, the event-stage screen): a popup of that name
// whose answer the host gives, so that a screen that opens one and waits
// for it goes on. Each logs "stand-in <Name>: shown", then, 0.5 s of game
// time later unless a player pressed a button first, answers: a purchase or
// quit confirmation ("PopupConfirm...") with OK, any other with its exit
// ("stand-in <Name>: OK" / "stand-in <Name>: exit").
//
// A name whose template already exists (the real popup, or a test's) is
// left alone.
//
// Main thread only.
#include "engine/Resources.h"

namespace tavor {

void RegisterHostStandIns(engine::Resources& resources);

}  // namespace tavor
