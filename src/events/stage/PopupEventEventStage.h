#pragma once
// The event-stage event's screen: one slot per round with its mission and
// state, the current round's stage panel, a background and a character that
// change as rounds are completed, and the time left. Opened from the
// lobby's icon, and from the single-player stage scene after an event stage
// was played, which then runs `ProcessShowNextStage`: the popup replays what
// the result changed between the context it shows and the registry's
// current one (the clear of the stage played, a completed round's rewards
// and badges, the next round's opening) and, when the player asked for it
// and no round was completed, opens the next stage's stage-ready popup
// (0.7 s later, 1.4 s when a stage newly opened).
//
// The popup sends no request. It keeps its own copy of the context it
// shows, since the registry replaces its contexts with every progress push.
//
// Threading: main thread only; its tasks run on its own task runner.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/field/PuxGameField.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/animation/Animation.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskRunner.h"
#include "engine/ui/Text.h"
#include "events/stage/EventStageRoundInfoUI.h"
#include "events/stage/EventStageServices.h"
#include "events/stage/EventStageStageInfoUI.h"
#include "foundation/RequiredHooks.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

class PopupEventEventStage : public PopupBase, public HookOwner {
public:
    using Context = PuxEventEventStageContext;
    using ContextPtr = std::shared_ptr<const Context>;

    enum class Ani { AN_Event_MurbelHelp_Open = 0, AN_Event_MurbelHelp_Change = 1 };
    static constexpr const char* kOpenClip = "AN_Event_MurbelHelp_Open";
    static constexpr const char* kChangeClip = "AN_Event_MurbelHelp_Change";
    // The layout's last round.
    static constexpr std::int32_t kLastRound = 3;
    static constexpr double kNextStageDelay = 0.7;
    static constexpr double kOpenedStageDelay = 1.4;

    struct Args {
        ContextPtr Context;
        PuxGameField* GameField = nullptr;
    };

    PopupEventEventStage() = default;
    PopupEventEventStage(const PopupEventEventStage& other);

    engine::Ref<engine::Text> _remainTime;
    engine::Ref<engine::GameObject> _backgroundParent;
    std::vector<engine::Ref<EventStageRoundInfoUI>> _roundInfos;
    std::vector<engine::Ref<EventStageStageInfoUI>> _stageInfos;
    engine::Ref<engine::GameObject> _characterHolder;
    engine::Ref<engine::Animation> _animations;

    void SetServices(EventStageServicesPtr services) { _services = std::move(services); }
    std::string HookOwnerName() const override { return "PopupEventEventStage"; }
    void DeclareRequired(RequiredHooks& hooks) const override {
        if (_services) _services->DeclareRequired(hooks);
    }

    engine::Task OnInit(const PopupParam& param) override;
    void OnShow(const PopupParam& param) override;
    void OnExitButtonClicked() override;

    engine::Task ProcessShowNextStage();
    engine::Task ProcessShowRoundRewards(Context::RoundInfo round);
    void SetEvent(ContextPtr context, bool registerTimer);
    void RefreshRemainTime();

    const Context* ShownContext() const { return _context.get(); }
    bool IsBlocking() const { return _isBlocking; }
    bool IsTimerRunning() const { return _timer.valid(); }
    // How many ProcessShowNextStage runs have ended.
    int Replays() const { return _replays; }
    const std::string& LoadedBackground() const { return _loadedBackgroundAssetName; }
    const std::string& LoadedCharacter() const { return _loadedCharacterAssetName; }

    // Rounds complete; every round complete (against the registry's current
    // round, or the context's own when the registry holds none).
    static std::int32_t CompletedCount(const Context& context);
    bool AllCompleted(const Context& context) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    engine::Task LoadBackground(std::string skin, bool allCompleted);
    engine::Task LoadCharacter(std::string eventName, std::int32_t state);
    engine::Task ShowNextStageSteps();
    engine::Task WaitOpenClip();
    engine::Task RemainTimeTicks();
    engine::Task ProcessExpire();
    void OpenNextStage(const Context& next);
    void DropBlocker();
    Ticks RemainTime() const;
    EventStageStageInfoUI* StagePanel(std::int32_t round) const;
    EventStageRoundInfoUI* RoundSlot(std::int32_t round) const;

    EventStageServicesPtr _services;
    ContextPtr _context;
    // A copy: the registry replaces its events when the list changes.
    std::shared_ptr<const PuxEventEventStage> _event;
    engine::Ref<PuxGameField> _gameField;
    std::string _loadedCharacterAssetName;
    std::string _loadedBackgroundAssetName;
    engine::TaskHandle _timer;
    bool _isBlocking = false;
    bool _opening = false;
    int _replays = 0;
};

}  // namespace tavor
