/*
 * Paints three images from one character code and keeps late pictures of an earlier character out.
 * Both the watch set up in SetServices and Start end in Apply, which colours the slot at once and
 * requests the two sprites through callbacks. Each Apply takes a new number from _applied, and a
 * callback delivers only while its number is still the current one.
 */
#include "stage/characters/PuxsGameSkillButtonIcon.h"

#include "app/play/GlobalPlayInfo.h"
#include "engine/ui/RectTransform.h"

namespace tavor {
namespace {

// Both ends count: 1 and 35 pass, while 0 and 36 fail and leave the slot white.
bool IsMainCharacter(proto::CharacterCode code) { return code >= 1 && code <= 35; }

// The image takes its picture's own size.
void SetNativeSize(engine::Image& image) {
    if (!image.sprite) return;
    if (auto* rect = image.GetComponent<engine::RectTransform>())
        rect->sizeDelta = {image.sprite.rect().width, image.sprite.rect().height};
}

}  // namespace

void PuxsGameSkillButtonIcon::SetServices(Services services) {
    _services = std::move(services);
    _watch.Dispose();
    if (!_services.playInfo) return;
    engine::Ref<PuxsGameSkillButtonIcon> self(this);
    _watch = _services.playInfo->User[0].characterInfo[0].characterCode.SubscribeChanges(
        [self](const proto::CharacterCode& code) {
            if (PuxsGameSkillButtonIcon* icon = self.Get()) icon->Apply(code);
        });
}

void PuxsGameSkillButtonIcon::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("playInfo", _services.playInfo)
        .Need("slotColor", _services.slotColor)
        .Need("getSkillIcon", _services.getSkillIcon)
        .Need("getSkillGauge", _services.getSkillGauge);
}

void PuxsGameSkillButtonIcon::Start() {
    // Reads the code already held, so the first face does not depend on a change arriving after
    // SetServices.
    if (_services.playInfo) Apply(_services.playInfo->User[0].characterInfo[0].characterCode.Value());
}

void PuxsGameSkillButtonIcon::Apply(proto::CharacterCode code) {
    // Example: Apply(3) takes number 1 and Apply(7) takes number 2; a picture for 3 that arrives
    // afterwards carries 1, differs from 2 and is dropped.
    const std::uint64_t applied = ++_applied;
    if (engine::Image* slot = imgSlotBg.Get())
        slot->color = IsMainCharacter(code) && _services.slotColor ? _services.slotColor(code) : engine::Color::white();
    engine::Ref<PuxsGameSkillButtonIcon> self(this);
    // Only the pictures of the character applied last are taken.
    auto into = [self, applied](engine::Ref<engine::Image> PuxsGameSkillButtonIcon::*image) {
        // Captures a pointer to the member, not the image itself, so the reference is resolved on
        // delivery and an image gone by then is skipped.
        return [self, applied, image](engine::Sprite sprite) {
            PuxsGameSkillButtonIcon* icon = self.Get();
            if (!icon || icon->_applied != applied) return;
            if (engine::Image* target = (icon->*image).Get()) target->sprite = std::move(sprite);
        };
    };
    if (engine::Image* skillIcon = imgSkillIcons.Get()) {
        if (_services.getSkillIcon) _services.getSkillIcon(code, into(&PuxsGameSkillButtonIcon::imgSkillIcons));
        SetNativeSize(*skillIcon);
    }
    if (imgSkillGauge.Get() && _services.getSkillGauge)
        _services.getSkillGauge(code, into(&PuxsGameSkillButtonIcon::imgSkillGauge));
}

}  // namespace tavor
