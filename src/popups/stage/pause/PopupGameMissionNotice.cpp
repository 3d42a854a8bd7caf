/*
 * Fills the mission notice from a map. OnShow takes the map from the argument, Init puts the views
 * back to hidden with a default text, and ShowMissionNotice then writes the play's text and walks
 * the map's missions, giving each target the next view. Init has to run first, since
 * ShowMissionNotice only turns views on. The event world's variant runs all this before its star
 * pieces, because they read the map that the base stores.
 */
#include "popups/stage/pause/PopupGameMissionNotice.h"

#include "app/master/GlobalMaster.h"
#include "app/play/GlobalPlayInfo.h"

namespace tavor {

namespace {

// The count stays 0 because the number to show goes to SetMissionBlock as a separate argument.
MapInfo::MissionBlock TargetOf(proto::BlockType type) {
    MapInfo::MissionBlock block;
    block.blockType = type;
    block.colorType = proto::COLOR_TYPE_NONE;
    block.statusType = proto::BLOCK_STATUS_NONE;
    block.count = 0;
    return block;
}

std::int32_t CountCells(const MapGrid<MapInfo::Block>& grid, proto::BlockType type) {
    std::int32_t n = 0;
    for (const auto& column : grid)
        for (const auto& cell : column)
            if (cell.blockType == type) ++n;
    return n;
}

}  // namespace

// The map is left out: a copy has none until its own OnShow.
PopupGameMissionNotice::PopupGameMissionNotice(const PopupGameMissionNotice& other)
    : PopupBase(other),
      HookOwner(other),
      textMission(other.textMission),
      missionBlocks(other.missionBlocks),
      singleMissionBlock(other.singleMissionBlock),
      _services(other._services) {}

void PopupGameMissionNotice::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    textMission = Remap(map, textMission);
    RemapAll(map, missionBlocks);
    singleMissionBlock = Remap(map, singleMissionBlock);
}

void PopupGameMissionNotice::OnShow(const PopupParam& param) {
    const Args* args = ParamAs<Args>(param);
    _mapInfo = args ? args->MapInfo : nullptr;
    Init();
    if (const MapInfo* map = Map()) ShowMissionNotice(*map);
}

void PopupGameMissionNotice::Init() {
    for (const auto& block : missionBlocks)
        if (block) block->gameObject().SetActive(false);
    if (singleMissionBlock) singleMissionBlock->gameObject().SetActive(false);
    if (engine::Text* t = textMission.Get(); t && _services)
        t->text = _services->texts.Text(MS_FILE_TYPE::Popup_StageReady, "Mission_Virus");
}

void PopupGameMissionNotice::ShowMissionNotice(const MapInfo& map) {
    if (engine::Text* t = textMission.Get()) {
        const GlobalPlayInfo* playInfo = _services ? _services->playInfo : nullptr;
        const std::string& info = playInfo ? playInfo->singleMissionInfo : std::string();
        if (info.empty() || map.mapType == proto::GAME_MAP_TYPE_TUTORIAL) {
            if (_services) t->text = _services->texts.Text(MS_FILE_TYPE::Popup_StageReady, "Mission_Virus");
        } else {
            t->text = info;
        }
    }
    const std::int32_t count = GlobalMaster::GetMissionCount(&map);
    // The text is already set here; a map with no missions to count shows just that.
    if (count < 1) return;

    std::size_t v = 0;
    // A count of 1 picks the single view whatever v is; otherwise v indexes the list, and null
    // means no view is there.
    const auto viewAt = [&]() -> PuxGameMissionBlock* {
        if (count == 1) return singleMissionBlock.Get();
        return v < missionBlocks.size() ? missionBlocks[v].Get() : nullptr;
    };
    const auto set = [&](proto::MissionType type, const MapInfo::MissionBlock& block, std::int32_t n, bool colored) {
        if (PuxGameMissionBlock* view = viewAt()) {
            view->gameObject().SetActive(true);
            view->SetMissionBlock(map, type, block, n, colored);
        }
        // Advances for a missing view too, so an empty slot uses up its turn.
        ++v;
    };
    for (std::size_t m = 0; m < map.mission.size() && v < missionBlocks.size(); ++m) {
        const MapInfo::Mission& mission = map.mission[m];
        switch (mission.missionType) {
            case proto::MISSION_TYPE_BIG_COIN: {
                const auto n = static_cast<std::int32_t>(map.bigCoin.size());
                if (n != 0) set(mission.missionType, TargetOf(proto::BLOCK_TYPE_SPECIAL_BIG_COIN), n, false);
                break;
            }
            case proto::MISSION_TYPE_TURN_ON_LIGHT_BULB: {
                std::int32_t n = 0;
                // Adds up positions, not list entries: two entries with 3 and 2 positions show 5.
                for (const auto& bulb : map.lightBulb) n += static_cast<std::int32_t>(bulb.positionList.size());
                if (n != 0) set(mission.missionType, TargetOf(proto::BLOCK_TYPE_GIMMICK_MISSION_LIGHT_BULB), n, false);
                break;
            }
            case proto::MISSION_TYPE_OPEN_DOOR: {
                // Doors are counted in the start map and the regen map together; unlike coins and
                // bulbs, a sum of 0 is still shown.
                const std::int32_t n = CountCells(map.startMap, proto::BLOCK_TYPE_GIMMICK_MISSION_DOOR) +
                                       CountCells(map.regenMap, proto::BLOCK_TYPE_GIMMICK_MISSION_DOOR);
                set(mission.missionType, TargetOf(proto::BLOCK_TYPE_GIMMICK_MISSION_DOOR), n, false);
                break;
            }
            case proto::MISSION_TYPE_SELECT_VIRUS:
            case proto::MISSION_TYPE_SELECT_GIMMICK:
                for (const MapInfo::MissionBlock& entry : mission.blockList) {
                    // One mission can hold more entries than there are views left, which the outer
                    // loop's test does not catch.
                    if (v >= missionBlocks.size()) break;
                    // An entry of 0 takes no view, while -1 is kept and passed on as 0: counts 5,
                    // 0 and -1 leave two targets, with 5 and 0.
                    if (entry.count == 0) continue;
                    const bool colored = mission.missionType == proto::MISSION_TYPE_SELECT_GIMMICK &&
                                         entry.blockType == proto::BLOCK_TYPE_GIMMICK_COLOR_BRICK;
                    set(mission.missionType, entry, entry.count == -1 ? 0 : entry.count, colored);
                }
                break;
            case proto::MISSION_TYPE_ALL_VIRUS:
                set(mission.missionType, TargetOf(proto::BLOCK_TYPE_VIRUS), map.mapVirusCount + map.regenVirusCount,
                    true);
                break;
            default: break;
        }
        // m is zero-based: with a count of 2 the walk stops after m = 1, even if views remain.
        if (static_cast<std::int32_t>(m) + 1 >= count) break;
    }
}

void PopupGameMissionNotice_EventWorld::OnShow(const PopupParam& param) {
    PopupGameMissionNotice::OnShow(param);
    if (setStarPieces && Map()) setStarPieces(*Map(), kStarPieceLocation);
}

}  // namespace tavor
