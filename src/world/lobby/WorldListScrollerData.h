#pragma once
// The rows of the world list: plain data rebuilt at every opening. A row of
// exactly the base type is the coming-soon row at the top.
//
// Threading: main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Common.pb.h"
#include "world/map/chapters/ChapterListSlotView.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

struct WorldListScrollerBaseData {
    virtual ~WorldListScrollerBaseData() = default;
};

// One world of the single-player map.
struct WorldListScrollerData : WorldListScrollerBaseData {
    // One chapter; what its slot shows plus where the world's hidden stage
    // hangs.
    struct ChapterData : ChapterListSlotView::ChapterData {
        bool isIncludeHiddenStage = false;
    };

    std::int32_t worldIndex = 0;
    bool unlock = false;
    bool hiddenStageCleared = false;
    bool receivedHiddenStageReward = false;
    proto::CharacterCode hiddenStageRewardCharacter = static_cast<proto::CharacterCode>(0);
    // Highest chapter number first.
    std::vector<ChapterData> chapters;
};

// A row of an event world (shown by the event row view): the id of its
// admission record, whether it can be played, whether admission can be
// bought and the price shown.
struct EventWorldListScrollerData : WorldListScrollerBaseData {
    std::int32_t worldIndex = 0;
    std::string eventId;
    bool unlock = false;
    bool purchasable = false;
    std::int32_t price = 0;
};

using WorldListRow = std::shared_ptr<WorldListScrollerBaseData>;

}  // namespace tavor
