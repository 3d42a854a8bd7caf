#pragma once
// The character information popup in the running client: its services over
// the root's player and master data, texts, sprites and the costume
// request; its template; and the readers of the argument records that the
// stage-ready popup and the versus screens open it with.
//
// Main thread only.
#include "characters/info/PopupCharInfo.h"
#include "engine/Resources.h"

namespace tavor {

class Global;

// The services read `root` at each call: clear them before it ends.
CharInfoServices CharInfoRootServices(Global& root);
std::vector<PopupCharInfo::ArgsReader> CharInfoArgsReaders();
void RegisterCharacterPopupTemplates(engine::Resources& resources);

}  // namespace tavor
