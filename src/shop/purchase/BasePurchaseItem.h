#pragma once
// The base of every row that buys a store pack with money (the diamond
// packs, the special-offer views, the spot-diamond pack). A buy click runs,
// in order: the click sound, the service gate, the guardian limit of the
// yen store (an unlinked player is asked the age first; a linked minor has
// this month's amount checked against `GetIsAbailablePurchase`), then the
// store purchase: refused without a word while another purchase or a
// recovery runs or when the sale is a saved sold-out one; otherwise the
// store buys it through `purchase` and the purchase record goes to the
// analytics.
//
// A store success is handed to the purchase verification (`verify`), which
// stores it, waits for the connection and the login, has the game server
// credit it and retries it after a later login. The row only hears of the
// credit (`OnPurchasedResult`) while it lives: closing the shop, disabling
// or destroying the row drops no paid purchase.
//
// A store failure resets the purchase phase and shows its error box; any
// code but a cancel (1, 4015, 4016) also closes every shop popup.
//
// Threading and re-entrancy: main thread only; the store, the amount query
// and the verification answer in later frames. Hooks set with
// `SetPurchaseProcess` must outlive the row or be unset first.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/Error.h"
#include "assets/text/MsFileType.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"
#include "proto/rules/ServerClockText.h"
#include "roles/BusyIndicator.h"
#include "roles/Clock.h"
#include "roles/Connection.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"
#include "session/shop/PurchaseLedger.h"
#include "session/shop/PurchasePhase.h"
#include "session/shop/PurchaseVerification.h"
#include "session/shop/VCMRecords.h"

namespace tavor {

class BasePurchaseItem : public MonoBehaviourUI, public HookOwner {
public:
    // The guardian limit the player is told, and the bound of the tests
    // (month amount + pack < this + 1).
    static constexpr std::int32_t kGuardianLimit = 1000;
    static constexpr const char* kGuardedCurrency = "JPY";

    // The answer of the payment-limit question.
    enum class EUserTarget : std::int32_t { Adult = 0, Kid = 1 };

    class PurchaseProcess {
    public:
        virtual ~PurchaseProcess() = default;
        virtual void OnPrePurchase() = 0;
        // First thing when the store has answered; true when it sold.
        virtual void OnPostPurchase(bool isSuccess) = 0;
    };

    struct Services {
        // Roles first; the hooks start empty, so a designated initializer
        // names only the roles.
        Sounds& sounds;
        // The small spinner while the store or the amount query answers.
        BusyIndicator& indicator;
        // The service gate before each purchase.
        Connection& connection;
        // The server clock: when a purchase started and how long it runs.
        Clock& clock;
        // The age notice's labels.
        Texts& texts;
        // The store's currency ("JPY"), the linked account and its age.
        std::function<std::string()> marketCurrencyCode{};
        std::function<bool()> isLoggedIn{};
        std::function<bool()> isAdultUser{};
        std::function<void(std::function<void(ErrorCode code, std::int32_t amount)> onDone)>
            getThisMonthPurchasedAmount{};
        std::function<EPurchasePhase()> purchasePhase{};
        std::function<void()> resetPendingPurchase{};
        // The sale is a saved sold-out one-time offer.
        std::function<bool(std::string_view productId, std::int32_t saleRound)> isSavedPurchaseItem{};
        // The store buys the product; NONE when it sold.
        std::function<void(const std::string& productId, std::function<void(ErrorCode code)> onDone)> purchase{};
        // The game server's verification of a sold purchase.
        std::function<void(const VCPurchase& purchase, PurchaseVerification::Bought onBought)> verify{};
        std::function<void(const Error& error)> showErrorBox{};
        // A box with one OK button.
        std::function<void(const std::string& title, const std::string& message, const std::string& ok)> showNotice{};
        // Closes every open shop popup at once.
        std::function<void()> forceCloseShop{};
        // Opens the payment-limit question; `onAnswer` gets the answer given
        // with OK, none for any other close.
        std::function<void(std::function<void(std::optional<EUserTarget> answer)> onAnswer)> openPaymentLimit{};
        // The store's market name ("GOOGLE").
        std::function<std::string()> market{};
        // The analytics purchase record.
        std::function<void(const std::string& store, const VCMItemProduct& product, std::int64_t elapsedMs,
                           bool success)>
            trackPurchase{};

        void DeclareRequired(RequiredHooks& hooks) const;
    };
    // One set for every row of the running client.
    static void SetServices(Services services);
    static void ClearServices();
    // The installed services, or null (a row then sells nothing).
    static const Services* GetServices();

    BasePurchaseItem() = default;
    // A copy (a row made from a template) sells the same product but has
    // its own liveness and no hooks.
    BasePurchaseItem(const BasePurchaseItem& other)
        : MonoBehaviourUI(other),
          HookOwner(other),
          productId(other.productId),
          saleRound(other.saleRound),
          itemProduct(other.itemProduct),
          isPackageProduct(other.isPackageProduct) {}
    BasePurchaseItem& operator=(const BasePurchaseItem&) = delete;

    std::string HookOwnerName() const override { return "BasePurchaseItem"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    void OnClickBuyItem();
    void SetPurchaseProcess(PurchaseProcess* process) { purchaseProcess = process; }
    bool isRunningThisMonthPurchasedAmount() const { return _isRunningThisMonthPurchasedAmount; }

    const std::string& ProductId() const { return productId; }
    std::int32_t SaleRound() const { return saleRound; }

protected:
    // After the game server credited the purchase.
    virtual void OnPurchasedResult(const std::string& productId, std::int32_t saleRound);
    // The guardian test with this month's amount; the base allows.
    virtual bool GetIsAbailablePurchase(std::int32_t owningAmount);

    void OnDestroy() override;

    std::string productId;
    std::int32_t saleRound = 0;
    std::optional<VCMItemProduct> itemProduct;
    bool isPackageProduct = false;
    PurchaseProcess* purchaseProcess = nullptr;
    std::optional<ServerTime> startPurchaseClock;

private:
    void ShowPoupPaymentLimit();
    void CheckThisMonthPurchasedAmount();
    void PurchaseItem();
    void OnStoreAnswer(ErrorCode code);
    void SendUlmeter(bool bPurchaseSuccess);

    bool _isRunningThisMonthPurchasedAmount = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// The store codes that leave the shop open: the player cancelled.
bool IsCancelCode(ErrorCode code);

}  // namespace tavor
