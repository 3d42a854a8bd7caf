/*
 * Keeps the coin's art tied to its footprint in cells. Init puts the art at the corner of the
 * anchor cell and sets the footprint back to one cell, so SetSize has to come after it to stretch
 * the art. A break takes the view out of use and plays the collect sound.
 */
#include "board/pieces/special/PuxGameBlockSpecialBigCoinObj.h"

#include "board/pieces/PuxGameBoardPieces.h"
#include "engine/ui/RectTransform.h"

namespace tavor {

PuxGameBlockSpecialBigCoinObj::PuxGameBlockSpecialBigCoinObj(const PuxGameBlockSpecialBigCoinObj& other)
    : PuxGameBaseObj(other), coinTransform(other.coinTransform) {}

void PuxGameBlockSpecialBigCoinObj::OnCopied(const engine::CopyMap& map) {
    PuxGameBaseObj::OnCopied(map);
    // Until this runs, the copy's reference still points at the art of the piece it was copied
    // from.
    coinTransform = Remap(map, coinTransform);
}

void PuxGameBlockSpecialBigCoinObj::Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) {
    PuxGameBaseObj::Init(board, blockWidth, blockHeight);
    _size = Point(1, 1);
    if (engine::Transform* coin = coinTransform.Get()) {
        // Half a block back on both axes: with blocks of 80 by 80 the art sits at (-40, -40).
        coin->localPosition = engine::Vector3(-blockWidth / 2.0f, -blockHeight / 2.0f, 0.0f);
    }
}

void PuxGameBlockSpecialBigCoinObj::SetSkin(const std::shared_ptr<PuxGameBlock>& model) {
    PuxGameBaseObj::SetSkin(model);
    if (engine::RectTransform* rect = RectTransform()) rect->sizeDelta = engine::Vector2();
}

void PuxGameBlockSpecialBigCoinObj::OnFixedUpdate(float deltaTime) { PuxGameBaseObj::OnFixedUpdate(deltaTime); }

void PuxGameBlockSpecialBigCoinObj::SetSize(Point size) {
    _size = size;
    if (engine::Transform* coin = coinTransform.Get()) {
        // The scale counts cells, so a footprint of 3 by 2 gives (3, 2, 1).
        coin->localScale = engine::Vector3(static_cast<float>(size.x), static_cast<float>(size.y), 1.0f);
    }
}

bool PuxGameBlockSpecialBigCoinObj::OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) {
    PuxGameBaseObj::OnBreak(data, breakResult);
    IsUsing(false);
    if (PuxGameBoardPieces* board = GameBoard()) {
        board->PlayBoardSound(SOUND_GAME_PUX::Break_HiddenCoin, SOUND_DATA_TYPE::Effect);
    }
    // The base's answer is not used: one hit is enough to collect the coin.
    return true;
}

engine::Vector2 PuxGameBlockSpecialBigCoinObj::GetCenterPos() const {
    const engine::Vector3 at = transform().position();
    return engine::Vector2(at.x + PuxGameBoardPieces::BLOCK_SIZE.x * static_cast<float>(_size.x) * 0.5f,
                           at.y + PuxGameBoardPieces::BLOCK_SIZE.y * static_cast<float>(_size.y) * 0.5f);
}

engine::Vector2 PuxGameBlockSpecialBigCoinObj::GetBreakEffectPos() const {
    const engine::Vector3 at = transform().position();
    // Without art the effect falls back to the piece's own position.
    const engine::Vector3 local = coinTransform ? coinTransform->localPosition : engine::Vector3();
    return engine::Vector2(at.x + local.x, at.y + local.y);
}

}  // namespace tavor
