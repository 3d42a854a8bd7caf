#pragma once
// The skill button's face on the single-player display: the slot ring's
// colour, the skill icon and the skill-gauge picture of the player's main
// character, applied once before the first frame and again whenever the
// main character changes. A picture that arrives for a character no longer
// shown is dropped.
//
// Threading: main thread only; the character watch ends with the widget.
#include <cstdint>
#include <functional>

#include "Common.pb.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Lifetime.h"
#include "engine/ui/Image.h"
#include "foundation/RequiredHooks.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class GlobalPlayInfo;

class PuxsGameSkillButtonIcon : public engine::Component, public HookOwner {
public:
    using SpriteRequest = std::function<void(proto::CharacterCode, std::function<void(engine::Sprite)>)>;
    struct Services {
        GlobalPlayInfo* playInfo = nullptr;
        // The skill-slot stroke colour (ColorResource); asked for codes 1 to 35 only.
        std::function<engine::Color(proto::CharacterCode)> slotColor;
        SpriteRequest getSkillIcon;
        SpriteRequest getSkillGauge;
    };

    // Set on the template; an unset image is skipped.
    engine::Ref<engine::Image> imgSlotBg;
    engine::Ref<engine::Image> imgSkillIcons;
    engine::Ref<engine::Image> imgSkillGauge;

    // Follows the main character from now on.
    void SetServices(Services services);
    std::string HookOwnerName() const override { return "PuxsGameSkillButtonIcon"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    void Apply(proto::CharacterCode code);

protected:
    void Start() override;
    void OnDestroy() override { _watch.Dispose(); }

private:
    Services _services;
    engine::Subscription _watch;
    std::uint64_t _applied = 0;
};

}  // namespace tavor
