#pragma once
// A stand-in for the platform SDK's native half, in place of the phone's
// library: it takes the bridge's JSON commands through the bridge class's
// "execute", answers them from a scriptable account and store, raises the
// SDK's events, and answers the static getters and setters. Answers and
// events are posted as text to "KestraSDK".NativeBridgeCallback
// (NativeMessages), so they arrive in a later frame pump, as on a phone.
//
// Recording: every static call and every command is kept (`Calls`,
// `Commands`); with answering off the stand-in only records, and a test
// answers by hand with `Answer` / `RaiseEvent`. `FailNext` scripts an error
// answer for the next command of a method, `Hold` keeps its answers back.
//
// Secrets (tokens, the device password) are answered, never logged.
//
// The Android activity's calls (AndroidActivity.h) are answered by
// `activity`, the analytics SDK's by `analytics` (UlmeterStandIn.h), the
// promotion SDK's by `promotion` (PromotionBridge.h), the device helper's
// and the share intent's by `device` (DeviceFunctions.h), so one native stand-in
// serves the whole client.
//
// Threading: main thread only (it is native code called by the main thread).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/analytics/UlmeterStandIn.h"
#include "platform/bridge/AndroidActivity.h"
#include "platform/bridge/DeviceFunctions.h"
#include "platform/bridge/NativeCode.h"
#include "platform/promotion/PromotionBridge.h"

namespace tavor::platform {

class KestraNativeStandIn final : public INativeCode {
public:
    using Json = nlohmann::ordered_json;

    static constexpr const char* kBridgeClass = "kestra.KestraNativeBridge";
    static constexpr const char* kSdkClass = "kestra.KestraSdk";
    static constexpr const char* kReceiverObject = "KestraSDK";
    static constexpr const char* kReceiverMethod = "NativeBridgeCallback";
    // Where a stand-in that keeps its settings stores the SDK language.
    static constexpr const char* kLanguageKey = "kestra.sdk.language";
    // Where it keeps the install's user id (made on the first run).
    static constexpr const char* kUserIdKey = "kestra.sdk.user-id";

    KestraNativeStandIn() = default;
    // With keepSettings the language set through the SDK and the install's
    // own user id (random, made on the first run) are kept in the device's
    // preference store and read back by the next stand-in, as the SDK keeps
    // them on a phone between runs.
    explicit KestraNativeStandIn(bool keepSettings);

    struct PlatformAccount {
        std::string halvernAccountId = "halvern-1";
        std::string type = "GENERAL";  // "GENERAL", "CHILD" or "UNKNOWN"
        std::string idToken = "halvern-id-token";
        std::string accessToken = "halvern-access-token";
        std::string nickname = "Player";
        std::string country = "JP";
        std::string email = "player@example.invalid";
        int birthdayYear = 2000, birthdayMonth = 1, birthdayDay = 1;
        // The BaaS user that a switch to this account signs in as; none: the
        // current user is kept.
        std::optional<std::string> linkedUserId;
        // The avatar object as the native half writes it; none: no avatar.
        std::optional<nlohmann::ordered_json> avvo;
    };
    struct Account {
        std::string userId = "baas-user-1";
        std::string idToken = "baas-id-token";
        std::string accessToken = "baas-access-token";
        std::string deviceAccount = "device-account-1";
        std::string devicePassword = "device-password-1";
        std::optional<std::string> nickname;
        std::optional<std::string> country = "JP";
        std::string gender = "unknown";
        int birthdayYear = 0, birthdayMonth = 0, birthdayDay = 0;
        std::int64_t createdAt = 1700000000000;
        bool hasUnreadCsComment = false;
        // The linked platform account's id, when linked.
        std::optional<std::string> linkedAccountId;
    };
    struct Bundle {
        std::string group = "diamond";
        std::string sku;
        std::string title;
        double price = 0;
        std::string priceCode = "JPY";
        double usdPrice = 0;
        std::string displayPrice;
        std::string virtualCurrencyName = "diamond";
        int amount = 0;
        int extraAmount = 0;
        std::string customAttribute;
    };
    struct Wallet {
        int freeBalance = 0;
        std::map<std::string, int> paidBalance;  // by store key
    };
    struct Transaction {
        std::string orderId;
        std::string sku;
        std::string state = "PURCHASED";
    };
    struct Store {
        std::vector<Bundle> bundles;
        std::map<std::string, Wallet> wallets;  // by currency name
        std::vector<Transaction> unprocessed;
        // Bought this month, in currency amount, by currency name.
        std::map<std::string, int> thisMonthPurchasedAmount;
        int nextOrder = 1;
    };
    struct Facts {
        std::string timeZone = "Asia/Tokyo";
        int timeZoneOffsetMin = 540;
        std::string language = "ja";
        std::string sdkVersion = "1.0.0";
        bool sandbox = true;
        int readTimeout = 30, requestTimeout = 30;
        std::int64_t requestBytes = 0, responseBytes = 0;
    };
    struct Call {
        std::string className;
        std::string method;
        std::vector<NativeArg> args;
    };

    Account account;
    // The platform account the player signs in with; none: sign-in cancelled.
    std::optional<PlatformAccount> platformAccount = PlatformAccount{};
    // Other BaaS users, by user id (switch targets).
    std::map<std::string, Account> otherUsers;
    // The avatar editor: the player's edit of the platform account's avatar
    // (unset: the avatar stays as it was). Its screen sends the app to the
    // background and its close brings it back, as on a phone.
    std::function<void(std::optional<nlohmann::ordered_json>& avvo)> avvoStudioEdit;
    Store store;
    Facts facts;
    ActivityStandIn activity;
    DeviceFunctionsStandIn device;
    UlmeterStandIn analytics;
    PromotionStandIn promotion;

    NativeResult CallStatic(std::string_view className, std::string_view method,
                            const std::vector<NativeArg>& args) override;

    // Recording.
    const std::vector<Call>& Calls() const { return _calls; }
    // The parsed commands handed to "execute", in order.
    const std::vector<Json>& Commands() const { return _commands; }
    std::vector<std::string> CommandMethods() const;
    void SetAnswering(bool answering) { _answering = answering; }

    // Scripting.
    void FailNext(const std::string& method, std::string errorType, int errorCode);
    void Hold(const std::string& method) { _held.insert(method); }
    // Answers held commands of `method`, in order.
    void Release(const std::string& method);

    // Hand delivery (any callback id or event name).
    void Answer(const std::string& callback, Json params);
    void RaiseEvent(const std::string& name, Json params = Json::array());

    // JSON objects as the native half writes them.
    Json UserJson(const Account& user) const;
    Json PlatformAccountJson(const PlatformAccount& a) const;
    Json WalletsJson() const;
    Json BundlesJson() const;
    static Json ErrorJson(const std::string& errorType, int errorCode, const std::string& message);

private:
    NativeResult SdkCall(std::string_view method, const std::vector<NativeArg>& args);
    NativeResult BridgeCall(std::string_view method, const std::vector<NativeArg>& args);
    void Execute(const std::string& text);
    // The answer params of one command, or none when it awaits no answer.
    std::optional<Json> Run(const std::string& method, const Json& params);
    Json Purchase(const Json& params);
    Json Recover();
    void Credit(const std::string& sku);

    std::vector<Call> _calls;
    std::vector<Json> _commands;
    bool _answering = true;
    std::map<std::string, std::vector<std::pair<std::string, int>>> _failures;
    std::set<std::string> _held;
    bool _keepSettings = false;
    std::map<std::string, std::vector<std::pair<std::string, Json>>> _heldAnswers;  // method -> (id, params)
};

}  // namespace tavor::platform
