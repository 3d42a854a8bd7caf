/*
 * Runs the event-stage popup, from opening through the countdown to the replay of a finished
 * stage. OnShow hands the given context to SetEvent, which fills the round slots, shows the
 * current round's panel and starts the timer. `_context` is the state on screen;
 * ProcessShowNextStage compares it with the registry's context, animates the difference and then
 * makes the new context the shown one. `_opening` holds the replay back until the open clip ends,
 * and `_isBlocking` holds back the expiry message while an opening or a replay runs.
 */
#include "events/stage/PopupEventEventStage.h"

#include <algorithm>
#include <utility>

#include "engine/Debug.h"
#include "events/stage/PopupEventStageRoundReward.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/widgets/icons/BadgeGainHelper.h"

namespace tavor {

namespace {

using RoundState = PuxEventEventStageContext::RoundState;

// The analytics' in-game event of a round's reward.
constexpr std::int32_t kEventStageCategory = 0;  // EVENT_STAGE
constexpr std::int32_t kRoundRewardResult = 2;   // REWARD

// Same stage records in every round: nothing new to replay.
bool SameProgress(const PuxEventEventStageContext& a, const PuxEventEventStageContext& b) {
    if (a.EventId != b.EventId || a.RoundInfos().size() != b.RoundInfos().size()) return false;
    for (std::size_t i = 0; i < a.RoundInfos().size(); ++i) {
        const auto& left = a.RoundInfos()[i];
        const auto& right = b.RoundInfos()[i];
        if (left.State != right.State || left.StageMap.size() != right.StageMap.size()) return false;
        // The maps have equal sizes here, so looking up the left ids on the right is enough to
        // find a stage that is missing on either side.
        for (const auto& [id, stage] : left.StageMap) {
            const auto other = right.StageMap.find(id);
            if (other == right.StageMap.end() || other->second.clear() != stage.clear() ||
                other->second.star() != stage.star())
                return false;
        }
    }
    return true;
}

}  // namespace

// Copies the template's references and the services. Members not listed, such as the context, the
// timer and the remembered asset names, start from their defaults, so a copy begins as an unopened
// popup. A new reference field belongs both here and in OnCopied.
PopupEventEventStage::PopupEventEventStage(const PopupEventEventStage& other)
    : PopupBase(other),
      HookOwner(other),
      _remainTime(other._remainTime),
      _backgroundParent(other._backgroundParent),
      _roundInfos(other._roundInfos),
      _stageInfos(other._stageInfos),
      _characterHolder(other._characterHolder),
      _animations(other._animations),
      _services(other._services) {}

void PopupEventEventStage::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    _remainTime = Remap(map, _remainTime);
    _backgroundParent = Remap(map, _backgroundParent);
    RemapAll(map, _roundInfos);
    RemapAll(map, _stageInfos);
    _characterHolder = Remap(map, _characterHolder);
    _animations = Remap(map, _animations);
}

void PopupEventEventStage::OnEnable() {
    if (_services) _services->player.SetLocation(proto::EVENT);
}

// Pairs with OnEnable: the location set there is undone here, so the two have to stay balanced.
void PopupEventEventStage::OnDisable() {
    PopupBase::OnDisable();
    if (_services) _services->player.RestorePrevLocation();
}

std::int32_t PopupEventEventStage::CompletedCount(const Context& context) {
    return static_cast<std::int32_t>(std::count_if(context.RoundInfos().begin(), context.RoundInfos().end(),
                                                   [](const auto& r) { return r.State == RoundState::Complete; }));
}

bool PopupEventEventStage::AllCompleted(const Context& context) const {
    const Context* registry = _services && _services->currentContext ? _services->currentContext() : nullptr;
    // The current round comes from the registry, but the completed rounds are counted in the given
    // context. When the popup still shows 2 completed rounds while the registry is at round 3, the
    // event is not complete.
    const Context& reference = registry ? *registry : context;
    const Context::RoundInfo* current = reference.CurrentRoundInfo();
    return current != nullptr && CompletedCount(context) >= current->Round;
}

// Rounds count from 1, so round 1 is entry 0. An unknown round gives null, which callers have to
// test, as they do for RoundSlot.
EventStageStageInfoUI* PopupEventEventStage::StagePanel(std::int32_t round) const {
    if (round < 1 || static_cast<std::size_t>(round) > _stageInfos.size()) return nullptr;
    return _stageInfos[static_cast<std::size_t>(round - 1)].Get();
}

EventStageRoundInfoUI* PopupEventEventStage::RoundSlot(std::int32_t round) const {
    if (round < 1 || static_cast<std::size_t>(round) > _roundInfos.size()) return nullptr;
    return _roundInfos[static_cast<std::size_t>(round - 1)].Get();
}

Ticks PopupEventEventStage::RemainTime() const {
    // No event means no time left, which RefreshRemainTime treats as expired.
    if (!_event) return Ticks{0};
    return _event->RemainTime(_services ? _services->clock.ServerNow() : std::nullopt);
}

// ---- Opening ----

engine::Task PopupEventEventStage::OnInit(const PopupParam& param) {
    const Args* args = ParamAs<Args>(param);
    if (!args) {
        engine::Debug::LogError("PopupEventEventStage: opened without its Args");
        co_return;
    }
    if (!args->Context) co_return;
    const PuxEventEventStage* event = _services ? _services->eventOf(args->Context->EventId) : nullptr;
    if (!event) co_return;
    // SetEvent asks for the background again on show; LoadBackground then finds the same name and
    // does not load it twice.
    engine::Task background = LoadBackground(event->SkinId(), AllCompleted(*args->Context));
    co_await background;
}

void PopupEventEventStage::OnShow(const PopupParam& param) {
    ShowBlocker();
    _isBlocking = true;
    ShowPropertyInfo();
    const Args* args = ParamAs<Args>(param);
    // Must be set before SetEvent, which passes the field on to the stage panel.
    _gameField = engine::Ref<PuxGameField>(args ? args->GameField : nullptr);
    if (args) SetEvent(args->Context, true);
    if (_animations) _animations->Play(kOpenClip);
    // Set before the task starts, because ShowNextStageSteps waits on it. Otherwise the
    // HideBlocker at the clip's end could remove the blocker that a replay had just put up.
    _opening = true;
    StartTask(WaitOpenClip());
    if (_services) _services->sounds.Effect("SOUND_EVENT_STAGE", "Event_Stage_In");
    if (_services) _services->sounds.Play("SOUND_EVENT_STAGE.Event_Stage_BGM", SOUND_DATA_TYPE::BGM, SOUND_PLAY_TYPE::Loop);
}

engine::Task PopupEventEventStage::WaitOpenClip() {
    while (_animations && _animations->IsPlaying(kOpenClip)) co_await engine::NextFrame();
    HideBlocker();
    _isBlocking = false;
    _opening = false;
}

// Makes `context` the shown state. The replay passes false for `registerTimer`, so the countdown
// started at opening keeps running untouched.
void PopupEventEventStage::SetEvent(ContextPtr context, bool registerTimer) {
    if (!context) return;
    _context = std::move(context);
    const PuxEventEventStage* event = _services && _services->eventOf ? _services->eventOf(_context->EventId) : nullptr;
    // An own copy, so that the popup does not depend on how long the registry keeps its event.
    _event = event ? std::make_shared<const PuxEventEventStage>(*event) : nullptr;
    if (!_event) return;
    for (std::size_t i = 0; i < _event->GameEventRoundRewardInfos.size(); ++i) {
        const auto round = static_cast<std::int32_t>(i + 1);
        if (EventStageRoundInfoUI* slot = RoundSlot(round))
            if (const Context::RoundInfo* info = _context->GetRoundInfo(round)) slot->SetInfo(*info);
        // The panels are hidden first and the current round's is turned on afterwards, so a change
        // of round leaves no old panel visible.
        if (EventStageStageInfoUI* panel = StagePanel(round)) panel->gameObject().SetActive(false);
    }
    if (const Context::RoundInfo* current = _context->CurrentRoundInfo()) {
        if (EventStageStageInfoUI* panel = StagePanel(current->Round)) {
            panel->gameObject().SetActive(true);
            panel->SetInfo(*current, _gameField.Get());
        }
    }
    StartTask(LoadBackground(_event->SkinId(), AllCompleted(*_context)));
    // With 3 completed rounds the state is 2; with 0 or 1 it is 0.
    StartTask(LoadCharacter(_event->EventName, std::max(CompletedCount(*_context) - 1, 0)));
    if (!registerTimer) return;
    // Refreshing comes first: for an expired event it already starts ProcessExpire, and the test
    // below then starts no ticking. The handle test prevents a second tick task.
    RefreshRemainTime();
    if (RemainTime() > Ticks{0} && !_timer.valid()) _timer = StartTask(RemainTimeTicks());
}

engine::Task PopupEventEventStage::LoadBackground(std::string skin, bool allCompleted) {
    std::string name = allCompleted ? "BackgroundClean" : "BackgroundHospital";
    // The name is stored before the load is awaited, so a second request during the load also
    // returns here.
    if (name == _loadedBackgroundAssetName) co_return;
    // Remembered also when nothing loads, so it is not asked for again.
    _loadedBackgroundAssetName = name;
    engine::Task place = PlaceLoadedTemplate(_services, std::move(name), std::move(skin), _backgroundParent, std::nullopt);
    co_await place;
}

engine::Task PopupEventEventStage::LoadCharacter(std::string eventName, std::int32_t state) {
    std::string name = eventName + "_Lobby_" + std::to_string(state);
    if (name == _loadedCharacterAssetName) co_return;
    _loadedCharacterAssetName = name;
    // The bundle has to be found before the next statement, which moves `name` away.
    std::string bundle = _services && _services->downloadableBundleOf ? _services->downloadableBundleOf(name) : "";
    // The instance's sorting orders are shifted by the popup's own order less 20, so 100 gives a
    // shift of 80.
    engine::Task place = PlaceLoadedTemplate(_services, std::move(name), std::move(bundle), _characterHolder,
                                             PopupManager::SortingOrderOf(gameObject()) - 20);
    co_await place;
}

// ---- Time left ----

engine::Task PopupEventEventStage::RemainTimeTicks() {
    for (;;) {
        // Waiting first also gives SetEvent time to store the handle that is tested below.
        co_await engine::WaitForSeconds(1.0);
        RefreshRemainTime();
        if (!_timer.valid()) co_return;
    }
}

void PopupEventEventStage::RefreshRemainTime() {
    const Ticks remain = RemainTime();
    // A late tick can leave a negative span, so the text is clamped to zero.
    if (_remainTime && _services && _services->remainTimeText)
        _remainTime->text = _services->remainTimeText(std::max(remain, Ticks{0}));
    if (remain > Ticks{0}) return;
    // The tick task ends itself once the handle is cleared.
    _timer = {};
    StartTask(ProcessExpire());
}

// Waits for an opening or a replay to finish, so the message box does not appear in the middle of
// its animations.
engine::Task PopupEventEventStage::ProcessExpire() {
    while (_isBlocking) co_await engine::NextFrame();
    PopupManager* stack = PopupManager::Inst();
    if (!stack) co_return;
    PopupMsgBox::Args box;
    box.MessageFile = MS_FILE_TYPE::Popup_EventStage;
    box.Message = "EventStage_Finish_Popup";
    box.Style = PopupMsgBox::Style::Ok;
    // A weak handle instead of `this`: the popup may be gone when the player confirms the box.
    const engine::Ref<PopupEventEventStage> self(this);
    stack->Open<PopupMsgBox>(std::move(box), [self](PopupHandle&) {
        if (PopupEventEventStage* popup = self.Get()) popup->OnExitButtonClicked();
        if (PopupManager* popups = PopupManager::Inst()) popups->CloseAllPopups();
    });
}

// Outside the lobby the scene change takes the player away and nothing is closed here. In the
// lobby, or without the hook, the previous tutorial condition is put back before the popup closes.
void PopupEventEventStage::OnExitButtonClicked() {
    PlayButtonSound();
    if (_services && _services->mainSceneIsLobby && !_services->mainSceneIsLobby()) {
        _services->scenes.GoToLobby();
        return;
    }
    if (_services) _services->tutorials.SetEventCondition(_services->tutorials.PrevEventCondition());
    Close(POPUP_RESULT_ID::OK);
}

// ---- After a played stage ----

void PopupEventEventStage::DropBlocker() {
    HideBlocker();
    _isBlocking = false;
}

// Clears the request flag once it is served, so that a later replay does not open another stage by
// itself. The blocker goes last, after the ready popup has been asked for.
void PopupEventEventStage::OpenNextStage(const Context& next) {
    if (const Context::RoundInfo* current = next.CurrentRoundInfo())
        if (EventStageStageInfoUI* panel = StagePanel(current->Round)) panel->OpenStageReadyPopup();
    Context::IsGoToNextStage = false;
    DropBlocker();
}

engine::Task PopupEventEventStage::ProcessShowNextStage() {
    engine::Task steps = ShowNextStageSteps();
    co_await steps;
    // Counted after the steps have returned, so their early exits count as well.
    ++_replays;
}

// Brings the screen from `_context` to the registry's state. The order is clear effect, then
// either the opening of the next stage or the round rewards, then the requested next stage. Each
// exit passes through DropBlocker, directly or in OpenNextStage; a new exit must do so too, or the
// popup stays blocked.
engine::Task PopupEventEventStage::ShowNextStageSteps() {
    while (_opening) co_await engine::NextFrame();
    // Stays set while the reward popups lift the blocker, so the expiry message keeps waiting
    // until the whole replay is over.
    _isBlocking = true;
    ShowBlocker();
    const Context* registry = _services && _services->currentContext ? _services->currentContext() : nullptr;
    if (!registry || !_context) {
        DropBlocker();
        co_return;
    }
    // A copy: the registry may replace its context while this runs.
    const ContextPtr next = std::make_shared<const Context>(*registry);
    if (SameProgress(*_context, *next)) {
        // Nothing changed, so there is nothing to animate, but a request for the next stage is
        // still served while the event has time left.
        if (Context::IsGoToNextStage && RemainTime() > Ticks{0}) {
            co_await engine::WaitForSeconds(kNextStageDelay);
            OpenNextStage(*next);
            co_return;
        }
        Context::IsGoToNextStage = false;
        DropBlocker();
        co_return;
    }
    const Context::RoundInfo* playedInfo = _context->CurrentRoundInfo();
    const Context::RoundInfo* nextCurrent = next->CurrentRoundInfo();
    // Without a current round on both sides there is no difference to animate, so the new state is
    // simply shown.
    if (!playedInfo || !nextCurrent) {
        SetEvent(next, false);
        Context::IsGoToNextStage = false;
        DropBlocker();
        co_return;
    }
    // Copies are needed: `playedInfo` points into `_context`, which SetEvent replaces below while
    // `played` is still in use.
    const Context::RoundInfo played = *playedInfo;
    const Context::RoundInfo current = *nextCurrent;
    // Rewards are due when the current round has moved on. The last round has no successor, so
    // there a change of its state counts instead.
    const bool showRewards =
        played.Round != current.Round || (played.Round == kLastRound && played.State != current.State);
    // Runs before SetEvent because the panel still has to hold the old records to find the changed
    // stage.
    if (EventStageStageInfoUI* panel = StagePanel(played.Round))
        if (const Context::RoundInfo* after = next->GetRoundInfo(played.Round)) {
            engine::Task effect = panel->ProcessShowEffect(*after);
            co_await effect;
        }
    double delay = kNextStageDelay;
    if (!showRewards) {
        // SetEvent comes before ProcessOpenBase, because the panel's SetInfo would switch the
        // opening's active effect off again.
        SetEvent(next, false);
        EventStageStageInfoUI* panel = StagePanel(played.Round);
        if (panel && panel->ProcessOpenBase(played, current)) delay = kOpenedStageDelay;
    } else {
        const std::int32_t eventId = _event ? _event->EventId : next->EventId;
        if (_services) {
            _services->analytics.TrackInGameEvent(kEventStageCategory, kRoundRewardResult, eventId, played.Round);
        }
        engine::Task rewards = ProcessShowRoundRewards(played);
        co_await rewards;
        // ProcessShowRoundRewards gave the blocker up for its popups, so it is taken again for the
        // animations that follow.
        ShowBlocker();
        if (EventStageRoundInfoUI* slot = RoundSlot(played.Round)) {
            if (const Context::RoundInfo* after = next->GetRoundInfo(played.Round)) slot->SetInfo(*after);
            slot->ShowClearAni();
        }
        // With three slots, finishing round 2 opens slot 3, and finishing round 3 opens nothing.
        if (static_cast<std::size_t>(played.Round) < _roundInfos.size())
            if (EventStageRoundInfoUI* following = RoundSlot(played.Round + 1)) {
                engine::Task open = following->ProcessOpen();
                co_await open;
            }
        if (played.Round == 1) {
            // The next round's panel is filled and shown before the change clip starts, so its
            // content is there while the clip runs. After later rounds SetEvent swaps the panels
            // without this clip.
            if (EventStageStageInfoUI* panel = StagePanel(current.Round)) {
                panel->gameObject().SetActive(true);
                panel->SetInfo(current, _gameField.Get());
            }
            if (_animations && _animations->Play(kChangeClip))
                while (_animations && _animations->IsPlaying(kChangeClip)) co_await engine::NextFrame();
        } else if (played.Round != kLastRound && current.Round == kLastRound && current.State == RoundState::Complete) {
            // The last round is already complete on arrival. SetEvent below makes that the shown
            // state, so a later replay would see no change; its rewards and clear clip therefore
            // follow now.
            if (_services) {
                _services->analytics.TrackInGameEvent(kEventStageCategory, kRoundRewardResult, eventId, kLastRound);
            }
            engine::Task last = ProcessShowRoundRewards(current);
            co_await last;
            if (EventStageRoundInfoUI* slot = RoundSlot(current.Round)) {
                slot->SetInfo(current);
                slot->ShowClearAni();
            }
        }
        if (_services) _services->analytics.Flush();
        // Comes after the clips, which play over the old screen. It also makes the new context the
        // baseline of the next replay.
        SetEvent(next, false);
    }
    if (Context::IsGoToNextStage) {
        // After a completed round the next stage is never opened by itself.
        if (!showRewards && RemainTime() > Ticks{0}) {
            co_await engine::WaitForSeconds(delay);
            OpenNextStage(*next);
            co_return;
        }
        Context::IsGoToNextStage = false;
    }
    DropBlocker();
}

// Returns once the popups it opened have been closed, so the replay can simply await it. `round`
// is a value because it must survive those waits.
engine::Task PopupEventEventStage::ProcessShowRoundRewards(Context::RoundInfo round) {
    PopupManager* stack = PopupManager::Inst();
    if (!stack) co_return;
    // The reward and badge popups take the player's taps: this popup's share
    // of the blocker goes while they show (the replay takes it again).
    HideBlocker();
    // Shared between this task and the close callbacks, so a callback that runs after the task has
    // ended still writes to valid memory.
    auto visible = std::make_shared<bool>(true);
    PopupEventStageRoundReward::Args args;
    args.EventName = _event ? _event->EventName : std::string();
    args.Round = round.Round;
    args.RewardItems = round.MetaData.ClearReward;
    const EventStageServicesPtr services = _services;
    stack->Open<PopupEventStageRoundReward>(
        std::move(args), [visible, services, items = round.MetaData.ClearReward](PopupHandle&) {
            // Rewards are applied when the popup closes. An item reported as overflowing the
            // inventory is neither applied nor tracked, and the test runs item by item, after the
            // earlier ones were applied.
            for (const PuxEventRewardItem& item : items) {
                if (!services) break;
                if (services->isFullInventory && services->isFullInventory(item)) continue;
                if (services->applyReward) services->applyReward(item);
                if (services->trackEventReward) services->trackEventReward(item);
            }
            if (services) services->analytics.Flush();
            *visible = false;
        });
    while (*visible) co_await engine::NextFrame();

    std::vector<proto::UserBadgeData> badges;
    auto& pending = Context::RoundClearBadgeReward;
    for (auto it = pending.begin(); it != pending.end();) {
        // A badge belongs to the round whose number equals its grade type: round 2 takes grade
        // type 2. Badges of other rounds stay pending, and taken ones are removed before they are
        // shown, so they cannot appear twice.
        if (static_cast<std::int32_t>(it->badgegradetype()) == round.Round) {
            badges.push_back(*it);
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    // Without badges the closing coin and diamond animation is skipped too.
    if (badges.empty()) co_return;
    *visible = true;
    // The callback owns a copy of the badges and stores them when the gain popup closes, not when
    // it opens.
    BadgeGainHelper::OpenGainPopupThroughStack(BadgeGainHelper::EGainRoot::ETC, badges, [visible, services, badges] {
        for (const proto::UserBadgeData& badge : badges) {
            if (!services) break;
            if (services->addBadge) services->addBadge(badge);
            if (services->trackBadge) services->trackBadge(static_cast<std::int32_t>(badge.badgetype()));
        }
        if (services) services->analytics.Flush();
        *visible = false;
    });
    while (*visible) co_await engine::NextFrame();
    co_await engine::WaitForSeconds(0.3);
    if (_services && _services->playCoinAndDiamondGetDrama) _services->playCoinAndDiamondGetDrama();
}

}  // namespace tavor
