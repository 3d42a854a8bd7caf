/*
 * Adds a price fetched from the server and a countdown to the purchase confirmation. `OnAwake`
 * subscribes to the box state and the retry prompt; `OnShow` starts a one-second ticker, shows the
 * locally known reset count and sends the request. The reply arrives in `OnBoxState`, which packs
 * the costs into `Args` and runs the base class's `OnShow` again. `bPendingLeagueBoxRewardTime` is
 * set from request to reply, and tells the retry watcher whether this popup is waiting.
 */
#include "shop/screens/PopupConfirmPurchase_MultiCooltime.h"

#include <chrono>
#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/tasks/Observable.h"
#include "foundation/values/TextFormat.h"
#include "session/user/LeagueBoxRequests.h"
#include "shop/screens/ShopScreenServices.h"

namespace tavor {

namespace {

constexpr const char* kLastTime = "Multi_Event_CoolTime_LastTime";

std::string LastTimeText(std::int64_t hours, std::int64_t minutes, std::int64_t seconds) {
    return FormatText(ShopServices().texts.Text(MS_FILE_TYPE::Popup_Multi, kLastTime), FormatText("{0:d2}", hours),
                      FormatText("{0:d2}", minutes), FormatText("{0:d2}", seconds));
}

}  // namespace

// The listener id, the subscriptions and the pending flag are left out on purpose of cloning:
// their callbacks capture the original's `this`, and a copied id would make the clone's destructor
// unsubscribe the original. A clone subscribes in its own `OnAwake`.
PopupConfirmPurchase_MultiCooltime::PopupConfirmPurchase_MultiCooltime(const PopupConfirmPurchase_MultiCooltime& other)
    : PopupConfirmPurchase(other),
      HookOwner(other),
      txtCooltime(other.txtCooltime),
      txtRemainingResetCount(other.txtRemainingResetCount),
      objTimer(other.objTimer),
      objTimerText(other.objTimerText),
      _services(other._services) {}

// The ticker, the retry watcher and the listener all call back into this object, so they must end
// with it.
PopupConfirmPurchase_MultiCooltime::~PopupConfirmPurchase_MultiCooltime() {
    _ticker.Dispose();
    _retry.Dispose();
    if (_listener != 0 && _services && _services->server) _services->server->Unsubscribe(_listener);
}

void PopupConfirmPurchase_MultiCooltime::OnCopied(const engine::CopyMap& map) {
    PopupConfirmPurchase::OnCopied(map);
    txtCooltime = Remap(map, txtCooltime);
    txtRemainingResetCount = Remap(map, txtRemainingResetCount);
    objTimer = Remap(map, objTimer);
    objTimerText = Remap(map, objTimerText);
}

void PopupConfirmPurchase_MultiCooltime::OnAwake() {
    PopupConfirmPurchase::OnAwake();
    if (!_services) return;
    // An id of 0 means not subscribed; the test keeps a repeated `OnAwake` from adding a second
    // listener.
    if (_services->server && _listener == 0) {
        _listener = _services->server->Subscribe<proto::LeagueBoxRewardTimeRes1_2>(
            [this](const proto::LeagueBoxRewardTimeRes1_2& state) { OnBoxState(state); });
    }
    _retry.Dispose();
    if (_services->watchNetworkRetry) {
        _retry = _services->watchNetworkRetry([this](bool shown) {
            // A prompt raised while no reply is awaited leaves the popup open.
            if (shown && bPendingLeagueBoxRewardTime) ForceCloseSelf();
        });
    }
}

void PopupConfirmPurchase_MultiCooltime::OnEnable() {
    PopupConfirmPurchase::OnEnable();
    if (!_firstEnable) return;
    _firstEnable = false;
    if (txtCooltime) txtCooltime->text = LastTimeText(0, 0, 0);
    RestartTimerObjects();
    UpdateTimer();
}

void PopupConfirmPurchase_MultiCooltime::OnShow(const PopupParam& param) {
    PopupConfirmPurchase::OnShow(param);
    // Ends the ticker of an earlier show, so that a popup shown again has just one running.
    _ticker.Dispose();
    _ticker = engine::Interval(engine::Engine::Instance().tasks(), 1.0, [this](std::int64_t) { UpdateTimer(); });
    if (textDesc) textDesc->text = ShopServices().RegionText(MS_FILE_TYPE::Popup_Multi, "Multi_Event_CoolTime_Desc");
    const auto data = _services && _services->cooltimeData ? _services->cooltimeData() : std::nullopt;
    SetResetCount(data ? data->todayinitcout() : 0, data ? data->currentinitcount() : 0);
    UpdateTimer();
    RestartTimerObjects();
    // Comes last, so the local reset count is already in place and the reply overwrites it.
    RequestPrice();
}

void PopupConfirmPurchase_MultiCooltime::RequestPrice() {
    // Set before sending, so a reply or prompt that arrives during the send already finds the
    // flag.
    bPendingLeagueBoxRewardTime = true;
    ShopServices().indicator.Show(INDICATOR_TYPE::MINI);
    if (_services && _services->server) LeagueBoxRequests::SendBoxStateAsk(*_services->server);
}

void PopupConfirmPurchase_MultiCooltime::OnBoxState(const proto::LeagueBoxRewardTimeRes1_2& state) {
    ShopServices().indicator.Hide();
    bPendingLeagueBoxRewardTime = false;
    if (state.error() != proto::NONE) {
        ForceCloseSelf();
        return;
    }
    const proto::BoxInitCoolTimeData1_2& data = state.boxinitcooltimedata1_2();
    Args args;
    args.productData.payType = kPayDiamond;
    args.productData.payItemCode = proto::ITEM_CODE_NONE;
    args.productData.fixedPrice = data.originalcost();
    args.productData.discountPrice = data.salecost();
    args.productData.onSale = _services && _services->isSale && _services->isSale();
    // The qualified call is essential: a plain `OnShow` would run the override of this class and
    // send a new request for each reply. The base fills prices and balances; a cost of 30 against
    // 200 diamonds shows 200 and 170.
    PopupConfirmPurchase::OnShow(PopupParam(args));
    SetResetCount(data.todayinitcout(), data.currentinitcount());
    UpdateTimer();
}

// With 3 allowed and 1 used, the text gets 2.
void PopupConfirmPurchase_MultiCooltime::SetResetCount(std::int32_t allowed, std::int32_t used) {
    if (txtRemainingResetCount) {
        txtRemainingResetCount->text =
            FormatText(ShopServices().texts.Text(MS_FILE_TYPE::Popup_Multi, "Multi_Event_CoolTime_Count"), allowed - used);
    }
}

void PopupConfirmPurchase_MultiCooltime::UpdateTimer() {
    const ServerTime end = ServerTimeFromEpochMilliseconds(
        _services && _services->boxCoolTimeEndTime ? _services->boxCoolTimeEndTime() : 0);
    const auto now = _services ? _services->clock.ServerNow() : std::nullopt;
    // Without a server time the span is 0 and the label shows zeros. The span is stored before the
    // label is tested, so `CooltimeLeft` is current even without a label.
    cooltimeBoxTimeSpan = now ? Ticks(end - *now) : Ticks(0);
    // Whole seconds, split below: 3725 becomes 1 hour, 2 minutes and 5 seconds.
    const std::int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(cooltimeBoxTimeSpan).count();
    if (!txtCooltime) return;
    if (seconds < 0) {
        txtCooltime->text = LastTimeText(0, 0, 0);
        return;
    }
    // Total hours: a day or more is not dropped.
    txtCooltime->text = LastTimeText(seconds / 3600, seconds / 60 % 60, seconds % 60);
}

void PopupConfirmPurchase_MultiCooltime::RestartTimerObjects() {
    for (engine::GameObject* object : {objTimer.Get(), objTimerText.Get()}) {
        if (!object) continue;
        // Off and then on, so that an object already active still goes through a fresh activation.
        object->SetActive(false);
        object->SetActive(true);
    }
}

void PopupConfirmPurchase_MultiCooltime::ForceCloseSelf() {
    if (_services && _services->forceClose) _services->forceClose(PopupName());
}

}  // namespace tavor
