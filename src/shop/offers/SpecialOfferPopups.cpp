/*
 * Runs the offer popup, the popup listing an offer's contents and the popup of a received
 * character. The offer popup copies a template view, fills it and ticks its countdown, while the
 * view's buttons come back through listeners. The contents popup turns the items into sections of
 * rows, from which a recycling list then pulls its cells. Hooks are shared rather than held by
 * each popup, and the contents rows read their labels and item values through them too.
 */
#include "shop/offers/SpecialOfferPopups.h"

#include <string>
#include <utility>

#include "assets/text/NumberExtensions.h"
#include "characters/scout/reward/ScoutViewServices.h"
#include "engine/Engine.h"
#include "foundation/values/TextFormat.h"
#include "popups/rewards/RewardPopupLooks.h"
#include "shop/screens/ShopScreenServices.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

namespace {

// The static is created on first use, so the hooks can be set before any popup exists.
PopupEventSpecialOffers::Services& OfferPopupServicesInstance() {
    static PopupEventSpecialOffers::Services services;
    return services;
}

std::string PopupOfferText(std::string_view label) {
    const auto* s = BaseSpecialOfferView::GetServices();
    // With no view services installed, NoTexts stands in, so the rows can still be filled.
    const Texts& texts = s ? s->texts : NoTexts();
    return texts.Text(MS_FILE_TYPE::Popup_SpecailOffer, label);
}

std::string LocalizedCount(std::int32_t value) { return NumberExtensions::ToLocalizedString(value); }

}  // namespace

// ---- PopupEventSpecialOffers ----

void PopupEventSpecialOffers::SetServices(Services services) { OfferPopupServicesInstance() = std::move(services); }
const PopupEventSpecialOffers::Services& PopupEventSpecialOffers::GetServices() { return OfferPopupServicesInstance(); }

void PopupEventSpecialOffers::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    // The view is bound by reference so that the remap writes into the map's own entry and not
    // into a temporary.
    for (auto& [name, view] : popupTemplates) view = Remap(map, view);
    offerParent = Remap(map, offerParent);
}

void PopupEventSpecialOffers::OnDisable() {
    // The flag pairs each leave with a preceding OnShow: a popup disabled before it was shown, or
    // disabled twice, does not reset the shop location.
    if (!_located) return;
    _located = false;
    if (ShopScreenServices::Get().setShopLocation) ShopScreenServices::Get().setShopLocation(false);
}

void PopupEventSpecialOffers::OnShow(const PopupParam& param) {
    _located = true;
    if (ShopScreenServices::Get().setShopLocation) ShopScreenServices::Get().setShopLocation(true);
    if (const auto* args = ParamAs<Args>(param)) {
        specialOfferType = args->specialOfferType;
        SetData(args->data);
    }
    // The first tick comes a second after SetData has chosen the view. The task starts even when
    // no view was made.
    StartTask(Countdown());
}

// The loop has no end of its own. It reads targetOffer anew on each tick, so a missing view only
// skips that tick.
engine::Task PopupEventSpecialOffers::Countdown() {
    for (;;) {
        co_await engine::WaitForSeconds(1.0);
        if (SpecialOfferPopupView* view = targetOffer.Get()) view->UpdateExpiredTimer();
    }
}

void PopupEventSpecialOffers::SetData(const SpeicalOfferProductData& data) {
    // Kept because the exit and go-to-shop handlers take the sale they report from here.
    productData = data;
    auto chosen = popupTemplates.find(data.PopupImage);
    // The fallback serves only an image name that is not in the map. An entry that is found but is
    // null or has no SpecialOfferPopupView closes the popup instead.
    if (chosen == popupTemplates.end()) chosen = popupTemplates.find(kFallbackTemplate);
    engine::GameObject* source = chosen != popupTemplates.end() ? chosen->second : nullptr;
    if (!source || !source->GetComponent<SpecialOfferPopupView>()) {
        if (PopupManager* stack = PopupManager::Inst()) stack->ForceClose(PopupName());
        return;
    }
    engine::GameObject* copy = engine::Instantiate(*source, offerParent);
    copy->SetActive(true);
    auto* view = copy->GetComponent<SpecialOfferPopupView>();
    targetOffer = view;
    view->AddListenerGotoShop([this] { OnClickGotoShop(); });
    view->AddListenerClose([this] { OnExitButtonClicked(); });
    // The empty callback means this popup is not told of a purchase through SetData. Close and
    // go-to-shop reach it through the two listeners set above.
    view->SetData(BaseSpecialOfferView::EBannerType::Popup, data, {});
}

// Reports the sale closed and shuts this popup and the open shops before the diamond shop opens,
// so the new shop is not caught by closeAllShops. Unlike the exit, it does not call
// deleteSpecialOffers.
void PopupEventSpecialOffers::OnClickGotoShop() {
    const auto* view = BaseSpecialOfferView::GetServices();
    if (productData && view && view->setPopupClose) view->setPopupClose(productData->ProductId, productData->SaleRound);
    const Services& s = GetServices();
    if (PopupManager* stack = PopupManager::Inst()) stack->ForceClose(PopupName());
    if (ShopScreenServices::Get().closeAllShops) ShopScreenServices::Get().closeAllShops();
    if (!s.openDiamondShop) return;
    // Copied by value because the shop's result arrives after this popup was closed. The lambda
    // must hold neither this nor a pointer into the services.
    auto refresh = view ? view->refreshBadges : std::function<void()>();
    s.openDiamondShop([refresh](POPUP_RESULT_ID result) {
        if (result != POPUP_RESULT_ID::NONE && refresh) refresh();
    });
}

void PopupEventSpecialOffers::OnExitButtonClicked() {
    const auto* view = BaseSpecialOfferView::GetServices();
    if (productData && view && view->setPopupClose) view->setPopupClose(productData->ProductId, productData->SaleRound);
    // The sale is reported closed for every slot, but only an offer from a slot other than Icon is
    // deleted.
    if (specialOfferType != ESpecialOfferType::Icon && GetServices().deleteSpecialOffers) {
        GetServices().deleteSpecialOffers(specialOfferType);
    }
    Close(POPUP_RESULT_ID::EXIT);
}

// ---- Contents rows ----

void SpecialOfferDetailDevide::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    txtName = Remap(map, txtName);
}

void SpecialOfferDetailDevide::SetData(const std::string& label) {
    if (txtName) txtName->text = PopupOfferText(label);
}

void SpecialOfferDetailDiamondSlotView::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    Quantity = Remap(map, Quantity);
}

void SpecialOfferDetailDiamondSlotView::SetData(const proto::ShopItemData& item) {
    if (!Quantity) return;
    // The bonus is passed as a separate number and not added: 100 with a bonus of 20 fills the
    // format with 100 and 20, while a bonus of 0 shows just 100.
    Quantity->text = item.bonusquantity() < 1
                         ? LocalizedCount(item.quantity())
                         : FormatText(PopupOfferText("Bonus_ShopItem"), LocalizedCount(item.quantity()),
                                      LocalizedCount(item.bonusquantity()));
}

void SpecialOfferDetailBonusSlotView::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    icon = Remap(map, icon);
    txtName = Remap(map, txtName);
    txtDescription = Remap(map, txtDescription);
    line = Remap(map, line);
}

// Cells are recycled, so each call has to set the line, the icon and both texts again, or a row
// would keep parts of the item it showed before.
void SpecialOfferDetailBonusSlotView::SetData(const proto::ShopItemData& item, bool showLine) {
    SetObjectActive(line, showLine);
    if (txtDescription) txtDescription->gameObject().SetActive(true);
    if (icon) {
        proto::ItemData shown;
        shown.set_itemid(static_cast<proto::ItemCode>(item.itemid()));
        shown.set_itemtype(item.itemtype());
        shown.set_quantity(item.quantity() + item.bonusquantity());
        if (item.itemtype() == proto::ITEM_TYPE_CHARACTER) {
            icon->SetCharacterItem(&shown, GameItemIcon::EBackgroundType::Blue);
        } else {
            icon->SetItem(&shown, GameItemIcon::EBackgroundType::Blue);
        }
    }
    // Both start empty, so an item type that sets only one of them, or neither, clears the old
    // text of a reused cell.
    std::string name;
    std::string description;
    switch (item.itemtype()) {
        case proto::ITEM_TYPE_HEART:
            // A heart with an id is the unlimited kind. Its quantity is divided by 60 in whole
            // numbers, so 120 reads 2 and 90 reads 1.
            name = item.itemid() != 0 ? FormatText(PopupOfferText("ItemName_UnlimitedHeart"), item.quantity() / 60)
                                      : PopupOfferText("ItemName_Heart");
            description = PopupOfferText("ItemDetail_Heart");
            break;
        case proto::ITEM_TYPE_DIAMOND: name = PopupOfferText("ItemName_Diamond"); break;
        case proto::ITEM_TYPE_COIN: break;
        case proto::ITEM_TYPE_CHARACTER: {
            const auto* s = BaseSpecialOfferView::GetServices();
            const std::string label = reward_looks::CharacterNameLabel(item.itemid());
            const Texts& texts = s ? s->texts : NoTexts();
            // Character names come from the characters' glossary, while the other names here are
            // offer labels.
            name = texts.Text(MS_FILE_TYPE::Glossary_Characters, label);
            description = PopupOfferText("ItemDetail_Character");
            break;
        }
        default: {
            // The label is looked up as a game item whatever the item's own type, and it then
            // completes both the name key and the detail key.
            const std::string member = reward_looks::ItemNameLabel(proto::ITEM_TYPE_GAME_ITEM, item.itemid());
            const auto& value = PopupEventSpecialOffers::GetServices().readyItemValue;
            name = PopupOfferText("ItemName_" + member);
            // Without the readyItemValue hook the description is formatted with 0.
            description = FormatText(PopupOfferText("ItemDetail_" + member), value ? value(item.itemid()) : 0);
            break;
        }
    }
    if (txtName) txtName->text = name;
    if (txtDescription) txtDescription->text = description;
}

// ---- Contents popups ----

void SpecialOfferDetailPopup::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    txtTitle = Remap(map, txtTitle);
    devideTemplate = Remap(map, devideTemplate);
    diamondTemplate = Remap(map, diamondTemplate);
    bonusTemplate = Remap(map, bonusTemplate);
    scroller = Remap(map, scroller);
}

void SpecialOfferDetailPopup::OnAwake() {
    if (scroller) scroller->SetDelegate(this);
}

void SpecialOfferDetailPopup::OnDestroy() {
    // Withdraws only itself: a delegate that someone else has set on the list since then stays.
    if (scroller && scroller->Delegate() == this) scroller->SetDelegate(nullptr);
    PopupBase::OnDestroy();
}

// Takes the part between the first two underscores: "A_Value_1" and "A_Value" both give
// "DetailTitle_Value". A label without an underscore gives an empty key.
std::string SpecialOfferDetailPopup::GetTitleKey(const std::string& label) {
    const std::size_t first = label.find('_');
    if (first == std::string::npos) return {};
    const std::size_t second = label.find('_', first + 1);
    return "DetailTitle_" + label.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

void SpecialOfferDetailPopup::OnShow(const PopupParam& param) {
    const auto* args = ParamAs<Args>(param);
    if (txtTitle) txtTitle->text = PopupOfferText(GetTitleKey(args ? args->titleNameKey : std::string()));
    if (args) StartTask(LoadLater(args->list));
}

// The items are taken by value so that they live in the coroutine's own frame. The popup's
// arguments need not outlast the delay.
engine::Task SpecialOfferDetailPopup::LoadLater(std::vector<proto::ShopItemData> items) {
    co_await engine::WaitForSeconds(kLoadDelay);
    LoadDetailList(&items);
}

void SpecialOfferDetailPopup::LoadDetailList(const std::vector<proto::ShopItemData>* items) {
    if (!items) return;
    // Null returned above and left the rows alone, whereas an empty list clears them and still
    // reloads.
    itemList.clear();
    std::vector<proto::ShopItemData> diamonds;
    std::vector<proto::ShopItemData> others;
    // Splits the items into two groups and keeps their order within each, so diamonds come first
    // in the list wherever they stood in the offer.
    for (const auto& item : *items) (item.itemtype() == proto::ITEM_TYPE_DIAMOND ? diamonds : others).push_back(item);
    // An empty group gets no heading. Two diamonds and three other items make 3 + 4 = 7 rows. The
    // line flag is set on every item row but the last of its section.
    const auto section = [this](const char* title, ESlotType type, const std::vector<proto::ShopItemData>& rows) {
        if (rows.empty()) return;
        itemList.push_back({ESlotType::Devide, title, {}, false});
        for (std::size_t i = 0; i < rows.size(); ++i) itemList.push_back({type, {}, rows[i], i + 1 < rows.size()});
    };
    section("Detail_Category1", ESlotType::Diamond, diamonds);
    section("Detail_Category2", ESlotType::Bonus, others);
    if (scroller) {
        // The reload asks this delegate for counts, sizes and cells, so the rows must be complete
        // and the delegate set before it.
        scroller->SetDelegate(this);
        scroller->ReloadData();
    }
}

int SpecialOfferDetailPopup::GetNumberOfCells(RecyclingList&) { return static_cast<int>(itemList.size()); }

// The index is not checked. It must be below the count from GetNumberOfCells, so any change to
// itemList has to be followed by a reload.
float SpecialOfferDetailPopup::GetCellViewSize(RecyclingList&, int dataIndex) {
    switch (itemList[static_cast<std::size_t>(dataIndex)].eSlotType) {
        case ESlotType::Devide: return kDevideHeight;
        case ESlotType::Diamond: return kDiamondHeight;
        case ESlotType::Bonus: return kBonusHeight;
    }
    return kDevideHeight;
}

engine::GameObject* SpecialOfferDetailPopup::GetCellView(RecyclingList& list, int dataIndex, int) {
    const SlotData& row = itemList[static_cast<std::size_t>(dataIndex)];
    engine::GameObject* source = row.eSlotType == ESlotType::Devide    ? devideTemplate
                                 : row.eSlotType == ESlotType::Diamond ? diamondTemplate
                                                                       : bonusTemplate;
    if (!source) return nullptr;
    engine::GameObject* cell = list.GetCellView(*source);
    if (!cell) return nullptr;
    cell->SetName(FormatText("Cell{0}", dataIndex));
    // The component found on the cell decides which filler runs, so each template needs the
    // component that matches its row type.
    if (auto* devide = cell->GetComponent<SpecialOfferDetailDevide>()) devide->SetData(row.devideNameKey);
    if (auto* diamond = cell->GetComponent<SpecialOfferDetailDiamondSlotView>()) diamond->SetData(row.data);
    if (auto* bonus = cell->GetComponent<SpecialOfferDetailBonusSlotView>()) bonus->SetData(row.data, row.bShowLine);
    return cell;
}

// ---- PopupSpecialOfferPaidCharacter ----

void PopupSpecialOfferPaidCharacter::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    scoutResultCharacter = Remap(map, scoutResultCharacter);
}

void PopupSpecialOfferPaidCharacter::OnShow(const PopupParam& param) {
    if (const auto* args = ParamAs<Args>(param)) SetPaidCharacter(args->ReceivedCharacterData, args->IsNew);
}

void PopupSpecialOfferPaidCharacter::SetPaidCharacter(const proto::CharacterData& character, bool isNew) {
    if (scoutResultCharacter) scoutResultCharacter->gameObject().SetActive(true);
    // Held as a member so that the pointer passed to the view below stays valid after this method
    // returns. The next call overwrites it in place.
    _characterData = ReceivedCharacterRow(character, isNew);
    if (scoutResultCharacter) scoutResultCharacter->SetResultCharacter(&_characterData, isNew);
}

// The counterpart for plain items: it hides the character and hands the items to the shared scout
// hooks. They are tracked before the flush, so that the flush can include them.
void PopupSpecialOfferPaidCharacter::SetScoutResultItem(const std::vector<proto::ItemData>& items) {
    if (scoutResultCharacter) scoutResultCharacter->gameObject().SetActive(false);
    const ScoutViewServices& s = ScoutViewServices::Get();
    if (s.trackGetItems) s.trackGetItems(items, ScoutViewServices::ItemPlayMode::SINGLE);
    if (s.flush) s.flush();
}

}  // namespace tavor
