// Block changing skills (viruses into helpers or rainbow pills, one change
// record per cell, one versus change message per use) and pill changing
// skills (the launcher's and preview's pills, the counters the launcher
// reads for later draws, floating and the two-half split).
#include <algorithm>
#include <memory>

#include "app/EffectTypes.h"
#include "app/play/GlobalPlayInfo.h"
#include "board/game/PuxGameBoard.h"
#include "engine/Engine.h"
#include "rules/records/PuxUpdateDropCell.h"
#include "skills/manager/PuxSkillManager.h"
#include "skills/manager/PuxSkillShared.h"

namespace tavor {

namespace {

using MOVE = PuxGameBlockState::MOVE_TYPE;

// The doctor who never gives one row two shells.
constexpr auto kShellRowDoctor = static_cast<proto::CharacterCode>(31);
// The doctor whose effects are shown at every chosen block before the change.
constexpr auto kEffectsFirstDoctor = static_cast<proto::CharacterCode>(32);
// The character whose changes arrive along a trail in single play.
constexpr auto kTrailCharacter = static_cast<proto::CharacterCode>(15);

// Written to x and y of the preview pill in ChangeSamePill, after its skin is set; z keeps its
// value.
constexpr float kPreviewSameScale = 0.37f;
// Timer value each floating pill gets when the last floating skill ends and the pill is stopped.
constexpr float kFloatingAutoBreakCheck = 0.2f;

// The statuses the second pass of the rainbow change may take.
const std::vector<proto::BlockStatus>& RainbowSecondStatuses() {
    // Built once on the first call and shared by reference. NONE is in the set, so plain blocks
    // that the breachable test of the first pass turned away can still be taken in the second.
    static const std::vector<proto::BlockStatus> statuses{
        proto::BLOCK_STATUS_NONE,  proto::BLOCK_STATUS_BOX,    proto::BLOCK_STATUS_VIRUS_BRICK,
        proto::BLOCK_STATUS_BUBBLE, proto::BLOCK_STATUS_CLOUD, proto::BLOCK_STATUS_DUST,
        proto::BLOCK_STATUS_ICE,   proto::BLOCK_STATUS_LOCKED, proto::BLOCK_STATUS_HELMET};
    return statuses;
}

// At these rotations the second cell of a two-cell pill is at y - 1 in the same column; otherwise
// it is at x + 1 in the same row.
bool IsRightAngle(proto::RotationType rot) {
    return rot == proto::ROTATION_TYPE_90 || rot == proto::ROTATION_TYPE_270;
}

using skill_shared::WorldOf;

}  // namespace

// ---- Shared steps ----

void PuxSkillManager::BindPillSkillDoors() {
    // Both callbacks capture a raw this, so they may be called only while this manager lives.
    // Pills reach them through the pointer to _pillSkills that ChangeTwoHalfPill hands over with
    // SetSkills.
    _pillSkills.ActivePillStateChange = [this](PuxGameBaseObj& obj) { ActivePillStateChange(obj); };
    _pillSkills.DevideTwoHalfPill = [this](PuxGameBlockPillObj& pill) { DevideTwoHalfPill(pill); };
}

void PuxSkillManager::PlaySkillSound() {
    if (PuxGameBoard* board = _gameBoard.Get())
        board->PlayBoardSound(SOUND_GAME_PUX::Skill_Supporter_Active, SOUND_DATA_TYPE::Effect);
}

// Falls back to the zero vector when the board or its spawn transform is missing, so callers can
// show an effect without a check of their own.
engine::Vector2 PuxSkillManager::SpawnPoint() const {
    PuxGameBoard* board = _gameBoard.Get();
    const engine::Transform* spawn = board ? board->spawnTr.Get() : nullptr;
    return spawn ? WorldOf(*spawn) : engine::Vector2{};
}

// Draws distinct blocks at random in two passes: first among those with status NONE, then, if
// still short, among those with secondStatuses. The result may hold fewer than num blocks, or
// none, when the board runs out of candidates.
BlockList PuxSkillManager::ChooseChangeBlocks(const std::vector<proto::BlockType>& types, std::int32_t num,
                                              const std::vector<proto::BlockStatus>& secondStatuses,
                                              bool breachableFirst,
                                              const std::function<void(const BlockPtr&)>& onFirstPass) {
    BlockList chosen;
    BlockList candidates = FindBlocks(&types, {proto::BLOCK_STATUS_NONE});
    // The counter measures spent draws, not blocks found, so the loop ends even when no candidate
    // passes the breachable test.
    for (std::int32_t drawn = 0; drawn < num && !candidates.empty();) {
        const auto i = static_cast<std::size_t>(Draw(static_cast<std::int32_t>(candidates.size())));
        if (breachableFirst && !IsBreachableVirus(candidates[i].get())) {
            // A refused draw costs two and leaves the block in the list, where it may be drawn
            // again. With num 3 and nothing breachable, drawn goes 0, 2, 4 and the pass ends after
            // two draws with nothing chosen.
            drawn += 2;
            continue;
        }
        ++drawn;
        // Called for first-pass picks only; blocks added by the second pass are not reported to
        // the caller.
        if (onFirstPass) onFirstPass(candidates[i]);
        chosen.push_back(candidates[i]);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Also the way out for a num of zero or less, with an empty list.
    if (static_cast<std::int32_t>(chosen.size()) >= num) return chosen;
    candidates = FindBlocks(&types, secondStatuses);
    // The second set of statuses may include NONE, so blocks already chosen can be found again;
    // they are removed by pointer to keep the result free of duplicates.
    std::erase_if(candidates, [&](const BlockPtr& b) { return std::find(chosen.begin(), chosen.end(), b) != chosen.end(); });
    // No breachable test here: each draw is accepted and removed from the candidates, so a round
    // adds one block until num is reached or the list is empty.
    while (static_cast<std::int32_t>(chosen.size()) < num && !candidates.empty()) {
        const auto i = static_cast<std::size_t>(Draw(static_cast<std::int32_t>(candidates.size())));
        chosen.push_back(candidates[i]);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return chosen;
}

// ---- Block changing ----

engine::Task PuxSkillManager::ChangeBlockTo(proto::CharacterCode character, std::int32_t rewardType,
                                            std::vector<proto::BlockType> fromTypes, proto::BlockType toType,
                                            std::int32_t num, float waitTime) {
    // A list of one type makes the other overload use that type directly, without a random draw
    // per block.
    return ChangeBlockTo(character, rewardType, std::move(fromTypes), std::vector<proto::BlockType>{toType}, num,
                         waitTime);
}

// Chooses the blocks before the wait and replaces them after it, so a cell may have changed in
// between; BlockTypeChageByBlockType looks at the cell again. The vectors are taken by value
// because the coroutine must own them across its waits.
engine::Task PuxSkillManager::ChangeBlockTo(proto::CharacterCode character, std::int32_t rewardType,
                                            std::vector<proto::BlockType> fromTypes,
                                            std::vector<proto::BlockType> newTypes, std::int32_t num,
                                            float waitTime) {
    const bool shellRows = character == kShellRowDoctor;
    std::vector<std::int32_t> blockHelpShellLines;
    const BlockList changeBlocks =
        ChooseChangeBlocks(fromTypes, num, PuxGameLogic::GetAllStatus(), false, [&](const BlockPtr& block) {
            // Chosen blocks that are shells already mark their rows as used before any new type is
            // drawn.
            if (shellRows && block->Type() == proto::BLOCK_TYPE_HELP_SHELL)
                blockHelpShellLines.push_back(block->blockData.point.y);
        });
    PlaySkillSound();
    co_await WaitTime(waitTime);
    // BlockTypeChageByBlockType tests the same condition to leave out its own effect. The two must
    // stay in step, or the effect shows twice or not at all.
    const bool effectsFirst = character == kEffectsFirstDoctor && !IsMulti();
    if (effectsFirst) {
        for (const BlockPtr& block : changeBlocks) ShowSkillEffect(block->blockData.point, rewardType, character);
        co_await engine::WaitForSeconds(0.5);
    }
    proto::MultiGameSkillSigC1_3_5 applySkill;
    for (const BlockPtr& block : changeBlocks) {
        // front() needs at least one entry; with an empty list no block is changed, yet the
        // message below still goes out.
        if (newTypes.empty()) break;
        proto::BlockType type = newTypes.front();
        if (newTypes.size() > 1) {
            const auto c = static_cast<std::size_t>(Draw(static_cast<std::int32_t>(newTypes.size())));
            type = newTypes[c];
            if (shellRows && type == proto::BLOCK_TYPE_HELP_SHELL) {
                const std::int32_t row = block->blockData.point.y;
                // A row that has its shell takes the neighbouring entry of newTypes instead. With
                // shell and flower in that order, c is 0 and entry 1, the flower, is used; for any
                // other c it is the entry before. Otherwise the row is noted, so a later block in
                // it gets no second shell.
                if (std::find(blockHelpShellLines.begin(), blockHelpShellLines.end(), row) !=
                    blockHelpShellLines.end())
                    type = newTypes[c == 0 ? 1 : c - 1];
                else
                    blockHelpShellLines.push_back(row);
            }
        }
        BlockTypeChageByBlockType(character, rewardType, type, block->blockData.point, applySkill);
    }
    applySkill.set_charactercode(character);
    applySkill.set_isadd(false);
    applySkill.set_ischagne(true);
    SendSkillChange(applySkill);
}

// Builds the replacement for one cell and puts it in at once or, for the trail character in single
// play, when the trail arrives. A point without cell data or without a block is skipped silently.
void PuxSkillManager::BlockTypeChageByBlockType(proto::CharacterCode character, std::int32_t rewardType,
                                                proto::BlockType blockType, Point point,
                                                proto::MultiGameSkillSigC1_3_5& applySkill) {
    PuxGameLogic* logic = Logic();
    if (!logic || !logic->IsCellData(point.x, point.y)) return;
    const BlockPtr old = logic->MainCellData.At(point.x, point.y).block;
    if (!old) return;
    const MapInfo::Block& d = old->blockData;
    // The new block takes over the first colour, the attribute and the ID of the old one, but gets
    // a fresh status list and no second colour, so the old statuses do not carry over.
    BlockPtr block = logic->NewPuxGameBlock_FromSkill(point, blockType, d.colorType1, proto::COLOR_TYPE_NONE,
                                                      std::make_shared<MapInfo::StatusList>(), proto::ROTATION_TYPE_0,
                                                      1, d.attribute, Point(1, 1), old->ID, false, true);
    // Holds old and block by value, so both last until a delayed call. Returns true once
    // ChangeBlock was called, even if the record stayed empty, and false when the cell no longer
    // holds old.
    auto change = [this, rewardType, point, old, block]() {
        PuxGameLogic* logic = Logic();
        // The cell may have changed while a trail flew: only the block that
        // was chosen is replaced.
        if (!logic || !logic->IsCellData(point.x, point.y) || logic->MainCellData.At(point.x, point.y).block != old)
            return false;
        auto record = logic->UpdateResult().Make<PuxUpdateChangeBlock>();
        record->isSkill = true;
        record->rewardType = rewardType;
        logic->ChangeBlock(point, block, *record);
        // A record that ChangeBlock left without data is not queued.
        if (!record->data.empty()) logic->UpdateResult().Add(record);
        return true;
    };
    PuxGameBoard* board = _gameBoard.Get();
    // Missing play info counts as not single, which leads to the immediate change below.
    const bool single = PlayInfo() && PlayInfo()->gameMode.Value() == proto::GAME_MODE_SINGLE;
    if (character == kTrailCharacter && single && board) {
        // The trail may end after the manager is gone. Since change uses a raw this, the callback
        // must find the manager through self before it runs it.
        engine::Ref<PuxSkillManager> self(this);
        const engine::Vector2 to = CellCenter(point);
        board->ShowParticleTrail(
            Effect_Particle_Type::SKILL_CHANGE_SHELL_TRAIL, {0.0f, 0.0f}, to, 0.0f, 0.15f,
            [self, point, rewardType, character, change] {
                PuxSkillManager* m = self.Get();
                if (!m) return;
                m->ShowSkillEffect(point, rewardType, character);
                change();
            },
            1.0f);
        return;
    }
    // ChangeBlockTo has already shown this doctor's effects outside multi play.
    if (!(character == kEffectsFirstDoctor && !IsMulti())) ShowSkillEffect(point, rewardType, character);
    // The order of the operands matters: change() must run in every mode, while the server data is
    // filled only in multi play and only when the replacement took place.
    if (change() && IsMulti()) ConvertServerData(point, old.get(), block.get(), applySkill);
}

// Unlike ChangeBlockTo, waits first and chooses afterwards, so the choice reflects the board at
// the end of the wait. If nothing is found it ends without sound, effect or message.
engine::Task PuxSkillManager::ChangeBlockToRainbow(proto::CharacterCode character, std::int32_t rewardType,
                                                   std::vector<proto::BlockType> fromTypes, std::int32_t num,
                                                   float waitTime) {
    co_await WaitTime(waitTime);
    const BlockList changeBlocks = ChooseChangeBlocks(fromTypes, num, RainbowSecondStatuses(), true, nullptr);
    if (changeBlocks.empty()) co_return;
    PlaySkillSound();
    // ChangeBlockToRandom passes its own code on, and for 3036 the effect is taken from 1025, the
    // table's code for the rainbow change. The change records keep 3036.
    const std::int32_t effectCode = rewardType == 3036 ? 1025 : rewardType;
    for (const BlockPtr& block : changeBlocks) ShowSkillEffect(block->blockData.point, effectCode, character);
    // In multi play the blocks are replaced right after the effects start, without this pause.
    if (!IsMulti()) co_await engine::WaitForSeconds(0.25);
    PuxGameLogic* logic = Logic();
    if (!logic) co_return;
    proto::MultiGameSkillSigC1_3_5 applySkill;
    for (const BlockPtr& chosen : changeBlocks) {
        const Point p = chosen->blockData.point;
        if (p.x < 0 || p.y < 0 || p.x >= logic->Width() || p.y >= logic->Height()) continue;
        // Read anew after the pause; a cell that has been emptied meanwhile is skipped.
        const BlockPtr old = logic->MainCellData.At(p.x, p.y).block;
        if (!old) continue;
        auto record = logic->UpdateResult().Make<PuxUpdateChangeBlock>();
        record->isSkill = true;
        record->rewardType = rewardType;
        BlockPtr block = logic->NewPuxGameBlock_FromSkill(
            p, proto::BLOCK_TYPE_PILL_ONE, proto::COLOR_TYPE_RAINBOW, proto::COLOR_TYPE_NONE,
            std::make_shared<MapInfo::StatusList>(), proto::ROTATION_TYPE_0, 1, old->blockData.attribute, Point(1, 1),
            old->ID, false, true);
        logic->ChangeBlock(p, block, *record);
        if (!record->data.empty()) logic->UpdateResult().Add(record);
        ConvertServerData(p, old.get(), block.get(), applySkill);
    }
    applySkill.set_charactercode(character);
    applySkill.set_isadd(false);
    applySkill.set_ischagne(true);
    // The board's block is a one-cell pill with rainbow as its first colour only; in the message
    // both colours are set to rainbow. This touches just the message, not the board.
    for (auto& after : *applySkill.mutable_afterblocklist()) {
        after.set_colortype1(proto::COLOR_TYPE_RAINBOW);
        after.set_colortype2(proto::COLOR_TYPE_RAINBOW);
    }
    SendSkillChange(applySkill);
}

engine::Task PuxSkillManager::ChangeBlockToRandom(proto::CharacterCode character, std::int32_t rewardType,
                                                  std::vector<proto::BlockType> fromTypes, std::int32_t num,
                                                  float waitTime) {
    // With num 5 the helper count is 1 to 5 and the rainbow count the remaining 4 to 0, so at
    // least one helper is asked for. With num 1 it is 0 or 1, and the single change goes to either
    // kind.
    const std::int32_t minCount = num > 1 ? 1 : 0;
    // Inclusive of num; a negative amount changes nothing.
    const std::int32_t randomCount = num < minCount ? 0 : DrawInRange(S().random, minCount, num + 1);
    std::vector<proto::BlockType> helpers(2);
    helpers[0] = proto::BLOCK_TYPE_HELP_SHELL;
    helpers[1] = proto::BLOCK_TYPE_HELP_FLOWER;
    // fromTypes is copied here because the rainbow change still needs it. That change starts only
    // when this one has finished, so it chooses from the board as changed, and waitTime is spent
    // in both.
    co_await ChangeBlockTo(character, rewardType, fromTypes, std::move(helpers), randomCount, waitTime);
    co_await ChangeBlockToRainbow(character, rewardType, fromTypes, num - randomCount, waitTime);
}

// ---- Pill changing ----

void PuxSkillManager::MakeRainbowPiece(PuxGameBaseObj& piece, bool isPreview) {
    // Alters the piece's own block in place, then rebuilds the skin from it. A piece without a
    // block is left alone and makes no sound, though the caller still counts it.
    const BlockPtr block = piece.Block();
    if (!block) return;
    block->blockData.blockType = proto::BLOCK_TYPE_PILL_TWO;
    block->blockData.colorType1 = proto::COLOR_TYPE_RAINBOW;
    block->blockData.colorType2 = proto::COLOR_TYPE_RAINBOW;
    // Saved before SetSkin and put back for the preview, which so keeps its size whatever the new
    // skin does to the scale.
    const engine::Vector3 scale = piece.transform().localScale;
    if (isPreview) piece.IsPreviewPill(true);
    piece.SetSkin(block);
    if (isPreview) piece.transform().localScale = scale;
    PuxGameBoard* board = _gameBoard.Get();
    if (board && board->IsLockRotation())
        if (auto* pill = dynamic_cast<PuxGameBlockPillObj*>(&piece)) pill->StartEffectLock();
    PlaySkillSound();
}

// Spends num on the launcher's piece first, then on the preview's, and leaves the rest in the
// counter. With num 3 and both pieces present, count goes 3, 2, 1 and the counter ends at 1.
engine::Task PuxSkillManager::ChangeRainbowPill(proto::CharacterCode character, std::int32_t rewardType,
                                                std::int32_t num, float waitTime) {
    co_await WaitTime(waitTime);
    PlaySkillSound();
    if (S().effects) S().effects->ShowSkillEffect(SpawnPoint(), rewardType, character, 1.0f, 0, true);
    std::int32_t count = num;
    // The full amount stands here while the pieces are being changed; the last line replaces it
    // with what is left.
    _counters.spawnRainbowCount_By_ActiveSkill = count;
    PuxGameBoard* board = _gameBoard.Get();
    if (count > 0 && board && board->SpawnBlockObj()) {
        MakeRainbowPiece(*board->SpawnBlockObj(), false);
        --count;
    }
    if (count > 0 && board && board->NextBlockObj()) {
        MakeRainbowPiece(*board->NextBlockObj(), true);
        --count;
    }
    _counters.spawnRainbowCount_By_ActiveSkill = count;
}

engine::Task PuxSkillManager::ChangeSamePill(proto::CharacterCode character, std::int32_t rewardType,
                                             std::int32_t num, float waitTime) {
    // 0 still resumes on the next frame.
    co_await engine::WaitForSeconds(waitTime > 0.0f ? waitTime : 0.0);
    if (S().effects) S().effects->ShowSkillEffect(SpawnPoint(), rewardType, character, 1.0f, 0, true);
    // Makes a one-cell pill a two-cell one and sets the same-colour flag before SetSkin, so that
    // the skin is built from the changed block. The colours themselves are not touched here.
    auto mark = [](PuxGameBaseObj& piece) {
        const BlockPtr block = piece.Block();
        if (!block) return;
        if (block->Type() == proto::BLOCK_TYPE_PILL_ONE) block->blockData.blockType = proto::BLOCK_TYPE_PILL_TWO;
        block->IsSameColorPillBySkill(true);
        piece.SetSkin(block);
    };
    std::int32_t count = num;
    PuxGameBoard* board = _gameBoard.Get();
    if (count > 0 && board && board->SpawnBlockObj()) {
        mark(*board->SpawnBlockObj());
        --count;
    }
    PuxGameBaseObj* next = board ? board->NextBlockObj() : nullptr;
    // A hidden preview is not marked and costs nothing: with num 2 the launcher's pill takes one
    // and the other stays in the counter.
    if (count > 0 && next && next->gameObject().activeSelf()) {
        next->IsPreviewPill(true);
        mark(*next);
        // Must follow mark, since the skin is set there; the fixed scale then holds whatever
        // SetSkin did.
        next->transform().localScale = {kPreviewSameScale, kPreviewSameScale, next->transform().localScale.z};
        --count;
    }
    _counters.samePillColorCount = count;
}

engine::Task PuxSkillManager::ChangeTwoHalfPill(proto::CharacterCode character, std::int32_t rewardType,
                                                std::int32_t num, float waitTime) {
    // Set before any wait and not reduced in this method; the preview test at the end reads it
    // again, so changes made during the waits count.
    _pillSkills.changeTwoHalfPillCount = num;
    co_await WaitTime(waitTime);
    PuxGameBoard* board = _gameBoard.Get();
    if (!board) co_return;
    auto* spawn = dynamic_cast<PuxGameBlockPillObj*>(board->SpawnBlockObj());
    if (spawn && spawn->Block()) {
        // The pill may be destroyed during the waits below, so it is reached again through this
        // reference and not through the raw pointer.
        engine::Ref<PuxGameBlockPillObj> pill(spawn);
        // Rotation and position are taken now, so the break effect fits the pill as it was when
        // the wait ended, even if it has moved on since.
        const bool rightAngle = IsRightAngle(spawn->Block()->blockData.rotType);
        const engine::Vector2 at = WorldOf(spawn->transform());
        if (S().effects) {
            engine::Ref<engine::Transform> effect(
                S().effects->ShowSkillEffect(at, rewardType, character, 1.0f, 0, true));
            // The effect comes out of its pool within a few frames.
            for (int i = 0; i < 30 && effect.Get() && !effect->gameObject().activeInHierarchy(); ++i)
                co_await engine::NextFrame();
        }
        co_await engine::WaitForSeconds(0.5);
        // Looked up again because the board may have gone during the waits.
        board = _gameBoard.Get();
        if (!board) co_return;
        board->ShowParticleEffect(rightAngle ? Effect_Particle_Type::SKILL_MADE_HALF_PILL_DESTROY_90_270
                                             : Effect_Particle_Type::SKILL_MADE_HALF_PILL_DESTROY_0_180,
                                  at, 1.0f);
        // The pill may have been launched meanwhile; it turns all the same.
        if (PuxGameBlockPillObj* p = pill.Get()) {
            p->SetSkills(&_pillSkills);
            p->ChangeTwoHalfPill(false, true);
        }
    }
    // Asked for after the waits, so it is the piece in the preview now, which may not be the one
    // shown at the start.
    auto* next = dynamic_cast<PuxGameBlockPillObj*>(board->NextBlockObj());
    if (next && _pillSkills.changeTwoHalfPillCount > 0) {
        next->SetSkills(&_pillSkills);
        next->ChangeTwoHalfPill(true, true);
    }
}

// ---- Floating ----

std::vector<PuxGameBaseObj*> PuxSkillManager::FloatingPieces() const {
    // Gathers the pills that are neither at the launcher, dragged nor waiting to pass. Each entry
    // has a block, so callers use Block() unchecked. The pointers are raw and must be used up
    // before the next wait, as both callers do.
    std::vector<PuxGameBaseObj*> pieces;
    PuxGameBoard* board = _gameBoard.Get();
    if (!board) return pieces;
    for (const auto& ref : board->ListUseBlock()) {
        PuxGameBaseObj* piece = ref.Get();
        if (!piece || !piece->Block() || !piece->Block()->IsPill()) continue;
        const MOVE m = piece->Block()->blockState.MoveType();
        if (m == MOVE::SPAWN || m == MOVE::DRAG || m == MOVE::PASS_WAIT) continue;
        pieces.push_back(piece);
    }
    return pieces;
}

// Counts floating skills that overlap. Two starts give 1 and 2; the first end gives 1 and the flag
// stays on, the second gives 0 and the pills are stopped.
void PuxSkillManager::SetPillStateChange(bool on) {
    // The lower bound keeps an end without a start from making the count negative, which would
    // swallow the next start.
    _pillStateChangeCount = std::max(0, _pillStateChangeCount + (on ? 1 : -1));
    _pillSkills.isPillStateChangeSkill = _pillStateChangeCount > 0;
    if (on || _pillSkills.isPillStateChangeSkill) return;
    // The last floating skill ended: the pills settle where they are.
    _pillSkills.dragBlock.reset();
    for (PuxGameBaseObj* piece : FloatingPieces()) {
        piece->SetBlockMoveState(MOVE::STOP);
        piece->Block()->SetAutoBreakCheckTimer(kFloatingAutoBreakCheck);
    }
}

engine::Task PuxSkillManager::ChangePillStateMove(proto::CharacterCode character, std::int32_t rewardType,
                                                  float seconds, float waitTime) {
    co_await WaitTime(waitTime);
    // Comes after the wait, and the guard directly follows: a task stopped while still waiting has
    // raised no count and has none to lower.
    SetPillStateChange(true);
    // Every start is matched by one end, also when the task is stopped; the
    // end of the last one clears the flag and stops the pills.
    struct EndGuard {
        engine::Ref<PuxSkillManager> self;
        ~EndGuard() {
            if (PuxSkillManager* m = self.Get()) m->SetPillStateChange(false);
        }
    } guard{engine::Ref<PuxSkillManager>(this)};
    // Only pills present at the start are set moving here; ones that arrive later are not touched
    // by this loop.
    for (PuxGameBaseObj* piece : FloatingPieces()) {
        piece->SetBlockMoveState(MOVE::MOVE);
        if (S().effects)
            S().effects->ShowSkillEffect(WorldOf(piece->transform()), rewardType, character, 1.0f, 0, true);
    }
    float time = 0.0f;
    // Time spent in pause does not count. With seconds 0 the loop still runs at least one frame,
    // while a negative value ends it at once.
    while (time <= seconds) {
        if (!PlayInfo() || PlayInfo()->gameState.Value() != GameState::Pause)
            time += static_cast<float>(engine::Engine::Instance().time().deltaTime());
        co_await engine::NextFrame();
    }
}

// Records the pill as the dragged one and clears the cells it occupies, with a drop record for
// each cleared cell.
void PuxSkillManager::ActivePillStateChange(PuxGameBaseObj& obj) {
    _dragBlock = engine::Ref<PuxGameBaseObj>(&obj);
    const BlockPtr block = obj.Block();
    PuxGameLogic* logic = Logic();
    if (!block || !logic) return;
    _pillSkills.dragBlock = block;
    const Point m = block->GetCurMainCell();
    // A pill whose main cell is outside the grid stays recorded as dragged, but no cell is
    // cleared.
    if (m.x < 0 || m.y < 0 || m.x >= logic->Width() || m.y >= logic->Height()) return;
    auto lift = [logic](Point cell) {
        if (!logic->MainCellData.Contains(cell)) return;
        const BlockPtr held = logic->MainCellData.At(cell.x, cell.y).block;
        if (!held) return;
        // The record is made from the held block before its cell is emptied. Cells outside the
        // grid or already empty were passed over above.
        logic->UpdateResult().Add(logic->UpdateResult().Make<PuxUpdateDropCell>(*held, cell));
        logic->EmptyCellData(held->Type(), cell);
    };
    // With the main cell at (3,4), a pill at 90 or 270 clears (3,4) and (3,3), one at 0 or 180
    // clears (3,4) and (4,4).
    if (block->Type() == proto::BLOCK_TYPE_PILL_TWO) {
        lift(m);
        if (IsRightAngle(block->blockData.rotType)) {
            // In row 0 there is no cell at y - 1, so only the main cell is cleared.
            if (m.y == 0) return;
            lift({m.x, m.y - 1});
        } else {
            lift({m.x + 1, m.y});
        }
    } else if (block->Type() == proto::BLOCK_TYPE_PILL_ONE) {
        lift(m);
    }
}

// Splits a two-cell pill: the given object becomes the one-cell half with the first colour, and
// the board creates a new piece for the second colour.
void PuxSkillManager::DevideTwoHalfPill(PuxGameBlockPillObj& pill) {
    PuxGameBoard* board = _gameBoard.Get();
    const BlockPtr block = pill.Block();
    if (!board || !block) return;
    const Point m = block->GetCurMainCell();
    Point second = m;
    Point placed = m;
    // second is the new half's cell, placed the cell of the existing one. For a main cell (3,4)
    // the existing half goes to (3,4) and the new one to (4,4) at 0 or (3,3) at 90; at 180 the
    // existing half goes to (4,4), at 270 to (3,3), and the new one takes (3,4).
    switch (block->blockData.rotType) {
        case proto::ROTATION_TYPE_180: placed = {m.x + 1, m.y}; break;
        case proto::ROTATION_TYPE_90: second = {m.x, std::max(m.y - 1, 0)}; break;
        case proto::ROTATION_TYPE_270: placed = {m.x, std::max(m.y - 1, 0)}; break;
        default: second = {m.x + 1, m.y}; break;
    }
    const proto::ColorType otherColor = block->blockData.colorType2;
    board->NewPillOneCreate(pill, proto::BLOCK_TYPE_PILL_ONE, otherColor, second);
    pill.SetScreenPos(board->GetScreenPosByBorderPos(PuxGameBoard::POS_TYPE::BLOCK, placed));
    // The type must change before SetSkin, which then draws the remaining half as a one-cell pill.
    block->blockData.blockType = proto::BLOCK_TYPE_PILL_ONE;
    pill.SetSkin(block);
}

}  // namespace tavor
