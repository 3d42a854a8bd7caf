#pragma once
// One item slot of the stage-ready popup: a pre-game item with its icon,
// name, owned count and price, free (owned), on sale, locked (empty) or
// selected. It picks the currency (coins, or diamonds when the popup's
// working coins do not reach the coin price and a diamond price exists),
// takes the ready-item discount of a running event, and on a tap books the
// price against the popup's working balances (or takes one owned item) and
// keeps the play session's `equippedItem` list in step. Nothing is sent to
// the server here.
//
// The popup is reached through `StageReadySlotPopup`; without one (null)
// the refusal's shop offer goes to the top bar.
//
// Threading: main thread only. Subscriptions made by OnStart end with the
// slot; a discount answer that comes after the slot is gone is dropped.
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
#include "engine/animation/Math.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Lifetime.h"
#include "engine/tasks/Observable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/Items.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"
#include "stage/items/ItemSlotDiscount.h"
#include "ui/navigation/PropertyInfoBar.h"
#include "ui/widgets/Reddot.h"

namespace tavor {

class GlobalPlayInfo;
class PopupManager;

// What a slot uses of the stage-ready popup that owns it.
class StageReadySlotPopup {
public:
    virtual ~StageReadySlotPopup() = default;
    // The working balances: what is left after the selected items.
    virtual std::int32_t Coin() const = 0;
    virtual void Coin(std::int32_t value) = 0;
    virtual std::int32_t Diamond() const = 0;
    virtual void Diamond(std::int32_t value) = 0;
    virtual void OpenShop(ShopType shopType) = 0;
    virtual void UpdateItemDesc() = 0;
    // RefreshItemPrice on every slot of the popup.
    virtual void ResetItemPrice() = 0;
};

class PuxsGameItemSlot : public engine::Component, public HookOwner {
public:
    struct Services {
        // Roles first; the hooks start empty. Effect sounds, played once.
        Sounds& sounds;
        // The item's name (Scene_Game_Single).
        Texts& texts;
        // The item's icon.
        Items& items;
        // `equippedItem`.
        GlobalPlayInfo* playInfo = nullptr;
        // The diamond shop through the top bar (a slot without a popup).
        std::function<void()> openDiamondShop{};
        // Optional: the ready-item discount event (none: no sale).
        std::optional<ItemDiscountDoors> discount{};
        // Optional: the popup stack (the scene's singleton when unset).
        PopupManager* stack = nullptr;

        void DeclareRequired(RequiredHooks& hooks) const;
    };

    // ---- Template data ----
    engine::Ref<engine::Image> imgIcon;
    engine::Ref<engine::Image> imgSelectIcon;
    engine::Ref<engine::GameObject> objLockItem;
    engine::Ref<engine::Image> imgFrame;
    engine::Ref<engine::Image> imgSelect;
    std::array<engine::Color, 2> textNameColor{engine::Color::white(), engine::Color::white()};
    engine::Ref<engine::Text> textItemName;
    engine::Ref<engine::Text> textItemCount;
    engine::Ref<engine::Text> textItemPrice;
    engine::Ref<engine::Text> textItemFixedPrice;
    engine::Ref<engine::Text> textItemDiscountPrice;
    engine::Ref<engine::Button> btnItemSlot;
    engine::Ref<ReddotBase> saleReddot;
    engine::Ref<engine::GameObject> objFree;
    engine::Ref<engine::GameObject> objGoods;
    engine::Ref<engine::GameObject> objRuby;
    engine::Ref<engine::GameObject> objGold;

    // Not owned; null for a slot without a popup. Set by OnStart.
    StageReadySlotPopup* stageReady = nullptr;

    PuxsGameItemSlot() = default;
    // A copy (the popup makes its four slots from one) keeps the template
    // data and the services, not the state or the subscriptions.
    PuxsGameItemSlot(const PuxsGameItemSlot& other);

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    void ClearServices() { _services.reset(); }
    // The installed services, or null.
    const Services* GetServices() const { return _services ? &*_services : nullptr; }
    std::string HookOwnerName() const override { return "PuxsGameItemSlot"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _services); }

    void OnStart(StageReadySlotPopup* popup);
    // Null empties and locks the slot.
    void SetItemSlot(const proto::InReadyGameItemBaseData* itemData, std::int32_t count);
    void RefreshItemPrice();
    void Select_Item(bool isSelect, bool applyProperty, bool applyItemCnt, bool playClickSound);
    bool AvailableItem() const;
    // The button's tap.
    void OnClickSlot();

    bool IsSelect() const { return _isSelect; }
    bool IsFree() const { return _isFree.Value(); }
    std::int32_t ItemQuantity() const { return _itemQuantity.Value(); }
    proto::ItemCode ItemType() const;
    bool OnSale() const { return _onSale; }
    proto::PropertyType PropertyType() const;
    bool OnSubProperty() const;
    std::int32_t Price() const;
    proto::PropertyType SelectedProperty() const { return _selectedProperty; }
    std::int32_t PricePaid() const { return _pricePaid; }
    const proto::InReadyGameItemBaseData* ItemBaseData() const { return _itemBaseData ? &*_itemBaseData : nullptr; }
    const proto::InReadyGameItemBaseData* DiscountItemBaseData() const {
        return _discountItemBaseData ? &*_discountItemBaseData : nullptr;
    }
    // The button's target graphic: the frame, or the highlight while selected.
    engine::Image* TargetGraphic() const { return _targetGraphic.Get(); }

protected:
    void OnDestroy() override { _subscriptions.clear(); }
    void OnCopied(const engine::CopyMap& map) override;

private:
    const proto::InReadyGameItemBaseData* PriceRecord() const;
    std::int32_t WorkingCoins() const { return stageReady ? stageReady->Coin() : 0; }
    bool ButtonInteractable() const;
    void RefreshDiscountEvent();
    void TakeDiscount(const DiscountTable* table);
    void ShowSaleBadge(bool show);
    void ShowFreeState(bool isFree);
    void Refuse(bool playClickSound);
    void SetNameSelected(bool selected);
    void PlaySound(const std::string& keyText) const;
    PopupManager* Stack() const;

    // Empty until installed: the slot then shows no icon or name and plays nothing.
    std::optional<Services> _services;
    engine::ReactiveProperty<bool> _isFree{false};
    engine::ReactiveProperty<std::int32_t> _itemQuantity{0};
    std::optional<proto::InReadyGameItemBaseData> _itemBaseData;
    std::optional<proto::InReadyGameItemBaseData> _discountItemBaseData;
    engine::Ref<engine::Image> _targetGraphic;
    bool _isSelect = false;
    bool _onSale = false;
    proto::PropertyType _selectedProperty = proto::PROPERTY_TYPE_NONE;
    std::int32_t _pricePaid = 0;
    std::vector<engine::Subscription> _subscriptions;
};

}  // namespace tavor
