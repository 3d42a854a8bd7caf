/*
 * Draws a round's stage buttons and replays what a finished game changed on them. The panel's
 * SetInfo passes number, stars, stage id and playability to its EventStageBase entries, which hand
 * number and stars on to their EventStageClearGrade. The replay builds on the last SetInfo:
 * ProcessShowEffect compares with the stored round, and stars are added from the stored count. So
 * the clear effect has to run before SetInfo receives the new round, and ProcessOpenBase after it,
 * since SetInfo resets the effects.
 */
#include "events/stage/EventStageStageInfoUI.h"

#include <utility>

#include "popups/stage/ready/PopupStageReady.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

namespace {

constexpr const char* kEventStagePopup = "PopupEventEventStage";
constexpr const char* kAchieveSounds[] = {"Achieve_Bronze", "Achieve_Silver", "Achieve_Gold"};

void Sound(const EventStageServicesPtr& services, std::string_view group, std::string_view key) {
    if (services) services->sounds.Effect(group, key);
}

}  // namespace

// ---- EventStageClearGrade ----

void EventStageClearGrade::SetInfo(std::int32_t stageNumber, std::int32_t stars) {
    // The starting point of ProcessAddStars, which does not move it: until the next SetInfo a
    // repeated call lights the same stars again.
    _starCount = stars;
    ChangeBaseState(stars);
    // With 2 stars, entries 0 and 1 are on and entry 2 is off.
    for (std::size_t i = 0; i < _stars.size(); ++i) SetObjectActive(_stars[i], static_cast<std::int32_t>(i) < stars);
    for (const auto& creation : _starCreations) SetObjectActive(creation, false);
    for (const auto& text : _stageNumTexts)
        if (text) text->text = std::to_string(stageNumber);
}

void EventStageClearGrade::ChangeBaseState(std::int32_t stars) {
    // The index equals the star count, so entry 0 is the frame without stars; a count past the end
    // leaves no frame shown.
    for (std::size_t i = 0; i < _bases.size(); ++i) SetObjectActive(_bases[i], static_cast<std::int32_t>(i) == stars);
}

engine::Task EventStageClearGrade::ProcessAddStars(std::int32_t stars) {
    // This guards the indexing of `_stars` below: with fewer star objects than asked for, no star
    // is added and just the closing pause remains.
    if (_stars.empty() || static_cast<std::int32_t>(_stars.size()) < stars) {
        co_await engine::WaitForSeconds(0.2);
        co_return;
    }
    // Going from 1 star to 3 lights entries 1 and 2 with the silver and gold sounds, and takes 0.8
    // s (2 x 0.3 + 0.2). A count that did not grow skips the loop.
    for (std::int32_t i = _starCount; i < stars; ++i) {
        if (i < 0) continue;
        SetObjectActive(_stars[static_cast<std::size_t>(i)], true);
        if (static_cast<std::size_t>(i) < _starCreations.size())
            SetObjectActive(_starCreations[static_cast<std::size_t>(i)], true);
        if (i < 3) Sound(_services, "SOUND_LOBBY", kAchieveSounds[i]);
        co_await engine::WaitForSeconds(0.3);
    }
    co_await engine::WaitForSeconds(0.2);
}

void EventStageClearGrade::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    RemapAll(map, _bases);
    RemapAll(map, _stars);
    RemapAll(map, _starCreations);
    RemapAll(map, _stageNumTexts);
}

// ---- EventStageBase ----

void EventStageBase::Awake() {
    if (_stageReadyButton)
        _stageReadyButton->onClick
            .Subscribe([this] {
                // SetInfo can run many times, so it switches this flag and leaves the one
                // subscription alone; subscribing there would open the popup several times per
                // click.
                if (_clickBound) OpenStageReadyPopup();
            })
            .AddTo(lifetime());
}

void EventStageBase::SetInfo(std::int32_t stageNumber, std::int32_t stars, const std::string& stageId, bool canPlay,
                             bool isNext, PuxGameField* field) {
    if (_clearGrade) _clearGrade->SetInfo(stageNumber, stars);
    _stageId = stageId;
    _gameField = engine::Ref<PuxGameField>(field);
    _clickBound = canPlay;
    SetObjectActive(_idleEffect, isNext);
    SetObjectActive(_activeEffect, false);
    SetObjectActive(_changeEffect, false);
}

engine::Task EventStageBase::ProcessShowClearEffect(std::int32_t stars) {
    if (stars <= 0) co_return;
    Sound(_services, "SOUND_EVENT_STAGE", "Event_Stage_Clear");
    SetObjectActive(_idleEffect, false);
    SetObjectActive(_changeEffect, true);
    // The frame changes halfway through the change effect, and the stars follow 0.4 s later on the
    // new frame.
    co_await engine::WaitForSeconds(0.4);
    if (_clearGrade) _clearGrade->ChangeBaseState(stars);
    co_await engine::WaitForSeconds(0.4);
    if (EventStageClearGrade* grade = _clearGrade.Get()) {
        engine::Task add = grade->ProcessAddStars(stars);
        co_await add;
    }
    SetObjectActive(_changeEffect, false);
}

// Touches the effects alone; whether a click works was already decided by SetInfo.
void EventStageBase::ProcessOpen() {
    SetObjectActive(_idleEffect, true);
    SetObjectActive(_activeEffect, true);
}

void EventStageBase::ProcessClose() { SetObjectActive(_idleEffect, false); }

void EventStageBase::OpenStageReadyPopup() {
    Sound(_services, "SOUND_COMMON", "SFX_Button_in01");
    PopupStageReady::Args args;
    args.GameField = _gameField.Get();
    if (_services && _services->mapInfo) args.MapInfo = _services->mapInfo(_stageId);
    PopupManager* stack = PopupManager::Inst();
    if (!stack) return;
    // The callback captures nothing and asks for the manager again, so it does not depend on this
    // button still existing when the ready popup closes.
    stack->Open<PopupStageReady>(std::move(args), [](PopupHandle& handle) {
        if (handle.ResultId() == POPUP_RESULT_ID::EXIT) return;
        if (PopupManager* popups = PopupManager::Inst()) popups->ForceClose(kEventStagePopup);
    });
}

void EventStageBase::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    _clearGrade = Remap(map, _clearGrade);
    _idleEffect = Remap(map, _idleEffect);
    _activeEffect = Remap(map, _activeEffect);
    _changeEffect = Remap(map, _changeEffect);
    _stageReadyButton = Remap(map, _stageReadyButton);
}

// ---- EventStageStageInfoUI ----

std::int32_t EventStageStageInfoUI::StarsShown(std::int32_t round, const proto::Stage& record) {
    // A cleared round 1 record with 3 stars still shows 1.
    if (round == 1 && record.clear()) return 1;
    return record.star();
}

void EventStageStageInfoUI::SetInfo(const Round& round, PuxGameField* field) {
    _contextInfo = round;
    for (std::size_t i = 0; i < _bases.size(); ++i) {
        const auto k = static_cast<std::int32_t>(i + 1);
        const std::string id = round.MetaData.GetStageId(k);
        const auto record = round.StageMap.find(id);
        // A stage without a record in the map shows no stars.
        const std::int32_t stars = record == round.StageMap.end() ? 0 : StarsShown(round.Round, record->second);
        if (EventStageBase* base = _bases[i].Get())
            base->SetInfo(k, stars, id, round.CanPlay(k), round.CurrentIndex() == k, field);
    }
}

engine::Task EventStageStageInfoUI::ProcessShowEffect(Round next) {
    if (!_contextInfo) co_return;
    // A copy, because `_contextInfo` can be replaced while the effect below is awaited.
    const Round old = *_contextInfo;
    for (std::int32_t k = 1; k <= PuxEventEventStageContext::StagePerRound; ++k) {
        const proto::Stage* before = old.Stage(k);
        const proto::Stage* after = next.Stage(k);
        if (!before || !after) continue;
        if (before->clear() == after->clear() && before->star() == after->star()) continue;
        // The same rule as StarsShown, so the replay ends on the count that the next SetInfo will
        // draw.
        const std::int32_t stars = next.Round == 1 && after->clear() ? 1 : after->star();
        if (static_cast<std::size_t>(k) > _bases.size()) co_return;
        if (EventStageBase* base = _bases[static_cast<std::size_t>(k - 1)].Get()) {
            engine::Task effect = base->ProcessShowClearEffect(stars);
            co_await effect;
        }
        // One result changes one stage here: the search ends at the first difference, even if its
        // button is gone.
        co_return;
    }
}

bool EventStageStageInfoUI::ProcessOpenBase(const Round& old, const Round& next) {
    for (std::size_t i = 0; i < _bases.size(); ++i) {
        const auto k = static_cast<std::int32_t>(i + 1);
        // If `old` allows stages 1 and 2 and `next` allows 1 to 3, the match is i = 2: button 2
        // loses its idle effect and button 3 lights up.
        if (old.CanPlay(k) || !next.CanPlay(k)) continue;
        if (i > 0)
            if (EventStageBase* before = _bases[i - 1].Get()) before->ProcessClose();
        if (EventStageBase* base = _bases[i].Get()) base->ProcessOpen();
        Sound(_services, "SOUND_EVENT_STAGE", "Event_Stage_Open");
        return true;
    }
    return false;
}

void EventStageStageInfoUI::OpenStageReadyPopup() {
    if (_bases.empty()) return;
    // The played number counts from 1 and `_bases` from 0, so the number used as an index is
    // already the following stage: after stage 2, index 2 is stage 3. After stage 5 of five the
    // index is out of range and falls back to the first stage.
    std::int32_t index = _services && _services->playedSubIndex ? _services->playedSubIndex() : 0;
    if (index < 0 || static_cast<std::size_t>(index) >= _bases.size()) index = 0;
    if (EventStageBase* base = _bases[static_cast<std::size_t>(index)].Get()) base->OpenStageReadyPopup();
}

void EventStageStageInfoUI::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    RemapAll(map, _bases);
}

}  // namespace tavor
