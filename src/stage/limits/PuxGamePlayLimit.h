#pragma once
// The play-limit widget of the heads-up display. On a time stage it runs the
// play clock: every 0.2 s, while the state is Play and nothing interrupts
// play (no popup, blocker or loading indicator, missions not clear, no extra
// on its way), 200 ms come off the play session's time, which publishes the
// remaining whole seconds on the message bus; the widget shows them with a
// gauge, warns from 6 down and ends the play with Timeover at 0 (when less
// than one whole second is left). On a pill stage it shows the pills left
// and warns from 4 down. `waitLimitAnim` holds the clock (and the launcher)
// while an extra-time or extra-pills effect is on its way.
//
// Threading: main thread only; the interval, the message bus and the pill
// subscription deliver on it. The clock's interval lives as long as the
// component; the bus listener is held while the component is active.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "rules/RulesProto.h"
#include "app/BusMessages.h"
#include "assets/sound/SoundKeys.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/TweenComponents.h"
#include "engine/tasks/Lifetime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/BusyIndicator.h"
#include "roles/Popups.h"
#include "roles/Sounds.h"
#include "roles/Tutorials.h"
#include "rules/map/MapInfo.h"
#include "stage/missions/StageBoardDoor.h"
#include "ui/widgets/render/TextEffects.h"

namespace tavor {

class GlobalPlayInfo;
class PuxGameField;

struct PuxGamePlayLimitServices {
    // The hurry-up tick of the last seconds.
    Sounds& sounds;
    // While it shows, the clock stands still.
    BusyIndicator& indicator;
    // So it does while the popup stack's input blocker shows or a popup is
    // open.
    Popups& popups;
    // While a tutorial runs none is told of a short pill count.
    Tutorials& tutorials;
    // Required.
    GlobalPlayInfo* playInfo = nullptr;
    StageBoardDoor* board = nullptr;
    // The heads-up display's warning. Required.
    std::function<void()> showWarning{};
    std::function<void()> hideWarning{};
    // The mission panel's IsMissionAllClear. Required.
    std::function<bool()> isMissionAllClear{};
    // Unset: none is told of a short pill count.
    std::function<void(proto::TutorialNeedActionConditionType, std::int32_t, std::int32_t)>
        setNeedActionCondition{};

    void DeclareRequired(RequiredHooks& hooks) const {
        hooks.Need("playInfo", playInfo)
            .Need("board", board)
            .Need("showWarning", showWarning)
            .Need("hideWarning", hideWarning)
            .Need("isMissionAllClear", isMissionAllClear);
    }
};

class PuxGamePlayLimit : public MonoBehaviourUI, public HookOwner {
public:
    // The clock's tick: the single-precision 0.2 as the interval takes it.
    static constexpr float StopwatchRefreshPeriod = 0.2f;
    static constexpr std::int64_t kTickMilliseconds = 200;
    static constexpr std::int32_t kWarnSeconds = 6;
    static constexpr std::int32_t kWarnPills = 4;

    PuxGamePlayLimit() = default;
    // A copy takes the template's widgets and curves; no clock, no listener.
    PuxGamePlayLimit(const PuxGamePlayLimit& other);
    // The bus is process-wide: a widget gone without its OnDestroy leaves no
    // listener behind.
    ~PuxGamePlayLimit() override;

    void SetServices(PuxGamePlayLimitServices services) { _services.emplace(std::move(services)); }
    void ClearServices() { _services.reset(); }

    std::string HookOwnerName() const override { return "PuxGamePlayLimit"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _services); }

    // The display starts: clears waitLimitAnim and follows the pills left
    // (a second start replaces the subscription).
    void OnStart();
    // A play is readied: sets the widget up for the stage's limit and, on a
    // time stage, starts a fresh clock.
    void OnGameReady(PuxGameField* field);
    // Shows a remaining time in seconds, warns and ends the play at 0.
    void SetTimeLimit(std::int32_t timeLimit);
    void OnGameRemainTimeChanged(const GameRemainTimeChangedMessage& msg);
    // One clock tick.
    void Stopwatch();
    void HidePlayLimit();
    // Replays the extra-time or extra-pills effect and clears waitLimitAnim.
    void ShowExtraCountOrTimeEffect();
    void SetMoveCount(std::int32_t moveCount);
    void TimeLimitCheck();
    void PillLimitCheck();

    std::int32_t timeMax() const { return _timeMax; }
    bool ClockRunning() const { return !_timer.IsDisposed(); }

    engine::Ref<engine::GameObject> timeLimit;
    engine::Ref<engine::Text> textTime;
    engine::Ref<engine::TweenScale> twsTime;
    engine::Ref<engine::TweenScale> twsTimeCheck;
    engine::Ref<engine::GameObject> objTimeContinueEffect;
    engine::Ref<engine::Image> imgTimeSafeGauge;
    engine::Ref<engine::Image> imgTimeDangerGauge;
    engine::Ref<engine::GameObject> countLimit;
    engine::Ref<engine::Text> textCount;
    engine::Ref<Shadow> textCountShadow;
    engine::Ref<engine::Text> textCapsule;
    engine::Ref<engine::TweenScale> twsPillCount;
    engine::Ref<engine::TweenScale> twsPillCheck;
    engine::Ref<engine::GameObject> objPillContinueEffect;
    // [0] the clock's normal pulse, [1] its warning pulse.
    std::vector<engine::AnimationCurve> curve;
    // An extra is on its way; board pieces read and write it.
    bool waitLimitAnim = false;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    const MapInfo* Map() const;
    bool IsTimeStage() const;
    // The indicator, the popup stack's blocker or an open popup stops play.
    bool Interrupted() const;
    void OnPillCountChanged(std::int32_t pills);
    void SetPulse(bool warning);
    void ShowWarning();
    void HideWarning();

    GlobalPlayInfo* PlayInfo() const { return _services ? _services->playInfo : nullptr; }

    std::optional<PuxGamePlayLimitServices> _services;
    engine::Ref<PuxGameField> gameField;
    std::int32_t _timeMax = 0;
    std::int32_t _prevRemainTime = 0;
    engine::Subscription _timer;
    engine::Subscription _pills;
    bool _listening = false;
};

}  // namespace tavor
