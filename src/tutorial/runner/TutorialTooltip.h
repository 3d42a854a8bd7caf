#pragma once
// The small tooltip of a locked content and the button that opens it.
//
// `TutorialTooltip` shows a text for a given time or until tapped; a new
// Show restarts the time. `TutorialTooltipTrigger` prepares the text of its
// kind (the stage number at which the content opens, taken from its
// tutorial's begin bound or the nearest earlier tutorial's) and opens the
// tooltip for 1.5 s when tapped. The text is prepared again when the
// language changes.
//
// Threading: main thread only; the timer fires in the task pass.
#include <cstdint>
#include <functional>
#include <string>

#include "Common.pb.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/tasks/Lifetime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

struct TutorialInfo;

class TutorialTooltip final : public engine::Component {
public:
    TutorialTooltip() = default;
    TutorialTooltip(const TutorialTooltip& other) : Component(other), descText(other.descText) {}

    engine::Ref<engine::Text> descText;
    engine::Ref<engine::Button> button;

    void Show(double time, const std::string& desc);
    void Hide();
    std::string GetText() const { return descText ? descText->text : std::string(); }

protected:
    void Awake() override;
    void OnCopied(const engine::CopyMap& map) override { descText = Remap(map, descText); }

private:
    engine::Subscription _timer;
};

class TutorialTooltipTrigger final : public engine::Component {
public:
    enum class TooltipTypes : std::int32_t { ContentsOpen = 0, UnholdSubCharacter = 1 };
    static constexpr double kShowSeconds = 1.5;

    struct Services {
        // The tutorial entry of an event key, or null. Unset: the tutorial
        // manager's.
        // optional: the tutorial manager answers
        std::function<const TutorialInfo*(std::int32_t eventId)> getTutorialInfo;
    };
    void SetServices(Services services) { _services = std::move(services); }

    TutorialTooltipTrigger() = default;
    TutorialTooltipTrigger(const TutorialTooltipTrigger& other)
        : Component(other),
          tooltipType(other.tooltipType),
          tutorialEventKey(other.tutorialEventKey),
          tooltip(other.tooltip),
          _services(other._services) {}

    TooltipTypes tooltipType = TooltipTypes::ContentsOpen;
    proto::TutorialEventKey tutorialEventKey = static_cast<proto::TutorialEventKey>(0);
    engine::Ref<TutorialTooltip> tooltip;
    engine::Ref<engine::Button> button;
    std::string desc;

    void RefreshText();

protected:
    void Awake() override;
    void OnCopied(const engine::CopyMap& map) override { tooltip = Remap(map, tooltip); }

private:
    Services _services;
};

}  // namespace tavor
