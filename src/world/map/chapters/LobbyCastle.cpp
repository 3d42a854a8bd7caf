/*
 * Shows the castle's flag picture and plays its clips. OnStart first waits for the character's
 * picture, if there is a character, and then runs OnActivated for a new clear or goes straight to
 * the idle clip. For a new clear the picture goes to flagChange, which OnActivated brings in while
 * it hides flagObj.
 */
#include "world/map/chapters/LobbyCastle.h"

#include <memory>

#include "engine/Debug.h"

namespace tavor {

engine::Task LobbyCastle::OnStart(bool newClear, proto::CharacterCode characterCode) {
    if (characterCode != proto::CHARACTER_CODE_NONE) {
        // Shared with the callback, which may come after this task is gone.
        struct Load {
            bool done = false;
        };
        auto load = std::make_shared<Load>();
        auto onLoaded = [load, newClear, flagRef = engine::Ref<engine::Image>(flag),
                         changeRef = engine::Ref<engine::Image>(flagChange)](engine::Sprite sprite) {
            load->done = true;
            // An empty sprite still counts as done, so OnStart goes on; flagChange is switched off
            // and flag keeps the picture it has.
            if (!sprite) {
                engine::Debug::LogWarning("lobby castle: no flag picture");
                if (changeRef) changeRef->SetEnabled(false);
                return;
            }
            if (newClear) {
                if (changeRef) changeRef->sprite = std::move(sprite);
            } else if (flagRef) {
                flagRef->sprite = std::move(sprite);
            }
        };
        if (_services && _services->getCharacterFlagIcon) {
            _services->getCharacterFlagIcon(characterCode, std::move(onLoaded));
        } else {
            // Without the hook the callback runs here with an empty sprite, as the loop below
            // would otherwise wait for ever.
            onLoaded(engine::Sprite());
        }
        while (!load->done) co_await engine::NextFrame();
    }
    if (newClear) {
        co_await OnActivated();
    } else {
        PlayAnimation("AN_WorldMap_Castle_Idle");
    }
}

engine::Task LobbyCastle::OnActivated() {
    PlayAnimation("AN_WorldMap_Castle_Clear");
    if (_services) _services->sounds.Effect("SOUND_LOBBY", "Gate_Flag");
    co_await engine::WaitForSeconds(1.0);
    SetObjectActive(flagChangeObj, true);
    if (flagChange) SetObjectActive(&flagChange->gameObject(), true);
    SetObjectActive(flagObj, false);
    PlayAnimation("AN_WorldMap_Castle_Idle");
}

void LobbyCastle::PlayAnimation(std::string_view clipName) {
    // A clip that the animation does not have is skipped and whatever plays now goes on.
    if (anim && anim->GetState(clipName)) anim->Play(clipName);
}

void LobbyCastle::OnCopied(const engine::CopyMap& map) {
    anim = Remap(map, anim);
    flagObj = Remap(map, flagObj);
    flagChangeObj = Remap(map, flagChangeObj);
    flag = Remap(map, flag);
    flagChange = Remap(map, flagChange);
}

}  // namespace tavor
