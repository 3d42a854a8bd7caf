/*
 * Runs the open-ended variant of the panel: matches add to a count that starts at zero and pay
 * coins, and no count ends the play. The override of CheckMissionCount leaves out the base
 * version, and with it the test for open blocks. Coins go from there through GainCoin to a delayed
 * display task, while GoToNextRound raises the pill limits and the round number in timed steps.
 * SetServices must come before SetBonusServices, which subscribes to the play session it finds,
 * and OnInit resets total, ratio and round for each play.
 */
#include "stage/missions/PuxsGameMission_BonusStage.h"

#include <utility>
#include <vector>

#include "assets/sound/AudioClipTable.h"
#include "assets/sound/SoundKeys.h"
#include "assets/text/NumberExtensions.h"
#include "engine/Engine.h"
#include "foundation/ServicesSlot.h"
#include "foundation/values/TextFormat.h"
#include "proto/rules/GameRuleConstants.h"

namespace tavor {

namespace {

// Adds without overflow by testing the room left first; `add` must not be negative, or the
// subtraction itself would overflow. For 2147483645 plus 5 the limit is 2147483642, so the result
// is capped at INT32_MAX.
std::int32_t GrownBy(std::int32_t value, std::int32_t add) {
    return value > INT32_MAX - add ? INT32_MAX : value + add;
}

// Shows `coin` 0.8 s from now; the widgets may be gone by then.
engine::Task ShowCoin(std::string coinText, Sounds* sounds,
                      engine::Ref<engine::Text> text, engine::Ref<engine::GameObject> icon,
                      engine::Ref<engine::GameObject> effect) {
    // A free function with parameters held by value, so nothing after this wait reads the panel,
    // which may be gone. Each reference is resolved only after the delay.
    co_await engine::WaitForSeconds(PuxsGameMission_BonusStage::kCoinShowDelay);
    if (sounds) sounds->Effect(SOUND_EVENT_STAGE::Event_Stage_BonusCoin);
    if (engine::Text* t = text.Get()) {
        t->text = coinText;
        MonoBehaviourUI::SetObjectActive(&t->gameObject(), true);
    }
    for (const engine::Ref<engine::GameObject>& replay : {icon, effect}) {
        // Switching off first gives an object that is still active from the previous gain a new
        // activation, so that it can play again.
        MonoBehaviourUI::SetObjectActive(replay, false);
        MonoBehaviourUI::SetObjectActive(replay, true);
    }
}

}  // namespace

// Bonus services, subscriptions, the round task and the counters are not copied, so a copy's gauge
// follows no virus counts until SetBonusServices is called on it.
PuxsGameMission_BonusStage::PuxsGameMission_BonusStage(const PuxsGameMission_BonusStage& other)
    : PuxsGameMission_Base(other),
      _animMission(other._animMission),
      _textCoin(other._textCoin),
      _textRound(other._textRound),
      _coinIcon(other._coinIcon),
      _coinGetEffect(other._coinGetEffect),
      _virusGauge(other._virusGauge) {}

void PuxsGameMission_BonusStage::OnCopied(const engine::CopyMap& map) {
    PuxsGameMission_Base::OnCopied(map);
    _animMission = Remap(map, _animMission);
    _textCoin = Remap(map, _textCoin);
    _textRound = Remap(map, _textRound);
    _coinIcon = Remap(map, _coinIcon);
    _coinGetEffect = Remap(map, _coinGetEffect);
    _virusGauge = Remap(map, _virusGauge);
}

void PuxsGameMission_BonusStage::DeclareRequired(RequiredHooks& hooks) const {
    // Goes to the services directly instead of the base method, so the single mission block is not
    // among this panel's required parts.
    Services().DeclareRequired(hooks);
    DeclareInstalled(hooks, _bonus, "bonusServices");
    hooks.Need("_textCoin", _textCoin).Need("_textRound", _textRound).Need("_virusGauge", _virusGauge);
}

void PuxsGameMission_BonusStage::SetBonusServices(PuxsGameMissionBonusServices services) {
    // The services hold references and cannot be assigned, hence emplace. The old subscriptions
    // are dropped before the early return, so a second install never leaves two sets feeding the
    // gauge.
    _bonus.emplace(std::move(services));
    _maxSubscription.Dispose();
    _leftSubscription.Dispose();
    GlobalPlayInfo* info = Services().playInfo;
    if (!info) return;
    UserData& user = info->User[0];
    // The callbacks capture this copy of the reference, so _virusGauge must be set before this
    // call; a later change to the field does not reach them.
    const engine::Ref<PuxsGameLeftVirus> gauge = _virusGauge;
    auto gaugeOf = [gauge]() -> PuxsGameLeftVirusGauge* {
        const PuxsGameLeftVirus* widget = gauge.Get();
        return widget ? widget->Gauge() : nullptr;
    };
    _maxSubscription = user.totalVirusCount.Subscribe([gaugeOf](const std::int32_t& n) {
        if (PuxsGameLeftVirusGauge* g = gaugeOf()) g->SetMaxCount(n);
    });
    _leftSubscription = user.displayVirusCount.Subscribe([gaugeOf](const std::int32_t& n) {
        if (PuxsGameLeftVirusGauge* g = gaugeOf()) g->SetLeftCount(n);
    });
}

PuxsGameLeftVirusGauge* PuxsGameMission_BonusStage::Gauge() const {
    const PuxsGameLeftVirus* widget = _virusGauge.Get();
    return widget ? widget->Gauge() : nullptr;
}

std::string PuxsGameMission_BonusStage::NumberText(std::int32_t number) const {
    return _bonus && _bonus->numberText ? _bonus->numberText(number) : NumberExtensions::ToLocalizedString(number);
}

void PuxsGameMission_BonusStage::OnInit(PuxGameField* field) {
    // A round change from the last play would otherwise go on to add pills and a round to the new
    // one.
    if (_nextRound.valid()) StopTask(_nextRound);
    _nextRound = {};
    PuxsGameMission_Base::OnInit(field);
    if (engine::Animation* anim = _animMission.Get()) {
        anim->SetEnabled(false);
        anim->Stop();
    }
    _gainTotalCoin = 0;
    const proto::SystemBaseData* system = _bonus && _bonus->systemBaseData ? _bonus->systemBaseData() : nullptr;
    const bool paid = _bonus && _bonus->isPaidPlay && _bonus->isPaidPlay();
    // Fixed for the whole play. Without the system table the ratio is 0: matches still trigger the
    // coin display, but the total stays the same.
    _coinRatio = system ? BonusStageCoinsPerBlock(*system, paid) : 0;
    _round = 1;
    if (engine::Text* coin = _textCoin.Get()) {
        coin->text = NumberText(0);
        SetObjectActive(&coin->gameObject(), true);
    }
    if (PuxsGameLeftVirus* gauge = _virusGauge.Get()) {
        GlobalPlayInfo* info = Services().playInfo;
        gauge->OnInit(info ? info->User[0].totalVirusCount.Value() : 0, Map() != nullptr);
    }
    RefreshRoundText();
}

void PuxsGameMission_BonusStage::InitMissionBlock() {
    PuxsGameMission_Base::InitMissionBlock();
    for (PuxGameMissionBlock* block : CurMissionBlocks()) {
        if (!block->IsShown()) continue;
        // The base version has just stored the map's target, e.g. 20; it is replaced by 0 and not
        // cleared, so the block counts up from nothing.
        block->SetMissionCount(0, false);
        block->RefreshMissionCount();
    }
}

PuxGameMissionBlock* PuxsGameMission_BonusStage::CheckMissionCount(proto::BlockType blockType,
                                                                   proto::BlockStatus statusType,
                                                                   proto::ColorType colorType,
                                                                   const PuxGameBaseObj* gameBlockObj,
                                                                   std::int32_t hp) {
    for (PuxGameMissionBlock* block : CurMissionBlocks()) {
        if (!block->IsShown() || !block->IsMissionBlock(blockType, statusType, colorType, gameBlockObj, hp)) continue;
        // Uses the add path, not CheckMissionBlock as the base class does, so a match raises the
        // count. With a ratio of 2, three matches bring the total to 2, 4 and 6.
        block->AddMissionBlock(blockType, statusType, colorType);
        GainCoin(_coinRatio);
        return block;
    }
    return nullptr;
}

void PuxsGameMission_BonusStage::GainCoin(std::int32_t num) {
    _gainTotalCoin = GrownBy(_gainTotalCoin, num);
    // The app-wide runner: the show outlives the panel.
    engine::Engine::Instance().tasks().Start(ShowCoinEffect(_gainTotalCoin), nullptr);
}

engine::Task PuxsGameMission_BonusStage::ShowCoinEffect(std::int32_t coin) {
    // The number is formatted now, while the panel exists. The sounds pointer leads to the object
    // behind the reference, not into _bonus, so installing new services does not invalidate it.
    return ShowCoin(NumberText(coin), _bonus ? &_bonus->sounds : nullptr, _textCoin, _coinIcon, _coinGetEffect);
}

void PuxsGameMission_BonusStage::RefreshRoundText() {
    engine::Text* label = _textRound.Get();
    if (!label) return;
    const std::string format =
        _bonus ? _bonus->texts.RichText(kRoundFile, kRoundLabel, label->fontSize) : std::string(kRoundLabel);
    label->text = FormatText(format, std::int64_t{_round});
}

void PuxsGameMission_BonusStage::StartGoToNextRound() {
    // Asks whether the task is running, not just whether the handle is valid: a finished round
    // leaves a valid handle, which would block the next one.
    if (IsGoToNextRoundRunning()) return;
    _nextRound = StartTask(GoToNextRound());
}

bool PuxsGameMission_BonusStage::IsGoToNextRoundRunning() const {
    return _nextRound.valid() && engine::Engine::Instance().tasks().IsRunning(_nextRound);
}

engine::Task PuxsGameMission_BonusStage::GoToNextRound() {
    if (engine::Animation* anim = _animMission.Get()) {
        // Off and on again restarts the object; the animation must also be enabled, because OnInit
        // switched it off.
        SetObjectActive(&anim->gameObject(), false);
        SetObjectActive(&anim->gameObject(), true);
        anim->SetEnabled(true);
        anim->Play();
    }
    co_await engine::WaitForSeconds(kRoundAnimWait);
    if (PuxsGameLeftVirusGauge* gauge = Gauge()) gauge->ResetCount();
    co_await engine::WaitForSeconds(kGaugeResetWait);
    if (GlobalPlayInfo* info = Services().playInfo) {
        UserData& user = info->User[0];
        // The limit is kept in two places, the player's data and the rules engine's map, and both
        // must grow by the same 5, e.g. from 20 to 25, to stay in step.
        user.moveCountLimit.SetValue(GrownBy(user.moveCountLimit.Value(), kRoundPills));
    }
    if (MapInfo* map = _bonus && _bonus->rulesMap ? _bonus->rulesMap() : nullptr)
        map->rule.pillMoveLimitCount = GrownBy(map->rule.pillMoveLimitCount, kRoundPills);
    ++_round;
    RefreshRoundText();
    // Nothing follows this wait, but it keeps IsGoToNextRoundRunning true, so the whole change
    // takes about 1.9 s (0.25 + 0.15 + 1.5).
    co_await engine::WaitForSeconds(kRoundEndWait);
}

}  // namespace tavor
