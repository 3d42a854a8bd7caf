/*
 * Runs the tutorial's item-slot overlays and the pool that reuses them. Take hands out an overlay
 * that Init has marked as used and left hidden; one of the two Play methods then restarts its
 * effect, moves the overlay into place and shows it. SetNotUsed hides it and frees it for a later
 * Take. Overlays stay in the pool's list between uses, so the effects made by CreateFx are reused
 * with them.
 */
#include "stage/items/UITutorial_ItemSlot.h"

#include "engine/Engine.h"
#include "engine/animation/Animation.h"
#include "engine/ui/RectTransform.h"

namespace tavor {

namespace {

// Hides the effect, restarts its first animation from the beginning and
// shows it again.
void RestartEffect(engine::GameObject& effect) {
    // The rewind happens while the object is hidden, so an effect that is still showing starts
    // over instead of going on from where it was.
    effect.SetActive(false);
    if (auto* animation = effect.GetComponentInChildren<engine::Animation>(true)) {
        animation->Rewind();
        animation->Play();
    }
    effect.SetActive(true);
}

void HideSlotPart(const engine::Ref<engine::GameObject>& object) {
    if (engine::GameObject* o = object.Get()) o->SetActive(false);
}

}  // namespace

// isUsed is left out, so a copy of an overlay in use starts free. The effect references still
// point at the original's effects until OnCopied sorts them out.
UITutorial_ItemSlot::UITutorial_ItemSlot(const UITutorial_ItemSlot& other)
    : engine::Component(other),
      effectRoot(other.effectRoot),
      unlockEffectTemplate(other.unlockEffectTemplate),
      slotHighlightEffectTemplate(other.slotHighlightEffectTemplate),
      itemIcon(other.itemIcon),
      iconOf(other.iconOf),
      fx_unlock(other.fx_unlock),
      fx_slotHighlight(other.fx_slotHighlight) {}

void UITutorial_ItemSlot::OnCopied(const engine::CopyMap& map) {
    effectRoot = Remap(map, effectRoot);
    itemIcon = Remap(map, itemIcon);
    // An effect outside the copied tree belongs to the original.
    const engine::Ref<engine::GameObject> unlock = Remap(map, fx_unlock);
    const engine::Ref<engine::GameObject> highlight = Remap(map, fx_slotHighlight);
    // A reference that Remap leaves unchanged was not copied along. It is emptied so that CreateFx
    // makes a new effect rather than moving the original's under this overlay.
    fx_unlock = unlock.Get() != fx_unlock.Get() ? unlock : engine::Ref<engine::GameObject>();
    fx_slotHighlight = highlight.Get() != fx_slotHighlight.Get() ? highlight : engine::Ref<engine::GameObject>();
}

// Runs at each Init, but instantiates only what is missing, so a reused overlay gains no further
// objects. Without a template the reference stays empty and that effect is skipped.
void UITutorial_ItemSlot::CreateFx() {
    if (!effectRoot) effectRoot = &gameObject().transform();
    engine::Transform* root = effectRoot.Get();
    if (!fx_slotHighlight)
        if (const engine::GameObject* t = slotHighlightEffectTemplate.Get()) fx_slotHighlight = engine::Instantiate(*t, root);
    if (!fx_unlock)
        if (const engine::GameObject* t = unlockEffectTemplate.Get()) fx_unlock = engine::Instantiate(*t, root);
    for (engine::GameObject* fx : {fx_slotHighlight.Get(), fx_unlock.Get()}) {
        if (!fx) continue;
        // Kept effects pass through here too, so one that came with the template data also ends up
        // hidden at the origin of effectRoot.
        fx->transform().SetParent(root);
        fx->transform().localPosition = {0.0f, 0.0f, 0.0f};
        fx->SetActive(false);
    }
}

void UITutorial_ItemSlot::Init(proto::ItemCode itemCode) {
    CreateFx();
    if (engine::Image* icon = itemIcon.Get()) {
        if (iconOf) icon->sprite = iconOf(itemCode);
        // The icon belongs to the highlight alone: PlaySlotHighlightEvent turns it on again,
        // PlayUnlockEvent keeps it off.
        icon->gameObject().SetActive(false);
    }
    isUsed = true;
    SetActive(false);
}

void UITutorial_ItemSlot::SetNotUsed() {
    isUsed = false;
    SetActive(false);
}

void UITutorial_ItemSlot::MoveTo(float x, float y, float z) {
    engine::Transform& t = gameObject().transform();
    t.SetPosition({x, y, z});
    t.localEulerAngles = {0.0f, 0.0f, 0.0f};
}

void UITutorial_ItemSlot::PlayUnlockEvent(float pos_x, float pos_y, float pos_z) {
    if (engine::GameObject* fx = fx_unlock.Get()) RestartEffect(*fx);
    HideSlotPart(fx_slotHighlight);
    if (engine::Image* icon = itemIcon.Get()) icon->gameObject().SetActive(false);
    // The overlay moves before it is shown, so it does not appear for a moment at its previous
    // slot.
    MoveTo(pos_x, pos_y, pos_z);
    SetActive(true);
}

void UITutorial_ItemSlot::PlaySlotHighlightEvent(float pos_x, float pos_y, float pos_z,
                                                 const engine::Image* iconFromIngame) {
    if (engine::GameObject* fx = fx_slotHighlight.Get()) RestartEffect(*fx);
    if (engine::Image* icon = itemIcon.Get()) {
        auto* mine = icon->gameObject().GetComponent<engine::RectTransform>();
        const auto* theirs = iconFromIngame ? iconFromIngame->gameObject().GetComponent<engine::RectTransform>() : nullptr;
        // Layout is copied only when both rectangles exist. With a null iconFromIngame the icon
        // keeps its own size and place and is still shown.
        if (mine && theirs) {
            mine->sizeDelta = theirs->sizeDelta;
            mine->anchoredPosition = theirs->anchoredPosition;
        }
        icon->gameObject().SetActive(true);
    }
    MoveTo(pos_x, pos_y, pos_z);
    SetActive(true);
}

UITutorial_ItemSlot* UITutorial_ItemSlotPool::Take(proto::ItemCode itemCode) {
    // The first free overlay wins: of three with only the second given back, the second is
    // returned; with none free a fourth is made. Destroyed overlays give null and are passed over.
    for (const auto& item : _items) {
        if (UITutorial_ItemSlot* slot = item.Get(); slot && slot->IsNotUsed()) {
            slot->Init(itemCode);
            return slot;
        }
    }
    const UITutorial_ItemSlot* prototype = _prototype.Get();
    if (!prototype) return nullptr;
    engine::GameObject* made = engine::Instantiate(prototype->gameObject(), _parent.Get());
    auto* slot = made ? made->GetComponent<UITutorial_ItemSlot>() : nullptr;
    if (!slot) return nullptr;
    _items.emplace_back(slot);
    slot->Init(itemCode);
    return slot;
}

std::vector<UITutorial_ItemSlot*> UITutorial_ItemSlotPool::Items() const {
    std::vector<UITutorial_ItemSlot*> out;
    for (const auto& item : _items)
        if (UITutorial_ItemSlot* slot = item.Get()) out.push_back(slot);
    return out;
}

}  // namespace tavor
