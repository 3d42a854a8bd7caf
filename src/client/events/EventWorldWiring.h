#pragma once
// The event world's pieces on the client:
// - the admission manager over the root's request API, the current one
//   while the client runs; its service gate is the system manager's and its
//   scene load the scene loader's (logged "event world: loading
//   AstrineEventWorld");
// - the built-in templates of the ticket's confirmation
//   ("Prefabs/Common/PopupConfirmEventPurchase") and of the icon on top of
//   the event world ("UI.V2/AstrineEventIconController");
// - the lobby's entry icon, built into the lobby world's template with its
//   services, and the world list's event rows (one per admission record the
//   manager holds) with theirs.
//
// Main thread only: the builders run inside the assembly's build and the
// lobby scene's load.
#include <memory>
#include <vector>

#include "app/root/Global.h"
#include "app/stores/RichEventAdmissionInfoManager.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "world/event/EventListSlotView.h"
#include "world/event/PopupConfirmEventPurchase.h"
#include "world/event/astrine/AstrineEventEntryIconController.h"
#include "world/lobby/WorldListScrollerData.h"

namespace tavor {

class NaviWorldList;

// Made, started and made the current one; the caller ends it before the root.
std::unique_ptr<RichEventAdmissionInfoManager> StartAdmissionManager(Global& root);
RichEventAdmissionInfoManager::Services AdmissionManagerServices();

void RegisterEventWorldTemplates(engine::Resources& resources);
PopupConfirmEventPurchase::Services ConfirmPurchaseServices();

// The entry icon's object under `parent`, its root hidden.
AstrineEventEntryIconController* BuildEventEntryIcon(engine::GameObject& parent);
AstrineEventEntryIconController::Services EntryIconServices();

// The world list's event rows and their services; `panel` is the list the
// rows close.
std::vector<std::shared_ptr<EventWorldListScrollerData>> EventWorldRows();
EventListSlotView::Services EventRowServices(NaviWorldList* panel);
// The event row's view, laid out under `row`.
void BuildEventRowTemplate(engine::GameObject& row);

}  // namespace tavor
