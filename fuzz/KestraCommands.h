#pragma once
// The commands the account-SDK bridge fuzzer keeps pending, in the order
// that gives them their callback ids "0" to "16", then one that awaits no
// answer. Its corpus maker issues the same ones, so the seeds' answers name
// them. `slot(i)` gives the callback of the i-th command.
#include <cstddef>

#include "sdk/kestra/NativeBridgeImpl.h"

namespace tavor::fuzz {

inline constexpr std::size_t kKestraAnsweredCommands = 17;

template <class Slot>
void IssueKestraCommands(kestra::NativeBridgeImpl& bridge, Slot slot) {
    bridge.RetryBaaSAuth(slot(0));
    bridge.RetryBaaSAuth("device-account-1", "device-password-1", slot(1));
    bridge.LinkHalvernAccount("halvern-1", slot(2));
    bridge.SaveBaaSUser(kestra::BaaSUser(), slot(3));
    bridge.SwitchByHalvernAccount({"openid"}, slot(4));
    bridge.AuthorizeByHalvernAccount({"openid"}, slot(5));
    bridge.AuthorizeByHalvernAccount2({"openid"}, slot(6));
    bridge.RetryPendingAuthorizationByHalvernAccount2(slot(7));
    bridge.HalvernAccountOpenAvvoStudio(slot(8));
    bridge.VirtualCurrencyBundleGetAll(slot(9));
    kestra::VirtualCurrencyBundle bundle;
    bundle.SKU = "tavor.diamond.100";
    bundle.VirtualCurrencyName = "diamond";
    bridge.VirtualCurrencyBundlePurchase(bundle, slot(10));
    bridge.VirtualCurrencyBundleRecoverPurchased(slot(11));
    bridge.VirtualCurrencyBundleCheckUnprocessedPurchase(slot(12));
    bridge.VirtualCurrencyWalletGetAll(slot(13));
    bridge.VirtualCurrencyPurchasedSummaryGetAllCache(540, slot(14));
    bridge.PushNotificationChannelRegisterDeviceToken("device-token", slot(15));
    bridge.InquiryStatusCheck(slot(16));
    bridge.ResetDeviceAccount();
}

}  // namespace tavor::fuzz
