/*
 * Requests the wallet when shown and lays out its free and paid balances, the paid ones through a
 * recycling list that this popup feeds as its delegate. The reply goes to RefreshPaidList, which
 * stores the rows, sizes the panel from their count and has the list reload through the cell
 * callbacks. The reply may arrive after the popup is destroyed, so a shared flag is tested before
 * it touches any member.
 */
#include "shop/products/PopupDiamondBalance.h"

#include "engine/render/Layers.h"
#include "foundation/ServicesSlot.h"

namespace tavor {

namespace {

ServicesSlot<PopupDiamondBalance::Services>& DiamondBalanceServicesSlot() {
    static ServicesSlot<PopupDiamondBalance::Services> slot;
    return slot;
}

}  // namespace

void DiamondBalanceSlotView::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    txtCurrency = Remap(map, txtCurrency);
    txtQuantity = Remap(map, txtQuantity);
    imgDevide = Remap(map, imgDevide);
}

void DiamondBalanceSlotView::SetData(const std::string& currency, const std::string& quantity) {
    if (txtCurrency) txtCurrency->text = currency;
    if (txtQuantity) txtQuantity->text = quantity;
}

void DiamondBalanceSlotView::SetVisibleDevide(bool visible) { SetObjectActive(imgDevide, visible); }

void PopupDiamondBalance::SetServices(Services services) { DiamondBalanceServicesSlot().Install(std::move(services)); }
void PopupDiamondBalance::ClearServices() { DiamondBalanceServicesSlot().Clear(); }
const PopupDiamondBalance::Services* PopupDiamondBalance::GetServices() { return DiamondBalanceServicesSlot().Get(); }

void PopupDiamondBalance::DeclareRequired(RequiredHooks& hooks) const {
    DiamondBalanceServicesSlot().DeclareRequired(hooks, "services");
}

// Zero rows and one row share 438; five or more share 770, so the panel stops growing there.
float PopupDiamondBalance::PanelHeight(std::size_t rows) {
    switch (rows) {
        case 0:
        case 1: return 438.0f;
        case 2: return 525.0f;
        case 3: return 615.0f;
        case 4: return 700.0f;
        default: return 770.0f;
    }
}

void PopupDiamondBalance::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    txtFreeBalance = Remap(map, txtFreeBalance);
    outerTransform = Remap(map, outerTransform);
    imbPaidBackground = Remap(map, imbPaidBackground);
    cellTemplate = Remap(map, cellTemplate);
    scroller = Remap(map, scroller);
}

void PopupDiamondBalance::OnAwake() {
    cachedPaidList.clear();
    if (scroller) scroller->SetDelegate(this);
}

void PopupDiamondBalance::OnDestroy() {
    *_alive = false;
    // Detaches only while this popup is still the delegate, so one set later by other code is
    // kept.
    if (scroller && scroller->Delegate() == this) scroller->SetDelegate(nullptr);
    PopupBase::OnDestroy();
}

void PopupDiamondBalance::OnShow(const PopupParam&) {
    const Services* s = GetServices();
    if (!s) return;
    // Shows a zero until the reply comes; it stays if the request fails or returns no wallet.
    if (txtFreeBalance && s->localizedNumber) txtFreeBalance->text = s->localizedNumber(0);
    if (!s->getWalletBalance) return;
    s->indicator.Show(INDICATOR_TYPE::MINI);
    // The weak pointer covers a popup already freed, the flag one that is destroyed but still held
    // in memory.
    s->getWalletBalance([this, alive = std::weak_ptr<bool>(_alive)](ErrorCode code,
                                                                    std::optional<std::vector<VCMWallet>> wallets) {
        const Services* s = GetServices();
        if (!s) return;
        // Comes before the liveness test, because the indicator raised in OnShow must go even when
        // the popup has gone.
        s->indicator.Hide();
        const auto live = alive.lock();
        if (!live || !*live) return;
        if (code != ErrorCode::NONE) {
            RefreshPaidList({});
            if (s->showErrorBox) s->showErrorBox(Error(code));
            return;
        }
        if (!wallets || wallets->empty()) return;
        const VCMWallet& wallet = wallets->front();
        if (txtFreeBalance && s->localizedNumber) txtFreeBalance->text = s->localizedNumber(wallet.FreeBalance);
        RefreshPaidList(wallet.PaidList);
    });
}

void PopupDiamondBalance::RefreshPaidList(const std::vector<PaidRow>& rows) {
    cachedPaidList = rows;
    // An empty list, as passed after an error, becomes one blank row with amount 0, so the panel
    // takes the single-row background and a height of 438.
    if (cachedPaidList.empty()) cachedPaidList.emplace_back("", 0);
    if (imbPaidBackground) {
        imbPaidBackground->sprite = cachedPaidList.size() == 1 ? spriteSingleRow : spriteMultipleRow;
        imbPaidBackground->color = colorDefaultBackground;
    }
    if (outerTransform) outerTransform->sizeDelta.y = PanelHeight(cachedPaidList.size());
    if (scroller) scroller->ReloadData(false);
}

int PopupDiamondBalance::GetNumberOfCells(RecyclingList&) { return static_cast<int>(cachedPaidList.size()); }

// The cells share one size chosen by the row count, so the index is ignored.
float PopupDiamondBalance::GetCellViewSize(RecyclingList&, int) { return CellSize(cachedPaidList.size()); }

engine::GameObject* PopupDiamondBalance::GetCellView(RecyclingList& list, int dataIndex, int) {
    if (!cellTemplate || dataIndex < 0 || static_cast<std::size_t>(dataIndex) >= cachedPaidList.size()) {
        return nullptr;
    }
    engine::GameObject* view = list.GetCellView(*cellTemplate);
    if (view == nullptr) return nullptr;
    view->SetName("Cell" + std::to_string(dataIndex));
    view->SetLayer(engine::LayerMask::NameToLayer("UI"));
    if (auto* slot = view->GetComponent<DiamondBalanceSlotView>()) {
        const auto& [key, amount] = cachedPaidList[static_cast<std::size_t>(dataIndex)];
        const Services* s = GetServices();
        slot->SetData(key, s && s->localizedNumber ? s->localizedNumber(amount) : std::to_string(amount));
        const std::size_t rows = cachedPaidList.size();
        // Each row but the last has a divider: of three rows, indexes 0 and 1 show it and 2 does
        // not, and a single row has none. It is set either way because a recycled cell may carry
        // the state of its former row.
        slot->SetVisibleDevide(rows >= 2 && static_cast<std::size_t>(dataIndex) + 1 < rows);
    }
    return view;
}

}  // namespace tavor
