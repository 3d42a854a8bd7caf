/*
 * Copies a server mission message into the row model and maps each mission type to its text label.
 */
#include "popups/missions/MissionInfo.h"

namespace tavor {

const char* MissionTypeLabel(EMissionType type) {
    switch (type) {
        case EMissionType::Stage: return "Stage";
        case EMissionType::Multi: return "Multi";
        case EMissionType::Scout: return "Scout";
        case EMissionType::Character: return "Character";
        case EMissionType::Friends: return "Friends";
        case EMissionType::Max: return "Max";
        // Leaves the switch to share the fallback, so an unknown type such as 9 also reads
        // "Common".
        case EMissionType::Common: break;
    }
    return "Common";
}

void MissionInfo::Update(const proto::MissionData& data) {
    // The casts check no range; unknown numbers are kept as they are.
    Category = static_cast<EMissionCategory>(data.category());
    MissionId = data.missionid();
    MissionType = static_cast<EMissionType>(data.missiontype());
    Description = data.description();
    Condition = data.condition();
    Progress = data.progress();
    // Without this test an absent reward would look like a default one.
    RewardItem = data.has_rewarddata() ? std::optional<proto::RewardData>(data.rewarddata()) : std::nullopt;
    ShortcutType = static_cast<EMissionShortcut>(data.shortcuttype());
    TooltipMessage = data.tooltipmessage();
    EnabledAt = data.enabledat();
}

}  // namespace tavor
