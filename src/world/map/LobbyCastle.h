#pragma once
// The castle with its flag at the end of a world, placed by the chapter on
// its flag anchor.
//
// Threading: main thread only.
#include <functional>
#include <string_view>

#include "app/play/SingleGameInfo.h"
#include "engine/GameObject.h"
#include "engine/animation/Animation.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Image.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

class LobbyCastle : public MonoBehaviourUI {
public:
    // All optional.
    struct Services {
        // The character's flag picture; an empty sprite when there is none.
        std::function<void(proto::CharacterCode code, std::function<void(engine::Sprite)> onLoaded)>
            getCharacterFlagIcon;
        // Sound by group and key.
        std::function<void(std::string_view group, std::string_view key)> playSound;
    };

    engine::Animation* anim = nullptr;
    engine::GameObject* flagObj = nullptr;
    engine::GameObject* flagChangeObj = nullptr;
    engine::Image* flag = nullptr;
    engine::Image* flagChange = nullptr;

    engine::Task OnStart(bool newClear, proto::CharacterCode characterCode);
    engine::Task OnActivated();
    void PlayAnimation(std::string_view clipName);

    void SetServices(Services services) { _services = std::move(services); }

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    Services _services;
};

}  // namespace tavor
