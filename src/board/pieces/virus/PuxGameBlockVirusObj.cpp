/*
 * Shows an ordinary virus by borrowing a skin of the block's colour from the pool. SetSkin swaps
 * the skin and then fits the view to the game mode, Clear gives the skin back, and OnBreak
 * releases the whole view once a break gets through. Between uses the view holds no skin, and
 * copies of the template drop any they were made with.
 */
#include "board/pieces/virus/PuxGameBlockVirusObj.h"

#include "board/pieces/PuxGameBoardPieces.h"
#include "engine/ui/RectTransform.h"

namespace tavor {

namespace {

// Reward type of the skill that removes the lines next to a landing: its
// viruses go without their break sound.
constexpr std::int32_t kRemoveAdjacentLineWidth = 1013;

}  // namespace

PuxGameBlockVirusObj::PuxGameBlockVirusObj(const PuxGameBlockVirusObj& other)
    : PuxGameBlockVirusBaseObj(other),
      virusColorObj(other.virusColorObj),
      allVirus(other.allVirus),
      grayScaleMaterial(other.grayScaleMaterial) {}

void PuxGameBlockVirusObj::OnCopied(const engine::CopyMap& map) {
    PuxGameBlockVirusBaseObj::OnCopied(map);
    virusColorObj = Remap(map, virusColorObj);
    allVirus = Remap(map, allVirus);
    // The reference must already point into the copy here; dropped before the remapping, it would
    // take the template's own skin with it.
    DropTemplateSkin(virusColorObj);
    // Room for the skin the view takes from its pool when it shows a block.
    if (engine::Transform* parent = SkinParent()) parent->ReserveChildren(parent->children().size() + 1);
}

void PuxGameBlockVirusObj::Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) {
    PuxGameBlockVirusBaseObj::Init(board, blockWidth, blockHeight);
}

void PuxGameBlockVirusObj::Clear() {
    PuxGameBlockVirusBaseObj::Clear();
    GiveBackSkin(virusColorObj);
}

void PuxGameBlockVirusObj::SetSkin(const std::shared_ptr<PuxGameBlock>& model) {
    gameObject().SetActive(true);
    // Done before the new skin is asked for, and also when none is found, so a bare view does not
    // keep the colour of its previous block.
    GiveBackSkin(virusColorObj);
    const proto::ColorType colour = model ? model->blockData.colorType1 : proto::COLOR_TYPE_NONE;
    PoolableBase* skin = GetEmptyColorVirusObj(proto::BLOCK_TYPE_VIRUS, colour, SkinParent());
    if (!skin) {
        // Bare, but still the view of its block: its records find it.
        Block(model);
        return;
    }
    virusColorObj = engine::Ref<PoolableBase>(skin);
    // Both players live on the skin, not on the view, and either may be absent. They are fetched
    // before the base's SetSkin runs, so it already sees those of the new skin.
    blockAnimation = engine::Ref<engine::Animation>(skin->GetComponentInChildren<engine::Animation>(true));
    blockAnimator = engine::Ref<engine::Animator>(skin->GetComponentInChildren<engine::Animator>(true));
    PuxGameBlockVirusBaseObj::SetSkin(model);
    SizeToCell();
    skin->gameObject().SetActive(true);
    if (IsGameMode(proto::GAME_MODE_MULTI)) {
        PuxGameBoardPieces* board = GameBoard();
        const engine::RectTransform* rect = board ? board->RectTransform() : nullptr;
        const engine::Vector2 size = rect ? rect->sizeDelta : engine::Vector2();
        // The scale the view already has is multiplied, not replaced: on a board half as wide as
        // SIZE_WIDTH, an x scale of 1 becomes 0.5. Width and height are treated separately, so a
        // board of other proportions stretches the piece.
        const engine::Vector3 scale = transform().localScale;
        transform().localScale = engine::Vector3(size.x / PuxGameBoardPieces::SIZE_WIDTH * scale.x,
                                                 size.y / PuxGameBoardPieces::SIZE_HEIGHT * scale.y, 0.0f);
    } else if (IsGameMode(proto::GAME_MODE_SINGLE)) {
        ApplyGrayScale(allVirus.Get(), grayScaleMaterial);
    }
}

void PuxGameBlockVirusObj::SetBlockStatus() { PuxGameBlockVirusBaseObj::SetBlockStatus(); }

// False means the virus stays, and the view keeps its skin and stays in use. On a real break the
// view is released at once, with no destruction to wait for as a moving virus has.
bool PuxGameBlockVirusObj::OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) {
    const bool broke = BreakBlock(data, breakResult);
    if (!broke) return false;
    IsUsing(false);
    // Two cases stay silent: a break whose status was the virus brick, and one made by the skill
    // that removes adjacent lines.
    if (data.blockStatusInfo.status != proto::BLOCK_STATUS_VIRUS_BRICK &&
        breakResult.breakTypeIdx != kRemoveAdjacentLineWidth) {
        if (PuxGameBoardPieces* board = GameBoard()) board->PlayBoardSound(SOUND_GAME_PUX::Break_Virus, SOUND_DATA_TYPE::Effect);
    }
    return true;
}

}  // namespace tavor
