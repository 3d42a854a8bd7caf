#pragma once
// The popup stack of the running client and the boxes it opens most.
//
// The stack is made once, from its template "Prefabs/Common/PopupManager",
// before the first scene, and lives across scenes: its own canvas, the
// parent of every popup, the dim layer that dimmed popups share and the
// full-screen input blocker, each a full-screen layer whose picture takes
// the pointer, so what lies beneath gets no tap, and the navigation bar
// (ClientLooks.h), which the stack shows over the popups that want it.
//
// The message, error and network-error boxes are built-in templates
// (MsgBoxTemplates.h), so they open without waiting for the bundles. The
// asset layer's restart box (a failed bundle) is an error box on the stack.
//
// Main thread only.
#include "engine/GameObject.h"
#include "engine/Resources.h"

namespace tavor {

inline constexpr const char* kPopupStackTemplate = "Prefabs/Common/PopupManager";
// The dim layer's colour: black at this opacity.
inline constexpr float kPopupDimAlpha = 0.7f;

void RegisterPopupStackTemplates(engine::Resources& resources);
// The stack's object (the living stack's, else one made from the template),
// with the asset layer's restart box on it.
engine::GameObject* MakePopupStack();
// Destroys the stack `MakePopupStack` gave (when it still lives) and takes
// the restart box off it.
void EndPopupStack(engine::GameObject* stack);

}  // namespace tavor
