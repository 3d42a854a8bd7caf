/*
 * Shows a flask whose level is its block's hp, and bursts it into new blocks when that passes the
 * maximum. SetSkin and UpdateCellData bring the hp in, and SetLevel turns it into a picture, a
 * sound and an animation; at the maximum it also starts a task that repeats the full sound. Going
 * past the maximum runs SpawnRandomBlocks, which draws kinds by weight, adds the blocks hidden,
 * sends a trail to each and sets the flask back to level 1. _prevHp is what SetLevel compares with
 * to tell a rise from a fall.
 */
#include "board/pieces/gimmick/PuxGameBlockGimmickFlaskObj.h"

#include <algorithm>
#include <cmath>

#include "board/pieces/PuxGameBoardPieces.h"
#include "board/pieces/gimmick/PuxGimmickParts.h"
#include "engine/Engine.h"

namespace tavor {

namespace {

using Parts = PuxGimmickParts;

bool Holds(const std::vector<proto::BlockType>& list, proto::BlockType type) {
    return std::find(list.begin(), list.end(), type) != list.end();
}

// Both ends count, and order and repeats are kept, so a type listed twice stays twice in the
// result.
std::vector<proto::BlockType> InRange(const std::vector<proto::BlockType>& list, std::int32_t lo, std::int32_t hi) {
    std::vector<proto::BlockType> out;
    for (proto::BlockType t : list)
        if (t >= lo && t <= hi) out.push_back(t);
    return out;
}

}  // namespace

// ---- Level pictures ---------------------------------------------------------------

void PuxGameBlockGimmickFlaskObj::FlaskData::Init(std::int32_t hp) {
    SetObjectActive(flaskObj, true);
    SetObjectActive(upEffect, false);
    SetObjectActive(spreadEffect, false);
    SetLevel(hp);
}

void PuxGameBlockGimmickFlaskObj::FlaskData::SetLevel(std::int32_t level) {
    for (const auto& obj : objByLevel) SetObjectActive(obj, false);
    // Levels count from 1 and the list from 0: level 3 shows entry 2. Level 0, or one beyond the
    // list, leaves every picture hidden.
    if (level >= 1 && static_cast<std::size_t>(level) <= objByLevel.size())
        SetObjectActive(objByLevel[static_cast<std::size_t>(level - 1)], true);
}

// ---- Copies -----------------------------------------------------------------------

PuxGameBlockGimmickFlaskObj::PuxGameBlockGimmickFlaskObj(const PuxGameBlockGimmickFlaskObj& other)
    : PuxGameBlockObj(other),
      flaskTransform(other.flaskTransform),
      _flaskData(other._flaskData),
      _statusParent(other._statusParent),
      canvasList(other.canvasList) {}

void PuxGameBlockGimmickFlaskObj::OnCopied(const engine::CopyMap& map) {
    PuxGameBlockObj::OnCopied(map);
    flaskTransform = Remap(map, flaskTransform);
    _flaskData.flaskObj = Remap(map, _flaskData.flaskObj);
    _flaskData.upEffect = Remap(map, _flaskData.upEffect);
    _flaskData.spreadEffect = Remap(map, _flaskData.spreadEffect);
    RemapAll(map, _flaskData.objByLevel);
    _statusParent = Remap(map, _statusParent);
    RemapAll(map, canvasList);
}

// ---- Slots --------------------------------------------------------------------------

void PuxGameBlockGimmickFlaskObj::Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) {
    PuxGameBlockObj::Init(board, blockWidth, blockHeight);
    _onPlaySoundFlaskFull = false;
    _onSpawnEvt = false;
    _levelMax = 0;
    _spawnBlockNum = 0;
}

void PuxGameBlockGimmickFlaskObj::SetSkin(const std::shared_ptr<PuxGameBlock>& model) {
    const std::int32_t hp = model ? model->blockData.hp : 0;
    _flaskData.Init(hp);
    if (engine::GameObject* flask = _flaskData.flaskObj.Get()) {
        // A flask picture with its own animator takes over blockAnimator, which SetLevel's
        // triggers and the full-sound task then work with; without one the reference stays as it
        // was.
        if (auto* animator = flask->GetComponent<engine::Animator>()) blockAnimator = engine::Ref<engine::Animator>(animator);
    }
    // Set ahead of SetLevel below, so putting a flask on view does not count as a rise or fall and
    // plays no sound.
    _prevHp = hp;
    _levelMax = kLevelMax;
    PuxGameBlockObj::SetSkin(model);
    if (model) SetSize(model->blockData.size);
    SetLevel(hp);
    UpdateOverrideSortingOfCanvas();
}

void PuxGameBlockGimmickFlaskObj::SetSize(Point size) {
    const Point s(std::max(1, size.x), std::max(1, size.y));
    if (engine::GameObject* picture = _flaskData.flaskObj.Get()) {
        // Moves the picture from the main cell to the middle of the cells it covers: half a cell
        // for each cell beyond the first, so 2 by 2 shifts it half a cell both ways and 1 by 1 not
        // at all. Sizes below 1 count as 1.
        picture->transform().localPosition =
            engine::Vector3(PuxGameBoardPieces::BLOCK_SIZE.x * 0.5f * static_cast<float>(s.x - 1),
                            PuxGameBoardPieces::BLOCK_SIZE.y * 0.5f * static_cast<float>(s.y - 1), 0.0f);
    }
    if (engine::RectTransform* rect = flaskTransform.Get()) {
        rect->transform().localScale = engine::Vector3(static_cast<float>(s.x), static_cast<float>(s.y), 1.0f);
    }
}

void PuxGameBlockGimmickFlaskObj::SetLevel(std::int32_t level) {
    // Picture and sounds follow the model's hp, while level drives the animation and the full
    // sound. A caller that changes the level must therefore write the hp first, as
    // SpawnRandomBlocks does.
    const std::int32_t hp = block ? block->blockData.hp : 0;
    _flaskData.SetLevel(hp);
    if (hp > _prevHp) {
        Parts::Restart(_flaskData.upEffect);
        PlaySound(SOUND_GAME_PUX::Gimmick_Flask_Up);
    } else if (hp < _prevHp) {
        PlaySound(SOUND_GAME_PUX::Gimmick_Flask_Down);
    }
    _prevHp = hp;
    // Above the maximum there is no animation to show; the function leaves before StopFullSound,
    // and the burst's later SetLevel(1) ends the sound task.
    if (level > _levelMax) return;
    Parts::Trigger(*this, "", "level_" + std::to_string(std::clamp(level, 1, kLevelMax)));
    // Ends the earlier task before a new one may start, so repeated calls at the maximum never
    // leave two running.
    StopFullSound();
    if (level != _levelMax) return;
    _onPlaySoundFlaskFull = false;
    // The full sound plays once near the start of each loop of the full
    // animation; it ends with the play.
    _coPlaySoundFlaskFull = StartTask([](PuxGameBlockGimmickFlaskObj* self) -> engine::Task {
        for (;;) {
            co_await engine::WaitForSeconds(kFullSoundPeriod);
            const PuxGameBoardPieces* board = self->GameBoard();
            const GameState state = board ? board->PlayState() : GameState::None;
            if (state == GameState::Finish || state == GameState::GameEnd) {
                self->_onPlaySoundFlaskFull = false;
                co_return;
            }
            const engine::Animator* animator = self->blockAnimator.Get();
            const float t = animator ? animator->GetCurrentAnimatorStateInfo(0).normalizedTime : 0.0f;
            // Only the fraction of the play time counts: 3.05 gives 0.05 and plays the sound, and
            // 3.95 gives 0.95 and arms it again. The flag stops a second sound while polls still
            // fall in the first tenth. With no animator the fraction stays 0, so the sound plays
            // once.
            const float f = t - std::floor(t);
            if (f < 0.1f && !self->_onPlaySoundFlaskFull) {
                self->PlaySound(SOUND_GAME_PUX::Gimmick_Flask_Full);
                self->_onPlaySoundFlaskFull = true;
            } else if (f > 0.9f) {
                self->_onPlaySoundFlaskFull = false;
            }
        }
    }(this));
}

bool PuxGameBlockGimmickFlaskObj::IsFullSoundRunning() const {
    return engine::Engine::Instance().tasks().IsRunning(_coPlaySoundFlaskFull);
}

void PuxGameBlockGimmickFlaskObj::StopFullSound() {
    if (_coPlaySoundFlaskFull.valid()) StopTask(_coPlaySoundFlaskFull);
    _coPlaySoundFlaskFull = engine::TaskHandle();
}

void PuxGameBlockGimmickFlaskObj::UpdateCellData(std::int32_t updateType, std::int32_t value) {
    PuxGameBlockObj::UpdateCellData(updateType, value);
    const std::int32_t hp = block ? block->blockData.hp : 0;
    // SetLevel comes first, so the rise is shown and heard before the burst takes the hp back to
    // 1.
    SetLevel(hp);
    if (hp > _levelMax) SpawnRandomBlocks();
}

bool PuxGameBlockGimmickFlaskObj::OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) {
    // The result is not used: a hit never takes a flask off, so this function returns false each
    // time. Level and sorting are refreshed only for a record that carries a status.
    BreakBlock(data, breakResult);
    if (data.blockStatusInfo.status != proto::BLOCK_STATUS_NONE) {
        SetLevel(block ? block->blockData.hp : 0);
        UpdateOverrideSortingOfCanvas();
    }
    return false;
}

void PuxGameBlockGimmickFlaskObj::SetBlockStatus() {
    PuxGameBlockObj::SetBlockStatus();
    PuxGameBlockStatusObj* overlay = status.Get();
    // Moves the overlay under the flask's own parent for statuses, if both exist.
    if (overlay && _statusParent) overlay->transform().SetParent(_statusParent.Get());
}

void PuxGameBlockGimmickFlaskObj::StopAni() {
    PuxGameBlockObj::StopAni();
    // Goes to the picture directly, not through this class's SetLevel, so stopping plays no sound,
    // fires no trigger and leaves _prevHp alone.
    _flaskData.SetLevel(block ? block->blockData.hp : 0);
}

void PuxGameBlockGimmickFlaskObj::UpdateOverrideSortingOfCanvas() {
    bool over = false;
    if (block && GameBoard()) {
        // Both must hold: the top status is one that BreakBlockWithStatus accepts, and the flask
        // lies wholly within the board's height. With a height of 9, a flask 2 high at y 7 passes
        // (9 <= 9) and one at y 8 does not. Without a block or a board the override is switched
        // off.
        const MapInfo::Block& d = block->blockData;
        over = PuxGameLogic::BreakBlockWithStatus(d.TopStatus().status) &&
               d.point.y + d.size.y <= GameBoard()->gameLogic.Height();
    }
    for (const auto& ref : canvasList)
        if (engine::Canvas* canvas = ref.Get()) canvas->overrideSorting = over;
}

engine::Vector2 PuxGameBlockGimmickFlaskObj::GetCenterPos() const {
    if (const engine::RectTransform* rect = flaskTransform.Get()) return Parts::WorldPoint(*rect);
    return Parts::WorldPoint(*this);
}

engine::Vector2 PuxGameBlockGimmickFlaskObj::GetBreakEffectPos() const {
    engine::Vector2 at = Parts::WorldPoint(*this);
    if (const engine::GameObject* picture = _flaskData.flaskObj.Get()) {
        // Adds the shift that SetSize gave the picture, so the effect of a larger flask plays over
        // its middle and not over its main cell.
        at.x += picture->transform().localPosition.x;
        at.y += picture->transform().localPosition.y;
    }
    return at;
}

// ---- The burst ------------------------------------------------------------------------

void PuxGameBlockGimmickFlaskObj::DrawCandidates(std::vector<proto::BlockType>& types,
                                                 std::vector<proto::BlockStatus>& statuses) {
    PuxGameLogic& logic = GameBoard()->gameLogic;
    const MapInfo* map = logic.PlayMapData();
    if (!map) return;
    const MapInfo::FlaskBlockData& f = map->rule.flaskBlock;
    // Running sums turn the weights into bands. Weights 10, 20, 30, 25 and 15 give 10, 30, 60, 85
    // and 100, so a draw of 45 lands in the gimmick band. They are added in 64 bits so that large
    // weights can't overflow.
    const std::int64_t w1 = f.virusCreationProb;
    const std::int64_t w2 = w1 + f.moveVirusCreationProb;
    const std::int64_t w3 = w2 + f.gimmickCreationProb;
    const std::int64_t w4 = w3 + f.helpCreationProb;
    const std::int64_t w5 = w4 + f.statusCreationProb;
    const auto total = static_cast<std::int32_t>(std::clamp<std::int64_t>(w5, INT32_MIN, INT32_MAX));
    const std::int64_t c = logic.puxRand().Range(0, total);
    const auto& list = f.creationBlockTypeList;
    // A draw whose kind is not allowed falls through to the next one, as a number below w1 is also
    // below w2 when weights are not negative: with those weights, 5 without viruses in the list
    // gives a moving virus if that is listed. When nothing fits, types stays empty and the caller
    // skips that block.
    if (f.virusCreationProb != 0 && Holds(list, proto::BLOCK_TYPE_VIRUS) && c < w1) {
        types = {proto::BLOCK_TYPE_VIRUS};
    } else if (f.moveVirusCreationProb != 0 && Holds(list, proto::BLOCK_TYPE_MOVE_VIRUS) && c < w2) {
        types = {proto::BLOCK_TYPE_MOVE_VIRUS};
    } else if (f.gimmickCreationProb != 0 && c < w3) {
        types = InRange(list, 101, 118);
    } else if (f.helpCreationProb != 0 && c < w4) {
        types = InRange(list, 1001, 1104);
    } else if (f.statusCreationProb != 0 && c < w5) {
        types = {proto::BLOCK_TYPE_VIRUS};
        statuses = f.creationBlockStatusList;
    }
}

void PuxGameBlockGimmickFlaskObj::SpawnRandomBlocks() {
    PuxGameBoardPieces* board = GameBoard();
    // _onSpawnEvt keeps a call that comes in during the burst from starting another; it is lowered
    // at the very end.
    if (_onSpawnEvt || !board || !block) return;
    _onSpawnEvt = true;
    PlaySound(SOUND_GAME_PUX::Gimmick_Flask_Up_Scatter);
    Parts::Restart(_flaskData.spreadEffect);
    PuxGameLogic& logic = board->gameLogic;
    const std::int32_t width = block->blockData.size.x;
    // Widths 1 to 3 count as they are and any other as 4, so a flask 2 wide asks for a number from
    // 2 to 4 and one 5 wide from 4 to 6.
    const std::int32_t w = width >= 1 && width <= 3 ? width : 4;
    _spawnBlockNum = logic.Services().UniformInt(w, w + 2);
    const MapInfo* map = logic.PlayMapData();
    std::vector<BlockPtr> kept;
    for (std::int32_t i = 0; i < _spawnBlockNum && map; ++i) {
        std::vector<proto::BlockType> types;
        std::vector<proto::BlockStatus> statuses;
        DrawCandidates(types, statuses);
        // The number drawn is an upper limit: an empty draw, or a block that could not be added,
        // is dropped without another try.
        if (types.empty()) continue;
        BlockPtr made = logic.AddRandomBlock(types, statuses, logic.ListAvailableColor(),
                                             map->rule.gimmickFlaskCreatoinTable, kSpawnAutoBreakCheckTime);
        if (!made) continue;
        // The block is already on the board but stays hidden until its trail lands, when FlyOut's
        // callback clears the mark.
        made->onHide = true;
        kept.push_back(std::move(made));
    }
    FlyOut(kept);
    if (board->IsSingleMode()) {
        for (const BlockPtr& b : kept) {
            if (PuxGameLogic::IsVirusBlock(b->Type()))
                board->AddMissionCount(b->Type(), proto::BLOCK_STATUS_NONE, b->blockData.colorType1);
        }
        board->RefreshMissionCount();
    }
    // The hp is written before SetLevel, which reads it back for the picture and for _prevHp.
    block->blockData.hp = 1;
    SetLevel(1);
    _onSpawnEvt = false;
}

void PuxGameBlockGimmickFlaskObj::FlyOut(const std::vector<BlockPtr>& kept) {
    // Not checked here, so the caller must have a board; SpawnRandomBlocks returns early without
    // one.
    PuxGameBoardPieces* board = GameBoard();
    const engine::Vector2 from = GetCenterPos();
    for (const BlockPtr& b : kept) {
        const engine::Vector2 to = Parts::CellPoint(*this, *b);
        engine::Ref<PuxGameBoardPieces> boardRef(board);
        std::weak_ptr<PuxGameBlock> target = b;
        // The callback runs later, so it holds the block weakly and the board by reference and
        // checks both. A block that is gone by then is skipped; one that remains is unhidden even
        // if the board is gone, just without the effect.
        auto arrive = [boardRef, target] {
            BlockPtr shown = target.lock();
            if (!shown) return;
            shown->onHide = false;
            PuxGameBoardPieces* on = boardRef.Get();
            if (!on) return;
            on->ShowParticleEffect(Effect_Particle_Type::FLASK_BLOCK_CREATION,
                                   on->GetScreenPosByBorderPos(PuxGameBoardPieces::POS_TYPE::BLOCK,
                                                               shown->GetCurMainCell()), 1.0f);
        };
        engine::Transform* particle = board->ShowParticleTrail(Effect_Particle_Type::FLASK_BLOCK_TRAIL, from, to, 0.0f,
                                                               kTrailSeconds, arrive, 0.0f);
        if (particle) {
            const float dx = to.x - from.x;
            const float dy = to.y - from.y;
            // Turns the angle of flight into degrees and adds half a turn: a trail going right
            // gets 180, one going straight up 270.
            particle->localEulerAngles.z = std::atan2(dy, dx) * 57.29578f + 180.0f;
        }
    }
}

}  // namespace tavor
