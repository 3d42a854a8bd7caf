#pragma once
// The stage-ready start buttons. Each runs the start action the ready popup
// stores (`AddStartListener`), when one is stored.
//
// The bonus stage's button has a free and a paid look by the bonus-stage
// status, the paid price and the paid tag's medal ratio; a start also tells
// the store whether the play is a paid one. While active it hears the daily
// reset on the message bus: both buttons are disabled at once and the view
// refreshes (enabling them again) at the first frame 1 s later. The pending
// refresh is dropped when the view becomes inactive or is destroyed.
//
// Threading: main thread only. Subscriptions and the refresh task end with
// the view.
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/tasks/Lifetime.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "popups/stage/ready/StageReadyViews.h"

namespace tavor {

class EventDailyLimitResetMessage;

// The paid tag of the bonus stage's icons (`BonusStageIconPaidTag`), which
// the world library implements.
class IBonusStageIconPaidTag {
public:
    virtual ~IBonusStageIconPaidTag() = default;
    virtual void SetBonusRatio(const std::string& ratio) = 0;
};

class PopupStageReady_StartButton : public PopupStageReady_StartButton_Base {
public:
    PopupStageReady_StartButton() = default;
    PopupStageReady_StartButton(const PopupStageReady_StartButton& other)
        : PopupStageReady_StartButton_Base(other), btnStart(other.btnStart) {}

    engine::Ref<engine::Button> btnStart;

    void SetStageInfo(const MapInfo& mapInfo) override { (void)mapInfo; }
    void AddStartListener(std::function<void()> action) override { _startCallback = std::move(action); }

protected:
    void Awake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    std::function<void()> _startCallback;
    engine::Subscription _click;
};

class PopupStageReady_StartButton_BonusStage : public PopupStageReady_StartButton_Base {
public:
    static constexpr double kResetRefreshDelay = 1.0;

    PopupStageReady_StartButton_BonusStage() = default;
    PopupStageReady_StartButton_BonusStage(const PopupStageReady_StartButton_BonusStage& other);

    engine::Ref<engine::GameObject> objFree;
    engine::Ref<engine::GameObject> objPaid;
    engine::Ref<engine::Text> txtPrice;
    // A component implementing IBonusStageIconPaidTag; may be absent.
    engine::Ref<engine::Component> paidTag;
    engine::Ref<engine::Button> btnFreeStart;
    engine::Ref<engine::Button> btnPaidStart;

    void SetStageInfo(const MapInfo& mapInfo) override;
    void AddStartListener(std::function<void()> action) override { _startCallback = std::move(action); }
    void RefreshUI();
    void OnEventDailyLimitResetMessage(const EventDailyLimitResetMessage& message);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void OnClickStart();
    void SetButtonsInteractable(bool interactable);
    void CancelDelay();
    engine::Task DelayedRefresh();

    std::function<void()> _startCallback;
    engine::TaskHandle delayDisposable;
    bool _delayPending = false;
    engine::Subscription _freeClick;
    engine::Subscription _paidClick;
    engine::Subscription _notice;
};

}  // namespace tavor
