/*
 * Shows the limit of a play and, on a time stage, drives the countdown. OnGameReady picks the
 * clock or the pill display from the map's play type. The interval calls Stopwatch, which takes
 * time off the play session; the remaining time returns as a bus message to SetTimeLimit, which
 * draws, warns and ends the play. Pill changes come through the subscription made in OnStart,
 * which needs the services installed first. Time messages arrive only between OnEnable and
 * OnDisable.
 */
#include "stage/limits/PuxGamePlayLimit.h"

#include "app/PubSubSystem.h"
#include "app/play/GlobalPlayInfo.h"
#include "board/field/PuxGameField.h"
#include "engine/Engine.h"
#include "engine/tasks/Observable.h"

namespace tavor {

namespace {

void RestartTween(engine::TweenComponent* tween) {
    if (!tween) return;
    tween->ResetToBeginning();
    tween->PlayForward();
}

// Puts the tween's object back at scale 1 and stops the tween.
void ResetScale(engine::TweenScale* tween) {
    if (!tween) return;
    tween->transform().localScale = engine::Vector3{1, 1, 1};
    tween->SetEnabled(false);
}

void SetImageEnabled(engine::Image* image, bool enabled) {
    if (image) image->SetEnabled(enabled);
}

}  // namespace

// The listening flag must stay out of the copy: a copied true would make OnEnable return early,
// and the copy would get no time messages.
PuxGamePlayLimit::PuxGamePlayLimit(const PuxGamePlayLimit& other)
    : MonoBehaviourUI(other),
      HookOwner(other),
      timeLimit(other.timeLimit),
      textTime(other.textTime),
      twsTime(other.twsTime),
      twsTimeCheck(other.twsTimeCheck),
      objTimeContinueEffect(other.objTimeContinueEffect),
      imgTimeSafeGauge(other.imgTimeSafeGauge),
      imgTimeDangerGauge(other.imgTimeDangerGauge),
      countLimit(other.countLimit),
      textCount(other.textCount),
      textCountShadow(other.textCountShadow),
      textCapsule(other.textCapsule),
      twsPillCount(other.twsPillCount),
      twsPillCheck(other.twsPillCheck),
      objPillContinueEffect(other.objPillContinueEffect),
      curve(other.curve),
      _services(other._services) {}

PuxGamePlayLimit::~PuxGamePlayLimit() { OnDisable(); }

void PuxGamePlayLimit::OnCopied(const engine::CopyMap& map) {
    timeLimit = Remap(map, timeLimit);
    textTime = Remap(map, textTime);
    twsTime = Remap(map, twsTime);
    twsTimeCheck = Remap(map, twsTimeCheck);
    objTimeContinueEffect = Remap(map, objTimeContinueEffect);
    imgTimeSafeGauge = Remap(map, imgTimeSafeGauge);
    imgTimeDangerGauge = Remap(map, imgTimeDangerGauge);
    countLimit = Remap(map, countLimit);
    textCount = Remap(map, textCount);
    textCountShadow = Remap(map, textCountShadow);
    textCapsule = Remap(map, textCapsule);
    twsPillCount = Remap(map, twsPillCount);
    twsPillCheck = Remap(map, twsPillCheck);
    objPillContinueEffect = Remap(map, objPillContinueEffect);
}

void PuxGamePlayLimit::OnEnable() {
    if (_listening) return;
    PubSubSystem::AddListener<GameRemainTimeChangedMessage>(this, &PuxGamePlayLimit::OnGameRemainTimeChanged);
    _listening = true;
}

void PuxGamePlayLimit::OnDisable() {
    // The flag lets OnDestroy and the destructor both call this after a normal disable without
    // removing the listener twice.
    if (!_listening) return;
    PubSubSystem::RemoveListener<GameRemainTimeChangedMessage>(this, &PuxGamePlayLimit::OnGameRemainTimeChanged);
    _listening = false;
}

void PuxGamePlayLimit::OnDestroy() {
    OnDisable();
    _timer.Dispose();
    _pills.Dispose();
}

// A map that is not null also proves that the services and play info are there; OnPillCountChanged
// and SetTimeLimit rely on that when they use _services afterwards.
const MapInfo* PuxGamePlayLimit::Map() const {
    const GlobalPlayInfo* info = PlayInfo();
    return info ? info->PuxMapData.get() : nullptr;
}

// Reads _services unchecked, so call it only once PlayInfo() has given a value, as Stopwatch does.
bool PuxGamePlayLimit::Interrupted() const {
    const Popups& popups = _services->popups;
    return _services->indicator.IsShown() || popups.IsBlockerShown() || !popups.IsPopupStackEmpty();
}

bool PuxGamePlayLimit::IsTimeStage() const {
    const MapInfo* map = Map();
    return map && map->rule.playType == static_cast<std::int32_t>(proto::SINGLE_PLAY_TYPE_TIME_LIMIT);
}

void PuxGamePlayLimit::ShowWarning() {
    if (_services && _services->showWarning) _services->showWarning();
}

void PuxGamePlayLimit::HideWarning() {
    if (_services && _services->hideWarning) _services->hideWarning();
}

void PuxGamePlayLimit::OnStart() {
    waitLimitAnim = false;
    _pills.Dispose();
    if (!PlayInfo()) return;
    // The property tells only changes; the first delivery is the current value.
    _pills = PlayInfo()->User[0].moveCountLimit.Subscribe(
        [this](const std::int32_t& pills) { OnPillCountChanged(pills); });
}

void PuxGamePlayLimit::OnPillCountChanged(std::int32_t pills) {
    engine::GameObject* group = countLimit.Get();
    // OnGameReady hides this group on a time stage, so pill changes there draw nothing and raise
    // no warning.
    if (!group || !group->activeSelf()) return;
    if (engine::Text* text = textCount.Get()) text->text = std::to_string(pills);
    if (!Map()) return;
    const bool tutorial = _services->tutorials.IsRunning();
    if (!tutorial && _services->setNeedActionCondition) {
        _services->setNeedActionCondition(proto::TUTORIAL_NEED_ACTION_CONDITION_TYPE_SHORT_PILL_COUNT, 1, pills);
    }
    // The range includes both ends: 4 pills warn, 5 take the warning away, and so does a negative
    // count.
    if (pills >= 0 && pills <= kWarnPills) {
        RestartTween(twsPillCount.Get());
        ShowWarning();
    } else {
        HideWarning();
    }
}

void PuxGamePlayLimit::OnGameReady(PuxGameField* field) {
    gameField = engine::Ref<PuxGameField>(field);
    // Hiding everything first means that a missing map or another play type leaves both displays
    // off and no warning from the last play.
    HidePlayLimit();
    const MapInfo* map = Map();
    if (!map) return;
    if (map->rule.playType == static_cast<std::int32_t>(proto::SINGLE_PLAY_TYPE_TIME_LIMIT)) {
        _timer.Dispose();
        SetObjectActive(timeLimit, true);
        SetObjectActive(countLimit, false);
        const std::int32_t seconds = PlayInfo()->RemainGameTime();
        if (engine::Text* text = textTime.Get()) text->text = std::to_string(seconds);
        _timeMax = seconds;
        SetImageEnabled(imgTimeDangerGauge.Get(), false);
        _timer = engine::Interval(
            engine::Engine::Instance().tasks(), static_cast<double>(StopwatchRefreshPeriod),
            [this](std::int64_t) { Stopwatch(); });
        // Passing the value just stored in _timeMax gets past the unchanged-second check. If the
        // last play stopped at 60 and this one starts at 60, the display is still drawn.
        SetTimeLimit(_timeMax);
    } else if (map->rule.playType == static_cast<std::int32_t>(proto::SINGLE_PLAY_TYPE_MOVE_COUNT)) {
        SetObjectActive(timeLimit, false);
        SetObjectActive(countLimit, true);
        // The subscription reports changes only, and those that came while the group was hidden
        // were ignored, so the current count is written here.
        SetMoveCount(PlayInfo()->User[0].moveCountLimit.Value());
        if (Shadow* shadow = textCountShadow.Get()) shadow->SetEnabled(map->mapType == proto::GAME_MAP_TYPE_HIDDEN_STAGE);
    }
}

void PuxGamePlayLimit::Stopwatch() {
    GlobalPlayInfo* info = PlayInfo();
    // An interval from an earlier time stage is not disposed when a pill stage is readied; the
    // IsTimeStage check keeps its ticks without effect.
    if (!info || Interrupted() || !IsTimeStage()) return;
    if (info->gameState.Value() != GameState::Play) return;
    if (_services->isMissionAllClear && _services->isMissionAllClear()) return;
    if (waitLimitAnim) return;
    // Each tick takes a fixed 200 ms, five to the second, and does not measure real time. Ticks
    // skipped by the checks above are not made up later, which is how the clock stands still.
    info->AddGameTime(-kTickMilliseconds);
}

void PuxGamePlayLimit::OnGameRemainTimeChanged(const GameRemainTimeChangedMessage& msg) { SetTimeLimit(msg.RemainTime); }

void PuxGamePlayLimit::SetPulse(bool warning) {
    engine::TweenScale* pulse = twsTime.Get();
    if (!pulse) return;
    const std::size_t which = warning ? 1 : 0;
    if (warning) {
        pulse->from = engine::Vector3{0.9f, 0.9f, 1};
        pulse->to = engine::Vector3{1.5f, 1.5f, 1};
        pulse->ease = engine::Ease::InBounce;
        pulse->duration = 1.0;
    } else {
        pulse->from = engine::Vector3{0.7f, 0.7f, 1};
        pulse->to = engine::Vector3{1, 1, 1};
        pulse->ease = engine::Ease::OutBounce;
        pulse->duration = 0.4;
    }
    // With a single curve, the normal pulse uses it and the warning pulse clears it, so one pulse
    // never runs with the other's curve.
    if (which < curve.size()) {
        pulse->curve = curve[which];
    } else {
        pulse->curve.reset();
    }
}

void PuxGamePlayLimit::SetTimeLimit(std::int32_t t) {
    // Four of every five ticks publish an unchanged second.
    if (t == _prevRemainTime && t != _timeMax) return;
    _prevRemainTime = t;
    engine::Text* text = textTime.Get();
    if (!text || !IsTimeStage()) return;
    text->text = std::to_string(t);
    // Time above the maximum becomes the new full gauge: with _timeMax 60 and t 65 the maximum
    // turns 65 and the fill 1, and at 13 seconds the fill is 0.2.
    if (t > _timeMax) {
        _timeMax = t;
    } else if (t < _timeMax && gameField.Get() && _services->board) {
        _services->board->OnPlayTimeDown();
    }
    const float fill = _timeMax > 0 ? static_cast<float>(t) / static_cast<float>(_timeMax) : 0.0f;
    if (engine::Image* gauge = imgTimeSafeGauge.Get()) gauge->SetFillAmount(fill);
    if (engine::Image* gauge = imgTimeDangerGauge.Get()) gauge->SetFillAmount(fill);
    const GameState state = PlayInfo()->gameState.Value();
    // During MissionCheck the number and gauges still follow the time, but no warning, pulse or
    // end of play comes from here.
    if (state == GameState::MissionCheck) return;
    if (t <= kWarnSeconds) {
        SetImageEnabled(imgTimeDangerGauge.Get(), true);
        SetPulse(true);
        ShowWarning();
        // Below _timeMax an unchanged second has already returned, so this sounds once a second
        // and not at each tick.
        if (state == GameState::Play) _services->sounds.Effect(SOUND_GAME_PUXS::Time_Limit_Hurry_Up_Tick);
    } else {
        SetImageEnabled(imgTimeDangerGauge.Get(), false);
        SetPulse(false);
        HideWarning();
    }
    // Must follow SetPulse, so that the restarted tween runs with the range, duration and curve
    // just set.
    RestartTween(twsTime.Get());
    // The field is empty until OnGameReady, so a 0 before that ends nothing. With _timeMax above
    // 0, a repeated 0 returns early and the end is not sent again.
    if (t <= 0 && gameField.Get() && _services->board) {
        _services->board->SendGameEnd(proto::GAME_END_TYPE_TIMEOVER);
        HideWarning();
    }
}

void PuxGamePlayLimit::HidePlayLimit() {
    ResetScale(twsTime.Get());
    ResetScale(twsPillCount.Get());
    ResetScale(twsTimeCheck.Get());
    HideWarning();
    SetObjectActive(timeLimit, false);
    SetObjectActive(countLimit, false);
    SetObjectActive(objTimeContinueEffect, false);
    SetObjectActive(objPillContinueEffect, false);
}

void PuxGamePlayLimit::ShowExtraCountOrTimeEffect() {
    const MapInfo* map = Map();
    // Without a map this falls back to the time effect.
    const bool pills = map && map->rule.playType == static_cast<std::int32_t>(proto::SINGLE_PLAY_TYPE_MOVE_COUNT);
    RestartTween(pills ? twsPillCheck.Get() : twsTimeCheck.Get());
    const engine::Ref<engine::GameObject>& effect = pills ? objPillContinueEffect : objTimeContinueEffect;
    // Switching off first makes an effect still active from an earlier extra start anew.
    SetObjectActive(effect, false);
    SetObjectActive(effect, true);
    // From here on Stopwatch takes time off again.
    waitLimitAnim = false;
}

// Writes the number only; the warning and the tutorial condition belong to OnPillCountChanged.
void PuxGamePlayLimit::SetMoveCount(std::int32_t moveCount) {
    if (engine::Text* text = textCount.Get()) text->text = std::to_string(moveCount);
}

// This and PillLimitCheck replay just the check tween; the continue effects and waitLimitAnim stay
// as they are.
void PuxGamePlayLimit::TimeLimitCheck() { RestartTween(twsTimeCheck.Get()); }

void PuxGamePlayLimit::PillLimitCheck() { RestartTween(twsPillCheck.Get()); }

}  // namespace tavor
