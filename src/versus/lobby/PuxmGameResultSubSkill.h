#pragma once
// The speech bubbles of the assistants whose versus sub-skill paid out on
// the result: bonus keys, versus points restored, bonus experience (one
// bubble per doctor slot). The scene decides when they are filled and shown.
//
// Threading: main thread only; the bubble pictures may arrive later.
#include <functional>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

class GlobalPlayInfo;

class PuxmGameResultSubSkill : public MonoBehaviourUI {
public:
    struct Services {
        GlobalPlayInfo* play = nullptr;
        // The assistant's speech-bubble picture (may answer later).
        std::function<void(std::int32_t characterCode, std::function<void(const engine::Sprite&)> onSprite)> bubble;
    };
    void SetServices(Services services) { _services = std::move(services); }

    void SetSubSkillData();
    void ShowResultSubSkill(bool show);

    std::vector<engine::Ref<engine::GameObject>> characterSlot;
    std::vector<engine::Ref<engine::Image>> characterExpSubSkill;
    engine::Ref<engine::Image> mmrSubSkill;
    engine::Ref<engine::Image> getKeySubSkill;

    const std::vector<engine::Ref<engine::GameObject>>& ShowList() const { return _applySubSkillObj; }

private:
    void Bubble(std::int32_t code, const engine::Ref<engine::Image>& into);

    Services _services;
    std::vector<engine::Ref<engine::GameObject>> _applySubSkillObj;
};

}  // namespace tavor
