#pragma once
// Opens the stage's result, continue, fail, pause and mission-notice popups
// under their world-specific names (each name is that of a template and of
// the popup class on it), all at DEFAULT:
// - clear: "PopupGameResultClear_BonusStage" on a bonus-stage map,
//   "PopupGameResultClear_<world>" on an event-world map, else
//   "PopupGameResultClear" (dimmed);
// - continue, pause menu, mission notice: "<base>_<world>" on an event-world
//   map, else the base name (continue dimmed, the others not);
// - fail: "PopupGameResultFail", undimmed.
//
// Threading: main thread only.
#include <string>

#include "rules/map/MapInfo.h"
#include "ui/popup/HookSlot.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

struct GamePopupHelper {
    // The event world: the id of the current 3D event world. Empty slot: "".
    static inline HookSlot<std::string()> worldId;

    static std::string ClearPopupName(const MapInfo& map);
    static std::string ContinuePopupName(const MapInfo& map);
    static std::string PauseMenuName(const MapInfo& map);
    static std::string MissionNoticeName(const MapInfo& map);

    static void OpenClearPopup(const MapInfo& map, PopupParam args, PopupManager::CloseCallback onClose = {});
    static void OpenContinuePopup(const MapInfo& map, PopupParam args, PopupManager::CloseCallback onClose = {});
    static void OpenFailPopup(PopupParam args, PopupManager::CloseCallback onClose = {});
    static void OpenPauseMenu(const MapInfo& map, PopupParam args, PopupManager::CloseCallback onClose = {});
    static void OpenMissionNotice(const MapInfo& map, PopupParam args, PopupManager::CloseCallback onClose = {});
    static void CloseMissionNotice(const MapInfo& map);
};

}  // namespace tavor
