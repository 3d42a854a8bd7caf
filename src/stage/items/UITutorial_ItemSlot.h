#pragma once
// The tutorial's overlay on an in-game item slot: the unlock effect over a
// slot a tutorial opens, or the highlight effect with a copy of the slot's
// icon. Instances come from `UITutorial_ItemSlotPool`: a free one is taken
// (`IsNotUsed`) or a new one made, and `SetNotUsed` gives it back.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <vector>

#include "Common.pb.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class UITutorial_ItemSlot : public engine::Component {
public:
    // ---- Template data ----
    // The parent of both effects; the overlay itself when unset.
    engine::Ref<engine::Transform> effectRoot;
    engine::Ref<engine::GameObject> unlockEffectTemplate;
    engine::Ref<engine::GameObject> slotHighlightEffectTemplate;
    // Copies the real slot's icon.
    engine::Ref<engine::Image> itemIcon;
    // The item icon of a code (the sprite resources).
    std::function<engine::Sprite(proto::ItemCode)> iconOf;

    // Made once, under effectRoot.
    engine::Ref<engine::GameObject> fx_unlock;
    engine::Ref<engine::GameObject> fx_slotHighlight;

    UITutorial_ItemSlot() = default;
    // A copy keeps the template data; its effects are its own (made again
    // when the copy has none).
    UITutorial_ItemSlot(const UITutorial_ItemSlot& other);

    void Init(proto::ItemCode itemCode);
    bool IsNotUsed() const { return !isUsed; }
    void SetNotUsed();
    void SetActive(bool active) { gameObject().SetActive(active); }
    void PlayUnlockEvent(float pos_x, float pos_y, float pos_z);
    void PlaySlotHighlightEvent(float pos_x, float pos_y, float pos_z, const engine::Image* iconFromIngame);
    void CreateFx();

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    void MoveTo(float x, float y, float z);
    bool isUsed = false;
};

// The tutorial controller's overlays.
class UITutorial_ItemSlotPool {
public:
    // New overlays are copies of `prototype` made under `parent`.
    UITutorial_ItemSlotPool(engine::Ref<UITutorial_ItemSlot> prototype, engine::Ref<engine::Transform> parent)
        : _prototype(std::move(prototype)), _parent(std::move(parent)) {}

    // A free overlay, or a new one, initialised for the item; null without
    // a prototype.
    UITutorial_ItemSlot* Take(proto::ItemCode itemCode);
    // Every overlay made so far (destroyed ones left out).
    std::vector<UITutorial_ItemSlot*> Items() const;

private:
    engine::Ref<UITutorial_ItemSlot> _prototype;
    engine::Ref<engine::Transform> _parent;
    std::vector<engine::Ref<UITutorial_ItemSlot>> _items;
};

}  // namespace tavor
