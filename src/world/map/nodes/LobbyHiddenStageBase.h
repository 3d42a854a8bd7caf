#pragma once
// The world's hidden-stage node, one per world in the chapter that carries
// the world's flag anchor, and its reward bubble showing the clear-reward
// character.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/play/SingleGameInfo.h"
#include "engine/GameObject.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "foundation/MonoBehaviourUI.h"
#include "roles/Sounds.h"
#include "foundation/RequiredHooks.h"
#include "rules/map/MapInfo.h"

namespace tavor {

class LobbyWorld;

class LobbyHiddenStageRewardBubble : public MonoBehaviourUI, public HookOwner {
public:
    struct Services {
        // The character's normal picture; the callback may come later.
        std::function<void(proto::CharacterCode code, std::function<void(engine::Sprite)> onLoaded)>
            getCharacterNormal;

        void DeclareRequired(RequiredHooks& hooks) const { (void)hooks; }
    };

    engine::Image* characterImage = nullptr;
    proto::CharacterCode characterCode = static_cast<proto::CharacterCode>(0);

    void SetServices(Services services) { _services = std::move(services); }
    std::string HookOwnerName() const override { return "LobbyHiddenStageRewardBubble"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    void SetRewardCharacterImage(proto::CharacterCode code);
    void Show(bool value);

protected:
    void OnCopied(const engine::CopyMap& map) override { characterImage = Remap(map, characterImage); }

private:
    Services _services;
};

class LobbyHiddenStageBase : public MonoBehaviourUI {
public:
    enum class State : std::int32_t { Disabled = 0, Activated = 1, Cleared = 2, DramaClear = 3 };

    // Without them the node plays no sound, a closed hidden stage opens no
    // star popup and the clear skips the bar's drama.
    struct Services {
        // Roles first; the hooks start empty.
        Sounds& sounds;
        // Opens `PopupStarSpecialStage` for a closed hidden stage; `onClosed`
        // runs when it closes.
        std::function<void(std::int32_t startCount, std::int32_t maxStarCount, const MapInfo& mapInfo,
                           std::function<void()> onClosed)>
            openStarSpecialStage{};
        // The bar's coin and diamond drama.
        std::function<void()> playCoinAndDiamondGetDrama{};
    };

    engine::Animator* animator = nullptr;
    std::vector<engine::GameObject*> openObjects;
    engine::Button* StageButton = nullptr;
    engine::ParticleSystem* activeParticle = nullptr;
    engine::GameObject* box = nullptr;
    std::vector<engine::GameObject*> starObj;
    std::vector<engine::Animation*> clearStarAnimation;
    LobbyHiddenStageRewardBubble* rewardBubble = nullptr;
    SingleGameInfo::StagePtr stageData;
    State state = State::Disabled;
    proto::CharacterCode characterCode = static_cast<proto::CharacterCode>(0);
    LobbyWorld* world = nullptr;

    void OnStart(LobbyWorld* lobbyWorld, SingleGameInfo::StagePtr stage, State initialState);
    void SetState(State newState);
    void OnClearState();
    void HideStar();
    engine::Task Activate();
    engine::Task OnClear();
    engine::Task CoStarDirecting();

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    static std::string_view StateName(State state);

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    void OnStageButtonClick();

    std::optional<Services> _services;
    bool _subscribed = false;
};

}  // namespace tavor
