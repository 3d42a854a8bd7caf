/*
 * Fills the event panel in stages and keeps it current. `Show` starts a task that clears the
 * panel, waits for the player's event state and the admission record, and passes both to
 * `SetEventInfo`, which sets the bars, the icons and the timer of the remaining time. `_eventInfo`
 * is the shared state: the buttons read it, and the bonus popup's result is merged into it. The
 * showing number and the `_alive` token decide which late callbacks may still write to the panel.
 */
#include "world/event/astrine/AstrineEventProgressInfo.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include "engine/Engine.h"
#include "engine/tasks/Observable.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/logging/CLog.h"

namespace tavor {

// Members not listed take their defaults, so a copy has its own `_alive` token, no reward icons
// and a showing number of 0.
AstrineEventProgressInfo::AstrineEventProgressInfo(const AstrineEventProgressInfo& other)
    : UIObjectBase(other),
      HookOwner(other),
      _eventRemainings(other._eventRemainings),
      _progressMainStarPiece(other._progressMainStarPiece),
      _progressBonusStarPiece(other._progressBonusStarPiece),
      _progressEffectBar(other._progressEffectBar),
      _progressEffect(other._progressEffect),
      _rewardIconOrigin(other._rewardIconOrigin),
      _rewardIconContainer(other._rewardIconContainer),
      _informationButton(other._informationButton),
      _bonusRewardButton(other._bonusRewardButton),
      _services(other._services) {}

void AstrineEventProgressInfo::OnCopied(const engine::CopyMap& map) {
    _eventRemainings = Remap(map, _eventRemainings);
    _progressMainStarPiece = Remap(map, _progressMainStarPiece);
    _progressBonusStarPiece = Remap(map, _progressBonusStarPiece);
    _progressEffectBar = Remap(map, _progressEffectBar);
    _progressEffect = Remap(map, _progressEffect);
    _rewardIconOrigin = Remap(map, _rewardIconOrigin);
    _rewardIconContainer = Remap(map, _rewardIconContainer);
    _informationButton = Remap(map, _informationButton);
    _bonusRewardButton = Remap(map, _bonusRewardButton);
}

void AstrineEventProgressInfo::Awake() {
    if (_informationButton) _informationButton->onClick.Subscribe([this] { OnClickInformation(); }).AddTo(lifetime());
    if (_bonusRewardButton) {
        _bonusRewardButton->onClick.Subscribe([this] { OnClickReceiveBonusStarPieceReward(); }).AddTo(lifetime());
    }
}

// ---- Showing ----

void AstrineEventProgressInfo::Show(const UIArgs& args) {
    UIObjectBase::Show(args);
    // Raised before the task starts, because the task keeps the number it is given. If a second
    // showing begins while the first still waits, `_showing` is 2 and an answer carrying 1 is
    // dropped.
    ++_showing;
    if (_initializing.valid()) StopTask(_initializing);
    _initializing = StartTask(CoInitialize(_showing));
}

void AstrineEventProgressInfo::Hide() {
    UIObjectBase::Hide();
    DisableRewardIcons();
    _timeObserver.Dispose();
}

bool AstrineEventProgressInfo::IsInitializing() const {
    return _initializing.valid() && engine::Engine::Instance().tasks().IsRunning(_initializing);
}

engine::Task AstrineEventProgressInfo::CoInitialize(std::uint64_t showing) {
    DisableRewardIcons();
    // A maximum of 1 gives an empty bar; a maximum of 0 would count as reached and fill it.
    SetMainStarPieceProgress(0, 1);
    SetBonusStarPieceProgress(0, 1);
    // The wait further down ends as soon as `_eventInfo` holds a value, so a state left from an
    // earlier showing has to go first.
    _eventInfo.reset();

    // Answers of an earlier showing, or for a panel gone, are dropped.
    const std::weak_ptr<bool> alive = _alive;
    auto onInfo = [this, alive, showing](const proto::RichEventInfoRes& info) {
        if (alive.expired() || showing != _showing) return;
        _eventInfo = info;
    };
    // The scene's event world may come up after the panel.
    for (;;) {
        // The ask is repeated once a frame until the hook returns true, which means it was taken,
        // not that the answer is here.
        const bool asked = _services && _services->getEventInfo && _services->getEventInfo(onInfo);
        co_await engine::NextFrame();
        if (asked) break;
    }
    {
        // Only `onInfo` ends this wait, by storing an answer that belongs to this showing.
        auto answered = engine::WaitUntil([this] { return _eventInfo.has_value(); });
        co_await answered;
    }

    // The record may be delivered during this call, in which case the wait below is skipped.
    if (_services && _services->getAdmissionInfo) {
        _services->getAdmissionInfo(_eventInfo->eventid(), [this, alive](const AdmissionRecord& record) {
            if (!alive.expired() && record) _admissionInfo = record;
        });
    }
    // A lookup that ended without the record (an event id the admission list
    // does not hold) ends the wait too: the panel goes on without its time.
    if (!_admissionInfo && _services && _services->isAdmissionRequesting && _services->isAdmissionRequesting()) {
        auto recorded = engine::WaitUntil([this] {
            return _admissionInfo != nullptr || !_services || !_services->isAdmissionRequesting ||
                   !_services->isAdmissionRequesting();
        });
        co_await recorded;
    }
    if (!_admissionInfo) CLog::WRN("AstrineEventProgressInfo: no admission record for event '", _eventInfo->eventid(), "'");
    const proto::RichEventInfoRes info = *_eventInfo;
    SetEventInfo(&info, _admissionInfo);
}

// ---- Filling ----

void AstrineEventProgressInfo::SetEventInfo(const proto::RichEventInfoRes* eventInfo,
                                            const AdmissionRecord& admissionInfo) {
    // Three cases: with state and record, everything is filled and the time counts down; with the
    // state alone, the bars and icons are filled but the time text is disabled; without a state,
    // the timer stops and the bars and icons stay as they are.
    if (eventInfo != nullptr) {
        const proto::RichEventInfoRes copy = *eventInfo;
        _eventInfo = copy;
    }
    if (eventInfo != nullptr && admissionInfo) {
        _admissionInfo = admissionInfo;
        if (_eventRemainings) _eventRemainings->SetEnabled(true);
        const std::weak_ptr<bool> alive = _alive;
        _timeObserver = engine::Timer(engine::Engine::Instance().tasks(), 1.0, 1.0, [this, alive](std::int64_t) {
            if (!alive.expired()) UpdateRemainingTime();
        });
    } else {
        if (_eventRemainings) _eventRemainings->SetEnabled(false);
        _timeObserver.Dispose();
        // Everything below dereferences `_eventInfo`, which is certain to be set only past this
        // return.
        if (eventInfo == nullptr) return;
    }

    const auto& mains = _eventInfo->mainstarpiecerewardlist();
    for (int i = 0; i < mains.size(); ++i) {
        SetRewardIcon(i, mains.Get(i));
        // The bar runs towards the last reward in the list. With conditions 10, 20 and 30 and 15
        // pieces, it is set to 15 of 30. An empty list leaves the bar untouched.
        if (i == mains.size() - 1) {
            SetMainStarPieceProgress(_eventInfo->currentusermainstarpiece(), mains.Get(i).rewardcondition());
        }
    }
    const auto& bonus = _eventInfo->bonusstarpiecerewardlist();
    if (bonus.empty()) {
        // Nothing to fill the bar towards, nothing the bonus popup could show.
        SetBonusStarPieceProgress(0, 1);
        if (_bonusRewardButton) _bonusRewardButton->interactable = false;
    } else {
        // The bonus bar runs towards the first entry, the same one the bonus popup gets as its
        // current reward.
        SetBonusStarPieceProgress(_eventInfo->currentuserbonusstarpiece(), bonus.Get(0).rewardcondition());
        if (_bonusRewardButton) _bonusRewardButton->interactable = true;
    }
}

void AstrineEventProgressInfo::UpdateRemainingTime() {
    if (!_eventRemainings || !_admissionInfo) return;
    const std::optional<ServerTime> now = _services ? _services->clock.ServerNow() : std::nullopt;
    _eventRemainings->text = RemainingTimeText(now, _admissionInfo->finishat());
}

std::string AstrineEventProgressInfo::RemainingTimeText(std::optional<ServerTime> now, std::int64_t finishAtMs) {
    if (!now) return {};
    const ServerTime finishAt = ServerTimeFromEpochMilliseconds(finishAtMs);
    // A finish equal to now already gives the empty text, so the parts below are never negative.
    if (!(finishAt > *now)) return {};
    // Fractions of a second are cut off: 3725.9 seconds left become 3725, shown as 01:02:05, and
    // the last half second shows 00:00:00. Hours are not wrapped into days, so 100 hours show as
    // 100:00:00.
    const auto left = std::chrono::duration_cast<std::chrono::seconds>(finishAt - *now).count();
    const long long hours = left / 3600;
    const long long minutes = (left / 60) % 60;
    const long long seconds = left % 60;
    char text[64];
    std::snprintf(text, sizeof text, "Time remaining %02lld:%02lld:%02lld", hours, minutes, seconds);
    return text;
}

void AstrineEventProgressInfo::SetRewardIcon(int index, const proto::StarPieceReward& reward) {
    if (index < 0 || !_rewardIconOrigin) return;
    // Icons are made on demand and reused by later showings. Index 2 on an empty list makes three.
    // A failed instantiation still takes up a null slot, so list positions keep matching reward
    // indexes.
    while (static_cast<int>(_rewardIconList.size()) < index + 1) {
        engine::Transform* parent = _rewardIconContainer ? _rewardIconContainer.Get() : &transform();
        engine::GameObject* made = engine::Engine::Instance().Instantiate(_rewardIconOrigin->gameObject(), parent);
        _rewardIconList.emplace_back(made != nullptr ? made->GetComponent<MainStarPieceRewardIconController>()
                                                     : nullptr);
    }
    MainStarPieceRewardIconController* icon = _rewardIconList[static_cast<std::size_t>(index)].Get();
    if (icon == nullptr) return;
    if (_rewardIconContainer) icon->transform().SetParent(_rewardIconContainer.Get());
    // A sibling index counts within the parent, so the parent is set first.
    icon->transform().SetSiblingIndex(index);
    MonoBehaviourUI::SetObjectActive(&icon->gameObject(), true);
    icon->Initialize(index, reward, this);
}

// The icons are hidden, not destroyed, and `SetRewardIcon` activates them again. The origin is
// hidden too, as it serves only as the template for the copies.
void AstrineEventProgressInfo::DisableRewardIcons() {
    if (_rewardIconOrigin) MonoBehaviourUI::SetObjectActive(&_rewardIconOrigin->gameObject(), false);
    for (const auto& icon : _rewardIconList) {
        if (icon) MonoBehaviourUI::SetObjectActive(&icon->gameObject(), false);
    }
}

void AstrineEventProgressInfo::SetMainStarPieceProgress(std::int32_t current, std::int32_t max) {
    // A last reward of no pieces counts as reached.
    const double ratio = max > 0 ? static_cast<double>(current) / static_cast<double>(max) : 1.0;
    // The bar fills completely only when the last reward is reached.
    const float amount = ratio < 1.0 ? static_cast<float>(ratio * PROGRESS_BAR_MODIFIER) : 1.0f;
    if (_progressMainStarPiece) {
        _progressMainStarPiece->SetFillAmount(amount);
        if (_progressEffectBar) {
            const auto* bar = _progressMainStarPiece->gameObject().GetComponent<engine::RectTransform>();
            const float width = bar != nullptr ? bar->sizeDelta.x : 0.0f;
            // Puts the effect at the end of the filled part: with 15 of 30 the amount is 0.5 *
            // 0.97 = 0.485, which on a bar 400 wide gives 194.
            _progressEffectBar->anchoredPosition.x = amount * width;
        }
    }
    // The exact comparison holds because a reached goal assigns the literal 1.0f, while anything
    // less stays at or below the modifier.
    if (_progressEffectBar) MonoBehaviourUI::SetObjectActive(&_progressEffectBar->gameObject(), amount != 1.0f);
    if (_progressEffect) {
        _progressEffect->transform().localScale = {amount, 1.0f, 1.0f};
        // Scaling about a centred pivot would pull in both ends; this shift keeps the left edge in
        // place. At width 400 and amount 0.485 the offset is -103 and the scaled half width 97, so
        // the left edge stays at -200.
        _progressEffect->anchoredPosition.x = (amount - 1.0f) * _progressEffect->sizeDelta.x * 0.5f;
    }
}

void AstrineEventProgressInfo::SetBonusStarPieceProgress(std::int32_t current, std::int32_t max) {
    if (!_progressBonusStarPiece) return;
    const double ratio = max > 0 ? static_cast<double>(current) / static_cast<double>(max) : 1.0;
    // Pieces beyond the goal are capped, so 12 of 10 fills the bar just as 10 of 10 does. No
    // modifier is applied here, unlike on the main bar.
    _progressBonusStarPiece->SetFillAmount(static_cast<float>(std::min(ratio, 1.0)));
}

void AstrineEventProgressInfo::SetBonusStarPieceReward(const proto::RichEventInfoRes& eventInfo) {
    if (!_eventInfo) return;
    // Only the bonus count and the bonus rewards are merged; the main star-piece part of the kept
    // state is not touched.
    _eventInfo->set_currentuserbonusstarpiece(eventInfo.currentuserbonusstarpiece());
    auto* kept = _eventInfo->mutable_bonusstarpiecerewardlist();
    const auto& given = eventInfo.bonusstarpiecerewardlist();
    // Two entries are enough for what the popup is opened with, the current and the next reward.
    // Entries not given keep their old values.
    for (int i = 0; i < 2 && i < given.size(); ++i) {
        if (i < kept->size()) {
            *kept->Mutable(i) = given.Get(i);
        } else {
            *kept->Add() = given.Get(i);
        }
    }
    if (kept->empty()) {
        SetBonusStarPieceProgress(0, 1);
        return;
    }
    SetBonusStarPieceProgress(_eventInfo->currentuserbonusstarpiece(), kept->Get(0).rewardcondition());
}

// ---- Buttons ----

void AstrineEventProgressInfo::OnClickInformation() {
    const std::string worldId = _services && _services->worldId ? _services->worldId() : std::string();
    if (worldId.empty() || !_services || !_services->openHint) return;
    // The tutorial id is derived from the world's id: a world "abc" opens "abc_Hint".
    _services->openHint(worldId + "_Hint");
}

void AstrineEventProgressInfo::OnClickReceiveBonusStarPieceReward() {
    // The first entry is read below without a further check, so an empty list must end here.
    if (!_eventInfo || _eventInfo->bonusstarpiecerewardlist().empty()) return;
    const auto& bonus = _eventInfo->bonusstarpiecerewardlist();
    CLog::Log("Purple Star Pieces: " + std::to_string(_eventInfo->currentuserbonusstarpiece()) + " / " +
              std::to_string(bonus.Get(0).rewardcondition()));
    if (!_services || !_services->openBonusReward) return;
    BonusRewardArgs args;
    args.CurrentBonusPieceCount = _eventInfo->currentuserbonusstarpiece();
    args.CurrentReward = bonus.Get(0);
    // With a single reward left, `NextReward` stays a default message.
    if (bonus.size() > 1) args.NextReward = bonus.Get(1);
    const std::weak_ptr<bool> alive = _alive;
    _services->openBonusReward(args, [this, alive](const proto::RichEventInfoRes* returned) {
        // A null result means no reward was paid, and the kept state and the bar stay as they are.
        if (!alive.expired() && returned != nullptr) SetBonusStarPieceReward(*returned);
    });
}

std::int32_t AstrineEventProgressInfo::CurrentMainStarPieceCount() const {
    // Reads 0 from the start of a showing until its event state has arrived.
    return _eventInfo ? _eventInfo->currentusermainstarpiece() : 0;
}

}  // namespace tavor
