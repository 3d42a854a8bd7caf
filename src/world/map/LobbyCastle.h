#pragma once
// The castle with its flag at the end of a world, placed by the chapter on
// its flag anchor.
//
// Threading: main thread only.
#include <string_view>

#include "app/play/SingleGameInfo.h"
#include "engine/GameObject.h"
#include "engine/animation/Animation.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Image.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

class LobbyCastle : public MonoBehaviourUI {
public:
    engine::Animation* anim = nullptr;
    engine::GameObject* flagObj = nullptr;
    engine::GameObject* flagChangeObj = nullptr;
    engine::Image* flag = nullptr;
    engine::Image* flagChange = nullptr;

    engine::Task OnStart(bool newClear, proto::CharacterCode characterCode);
    engine::Task OnActivated();
    void PlayAnimation(std::string_view clipName);
};

}  // namespace tavor
