/*
 * Routes game calls to the native SDK behind a platform check, and keeps a scene component that
 * receives what the native side sends back. Plain getters and setters call a native static method
 * and read its result at once, while operations with callbacks go through the shared
 * NativeBridgeImpl. Answers travel through the component: Update drains the message queue, the
 * handler registered in OnAttached passes the text to NativeBridgeCallback, and the bridge picks
 * the waiting callback or event. A component must therefore exist before an answer can arrive, so
 * Init sets one up before it starts the bridge.
 */
#include "sdk/kestra/KestraSDK.h"

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "platform/PlatformUtil.h"
#include "platform/bridge/NativeCode.h"

namespace tavor::kestra {
namespace {

using platform::PlatformUtil;

NativeBridgeImpl& Bridge() { return NativeBridgeImpl::Instance(); }

// Plain queries go to one of two native classes. This one targets kSdkClass and CallBridge targets
// kBridgeClass, so a method name has to be paired with the right helper.
platform::NativeResult CallSdk(const char* method, std::vector<platform::NativeArg> args = {}) {
    return platform::CallNativeStatic(NativeBridgeImpl::kSdkClass, method, args);
}

platform::NativeResult CallBridge(const char* method) {
    return platform::CallNativeStatic(NativeBridgeImpl::kBridgeClass, method);
}

// Results of another type than the method's are read as none / 0 / false.
std::optional<std::string> AsText(const platform::NativeResult& r) {
    if (const auto* s = std::get_if<std::string>(&r)) return *s;
    return std::nullopt;
}

std::int32_t AsInt32(const platform::NativeResult& r) {
    if (const auto* i = std::get_if<std::int32_t>(&r)) return *i;
    return 0;
}

// The integer widths are separate alternatives of the result and are not converted: a native
// 32-bit 1500 read here gives 0, as does a 64-bit value read through AsInt32.
std::int64_t AsInt64(const platform::NativeResult& r) {
    if (const auto* i = std::get_if<std::int64_t>(&r)) return *i;
    return 0;
}

// The platform check comes before the native call, so off a phone no native method is looked up at
// all. None can thus mean the wrong platform or a result that is not a text.
std::optional<std::string> SdkText(const char* method) {
    if (!PlatformUtil::IsMobile()) return std::nullopt;
    return AsText(CallSdk(method));
}

std::optional<std::string> BridgeText(const char* method) {
    if (!PlatformUtil::IsMobile()) return std::nullopt;
    return AsText(CallBridge(method));
}

}  // namespace

// Returns a reference to the static pointer so that Setup and ResetForTests can assign through it.
// It only remembers the component and does not own it, which is why users test IsAlive before
// relying on it.
KestraSDK*& KestraSDK::Remembered() {
    static KestraSDK* component = nullptr;
    return component;
}

// With the pointer cleared, the next Instance or Init goes to Setup instead of calling IsAlive on
// a component of the previous engine.
void KestraSDK::ResetForTests() { Remembered() = nullptr; }

KestraSDK& KestraSDK::Setup() {
    auto& engine = engine::Engine::Instance();
    // An existing component is reused wherever the engine finds it, whatever its object is called.
    // The search by object name below runs only when there is none.
    KestraSDK* found = engine.FindObjectOfType<KestraSDK>();
    if (!found) {
        engine::GameObject* object = nullptr;
        // Only root objects of the active scene are looked at, and with several matches the last
        // one wins. Objects pending destruction are skipped, since a component added to one would
        // soon go away with it.
        for (engine::GameObject* root : engine.scenes().GetActiveScene().GetRootGameObjects()) {
            if (root->name() == kObjectName && !root->IsPendingDestroy()) object = root;
        }
        if (!object) {
            object = engine.CreateObject(kObjectName);
            engine.DontDestroyOnLoad(object);
        }
        found = object->AddComponent<KestraSDK>();
    }
    Remembered() = found;
    return *found;
}

KestraSDK& KestraSDK::Instance() {
    KestraSDK* remembered = Remembered();
    // The shortcut avoids a search through the engine on each call. A destroyed component fails
    // IsAlive and is replaced by whatever Setup finds or makes.
    if (remembered && remembered->IsAlive()) return *remembered;
    return Setup();
}

void KestraSDK::OnAttached() {
    // The handler captures the raw `this`, so the registration is tied to the component's lifetime
    // and must not outlast it. The object and method names have to match the address the native
    // half sends to.
    platform::NativeMessages::Register(kObjectName, platform::KestraNativeStandIn::kReceiverMethod,
                                       [this](const std::string& message) { NativeBridgeCallback(message); })
        .AddTo(lifetime());
}

void KestraSDK::Update() { platform::NativeMessages::DeliverPending(); }

void KestraSDK::NativeBridgeCallback(const std::string& message) {
    if (!PlatformUtil::IsMobile()) return;
    Bridge().HandleCallback(message);
}

void KestraSDK::Init(std::weak_ptr<KestraEventHandler> eventHandler, bool immediateLogin) {
    // This runs before the platform check and before the native init, so the receiver is in place
    // when the first sign-in message comes.
    if (!Remembered() || !Remembered()->IsAlive()) Setup();
    if (!PlatformUtil::IsMobile()) return;
    Bridge().Init(std::move(eventHandler), immediateLogin);
}

void KestraSDK::RetryBaaSAuth(BaaSUser::AuthorizationResult callback) {
    if (PlatformUtil::IsMobile()) Bridge().RetryBaaSAuth(std::move(callback));
}

void KestraSDK::RetryBaaSAuth(const std::string& deviceAccount, const std::string& devicePassword,
                              BaaSUser::AuthorizationResult callback) {
    if (PlatformUtil::IsMobile()) Bridge().RetryBaaSAuth(deviceAccount, devicePassword, std::move(callback));
}

std::shared_ptr<BaaSUser> KestraSDK::GetCurrentBaaSUser() {
    // Hands out the live record itself, not a copy: later answers rewrite the same object, so a
    // caller that needs a snapshot has to copy the fields.
    return PlatformUtil::IsMobile() ? NativeBridgeImpl::CurrentBaasUser() : nullptr;
}

std::shared_ptr<HalvernAccount> KestraSDK::GetCurrentHalvernAccount() {
    return PlatformUtil::IsMobile() ? NativeBridgeImpl::CurrentHalvernAccount() : nullptr;
}

void KestraSDK::AuthorizeByHalvernAccount(const std::vector<std::string>& scope,
                                          const std::map<std::string, std::string>& /*profileSource*/,
                                          HalvernAccount::AuthorizationResult callback) {
    // The profile source is accepted but not forwarded; only the scope list reaches the native
    // half.
    if (PlatformUtil::IsMobile()) Bridge().AuthorizeByHalvernAccount(scope, std::move(callback));
}

void KestraSDK::AuthorizeByHalvernAccount2(const std::vector<std::string>& scope,
                                           const std::map<std::string, std::string>& /*profileSource*/,
                                           HalvernAccount::AuthorizationResult callback) {
    // The check is narrower than in the other operations. On a phone platform other than Android
    // nothing is sent and the callback is dropped without being called.
    if (PlatformUtil::IsAndroid()) Bridge().AuthorizeByHalvernAccount2(scope, std::move(callback));
}

void KestraSDK::RetryPendingAuthorizationByHalvernAccount2(HalvernAccount::AuthorizationResult callback) {
    if (PlatformUtil::IsAndroid()) Bridge().RetryPendingAuthorizationByHalvernAccount2(std::move(callback));
}

void KestraSDK::ResetDeviceAccount() {
    if (!PlatformUtil::IsMobile()) return;
    // Both records are emptied in place, so pointers the game already holds see the reset too. The
    // native command carries no callback, so there is no later moment at which this could be done
    // on an answer.
    NativeBridgeImpl::CurrentBaasUser()->Reset();
    NativeBridgeImpl::CurrentHalvernAccount()->ResetHalvernAccountInstance();
    Bridge().ResetDeviceAccount();
}

void KestraSDK::SetLanguage(const std::optional<std::string>& language) {
    // The check stands before the platform test so that the mistake also shows on a desktop build.
    // Only none is refused; an empty text is passed on as it is.
    if (!language) throw std::invalid_argument("Please set language (null can't be acccpeted.)");
    if (PlatformUtil::IsMobile()) CallSdk("setLanguage", {*language});
}

// Language, SDK version, FAQ address and capabilities are asked of the SDK class, the other texts
// of the bridge class.
std::optional<std::string> KestraSDK::GetLanguage() { return SdkText("getLanguage"); }
std::optional<std::string> KestraSDK::GetTimeZone() { return BridgeText("getTimeZone"); }
std::optional<std::string> KestraSDK::GetTargetedOS() { return BridgeText("getTargetedOS"); }
std::optional<std::string> KestraSDK::GetRuntimeOSVersion() { return BridgeText("getRuntimeOSVersion"); }
std::optional<std::string> KestraSDK::GetMarket() { return BridgeText("getMarket"); }
std::optional<std::string> KestraSDK::GetDeviceName() { return BridgeText("getDeviceName"); }
std::optional<std::string> KestraSDK::GetAppVersion() { return BridgeText("getAppVersion"); }
std::optional<std::string> KestraSDK::GetSDKVersion() { return SdkText("getSDKVersion"); }
std::optional<std::string> KestraSDK::GetHalvernAccountFAQURL() { return SdkText("getHalvernAccountFAQURL"); }
std::optional<std::string> KestraSDK::GetCapabilities() { return SdkText("getCapabilities"); }

std::int32_t KestraSDK::GetTimeZoneOffsetMin() {
    // A 0 is ambiguous: it is a real offset for a zone at UTC, and also the answer off a phone or
    // for a result that is not a 32-bit integer.
    return PlatformUtil::IsMobile() ? AsInt32(CallBridge("getTimeZoneOffsetMin")) : 0;
}
std::int32_t KestraSDK::GetReadTimeout() { return PlatformUtil::IsMobile() ? AsInt32(CallSdk("getReadTimeout")) : 0; }
std::int32_t KestraSDK::GetRequestTimeout() {
    return PlatformUtil::IsMobile() ? AsInt32(CallSdk("getRequestTimeout")) : 0;
}
void KestraSDK::SetReadTimeout(std::int32_t value) {
    // The value is sent as a 32-bit integer with no range check here, so zero and negative numbers
    // reach the native half too.
    if (PlatformUtil::IsMobile()) CallSdk("setReadTimeout", {value});
}
void KestraSDK::SetRequestTimeout(std::int32_t value) {
    if (PlatformUtil::IsMobile()) CallSdk("setRequestTimeout", {value});
}
bool KestraSDK::IsSandbox() {
    if (!PlatformUtil::IsMobile()) return false;
    // The result is kept in a local because std::get_if returns a pointer into it. A result that
    // is not a bool reads as false, the same as a real "no".
    const platform::NativeResult r = CallSdk("isSandbox");
    const bool* flag = std::get_if<bool>(&r);
    return flag && *flag;
}
void KestraSDK::EnableCommunicationStatistics() {
    if (PlatformUtil::IsMobile()) CallSdk("enableCommunicationStatistics");
}
std::int64_t KestraSDK::GetTotalRequestDataSize() {
    return PlatformUtil::IsMobile() ? AsInt64(CallSdk("getTotalRequestDataSize")) : 0;
}
std::int64_t KestraSDK::GetTotalResponseDataSize() {
    return PlatformUtil::IsMobile() ? AsInt64(CallSdk("getTotalResponseDataSize")) : 0;
}

void KestraSDK::RefreshReceipt(RefreshReceiptResult callback) {
    if (PlatformUtil::IsMobile() && callback) callback(std::nullopt);
}

// ---- record operations ------------------------------------------------------

void BaaSUser::LinkHalvernAccount(const std::shared_ptr<kestra::HalvernAccount>& halvernAccount,
                                  LinkHalvernAccountResult callback) const {
    // Here the platform test comes first, unlike in SetLanguage, so a bad account gives error 400
    // only on a phone and is silently ignored elsewhere.
    if (!PlatformUtil::IsMobile()) return;
    // The order matters: the pointer is tested before its id, and the id's presence before its
    // text, so nothing missing is dereferenced.
    if (!halvernAccount || !halvernAccount->HalvernAccountId || halvernAccount->HalvernAccountId->empty()) {
        if (callback) {
            callback(KestraErrorImpl(KestraError::KestraErrorType::KESTRA_ERROR, 400,
                                     "halvernAccount parameter is invalid"));
        }
        return;
    }
    // Only the id is sent. The other fields of the passed account are not used, as the answer
    // brings the account that is stored.
    Bridge().LinkHalvernAccount(*halvernAccount->HalvernAccountId, std::move(callback));
}

void BaaSUser::SwitchByHalvernAccount(const std::vector<std::string>& scope,
                                      const std::map<std::string, std::string>& /*profileSource*/,
                                      SwitchByHalvernAccountResult callback) const {
    if (PlatformUtil::IsMobile()) Bridge().SwitchByHalvernAccount(scope, std::move(callback));
}

void BaaSUser::Save(SaveResult callback) const {
    // Sends this object's fields, but the answer is written to the live user record. If this is a
    // copy, it keeps its old values after the save.
    if (PlatformUtil::IsMobile()) Bridge().SaveBaaSUser(*this, std::move(callback));
}

void HalvernAccount::OpenAvvoStudio(OpenAvvoStudioResult callback) {
    if (PlatformUtil::IsMobile()) Bridge().HalvernAccountOpenAvvoStudio(std::move(callback));
}

void InquiryStatus::Check(CheckCallback callback) {
    if (PlatformUtil::IsMobile()) Bridge().InquiryStatusCheck(std::move(callback));
}

void PushNotificationChannel::RegisterDeviceToken(const std::string& newDeviceToken,
                                                  RegisterDeviceTokenCallback callback) {
    if (PlatformUtil::IsMobile()) Bridge().PushNotificationChannelRegisterDeviceToken(newDeviceToken, std::move(callback));
}

void VirtualCurrencyBundle::GetAll(RetrieveResult callback) {
    if (PlatformUtil::IsMobile()) Bridge().VirtualCurrencyBundleGetAll(std::move(callback));
}

void VirtualCurrencyBundle::RecoverPurchased(WalletResult callback) {
    if (PlatformUtil::IsMobile()) Bridge().VirtualCurrencyBundleRecoverPurchased(std::move(callback));
}

void VirtualCurrencyBundle::CheckUnprocessedPurchase(UnprocessedPurchaseResult callback) {
    if (PlatformUtil::IsMobile()) Bridge().VirtualCurrencyBundleCheckUnprocessedPurchase(std::move(callback));
}

void VirtualCurrencyBundle::Purchase(WalletResult callback) const {
    // The bundle is read during this call to build the command, so it need not live until the
    // answer comes.
    if (PlatformUtil::IsMobile()) Bridge().VirtualCurrencyBundlePurchase(*this, std::move(callback));
}

void VirtualCurrencyWallet::GetAll(RetrieveResult callback) {
    if (PlatformUtil::IsMobile()) Bridge().VirtualCurrencyWalletGetAll(std::move(callback));
}

void VirtualCurrencyPurchasedSummary::GetAllCache(std::int32_t timezoneOffsetInMinutes, RetrieveResult callback) {
    if (PlatformUtil::IsMobile()) {
        Bridge().VirtualCurrencyPurchasedSummaryGetAllCache(timezoneOffsetInMinutes, std::move(callback));
    }
}

}  // namespace tavor::kestra
