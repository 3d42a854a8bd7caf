#pragma once
// One in-game item button of the single-player display's slot row: the
// item's icon and owned count ("+" when none is owned), a highlight effect
// while some are owned, the lock, the price (coins with the diamond
// fallback on the player's real coins, and the in-game discount event), and
// on a tap during play the item-use popup, or the refusal box when the item
// is neither owned nor affordable in diamonds.
//
// The item-use popup opens by name ("PopupActiveItemScene", undimmed, depth
// 20) with `ActiveItemSceneArgs` as its argument.
//
// Threading: main thread only. The button, play-state and tutorial watches
// start with the component and end with it; a discount answer that comes
// after the slot is gone is dropped.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Common.pb.h"
#include "GameBase.pb.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Lifetime.h"
#include "engine/tasks/Observable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/Items.h"
#include "roles/PlayerData.h"
#include "roles/Sounds.h"
#include "stage/hud/PuxsPanelPlayDoors.h"
#include "stage/items/ItemSlotDiscount.h"

namespace tavor {

class GlobalPlayInfo;
class PopupManager;
class PuxGameField;
class PuxsGameActiveItemSlot;

// The item-use popup's argument.
struct ActiveItemSceneArgs {
    engine::Ref<PuxGameField> gameField;
    engine::Ref<PuxsGameActiveItemSlot> itemSlot;
};

class PuxsGameActiveItemSlot : public engine::Component, public PuxsPanelItemSlot, public HookOwner {
public:
    static constexpr const char* ActiveItemScenePopupName = "PopupActiveItemScene";

    struct Services {
        // The refused payment's sound.
        Sounds& sounds;
        // The player's coins and diamonds.
        PlayerData& player;
        // The item's icon, the player's quantity and its master row.
        Items& items;
        // Play state and the played map.
        GlobalPlayInfo* playInfo = nullptr;
        // The item ids of a stage's in-game item list; none without a list.
        std::function<std::optional<std::vector<std::int32_t>>(const std::string& mapId)> activeItemIds{};
        // The display's missions are all cleared.
        std::function<bool()> isMissionAllClear{};
        // The diamond shop through the top bar.
        std::function<void()> openDiamondShop{};
        // Optional: the in-game item discount event (none: no sale).
        std::optional<ItemDiscountDoors> discount{};
        // Optional: the tutorial whose run disables the button.
        PuxsPanelTutorial* tutorial = nullptr;
        // Optional: the popup stack (the scene's singleton when unset).
        PopupManager* stack = nullptr;

        void DeclareRequired(RequiredHooks& hooks) const;
    };

    // ---- Template data ----
    // [0] OneBlockDel, [1] CapsuleDel, [2] any other item, [3] Boomerang.
    std::array<engine::Ref<engine::GameObject>, 4> highlightTemplates;
    engine::Ref<engine::Button> useItemButton;
    engine::Ref<engine::GameObject> lockFrame;
    engine::Ref<engine::GameObject> activeFrame;
    engine::Ref<engine::Image> imgIcon;
    engine::Ref<engine::Text> textItemCount;

    PuxsGameActiveItemSlot() = default;
    // A copy keeps the template data and the services, not the state or
    // the watches.
    PuxsGameActiveItemSlot(const PuxsGameActiveItemSlot& other);

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    void ClearServices() { _services.reset(); }
    std::string HookOwnerName() const override { return "PuxsGameActiveItemSlot"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _services); }

    // ---- The display's face ----
    void Init(PuxGameField& gameField) override;
    void SetData(proto::ItemCode code, std::int32_t cnt) override;
    void SetLock(bool locked) override;

    void Refresh();
    void SetItemIcon(proto::ItemCode code);
    void SetItemCount(std::int32_t n);
    void UseItem();
    void OpenUseItemPopup();

    proto::ItemCode ItemCode() const { return _itemCode; }
    void ItemCode(proto::ItemCode code) { SetItemIcon(code); }
    std::int32_t ItemCount() const { return _itemCount; }
    void ItemCount(std::int32_t n) { SetItemCount(n); }
    bool IsLocked() const { return _isLocked; }
    bool OnSale() const { return _onSale; }
    const proto::InReadyGameItemBaseData* ItemBaseData() const { return _itemBaseData ? &*_itemBaseData : nullptr; }
    const proto::InReadyGameItemBaseData* DiscountItemBaseData() const {
        return _discountItemBaseData ? &*_discountItemBaseData : nullptr;
    }
    proto::PropertyType PropertyType() const;
    std::int32_t Price() const;
    // Set when an item of the slot was used.
    bool IsUse() const { return _isUse.Value(); }
    engine::GameObject* SlotHighlightObj() const { return slotHighlightObj.Get(); }

protected:
    void Start() override;
    void OnDestroy() override { _watches.End(); }
    void OnCopied(const engine::CopyMap& map) override;

private:
    const proto::InReadyGameItemBaseData* PriceRecord() const;
    void RefreshDiscount(proto::ItemCode code);
    void SetButtonInteractable(bool interactable);
    PopupManager* Stack() const;
    // The installed services; until then silent ones with no hooks set.
    const Services& S() const;

    std::optional<Services> _services;
    engine::Ref<PuxGameField> _gameField;
    engine::Ref<engine::GameObject> slotHighlightObj;
    std::optional<proto::InReadyGameItemBaseData> _itemBaseData;
    std::optional<proto::InReadyGameItemBaseData> _discountItemBaseData;
    engine::ReactiveProperty<bool> _isUse{false};
    proto::ItemCode _itemCode = proto::ITEM_CODE_NONE;
    std::int32_t _itemCount = 0;
    bool _isLocked = false;
    bool _onSale = false;
    engine::Lifetime _watches;
};

}  // namespace tavor
