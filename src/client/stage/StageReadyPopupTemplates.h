#pragma once
// The stage-ready popup as the client builds it: the built-in template
// "Prefabs/Common/PopupStageReady" with the popup's holders, texts, buttons,
// slot row and slot template, heart pictures and character positions, its
// services over the application root, the popup stack, the sound manager,
// the top bar, the realtime client and the analytics wrapper.
//
// The item-slot lessons are read from the login's tutorial table (none
// before a login: only event stages offer their items).
//
// Main thread only.
#include "engine/Resources.h"

namespace tavor {

inline constexpr const char* kPopupStageReadyTemplate = "Prefabs/Common/PopupStageReady";

void RegisterStageReadyPopupTemplates(engine::Resources& resources);

}  // namespace tavor
