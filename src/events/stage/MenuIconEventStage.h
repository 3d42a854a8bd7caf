#pragma once
// The event-stage event's lobby icon ("MenuIcon_EventStage"): a background
// that shows whether the whole event is complete, a gauge of the current
// round's progress coloured by round, a tag for a fully cleared event and a
// character per completion state. A tap opens the event-stage popup; the
// first tap for an event on a device with an account also tells the
// tutorials (the flag lives in the preferences).
//
// Threading: main thread only; ProcessInit and the opening run on the
// icon's task runner.
#include <cstdint>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "events/stage/EventStageServices.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"

namespace tavor {

class MenuIconEventStageGauge : public MonoBehaviourUI {
public:
    // Entry r - 1 colours round r.
    std::vector<engine::Sprite> _gaugeColors;
    engine::Ref<engine::Slider> _gauge;
    engine::Ref<engine::Image> _foreground;

    void SetProgress(std::int32_t round, float progress);

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

class MenuIconEventStage : public MonoBehaviourUI, public HookOwner {
public:
    static constexpr const char* kGaugeAsset = "MenuIconEventStageGauge";
    // Tutorial condition kinds.
    static constexpr std::int32_t FirstEnterEventStage = 13;
    static constexpr std::int32_t EventStageEnter = 16;

    engine::Ref<engine::Button> _menuButton;
    engine::Ref<engine::GameObject> _normalTag;
    engine::Ref<engine::GameObject> _clearTag;
    engine::Ref<engine::GameObject> _backgroundParent;
    engine::Ref<engine::GameObject> _gaugeParent;
    std::vector<engine::Ref<engine::GameObject>> _characters;

    void SetServices(EventStageServicesPtr services) { _services = std::move(services); }
    std::string HookOwnerName() const override { return "MenuIconEventStage"; }
    void DeclareRequired(RequiredHooks& hooks) const override {
        if (_services) _services->DeclareRequired(hooks);
    }

    // Loads the background and the gauge; the lobby menu runs it once.
    engine::Task ProcessInit();
    void OnMenuButtonClicked();
    // The tag and the character from the registry's context.
    void RefreshTag();

protected:
    void Awake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    engine::Task OnClick(std::shared_ptr<const PuxEventEventStageContext> context);

    EventStageServicesPtr _services;
};

}  // namespace tavor
