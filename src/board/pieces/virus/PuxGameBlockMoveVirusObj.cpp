/*
 * Shows a virus that jumps to another cell when hit and is destroyed by its last hit. OnBreak
 * decides between the two: a surviving virus runs Disappear, which asks the rules engine for the
 * move and then hands over to Appear, while the last hit goes through Destroy to CoDestroy. The
 * three task handles are the shared state, and a new hit or Clear stops what they still hold. Init
 * must run before each use, since it rearms the destruction.
 */
#include "board/pieces/virus/PuxGameBlockMoveVirusObj.h"

#include "board/pieces/PuxGameBoardPieces.h"
#include "engine/Engine.h"

namespace tavor {

// The task handles and onDestroy are left out on purpose: a copy starts with no task and not
// destroyed, whatever the source was doing.
PuxGameBlockMoveVirusObj::PuxGameBlockMoveVirusObj(const PuxGameBlockMoveVirusObj& other)
    : PuxGameBlockVirusBaseObj(other),
      virusColorObj(other.virusColorObj),
      allVirus(other.allVirus),
      grayScaleMaterial(other.grayScaleMaterial) {}

void PuxGameBlockMoveVirusObj::OnCopied(const engine::CopyMap& map) {
    PuxGameBlockVirusBaseObj::OnCopied(map);
    virusColorObj = Remap(map, virusColorObj);
    allVirus = Remap(map, allVirus);
    // Comes after the remapping, so that the skin destroyed is the copy's and not the one still
    // held by the template.
    DropTemplateSkin(virusColorObj);
}

bool PuxGameBlockMoveVirusObj::IsDisappearing() const { return engine::Engine::Instance().tasks().IsRunning(coDisappear); }
bool PuxGameBlockMoveVirusObj::IsAppearing() const { return engine::Engine::Instance().tasks().IsRunning(coAppear); }

void PuxGameBlockMoveVirusObj::Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) {
    // Without this reset a reused view would keep the flag of its last use, and Destroy would
    // return at once.
    onDestroy = false;
    PuxGameBlockVirusBaseObj::Init(board, blockWidth, blockHeight);
}

void PuxGameBlockMoveVirusObj::Clear() {
    PuxGameBlockVirusBaseObj::Clear();
    // A use ends with its tasks: a parked view neither jumps nor moves.
    StopAppearAndDisappearTasks();
    // Stopped separately, because StopAppearAndDisappearTasks leaves the destruction running.
    StopTask(coDestroy);
    coDestroy = {};
    GiveBackSkin(virusColorObj);
}

void PuxGameBlockMoveVirusObj::SetSkin(const std::shared_ptr<PuxGameBlock>& model) {
    gameObject().SetActive(true);
    // The old skin goes back before a new one is taken, so repeated calls never hold two.
    GiveBackSkin(virusColorObj);
    const proto::ColorType colour = model ? model->blockData.colorType1 : proto::COLOR_TYPE_NONE;
    PoolableBase* taken = GetEmptyColorVirusObj(proto::BLOCK_TYPE_MOVE_VIRUS, colour, SkinParent());
    auto* skin = dynamic_cast<PuxGameMoveVirusSkin*>(taken);
    if (!skin) {
        // Not a moving-virus skin: back to its pool; the view stays bare but
        // bound to its block.
        if (taken) {
            engine::Ref<PoolableBase> wrong(taken);
            GiveBackSkin(wrong);
        }
        Block(model);
        return;
    }
    virusColorObj = engine::Ref<PuxGameMoveVirusSkin>(skin);
    skin->gameObject().SetActive(true);
    // The animator belongs to the skin, so it is looked up again for each skin taken; inactive
    // children are searched too.
    blockAnimator = engine::Ref<engine::Animator>(skin->GetComponentInChildren<engine::Animator>(true));
    if (engine::Animator* animator = blockAnimator.Get()) {
        animator->SetEnabled(true);
        animator->SetTrigger("Idle");
    }
    PuxGameBlockVirusBaseObj::SetSkin(model);
    SizeToCell();
    ShowMarks(block ? block->blockData.hp : 0);
    if (IsGameMode(proto::GAME_MODE_SINGLE)) ApplyGrayScale(allVirus.Get(), grayScaleMaterial);
}

void PuxGameBlockMoveVirusObj::SetBlockStatus() {
    PuxGameBlockVirusBaseObj::SetBlockStatus();
    if (IsStopAni()) Trigger("Idle");
}

// data.hp still counts the point this hit takes. With hp 3, mark 2 is hidden, a jump starts and
// the answer is false; with hp 1, mark 0 is hidden and the virus is destroyed. An hp of 0 hides no
// mark and also destroys it.
bool PuxGameBlockMoveVirusObj::OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) {
    if (!BreakBlock(data, breakResult)) return false;
    // Has to precede StartTask below, or it would stop the new jump along with the old one.
    StopAppearAndDisappearTasks();
    const std::int32_t hp = data.hp;
    if (hp > 1) coDisappear = StartTask(Disappear());
    if (hp >= 1) {
        PuxGameMoveVirusSkin* skin = virusColorObj.Get();
        // A skin with fewer marks than hit points hides nothing here; the hit itself counts all
        // the same.
        if (skin && static_cast<std::int32_t>(skin->virusHPObj.size()) >= hp) {
            SetObjectActive(skin->virusHPObj[static_cast<std::size_t>(hp - 1)], false);
        }
        if (hp > 1) return false;
    }
    // Drawn over the pieces around it while it is destroyed: the last of its
    // layer (the cell area keeps its pieces in layers).
    transform().SetAsLastSibling();
    PuxGameBoardPieces* board = GameBoard();
    if (board && block) board->gameLogic.EmptyCellData(data.blockType, block->GetCurMainCell());
    Destroy();
    return true;
}

void PuxGameBlockMoveVirusObj::StopAppearAndDisappearTasks() {
    StopTask(coAppear);
    coAppear = {};
    StopTask(coDisappear);
    coDisappear = {};
}

engine::Task PuxGameBlockMoveVirusObj::Disappear() {
    if (PuxGameBoardPieces* board = GameBoard()) {
        board->PlayBoardSound(SOUND_GAME_PUX::Move_Virus_Plop, SOUND_DATA_TYPE::Effect);
    }
    SetBlockMoveState(MOVE_TYPE::MOVE);
    Trigger("Disappear");
    co_await engine::WaitForSeconds(kDisappearSeconds);
    // Read after the first wait, when OnBreak has certainly stored the handle of this task. It is
    // compared further down to tell whether another jump has taken over.
    const engine::TaskHandle self = coDisappear;
    ShowMarks(0);
    co_await engine::WaitForSeconds(kMoveSeconds);
    PuxGameBoardPieces* board = GameBoard();
    // Without a board or block no move is made, and the virus appears again where it was.
    if (board && block) {
        board->gameLogic.MoveVirusToRandom(block);
        // Outside the step nobody would show the move before the next one.
        if (!board->OnFixedUpdate()) {
            board->UpdatedResultList(static_cast<float>(engine::Engine::Instance().time().deltaTime()));
            // A hit drained just now started a jump of its own.
            if (coDisappear != self) co_return;
        }
    }
    StopTask(coAppear);
    coAppear = StartTask(Appear());
    coDisappear = {};
}

// The marks return after 0.1 s and "Idle" follows 0.65 s later, 0.75 s in all, which is the length
// of the appear clip.
engine::Task PuxGameBlockMoveVirusObj::Appear() {
    SetBlockMoveState(MOVE_TYPE::STOP);
    Trigger("Appear");
    co_await engine::WaitForSeconds(kAppearSeconds);
    ShowMarks(block ? block->blockData.hp : 0);
    SetBlockMoveState(MOVE_TYPE::STOP);
    // The timer gets the same 0.65 s as the wait below, so the two should change together.
    if (block) block->SetAutoBreakCheckTimer(static_cast<float>(kAppearedSeconds));
    co_await engine::WaitForSeconds(kAppearedSeconds);
    Trigger("Idle");
    coAppear = {};
}

void PuxGameBlockMoveVirusObj::Destroy() {
    if (onDestroy) return;
    StopAppearAndDisappearTasks();
    coDestroy = StartTask(CoDestroy());
    onDestroy = true;
}

engine::Task PuxGameBlockMoveVirusObj::CoDestroy() {
    SetBlockMoveState(MOVE_TYPE::STOP);
    Trigger("Destroy");
    ShowMarks(0);
    co_await engine::WaitForSeconds(kDestroySeconds);
    // Forgotten before the view is released: should the release lead to Clear, it finds no handle
    // and does not stop the task it is called from.
    coDestroy = {};
    IsUsing(false);
}

void PuxGameBlockMoveVirusObj::Trigger(const char* name) {
    if (engine::Animator* animator = blockAnimator.Get()) animator->SetTrigger(name);
}

// Mark i is shown when i < count: with three marks, a count of 2 shows marks 0 and 1, and a count
// of 0 hides them all.
void PuxGameBlockMoveVirusObj::ShowMarks(std::int32_t count) {
    PuxGameMoveVirusSkin* skin = virusColorObj.Get();
    if (!skin) return;
    for (std::size_t i = 0; i < skin->virusHPObj.size(); ++i) {
        SetObjectActive(skin->virusHPObj[i], static_cast<std::int32_t>(i) < count);
    }
}

}  // namespace tavor
