#pragma once
// The slot of one event-stage round: its number, its mission text, its
// state (locked, in progress, complete), the unlock and clear clips, and a
// button that shows the round's rewards in a tooltip.
//
// Threading: main thread only; ProcessOpen runs on the owner's task runner.
#include <optional>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/animation/Animation.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "events/stage/EventStageServices.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

class EventStageRoundInfoUI : public MonoBehaviourUI {
public:
    using Round = PuxEventEventStageContext::RoundInfo;
    // The tooltip sits this far right of the slot.
    static constexpr float kTooltipOffsetX = 135.8f;
    static constexpr float kTooltipSeconds = 3.0f;

    std::vector<engine::Ref<engine::Text>> _roundNumTexts;
    std::vector<engine::Ref<engine::Text>> _roundDescTexts;
    engine::Ref<engine::GameObject> _lockObj;
    engine::Ref<engine::GameObject> _ingObj;
    engine::Ref<engine::GameObject> _completionObj;
    engine::Ref<engine::Button> _tooltipButton;
    engine::Ref<engine::Animation> _unlockAni;
    engine::Ref<engine::Animation> _clearAni;
    std::optional<Round> _contextInfo;

    void SetServices(EventStageServicesPtr services) { _services = std::move(services); }

    void SetInfo(const Round& round);
    void ShowClearAni();
    engine::Task ProcessOpen();
    // The tooltip button's action: the round's rewards, when a round is set.
    void OpenTooltip();

protected:
    void Awake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    EventStageServicesPtr _services;
};

}  // namespace tavor
