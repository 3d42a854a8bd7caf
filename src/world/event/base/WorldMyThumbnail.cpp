/*
 * Moves the marker between stage nodes by changing its parent.
 */
#include "world/event/base/WorldMyThumbnail.h"

#include "engine/GameObject.h"
#include "world/event/base/WorldStageBase.h"

namespace tavor {

void WorldMyThumbnail::Awake() { _transform = &transform(); }

void WorldMyThumbnail::SetOn(WorldStageBase* stage) {
    _stage = stage;
    if (stage == nullptr) {
        SetOff();
        return;
    }
    engine::Transform& own = transform();
    // Read before SetParent and written back after it, so the offset holds whatever the new parent
    // does to localPosition.
    const engine::Vector3 offset = own.localPosition;
    own.SetParent(&stage->transform());
    own.localPosition = offset;
    gameObject().SetActive(true);
}

void WorldMyThumbnail::SetOff() {
    _stage.Reset();
    gameObject().SetActive(false);
}

}  // namespace tavor
