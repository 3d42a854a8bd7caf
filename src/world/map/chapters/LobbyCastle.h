#pragma once
// The castle with its flag at the end of a world, placed by the chapter on
// its flag anchor.
//
// Threading: main thread only.
#include <functional>
#include <optional>
#include <string_view>

#include "app/play/SingleGameInfo.h"
#include "engine/GameObject.h"
#include "engine/animation/Animation.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Image.h"
#include "foundation/MonoBehaviourUI.h"
#include "roles/Sounds.h"

namespace tavor {

class LobbyCastle : public MonoBehaviourUI {
public:
    // The hooks are optional.
    struct Services {
        // Roles first; the hooks start empty.
        Sounds& sounds;
        // The character's flag picture; an empty sprite when there is none.
        std::function<void(proto::CharacterCode code, std::function<void(engine::Sprite)> onLoaded)>
            getCharacterFlagIcon{};
    };

    engine::Animation* anim = nullptr;
    engine::GameObject* flagObj = nullptr;
    engine::GameObject* flagChangeObj = nullptr;
    engine::Image* flag = nullptr;
    engine::Image* flagChange = nullptr;

    engine::Task OnStart(bool newClear, proto::CharacterCode characterCode);
    engine::Task OnActivated();
    void PlayAnimation(std::string_view clipName);

    void SetServices(Services services) { _services.emplace(std::move(services)); }

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    std::optional<Services> _services;
};

}  // namespace tavor
