/*
 * Keeps three things in step: the _isOn flag, the attribute of the block and the lit and dark
 * pictures. TurnOn and TurnOff change all three, and UpdateCellData calls them only when a value
 * record differs from the current state. Init puts the view into the dark state with no block
 * attached, so that the reset reaches no rule data. OnBreak writes the flag back into the block
 * before it decides whether the bulb goes.
 */
#include "board/pieces/special/PuxGameBlockMissionLightBulbObj.h"

#include "board/pieces/special/PuxGameBlockMissionKeyObj.h"
#include "rules/records/PuxUpdateCellData.h"

namespace tavor {

PuxGameBlockMissionLightBulbObj::PuxGameBlockMissionLightBulbObj(const PuxGameBlockMissionLightBulbObj& other)
    : PuxGameBlockObj(other),
      IPuxLightBulbView(other),
      offLightBulbObj(other.offLightBulbObj),
      onLightBulbObj(other.onLightBulbObj),
      unlockCageEffect(other.unlockCageEffect),
      idleEffectOfUnlocked(other.idleEffectOfUnlocked),
      unlockIdleConditionName(other.unlockIdleConditionName) {}

void PuxGameBlockMissionLightBulbObj::OnCopied(const engine::CopyMap& map) {
    PuxGameBlockObj::OnCopied(map);
    // Each reference must move to the copy's own children, or turning the copy on would light the
    // bulb it was copied from.
    offLightBulbObj = Remap(map, offLightBulbObj);
    onLightBulbObj = Remap(map, onLightBulbObj);
    unlockCageEffect = Remap(map, unlockCageEffect);
    idleEffectOfUnlocked = Remap(map, idleEffectOfUnlocked);
}

void PuxGameBlockMissionLightBulbObj::Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) {
    PuxGameBlockObj::Init(board, blockWidth, blockHeight);
    // Zero stands for no trigger, and TurnOn tests for it before calling the animator.
    unlockIdleConditionHashKey =
        unlockIdleConditionName.empty() ? 0 : engine::Animator::StringToHash(unlockIdleConditionName);
    // The block of the last use is not this use's: turning off must not
    // darken a bulb the rules still count as lit.
    Block(nullptr);
    TurnOff();
}

void PuxGameBlockMissionLightBulbObj::SetSkin(const std::shared_ptr<PuxGameBlock>& model) {
    PuxGameBlockObj::SetSkin(model);
}

void PuxGameBlockMissionLightBulbObj::SetBlockStatus() { PuxGameBlockObj::SetBlockStatus(); }

void PuxGameBlockMissionLightBulbObj::PlayTurnSound(SOUND_GAME_PUX key) const {
    PuxGameBoardPieces* board = GameBoard();
    if (!board) return;
    // In other states, or without a board, only the sound is left out; the flag and the pictures
    // have changed all the same.
    switch (board->PlayState()) {
        case GameState::CountDown:
        case GameState::Play:
        case GameState::LastBonus:
        case GameState::Pause:
            board->PlayBoardSound(key, SOUND_DATA_TYPE::Effect);
            break;
        default:
            break;
    }
}

void PuxGameBlockMissionLightBulbObj::TurnOff() {
    _isOn = false;
    // The block may be null, as it is during Init; then only the view changes.
    if (block) block->blockData.attribute = 0;
    SetObjectActive(onLightBulbObj, false);
    SetObjectActive(offLightBulbObj, true);
    // Switched off here so that the next TurnOn(true) can show the effect afresh.
    SetObjectActive(unlockCageEffect, false);
    PlayTurnSound(SOUND_GAME_PUX::Gimmick_Bulb_Off);
}

void PuxGameBlockMissionLightBulbObj::TurnOn(bool unlockEffect) {
    _isOn = true;
    if (block) block->blockData.attribute = 1;
    SetObjectActive(onLightBulbObj, true);
    SetObjectActive(offLightBulbObj, false);
    // With false the effect object is left as it is, not hidden.
    if (unlockEffect) SetObjectActive(unlockCageEffect, true);
    if (engine::Animator* animator = blockAnimator.Get()) {
        if (unlockIdleConditionHashKey != 0) animator->SetTrigger(unlockIdleConditionHashKey);
    }
    PlayTurnSound(SOUND_GAME_PUX::Gimmick_Bulb_On);
}

void PuxGameBlockMissionLightBulbObj::UpdateCellData(std::int32_t updateType, std::int32_t value) {
    PuxGameBlockObj::UpdateCellData(updateType, value);
    // updateType is a set of bits. A record without the VALUE bit ends here, after the base class
    // has handled it.
    if (!(updateType & static_cast<std::int32_t>(PuxUpdateCellData::UPDATE_TYPE::VALUE))) return;
    // The test against _isOn drops records that change nothing: value 1 on a lit bulb replays
    // neither effect nor sound. Values other than 0 and 1 are ignored.
    if (value == 1 && !_isOn) {
        TurnOn(true);
    } else if (value == 0 && _isOn) {
        TurnOff();
    }
}

void PuxGameBlockMissionLightBulbObj::RefreshEffect() { SetObjectActive(idleEffectOfUnlocked, IsUncovered(*this)); }

bool PuxGameBlockMissionLightBulbObj::OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) {
    if (!BreakBlock(data, breakResult)) return false;
    // Written after BreakBlock, so whatever that left in the block data, the attribute agrees with
    // what the view shows.
    if (block) block->blockData.attribute = _isOn ? 1 : 0;
    // With data.hp at 2 the bulb stays and the result is false; at 1 or 0 it leaves use and the
    // result is true.
    if (data.hp > 1) return false;
    IsUsing(false);
    if (PuxGameBoardPieces* board = GameBoard()) board->PlayBoardSound(SOUND_GAME_PUX::Break_Bulb, SOUND_DATA_TYPE::Effect);
    return true;
}

}  // namespace tavor
