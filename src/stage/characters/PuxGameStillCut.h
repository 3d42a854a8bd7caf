#pragma once
// The skill cut-in of the single-player display: the character's cut-in
// animation with its sound, and, side by side with it, the release of the
// game after the skill button's delay (state Play, GameSkillSig END, then
// the release action). The release does not wait for the animation; a second
// ShowStillCut restarts both and cancels a release still waiting.
//
// A character without a template shows no animation and plays no sound
// unless it is one of the five with a cut-in sound; the release still
// happens.
//
// Threading: main thread only; both tasks are this component's and end with it.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "Common.pb.h"
#include "assets/sound/SoundKeys.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/animation/Animator.h"
#include "engine/tasks/Task.h"
#include "roles/Sounds.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class GameServerRequests;
class GlobalPlayInfo;

class PuxGameStillCut : public engine::Component {
public:
    struct Services {
        // Roles first; the cut-in's sound plays once on the effect channel.
        Sounds& sounds;
        GlobalPlayInfo* playInfo = nullptr;
        GameServerRequests* server = nullptr;
    };

    // The cut-in template of each character, indexed by CharacterCode.
    std::vector<engine::Ref<engine::GameObject>> stillCutTemplates;

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    void ClearServices() { _services.reset(); }

    // The cut-in sound of a character (codes 1 to 5).
    static std::optional<SOUND_GAME_PUXS> StillCutSound(proto::CharacterCode code);

    void OnInit(proto::CharacterCode characterCode);
    void ShowStillCut(std::function<void()> callBack, float toActiveDelayTime);

    engine::Animator* AniStillCutCharacter() const { return _aniStillCutCharacter.Get(); }
    engine::GameObject* StillCutObject() const { return _stillCutObject.Get(); }
    proto::CharacterCode Character() const { return _characterCode; }

protected:
    void OnDestroy() override;

private:
    engine::Task AniEndCheck();
    engine::Task ActiveSkillCheck(float delay);

    // Empty until installed: the cut-in then plays no sound and tells no one.
    std::optional<Services> _services;
    engine::Ref<engine::GameObject> _stillCutObject;
    engine::Ref<engine::Animator> _aniStillCutCharacter;
    std::function<void()> _callBack;
    engine::TaskHandle _coAniEndCheck;
    engine::TaskHandle _coActiveSkillCheck;
    proto::CharacterCode _characterCode = proto::CHARACTER_CODE_NONE;
};

}  // namespace tavor
