/*
 * Moves the enemy-condition marker to a board line and switches it between its resting look and
 * the warning. Init loads the opponent's two pictures and resets the look; after that each
 * SetCondition call picks the look from the capped line and restarts the move tween from wherever
 * the marker stands. The enabled flag of the warning animator is the only record of whether a
 * warning runs. Hiding is left to the tween's end, which looks at the last stored line.
 */
#include "versus/game/hud/PuxmGameEnemyCondition.h"

#include "app/play/GlobalPlayInfo.h"
#include "board/field/PuxPlayFieldLayout.h"
#include "versus/game/board/PuxmGameBoardMiniMap.h"
#include "versus/game/field/PuxmGameField.h"

namespace tavor {

void PuxmGameEnemyCondition::Start() {
    if (TweenAnchoredPosition* tween = tweenPos.Get()) {
        engine::Ref<PuxmGameEnemyCondition> self(this);
        _tweenEnd = tween->onFinished.Subscribe([self] {
            PuxmGameEnemyCondition* s = self.Get();
            // The line is read when the move ends, not when it began, so the latest SetCondition
            // decides whether the marker stays.
            if (s && s->_lineY > kHiddenAbove) s->gameObject().SetActive(false);
        });
    }
    gameObject().SetActive(false);
}

void PuxmGameEnemyCondition::Init(PuxmGameField& gameField) {
    _gameField = engine::Ref<PuxmGameField>(&gameField);
    if (GlobalPlayInfo* info = _services ? _services->hud.playInfo : nullptr; info && _services->thumbnail) {
        const proto::CharacterCode enemy = info->User[1].characterInfo[0].characterCode.Value();
        engine::Ref<engine::Image> normal = characterThumbnail;
        engine::Ref<engine::Image> sad = characterSadThumbnail;
        _services->thumbnail(enemy, false, [normal](engine::Sprite sprite) {
            if (engine::Image* image = normal.Get()) image->sprite = sprite;
        });
        _services->thumbnail(enemy, true, [sad](engine::Sprite sprite) {
            if (engine::Image* image = sad.Get()) image->sprite = sprite;
        });
    }
    gameObject().SetActive(true);
    if (engine::Animator* warning = animEnemyWarning.Get()) warning->SetEnabled(false);
    InitAnimObject();
}

// Puts back by hand the resting look: white line, red areas and effects off, the normal picture at
// full scale and unrotated. Callers disable the warning animator first, so that it does not go on
// driving these objects after the reset.
void PuxmGameEnemyCondition::InitAnimObject() {
    if (engine::Image* line = enemyPlayLine.Get()) line->color = engine::Color::white();
    SetObjectActive(enemyAreaRed1, false);
    SetObjectActive(enemyAreaRed2, false);
    SetObjectActive(thumbnailBack, false);
    SetObjectActive(efGlow, false);
    SetObjectActive(efParticle, false);
    SetObjectActive(enemyArea, true);
    for (engine::GameObject* picture :
         {goThumbnail.Get(), characterThumbnail.Get() ? &characterThumbnail->gameObject() : nullptr}) {
        if (!picture) continue;
        picture->transform().localScale = {1.0f, 1.0f, 1.0f};
        picture->transform().localEulerAngles = {0.0f, 0.0f, 0.0f};
    }
    SetObjectActive(goThumbnail, true);
    SetObjectActive(goSadThumbnail, false);
}

// With no animator assigned this is always false, and SetCondition then never enters the warning.
bool PuxmGameEnemyCondition::IsWarning() const {
    const engine::Animator* warning = animEnemyWarning.Get();
    return warning && warning->enabled();
}

void PuxmGameEnemyCondition::SetPinch(bool shown) {
    PuxmGameBoardMiniMap* miniMap = _services ? _services->miniMap.Get() : nullptr;
    if (engine::Animator* pinch = miniMap ? miniMap->animPinch.Get() : nullptr)
        pinch->gameObject().SetActive(shown);
}

void PuxmGameEnemyCondition::WarningOff() {
    if (engine::Animator* warning = animEnemyWarning.Get()) warning->SetEnabled(false);
    SetPinch(false);
    InitAnimObject();
}

engine::Vector3 PuxmGameEnemyCondition::LinePosition(std::int32_t line) const {
    const engine::RectTransform* board = _services ? _services->boardRect.Get() : nullptr;
    const auto* own = GetComponent<engine::RectTransform>();
    const float x = own ? own->anchoredPosition.x : transform().localPosition.x;
    if (!board) return {x, 0.0f, 0.0f};
    constexpr float cell = PuxPlayFieldLayout::kCell;
    const float y = board->anchoredPosition.y - board->sizeDelta.y * 0.5f + cell * static_cast<float>(line) +
                    cell * 0.5f - 30.0f;
    return {x, y, 0.0f};
}

void PuxmGameEnemyCondition::SetCondition(std::int32_t lineY) {
    if (lineY > ENABLE_LINE) {
        _lineY = lineY;
    } else if (lineY >= 0) {
        _lineY = lineY;
    }
    // The stored line stays uncapped and only this local copy is limited: 12 is kept as 12 but
    // handled as 8. A negative argument stores nothing, so the marker is handled again with its
    // previous line, which is 8 before the first valid call.
    const std::int32_t line = _lineY > ENABLE_LINE ? ENABLE_LINE : _lineY;
    if (line == ENABLE_LINE) {
        WarningOff();
    } else {
        gameObject().SetActive(true);
        if (line > WARNING_LINE) {
            WarningOff();
        } else if (engine::Animator* warning = animEnemyWarning.Get(); warning && !warning->enabled()) {
            warning->SetEnabled(true);
            warning->Play(kWarningStart, 0, 0.0f);
            SetPinch(true);
            SetObjectActive(goThumbnail, false);
            SetObjectActive(goSadThumbnail, true);
            if (_services) _services->hud.sounds.Effect(SOUND_GAME_PUXM::Win_Soon);
        }
    }
    if (TweenAnchoredPosition* tween = tweenPos.Get()) {
        // Taking the current position as the start must come before the reset to the beginning;
        // otherwise a call during a running move would jump back to the old start.
        tween->SetStartToCurrentValue();
        tween->to = LinePosition(line);
        tween->ResetToBeginning();
        tween->PlayForward();
    }
}

}  // namespace tavor
