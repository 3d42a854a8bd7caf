#pragma once
// What the stage-ready views need of the stores, the events, the tutorials
// and the event world around them. The views are copied out of bundle
// templates by the ready popup (and other screens), so their services are
// process-wide and set once by the assembly.
//
// Threading: main thread only; hooks are called from the views' own calls.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Common.pb.h"
#include "foundation/RequiredHooks.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class GlobalBonusStage;
class GlobalMaster;
class GlobalPlayInfo;
class SingleGameInfo;

struct StageReadyViewServices {
    // The play session (`singleMissionInfo`). Required.
    GlobalPlayInfo* playInfo = nullptr;
    // The master data (its stage maps). Required.
    const GlobalMaster* master = nullptr;
    // The bonus stage's daily admission (status, price, paid start). Required.
    GlobalBonusStage* bonusStage = nullptr;
    // The player's single-player progress (stage records); may answer null.
    // Required.
    std::function<const SingleGameInfo*()> singleGameInfo;
    // The current round of the event-stage event's context; none without a
    // context. Unset: no context.
    std::function<std::optional<std::int32_t>()> eventStageRound;
    // The current round's record of a stage of that context; null when it
    // has none. Unset: no record.
    std::function<const proto::Stage*(const std::string& mapId)> eventStageRecord;
    // The event world's copy of one of its stages (its missions and their
    // clear flags); none for a stage the world does not hold. Required.
    std::function<std::optional<proto::Stage>(const std::string& mapId)> eventWorldStage;
    // The tutorial manager: sets a tutorial's clear value; reports a need
    // condition. Required (the bonus-stage tooltip replays its tutorial).
    std::function<void(std::int32_t tutorialId, bool cleared)> resetClearValueOfTutorial;
    std::function<void(std::int32_t condition, bool on)> setNeedConditionData;

    void DeclareRequired(RequiredHooks& hooks) const {
        hooks.Need("playInfo", playInfo)
            .Need("master", master)
            .Need("bonusStage", bonusStage)
            .Need("singleGameInfo", singleGameInfo)
            .Need("eventWorldStage", eventWorldStage)
            .Need("resetClearValueOfTutorial", resetClearValueOfTutorial)
            .Need("setNeedConditionData", setNeedConditionData);
    }

    static void Set(StageReadyViewServices services);
    static const StageReadyViewServices& Get();
};

}  // namespace tavor
