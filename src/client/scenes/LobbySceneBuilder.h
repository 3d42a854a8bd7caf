#pragma once
// The lobby scene's objects as far as the client has them: the lobby-entry
// checks, which each time the lobby starts (re)arm the player data's daily
// count-reset timer and wait a frame. Their timer keeps running across
// scene changes; each start replaces it. The login bonus, the promotion
// notices and the bonus-stage offer are still to come.
//
// Main thread only: the builder runs inside the engine's scene load, the
// checks as a task of their object.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/tasks/Task.h"
#include "foundation/RequiredHooks.h"

namespace tavor {

class LobbyEntryChecks final : public engine::Component, public HookOwner {
public:
    struct Services {
        // GlobalMyInfo.RegisterCountResetTimer.
        std::function<void()> registerCountResetTimer;

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("registerCountResetTimer", registerCountResetTimer);
        }
    };

    // Before the object starts.
    void SetServices(Services services) { _services = std::move(services); }

    std::string HookOwnerName() const override { return "LobbyEntryChecks"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

protected:
    void Start() override;

private:
    engine::Task CoProcessEventContents();
    engine::Task CoRegisterCountResetTime();

    Services _services;
};

// Adds the lobby's root component and objects below its root (which has no
// root component yet), on the root's player data.
void BuildLobbyScene(engine::GameObject& sceneRoot);

}  // namespace tavor
