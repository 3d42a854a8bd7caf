#pragma once
// One special offer on screen: a banner row of the diamond shop's offer
// panel or the body of an offer popup. It shows the offer's title, diamonds
// and bonus, bonus icons, purchase count, price, banner picture and the
// countdown to its end, and sells the offer through `BasePurchaseItem`.
//
// A store success that uses up the offer's limit saves its sold-out key and
// publishes `SpecialOfferSoldoutMessage` at once (before the verification);
// the server's credit then tells the owner, counts the purchase, thanks the
// player and reports the popup closed.
//
// While the yen store's guardian check runs the countdown is frozen and the
// view never reads as ended, so it cannot vanish during a purchase.
//
// Threading: main thread only. The services are shared by every view and
// set by the running client (or a test) while views live.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Shop.pb.h"
#include "assets/text/MsFileType.h"
#include "assets/images/RemoteRawImage.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "roles/Clock.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"
#include "session/shop/SpeicalOfferProductData.h"
#include "shop/offers/SpecialOfferParts.h"
#include "shop/purchase/BasePurchaseItem.h"
#include "ui/popup/PopupTypes.h"

namespace tavor {

class BaseSpecialOfferView : public BasePurchaseItem, public BasePurchaseItem::PurchaseProcess {
public:
    enum class EBannerType : std::int32_t { Banner = 0, Popup = 1 };
    using OnPurchasedSpeicalOfferItem = std::function<void(const std::string& productId, std::int32_t saleRound)>;

    struct Services {
        // Roles first; the hooks start empty, so a designated initializer
        // names only the roles.
        Sounds& sounds;
        // The server clock, and the device's offset from UTC for end texts
        // without a zone.
        Clock& clock;
        // The offers' labels in the language in use.
        Texts& texts;
        // The platform store's product, none when it has no such SKU.
        std::function<std::optional<VCMItemProduct>(const std::string& sku)> product{};

        std::function<void(const std::string& sku, std::int32_t saleRound)> savePurchaseItem{};
        // The rank of an owned character, none when not owned.
        std::function<std::optional<std::int32_t>(std::int32_t characterCode)> ownedCharacterRank{};
        // A message box of a `Popup_Shop` label; okCancel adds a Cancel button.
        std::function<void(const std::string& label, bool okCancel, std::function<void(POPUP_RESULT_ID)> onClose)>
            showMessage{};
        std::function<void(const Error& error, std::function<void()> onClose)> showErrorBox{};
        // Force-closes the offer popup (`PopupEventSpecialOffers`).
        std::function<void()> forceCloseOfferPopup{};
        // The notification dots of Mission, Mailbox and Shop.
        std::function<void()> refreshBadges{};
        // `GlobalSpecialOffers.SetPopupClose`.
        std::function<void(const std::string& sku, std::int32_t saleRound)> setPopupClose{};
        // The contents popup: the character form or the plain one.
        std::function<void(bool character, const std::string& titleKey, std::vector<proto::ShopItemData> items)>
            openDetail{};

        void DeclareRequired(RequiredHooks& hooks) const;
    };
    static void SetServices(Services services);
    static void ClearServices();
    // The installed services, or null (a view then shows and sells nothing).
    static const Services* GetServices();

    std::string HookOwnerName() const override { return "BaseSpecialOfferView"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    BaseSpecialOfferView() = default;
    BaseSpecialOfferView(const BaseSpecialOfferView& other);

    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Text> txtQuantity;
    engine::Ref<engine::Text> txtBonusQuantity;
    engine::Ref<engine::GameObject> objSaledDate;
    engine::Ref<engine::Text> txtSaledDate;
    engine::Ref<engine::Text> txtAvailableCount;
    engine::Ref<engine::Text> txtPrice;
    engine::Ref<engine::Button> btnBuy;
    engine::Ref<engine::Button> btnBuyFull;
    engine::Ref<engine::Button> btnDetail;
    engine::Ref<engine::GameObject> bonusParent;
    engine::Ref<RemoteRawImage> remoteBanner;
    engine::Ref<SpecialOfferBannerDecoration> decoDiamonds;
    engine::Ref<CommonSpecialOfferItemIcon> bonusIconTemplate;
    // Added to this month's amount in the minors' test; set by the template.
    std::int32_t saledDiamondQuantity = 0;

    virtual void SetData(EBannerType bannerType, const SpeicalOfferProductData& data,
                         OnPurchasedSpeicalOfferItem callback);
    void SetTitle(const std::string& label);
    void SetQuantity(std::int32_t quantity, std::int32_t bonus);
    void SetPurchaseCount(std::int32_t available, std::int32_t purchased);
    void SetSaledDate(const std::string& text);
    void SetSaledItems();
    void SetBanner(const std::string& address);
    void SetPrice(const std::string& text);

    void UpdateExpiredTimer();
    bool IsExpiredTimer() const;
    bool IsCharacterItem() const;

    void OnCheckClickBuyItem();
    void OnClickDetail();

    // Pipeline hooks.
    bool GetIsAbailablePurchase(std::int32_t owningAmount) override;
    void OnPrePurchase() override {}
    void OnPostPurchase(bool isSuccess) override;
    void OnPurchasedResult(const std::string& productId, std::int32_t saleRound) override;

    std::int32_t AvailableCount() const { return availableCount; }
    std::int32_t PurchaseCount() const { return purchaseCount; }
    const std::optional<ServerTime>& ExpiredAt() const { return expiredAt; }

protected:
    void Start() override;
    void OnCopied(const engine::CopyMap& map) override;
    virtual void OnStart();

    std::string expiredAtStr;
    std::optional<ServerTime> expiredAt;
    std::string savedTitleKey;
    std::vector<proto::ShopItemData> itemList;
    bool bContainsOnlyDiamond = true;
    bool bCharacterSpecialOffer = false;
    std::int32_t availableCount = 0;
    std::int32_t purchaseCount = 0;
    OnPurchasedSpeicalOfferItem onPurchasedSpeicalOfferItem;
};

// The banner templates: a template is picked by asset name; the class names
// the kind of pack it draws.
class SpecialOfferBannerDiamondPack : public BaseSpecialOfferView {};
class SpecialOfferBannerExperiencePack : public BaseSpecialOfferView {};
class SpecialOfferBannerLeaguepack : public BaseSpecialOfferView {};
class SpecialOfferBannerValuePack : public BaseSpecialOfferView {};
class SpecialOfferBannerValuePackA : public BaseSpecialOfferView {};
class SpecialOfferBannerValuePackB : public BaseSpecialOfferView {};

// The body of an offer popup: a remark, the bonus group, close and go-to-shop.
class SpecialOfferPopupView : public BaseSpecialOfferView {
public:
    using OnCloseCallback = std::function<void()>;
    using OnGotoShopCallback = std::function<void()>;

    engine::Ref<engine::Text> txtRemarkMessage;
    engine::Ref<engine::GameObject> objDiamondBonusParent;
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Button> btnGotoShop;

    void AddListenerClose(OnCloseCallback callback) { onCloseCallback = std::move(callback); }
    void AddListenerGotoShop(OnGotoShopCallback callback) { onGotoShopCallback = std::move(callback); }

    void SetData(EBannerType bannerType, const SpeicalOfferProductData& data,
                 OnPurchasedSpeicalOfferItem callback) override;

protected:
    void OnStart() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    OnCloseCallback onCloseCallback;
    OnGotoShopCallback onGotoShopCallback;
};

// The end of an offer: all-digit texts are epoch milliseconds, others a date
// and time (device-local without a zone). None for an empty or unreadable text.
std::optional<ServerTime> ReadOfferEnd(const std::string& text, std::chrono::seconds localUtcOffset);

}  // namespace tavor
