/*
 * Drives one item slot of the stage-ready popup: filling, pricing, and selecting with payment and
 * refund. SetItemSlot stores the item and asks for a sale record, TakeDiscount receives the
 * answer, and RefreshItemPrice redraws the price or the free mark. A click first updates the
 * equipped list and then goes through Select_Item, which takes a unit or the price from the
 * popup's balance and gives it back on deselecting. What was paid is remembered in
 * _selectedProperty and _pricePaid, because the currency can change along with the balance.
 * OnStart has to run before clicks, count changes or free-state changes have an effect.
 */
#include "stage/items/PuxsGameItemSlot.h"

#include <algorithm>
#include <utility>

#include "app/play/GlobalPlayInfo.h"
#include "assets/sound/SoundKeys.h"
#include "assets/text/MsFileType.h"
#include "assets/text/NumberExtensions.h"
#include "proto/messages/EnumNames.h"
#include "proto/rules/DiscountTable.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/util/UIUtilities.h"
#include "ui/widgets/render/TextEffects.h"

namespace tavor {

namespace {

void Show(engine::GameObject* object, bool show) {
    if (object) object->SetActive(show);
}
template <class T>
void Show(const engine::Ref<T>& ref, bool show) {
    if (T* t = ref.Get()) t->gameObject().SetActive(show);
}
// For refs to game objects this overload wins over the template, so the object itself is switched
// and not the owner of a component.
void Show(const engine::Ref<engine::GameObject>& ref, bool show) { Show(ref.Get(), show); }

void Write(const engine::Ref<engine::Text>& text, std::int32_t value) {
    if (engine::Text* t = text.Get()) t->text = NumberExtensions::ToLocalizedString(static_cast<int>(value));
}

// The shown price of a record: its diamond price when the slot's currency
// is not the record's own and it has one, else its price.
std::int32_t ShownPrice(const proto::InReadyGameItemBaseData& record, proto::PropertyType currency) {
    // For a record of 500 coins and 5 diamonds, COIN shows 500 and DIAMOND shows 5. If its diamond
    // price is 0, both show 500.
    return currency != record.pricetype() && record.rubyprice() != 0 ? record.rubyprice() : record.price();
}

}  // namespace

void PuxsGameItemSlot::Services::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("playInfo", playInfo)
        .Need("openDiamondShop", openDiamondShop);
}

PopupManager* PuxsGameItemSlot::Stack() const {
    return _services && _services->stack ? _services->stack : PopupManager::Inst();
}

void PuxsGameItemSlot::PlaySound(const std::string& keyText) const {
    if (_services) _services->sounds.Effect(keyText);
}

// The item, the selection, the popup and the subscriptions are not carried over, so a copy needs
// its own OnStart and SetItemSlot.
PuxsGameItemSlot::PuxsGameItemSlot(const PuxsGameItemSlot& other)
    : engine::Component(other),
      HookOwner(other),
      imgIcon(other.imgIcon),
      imgSelectIcon(other.imgSelectIcon),
      objLockItem(other.objLockItem),
      imgFrame(other.imgFrame),
      imgSelect(other.imgSelect),
      textNameColor(other.textNameColor),
      textItemName(other.textItemName),
      textItemCount(other.textItemCount),
      textItemPrice(other.textItemPrice),
      textItemFixedPrice(other.textItemFixedPrice),
      textItemDiscountPrice(other.textItemDiscountPrice),
      btnItemSlot(other.btnItemSlot),
      saleReddot(other.saleReddot),
      objFree(other.objFree),
      objGoods(other.objGoods),
      objRuby(other.objRuby),
      objGold(other.objGold),
      _services(other._services) {}

// Points the copied refs at the copy's own objects, or the copy would go on drawing into the
// source's. textNameColor holds plain values and needs no remapping.
void PuxsGameItemSlot::OnCopied(const engine::CopyMap& map) {
    imgIcon = Remap(map, imgIcon);
    imgSelectIcon = Remap(map, imgSelectIcon);
    objLockItem = Remap(map, objLockItem);
    imgFrame = Remap(map, imgFrame);
    imgSelect = Remap(map, imgSelect);
    textItemName = Remap(map, textItemName);
    textItemCount = Remap(map, textItemCount);
    textItemPrice = Remap(map, textItemPrice);
    textItemFixedPrice = Remap(map, textItemFixedPrice);
    textItemDiscountPrice = Remap(map, textItemDiscountPrice);
    btnItemSlot = Remap(map, btnItemSlot);
    saleReddot = Remap(map, saleReddot);
    objFree = Remap(map, objFree);
    objGoods = Remap(map, objGoods);
    objRuby = Remap(map, objRuby);
    objGold = Remap(map, objGold);
}

// ---- Start ----

void PuxsGameItemSlot::OnStart(StageReadySlotPopup* popup) {
    stageReady = popup;
    // A second start replaces the first one's subscriptions.
    _subscriptions.clear();
    if (engine::Button* button = btnItemSlot.Get()) _subscriptions.push_back(button->onClick.Subscribe([this] { OnClickSlot(); }));
    // The count text is written from this watch, so code that changes the quantity only has to set
    // _itemQuantity.
    _subscriptions.push_back(_itemQuantity.SubscribeChanges([this](const std::int32_t& n) { Write(textItemCount, n); }));
    _subscriptions.push_back(_isFree.SubscribeChanges([this](const bool& isFree) { ShowFreeState(isFree); }));
    if (ReddotBase* dot = saleReddot.Get()) {
        // The dot's visibility is read before tagging and put back afterwards, so a second start
        // does not alter what is shown.
        const bool shown = dot->gameObject().activeSelf();
        dot->SetTag(ReddotBase::TAG_TYPE::Sale);
        dot->SetActive(shown);
    }
}

// ---- Price ----

const proto::InReadyGameItemBaseData* PuxsGameItemSlot::PriceRecord() const {
    return _onSale ? DiscountItemBaseData() : ItemBaseData();
}

proto::PropertyType PuxsGameItemSlot::PropertyType() const {
    const proto::InReadyGameItemBaseData* record = PriceRecord();
    if (!record) return proto::PROPERTY_TYPE_NONE;
    return ChooseItemPrice(*record, WorkingCoins(), false).currency;
}

// True when an item priced in coins would currently be paid for in diamonds.
bool PuxsGameItemSlot::OnSubProperty() const {
    const proto::InReadyGameItemBaseData* record = PriceRecord();
    return record && record->pricetype() == proto::COIN && PropertyType() == proto::DIAMOND;
}

std::int32_t PuxsGameItemSlot::Price() const {
    const proto::InReadyGameItemBaseData* record = PriceRecord();
    if (!record) return 0;
    return record->pricetype() == PropertyType() ? record->price() : record->rubyprice();
}

proto::ItemCode PuxsGameItemSlot::ItemType() const {
    const proto::InReadyGameItemBaseData* record = PriceRecord();
    return record ? ItemInfo::ConvertToItemCode(record->itemid()) : proto::ITEM_CODE_NONE;
}

// A selected slot is judged by the currency and price it was paid with, an unselected one by the
// present price. At a price of 500 coins, a balance of 700 passes and 300 does not. Without a
// popup there is no balance to test, so only free items are available.
bool PuxsGameItemSlot::AvailableItem() const {
    if (IsFree()) return true;
    const proto::PropertyType currency = _isSelect ? _selectedProperty : PropertyType();
    const std::int32_t price = _isSelect ? _pricePaid : Price();
    if (currency == proto::DIAMOND) return stageReady && stageReady->Diamond() >= price;
    if (currency == proto::COIN) return stageReady && stageReady->Coin() >= price;
    return false;
}

// Without a button, holding an item stands in for being interactable.
bool PuxsGameItemSlot::ButtonInteractable() const {
    const engine::Button* button = btnItemSlot.Get();
    return button ? button->interactable : _itemBaseData.has_value();
}

void PuxsGameItemSlot::RefreshItemPrice() {
    // A selected slot is skipped because Select_Item has hidden its price objects and a redraw
    // would bring them back. _isFree also keeps its value that way while the slot is selected.
    if (!ButtonInteractable() || !_itemBaseData || (_onSale && !_discountItemBaseData) || _isSelect) return;
    const proto::PropertyType currency = PropertyType();
    // Both prices are written in the one currency chosen from the active record. With 500 coins or
    // 5 diamonds regular and 300 or 3 on sale, the texts read 500 and 300 for coins, 5 and 3 for
    // diamonds.
    const std::int32_t regular = ShownPrice(*_itemBaseData, currency);
    Write(textItemPrice, regular);
    Write(textItemFixedPrice, regular);
    if (_onSale) Write(textItemDiscountPrice, ShownPrice(*_discountItemBaseData, currency));
    Show(textItemPrice, !_onSale);
    Show(textItemFixedPrice, _onSale);
    Show(textItemDiscountPrice, _onSale);
    // An owned unit makes the slot free whatever the price. The objects are set here as well as by
    // the _isFree watch, because SetItemSlot hides them without changing _isFree, so there may be
    // no change to report.
    if (_itemQuantity.Value() < 1) {
        _isFree.SetValue(false);
        Show(objGoods, true);
        Show(objGold, currency == proto::COIN);
        Show(objRuby, currency != proto::COIN);
    } else {
        _isFree.SetValue(true);
        ShowSaleBadge(false);
        Show(objFree, true);
        Show(objGoods, false);
        Show(objGold, false);
        Show(objRuby, false);
    }
}

// Runs when _isFree changes. The sale badge shows only while the item has to be paid for, and a
// currency of neither coins nor diamonds hides both currency marks.
void PuxsGameItemSlot::ShowFreeState(bool isFree) {
    const proto::PropertyType currency = PropertyType();
    Show(objFree, isFree);
    ShowSaleBadge(_onSale && !isFree);
    Show(objRuby, !isFree && currency == proto::DIAMOND);
    Show(objGold, !isFree && currency == proto::COIN);
}

void PuxsGameItemSlot::ShowSaleBadge(bool show) {
    if (ReddotBase* dot = saleReddot.Get()) dot->SetActive(show);
}

// ---- Filling ----

void PuxsGameItemSlot::SetItemSlot(const proto::InReadyGameItemBaseData* itemData, std::int32_t count) {
    ShowSaleBadge(false);
    Show(objFree, false);
    Show(objGoods, false);
    Show(objRuby, false);
    Show(objGold, false);
    Show(imgIcon, false);
    Show(imgSelect, false);
    Show(objLockItem, false);
    Show(textItemName, false);
    // Switched back on first, since an earlier empty fill may have disabled it and
    // RefreshItemPrice does nothing while the button is not interactable.
    if (engine::Button* button = btnItemSlot.Get()) button->interactable = true;
    if (itemData) {
        _itemBaseData = *itemData;
    } else {
        _itemBaseData.reset();
    }
    // The old sale is dropped before the lookup below, which may answer before it returns.
    _discountItemBaseData.reset();
    _onSale = false;
    _targetGraphic = imgFrame;

    if (!itemData) {
        if (engine::Button* button = btnItemSlot.Get()) button->interactable = false;
        Show(objLockItem, true);
        return;
    }
    RefreshDiscountEvent();
    ShowSaleBadge(_onSale);
    _itemQuantity.SetValue(count);
    _isSelect = false;
    Show(imgSelect, false);
    const auto code = static_cast<proto::ItemCode>(itemData->itemid());
    if (engine::Image* icon = imgIcon.Get()) {
        if (_services) icon->sprite = _services->items.Icon(code);
        icon->gameObject().SetActive(true);
    }
    if (engine::Text* name = textItemName.Get()) {
        if (_services) name->text = _services->texts.Text(MS_FILE_TYPE::Scene_Game_Single, "Single_Item_" + EnumName(code));
        name->gameObject().SetActive(true);
        SetNameSelected(false);
    }
    // Needed even if TakeDiscount has already redrawn: that answer can come before the new count
    // is set and the selection cleared. This pass also hides the sale badge again for an owned
    // item.
    RefreshItemPrice();
}

void PuxsGameItemSlot::RefreshDiscountEvent() {
    const engine::Ref<PuxsGameItemSlot> self(this);
    const ItemDiscountDoors* doors = _services && _services->discount ? &*_services->discount : nullptr;
    // The callback holds a ref and not this, so an answer that comes after the slot is gone is
    // dropped. Without discount doors the answer is an immediate null, which means no sale.
    LookUpItemDiscount(doors, [self](const DiscountTable* table) {
        if (PuxsGameItemSlot* slot = self.Get()) slot->TakeDiscount(table);
    });
}

void PuxsGameItemSlot::TakeDiscount(const DiscountTable* table) {
    // An answer that comes after the slot was emptied changes nothing.
    if (!_itemBaseData) return;
    // Looks up the item held now, not the one held when the request went out, so a late answer
    // still fits a slot that has been refilled. A null table or an unlisted item ends the sale.
    const proto::InReadyGameItemBaseData* found = table ? table->FindByItemId(_itemBaseData->itemid()) : nullptr;
    if (found) {
        _discountItemBaseData = *found;
    } else {
        _discountItemBaseData.reset();
    }
    _onSale = found != nullptr;
    ShowSaleBadge(_onSale);
    // Comes after the badge call because it hides the badge again when the item is owned.
    RefreshItemPrice();
}

// ---- Selecting ----

void PuxsGameItemSlot::SetNameSelected(bool selected) {
    engine::Text* name = textItemName.Get();
    if (!name) return;
    // Index 1 is the selected colour and 0 the normal one; the shadows are on only while
    // unselected.
    name->color = textNameColor[selected ? 1 : 0];
    for (Shadow* effect : name->gameObject().GetComponents<Shadow>()) effect->SetEnabled(!selected);
}

// Leaves the selection and the balance untouched. A diamond price offers the shop on OK; otherwise
// the box has a single button and no close callback.
void PuxsGameItemSlot::Refuse(bool playClickSound) {
    if (playClickSound) PlaySound(SoundKeyText(SOUND_COMMON::SFX_Button_Pay_Fail01));
    PopupManager* stack = Stack();
    if (!stack) return;
    PopupMsgBox::Args args;
    args.TitleFile = MS_FILE_TYPE::Base_Common;
    args.Title = "Notice";
    args.MessageFile = MS_FILE_TYPE::Base_Error;
    PopupManager::CloseCallback onClose;
    if (PropertyType() == proto::DIAMOND) {
        args.Message = "NotEnoughDiamonds";
        args.Style = PopupMsgBox::Style::OkCancel;
        const engine::Ref<PuxsGameItemSlot> self(this);
        std::function<void()> shop = _services ? _services->openDiamondShop : std::function<void()>();
        onClose = [self, bar = std::move(shop)](PopupHandle& handle) {
            if (handle.ResultId() != POPUP_RESULT_ID::OK) return;
            const PuxsGameItemSlot* slot = self.Get();
            // The popup's own shop is preferred; the service hook, copied beforehand, is used when
            // the slot or its popup is gone by the time the box closes.
            if (slot && slot->stageReady) {
                slot->stageReady->OpenShop(ShopType::Diamond);
            } else if (bar) {
                bar();
            }
        };
    } else {
        args.Message = "NotEnoughCoins";
        args.Style = PopupMsgBox::Style::Ok;
    }
    stack->Open<PopupMsgBox>(std::move(args), std::move(onClose), true, POPUP_DEPTH::DEFAULT);
}

// The old _isSelect is compared with the new state before anything is taken or returned, so
// selecting twice does not charge twice. With applyProperty or applyItemCnt false, the look
// changes but the balance or the count does not.
void PuxsGameItemSlot::Select_Item(bool isSelect, bool applyProperty, bool applyItemCnt, bool playClickSound) {
    if (!_itemBaseData) return;
    if (isSelect && !AvailableItem()) {
        Refuse(playClickSound);
        return;
    }
    if (playClickSound) PlaySound(SoundKeyText(SOUND_COMMON::Click_2));
    if (isSelect) {
        Show(imgSelect, true);
        Show(objFree, false);
        Show(objGoods, false);
        Show(objRuby, false);
        Show(objGold, false);
        _targetGraphic = imgSelect;
        if (IsFree()) {
            // Taking the last unit, 1 to 0, does not end the free state while the slot is
            // selected, so deselecting comes back through the free branch and restores the 1.
            if (!_isSelect && applyItemCnt) _itemQuantity.SetValue(_itemQuantity.Value() - 1);
            _selectedProperty = proto::PROPERTY_TYPE_NONE;
            _pricePaid = 0;
        } else if (!_isSelect && applyProperty) {
            // Currency and price are recorded before the deduction, since paying may change what
            // PropertyType and Price return. With 700 coins and a price of 500 the balance drops
            // to 200, and deselecting adds the stored 500 back.
            _selectedProperty = PropertyType();
            _pricePaid = Price();
            if (stageReady) {
                if (_selectedProperty == proto::DIAMOND) {
                    stageReady->Diamond(stageReady->Diamond() - _pricePaid);
                } else {
                    stageReady->Coin(stageReady->Coin() - _pricePaid);
                }
            }
        }
    } else {
        Show(imgSelect, false);
        _targetGraphic = imgFrame;
        if (IsFree()) {
            if (_isSelect && applyItemCnt) _itemQuantity.SetValue(_itemQuantity.Value() + 1);
            Show(objFree, true);
        } else {
            if (_isSelect && applyProperty && stageReady) {
                if (_selectedProperty == proto::DIAMOND) {
                    stageReady->Diamond(stageReady->Diamond() + _pricePaid);
                } else {
                    stageReady->Coin(stageReady->Coin() + _pricePaid);
                }
            }
            // Asked for after the refund, because the choice of currency depends on the coins at
            // hand.
            const proto::PropertyType currency = PropertyType();
            Show(objGoods, true);
            Show(objRuby, currency == proto::DIAMOND);
            Show(objGold, currency == proto::COIN);
        }
    }
    // Set before the popup is told, so that a RefreshItemPrice on this slot during those calls
    // already sees the new selection.
    _isSelect = isSelect;
    SetNameSelected(isSelect);
    if (stageReady) {
        stageReady->UpdateItemDesc();
        stageReady->ResetItemPrice();
    }
}

void PuxsGameItemSlot::OnClickSlot() {
    const engine::GameObject* lock = objLockItem.Get();
    if ((lock && lock->activeSelf()) || !_itemBaseData) return;
    const auto code = static_cast<proto::ItemCode>(_itemBaseData->itemid());
    // The equipped list is updated before Select_Item, so a new entry holds the currency, price
    // and free state from before payment. Deselecting or being unable to pay removes the entry,
    // and an item already listed is not added twice.
    if (_services && _services->playInfo) {
        auto& equipped = _services->playInfo->equippedItem;
        const auto entry = std::find_if(equipped.begin(), equipped.end(),
                                        [code](const GlobalPlayInfo::ItemData& item) { return item.itemCode == code; });
        if (_isSelect || !AvailableItem()) {
            if (entry != equipped.end()) equipped.erase(entry);
        } else if (entry == equipped.end()) {
            equipped.push_back(GlobalPlayInfo::ItemData{code, PropertyType(), Price(), IsFree()});
        }
    }
    // Also reached when the item is unaffordable; Select_Item then repeats the check and shows the
    // refusal.
    Select_Item(!_isSelect, true, true, true);
}

}  // namespace tavor
