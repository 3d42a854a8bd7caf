/*
 * Gives the virus views their common handling of pooled skins: taking one, placing it under the
 * art, giving it back, and dropping one copied from a template. It also holds the grey drawing and
 * the sizing to a cell. The derived views own the skin field and decide when each step happens.
 */
#include "board/pieces/virus/PuxGameBlockVirusBaseObj.h"

#include <vector>

#include "board/pieces/PuxGameBlockResource.h"
#include "board/pieces/PuxGameBoardPieces.h"
#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace tavor {

PoolableBase* PuxGameBlockVirusBaseObj::GetEmptyColorVirusObj(proto::BlockType virusType, proto::ColorType color,
                                                              engine::Transform* parent) {
    PoolableBase* skin = PuxGameBlockResource::GetVirusSkinObject(virusType, color);
    if (!skin) return nullptr;
    skin->SetIsUsing(true);
    if (parent) skin->transform().SetParent(parent);
    // A pooled skin may still carry the scale and position of its last use, so both are reset,
    // after the new parent is set.
    skin->transform().localScale = engine::Vector3(1, 1, 1);
    skin->transform().localPosition = engine::Vector3();
    return skin;
}

void PuxGameBlockVirusBaseObj::GiveBack(PoolableBase* held) {
    if (!held) return;
    if (PuxGameBoardPieces* board = GameBoard()) {
        board->ReturnPoolObject(*held);
    } else {
        // With no board to take the skin back, its in-use mark has to be cleared here before it
        // goes to the pool directly.
        held->SetIsUsing(false);
        PuxGameBlockResource::ReturnColorVirusSkinObject(held);
    }
}

void PuxGameBlockVirusBaseObj::DestroySkin(PoolableBase* skin) {
    // Destroyed at the end of the frame: the copy that holds it is still
    // being made.
    if (!skin) return;
    // Hidden at once, so that it is not drawn in what remains of the frame.
    skin->gameObject().SetActive(false);
    engine::Destroy(&skin->gameObject());
}

void PuxGameBlockVirusBaseObj::ApplyGrayScale(engine::GameObject* root, const engine::Material& grayScaleMaterial) const {
    const PuxGameBoardPieces* board = GameBoard();
    if (!root || !board || !IsGameMode(proto::GAME_MODE_SINGLE)) return;
    const MapInfo* map = board->gameLogic.PlayMapData();
    const bool grey = map && map->rule.grayScale;
    // One list for every view, keeping its storage (main thread only).
    static std::vector<engine::Image*> images;
    // The search appends to the list, so leftovers would be painted too; the clear at the end
    // keeps no pointers to images that may be destroyed later.
    images.clear();
    root->AppendComponentsInChildren(images, true);
    // The plain material is set explicitly, since a reused view may still be grey from an earlier
    // stage.
    for (engine::Image* image : images) image->material = grey ? grayScaleMaterial : engine::Material();
    images.clear();
}

bool PuxGameBlockVirusBaseObj::IsGameMode(proto::GameMode mode) const {
    const PuxGameBoardPieces* board = GameBoard();
    return board && board->PlayGameMode() == mode;
}

engine::Transform* PuxGameBlockVirusBaseObj::SkinParent() const {
    engine::GameObject* art = blockObj.Get();
    return art ? &art->transform() : nullptr;
}

void PuxGameBlockVirusBaseObj::SizeToCell() {
    if (engine::RectTransform* rect = RectTransform()) {
        rect->sizeDelta = engine::Vector2(static_cast<float>(_cellSize.x), static_cast<float>(_cellSize.y));
    }
}

}  // namespace tavor
