/*
 * Works from two lists: the offer records taken in by SetData, and the row views built from those
 * that pass Shown. A coroutine instantiates the rows across frames, so the row list lags behind
 * the records until it ends. Each row reports its purchase back through a callback, which counts
 * it in the records and may start the coroutine again. Height, fold state and list button are
 * derived from the row list, so code that changes that list must refresh them afterwards.
 */
#include "shop/offers/SpecialOfferShop.h"

#include <algorithm>
#include <utility>

#include "engine/Engine.h"
#include "foundation/ServicesSlot.h"

namespace tavor {

namespace {

ServicesSlot<SpecialOfferShop::Services>& OfferShopServicesSlot() {
    static ServicesSlot<SpecialOfferShop::Services> slot;
    return slot;
}

}  // namespace

void SpecialOfferShop::Services::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("existProduct", existProduct)
        .Need("isSavedPurchaseItem", isSavedPurchaseItem)
        .Need("loadTemplate", loadTemplate)
        .Need("purchasePhase", purchasePhase)
        .Need("deleteSpecialOffers", deleteSpecialOffers);
}

void SpecialOfferShop::SetServices(Services services) { OfferShopServicesSlot().Install(std::move(services)); }
void SpecialOfferShop::ClearServices() { OfferShopServicesSlot().Clear(); }
const SpecialOfferShop::Services* SpecialOfferShop::GetServices() { return OfferShopServicesSlot().Get(); }

void SpecialOfferShop::DeclareRequired(RequiredHooks& hooks) const {
    OfferShopServicesSlot().DeclareRequired(hooks, "services");
}

// Copies only the widget references, which name the original's widgets until OnCopied remaps them.
// Records, rows, completion callback and building handle start empty; a copied handle would let
// the copy's StopBuilding end the original's task.
SpecialOfferShop::SpecialOfferShop(const SpecialOfferShop& other)
    : MonoBehaviourUI(other),
      HookOwner(other),
      emptyTemplate(other.emptyTemplate),
      btnOpen(other.btnOpen),
      txtOpenState(other.txtOpenState),
      imgArrow(other.imgArrow),
      itemParent(other.itemParent),
      rootTransform(other.rootTransform) {}

void SpecialOfferShop::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    emptyTemplate = Remap(map, emptyTemplate);
    btnOpen = Remap(map, btnOpen);
    txtOpenState = Remap(map, txtOpenState);
    imgArrow = Remap(map, imgArrow);
    itemParent = Remap(map, itemParent);
    rootTransform = Remap(map, rootTransform);
}

void SpecialOfferShop::Awake() {
    if (btnOpen) btnOpen->onClick.Subscribe([this] { OnClickOpen(); }).AddTo(lifetime());
}

void SpecialOfferShop::OnDestroy() {
    // The task is not tied to the panel's object, so left running it would go on using members of
    // a destroyed panel.
    StopBuilding();
    MonoBehaviourUI::OnDestroy();
}

bool SpecialOfferShop::IsBuilding() const {
    return _building.valid() && engine::Engine::Instance().tasks().IsRunning(_building);
}

// The flag pairs Show with Hide: a building stopped halfway still gets its Hide, and one that has
// already hidden the indicator does not get a second.
void SpecialOfferShop::StopBuilding() {
    if (_building.valid()) engine::Engine::Instance().tasks().Stop(_building);
    _building = {};
    if (_indicatorShown) {
        _indicatorShown = false;
        if (const Services* s = GetServices()) s->indicator.Hide();
    }
}

// The spot-diamond pack is checked against the store here, the other products only later in Shown.
// A filled record list can therefore still end with no rows, and the building then shows the empty
// panel itself.
void SpecialOfferShop::SetData(const proto::SpecialOfferShopData* offerShop, const proto::SpotDiamondData* spotDiamond,
                               bool unfolded) {
    const Services* s = GetServices();
    cachedSpeicalOfferList.clear();
    if (spotDiamond && s && s->existProduct && s->existProduct(spotDiamond->productid())) {
        cachedSpeicalOfferList.emplace_back(*spotDiamond);
    }
    if (offerShop) {
        for (const auto& product : offerShop->products()) cachedSpeicalOfferList.emplace_back(product);
    }
    if (cachedSpeicalOfferList.empty()) {
        CreateEmptySpecialOffer();
        if (onLoadingCompleted) onLoadingCompleted();
    } else {
        CreateSpecialOffers(cachedSpeicalOfferList, true);
        // Stores the fold state for the building to apply when it ends, since rows not yet made
        // cannot be folded here.
        OnClickExpansionSlot(unfolded);
    }
    bOpenShopList = unfolded;
    RefreshStatus();
}

// An AvailableCount of 0 or less means no limit. With a limit of 3, purchase counts 0 to 2 show
// the offer and 3 hides it; a saved purchase of the same sale round hides it whatever the counts
// say. Without an existProduct hook nothing is shown.
bool SpecialOfferShop::Shown(const SpeicalOfferProductData& record) const {
    const Services* s = GetServices();
    if (!s || !s->existProduct || !s->existProduct(record.ProductId)) return false;
    if (s->isSavedPurchaseItem && s->isSavedPurchaseItem(record.ProductId, record.SaleRound)) return false;
    return record.AvailableCount <= 0 || record.PurchasedCount < record.AvailableCount;
}

void SpecialOfferShop::ClearRows() {
    createdList.clear();
    if (!itemParent) return;
    // Goes by the parent's children rather than createdList, so the empty panel, which is not in
    // that list, goes too. The loop walks a copy because destroying may change the child list.
    for (engine::Transform* child : std::vector(itemParent->children())) engine::Destroy(&child->gameObject());
}

void SpecialOfferShop::CreateSpecialOffers(std::vector<SpeicalOfferProductData> records, bool firstLoading) {
    // A building still running would add its rows to the new ones. Owned by
    // the handle, not the panel: folding toggles the panel's object, which
    // stops the tasks the panel owns.
    StopBuilding();
    ClearRows();
    _building = engine::Engine::Instance().tasks().Start(CoCreateSpecialOffers(std::move(records), firstLoading), &_building);
}

// Takes the records by value: the copy lives in the coroutine, so a change to
// cachedSpeicalOfferList between frames cannot upset the loop. A record without a usable template
// is skipped and the rest still build.
engine::Task SpecialOfferShop::CoCreateSpecialOffers(std::vector<SpeicalOfferProductData> records, bool firstLoading) {
    // The services are read again after every wait: they may be cleared meanwhile.
    _indicatorShown = true;
    if (const Services* s = GetServices()) s->indicator.Show(INDICATOR_TYPE::MINI);
    for (const SpeicalOfferProductData& record : records) {
        if (!Shown(record)) continue;
        const std::string asset = record.SpecialOfferType == proto::SPECIAL_OFFER_TYPE_SPOT_DIAMOND
                                      ? std::string(kSpotDiamondTemplate)
                                      : record.BannerImage;
        const Services* s = GetServices();
        TemplatePoll poll = s && s->loadTemplate ? s->loadTemplate(asset) : TemplatePoll();
        if (!poll) continue;
        std::optional<engine::GameObject*> loaded;
        while (!(loaded = poll())) co_await engine::NextFrame();
        // The parent is tested after the wait, as it may have gone while the template loaded.
        if (*loaded == nullptr || !itemParent) continue;
        engine::GameObject* row = engine::Instantiate(**loaded, itemParent.Get());
        row->SetActive(true);
        auto* view = row->GetComponent<BaseSpecialOfferView>();
        if (view == nullptr) {
            // A row without the view cannot enter createdList, so expiry and folding would never
            // reach it.
            engine::Destroy(row);
            continue;
        }
        view->SetData(BaseSpecialOfferView::EBannerType::Banner, record,
                      [ref = engine::Ref<SpecialOfferShop>(this)](const std::string& sku, std::int32_t round) {
                          if (ref) ref->OnPurchasedSpeicalOffer(sku, round);
                      });
        createdList.emplace_back(view);
    }
    if (createdList.empty()) {
        CreateEmptySpecialOffer();
    } else {
        // Reads the member rather than a value from the start, since the player may have folded
        // the list while templates loaded.
        ApplyFold(bLastExpansionSlot);
    }
    RefreshStatus();
    // Cleared before the wait below, so a StopBuilding during it does not hide the indicator
    // again.
    _indicatorShown = false;
    if (const Services* s = GetServices()) s->indicator.Hide();
    co_await engine::WaitForSeconds(0.1);
    if (firstLoading && onLoadingCompleted) onLoadingCompleted();
}

void SpecialOfferShop::CreateEmptySpecialOffer() {
    ClearRows();
    if (emptyTemplate && itemParent) {
        engine::GameObject* empty = engine::Instantiate(*emptyTemplate, itemParent.Get());
        empty->SetActive(true);
    }
    SetHeight(kEmptyHeight);
}

void SpecialOfferShop::OnClickOpen() {
    if (const Services* s = GetServices()) s->sounds.Effect("SOUND_COMMON", "Click_Stage_Multi_Tap");
    bOpenShopList = !bOpenShopList;
    OnClickExpansionSlot(bOpenShopList);
    RefreshStatus();
}

void SpecialOfferShop::OnClickExpansionSlot(bool unfolded) {
    bLastExpansionSlot = unfolded;
    ApplyFold(unfolded);
    gameObject().SetActive(false);
    gameObject().SetActive(true);
}

void SpecialOfferShop::ApplyFold(bool unfolded) {
    for (std::size_t i = 1; i < createdList.size(); ++i) {
        if (createdList[i]) SetObjectActive(&createdList[i]->gameObject(), unfolded);
    }
    SetHeight(CalculateHeight(unfolded));
}

// Three unfolded rows give 3 * 280 + 60 = 900; folded gives 340, the same as one row plus the
// extra height.
float SpecialOfferShop::CalculateHeight(bool unfolded) const {
    if (createdList.empty()) return kEmptyHeight;
    if (unfolded) return static_cast<float>(createdList.size()) * kRowHeight + kExtraHeight;
    return kFoldedHeight;
}

void SpecialOfferShop::SetHeight(float height) {
    if (rootTransform) rootTransform->sizeDelta.y = height;
}

void SpecialOfferShop::RefreshStatus() {
    if (btnOpen) SetObjectActive(&btnOpen->gameObject(), createdList.size() > 1);
    if (imgArrow) imgArrow->transform().localEulerAngles.z = bOpenShopList ? 0.0f : 180.0f;
    const Services* s = GetServices();
    if (txtOpenState && s) {
        txtOpenState->text = s->texts.Text(
            MS_FILE_TYPE::Popup_Shop, bOpenShopList ? "SpecialOffer_List_Close_Btn" : "SpecialOffer_List_Open_Btn");
    }
}

void SpecialOfferShop::UpdateExpiredTimers() {
    const Services* s = GetServices();
    if (createdList.empty()) return;
    if (s && s->purchasePhase && s->purchasePhase() != EPurchasePhase::None) return;
    for (auto& row : createdList) {
        if (row) row->UpdateExpiredTimer();
    }
    bool removed = false;
    // Runs from the back so that an erase does not shift rows still to be checked. Rows whose
    // object is already gone are dropped as well.
    for (std::size_t i = createdList.size(); i-- > 0;) {
        BaseSpecialOfferView* row = createdList[i].Get();
        if (row && !row->IsExpiredTimer()) continue;
        if (row) engine::Destroy(&row->gameObject());
        createdList.erase(createdList.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
    }
    if (removed) {
        if (createdList.empty()) {
            CreateEmptySpecialOffer();
        } else {
            // In a folded list the new first row was hidden and must be switched on. Counting
            // active rows then fits both states: three folded rows that lose their first leave one
            // active, 1 * 280 + 60 = 340.
            SetObjectActive(&createdList.front()->gameObject(), true);
            int active = 0;
            for (const auto& row : createdList) active += row && row->gameObject().activeSelf() ? 1 : 0;
            SetHeight(static_cast<float>(active) * kRowHeight + kExtraHeight);
        }
    }
    RefreshStatus();
}

// With a limit of 3, the second purchase only raises the count to 2 and returns; the third drops
// the record, rebuilds the rows and clears the store slot. With a limit of 0 the record stays, yet
// each purchase passes the second test and rebuilds.
void SpecialOfferShop::OnPurchasedSpeicalOffer(const std::string& productId, std::int32_t saleRound) {
    const Services* s = GetServices();
    auto it = std::find_if(cachedSpeicalOfferList.begin(), cachedSpeicalOfferList.end(),
                           [&](const SpeicalOfferProductData& r) { return r.ProductId == productId && r.SaleRound == saleRound; });
    if (it == cachedSpeicalOfferList.end()) return;
    it->PurchasedCount += 1;
    // Both counts are copied out because the erase below invalidates the iterator.
    const std::int32_t purchased = it->PurchasedCount;
    const std::int32_t available = it->AvailableCount;
    if (it->SpecialOfferType == proto::SPECIAL_OFFER_TYPE_SPOT_DIAMOND && s && s->setSpotDiamondSoldOut) {
        s->setSpotDiamondSoldOut(purchased >= available);
    }
    if (available >= 1 && purchased >= available) cachedSpeicalOfferList.erase(it);
    if (purchased < available) return;
    if (cachedSpeicalOfferList.empty()) {
        // A building still running would add rows beside the empty panel.
        StopBuilding();
        CreateEmptySpecialOffer();
    } else {
        CreateSpecialOffers(cachedSpeicalOfferList, false);
        OnClickExpansionSlot(bLastExpansionSlot);
    }
    RefreshStatus();
    if (s && s->deleteSpecialOffers) s->deleteSpecialOffers(productId, saleRound);
}

}  // namespace tavor
