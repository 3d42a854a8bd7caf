#pragma once
// A gate pipe that joins two chapters; the next-chapter sequence carries the
// player's marker through it.
//
// Threading: main thread only.
#include <cstdint>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

class LobbyWorld;

class LobbyPipe : public MonoBehaviourUI {
public:
    enum class AnimationType : std::int32_t { Creation = 0 };

    engine::Animation* animator = nullptr;
    engine::GameObject* effect_dust = nullptr;
    engine::Transform* characterParent = nullptr;

    void OnStart(std::int32_t chapterNumber, LobbyWorld* world);
    void HideEffects();
    void PlayAnimation(AnimationType type);

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

}  // namespace tavor
