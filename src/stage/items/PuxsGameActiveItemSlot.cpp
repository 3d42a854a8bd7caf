/*
 * Drives one in-game item button from filling to tap. SetData stores the item code, the count and
 * a copy of the item's record, then asks for a sale record, which may arrive at once or later. The
 * price getters read whichever of the two records _onSale selects, and a tap uses them to open
 * either the item-use popup or the refusal box. The icon has to be set before the count, because
 * setting the icon builds a new, inactive highlight that SetItemCount then switches on.
 */
#include "stage/items/PuxsGameActiveItemSlot.h"

#include <string>

#include "app/play/GlobalPlayInfo.h"
#include "assets/sound/SoundKeys.h"
#include "assets/text/MsFileType.h"
#include "board/field/PuxGameField.h"
#include "engine/Engine.h"
#include "proto/rules/DiscountTable.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"

namespace tavor {

void PuxsGameActiveItemSlot::Services::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("playInfo", playInfo)
        .Need("activeItemIds", activeItemIds)
        .Need("isMissionAllClear", isMissionAllClear)
        .Need("openDiamondShop", openDiamondShop);
}

// Falls back to a static set of silent roles while nothing is installed, so callers need not test
// _services. The pointers and hooks in that set are empty, which is why each is still tested
// before use.
const PuxsGameActiveItemSlot::Services& PuxsGameActiveItemSlot::S() const {
    static const Services unset{.sounds = NoSounds(), .player = NoPlayerData(), .items = NoItems()};
    return _services ? *_services : unset;
}

PopupManager* PuxsGameActiveItemSlot::Stack() const {
    return S().stack ? S().stack : PopupManager::Inst();
}

// ---- Lifecycle ----

PuxsGameActiveItemSlot::PuxsGameActiveItemSlot(const PuxsGameActiveItemSlot& other)
    : engine::Component(other),
      PuxsPanelItemSlot(other),
      HookOwner(other),
      highlightTemplates(other.highlightTemplates),
      useItemButton(other.useItemButton),
      lockFrame(other.lockFrame),
      activeFrame(other.activeFrame),
      imgIcon(other.imgIcon),
      textItemCount(other.textItemCount),
      _services(other._services) {}

// After copying, the refs still name the source's objects, so each is passed through the copy map.
// slotHighlightObj is not among them because the copy constructor leaves it empty.
void PuxsGameActiveItemSlot::OnCopied(const engine::CopyMap& map) {
    for (auto& tmpl : highlightTemplates) tmpl = Remap(map, tmpl);
    useItemButton = Remap(map, useItemButton);
    lockFrame = Remap(map, lockFrame);
    activeFrame = Remap(map, activeFrame);
    imgIcon = Remap(map, imgIcon);
    textItemCount = Remap(map, textItemCount);
}

void PuxsGameActiveItemSlot::Start() {
    if (auto* button = useItemButton.Get()) {
        _watches.Add(button->onClick.Subscribe([this] {
            if (!_isLocked) OpenUseItemPopup();
        }));
    }
    // Each watch acts on its own changes only; the latest change wins.
    if (S().playInfo) {
        _watches.Add(S().playInfo->gameState.SubscribeChanges(
            [this](const GameState& state) { SetButtonInteractable(state == GameState::Play); }));
    }
    if (S().tutorial) {
        // The first notification is dropped, so subscribing does not change the button by itself.
        // The flag is shared because the lambda cannot modify a plain captured copy, and copies of
        // the lambda must see the same flag.
        auto first = std::make_shared<bool>(true);
        _watches.Add(S().tutorial->SubscribeOnTutorial([this, first](bool onTutorial) {
            if (*first) {
                *first = false;
                return;
            }
            SetButtonInteractable(!onTutorial);
        }));
    }
}

void PuxsGameActiveItemSlot::SetButtonInteractable(bool interactable) {
    if (auto* button = useItemButton.Get()) button->interactable = interactable;
}

// ---- Filling ----

void PuxsGameActiveItemSlot::Init(PuxGameField& gameField) {
    _gameField = &gameField;
    SetLock(true);
    // Clearing the code also makes a discount answer still under way for the old item fail the
    // code check in RefreshDiscount.
    SetItemIcon(proto::ITEM_CODE_NONE);
    SetItemCount(0);
    _itemBaseData.reset();
    _discountItemBaseData.reset();
    _isUse.SetValue(false);
}

void PuxsGameActiveItemSlot::SetItemIcon(proto::ItemCode code) {
    _itemCode = code;
    if (auto* old = slotHighlightObj.Get()) engine::Engine::Instance().Destroy(old);
    slotHighlightObj = nullptr;
    engine::Image* icon = imgIcon.Get();
    if (code != proto::ITEM_CODE_NONE && icon) {
        engine::Vector3 at{-1.41f, 2.8f, 0.0f};
        // Template 2 and the offset above serve every item without a case of its own. The index
        // stays within 0 to 3, the size of highlightTemplates.
        std::size_t effect = 2;
        switch (code) {
            case proto::ITEM_CODE_ONE_BLOCK_DEL: at = {8.0f, 1.1f, 0.0f}; effect = 0; break;
            case proto::ITEM_CODE_CAPSULE_DEL: at = {-0.82f, 2.8f, 0.0f}; effect = 1; break;
            case proto::ITEM_CODE_BOOMERANG: at = {0.0f, 0.0f, 0.0f}; effect = 3; break;
            default: break;
        }
        icon->gameObject().transform().localPosition = at;
        if (const engine::GameObject* tmpl = highlightTemplates[effect].Get()) {
            engine::GameObject* made = engine::Instantiate(*tmpl, &icon->gameObject().transform());
            made->transform().localPosition = {0.0f, 0.0f, 0.0f};
            made->transform().localScale = {1.0f, 1.0f, 1.0f};
            made->SetActive(false);
            slotHighlightObj = made;
        }
    }
    if (icon) icon->sprite = S().items.Icon(code);
    SetLock(code == proto::ITEM_CODE_NONE);
}

// A count below 1 shows "+" and turns the highlight off; 3 shows "3" and turns it on. Without a
// highlight object only the text changes.
void PuxsGameActiveItemSlot::SetItemCount(std::int32_t n) {
    _itemCount = n;
    if (auto* text = textItemCount.Get()) text->text = n < 1 ? "+" : std::to_string(n);
    if (auto* highlight = slotHighlightObj.Get()) highlight->SetActive(n > 0);
}

// The lock leaves the button's interactable flag alone, which belongs to the play-state and
// tutorial watches. Taps are stopped by the _isLocked test in the click handler.
void PuxsGameActiveItemSlot::SetLock(bool locked) {
    _isLocked = locked;
    if (auto* frame = lockFrame.Get()) frame->SetActive(locked);
    if (auto* frame = activeFrame.Get()) frame->SetActive(!locked);
}

void PuxsGameActiveItemSlot::SetData(proto::ItemCode code, std::int32_t cnt) {
    SetItemIcon(code);
    SetItemCount(cnt);
    // Cleared before the lookup, not after: the answer may come inside RefreshDiscount and set it
    // to true, and a later reset would lose the sale.
    _onSale = false;
    if (code == proto::ITEM_CODE_NONE) {
        _itemBaseData.reset();
        _discountItemBaseData.reset();
        return;
    }
    RefreshDiscount(code);
    const proto::InReadyGameItemBaseData* record = S().items.Row(code);
    if (record) {
        _itemBaseData = *record;
    } else {
        _itemBaseData.reset();
    }
}

void PuxsGameActiveItemSlot::RefreshDiscount(proto::ItemCode code) {
    const engine::Ref<PuxsGameActiveItemSlot> self(this);
    LookUpItemDiscount(S().discount ? &*S().discount : nullptr, [self, code](const DiscountTable* table) {
        PuxsGameActiveItemSlot* slot = self.Get();
        // An answer for an item the slot no longer shows changes nothing.
        if (!slot || slot->_itemCode != code) return;
        const proto::InReadyGameItemBaseData* found =
            table ? table->FindByItemId(static_cast<std::int32_t>(code)) : nullptr;
        if (found) {
            slot->_discountItemBaseData = *found;
        } else {
            slot->_discountItemBaseData.reset();
        }
        slot->_onSale = found != nullptr;
    });
}

// Refills the slot with the current quantity, but only if its item is in the played stage's list;
// otherwise the slot stays as it is. With ids 3 and 7 and a slot showing 7, the loop skips 3 and
// calls SetData for 7.
void PuxsGameActiveItemSlot::Refresh() {
    if (_itemCode == proto::ITEM_CODE_NONE || !S().playInfo || !S().activeItemIds) return;
    const MapInfo* map = S().playInfo->PuxMapData.get();
    if (!map) return;
    const auto ids = S().activeItemIds(map->id);
    if (!ids) return;
    for (std::int32_t id : *ids) {
        if (id != static_cast<std::int32_t>(_itemCode)) continue;
        const auto code = static_cast<proto::ItemCode>(id);
        SetData(code, S().items.Quantity(code));
        return;
    }
}

void PuxsGameActiveItemSlot::UseItem() {
    SetItemCount(_itemCount - 1);
    // Stays true through later SetData calls; Init sets it back to false.
    _isUse.SetValue(true);
}

// ---- Price ----

const proto::InReadyGameItemBaseData* PuxsGameActiveItemSlot::PriceRecord() const {
    return _onSale ? DiscountItemBaseData() : ItemBaseData();
}

proto::PropertyType PuxsGameActiveItemSlot::PropertyType() const {
    const proto::InReadyGameItemBaseData* record = PriceRecord();
    if (!record) return proto::PROPERTY_TYPE_NONE;
    return ChooseItemPrice(*record, S().player.Coins(), false).currency;
}

// The amount has to match PropertyType. For a record of 500 coins or 5 diamonds this gives 500
// while coins are chosen and 5 once the choice falls to diamonds. Without a record it is 0.
std::int32_t PuxsGameActiveItemSlot::Price() const {
    const proto::InReadyGameItemBaseData* record = PriceRecord();
    if (!record) return 0;
    return record->pricetype() == PropertyType() ? record->price() : record->rubyprice();
}

// ---- Tap ----

void PuxsGameActiveItemSlot::OpenUseItemPopup() {
    PuxGameField* field = _gameField.Get();
    if (!field || !S().playInfo) return;
    if (S().isMissionAllClear && S().isMissionAllClear()) return;
    if (S().playInfo->gameState.Value() != GameState::Play) return;
    PopupManager* stack = Stack();
    if (!stack) return;

    const proto::PropertyType currency = PropertyType();
    const auto balance = [this, currency] {
        return currency == proto::DIAMOND ? S().player.Diamonds() : S().player.Coins();
    };
    // Only a diamond price is refused here: with none owned, a price of 5 and 3 diamonds the box
    // opens. An owned item, or one priced in coins, goes on to the item-use popup.
    if (_itemCount < 1 && balance() < Price() && currency == proto::DIAMOND) {
        S().sounds.Effect(SOUND_COMMON::SFX_Button_Pay_Fail01);
        PopupMsgBox::Args args;
        args.TitleFile = MS_FILE_TYPE::Base_Common;
        args.Title = "Notice";
        args.MessageFile = MS_FILE_TYPE::Base_Error;
        args.Message = "NotEnoughDiamonds";
        args.Style = PopupMsgBox::Style::OkCancel;
        // The close callback holds its own copy of the shop hook and not the slot, so it still
        // works if the slot is gone when the box closes.
        stack->Open<PopupMsgBox>(
            std::move(args),
            [shop = S().openDiamondShop](PopupHandle& handle) {
                if (handle.ResultId() == POPUP_RESULT_ID::OK && shop) shop();
            },
            true, POPUP_DEPTH::DEFAULT);
        return;
    }
    stack->Open(ActiveItemScenePopupName, ActiveItemSceneArgs{_gameField, engine::Ref<PuxsGameActiveItemSlot>(this)},
                {}, false, POPUP_DEPTH::DEFAULT);
}

}  // namespace tavor
