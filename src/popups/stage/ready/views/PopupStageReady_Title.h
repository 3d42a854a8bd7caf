#pragma once
// The stage-ready titles by map type: the stage number ("Single_Stage_Ready"
// of Scene_Game_Single with the stage's display name) and the player's stars
// for normal stages; the round and, from round 2 on, the stars for event
// stages; the star-piece missions for event-world stages; a tooltip that
// replays its tutorial for the bonus stage; nothing but layout for hidden
// stages.
//
// Stars: the first `Star` marks of the stage's record show a star, every
// further mark its empty mark; no record (or 0 stars) leaves all empty.
//
// Threading: main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "Common.pb.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/animation/Math.h"
#include "engine/tasks/Lifetime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "popups/stage/ready/StageReadyViews.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class StarPieceSetter;

namespace stage_ready_title {
// The stage number text for `map`, at `text`'s font size.
std::string StageNumberText(const MapInfo& map, const engine::Ref<engine::Text>& text);
// Shows `starCount` stars, then empty marks, over equal-length arrays.
void ShowStars(const std::vector<engine::Ref<engine::GameObject>>& stars,
               const std::vector<engine::Ref<engine::GameObject>>& starDots, std::int32_t starCount);
}  // namespace stage_ready_title

class PopupStageReady_Title : public PopupStageReady_Title_Base {
public:
    engine::Ref<engine::Text> _stageNumber;
    std::vector<engine::Ref<engine::GameObject>> _stars;
    std::vector<engine::Ref<engine::GameObject>> _starDots;

    void SetStageInfo(const MapInfo& mapInfo) override;
    void SetStars(const MapInfo& mapInfo);

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

class PopupStageReady_Title_Hidden : public PopupStageReady_Title_Base {};

class PopupStageReady_Title_BonusStage : public PopupStageReady_Title_Base {
public:
    static constexpr std::int32_t kTooltipTutorialId = 42000;
    // BonusStageTooltipClick.
    static constexpr std::int32_t kTooltipNeedCondition = 15;

    PopupStageReady_Title_BonusStage() = default;
    PopupStageReady_Title_BonusStage(const PopupStageReady_Title_BonusStage& other)
        : PopupStageReady_Title_Base(other), btnTooltip(other.btnTooltip) {}

    engine::Ref<engine::Button> btnTooltip;

    void OnClickTooltip();

protected:
    void Start() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    engine::Subscription _tooltipClick;
};

class PopupStageReady_Title_EventStage : public PopupStageReady_Title_Base {
public:
    engine::Ref<engine::Text> _stageNumber;
    engine::Ref<engine::Text> _roundNumber;
    // [0] without stars, [1] with stars.
    std::array<engine::Vector2, 2> _eventStageNumPos{};
    engine::Ref<engine::GameObject> _starHolder;
    std::vector<engine::Ref<engine::GameObject>> _stars;
    std::vector<engine::Ref<engine::GameObject>> _starDots;

    void SetStageInfo(const MapInfo& mapInfo) override;
    void SetStars(const MapInfo& mapInfo);

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    void PlaceStageNumber(std::size_t position);
};

class PopupStageReady_Title_EventWorld : public PopupStageReady_Title_Base {
public:
    engine::Ref<engine::Text> _stageNumber;
    engine::Ref<StarPieceSetter> _starPieceSetter;
    std::shared_ptr<const MapInfo> _mapInfo;

    void SetStageInfo(const MapInfo& mapInfo) override;

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

}  // namespace tavor
