#pragma once
// What the shop popup's two tabs, their rows and the heart confirmation need
// of the application: the request API, the player's wallet and hearts, the
// platform store's products and links, the popup stack's boxes, texts and
// sounds. One set for the running client; each screen declares the hooks it
// cannot work without.
//
// Threading: main thread only. Boxes call their close callbacks in a later
// frame, never from inside the call that opens them.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Shop.pb.h"
#include "User.pb.h"
#include "app/Error.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/GameServerRequests.h"
#include "assets/text/MsFileType.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Lifetime.h"
#include "foundation/RequiredHooks.h"
#include "roles/Account.h"
#include "roles/Boxes.h"
#include "roles/BusyIndicator.h"
#include "roles/Clock.h"
#include "roles/Connection.h"
#include "roles/Items.h"
#include "roles/PlayerData.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"
#include "session/management/ServiceManagement.h"
#include "session/shop/VCMRecords.h"
#include "shop/products/SingleItemProduct.h"
#include "ui/popup/PopupTypes.h"
#include "ui/popup/msgbox/PopupMsgBox.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

// The heart confirmation's arguments, in the opener's order.
struct HeartPurchaseArgs {
    HeartShopItemType heart = HeartShopItemType::Single;
    std::int32_t itemQauntity = 0;
    std::int32_t itemBonusQauntity = 0;
    std::int32_t price = 0;
    std::int32_t beforeBalance = 0;
    std::int32_t afterBalance = 0;
    bool isMaintenanceScheduled = false;
};

struct ShopScreenServices {
    using Closed = std::function<void(POPUP_RESULT_ID result)>;

    // Roles first; the hooks start empty, so a designated initializer
    // names only the roles.
    Sounds& sounds;
    // The small spinner while a purchase or a link runs; the back key waits
    // while it shows.
    BusyIndicator& indicator;
    // The service gate before a purchase; the relogin flag the lists watch.
    Connection& connection;
    // The player's coins and diamonds.
    PlayerData& player;
    // The unscaled seconds the unlimited-hearts deadline is read against.
    Clock& clock;
    // Child protections (no asking friends for hearts), the agreement
    // region's texts, the main social account and whether it is logged in
    // on the device, and the link signal after the link step.
    Account& account;
    // The icon of an item or currency, a game item's name and the held
    // quantity of a game item a confirmation shows (none when not held).
    Items& items;
    // The screens' labels in the language in use.
    Texts& texts;
    // The message boxes the screens open (purchase done, not enough
    // diamonds, hearts full).
    Boxes& boxes;

    // ---- Required ----
    GameServerRequests* server = nullptr;
    // The player's wallet and hearts; the unlimited-hearts deadline in whole
    // unscaled seconds.
    std::function<std::int32_t()> hearts{};
    std::function<std::int64_t()> heartUnlimitedUntil{};
    // HeartBaseData.userHeartLimit, and whether hearts are still free (the
    // highest cleared main stage below HeartBaseData.unlimitedStage).
    std::function<std::int32_t()> userHeartLimit{};
    std::function<bool()> isHeartFree{};
    // `GlobalMyInfo.UpdatePropertyInfo`.
    std::function<void(const proto::UserPropertyData& data)> applyPropertyData{};
    // The player's location: the shop while shown, recomputed when hidden.
    std::function<void(bool inShop)> setShopLocation{};
    // The platform store: listed products, their records, its currency.
    std::function<bool(const std::string& sku)> existProduct{};
    std::function<std::optional<VCMItemProduct>(const std::string& sku)> product{};
    std::function<std::string()> marketCurrencyCode{};
    // The platform account's country ("JP"); empty when unknown.
    std::function<std::string()> country{};
    std::function<void()> resetPendingPurchase{};
    std::function<void(std::function<void(ErrorCode code, bool hasUnprocessed)> onDone)> checkUnprocessedPurchase{};
    std::function<void()> clearUnprocessedPurchaseCallback{};
    std::function<void(const Error& error, Closed onClose)> showErrorBox{};
    std::function<void(const HeartPurchaseArgs& args, Closed onClose)> openHeartPurchase{};
    // Closes every open shop popup.
    std::function<void()> closeAllShops{};
    std::function<std::string(std::int32_t value)> localizedNumber{};

    // ---- Optional ----
    // The commercial-law link shows for the currency; unset: "JPY" only.
    std::function<bool(const std::string& currency)> isVisibleCommercialLaw{};
    std::function<std::string(const std::string& currency)> commercialLawTitle{};
    std::function<void(const std::string& currency)> openPaymentServicePage{};
    std::function<void(const std::string& currency)> openCommercialLawPage{};
    std::function<void(const std::string& url)> openUrl{};
    // A stage-ready popup is open (the bonus-stage banner hides).
    std::function<bool()> isStageReadyOpen{};
    // The heart-time-interval event is open at the server clock.
    std::function<bool()> isHeartIntervalEventOpen{};
    // The mailbox's friend tab.
    std::function<void()> openFriendMailbox{};
    // Asking friends for hearts: the heart request list (any open one closed
    // first), and the link step before it (likewise), with its close result.
    std::function<void()> openHeartRequest{};
    std::function<void(Closed onClose)> openLoginSns{};
    // The doctor medals a confirmation shows; unset: 0.
    std::function<std::int32_t()> doctorMedals{};
    // Analytics of a heart purchase: the diamond spend (U_BUY_HEART), the
    // hearts gained when above 0 (G_BUY_BY_1ST, with the new count), flushed.
    std::function<void(std::int32_t gained, std::int32_t hearts)> trackHeartPurchase{};

    void DeclareRequired(RequiredHooks& hooks) const;

    // The number as the player's locale writes it; unset: plain digits.
    std::string Number(std::int32_t value) const {
        return localizedNumber ? localizedNumber(value) : std::to_string(value);
    }
    // The label, or its "_EU_ENG" form for the European agreement region.
    std::string RegionText(MS_FILE_TYPE file, std::string_view label) const;
    void Sound(std::string_view key) const { sounds.Effect("SOUND_COMMON", key); }
    bool UnlimitedHeartsRun() const;
    // The main social account is logged in on the device.
    bool MainSnsLinked() const { return account.IsSnsLoggedIn(MainSns()); }
    // The messenger while the player's store is not there.
    SnsType MainSns() const { return account.MainSns().value_or(SnsType::ZINNET); }
    void ShowError(proto::ErrorCode code, Closed onClose = {}) const;

    static void Set(ShopScreenServices services);
    static void Clear();
    // The installed services, or, when none are, a silent set (no sounds, no
    // indicator, no connection, labels as they stand, no boxes, every hook
    // empty): a screen then asks for
    // nothing.
    static const ShopScreenServices& Get();
};

// Shorthand for ShopScreenServices::Get().
inline const ShopScreenServices& ShopServices() { return ShopScreenServices::Get(); }

}  // namespace tavor
