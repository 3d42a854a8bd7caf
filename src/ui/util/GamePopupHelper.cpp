/*
 * Turns a map's type into a popup name and hands it to the PopupManager with the arguments and
 * close callback, which are moved along. The name is worked out anew on each call and stored
 * nowhere. Closing a mission notice therefore passes the name it was opened under only while the
 * map type and the worldId slot's answer are the same as at the opening.
 */
#include "ui/util/GamePopupHelper.h"

#include <utility>

namespace tavor {

namespace {

std::string WorldName(const MapInfo& map, const char* base) {
    if (map.mapType != proto::GAME_MAP_TYPE_EVENT_WORLD) return base;
    const auto& world = GamePopupHelper::worldId.Get();
    // The underscore is added whatever the slot answers: with an id of "7" the pause menu is
    // "PopupPauseMenu_7", with an empty slot "PopupPauseMenu_".
    return std::string(base) + "_" + (world ? world() : std::string());
}

void OpenByName(const std::string& name, PopupParam args, PopupManager::CloseCallback onClose, bool dimmed) {
    PopupManager::Inst()->Open(name, std::move(args), std::move(onClose), dimmed, POPUP_DEPTH::DEFAULT);
}

}  // namespace

std::string GamePopupHelper::ClearPopupName(const MapInfo& map) {
    // Has to be caught before WorldName, which knows only the event world and would give a bonus
    // stage the plain base name.
    if (map.mapType == proto::GAME_MAP_TYPE_BONUS_STAGE) return "PopupGameResultClear_BonusStage";
    return WorldName(map, "PopupGameResultClear");
}

std::string GamePopupHelper::ContinuePopupName(const MapInfo& map) { return WorldName(map, "PopupGameResultContinue"); }
std::string GamePopupHelper::PauseMenuName(const MapInfo& map) { return WorldName(map, "PopupPauseMenu"); }
std::string GamePopupHelper::MissionNoticeName(const MapInfo& map) { return WorldName(map, "PopupGameMissionNotice"); }

void GamePopupHelper::OpenClearPopup(const MapInfo& map, PopupParam args, PopupManager::CloseCallback onClose) {
    OpenByName(ClearPopupName(map), std::move(args), std::move(onClose), true);
}

void GamePopupHelper::OpenContinuePopup(const MapInfo& map, PopupParam args, PopupManager::CloseCallback onClose) {
    OpenByName(ContinuePopupName(map), std::move(args), std::move(onClose), true);
}

// Takes no map, so the fail popup has the same name on every map type.
void GamePopupHelper::OpenFailPopup(PopupParam args, PopupManager::CloseCallback onClose) {
    OpenByName("PopupGameResultFail", std::move(args), std::move(onClose), false);
}

void GamePopupHelper::OpenPauseMenu(const MapInfo& map, PopupParam args, PopupManager::CloseCallback onClose) {
    OpenByName(PauseMenuName(map), std::move(args), std::move(onClose), false);
}

void GamePopupHelper::OpenMissionNotice(const MapInfo& map, PopupParam args, PopupManager::CloseCallback onClose) {
    OpenByName(MissionNoticeName(map), std::move(args), std::move(onClose), false);
}

void GamePopupHelper::CloseMissionNotice(const MapInfo& map) { PopupManager::Inst()->Close(MissionNoticeName(map)); }

}  // namespace tavor
