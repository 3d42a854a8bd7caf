#pragma once
// The seam between the managed half of the platform SDK and its native half.
// Each asynchronous operation becomes one JSON command
// {"method", "params", "callback"} handed to the native "execute"; the caller's
// callback waits under the command's id (the decimal digits of a counter that
// starts at 0 and counts every command, answered or not). The native half's
// callback messages {"callback", "params"} go to the named event (the 16 names,
// compared in lower case) or else to the pending callback of that id, which is
// then removed; an unknown or already answered id is dropped.
//
// The bridge owns the one live BaaS user and platform account records; answers
// update them in place, so references callers keep see every update.
//
// Outside data: a message that is not JSON, not an object, lacks "callback",
// or has params of the wrong shape is dropped with a warning that names what
// was wrong (never the text, which carries tokens). A pending caller whose
// answer cannot be read gets a NETWORK_ERROR whose message says why, never a
// silent success.
//
// Threading: main thread only. Commands are issued on the main thread and
// messages arrive there; a callback is registered before the native half sees
// its command, and callbacks run only from HandleCallback, never inside a
// command call.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/account/KestraNativeStandIn.h"
#include "sdk/kestra/BridgeMappers.h"
#include "sdk/kestra/KestraError.h"
#include "sdk/kestra/KestraRecords.h"
#include "sdk/kestra/VirtualCurrencyRecords.h"

namespace tavor::kestra {

// The SDK's event handler (the game's account adapter implements it).
class KestraEventHandler {
public:
    virtual ~KestraEventHandler() = default;
    virtual void OnBaaSAuthStart() = 0;
    // The current record, already updated.
    virtual void OnBaaSAuthUpdate(const std::shared_ptr<BaaSUser>& user) = 0;
    virtual void OnBaaSAuthError(const KestraError& error) = 0;
    virtual void OnHalvernAccountAuthError(const KestraError& error) = 0;
    virtual void OnVirtualCurrencyPurchaseProcessSuccess(const WalletMap& wallets) = 0;
    virtual void OnVirtualCurrencyPurchaseProcessError(const KestraError& error) = 0;
    virtual void OnVirtualCurrencyPurchaseHasPendingPurchase() = 0;
    virtual void OnPendingAuthorizationByHalvernAccount2() = 0;
    virtual void OnPendingSwitchByHalvernAccount2() = 0;
};

class NativeBridgeImpl {
public:
    // The native classes the bridge calls.
    static constexpr std::string_view kBridgeClass = platform::KestraNativeStandIn::kBridgeClass;
    static constexpr std::string_view kSdkClass = platform::KestraNativeStandIn::kSdkClass;

    // Positional values of an answer, or none when "params" was absent or null.
    using Params = std::optional<std::vector<Json>>;
    using Callback = std::function<void(const Params& params)>;

    static NativeBridgeImpl& Instance();
    // A fresh instance and fresh records (tests).
    static void ResetForTests();

    static const std::shared_ptr<BaaSUser>& CurrentBaasUser();
    static const std::shared_ptr<HalvernAccount>& CurrentHalvernAccount();

    // The handler is held weakly: it is the caller's to keep; a later Init
    // replaces it. Starts the native half.
    void Init(std::weak_ptr<KestraEventHandler> eventHandler, bool immediateLogin);
    void SetPointProgramService(std::shared_ptr<PointProgramService> service,
                                std::weak_ptr<PointProgramService::IEventCallback> callback);
    void SetPromoCodeEventHandler(std::weak_ptr<PromoCode::IPromoCodeEventHandler> handler);
    bool HasPointProgramService() const { return _pointProgramService != nullptr; }

    // Commands (names and positional params as the native half expects them).
    void RetryBaaSAuth(BaaSUser::AuthorizationResult callback);
    void RetryBaaSAuth(const std::string& deviceAccount, const std::string& devicePassword,
                       BaaSUser::AuthorizationResult callback);
    void ResetDeviceAccount();
    void LinkHalvernAccount(const std::string& halvernAccountId, BaaSUser::LinkHalvernAccountResult callback);
    void SaveBaaSUser(const BaaSUser& user, BaaSUser::SaveResult callback);
    void SwitchByHalvernAccount(const std::vector<std::string>& scope, BaaSUser::SwitchByHalvernAccountResult callback);
    void AuthorizeByHalvernAccount(const std::vector<std::string>& scope, HalvernAccount::AuthorizationResult callback);
    void AuthorizeByHalvernAccount2(const std::vector<std::string>& scope, HalvernAccount::AuthorizationResult callback);
    void RetryPendingAuthorizationByHalvernAccount2(HalvernAccount::AuthorizationResult callback);
    void HalvernAccountOpenAvvoStudio(HalvernAccount::OpenAvvoStudioResult callback);
    void VirtualCurrencyBundleGetAll(VirtualCurrencyBundle::RetrieveResult callback);
    void VirtualCurrencyBundlePurchase(const VirtualCurrencyBundle& bundle, VirtualCurrencyWallet::RetrieveResult callback);
    void VirtualCurrencyBundleRecoverPurchased(VirtualCurrencyWallet::RetrieveResult callback);
    void VirtualCurrencyBundleCheckUnprocessedPurchase(VirtualCurrencyBundle::UnprocessedPurchaseResult callback);
    void VirtualCurrencyWalletGetAll(VirtualCurrencyWallet::RetrieveResult callback);
    void VirtualCurrencyPurchasedSummaryGetAllCache(std::int32_t timezoneOffsetInMinutes,
                                                    VirtualCurrencyPurchasedSummary::RetrieveResult callback);
    void PushNotificationChannelRegisterDeviceToken(const std::string& newDeviceToken,
                                                    PushNotificationChannel::RegisterDeviceTokenCallback callback);
    void InquiryStatusCheck(InquiryStatus::CheckCallback callback);

    // Issues one command; without a callback no answer is awaited.
    void ExecuteCommand(const std::string& method, Callback callback, Json parameters);
    void ExecuteCommand(const std::string& method, Json parameters) { ExecuteCommand(method, nullptr, std::move(parameters)); }

    // One callback message of the native half.
    void HandleCallback(std::string_view message);

    std::size_t PendingCallbackCount() const { return callbacks.size(); }

    // In-place updates of the live records from a JSON object.
    Result<void> UpdateFromJson(BaaSUser& user, const Json& jsonObject) const;
    Result<void> UpdateFromJson(HalvernAccount& halvernAccount, const Json& jsonObject) const;

private:
    NativeBridgeImpl() = default;

    std::string GetNewCallbackId();
    static Json CreateCommand(const std::string& method, Json parameters, const std::string& callbackId);
    void AddCallback(const std::string& id, Callback callback);
    // Performs an event; false when the name is no event.
    bool HandleEvent(const std::string& lowerName, const Params& params);
    void UpdateModel(BaaSUser& target, BaaSUser fresh) const;

    std::uint64_t callbackId = 0;
    std::map<std::string, Callback> callbacks;
    BaasUserBridgeMapper baasUserMapper;
    InquiryStatusMapper inquiryStatusMapper;
    MissionStatusBridgeMapper missionStatusMapper;
    HalvernAccountBridgeMapper halvernAccountMapper;
    OtherUserBridgeMapper otherUserMapper;
    ProfanityWordBridgeMapper profanityWordMapper;
    PromoCodeBundleBridgeMapper promoCodeBundleMapper;
    SubscriptionProductMapper subscriptionProductMapper;
    SubscriptionPurchaseMapper subscriptionPurchaseMapper;
    VirtualCurrencyBundleBridgeMapper virtualCurrencyBundleMapper;
    VirtualCurrencyPurchasedSummaryBridgeMapper virtualCurrencyPurchasedSummaryMapper;
    VirtualCurrencyTransactionBridgeMapper virtualCurrencyTransactionMapper;
    VirtualCurrencyWalletBridgeMapper virtualCurrencyWalletMapper;

    std::weak_ptr<KestraEventHandler> _eventHandler;
    std::shared_ptr<PointProgramService> _pointProgramService;
    std::weak_ptr<PointProgramService::IEventCallback> _pointProgramServiceEventHandler;
    std::weak_ptr<PromoCode::IPromoCodeEventHandler> _promoCodeEventHandler;
};

}  // namespace tavor::kestra
