/*
 * Draws one round's slot and keeps a copy of the round it was given. SetInfo sets the resting look
 * from the round's state; ShowClearAni and ProcessOpen play changes on top of it when the
 * event-stage popup replays a result. OpenTooltip reads the stored copy, so a tap before the first
 * SetInfo does nothing.
 */
#include "events/stage/EventStageRoundInfoUI.h"

#include <string>
#include <utility>

#include "events/stage/PopupEventEventStageRoundRewardTooltip.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

void EventStageRoundInfoUI::Awake() {
    // The subscription is tied to lifetime() because the lambda holds a bare `this`.
    if (_tooltipButton) _tooltipButton->onClick.Subscribe([this] { OpenTooltip(); }).AddTo(lifetime());
}

void EventStageRoundInfoUI::SetInfo(const Round& round) {
    _contextInfo = round;
    SetObjectActive(_ingObj, false);
    SetObjectActive(_completionObj, false);
    switch (round.State) {
        case PuxEventEventStageContext::RoundState::Complete:
            SetObjectActive(_lockObj, false);
            SetObjectActive(_completionObj, true);
            break;
        case PuxEventEventStageContext::RoundState::Open:
            SetObjectActive(_ingObj, true);
            break;
        case PuxEventEventStageContext::RoundState::Lock:
            SetObjectActive(_lockObj, true);
            break;
    }
    for (const auto& text : _roundNumTexts)
        if (text) text->text = std::to_string(round.Round);
    // Round 3 looks up the label EventStage_Mission_3. The lookup runs once per text, since each
    // passes its own font size.
    const std::string label = "EventStage_Mission_" + std::to_string(round.Round);
    for (const auto& text : _roundDescTexts)
        if (text && _services) text->text = _services->texts.RichText(MS_FILE_TYPE::Popup_EventStage, label, text->fontSize);
}

void EventStageRoundInfoUI::ShowClearAni() {
    if (_clearAni) _clearAni->Play();
}

// Timed by fixed waits and not by the clip: the in-progress marker appears 1.55 s after the start
// (0.15 + 1.4), even when no unlock clip is set.
engine::Task EventStageRoundInfoUI::ProcessOpen() {
    co_await engine::WaitForSeconds(0.15);
    SetObjectActive(_lockObj, true);
    if (_unlockAni) _unlockAni->Play();
    if (_services) _services->sounds.Effect("SOUND_EVENT_STAGE", "Event_Stage_Unlock");
    co_await engine::WaitForSeconds(1.4);
    SetObjectActive(_ingObj, true);
}

void EventStageRoundInfoUI::OpenTooltip() {
    if (!_contextInfo) return;
    PopupManager* stack = PopupManager::Inst();
    if (!stack) return;
    PopupEventEventStageRoundRewardTooltip::Args args;
    const engine::Vector3 at = transform().position();
    args.Position = {at.x + kTooltipOffsetX, at.y, at.z};
    args.RoundInfo = _contextInfo->MetaData;
    args.AutoCloseTime = kTooltipSeconds;
    stack->Open<PopupEventEventStageRoundRewardTooltip>(std::move(args), {}, false, POPUP_DEPTH::DEFAULT);
}

// After a copy the references still point at the source's objects; Remap swaps them for the copy's
// own. A new reference field needs its line here.
void EventStageRoundInfoUI::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    RemapAll(map, _roundNumTexts);
    RemapAll(map, _roundDescTexts);
    _lockObj = Remap(map, _lockObj);
    _ingObj = Remap(map, _ingObj);
    _completionObj = Remap(map, _completionObj);
    _tooltipButton = Remap(map, _tooltipButton);
    _unlockAni = Remap(map, _unlockAni);
    _clearAni = Remap(map, _clearAni);
}

}  // namespace tavor
