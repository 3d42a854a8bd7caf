/*
 * Turns a stage's mission data into the text of the ready popup and stores the same text in the
 * play session. For the normal panel, BuildMissionInfo decides between listed lines and one
 * generic label, and MissionLines picks the labels mission by mission. SetStageInfo then publishes
 * the result, or leaves both places untouched when there is none. The bonus panel ignores the map
 * and works from a fixed label and the store's status.
 */
#include "popups/stage/ready/views/PopupStageReady_Mission.h"

#include "app/master/GlobalMaster.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/play/SingleGameInfo.h"
#include "app/stores/GlobalBonusStage.h"
#include "assets/text/Localization.h"
#include "assets/text/MsFileType.h"
#include "popups/stage/ready/views/StageReadyViewServices.h"

namespace tavor {

namespace {

constexpr std::int32_t kPlayTypeTime = 1;
constexpr std::int32_t kPlayTypePill = 2;

// The block type decides first; the status counts only for BLOCK_TYPE_NONE. A coin brick with ice
// status therefore reads "Mission_Coin", and a pair matched by no test reads "Mission_Block".
const char* GimmickLabel(const MapInfo::MissionBlock& block) {
    if (block.blockType == proto::BLOCK_TYPE_GIMMICK_MISSION_COIN_BRICK) return "Mission_Coin";
    if (block.blockType == proto::BLOCK_TYPE_GIMMICK_BRICK) return "Mission_Brick";
    if (block.blockType == proto::BLOCK_TYPE_NONE && block.statusType == proto::BLOCK_STATUS_BUBBLE) return "Mission_Bubble";
    if (block.blockType == proto::BLOCK_TYPE_NONE && block.statusType == proto::BLOCK_STATUS_ICE) return "Mission_Ice";
    return "Mission_Block";
}

bool HasSingleLine(proto::MissionType type) {
    return type == proto::MISSION_TYPE_ALL_VIRUS || type == proto::MISSION_TYPE_SELECT_VIRUS ||
           type == proto::MISSION_TYPE_BIG_COIN || type == proto::MISSION_TYPE_TURN_ON_LIGHT_BULB ||
           type == proto::MISSION_TYPE_OPEN_DOOR;
}

// The label of a mission of one line (HasSingleLine).
const char* SingleLineLabel(proto::MissionType type) {
    switch (type) {
        case proto::MISSION_TYPE_BIG_COIN:
            return "Mission_BigCoin";
        case proto::MISSION_TYPE_TURN_ON_LIGHT_BULB:
            return "Mission_Bulb";
        case proto::MISSION_TYPE_OPEN_DOOR:
            return "Mission_Key";
        default:
            // Reached by the two virus types, the only ones HasSingleLine admits that have no case
            // above.
            return "Mission_Virus";
    }
}

// Every play type other than kPlayTypePill gets the time label, not just kPlayTypeTime.
std::string GenericText(std::int32_t playType) {
    return Localization::Inst()
        .GetText(MS_FILE_TYPE::Popup_StageReady, playType == kPlayTypePill ? "Mission_Block" : "Mission_Time")
        .Text();
}

// The lines of one mission on a stage of `playType`.
std::string MissionLines(const MapInfo::Mission& mission, std::int32_t playType) {
    std::string lines;
    // Gimmick missions return before the time check below, so their lines appear on time-limited
    // stages too. Blocks are not merged: two ice blocks give two equal lines.
    if (mission.missionType == proto::MISSION_TYPE_SELECT_GIMMICK) {
        for (const MapInfo::MissionBlock& block : mission.blockList) {
            PopupStageReady_Mission::AddMissionString(
                lines, Localization::Inst().GetText(MS_FILE_TYPE::Popup_StageReady, GimmickLabel(block)).Text());
        }
        return lines;
    }
    // A time-limited stage names no single-line target.
    if (!HasSingleLine(mission.missionType) || playType == kPlayTypeTime) return lines;
    PopupStageReady_Mission::AddMissionString(
        lines,
        Localization::Inst().GetText(MS_FILE_TYPE::Popup_StageReady, SingleLineLabel(mission.missionType)).Text());
    return lines;
}

// A mission that lists blocks and has none adds nothing, not even a
// separator.
bool AddsNothing(const MapInfo::Mission& mission) {
    // The last test compares the enum's number, so a type above 5 needs a non-empty blockList for
    // its line to appear, even if SingleLineLabel has a label for it.
    const bool listsBlocks = mission.missionType == proto::MISSION_TYPE_SELECT_VIRUS ||
                             mission.missionType == proto::MISSION_TYPE_SELECT_GIMMICK ||
                             static_cast<std::int32_t>(mission.missionType) > 5;
    return listsBlocks && mission.blockList.empty();
}

}  // namespace

void PopupStageReady_Mission::AddMissionString(std::string& current, std::string_view labelText) {
    if (!current.empty()) current += '\n';
    current += labelText;
}

std::optional<std::string> PopupStageReady_Mission::BuildMissionInfo(const MapInfo& mapInfo, bool masterHasMaps) {
    const std::int32_t count = GlobalMaster::GetMissionCount(&mapInfo);
    // No value means "leave the panel alone", which differs from an empty string: that one is a
    // real result and clears the text.
    if (!masterHasMaps || count == 0) return std::nullopt;
    const std::int32_t playType = mapInfo.rule.playType;
    std::string info;
    if (count == 1) {
        for (std::size_t i = 0; i < mapInfo.mission.size(); ++i) {
            const MapInfo::Mission& mission = mapInfo.mission[i];
            if (AddsNothing(mission)) continue;
            info += MissionLines(mission, playType);
            // The break follows the position in the list: of two missions that both add text, the
            // first gets a '\n' after it and the last does not. A skipped mission never reaches
            // this line.
            if (i + 1 < mapInfo.mission.size()) info += '\n';
        }
    } else {
        info = GenericText(playType);
    }
    // Comes last because it replaces whatever was built above, including the lines of a single
    // mission.
    if (SingleGameInfo::IsSubStage(mapInfo)) info = GenericText(playType);
    return info;
}

void PopupStageReady_Mission::SetStageInfo(const MapInfo& mapInfo) {
    const auto& services = StageReadyViewServices::Get();
    const bool masterHasMaps = services.master && !services.master->MapInfoFromMasterData().empty();
    std::optional<std::string> info = BuildMissionInfo(mapInfo, masterHasMaps);
    if (!info) return;
    // The session gets its copy first, since the next line moves the string out. It is written
    // even when the panel has no text component.
    if (services.playInfo) services.playInfo->singleMissionInfo = *info;
    if (engine::Text* text = textMissionInfo.Get()) text->text = std::move(*info);
}

void PopupStageReady_Mission::OnCopied(const engine::CopyMap& map) {
    PopupStageReady_Mission_Base::OnCopied(map);
    textMissionInfo = Remap(map, textMissionInfo);
}

void PopupStageReady_Mission_BonusStage::SetStageInfo(const MapInfo& mapInfo) {
    (void)mapInfo;
    const auto& services = StageReadyViewServices::Get();
    engine::Text* text = textMissionInfo.Get();
    // The font size feeds the rich text, so the component is looked up before the label is built;
    // without one the size is 0 and the session still gets the text.
    const std::string shown = Localization::Inst()
                                  .GetText(MS_FILE_TYPE::Popup_StageReady, "Mission_BonusStage")
                                  .GetRichText(text ? text->fontSize : 0);
    if (text) text->text = shown;
    if (services.playInfo) services.playInfo->singleMissionInfo = shown;
    // Without a store the play counts as not paid and both tags are hidden.
    const bool paid =
        services.bonusStage && services.bonusStage->StageInfo().BonusStageStatus() == BonusStageSatus::Paid;
    SetObjectActive(objBonusTagFront, paid);
    SetObjectActive(objBonusTagBack, paid);
}

void PopupStageReady_Mission_BonusStage::OnCopied(const engine::CopyMap& map) {
    // References are remapped one by one, so a new Ref field needs its own line here.
    PopupStageReady_Mission_Base::OnCopied(map);
    textMissionInfo = Remap(map, textMissionInfo);
    objBonusTagFront = Remap(map, objBonusTagFront);
    objBonusTagBack = Remap(map, objBonusTagBack);
}

}  // namespace tavor
