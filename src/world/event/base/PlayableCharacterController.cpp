/*
 * Hides the object for code 0; otherwise shows it and picks the thumbnail whose sprite name equals
 * the enum name of the code.
 */
#include "world/event/base/PlayableCharacterController.h"

#include "Common.pb.h"
#include "engine/GameObject.h"
#include "proto/messages/EnumNames.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

void PlayableCharacterController::Initialize(std::int32_t characterCode) {
    if (characterCode == 0) {
        gameObject().SetActive(false);
        return;
    }
    gameObject().SetActive(true);
    const std::string name = EnumName(static_cast<proto::CharacterCode>(characterCode));
    engine::SpriteRenderer* renderer = _thumbnailRenderer.Get();
    if (!renderer) return;
    // The first match wins, and empty sprites are skipped before their name is read. The object is
    // already active here, so without a match it stays visible.
    for (const engine::Sprite& sprite : _thumbnails) {
        if (sprite && sprite.name() == name) {
            renderer->sprite = sprite;
            return;
        }
    }
}

void PlayableCharacterController::OnCopied(const engine::CopyMap& map) {
    _thumbnailRenderer = Remap(map, _thumbnailRenderer);
}

}  // namespace tavor
