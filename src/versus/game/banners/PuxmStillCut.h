#pragma once
// The still cuts of the versus game scene: the main character's cut-in
// (one animation per doctor, shown then hidden when it has played, then the
// skill's action), and the assistant's cut-in (its card picture over a
// sliding animation, with the cut-in sound), which the start sequence and
// the server's assistant-skill signal show.
//
// An assistant cut-in asked while the previous one still plays waits 0.5 s
// before it takes the picture; a later call does not cancel that wait, so
// two quick cut-ins both show, one after the other.
//
// Threading: main thread only. The end check and the delayed cut-ins are
// this widget's tasks and end with it.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "Common.pb.h"
#include "assets/sound/SoundKeys.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/animation/Animation.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Image.h"
#include "foundation/RequiredHooks.h"
#include "roles/Sounds.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

// The main character's cut-in.
class PuxmStillCut final : public engine::Component {
public:
    static constexpr double kHideWait = 0.1;

    // One per doctor character, index = character code - 1.
    std::vector<engine::Ref<engine::Animation>> animStillCut;

    // Shows the character's animation; when it has played: hidden, 0.1 s,
    // `onSkill`, the widget hidden. A second call replaces the end check.
    void ShowStillCut(proto::CharacterCode characterCode, std::function<void()> onSkill);
    bool IsChecking() const;

protected:
    void Awake() override;

private:
    engine::Task AnimEndCheck(engine::Ref<engine::Animation> anim, std::function<void()> onSkill);

    engine::TaskHandle _coAnimEndCheck;
};

// The assistant's cut-in: the card picture at its native size over
// `animSubStillCut`.
class PuxmStillCutSub final : public engine::Component, public HookOwner {
public:
    static constexpr double kBusyWait = 0.5;

    struct Doors {
        // The assistant's card picture (none for a code that is no
        // assistant); the answer may come later.
        std::function<void(proto::CharacterCode, std::function<void(const engine::Sprite&)>)> stillCutPicture;
    };

    engine::Ref<engine::Animation> animSubStillCut;
    engine::Ref<engine::GameObject> objStill;
    engine::Ref<engine::Image> imgStillCut;

    void SetDoors(Doors doors) { _doors = std::move(doors); }
    std::string HookOwnerName() const override { return "PuxmStillCutSub"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    void ShowSubStillCut(proto::CharacterCode subCharacter);
    // Cut-ins waiting for the one playing (for tests and the host).
    int Waiting() const { return _waiting; }

protected:
    void Awake() override;

private:
    engine::Task ShowLater(proto::CharacterCode subCharacter);
    void ShowNow(proto::CharacterCode subCharacter);

    Doors _doors;
    int _waiting = 0;
};

// The top area's holder of the assistant cut-in.
class PuxmStillCutController final : public engine::Component, public HookOwner {
public:
    struct Doors {
        Sounds& sounds;
    };

    engine::Ref<PuxmStillCutSub> subStillCut;

    void SetDoors(Doors doors) { _doors.emplace(std::move(doors)); }
    std::string HookOwnerName() const override { return "PuxmStillCutController"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    // Without a sub still cut: no cut-in and no sound.
    void ShowSubStillCut(proto::CharacterCode characterCode);

private:
    std::optional<Doors> _doors;
};

}  // namespace tavor
