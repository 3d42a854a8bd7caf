#include "shop/screens/ShopScreenServices.h"

#include <cmath>
#include <utility>

namespace tavor {

namespace {

ShopScreenServices& ShopScreenServicesInstance() {
    static ShopScreenServices services;
    return services;
}

}  // namespace

void ShopScreenServices::Set(ShopScreenServices services) { ShopScreenServicesInstance() = std::move(services); }
const ShopScreenServices& ShopScreenServices::Get() { return ShopScreenServicesInstance(); }

void ShopScreenServices::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("server", server)
        .Need("hearts", hearts)
        .Need("diamonds", diamonds)
        .Need("heartUnlimitedUntil", heartUnlimitedUntil)
        .Need("unscaledTime", unscaledTime)
        .Need("userHeartLimit", userHeartLimit)
        .Need("isHeartFree", isHeartFree)
        .Need("applyPropertyData", applyPropertyData)
        .Need("setShopLocation", setShopLocation)
        .Need("existProduct", existProduct)
        .Need("product", product)
        .Need("marketCurrencyCode", marketCurrencyCode)
        .Need("country", country)
        .Need("resetPendingPurchase", resetPendingPurchase)
        .Need("checkUnprocessedPurchase", checkUnprocessedPurchase)
        .Need("clearUnprocessedPurchaseCallback", clearUnprocessedPurchaseCallback)
        .Need("checkServiceAvailable", checkServiceAvailable)
        .Need("showIndicator", showIndicator)
        .Need("hideIndicator", hideIndicator)
        .Need("isIndicatorShown", isIndicatorShown)
        .Need("showErrorBox", showErrorBox)
        .Need("showMessage", showMessage)
        .Need("openHeartPurchase", openHeartPurchase)
        .Need("closeAllShops", closeAllShops)
        .Need("watchRelogin", watchRelogin)
        .Need("text", text)
        .Need("localizedNumber", localizedNumber);
}

std::string ShopScreenServices::RegionText(MS_FILE_TYPE file, std::string_view label) const {
    const bool european = eulaRegion && eulaRegion() == EulaRegionType::European;
    return Text(file, european ? std::string(label) + "_EU_ENG" : std::string(label));
}

bool ShopScreenServices::UnlimitedHeartsRun() const {
    if (!heartUnlimitedUntil || !unscaledTime) return false;
    const auto now = static_cast<std::int64_t>(std::floor(unscaledTime()));
    return heartUnlimitedUntil() > now;
}

void ShopScreenServices::ShowError(proto::ErrorCode code, Closed onClose) const {
    if (showErrorBox) showErrorBox(Error(code), std::move(onClose));
}

}  // namespace tavor
