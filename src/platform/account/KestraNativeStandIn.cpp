#include "platform/account/KestraNativeStandIn.h"

#include <cstdio>
#include <random>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "platform/preferences/PreferenceStore.h"

namespace tavor::platform {
namespace {

using Json = KestraNativeStandIn::Json;

// Positions of each answer; the last is the error. 0: no answer awaited.
std::size_t AnswerPositions(const std::string& method) {
    static const std::map<std::string, std::size_t> positions = {
        {"RetryBaaSAuth", 2},
        {"ResetDeviceAccount", 0},
        {"LinkHalvernAccount", 2},
        {"SaveBaaSUser", 2},
        {"SwitchByHalvernAccount", 5},
        {"AuthorizeByHalvernAccount", 2},
        {"AuthorizeByHalvernAccount2", 2},
        {"RetryPendingAuthorizationByHalvernAccount2", 2},
        {"HalvernAccountOpenAvvoStudio", 1},
        {"VirtualCurrencyBundleGetAll", 2},
        {"VirtualCurrencyBundlePurchase", 2},
        {"VirtualCurrencyBundleRecoverPurchased", 2},
        {"VirtualCurrencyBundleCheckUnprocessedPurchase", 2},
        {"VirtualCurrencyWalletGetAll", 2},
        {"VirtualCurrencyPurchasedSummaryGetAllCache", 2},
        {"PushNotificationChannelRegisterDeviceToken", 1},
        {"InquiryStatusCheck", 2},
    };
    auto it = positions.find(method);
    return it == positions.end() ? 1 : it->second;
}

Json ErrorOnly(std::size_t positions, Json error) {
    Json params = Json::array();
    for (std::size_t i = 0; i + 1 < positions; ++i) params.push_back(nullptr);
    params.push_back(std::move(error));
    return params;
}

std::string ParamText(const Json& params, std::size_t at) {
    return params.is_array() && at < params.size() && params[at].is_string() ? params[at].get<std::string>() : "";
}

}  // namespace

Json KestraNativeStandIn::ErrorJson(const std::string& errorType, int errorCode, const std::string& message) {
    return Json{{"errorType", errorType}, {"errorCode", errorCode}, {"errorMessage", message}};
}

Json KestraNativeStandIn::PlatformAccountJson(const PlatformAccount& a) const {
    Json out{{"accessToken", a.accessToken}, {"idToken", a.idToken},   {"halvernAccountId", a.halvernAccountId},
             {"type", a.type},               {"nickname", a.nickname}, {"country", a.country},
             {"birthdayYear", a.birthdayYear}, {"birthdayMonth", a.birthdayMonth},
             {"birthdayDay", a.birthdayDay}, {"email", a.email}};
    if (a.avvo) out["avvo"] = *a.avvo;
    return out;
}

Json KestraNativeStandIn::UserJson(const Account& user) const {
    Json out{{"userId", user.userId},
             {"idToken", user.idToken},
             {"accessToken", user.accessToken},
             {"deviceAccount", user.deviceAccount},
             {"devicePassword", user.devicePassword},
             {"gender", user.gender},
             {"birthdayYear", user.birthdayYear},
             {"birthdayMonth", user.birthdayMonth},
             {"birthdayDay", user.birthdayDay},
             {"hasUnreadCsComment", user.hasUnreadCsComment},
             {"createdAt", user.createdAt}};
    if (user.nickname) out["nickname"] = *user.nickname;
    if (user.country) out["country"] = *user.country;
    if (user.linkedAccountId && platformAccount && platformAccount->halvernAccountId == *user.linkedAccountId) {
        out["halvernAccount"] = PlatformAccountJson(*platformAccount);
    }
    return out;
}

Json KestraNativeStandIn::WalletsJson() const {
    Json out = Json::object();
    for (const auto& [name, w] : store.wallets) {
        int paid = 0;
        Json split = Json::object();
        for (const auto& [key, value] : w.paidBalance) {
            paid += value;
            split[key] = value;
        }
        out[name] = Json{{"virtualCurrencyName", name},
                         {"totalBalance", w.freeBalance + paid},
                         {"freeBalance", w.freeBalance},
                         {"paidBalance", split}};
    }
    return out;
}

Json KestraNativeStandIn::BundlesJson() const {
    Json out = Json::object();
    for (const Bundle& b : store.bundles) {
        if (!out.contains(b.group)) out[b.group] = Json::array();
        out[b.group].push_back(Json{{"sku", b.sku},
                                    {"title", b.title},
                                    {"price", b.price},
                                    {"priceCode", b.priceCode},
                                    {"usdPrice", b.usdPrice},
                                    {"displayPrice", b.displayPrice},
                                    {"virtualCurrencyName", b.virtualCurrencyName},
                                    {"amount", b.amount},
                                    {"extraAmount", b.extraAmount},
                                    {"customAttribute", b.customAttribute}});
    }
    return out;
}

std::vector<std::string> KestraNativeStandIn::CommandMethods() const {
    std::vector<std::string> out;
    for (const Json& c : _commands) out.push_back(c.value("method", ""));
    return out;
}

void KestraNativeStandIn::FailNext(const std::string& method, std::string errorType, int errorCode) {
    _failures[method].emplace_back(std::move(errorType), errorCode);
}

void KestraNativeStandIn::Answer(const std::string& callback, Json params) {
    Json message = Json::object();
    message["callback"] = callback;
    message["params"] = std::move(params);
    NativeMessages::Post(kReceiverObject, kReceiverMethod, message.dump());
}

void KestraNativeStandIn::RaiseEvent(const std::string& name, Json params) { Answer(name, std::move(params)); }

void KestraNativeStandIn::Release(const std::string& method) {
    _held.erase(method);
    auto answers = std::move(_heldAnswers[method]);
    _heldAnswers.erase(method);
    for (auto& [id, params] : answers) Answer(id, std::move(params));
}

KestraNativeStandIn::KestraNativeStandIn(bool keepSettings) : _keepSettings(keepSettings) {
    if (!_keepSettings) return;
    if (auto kept = Preferences().GetString(kLanguageKey); kept && !kept->empty()) facts.language = *kept;
    // Each install is its own user, as each phone's SDK makes one: two
    // clients on one server are two players.
    if (auto kept = Preferences().GetString(kUserIdKey); kept && !kept->empty()) {
        account.userId = *kept;
    } else {
        std::random_device device;
        char id[24];
        std::snprintf(id, sizeof id, "%08x%08x", device(), device());
        account.userId = std::string("baas-user-") + id;
        Preferences().SetString(kUserIdKey, account.userId);
    }
}

NativeResult KestraNativeStandIn::CallStatic(std::string_view className, std::string_view method,
                                             const std::vector<NativeArg>& args) {
    // The other SDKs keep their own records.
    if (className == UlmeterBridge::kClass) return analytics.Handle(method, args);
    if (className == PromotionBridge::kClass) return promotion.Handle(method, args);
    if (className == DeviceFunctions::kClass) return device.CallHelper(method, args);
    if (className == DeviceFunctions::kIntentClass) return device.CallIntent(method, args);
    if (className == AndroidActivity::kClass && method == DeviceFunctions::kStartActivity) {
        device.StartActivity(args);
        return std::monostate{};
    }
    _calls.push_back(Call{std::string(className), std::string(method), args});
    if (className == kBridgeClass) return BridgeCall(method, args);
    if (className == kSdkClass) return SdkCall(method, args);
    if (className == AndroidActivity::kClass) return activity.Call(method, args);
    engine::Debug::LogWarning("kestra stand-in: no native class " + std::string(className));
    return std::monostate{};
}

NativeResult KestraNativeStandIn::BridgeCall(std::string_view method, const std::vector<NativeArg>& args) {
    if (method == "execute") {
        if (!args.empty() && std::holds_alternative<std::string>(args[0])) Execute(std::get<std::string>(args[0]));
        return std::monostate{};
    }
    if (method == "init") {
        const bool immediateLogin = !args.empty() && std::holds_alternative<bool>(args[0]) && std::get<bool>(args[0]);
        if (_answering && immediateLogin) {
            RaiseEvent("onBaaSAuthStart");
            RaiseEvent("onBaaSAuthUpdate", Json::array({UserJson(account)}));
        }
        return std::monostate{};
    }
    if (method == "getTimeZone") return facts.timeZone;
    if (method == "getTimeZoneOffsetMin") return facts.timeZoneOffsetMin;
    if (method == "getTargetedOS") return std::string("Android");
    if (method == "getRuntimeOSVersion") return std::string("Android 14");
    if (method == "getMarket") return std::string("stand-in");
    if (method == "getDeviceName") return std::string("Stand-in Phone");
    if (method == "getAppVersion") return std::string("1.0.0");
    engine::Debug::LogWarning("kestra stand-in: no bridge method " + std::string(method));
    return std::monostate{};
}

NativeResult KestraNativeStandIn::SdkCall(std::string_view method, const std::vector<NativeArg>& args) {
    auto intArg = [&](int fallback) {
        return !args.empty() && std::holds_alternative<std::int32_t>(args[0]) ? std::get<std::int32_t>(args[0])
                                                                                : fallback;
    };
    if (method == "getSDKVersion") return facts.sdkVersion;
    if (method == "isSandbox") return facts.sandbox;
    if (method == "getLanguage") return facts.language;
    if (method == "setLanguage") {
        if (!args.empty() && std::holds_alternative<std::string>(args[0])) {
            facts.language = std::get<std::string>(args[0]);
            if (_keepSettings) Preferences().SetString(kLanguageKey, facts.language);
        }
        return std::monostate{};
    }
    if (method == "getHalvernAccountFAQURL") return std::string("https://support.example.invalid/faq");
    if (method == "getReadTimeout") return facts.readTimeout;
    if (method == "setReadTimeout") {
        facts.readTimeout = intArg(facts.readTimeout);
        return std::monostate{};
    }
    if (method == "getRequestTimeout") return facts.requestTimeout;
    if (method == "setRequestTimeout") {
        facts.requestTimeout = intArg(facts.requestTimeout);
        return std::monostate{};
    }
    if (method == "enableCommunicationStatistics") return std::monostate{};
    if (method == "getTotalRequestDataSize") return facts.requestBytes;
    if (method == "getTotalResponseDataSize") return facts.responseBytes;
    if (method == "getCapabilities") return std::string("{}");
    engine::Debug::LogWarning("kestra stand-in: no SDK method " + std::string(method));
    return std::monostate{};
}

void KestraNativeStandIn::Execute(const std::string& text) {
    Json command = Json::parse(text, nullptr, false);
    if (command.is_discarded() || !command.is_object() || !command.contains("method") ||
        !command["method"].is_string() || !command.contains("callback") || !command["callback"].is_string()) {
        engine::Debug::LogWarning("kestra stand-in: unreadable command");
        return;
    }
    _commands.push_back(command);
    if (!_answering) return;
    const std::string method = command["method"].get<std::string>();
    const std::string id = command["callback"].get<std::string>();
    const Json params = command.value("params", Json::array());
    std::optional<Json> answer;
    if (auto f = _failures.find(method); f != _failures.end() && !f->second.empty()) {
        auto [type, code] = f->second.front();
        f->second.erase(f->second.begin());
        answer = ErrorOnly(AnswerPositions(method), ErrorJson(type, code, "scripted failure"));
    } else {
        answer = Run(method, params);
    }
    if (!answer) return;
    if (_held.count(method)) {
        _heldAnswers[method].emplace_back(id, std::move(*answer));
        return;
    }
    Answer(id, std::move(*answer));
}

std::optional<Json> KestraNativeStandIn::Run(const std::string& method, const Json& params) {
    const Json none = nullptr;
    if (method == "RetryBaaSAuth") {
        if (params.size() >= 2) {
            if (ParamText(params, 0) != account.deviceAccount || ParamText(params, 1) != account.devicePassword) {
                return ErrorOnly(2, ErrorJson("KESTRA_ERROR", 401, "device account refused"));
            }
        }
        return Json::array({UserJson(account), none});
    }
    if (method == "ResetDeviceAccount") {
        Account fresh;
        fresh.userId = account.userId + "-reset";
        fresh.deviceAccount = account.deviceAccount + "-reset";
        account = fresh;
        if (_keepSettings) Preferences().SetString(kUserIdKey, account.userId);
        return std::nullopt;
    }
    if (method == "LinkHalvernAccount") {
        if (!platformAccount || ParamText(params, 0) != platformAccount->halvernAccountId) {
            return ErrorOnly(2, ErrorJson("KESTRA_ERROR", 404, "no such platform account"));
        }
        if (platformAccount->linkedUserId && *platformAccount->linkedUserId != account.userId) {
            return ErrorOnly(2, ErrorJson("KESTRA_ERROR", 409, "platform account linked to another user"));
        }
        account.linkedAccountId = platformAccount->halvernAccountId;
        platformAccount->linkedUserId = account.userId;
        return Json::array({PlatformAccountJson(*platformAccount), none});
    }
    if (method == "SaveBaaSUser") {
        if (params.size() >= 6) {
            account.nickname = params[0].is_string() ? std::optional(params[0].get<std::string>()) : std::nullopt;
            account.country = params[1].is_string() ? std::optional(params[1].get<std::string>()) : std::nullopt;
            account.gender = ParamText(params, 2);
            account.birthdayYear = params[3].is_number() ? params[3].get<int>() : 0;
            account.birthdayMonth = params[4].is_number() ? params[4].get<int>() : 0;
            account.birthdayDay = params[5].is_number() ? params[5].get<int>() : 0;
        }
        return Json::array({UserJson(account), none});
    }
    if (method == "SwitchByHalvernAccount") {
        if (!platformAccount) return ErrorOnly(5, ErrorJson("USER_CANCEL", 0, "sign-in cancelled"));
        const std::string oldId = account.userId;
        if (platformAccount->linkedUserId && *platformAccount->linkedUserId != account.userId) {
            auto other = otherUsers.find(*platformAccount->linkedUserId);
            if (other == otherUsers.end()) return ErrorOnly(5, ErrorJson("KESTRA_ERROR", 404, "no linked user"));
            otherUsers[oldId] = account;
            account = other->second;
            otherUsers.erase(account.userId);
        }
        account.linkedAccountId = platformAccount->halvernAccountId;
        platformAccount->linkedUserId = account.userId;
        return Json::array({oldId, account.userId, UserJson(account), PlatformAccountJson(*platformAccount), none});
    }
    if (method == "AuthorizeByHalvernAccount" || method == "AuthorizeByHalvernAccount2" ||
        method == "RetryPendingAuthorizationByHalvernAccount2") {
        if (!platformAccount) return ErrorOnly(2, ErrorJson("USER_CANCEL", 0, "sign-in cancelled"));
        return Json::array({PlatformAccountJson(*platformAccount), none});
    }
    if (method == "HalvernAccountOpenAvvoStudio") {
        if (platformAccount && avvoStudioEdit) avvoStudioEdit(platformAccount->avvo);
        auto& app = engine::Engine::Instance().application();
        app.NotifyPause(true);
        app.NotifyPause(false);
        return Json::array({none});
    }
    if (method == "PushNotificationChannelRegisterDeviceToken") return Json::array({none});
    if (method == "VirtualCurrencyBundleGetAll") return Json::array({BundlesJson(), none});
    if (method == "VirtualCurrencyBundlePurchase") return Purchase(params);
    if (method == "VirtualCurrencyBundleRecoverPurchased") return Recover();
    if (method == "VirtualCurrencyBundleCheckUnprocessedPurchase") {
        Json list = Json::array();
        for (const Transaction& t : store.unprocessed) {
            list.push_back(Json{{"orderId", t.orderId}, {"sku", t.sku}, {"state", t.state}});
        }
        return Json::array({list, none});
    }
    if (method == "VirtualCurrencyWalletGetAll") return Json::array({WalletsJson(), none});
    if (method == "VirtualCurrencyPurchasedSummaryGetAllCache") {
        Json summaries = Json::object();
        for (const auto& [name, w] : store.wallets) {
            (void)w;
            const int month = store.thisMonthPurchasedAmount.count(name) ? store.thisMonthPurchasedAmount.at(name) : 0;
            summaries[name] = Json{{"virtualCurrencyName", name},
                                   {"lifeTimePurchasedUSD", 0},
                                   {"lifeTimePurchasedAmount", month},
                                   {"lifeTimePurchasesBySKU", Json::object()},
                                   {"thisDayPurchasedUSD", 0},
                                   {"thisDayPurchasedAmount", 0},
                                   {"thisDayPurchasesBySKU", Json::object()},
                                   {"thisMonthPurchasedUSD", 0},
                                   {"thisMonthPurchasedAmount", month},
                                   {"thisMonthPurchasesBySKU", Json::object()}};
        }
        return Json::array({summaries, none});
    }
    if (method == "InquiryStatusCheck") {
        return Json::array({Json{{"hasUnreadCsComment", account.hasUnreadCsComment}}, none});
    }
    engine::Debug::LogWarning("kestra stand-in: no command " + method);
    return ErrorOnly(AnswerPositions(method), ErrorJson("KESTRA_ERROR", 400, "unknown command"));
}

void KestraNativeStandIn::Credit(const std::string& sku) {
    for (const Bundle& b : store.bundles) {
        if (b.sku != sku) continue;
        Wallet& w = store.wallets[b.virtualCurrencyName];
        w.paidBalance["stand-in"] += b.amount;
        w.freeBalance += b.extraAmount;
        store.thisMonthPurchasedAmount[b.virtualCurrencyName] += b.amount;
        return;
    }
}

Json KestraNativeStandIn::Purchase(const Json& params) {
    const std::string sku = ParamText(params, 1);
    for (const Bundle& b : store.bundles) {
        if (b.sku == sku && b.virtualCurrencyName == ParamText(params, 0)) {
            Credit(sku);
            return Json::array({WalletsJson(), nullptr});
        }
    }
    return ErrorOnly(2, ErrorJson("KESTRA_ERROR", 404, "no such bundle"));
}

Json KestraNativeStandIn::Recover() {
    for (const Transaction& t : store.unprocessed) {
        if (t.state == "PURCHASED") Credit(t.sku);
    }
    std::erase_if(store.unprocessed, [](const Transaction& t) { return t.state == "PURCHASED"; });
    return Json::array({WalletsJson(), nullptr});
}

}  // namespace tavor::platform
