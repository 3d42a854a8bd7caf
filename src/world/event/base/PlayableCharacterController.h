#pragma once
// The thumbnail of the character a world stage is played with, on a stage
// node: hidden for no character (code 0), else the first picture named
// after the character's member name in the roster.
//
// Threading: main thread only.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace tavor {

class PlayableCharacterController : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> _thumbnailRenderer;
    // Each named after a member of the character roster.
    std::vector<engine::Sprite> _thumbnails;

    // Code 0 hides the controller's object; a code without a picture keeps
    // the renderer's picture.
    void Initialize(std::int32_t characterCode);

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

}  // namespace tavor
