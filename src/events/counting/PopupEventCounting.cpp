/*
 * Drives a counting event's popup from the context that OnShow takes out of the popup parameter.
 * Two coroutines and a one-second timer then carry it on: one lifts the blocker, one moves the
 * gauge by calling RefreshEventProgress frame by frame, and the timer calls RefreshRemainTime.
 * RefreshEventProgress lays out the gauge anew from the position it is given, and relies on OnShow
 * having set the context and the bar width. Without an event it hides the gauge and rows, and the
 * time texts are left alone.
 */
#include "events/counting/PopupEventCounting.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/time/TimeHelper.h"
#include "assets/text/MsFileType.h"
#include "engine/Engine.h"
#include "engine/tasks/Observable.h"
#include "foundation/values/TextFormat.h"

namespace tavor {

// Leaves out _context, _timerObserver, _timerRunning and _barWidth, so a copy has no event and no
// timer until its own OnShow. The references copied here still name the original's objects;
// OnCopied turns them to the copy's. A new reference field has to be added in both places.
PopupEventCounting::PopupEventCounting(const PopupEventCounting& other)
    : PopupBase(other),
      HookOwner(other),
      _description(other._description),
      _remainTime(other._remainTime),
      _rewardRemainTime(other._rewardRemainTime),
      _detailText1(other._detailText1),
      _openAni(other._openAni),
      _ingObj(other._ingObj),
      _endObj(other._endObj),
      _rewards(other._rewards),
      _rewardSteps(other._rewardSteps),
      _normalColor(other._normalColor),
      _completedColor(other._completedColor),
      _progressBar(other._progressBar),
      _progressFill(other._progressFill),
      _backSeparators(other._backSeparators),
      _frontSeparators(other._frontSeparators),
      _progressDesc(other._progressDesc),
      _lastRewardEffect(other._lastRewardEffect),
      _looks(other._looks),
      _services(other._services) {}

void PopupEventCounting::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    for (engine::Ref<engine::Text>* ref : {&_description, &_remainTime, &_rewardRemainTime, &_detailText1, &_progressDesc}) {
        *ref = Remap(map, *ref);
    }
    for (engine::Ref<engine::GameObject>* ref : {&_ingObj, &_endObj, &_lastRewardEffect}) *ref = Remap(map, *ref);
    _openAni = Remap(map, _openAni);
    RemapAll(map, _rewards);
    RemapAll(map, _rewardSteps);
    _progressBar = Remap(map, _progressBar);
    _progressFill = Remap(map, _progressFill);
    RemapAll(map, _backSeparators);
    RemapAll(map, _frontSeparators);
}

std::string PopupEventCounting::EventText(std::string_view label) const {
    return _services ? _services->texts.Text(MS_FILE_TYPE::Popup_Event, label) : std::string(label);
}

void PopupEventCounting::OnEnable() {
    PopupBase::OnEnable();
    if (_services && _services->setEventLocation) _services->setEventLocation(true);
}

void PopupEventCounting::OnDisable() {
    PopupBase::OnDisable();
    if (_services && _services->setEventLocation) _services->setEventLocation(false);
}

void PopupEventCounting::OnShow(const PopupParam& param) {
    ShowPropertyInfo();
    _context = ContextOf(param);
    for (const engine::Ref<EventRewardCounting>& row : _rewards) {
        // Rows get their services before the first RefreshEventProgress below, which binds them
        // through SetContext.
        if (EventRewardCounting* r = row.Get(); r != nullptr && _services) r->SetServices(*_services);
    }
    // Read once before the first layout; step positions scale with it, and a width of 0 puts the
    // step labels at x = 0.
    _barWidth = _progressFill ? _progressFill->sizeDelta.x : 0.0f;
    ShowBlocker();
    // Both go off so that the first RefreshRemainTime finds neither active, takes its switching
    // branch and writes the detail text.
    SetObjectActive(_ingObj, false);
    SetObjectActive(_endObj, false);
    RefreshEventProgress(0.0f);
    if (_services) _services->sounds.Effect("SOUND_EVENT_COMMON", _looks->openSound);
    // Play comes before BlockerTask starts, since that task lifts the blocker as soon as it finds
    // the animation not playing.
    if (_openAni) _openAni->Play();
    StartTask(BlockerTask());
    StartTask(GaugeTask());
    const engine::Ref<PopupEventCounting> self(this);
    _timerObserver = engine::Interval(engine::Engine::Instance().tasks(), 1.0, [self](std::int64_t) {
        if (PopupEventCounting* popup = self.Get()) popup->RefreshRemainTime();
    });
    // Set before the call below, which may already find the reward period over and stop the timer;
    // set afterwards, the flag would say true with no timer left.
    _timerRunning = true;
    RefreshRemainTime();
}

engine::Task PopupEventCounting::BlockerTask() {
    while (_openAni && _openAni->isPlaying()) co_await engine::NextFrame();
    HideBlocker();
}

engine::Task PopupEventCounting::GaugeTask() {
    co_await engine::WaitForSeconds(1.5);
    if (!_context) co_return;
    const float target = _context->GetProgress();
    float c = _progressBar ? _progressBar->value() : 0.0f;
    while (c < target) {
        // Seconds are added straight to the 0 to 1 position, so a target of 0.6 takes about 0.6 s.
        // The min makes the last frame land on the target instead of past it.
        c = std::min(c + static_cast<float>(engine::Engine::Instance().time().deltaTime()), target);
        RefreshEventProgress(c);
        co_await engine::NextFrame();
    }
}

void PopupEventCounting::RefreshEventProgress(float p) {
    const PuxEventCounting* event = Event();
    const std::size_t steps = event != nullptr ? event->RewardInfos().size() : 0;
    // Without steps nothing can be placed along the gauge.
    const bool shown = steps > 0 && event->MaxCount() > 0;
    if (_progressBar) SetObjectActive(&_progressBar->gameObject(), shown);
    if (!shown) {
        for (const auto& row : _rewards) {
            if (row) SetObjectActive(&row->gameObject(), false);
        }
        for (const auto& label : _rewardSteps) {
            if (label) SetObjectActive(&label->gameObject(), false);
        }
        for (const auto* marks : {&_backSeparators, &_frontSeparators}) {
            for (const auto& mark : *marks) SetObjectActive(mark, false);
        }
        SetObjectActive(_lastRewardEffect, false);
        if (_progressDesc) SetObjectActive(&_progressDesc->gameObject(), false);
        return;
    }
    if (_progressBar) _progressBar->SetValue(p);
    const std::int32_t maxCount = event->MaxCount();
    // The count shown grows with the gauge but stops at the player's own: with MaxCount 30 and p =
    // 0.5 the gauge gives 15, and a Progress of 12 makes n 12. The index k is taken from that
    // count, so steps light up as the gauge moves.
    const auto byGauge = static_cast<std::int32_t>(std::trunc(static_cast<float>(maxCount) * p));
    const std::int32_t n = std::min(byGauge, _context->Progress);
    const std::int32_t k = _context->GetIndexByCount(n);
    const std::size_t slots = _rewards.size();
    const std::size_t m = std::min(slots, steps);
    for (std::size_t u = 0; u < slots; ++u) {
        const bool lastSlot = u + 1 == slots;
        // The last slot is kept for the last step, whatever the number of steps. With 5 slots and
        // 3 steps, slots 0 and 1 show steps 0 and 1, slots 2 and 3 are hidden and slot 4 shows
        // step 2. With 3 slots and 5 steps, slot 2 shows step 4, and steps 2 and 3 get no slot.
        const bool visible = u + 1 < m || lastSlot;
        EventRewardCounting* row = _rewards[u].Get();
        engine::Text* label = u < _rewardSteps.size() ? _rewardSteps[u].Get() : nullptr;
        engine::GameObject* back = u < _backSeparators.size() ? _backSeparators[u].Get() : nullptr;
        engine::GameObject* front = u < _frontSeparators.size() ? _frontSeparators[u].Get() : nullptr;
        if (!visible) {
            if (row) SetObjectActive(&row->gameObject(), false);
            if (label) SetObjectActive(&label->gameObject(), false);
            if (!lastSlot) {
                SetObjectActive(back, false);
                SetObjectActive(front, false);
            }
            continue;
        }
        const std::size_t s = lastSlot ? steps - 1 : u;
        const auto si = static_cast<std::int32_t>(s);
        const std::int32_t condition = event->RewardInfos()[s].Condition;
        if (row) {
            SetObjectActive(&row->gameObject(), true);
            row->SetContext(_context, si, k < _context->GetIndexByCount(condition));
        }
        // Measured from the middle of the bar: with a width of 400 and MaxCount 20, a condition of
        // 15 gives 400 * (15 - 10) / 20 = 100, and one of 20 gives the right end, 200.
        const float x = _barWidth * (static_cast<float>(condition) - static_cast<float>(maxCount) * 0.5f) /
                        static_cast<float>(maxCount);
        if (label) {
            SetObjectActive(&label->gameObject(), true);
            label->text = std::to_string(condition);
            label->color = si < k ? _completedColor : _normalColor;
            label->transform().localPosition.x = x;
        }
        if (s + 1 != steps) {
            if (back) back->transform().localPosition.x = x;
            if (front) {
                front->transform().localPosition.x = x;
                SetObjectActive(front, si < k);
            }
        }
    }
    const auto lastIndex = static_cast<std::int32_t>(steps - 1);
    const PuxEventRewardState lastState = _context->GetRewardState(lastIndex);
    SetObjectActive(_lastRewardEffect, lastState != PuxEventRewardState::Received);
    if (_looks->hasDescription && _description) {
        if (lastState == PuxEventRewardState::Normal) {
            // Uses the full Progress, not n, so the target named in the text does not move while
            // the gauge fills. The min below keeps the index on the last step if the lookup gives
            // one past it.
            const auto next = static_cast<std::size_t>(_context->GetIndexByCount(_context->Progress));
            const std::int32_t target = event->RewardInfos()[std::min(next, steps - 1)].Condition;
            _description->text = FormatText(EventText("EventCollectStarsDesc"), target);
        } else {
            _description->text = EventText("EventComplete");
        }
    }
    if (_progressDesc) {
        SetObjectActive(&_progressDesc->gameObject(), true);
        _progressDesc->text = FormatText(EventText(_looks->countLabel), n);
    }
}

void PopupEventCounting::RefreshRemainTime() {
    const PuxEventCounting* event = Event();
    if (event == nullptr) return;
    const std::optional<ServerTime> now = _services ? _services->clock.ServerNow() : std::nullopt;
    const Ticks r = event->RemainTime(now);
    const int file = static_cast<int>(MS_FILE_TYPE::Popup_Event);
    if (r.count() > 0) {
        // With _ingObj wired, the switch happens only on the tick that finds it inactive, so the
        // detail text is written on the change and not on each tick.
        if (!(_ingObj && _ingObj->activeSelf())) {
            SetObjectActive(_ingObj, true);
            SetObjectActive(_endObj, false);
            if (_detailText1) _detailText1->text = EventText(_looks->runningDetail);
        }
        if (_remainTime) {
            _remainTime->text = TimeHelper::ToLocalizedString(r, file, "EventCommonRemainTime", TimeSpanFormat::ddhhmmss);
        }
        return;
    }
    if (!(_endObj && _endObj->activeSelf())) {
        SetObjectActive(_ingObj, false);
        SetObjectActive(_endObj, true);
        if (_detailText1) _detailText1->text = EventText(_looks->rewardPeriodDetail);
    }
    const Ticks w = event->RewardRemainTime(now);
    if (_rewardRemainTime) {
        _rewardRemainTime->text =
            TimeHelper::ToLocalizedString(w, file, "EventCommonRewardRemainTime", TimeSpanFormat::ddhhmmss);
    }
    // Checked after the text is written, so the final value is on screen when the timer ends.
    if (w.count() <= 0) StopTimer();
}

void PopupEventCounting::StopTimer() {
    _timerObserver = {};
    _timerRunning = false;
}

void PopupEventCounting::PlayRewardAppearSound(std::int32_t i) {
    const PuxEventCounting* event = Event();
    const auto steps = static_cast<std::int32_t>(event != nullptr ? event->RewardInfos().size() : 0);
    if (i < steps || i == static_cast<std::int32_t>(_rewards.size())) {
        if (_services) _services->sounds.Effect("SOUND_EVENT_COMMON", "Event_In_Reward");
    }
}

}  // namespace tavor
