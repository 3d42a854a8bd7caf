#pragma once
// A counting event's popup: the gauge filled up to the player's count with
// the reward steps along it, the rows from which reached steps are taken,
// and the time left (to the event's end while it runs, to its close in the
// reward period). `PopupEventCollectStars` and `PopupEventVirusRemoval`
// differ only in their event class, rows and labels (CountingEventLooks).
//
// The gauge waits 1.5 s after the popup shows, then fills by one whole bar
// per second; the rows bind again at each of its frames, so a step turns
// reached as the gauge passes it. An event without steps has nothing to
// place along the gauge: the gauge and the rows stay hidden.
//
// Threading: main thread only; the tasks and the one-second timer end with
// the popup.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Math.h"
#include "engine/tasks/Lifetime.h"
#include "engine/tasks/Task.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "events/counting/CountingEventServices.h"
#include "events/counting/EventRewardCounting.h"
#include "foundation/ServicesSlot.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

class PopupEventCounting : public PopupBase, public HookOwner {
public:
    engine::Ref<engine::Text> _description;
    engine::Ref<engine::Text> _remainTime;
    engine::Ref<engine::Text> _rewardRemainTime;
    engine::Ref<engine::Text> _detailText1;
    engine::Ref<engine::Animation> _openAni;
    engine::Ref<engine::GameObject> _ingObj;
    engine::Ref<engine::GameObject> _endObj;
    std::vector<engine::Ref<EventRewardCounting>> _rewards;
    std::vector<engine::Ref<engine::Text>> _rewardSteps;
    engine::Color _normalColor = engine::Color::white();
    engine::Color _completedColor = engine::Color::white();
    engine::Ref<engine::Slider> _progressBar;
    // The image rectangle that fills the gauge; its width spans the steps.
    engine::Ref<engine::RectTransform> _progressFill;
    std::vector<engine::Ref<engine::GameObject>> _backSeparators;
    std::vector<engine::Ref<engine::GameObject>> _frontSeparators;
    engine::Ref<engine::Text> _progressDesc;
    engine::Ref<engine::GameObject> _lastRewardEffect;

    void SetServices(CountingEventServices services) { _services.emplace(std::move(services)); }
    void ClearServices() { _services.reset(); }
    void DeclareRequired(RequiredHooks& hooks) const override {
        DeclareInstalled(hooks, _services);
    }

    void OnShow(const PopupParam& param) override;
    // Lays out the gauge at position p (0 to 1).
    void RefreshEventProgress(float p);
    void RefreshRemainTime();
    // Called by the opening animation as slot i comes into view.
    void PlayRewardAppearSound(std::int32_t i);

    bool TimerRunning() const { return _timerRunning; }

protected:
    explicit PopupEventCounting(const CountingEventLooks& looks) : _looks(&looks) {}
    PopupEventCounting(const PopupEventCounting& other);
    void OnCopied(const engine::CopyMap& map) override;
    void OnEnable() override;
    void OnDisable() override;
    virtual std::shared_ptr<PuxEventCountingContext> ContextOf(const PopupParam& param) const = 0;
    virtual const PuxEventCounting* EventOf(const PuxEventContext& context) const = 0;

private:
    engine::Task BlockerTask();
    engine::Task GaugeTask();
    const PuxEventCounting* Event() const { return _context ? EventOf(*_context) : nullptr; }
    void StopTimer();
    // A label of "Popup_Event"; without services, the label itself.
    std::string EventText(std::string_view label) const;

    const CountingEventLooks* _looks;
    std::optional<CountingEventServices> _services;
    std::shared_ptr<PuxEventCountingContext> _context;
    engine::Subscription _timerObserver;
    bool _timerRunning = false;
    float _barWidth = 0;
};

class PopupEventCollectStars final : public PopupEventCounting {
public:
    struct Args {
        // A copy of the registry's context: a claim marks it, a later push
        // does not replace it.
        std::shared_ptr<PuxEventCollectStarsContext> Context;
    };
    PopupEventCollectStars() : PopupEventCounting(kCollectStarsLooks) {}
    std::string HookOwnerName() const override { return "PopupEventCollectStars"; }

protected:
    std::shared_ptr<PuxEventCountingContext> ContextOf(const PopupParam& param) const override {
        const Args* args = ParamAs<Args>(param);
        return args != nullptr ? args->Context : nullptr;
    }
    const PuxEventCounting* EventOf(const PuxEventContext& context) const override {
        return dynamic_cast<const PuxEventCollectStars*>(context.Event());
    }
};

class PopupEventVirusRemoval final : public PopupEventCounting {
public:
    struct Args {
        std::shared_ptr<PuxEventVirusRemovalContext> Context;
    };
    PopupEventVirusRemoval() : PopupEventCounting(kVirusRemovalLooks) {}
    std::string HookOwnerName() const override { return "PopupEventVirusRemoval"; }

protected:
    std::shared_ptr<PuxEventCountingContext> ContextOf(const PopupParam& param) const override {
        const Args* args = ParamAs<Args>(param);
        return args != nullptr ? args->Context : nullptr;
    }
    const PuxEventCounting* EventOf(const PuxEventContext& context) const override {
        return dynamic_cast<const PuxEventVirusRemoval*>(context.Event());
    }
};

}  // namespace tavor
