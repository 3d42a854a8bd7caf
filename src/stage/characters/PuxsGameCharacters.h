#pragma once
// The main character's 3D model on the single-player display: the shared
// character manager's Main controller renders it into a texture on its own
// canvas, and that canvas shows only while the skill runs (state Skill):
// shown 0.01 s after the state enters Skill, hidden at once when any other
// state follows. A toggle still waiting when the next state comes is
// dropped, so a skill shorter than the delay never leaves the canvas on.
//
// Threading: main thread only. The state watch and the toggles end with the
// object.
#include <functional>

#include "User.pb.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/tasks/Lifetime.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "foundation/RequiredHooks.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class GlobalPlayInfo;
class PuxCharacterManager;

class PuxsGameCharacters : public engine::Component, public HookOwner {
public:
    static constexpr double kShowDelaySeconds = 0.01;

    struct Services {
        GlobalPlayInfo* playInfo = nullptr;
        // The shared character manager; unset, the live instance.
        // optional: the live character manager is the client's
        std::function<PuxCharacterManager*()> characterManager;
        // The player's record of a character (its costume); none when not owned.
        std::function<const proto::CharacterData*(proto::CharacterCode)> characterInfo;
    };

    // Set on the template; the raw image may be absent.
    engine::Ref<engine::Canvas> modelTextureCanvas;
    engine::Ref<engine::RawImage> mainCharacterModelTexture;

    void SetServices(Services services);
    std::string HookOwnerName() const override { return "PuxsGameCharacters"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    // The start directing: the main character's model placed and its texture shown.
    void OnGameReady();
    // The end of a play: the canvas hidden.
    void OnGameResult();
    // Waits `delay` seconds (none at 0), then enables or disables the canvas.
    engine::Task SetEnableTextureCanvas(bool active, double delay);

protected:
    void OnDestroy() override;

private:
    void Toggle(bool active, double delay);
    PuxCharacterManager* Manager() const;

    Services _services;
    engine::Subscription _stateWatch;
    engine::TaskHandle _toggle;
};

}  // namespace tavor
