#pragma once
// The stage-ready mission panels. The text they show is also kept in the
// play session's `singleMissionInfo`, which the in-game popups show again.
//
// Normal panel: a stage with exactly one mission target lists its missions'
// lines (texts of Popup_StageReady; none of "Mission_Virus", "Mission_BigCoin",
// "Mission_Bulb", "Mission_Key" on a time-limited stage; one line per block of
// a gimmick mission); any other count, and every sub stage, shows the
// generic "Mission_Block" (pill limit) or "Mission_Time". Without master
// maps, or with no mission target, nothing changes.
//
// Bonus panel: "Mission_BonusStage"; its bonus tags show for a paid play.
//
// Threading: main thread only.
#include <optional>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "popups/stage/ready/StageReadyViews.h"

namespace tavor {

class PopupStageReady_Mission : public PopupStageReady_Mission_Base {
public:
    engine::Ref<engine::Text> textMissionInfo;

    void SetStageInfo(const MapInfo& mapInfo) override;
    // Appends a line break when `current` is not empty, then `labelText`
    // (a label's text).
    static void AddMissionString(std::string& current, std::string_view labelText);
    // The mission text of `mapInfo`; none when nothing is to change (no
    // master maps, no mission target).
    static std::optional<std::string> BuildMissionInfo(const MapInfo& mapInfo, bool masterHasMaps);

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

class PopupStageReady_Mission_BonusStage : public PopupStageReady_Mission_Base {
public:
    engine::Ref<engine::Text> textMissionInfo;
    engine::Ref<engine::GameObject> objBonusTagFront;
    engine::Ref<engine::GameObject> objBonusTagBack;

    void SetStageInfo(const MapInfo& mapInfo) override;

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

}  // namespace tavor
