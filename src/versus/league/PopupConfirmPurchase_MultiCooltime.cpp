/*
 * Keeps a purchase popup's price, balances, remaining count and cooldown current. OnShow takes the
 * arguments, asks for the box state and fills the texts; CoTick then repeats Refresh every second,
 * so box data that arrives later shows up at the next tick.
 */
#include "versus/league/PopupConfirmPurchase_MultiCooltime.h"

#include <algorithm>

#include "app/player/GlobalMyInfo.h"
#include "assets/text/NumberExtensions.h"
#include "foundation/values/TextFormat.h"

namespace tavor {

// Points the copy's text references at its own objects, so that Refresh does not write into the
// popup it was copied from.
void PopupConfirmPurchase_MultiCooltime::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    txtPrice = Remap(map, txtPrice);
    txtCount = Remap(map, txtCount);
    txtLastTime = Remap(map, txtLastTime);
    txtBalance = Remap(map, txtBalance);
    txtBalanceAfter = Remap(map, txtBalanceAfter);
}

void PopupConfirmPurchase_MultiCooltime::OnShow(const PopupParam& param) {
    if (const Args* args = ParamAs<Args>(param)) _args = *args;
    if (_services.askBoxState) _services.askBoxState();
    Refresh();
    // Showing the popup again must not leave two tickers running.
    StopTask(_tick);
    _tick = StartTask(CoTick());
    ShowPropertyInfo();
}

void PopupConfirmPurchase_MultiCooltime::Refresh() {
    GlobalMyInfo* me = _services.myInfo;
    if (me == nullptr) return;
    // The box state's prices win over the ones the popup opened with.
    if (const auto& offer = me->leagueBoxData.cooltimeData()) {
        _args.productData.fixedPrice = offer->originalcost();
        _args.productData.discountPrice = offer->salecost();
    }
    const std::int32_t price = _args.productData.onSale ? _args.productData.discountPrice : _args.productData.fixedPrice;
    const std::int32_t held = me->diamonds.Value();
    if (engine::Text* t = txtPrice.Get()) t->text = NumberExtensions::ToLocalizedString(price);
    if (engine::Text* t = txtBalance.Get()) t->text = NumberExtensions::ToLocalizedString(held);
    if (engine::Text* t = txtBalanceAfter.Get()) {
        // May be negative: 30 held at a price of 50 gives -20, shown in kNegativeColor.
        const std::int32_t after = held - price;
        const std::string number = NumberExtensions::ToLocalizedString(after);
        t->text = after < 0 ? "<color=" + std::string(kNegativeColor) + ">" + number + "</color>" : number;
    }
    const auto& offer = me->leagueBoxData.cooltimeData();
    // Never below 0, and 0 without an offer; 5 against 3 leaves 2.
    const std::int32_t left = offer ? std::max(0, offer->todayinitcout() - offer->currentinitcount()) : 0;
    if (engine::Text* t = txtCount.Get()) t->text = FormatText(_services.text("Multi_Event_CoolTime_Count"), left);
    // Parts of a second are dropped: 3,725,900 ms become 3725 s, shown as 01, 02 and 05. Hours do
    // not wrap at 24.
    const std::int64_t seconds = std::max<std::int64_t>(0, _services.cooldownLeftMilliseconds()) / 1000;
    if (engine::Text* t = txtLastTime.Get()) {
        t->text = FormatText(_services.text("Multi_Event_CoolTime_LastTime"), FormatText("{0:d2}", seconds / 3600),
                             FormatText("{0:d2}", (seconds / 60) % 60), FormatText("{0:d2}", seconds % 60));
    }
}

engine::Task PopupConfirmPurchase_MultiCooltime::CoTick() {
    for (;;) {
        co_await engine::WaitForSeconds(1.0);
        Refresh();
    }
}

void PopupConfirmPurchase_MultiCooltime::OnOkButtonClicked() {
    // An unset check counts as a refusal, so OK then does nothing.
    if (!_services.checkServiceAvailable || !_services.checkServiceAvailable()) return;
    PopupBase::OnOkButtonClicked();
}

}  // namespace tavor
