#pragma once
// The game's one adapter over the platform account and store SDK: start-up
// sign-in, account events, authorization, link and switch of the platform
// account, re-authentication, the back-end user's language, country and
// nickname, the support-inquiry status, the avatar editor, the push token,
// and the store side (product table by SKU, purchases, wallet, monthly sum,
// age checks, unprocessed purchases, the shared purchase phase). SDK errors
// reach callers only as a game ErrorCode, by the account table
// (ConvertErrorCode) or the store table (ConvertPurchaseErrorCode).
//
// Every caller is answered: a second unprocessed-purchase check or product
// load while one runs joins it and is answered with it; a switch whose
// answer carries nothing usable answers UNKNOWN. "Today" for the age checks
// is the local date of platform::WallClock().
//
// Nothing here logs a token, a record, a device password or an e-mail.
//
// Threading: main thread only. Callbacks run in the frame pump when the SDK
// answers, never inside the call, except ResetAccount and the at-once
// refusal of an unknown SKU. Answers arriving after the facade is gone
// reach nobody.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Error.h"
#include "assets/text/LanguageType.h"
#include "engine/tasks/Lifetime.h"
#include "foundation/Singleton.h"
#include "sdk/halvern/UserInfo.h"
#include "sdk/halvern/VCMRecords.h"
#include "sdk/kestra/KestraSDK.h"
#include "session/shop/PurchasePhase.h"

namespace tavor {

// Listener of the start-up sign-in.
class HalvernInitialize {
public:
    virtual ~HalvernInitialize() = default;
    virtual void OnHalvernInitialized(ErrorCode errorCode) = 0;
};

// Listener of the SDK's asynchronous store events.
class VirtualCurrencyCallback {
public:
    virtual ~VirtualCurrencyCallback() = default;
    virtual void OnHasPendingPurchase() = 0;
    virtual void OnPurchaseSuccess() = 0;
    virtual void OnPurchaseFailed(ErrorCode errorCode) = 0;
};

class SocialHalvern final : public Singleton<SocialHalvern>, public kestra::KestraEventHandler {
public:
    using ResultCallback = std::function<void(ErrorCode errorCode)>;
    using InquiryCallback = std::function<void(ErrorCode errorCode, bool hasUnread)>;
    using UnprocessedCallback = std::function<void(ErrorCode errorCode, bool hasUnprocessed)>;
    using WalletCallback = std::function<void(ErrorCode errorCode, std::optional<std::vector<VCMWallet>> wallets)>;
    using AmountCallback = std::function<void(ErrorCode errorCode, std::int32_t amount)>;
    // The attribution service's purchase event, with the price in US dollars.
    using PurchaseEventSink = std::function<void(double usdPrice)>;

    // The store's month runs in UTC+9.
    static constexpr std::int32_t kPurchaseMonthOffsetMinutes = 540;

    SocialHalvern();
    ~SocialHalvern() override;
    SocialHalvern(const SocialHalvern&) = delete;
    SocialHalvern& operator=(const SocialHalvern&) = delete;

    // ---- account ----
    bool IsLinkedHalvern() const;
    bool IsLoggedIn() const { return IsLinkedHalvern(); }
    bool IsValidHalvernAccount() const;
    const UserInfo& GetUserInfo();
    std::shared_ptr<kestra::BaaSUser> CurrentBaasUser() const;
    std::string GetCountry() const;
    std::string GetNickname() const;
    std::string GetHalvernAccountCountry() const;
    std::string GetHalvernAccountLanguage() const;
    std::string GetLanguage() const;
    std::string GetImageUrlAvvo() const;

    void SetLanguage(const std::string& languageCode);
    void SetLanguage(MS_LANG_TYPE language);
    static std::string LanguageCodeOf(MS_LANG_TYPE language);
    void SetCountry(const std::string& countryCode);
    void SetNickname(const std::string& nickname);

    void InitLogin(std::weak_ptr<HalvernInitialize> listener);
    void RetryAuthenticate(ResultCallback callback);
    void AuthorizeByHalvernAccount(ResultCallback callback);
    void LinkHalvernAccount(ResultCallback callback);
    void SwitchByHalvernAccount(ResultCallback callback);
    void ResetAccount(ResultCallback callback);
    void ResetDeviceAccount();
    void CheckInquiryStatus(InquiryCallback callback);
    void SetReadInquiry() { _hasUnreadInquiry = false; }
    void OpenAvvoStudioPage(ResultCallback callback);
    void RegisterPushToken();
    void RegisterPushToken(const std::string& token);
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const std::string&) {}

    static ErrorCode ConvertErrorCode(const kestra::KestraErrorResult& error);

    bool Initialized() const { return _initialized; }
    bool HasUnreadInquiry() const { return _hasUnreadInquiry; }
    bool IsRunningLinkHalvern() const { return _isRunningLinkHalvern; }
    bool IsSwitchedByHalvernAccount() const { return _isSwitchedByHalvernAccount; }
    // The outcome of each back-end authentication (network recovery listens).
    ResultCallback OnHalvernError;

    // ---- store ----
    void LoadMarketProductList(std::function<void()> fallback = nullptr);
    std::optional<VCMItemProduct> GetVCMProduct(const std::string& sku);
    bool ExistVCMProduct(const std::string& sku) const { return vcmProductDic.count(sku) != 0; }
    void Purchase(const std::string& productId, ResultCallback callback);
    void GetWalletBalance(WalletCallback callback);
    std::string GetMarket() const;
    std::string GetMarketCurrencyCode() const;
    void GetThisMonthPurchasedAmount(AmountCallback callback);
    // Child protections: linked and under 13, or linked with an unknown
    // birth date. Unlinked: false.
    bool IsLegalRequestUser() const;
    // Linked and 20 or older by a known birth date.
    bool IsAdultUser() const;
    void RecoverUnprocessedPurchase(ResultCallback callback);
    void CheckUnprocessedPurchase(UnprocessedCallback callback);
    void ClearUnprocessedPurchaseCalback() { _cachedUnprocessedPurchaseActions.clear(); }
    EPurchasePhase PurchasePhase() const { return purchasePhase; }
    void UpdatePurchasePhase(EPurchasePhase phase) { purchasePhase = phase; }
    void ResetPendingPurchase() { purchasePhase = EPurchasePhase::None; }
    void ResetPendingRecovery() { purchasePhase = EPurchasePhase::None; }
    // Held weakly: the listener is the caller's to keep.
    void SetVirtualCurrencyCallback(std::weak_ptr<VirtualCurrencyCallback> callback) {
        virtualCurrencyCallback = std::move(callback);
    }
    void SetPurchaseEventSink(PurchaseEventSink sink) { _purchaseEventSink = std::move(sink); }

    static ErrorCode ConvertPurchaseErrorCode(const kestra::KestraErrorResult& error);

    std::int32_t TotalVCBalance() const { return _totalVCBalance; }
    std::int32_t PaidVCBalance() const { return _paidVCBalance; }
    std::int32_t FreeVCBalance() const { return _freeVCBalance; }
    bool IsLoadingVCMProducts() const { return _isLoadingVCMProducts; }

    // ---- SDK events ----
    void OnBaaSAuthStart() override;
    void OnBaaSAuthUpdate(const std::shared_ptr<kestra::BaaSUser>& user) override;
    void OnBaaSAuthError(const kestra::KestraError& error) override;
    void OnHalvernAccountAuthError(const kestra::KestraError& error) override;
    void OnVirtualCurrencyPurchaseProcessSuccess(const kestra::WalletMap& wallets) override;
    void OnVirtualCurrencyPurchaseProcessError(const kestra::KestraError& error) override;
    void OnVirtualCurrencyPurchaseHasPendingPurchase() override;
    void OnPendingAuthorizationByHalvernAccount2() override {}
    void OnPendingSwitchByHalvernAccount2() override {}

private:
    // Wraps a handler so that it runs only while this facade lives.
    template <class... Args, class F>
    std::function<void(Args...)> Guarded(F handler) {
        return [alive = std::weak_ptr<SocialHalvern*>(_alive), handler = std::move(handler)](Args... args) mutable {
            if (auto self = alive.lock()) handler(**self, std::forward<Args>(args)...);
        };
    }
    // Answers of RetryAuthenticate and AuthorizeByHalvernAccount.
    void OnAuthenticated(const kestra::KestraErrorResult& error, const ResultCallback& callback);
    void OnAuthError(const kestra::KestraError& error);
    void LinkToCurrentUser(const std::shared_ptr<kestra::HalvernAccount>& account, ResultCallback callback);
    void OnLinkHalvernAccount(const kestra::KestraErrorResult& error);
    void SaveCurrentUser();
    std::shared_ptr<kestra::HalvernAccount> LinkedAccount() const;
    std::optional<std::int32_t> LinkedAccountAge() const;
    void OnProductList(const std::optional<kestra::VirtualCurrencyBundle::BundleMap>& bundles,
                       const kestra::KestraErrorResult& error);

    std::shared_ptr<SocialHalvern*> _alive;
    // Handed to the SDK as its (weakly held) event handler; ends with us.
    std::shared_ptr<kestra::KestraEventHandler> _eventHandler;
    engine::Subscription _tokenSubscription;
    engine::Subscription _messageSubscription;

    const std::vector<std::string> scopes{"user", "user.birthday", "user.avvo"};
    UserInfo CurrentUserInfo;
    std::map<std::string, kestra::VirtualCurrencyBundle> vcmProductDic;
    // In table order (load order), for the market currency.
    std::vector<std::string> _vcmProductOrder;
    std::vector<UnprocessedCallback> _cachedUnprocessedPurchaseActions;
    ResultCallback _cachedResultAction;
    std::weak_ptr<HalvernInitialize> halvernInitCallback;
    bool _hasInitListener = false;
    std::weak_ptr<VirtualCurrencyCallback> virtualCurrencyCallback;
    std::vector<std::function<void()>> _productListFallbacks;
    PurchaseEventSink _purchaseEventSink;
    bool bPendingUnprocessedPurchase = false;
    bool bPendingPush = false;
    bool bReceivedPushToken = false;
    std::string receivedToken;
    EPurchasePhase purchasePhase = EPurchasePhase::None;
    bool _hasUnreadInquiry = false;
    bool _initialized = false;
    std::int32_t _totalVCBalance = 0;
    std::int32_t _paidVCBalance = 0;
    std::int32_t _freeVCBalance = 0;
    bool _isLoadingVCMProducts = false;
    bool _isRunningLinkHalvern = false;
    bool _isSwitchedByHalvernAccount = false;
};

}  // namespace tavor
