#pragma once
// The versus lobby's league treasure box and its reward pick, made under a
// parent with their services from the running client: the root's server
// requests, player data and master data, the login road's purchase manager
// and boxes, the popup stack, the effect manager and the event registry for
// the reset discount. Also the template of the box's medal tip (the reset
// confirmation is the shop's).
//
// The lobby calls, on the returned parts: `box->SetTreasureBox(scene)` on
// entry and after a cancelled search, `box->GetBoxKey()` once its entry
// popups are done, `box->SetTreasureBoxProperty()` after a cancel,
// `box->StopAllBoxTasks()` when a search starts, reads `box->objNoTouchPanel`
// and `box->trEffctTrailStart`, and sets `reward`'s `refreshLobby`.
//
// Threading: main thread only.
#include "engine/GameObject.h"
#include "engine/Resources.h"

namespace tavor {

struct ClientLogin;
class PuxmTreasureBox;
class PuxmTreasureBoxReward;

struct VersusBoxParts {
    PuxmTreasureBox* box = nullptr;
    PuxmTreasureBoxReward* reward = nullptr;
};

// The pick sits under the box's object, hidden until a box is opened.
// Without a login road (no purchase manager) the box has no requests and
// the scene check names the missing hook.
VersusBoxParts BuildTreasureBox(engine::GameObject& parent, const ClientLogin* login);

// "Prefabs/Common/PopupMultiMedalGainRootTip".
void RegisterVersusBoxPopupTemplates(engine::Resources& resources);

}  // namespace tavor
