/*
 * Drives one reward row from binding to claim. `SetContext` ties the row to a step of the shared
 * context and picks the state to show, which `SetRewardState` turns into visible objects. A press
 * on the claim button sends a request whose two callbacks arrive in stages: the grant marks the
 * step in the context and records analytics, and the closing of the reward popup refreshes the row
 * and starts the delayed effect. The tooltip button opens a popup placed above the row.
 */
#include "events/counting/EventRewardCounting.h"

#include <string>
#include <utility>

#include "engine/tasks/Task.h"
#include "events/counting/PopupEventCountingRewardTooltip.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

// The values fill `CountingEventLooks` by position, so their order must follow the struct's
// fields. Rows keep a pointer to these objects, which therefore have to outlive them.
const CountingEventLooks kCollectStarsLooks{"PopupEventCollectStars",
                                            "PopupEventCollectStarsRewardTooltip",
                                            "Event_In_02",
                                            "Event_StarCount",
                                            "EventCollectStarsDetail1",
                                            "EventCollectStarsEndDesc1",
                                            "EventCollectStarsRewardTooltip",
                                            50.5f,
                                            66.1f,
                                            true,
                                            2};
const CountingEventLooks kVirusRemovalLooks{"PopupEventVirusRemoval",
                                            "PopupEventVirusRemovalRewardTooltip",
                                            "Event_In_01",
                                            "Event_VirusCount",
                                            "EventVirusRemovalDetail1",
                                            "EventVirusRemovalEndDesc1",
                                            "EventVirusRemovalRewardTooltip",
                                            40.7f,
                                            65.6f,
                                            false,
                                            1};

// References into the copied tree must point at the copy's own objects, or a cloned row would
// switch the visuals of the row it was copied from.
void EventRewardCounting::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    RemapAll(map, _rewards);
    RemapAll(map, _conditions);
    for (engine::Ref<engine::GameObject>* ref :
         {&_effect, &_rewardNormal, &_rewardCompleted, &_rewardReceived, &_rewardNormalText, &_rewardCompletedText,
          &_rewardReceivedText, &_receiveEffect}) {
        *ref = Remap(map, *ref);
    }
    _requestRewardButton = Remap(map, _requestRewardButton);
    _tooltipToggleButton = Remap(map, _tooltipToggleButton);
}

void EventRewardCounting::Awake() {
    // Starting from None lets the first `SetRewardState` with another state get past its equality
    // check.
    _rewardState = PuxEventRewardState::None;
    SetObjectActive(_receiveEffect, false);
    if (_requestRewardButton) {
        _requestRewardButton->onClick.Subscribe([this] { OnRequestRewardButtonClicked(); }).AddTo(lifetime());
    }
    if (_tooltipToggleButton) {
        _tooltipToggleButton->onClick.Subscribe([this] { OnTooltipButtonClicked(); }).AddTo(lifetime());
    }
}

// The context and index are stored before the step is checked, so with a missing event or an index
// out of range the row keeps its earlier condition, labels and state.
void EventRewardCounting::SetContext(std::shared_ptr<PuxEventCountingContext> context, std::int32_t index,
                                     bool isShowing) {
    _context = std::move(context);
    _index = index;
    const PuxEventCounting* event = _context ? EventOf(*_context) : nullptr;
    if (event == nullptr || index < 0 || index >= static_cast<std::int32_t>(event->RewardInfos().size())) return;
    const PuxEventCounting::RewardInfo& step = event->RewardInfos()[static_cast<std::size_t>(index)];
    _condition = step.Condition;
    // Pairs views with items up to the shorter list: with three views and two items, the third
    // view is left untouched.
    for (std::size_t i = 0; i < _rewards.size() && i < step.ItemData.size(); ++i) {
        if (EventRewardItemInfo* view = _rewards[i].Get()) view->SetReward(step.ItemData[i]);
    }
    for (const engine::Ref<engine::Text>& label : _conditions) {
        if (engine::Text* text = label.Get()) text->text = std::to_string(step.Condition);
    }
    const PuxEventRewardState real = _context->GetRewardState(index);
    // A reached step is drawn as Normal while the gauge has yet to pass it, so its sound and
    // effect wait for a later `SetRewardState`. A step already taken is shown as taken at once.
    SetRewardState(isShowing && real != PuxEventRewardState::Received ? PuxEventRewardState::Normal : real);
}

void EventRewardCounting::SetRewardState(PuxEventRewardState state) {
    // Repeating the current state does nothing, which also keeps the reached sound from playing
    // again.
    if (state == _rewardState) return;
    _rewardState = state;
    // Everything is hidden first, so each case below only has to show its own objects.
    // `_receiveEffect` is not in the list because `ReceiveTask` controls it.
    for (const engine::Ref<engine::GameObject>* ref : {&_effect, &_rewardNormal, &_rewardNormalText, &_rewardCompleted,
                                                       &_rewardCompletedText, &_rewardReceived, &_rewardReceivedText}) {
        SetObjectActive(*ref, false);
    }
    switch (state) {
    case PuxEventRewardState::Normal:
        SetObjectActive(_rewardNormal, true);
        SetObjectActive(_rewardNormalText, true);
        break;
    case PuxEventRewardState::Completed:
        SetObjectActive(_effect, true);
        SetObjectActive(_rewardCompleted, true);
        SetObjectActive(_rewardCompletedText, true);
        if (_services) _services->sounds.Effect("SOUND_COMMON", "Get_Free_item");
        break;
    case PuxEventRewardState::Received:
        SetObjectActive(_rewardReceived, true);
        SetObjectActive(_rewardReceivedText, true);
        break;
    case PuxEventRewardState::None:
        break;
    }
}

// The claim check asks the context, not the displayed state, so a reached step still drawn as
// Normal can be claimed.
void EventRewardCounting::OnRequestRewardButtonClicked() {
    if (!_services || !_services->requestReward) return;
    const PuxEventCounting* event = _context ? EventOf(*_context) : nullptr;
    const bool open = event != nullptr && event->IsOpen(_services->clock.ServerNow());
    // Outside the open time, or without the event, the request refuses with
    // its box; a step not waiting to be taken is left alone.
    if (open && _context->GetRewardState(_index) != PuxEventRewardState::Completed) return;
    // Copied now because the row may be bound to another step before the grant arrives.
    const std::int32_t condition = _condition;
    // The callbacks hold a `Ref` and look the row up again when they run, so an answer that comes
    // after the row is gone is ignored.
    const engine::Ref<EventRewardCounting> self(this);
    _services->requestReward(
        event != nullptr ? event->EventId : 0, condition,
        [self, condition] {
            if (EventRewardCounting* row = self.Get()) row->OnRewardGranted(condition);
        },
        [self] {
            if (EventRewardCounting* row = self.Get()) row->OpenRewardPopupClosed();
        });
}

// Records the claim without touching the visuals; the row changes once the reward popup closes.
// `MarkReceived` has to come before `IsCleared`, so that the last claim counts towards completion.
void EventRewardCounting::OnRewardGranted(std::int32_t condition) {
    if (!_context) return;
    _context->MarkReceived(condition);
    if (!_services) return;
    constexpr std::int32_t kSuccess = 0;
    constexpr std::int32_t kReward = 2;
    const PuxEventCounting* event = EventOf(*_context);
    const std::int32_t eventId = event != nullptr ? event->EventId : _context->EventId;
    _services->analytics.TrackInGameEvent(_looks->analyticsCategory, kReward, eventId, condition);
    // The claim that completes the event sends a second record. If the last step has condition 30,
    // the log gets a reward entry with 30, then a success entry with `MaxCount()`.
    if (_context->IsCleared() && event != nullptr) {
        _services->analytics.TrackInGameEvent(_looks->analyticsCategory, kSuccess, eventId, event->MaxCount());
    }
    _services->analytics.Flush();
}

void EventRewardCounting::OpenRewardPopupClosed() {
    // Reads the state back from the context, where the grant has already marked the step.
    if (_context) SetRewardState(_context->GetRewardState(_index));
    if (_services) _services->sounds.Effect("SOUND_EVENT_COMMON", "Event_Reward_Check");
    // The row may have been hidden while the reward popup was open; the effect is then skipped,
    // though state and sound are still updated.
    if (gameObject().activeInHierarchy()) StartTask(ReceiveTask());
}

engine::Task EventRewardCounting::ReceiveTask() {
    // The effect and the coin and diamond animation start together, 0.35 seconds after the reward
    // popup closes.
    co_await engine::WaitForSeconds(0.35);
    SetObjectActive(_receiveEffect, true);
    if (_services && _services->playCoinAndDiamondGetDrama) _services->playCoinAndDiamondGetDrama();
}

void EventRewardCounting::OnTooltipButtonClicked() {
    // A negative index means that no step has been bound yet.
    if (!_context || _index < 0) return;
    const PuxEventCounting* event = EventOf(*_context);
    PopupManager* stack = PopupManager::Inst();
    if (event == nullptr || stack == nullptr) return;
    // The last row uses its own lift: with five steps, index 4 gives 4 + 1 == 5, so a star event
    // raises the tooltip by 66.1 instead of 50.5.
    const bool last = _index + 1 == static_cast<std::int32_t>(event->RewardInfos().size());
    engine::Vector3 position = transform().position();
    position.y += last ? _looks->lastTooltipLift : _looks->tooltipLift;
    PopupEventCountingRewardTooltip::Args args;
    args.Position = position;
    args.MessageType = MS_FILE_TYPE::Popup_Event;
    args.MessageKey = std::string(_looks->tooltipLabel);
    args.Count = _condition;
    args.AutoCloseTime = 3.0f;
    stack->Open(_looks->tooltipName, std::move(args), {}, false, POPUP_DEPTH::DEFAULT);
}

}  // namespace tavor
