#pragma once
// The buddy screen in the running client: its services over the root's
// player data, slot requests, texts, sounds, tutorials and the scenes it
// restores; its template; and the readers of the argument records that the
// stage-ready popup and the versus lobby open it with.
//
// Main thread only.
#include <vector>

#include "characters/buddy/BuddyPopup.h"
#include "engine/Resources.h"

namespace tavor {

class Global;

// The services read `root` at each call: clear them before it ends.
BuddyServices BuddyRootServices(Global& root);
std::vector<BuddyPopup::ArgsReader> BuddyArgsReaders();
void RegisterBuddyPopupTemplate(engine::Resources& resources);

}  // namespace tavor
