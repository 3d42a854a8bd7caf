/*
 * Keeps one installed set of application hooks in a function-local slot and hands it to the shop
 * screens through a static getter, which falls back to a silent set while nothing is installed.
 * The helpers read through that set, so hooks can be empty when they run, and those that call one
 * test it first.
 */
#include "shop/screens/ShopScreenServices.h"

#include <cmath>
#include <utility>

#include "foundation/ServicesSlot.h"

namespace tavor {

namespace {

ServicesSlot<ShopScreenServices>& ShopScreenServicesSlot() {
    static ServicesSlot<ShopScreenServices> slot;
    return slot;
}

}  // namespace

void ShopScreenServices::Set(ShopScreenServices services) { ShopScreenServicesSlot().Install(std::move(services)); }
void ShopScreenServices::Clear() { ShopScreenServicesSlot().Clear(); }

const ShopScreenServices& ShopScreenServices::Get() {
    // Built once, on the first call. Only the role references are named, so server stays null and
    // each hook stays an empty function.
    static const ShopScreenServices silent{
        .sounds = NoSounds(),
        .indicator = NoBusyIndicator(),
        .connection = NoConnection(),
        .player = NoPlayerData(),
        .clock = NoClock(),
        .account = NoAccount(),
        .items = NoItems(),
        .texts = NoTexts(),
        .boxes = NoBoxes()};
    return ShopScreenServicesSlot().GetOr(silent);
}

void ShopScreenServices::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("server", server)
        .Need("hearts", hearts)
        .Need("heartUnlimitedUntil", heartUnlimitedUntil)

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
        .Need("showErrorBox", showErrorBox)
        .Need("openHeartPurchase", openHeartPurchase)
        .Need("closeAllShops", closeAllShops)
        .Need("localizedNumber", localizedNumber);
}

// For a European account the label "Title" is looked up as "Title_EU_ENG"; for other regions it is
// looked up unchanged.
std::string ShopScreenServices::RegionText(MS_FILE_TYPE file, std::string_view label) const {
    const bool european = account.EulaRegion() == EulaRegionType::European;
    return texts.Text(file, european ? std::string(label) + "_EU_ENG" : std::string(label));
}

bool ShopScreenServices::UnlimitedHeartsRun() const {
    if (!heartUnlimitedUntil) return false;
    // Flooring puts the clock in the deadline's whole seconds: with a deadline of 100, a clock of
    // 99.9 gives 99 and still runs, while 100.0 has ended.
    const auto now = static_cast<std::int64_t>(std::floor(clock.UnscaledSeconds()));
    return heartUnlimitedUntil() > now;
}

// Without the hook no box opens and onClose is dropped uncalled, so a caller can't rely on it
// running.
void ShopScreenServices::ShowError(proto::ErrorCode code, Closed onClose) const {
    if (showErrorBox) showErrorBox(Error(code), std::move(onClose));
}

}  // namespace tavor
