#pragma once
// The single-player skill button: the shared button and SP gauge with the
// character's own gauge picture. A press during play empties the SP, counts
// the use and hands the request to the board, which starts the skill on its
// next fixed step (the board sends GameSkillSig and ends the skill); the
// shared button's own press (state, signals and still-cut) is not run.
//
// A press is ignored before the stage's GameStartMsg has been handled,
// during a tutorial, outside Play, and while the button is not usable.
//
// Threading: main thread only; the gauge picture's load ends with the button.
#include <functional>

#include "skills/button/PuxGameCharacterSkill.h"

namespace tavor {

class PuxsGameCharacterSkill : public PuxGameCharacterSkill {
public:
    // The stage's doors beside the shared button's.
    struct StageServices {
        // The single-player field's OnGameReadyRes (the GameStartMsg has
        // been handled); unset, the button's field is no single-player one.
        std::function<bool()> gameReadyRes;
        // The character's skill-gauge picture, delivered later or at once.
        std::function<void(proto::CharacterCode, std::function<void(engine::Sprite)>)> getSkillGauge;
    };

    // Set on the template; any may be absent.
    engine::Ref<engine::GameObject> objIcon;
    engine::Ref<engine::GameObject> objIconMask;
    engine::Ref<engine::GameObject> objSkeletonMask;

    PuxsGameCharacterSkill() = default;
    PuxsGameCharacterSkill(const PuxsGameCharacterSkill& other);

    void SetStageServices(StageServices services) { _stage = std::move(services); }
    std::string HookOwnerName() const override { return "PuxsGameCharacterSkill"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    void SetSkill(proto::CharacterCode characterCode, std::function<void()> action) override;
    void OnClick_Skill() override;

protected:
    void OnCopied(const engine::CopyMap& map) override;
    void OnDestroy() override;

private:
    StageServices _stage;
    std::function<void()> _action;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
