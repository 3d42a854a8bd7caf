/*
 * Fills a result card for one character and plays its level-up effects. SetResultCharacter takes a
 * copy of the player's data, and the model, rank pictures and gauge are all set from that copy.
 * The two OnLevelUp overloads differ in timing: the one without arguments acts at once, the other
 * starts delayed tasks and the scale tween.
 */
#include "stage/figures/PuxsGameResultCharacterCard.h"

#include "app/player/GlobalMyInfo.h"
#include "engine/animation/Animator.h"
#include "engine/tasks/TaskRunner.h"

namespace tavor {

using FigureController = CharacterFigureModels::ControllerType;
using FigureState = CharacterFigureModels::CharacterState;

namespace {

void HideCardPart(engine::GameObject* object) {
    if (object) object->SetActive(false);
}

// The entry at `index`, none past the end of a short scene list.
template <class T>
T At(const std::vector<T>& list, std::int32_t index) {
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)] : T();
}

}  // namespace

void PuxsGameResultCharacterCard::Start() {
    HideCardPart(gaugeFullEffect.Get());
    HideCardPart(levelUpEffect.Get());
    HideCardPart(expMaxImg.Get());
}

void PuxsGameResultCharacterCard::Restart(engine::GameObject* effect) {
    if (!effect) return;
    // Activating an object that is already active changes nothing, so it goes off first to make
    // the effect begin again.
    effect->SetActive(false);
    effect->SetActive(true);
}

void PuxsGameResultCharacterCard::SetResultCharacter(proto::CharacterCode characterCode, std::int32_t getExp) {
    HideCardPart(gaugeFullEffect.Get());
    HideCardPart(levelUpEffect.Get());
    if (_animHash_RankUp == 0) _animHash_RankUp = engine::Animator::StringToHash(kRankUpState);
    if (_animHash_RankIdle == 0) _animHash_RankIdle = engine::Animator::StringToHash(kRankIdleState);
    // Stays off until the OnLevelUp overload that takes character data rewinds and enables it.
    if (engine::TweenScale* tween = twScale.Get()) tween->SetEnabled(false);

    const proto::CharacterData* data = _services.characterInfo ? _services.characterInfo(characterCode) : nullptr;
    // A character the player does not hold gets an empty record with just its code, so rank and
    // costume stay at the message defaults and the card is still filled.
    _characterData = data ? *data : proto::CharacterData();
    if (!data) _characterData.set_charactercode(characterCode);

    if (CharacterFigureModels* models = _services.models) {
        models->SetInfoToMainModelController(CharacterFigureModels::Location::PuxsFullResult);
        // The state is not forced here, unlike in CharacterFigure.
        models->ShowCharacter(FigureController::Main, characterCode, _characterData.charactercostumetype(),
                              FigureState::JUMP, false);
        if (engine::RawImage* picture = mainCharacterTexture.Get())
            picture->texture = models->GetModelRenderTexture(FigureController::Main);
    }

    _grade = GlobalMyInfo::GetCharacterGrade(_characterData.rank());
    if (engine::Image* frame = imgRankFrame.Get()) frame->sprite = At(sprRankFrame, _grade);
    if (engine::Image* stroke = imgRankStroke.Get()) stroke->sprite = At(sprRankStroke, _grade);
    if (engine::Text* rank = textRank.Get()) {
        rank->font = At(rankFont, _grade);
        rank->text = std::to_string(_characterData.rank());
    }

    _remainingGainExp = getExp;
    if (GaugeAnimation* gauge = expGaugeAnim.Get()) gauge->UpdateGaugeValue(_characterData, getExp);
}

// The master data's level-up gauge query is an empty operation, so the
// gauge and `isLevelup` stay as they are.
void PuxsGameResultCharacterCard::PlayGuageAnimation(float waitTime) { (void)waitTime; }

void PuxsGameResultCharacterCard::OnLevelUp() {
    Restart(levelUpEffect.Get());
    if (_services.models) _services.models->SetMainModelState(FigureState::JUMP);
    if (GaugeAnimation* gauge = expGaugeAnim.Get()) gauge->InitGauge();
}

void PuxsGameResultCharacterCard::OnLevelUp(const proto::CharacterData& newCharacterInfo) {
    (void)newCharacterInfo;
    Restart(gaugeFullEffect.Get());
    HideCardPart(expMaxImg.Get());
    // An inactive card starts neither task, so it gets no delayed effect and no jump; the gauge
    // and the tween below are reset all the same.
    if (gameObject().activeInHierarchy()) {
        StartTask(CoLevelUpEffect(kLevelUpEffectDelay));
        // The two tasks run side by side: the model jumps at 1.5 seconds and the level-up effect
        // follows at 1.7, 0.2 seconds later.
        StartTask(CoJumpLater(kLevelUpJumpDelay));
    }
    if (GaugeAnimation* gauge = expGaugeAnim.Get()) gauge->InitGauge();
    if (engine::TweenScale* tween = twScale.Get()) {
        tween->ResetToBeginning();
        tween->SetEnabled(true);
        tween->PlayForward();
    }
}

engine::Task PuxsGameResultCharacterCard::CoLevelUpEffect(double delay) {
    // A delay of zero or less restarts the effect without waiting.
    if (delay > 0.0) co_await engine::WaitForSeconds(delay);
    Restart(levelUpEffect.Get());
}

engine::Task PuxsGameResultCharacterCard::CoJumpLater(double delay) {
    co_await engine::WaitForSeconds(delay);
    if (_services.models) _services.models->SetMainModelState(FigureState::JUMP);
}

}  // namespace tavor
