/*
 * Puts a padlock over a block and stops the block's own animation for as long as the status is
 * shown. The picture follows the value of the block's top status, read through the owning view on
 * each SetBlockStatus. A hit sends the overlay back to its pool.
 */
#include "board/pieces/status/PuxGameBlockStatusLock.h"

#include "assets/resources/SpriteResource.h"
#include "board/pieces/PuxGameBlockObj.h"
#include "ui/widgets/icons/UiResources.h"

namespace tavor {

PuxGameBlockStatusLock::PuxGameBlockStatusLock(const PuxGameBlockStatusLock& other)
    : PuxGameBlockStatusObj(other), lockImage(other.lockImage) {}

void PuxGameBlockStatusLock::OnCopied(const engine::CopyMap& map) {
    PuxGameBlockStatusObj::OnCopied(map);
    lockImage = Remap(map, lockImage);
}

void PuxGameBlockStatusLock::Init(PuxGameBlockObj& owner, engine::Transform* parent) {
    PuxGameBlockStatusObj::Init(owner, parent);
}

void PuxGameBlockStatusLock::SetBlockStatus() {
    PuxGameBlockStatusObj::SetBlockStatus();
    PuxGameBlockObj* owner = blockObj.Get();
    if (!owner) return;
    owner->SetStopAni(true, engine::Vector3(1, 1, 1));
    engine::Image* image = lockImage.Get();
    if (!image) return;
    image->gameObject().SetActive(true);
    // A view without a block falls back to value 0, so the sprite for colour 0 is asked for.
    const std::int32_t value = owner->Block() ? owner->Block()->blockData.TopStatus().value : 0;
    if (const SpriteResource* sprites = UiResources::Sprites()) {
        image->sprite = sprites->GetLockOfLockedBlock(static_cast<proto::ColorType>(value));
    }
}

bool PuxGameBlockStatusLock::OnBreak(const PuxUpdateBreak::Data& data) {
    PuxGameBlockStatusObj::OnBreak(data);
    // No level is counted here: one hit returns the overlay and reports it finished.
    ReturnToPool();
    return true;
}

}  // namespace tavor
