/*
 * Turns SDK operations into numbered JSON commands for the native side, and its JSON messages back
 * into callbacks, events and record changes. ExecuteCommand stores a callback under a fresh id and
 * sends the command; HandleCallback later takes a message and tries its name first as an event,
 * then as an id. The answer readers check the shape, convert values through the mappers and report
 * the first problem as an error to the caller. One BaaSUser and one HalvernAccount are shared by
 * all of this and rewritten in place, so pointers handed out earlier see later updates.
 */
#include "sdk/kestra/NativeBridgeImpl.h"

// Sections: records and instance; answers (position readers); commands;
// callback messages and events; record updates.

#include <array>
#include <utility>

#include "app/AsciiCase.h"
#include "engine/Debug.h"
#include "platform/bridge/NativeCode.h"

namespace tavor::kestra {
namespace {

using Params = NativeBridgeImpl::Params;

// ---- records and instance ---------------------------------------------------

struct Records {
    // Both records start as empty objects rather than null pointers. Code here and in KestraSDK
    // dereferences them without a check, so they must never be set to null.
    std::shared_ptr<BaaSUser> baasUser = std::make_shared<BaaSUser>();
    std::shared_ptr<HalvernAccount> halvernAccount = std::make_shared<HalvernAccount>();
};

Records& TheRecords() {
    static Records records;
    return records;
}

// The instance sits in a unique_ptr instead of being a plain static object so that ResetForTests
// can destroy it and Instance can build a new one.
std::unique_ptr<NativeBridgeImpl>& InstanceSlot() {
    static std::unique_ptr<NativeBridgeImpl> instance;
    return instance;
}

void Warn(const std::string& text) { engine::Debug::LogWarning("kestra bridge: " + text); }

// ---- answers ----------------------------------------------------------------

KestraError Fault(const std::string& why) {
    // Malformed answers use the same error channel as native errors, with type NETWORK_ERROR and
    // code 0. The prefix in the message is what tells them apart when reading a log.
    return KestraErrorImpl(KestraError::KestraErrorType::NETWORK_ERROR, 0, "malformed answer: " + why);
}

// A fault when the answer lacks positions of its row.
std::optional<KestraError> ShapeFault(const Params& params, std::size_t positions) {
    if (!params) return Fault("no params");
    // Only too few positions are a fault; extra ones are accepted and ignored. One position where
    // two are needed gives "params has 1 positions, the answer needs 2".
    if (params->size() < positions) {
        return Fault("params has " + std::to_string(params->size()) + " positions, the answer needs " +
                     std::to_string(positions));
    }
    return std::nullopt;
}

// The error position: none for null, the parsed error for an object.
KestraErrorResult ErrorAt(const std::vector<Json>& params, std::size_t at) {
    // The index is not checked here, so callers run ShapeFault with a count above `at` first.
    const Json& value = params[at];
    if (value.is_null()) return std::nullopt;
    // Something that is neither null nor an object, such as a bare text, still counts as an error.
    // Treating it as none would turn a failed operation into a success.
    if (!value.is_object()) return Fault("error position " + std::to_string(at) + " is not an object");
    return KestraErrorImpl::FromJsonOrFault(value);
}

// A native error wins; otherwise the first fault found in the answer.
void NoteFault(KestraErrorResult& error, const std::string& why) {
    if (!error) error = Fault(why);
}

// The error carried by an error event (a fault when it carries none).
KestraError EventError(const Params& params) {
    // An error event always yields an error: with no params, an empty list or a first position
    // that is not an object, the handler gets a fault instead of silence.
    if (!params || params->empty() || !(*params)[0].is_object()) return Fault("error event without an error object");
    return KestraErrorImpl::FromJsonOrFault((*params)[0]);
}

Json TextArray(const std::vector<std::string>& texts) {
    // Starts from an explicit array so that an empty list is sent as [] and not as null.
    Json out = Json::array();
    for (const std::string& t : texts) out.push_back(t);
    return out;
}

// A missing text becomes null instead of being left out, because parameters are read by position
// and a gap would shift those after it.
Json TextOrNull(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

const char* GenderText(Gender gender) {
    switch (gender) {
        case Gender::MALE: return "male";
        case Gender::FEMALE: return "female";
        // UNKNOWN, and any value outside the enum, falls through to the final return. With no
        // default label the compiler can warn when a new enumerator is not handled.
        case Gender::UNKNOWN: break;
    }
    return "unknown";
}

}  // namespace

NativeBridgeImpl& NativeBridgeImpl::Instance() {
    auto& slot = InstanceSlot();
    if (!slot) slot.reset(new NativeBridgeImpl());
    return *slot;
}

void NativeBridgeImpl::ResetForTests() {
    // The instance and the records are separate statics, so both have to be reset. Pointers to the
    // old records stay valid but no longer follow the live ones.
    InstanceSlot().reset();
    TheRecords() = Records();
}

const std::shared_ptr<BaaSUser>& NativeBridgeImpl::CurrentBaasUser() { return TheRecords().baasUser; }
const std::shared_ptr<HalvernAccount>& NativeBridgeImpl::CurrentHalvernAccount() { return TheRecords().halvernAccount; }

void NativeBridgeImpl::Init(std::weak_ptr<KestraEventHandler> eventHandler, bool immediateLogin) {
    // The handler is stored before the native init is called, so events that follow from it find a
    // listener. The reference is weak: the caller has to keep the handler alive, and once it is
    // gone events pass without a listener.
    _eventHandler = std::move(eventHandler);
    platform::CallNativeStatic(kBridgeClass, "init", {immediateLogin});
}

void NativeBridgeImpl::SetPointProgramService(std::shared_ptr<PointProgramService> service,
                                              std::weak_ptr<PointProgramService::IEventCallback> callback) {
    // The service is held by a shared pointer until the dismiss event releases it, while its
    // listener is held weakly and has to be kept alive by the caller.
    _pointProgramService = std::move(service);
    _pointProgramServiceEventHandler = std::move(callback);
}

void NativeBridgeImpl::SetPromoCodeEventHandler(std::weak_ptr<PromoCode::IPromoCodeEventHandler> handler) {
    _promoCodeEventHandler = std::move(handler);
}

// ---- commands ---------------------------------------------------------------

std::string NativeBridgeImpl::GetNewCallbackId() { return std::to_string(callbackId++); }

Json NativeBridgeImpl::CreateCommand(const std::string& method, Json parameters, const std::string& callbackId) {
    Json command = Json::object();
    command["method"] = method;
    // Parameters that are not an array are replaced by an empty one, so the native side can count
    // on a list. A finished command looks like
    // {"method":"InquiryStatusCheck","params":[],"callback":"7"}.
    command["params"] = parameters.is_array() ? std::move(parameters) : Json::array();
    command["callback"] = callbackId;
    return command;
}

void NativeBridgeImpl::AddCallback(const std::string& id, Callback callback) {
    // try_emplace leaves an entry that already has this id untouched. Ids come from a rising
    // counter, so a clash is not expected in normal use.
    callbacks.try_emplace(id, std::move(callback));
}

void NativeBridgeImpl::ExecuteCommand(const std::string& method, Callback callback, Json parameters) {
    // An id is used up even when there is no callback, so the command still carries one; its
    // answer then finds no entry and is ignored.
    const std::string id = GetNewCallbackId();
    const std::string text = CreateCommand(method, std::move(parameters), id).dump();
    // The callback is registered before the command leaves, so an answer cannot come before its
    // entry exists.
    if (callback) AddCallback(id, std::move(callback));
    platform::CallNativeStatic(kBridgeClass, "execute", {text});
}

namespace {

// Answers whose position 0 is the BaaS user object and position 1 the error.
NativeBridgeImpl::Callback BaasUserAnswer(BaaSUser::AuthorizationResult callback) {
    // The returned reader is never empty, even if the caller's callback is. That way the answer is
    // still processed and the live user updated when nobody listens.
    return [callback = std::move(callback)](const Params& params) {
        if (auto fault = ShapeFault(params, 2)) {
            if (callback) callback(nullptr, fault);
            return;
        }
        // The native error is read first so that NoteFault cannot replace it with a later problem
        // in the user object.
        KestraErrorResult error = ErrorAt(*params, 1);
        std::shared_ptr<BaaSUser> user;
        const Json& object = (*params)[0];
        if (object.is_object()) {
            auto updated = NativeBridgeImpl::Instance().UpdateFromJson(*NativeBridgeImpl::CurrentBaasUser(), object);
            if (updated) {
                // The caller gets the live record, and only if this answer updated it. A null user
                // position with a null error gives null and no error, and a good user next to an
                // error passes both on.
                user = NativeBridgeImpl::CurrentBaasUser();
            } else {
                NoteFault(error, "BaaS user " + updated.Error().Describe());
            }
        } else if (!object.is_null()) {
            NoteFault(error, "BaaS user position is not an object");
        }
        if (callback) callback(user, error);
    };
}

// Reads an account object at `at` into the live record; true when it did.
bool TakeAccount(const std::vector<Json>& params, std::size_t at, KestraErrorResult& error) {
    const Json& object = params[at];
    // A null account is not a fault: the result is false and the error stays as it was. The other
    // false results note one, so callers need no check of their own.
    if (object.is_null()) return false;
    if (!object.is_object()) {
        NoteFault(error, "account position is not an object");
        return false;
    }
    auto updated = NativeBridgeImpl::Instance().UpdateFromJson(*NativeBridgeImpl::CurrentHalvernAccount(), object);
    if (!updated) {
        NoteFault(error, "account " + updated.Error().Describe());
        return false;
    }
    return true;
}

NativeBridgeImpl::Callback AccountAnswer(HalvernAccount::AuthorizationResult callback) {
    return [callback = std::move(callback)](const Params& params) {
        if (auto fault = ShapeFault(params, 2)) {
            if (callback) callback(nullptr, fault);
            return;
        }
        KestraErrorResult error = ErrorAt(*params, 1);
        std::shared_ptr<HalvernAccount> account;
        // The pointer stays null unless this answer really filled the live record, so the caller
        // never takes an older account for a fresh one.
        if (TakeAccount(*params, 0, error)) account = NativeBridgeImpl::CurrentHalvernAccount();
        if (callback) callback(account, error);
    };
}

// Answers [error] only.
NativeBridgeImpl::Callback ErrorAnswer(std::function<void(KestraErrorResult)> callback) {
    return [callback = std::move(callback)](const Params& params) {
        if (!callback) return;
        if (auto fault = ShapeFault(params, 1)) {
            callback(fault);
            return;
        }
        callback(ErrorAt(*params, 0));
    };
}

// Answers [value, error] whose value goes through `read` (a JSON value that
// is neither null nor of the expected kind is a fault).
template <class T, class Read>
NativeBridgeImpl::Callback MappedAnswer(std::function<void(std::optional<T>, KestraErrorResult)> callback,
                                        bool wantsArray, Read read) {
    // Unlike the user and account readers, this one changes no record, so without a callback it
    // can return before looking at the answer.
    return [callback = std::move(callback), wantsArray, read = std::move(read)](const Params& params) {
        if (!callback) return;
        if (auto fault = ShapeFault(params, 2)) {
            callback(std::nullopt, fault);
            return;
        }
        KestraErrorResult error = ErrorAt(*params, 1);
        std::optional<T> value;
        const Json& json = (*params)[0];
        // The kind is tested before `read` runs, so a mapper sees only an object or only an array.
        // The answer [null, null] reaches the callback as no value and no error, while ["x", null]
        // gives a fault.
        if (wantsArray ? json.is_array() : json.is_object()) {
            auto mapped = read(json);
            if (mapped) {
                value = std::move(mapped).Value();
            } else {
                NoteFault(error, "result " + mapped.Error().Describe());
            }
        } else if (!json.is_null()) {
            NoteFault(error, std::string("result position is not ") + (wantsArray ? "an array" : "an object"));
        }
        callback(std::move(value), error);
    };
}

}  // namespace

void NativeBridgeImpl::RetryBaaSAuth(BaaSUser::AuthorizationResult callback) {
    ExecuteCommand("RetryBaaSAuth", BaasUserAnswer(std::move(callback)), Json::array());
}

void NativeBridgeImpl::RetryBaaSAuth(const std::string& deviceAccount, const std::string& devicePassword,
                                     BaaSUser::AuthorizationResult callback) {
    // This is the same command as the overload without credentials; the two differ only in params,
    // [] there and [account, password] here.
    ExecuteCommand("RetryBaaSAuth", BaasUserAnswer(std::move(callback)), Json::array({deviceAccount, devicePassword}));
}

// Sends the command only. The live records are not touched here, as KestraSDK::ResetDeviceAccount
// empties them before this call.
void NativeBridgeImpl::ResetDeviceAccount() { ExecuteCommand("ResetDeviceAccount", Json::array()); }

void NativeBridgeImpl::LinkHalvernAccount(const std::string& halvernAccountId,
                                          BaaSUser::LinkHalvernAccountResult callback) {
    ExecuteCommand(
        "LinkHalvernAccount",
        [callback = std::move(callback)](const Params& params) {
            if (auto fault = ShapeFault(params, 2)) {
                if (callback) callback(fault);
                return;
            }
            KestraErrorResult error = ErrorAt(*params, 1);
            // The user is linked to the live account record itself, not to a copy, so later
            // account updates show through the user as well. If the account is null or unreadable
            // the old link stays.
            if (TakeAccount(*params, 0, error)) CurrentBaasUser()->HalvernAccount = CurrentHalvernAccount();
            if (callback) callback(error);
        },
        Json::array({halvernAccountId}));
}

void NativeBridgeImpl::SaveBaaSUser(const BaaSUser& user, BaaSUser::SaveResult callback) {
    // All values are copied into the list now, so later changes to the user do not affect this
    // save. The order of the six positions is part of the message format, so new fields must not
    // be put in between.
    Json params = Json::array({TextOrNull(user.Nickname), TextOrNull(user.Country), GenderText(user.Gender),
                               user.BirthdayYear, user.BirthdayMonth, user.BirthdayDay});
    BaaSUser::AuthorizationResult adapt;
    // The adapter drops the user and passes on only the error. It is left empty for an empty
    // callback, since calling an empty std::function would throw; the user record is still updated
    // from the answer.
    if (callback) {
        adapt = [callback = std::move(callback)](const std::shared_ptr<BaaSUser>&, KestraErrorResult error) {
            callback(std::move(error));
        };
    }
    ExecuteCommand("SaveBaaSUser", BaasUserAnswer(std::move(adapt)), std::move(params));
}

void NativeBridgeImpl::SwitchByHalvernAccount(const std::vector<std::string>& scope,
                                              BaaSUser::SwitchByHalvernAccountResult callback) {
    ExecuteCommand(
        "SwitchByHalvernAccount",
        [callback = std::move(callback)](const Params& params) {
            // Five positions are needed: old user id, new user id, user, account, error.
            if (auto fault = ShapeFault(params, 5)) {
                if (callback) callback(std::nullopt, std::nullopt, nullptr, fault);
                return;
            }
            const std::vector<Json>& p = *params;
            KestraErrorResult error = ErrorAt(p, 4);
            // Reads an optional id: null gives none without a fault, and a value of another kind
            // gives none and notes one. Reading goes on either way, so the callback may get one id
            // together with an error.
            auto idAt = [&](std::size_t at) -> std::optional<std::string> {
                if (p[at].is_string()) return p[at].get<std::string>();
                if (!p[at].is_null()) NoteFault(error, "user id position " + std::to_string(at) + " is not a text");
                return std::nullopt;
            };
            std::optional<std::string> oldUserId = idAt(0);
            std::optional<std::string> newUserId = idAt(1);
            // The user is read before the account on purpose: a user object can carry its own
            // account, which UpdateModel writes to the same live record, and position 3 then has
            // the last word. A fault here does not stop the account from being taken.
            if (p[2].is_object()) {
                auto updated = Instance().UpdateFromJson(*CurrentBaasUser(), p[2]);
                if (!updated) NoteFault(error, "BaaS user " + updated.Error().Describe());
            } else if (!p[2].is_null()) {
                NoteFault(error, "BaaS user position is not an object");
            }
            std::shared_ptr<HalvernAccount> account;
            if (TakeAccount(p, 3, error)) account = CurrentHalvernAccount();
            if (callback) callback(std::move(oldUserId), std::move(newUserId), account, error);
        },
        Json::array({TextArray(scope)}));
}

void NativeBridgeImpl::AuthorizeByHalvernAccount(const std::vector<std::string>& scope,
                                                 HalvernAccount::AuthorizationResult callback) {
    // The scope is one parameter that is itself a list, hence the double array: scopes "a" and "b"
    // are sent as [["a","b"]], not ["a","b"].
    ExecuteCommand("AuthorizeByHalvernAccount", AccountAnswer(std::move(callback)), Json::array({TextArray(scope)}));
}

void NativeBridgeImpl::AuthorizeByHalvernAccount2(const std::vector<std::string>& scope,
                                                  HalvernAccount::AuthorizationResult callback) {
    ExecuteCommand("AuthorizeByHalvernAccount2", AccountAnswer(std::move(callback)), Json::array({TextArray(scope)}));
}

void NativeBridgeImpl::RetryPendingAuthorizationByHalvernAccount2(HalvernAccount::AuthorizationResult callback) {
    ExecuteCommand("RetryPendingAuthorizationByHalvernAccount2", AccountAnswer(std::move(callback)), Json::array());
}

void NativeBridgeImpl::HalvernAccountOpenAvvoStudio(HalvernAccount::OpenAvvoStudioResult callback) {
    // Without a callback nothing waits: the answer is dropped unread.
    ExecuteCommand("HalvernAccountOpenAvvoStudio", callback ? ErrorAnswer(std::move(callback)) : Callback(),
                   Json::array());
}

void NativeBridgeImpl::VirtualCurrencyBundleGetAll(VirtualCurrencyBundle::RetrieveResult callback) {
    ExecuteCommand("VirtualCurrencyBundleGetAll",
                   MappedAnswer<VirtualCurrencyBundle::BundleMap>(
                       std::move(callback), false,
                       [this](const Json& json) -> Result<VirtualCurrencyBundle::BundleMap> {
                           // The reader captures `this` and runs when the answer arrives, so the
                           // bridge has to stay in place while a command is waiting.
                           return virtualCurrencyBundleMapper.FromCustomJson(json);
                       }),
                   Json::array());
}

namespace {

// Captures the mapper by reference, so it must outlive the waiting callback. The callers pass the
// bridge's own mapper; a temporary would dangle by the time the answer comes.
auto WalletReader(const VirtualCurrencyWalletBridgeMapper& mapper) {
    return [&mapper](const Json& json) -> Result<WalletMap> { return mapper.FromCustomJson(json); };
}

}  // namespace

void NativeBridgeImpl::VirtualCurrencyBundlePurchase(const VirtualCurrencyBundle& bundle,
                                                     VirtualCurrencyWallet::RetrieveResult callback) {
    ExecuteCommand("VirtualCurrencyBundlePurchase",
                   MappedAnswer<WalletMap>(std::move(callback), false, WalletReader(virtualCurrencyWalletMapper)),
                   Json::array({TextOrNull(bundle.VirtualCurrencyName), TextOrNull(bundle.SKU), nullptr}));
}

void NativeBridgeImpl::VirtualCurrencyBundleRecoverPurchased(VirtualCurrencyWallet::RetrieveResult callback) {
    ExecuteCommand("VirtualCurrencyBundleRecoverPurchased",
                   MappedAnswer<WalletMap>(std::move(callback), false, WalletReader(virtualCurrencyWalletMapper)),
                   Json::array());
}

void NativeBridgeImpl::VirtualCurrencyBundleCheckUnprocessedPurchase(
    VirtualCurrencyBundle::UnprocessedPurchaseResult callback) {
    ExecuteCommand("VirtualCurrencyBundleCheckUnprocessedPurchase",
                   MappedAnswer<std::vector<VirtualCurrencyTransaction>>(
                       std::move(callback), true,
                       [this](const Json& json) -> Result<std::vector<VirtualCurrencyTransaction>> {
                           // This is the one result that comes as a JSON array, hence `true` for
                           // wantsArray; an object in its place is reported as a fault.
                           return virtualCurrencyTransactionMapper.FromList(json);
                       }),
                   Json::array());
}

void NativeBridgeImpl::VirtualCurrencyWalletGetAll(VirtualCurrencyWallet::RetrieveResult callback) {
    ExecuteCommand("VirtualCurrencyWalletGetAll",
                   MappedAnswer<WalletMap>(std::move(callback), false, WalletReader(virtualCurrencyWalletMapper)),
                   Json::array());
}

void NativeBridgeImpl::VirtualCurrencyPurchasedSummaryGetAllCache(
    std::int32_t timezoneOffsetInMinutes, VirtualCurrencyPurchasedSummary::RetrieveResult callback) {
    ExecuteCommand("VirtualCurrencyPurchasedSummaryGetAllCache",
                   MappedAnswer<VirtualCurrencyPurchasedSummary::SummaryMap>(
                       std::move(callback), false,
                       [this](const Json& json) -> Result<VirtualCurrencyPurchasedSummary::SummaryMap> {
                           return virtualCurrencyPurchasedSummaryMapper.FromCustomJson(json);
                       }),
                   Json::array({timezoneOffsetInMinutes}));
}

void NativeBridgeImpl::PushNotificationChannelRegisterDeviceToken(
    const std::string& newDeviceToken, PushNotificationChannel::RegisterDeviceTokenCallback callback) {
    // ErrorAnswer wraps an empty callback too, so an entry is stored in any case and removed when
    // the answer comes.
    ExecuteCommand("PushNotificationChannelRegisterDeviceToken", ErrorAnswer(std::move(callback)),
                   Json::array({newDeviceToken}));
}

void NativeBridgeImpl::InquiryStatusCheck(InquiryStatus::CheckCallback callback) {
    ExecuteCommand("InquiryStatusCheck",
                   MappedAnswer<InquiryStatus>(std::move(callback), false,
                                               [this](const Json& json) { return inquiryStatusMapper.FromDictionary(json); }),
                   Json::array());
}

// ---- callback messages and events -------------------------------------------

void NativeBridgeImpl::HandleCallback(std::string_view message) {
    // A message passes several checks before anything acts on it. One that fails is logged and
    // dropped whole, so it neither raises an event nor uses up a waiting callback.
    auto parsed = JsonUtil::Parse(message);
    if (!parsed) {
        Warn("message dropped: " + parsed.Error().Describe());
        return;
    }
    const Json& json = *parsed;
    if (!json.is_object()) {
        Warn("message dropped: not an object");
        return;
    }
    auto callbackIt = json.find("callback");
    if (callbackIt == json.end() || !callbackIt->is_string()) {
        Warn("message dropped: \"callback\" missing or not a text");
        return;
    }
    // Params stays none when the field is missing, which differs from an empty list: the readers
    // report the first as "no params" and the second as "params has 0 positions".
    Params params;
    if (JsonUtil::HasField(json, "params")) {
        const Json& list = json.find("params").value();
        if (!list.is_array()) {
            Warn("message dropped: \"params\" is not an array");
            return;
        }
        params = std::vector<Json>(list.begin(), list.end());
    }
    const std::string& name = callbackIt->get_ref<const std::string&>();
    // Events are tried first and without regard to case, while callback ids must match exactly.
    // The two cannot collide, since ids are plain decimal numbers and event names are words.
    if (HandleEvent(AsciiLower(name), params)) return;
    auto it = callbacks.find(name);
    if (it == callbacks.end()) return;  // unknown or already answered
    // The callback is moved out and its entry erased before it runs. It may then issue new
    // commands, which change the map, and a second message with the same id finds nothing.
    Callback callback = std::move(it->second);
    callbacks.erase(it);
    callback(params);
}

bool NativeBridgeImpl::HandleEvent(const std::string& lowerName, const Params& params) {
    // The position of a name in this table is its case number in the switch below, so both must be
    // changed together. Names are in lower case because the caller lowers the incoming one; an
    // entry with a capital letter would never match.
    static const std::array<const char*, 16> kEvents = {
        "onbaasauthstart",
        "onbaasauthupdate",
        "onbaasautherror",
        "onhalvernaccountautherror",
        "onvirtualcurrencypurchaseprocesssuccess",
        "onvirtualcurrencypurchaseprocesserror",
        "onvirtualcurrencyhaspendingpurchase",
        "onpendingauthorizationbyhalvernaccount2",
        "onpendingswitchbyhalvernaccount2",
        "pointprogramserviceonappeared",
        "pointprogramserviceonhide",
        "pointprogramserviceonhalvernaccountlogin",
        "pointprogramserviceondismiss",
        "promocodeeventhandleronpromotionnotificationsuccess",
        "promocodeeventhandleronothersnotificationsuccess",
        "promocodeeventhandleronpromotionnotoficationerror",
    };
    // The table size serves as "not found", as it is one past the last valid index.
    std::size_t event = kEvents.size();
    for (std::size_t i = 0; i < kEvents.size(); ++i) {
        if (lowerName == kEvents[i]) event = i;
    }
    if (event == kEvents.size()) return false;

    // The weak references are locked once for the whole dispatch. The shared pointers keep the
    // listeners alive until the call returns, even if a listener drops its own last reference
    // meanwhile.
    const std::shared_ptr<KestraEventHandler> handler = _eventHandler.lock();
    const std::shared_ptr<PointProgramService::IEventCallback> point = _pointProgramServiceEventHandler.lock();
    const std::shared_ptr<PromoCode::IPromoCodeEventHandler> promo = _promoCodeEventHandler.lock();
    // Null when there are no params or the list is empty, so the cases below test `first` before
    // they look at its kind.
    const Json* first = params && !params->empty() ? &(*params)[0] : nullptr;
    // Reads the bundles only when called, which is when a promo handler exists. Params without an
    // array in front give none, and the success event is still delivered.
    auto promoList = [&]() -> std::optional<std::vector<PromoCodeBundle>> {
        if (!first || !first->is_array()) return std::nullopt;
        return promoCodeBundleMapper.FromList(*first);
    };

    switch (event) {
        case 0:
            if (handler) handler->OnBaaSAuthStart();
            break;
        case 1: {
            // The update happens whether or not a handler listens. An
            // unreadable user is reported as a sign-in error so that a
            // waiting start-up still ends.
            Result<void> updated = first && first->is_object()
                                       ? UpdateFromJson(*CurrentBaasUser(), *first)
                                       : Result<void>(MakeError(ResultCode::WrongType, "is not an object", "params[0]"));
            if (!updated) {
                Warn("onBaaSAuthUpdate unreadable: " + updated.Error().Describe());
                if (handler) handler->OnBaaSAuthError(Fault("BaaS user " + updated.Error().Describe()));
            } else if (handler) {
                handler->OnBaaSAuthUpdate(CurrentBaasUser());
            }
            break;
        }
        case 2:
            if (handler) handler->OnBaaSAuthError(EventError(params));
            break;
        case 3:
            if (handler) handler->OnHalvernAccountAuthError(EventError(params));
            break;
        case 4:
            // Without a handler the wallets are not even read, since no live record depends on
            // them. That differs from the user update above, which has to happen in any case.
            if (!handler) break;
            if (first && first->is_object()) {
                handler->OnVirtualCurrencyPurchaseProcessSuccess(virtualCurrencyWalletMapper.FromCustomJson(*first));
            } else {
                // A success message without wallets is delivered as an error, so the handler still
                // hears that the purchase process ended.
                handler->OnVirtualCurrencyPurchaseProcessError(Fault("purchase success without a wallets object"));
            }
            break;
        case 5:
            if (handler) handler->OnVirtualCurrencyPurchaseProcessError(EventError(params));
            break;
        case 6:
            if (handler) handler->OnVirtualCurrencyPurchaseHasPendingPurchase();
            break;
        case 7:
            if (handler) handler->OnPendingAuthorizationByHalvernAccount2();
            break;
        case 8:
            if (handler) handler->OnPendingSwitchByHalvernAccount2();
            break;
        case 9:
            // The listener needs both itself and the service alive, because the service is passed
            // by reference. After a dismissal the service is gone and these three events do
            // nothing.
            if (point && _pointProgramService) point->OnAppeared(*_pointProgramService);
            break;
        case 10:
            if (point && _pointProgramService) point->OnHide(*_pointProgramService);
            break;
        case 11:
            if (point && _pointProgramService) point->OnHalvernAccountLogin(*_pointProgramService);
            break;
        case 12: {
            KestraErrorResult error;
            // A dismissal may be normal, so an absent or null first parameter means no error.
            // Anything else goes through EventError, which makes a fault of a value that is not an
            // object.
            if (first && !first->is_null()) error = EventError(params);
            // Both members are released before the listener is told, so a listener that sets a new
            // service from OnDismiss does not have it wiped afterwards. The locked `point` still
            // reaches the old listener.
            _pointProgramService.reset();
            _pointProgramServiceEventHandler.reset();
            if (point) point->OnDismiss(error);
            break;
        }
        case 13:
            if (promo) promo->OnPromotionNotificationSuccess(promoList());
            break;
        case 14:
            if (promo) promo->OnOthersNotificationSuccess(promoList());
            break;
        case 15:
            if (promo) promo->OnPromotionNotoficationError(EventError(params));
            break;
        default: break;
    }
    // A known event counts as handled even when no listener was there, so its name is not looked
    // up among the waiting callbacks.
    return true;
}

// ---- record updates ---------------------------------------------------------

Result<void> NativeBridgeImpl::UpdateFromJson(BaaSUser& user, const Json& jsonObject) const {
    // The object is mapped into a separate user first, so a failure returns with the live record
    // exactly as it was and never half written.
    auto fresh = baasUserMapper.FromDictionary(jsonObject);
    if (!fresh) return fresh.Error();
    UpdateModel(user, std::move(fresh).Value());
    return {};
}

void NativeBridgeImpl::UpdateModel(BaaSUser& target, BaaSUser fresh) const {
    // The account is taken out before the assignment, which leaves the link in `fresh` null. An
    // object without an account therefore unlinks the user, while the live account record keeps
    // its contents.
    std::shared_ptr<HalvernAccount> account = std::move(fresh.HalvernAccount);
    // Every field is copied: a key the object lacked clears its field.
    target = std::move(fresh);
    // The account's values go into the live record and the user is linked to that record. Keeping
    // the mapped account instead would leave two objects that drift apart at the next account
    // update.
    if (account) {
        *CurrentHalvernAccount() = std::move(*account);
        target.HalvernAccount = CurrentHalvernAccount();
    }
}

Result<void> NativeBridgeImpl::UpdateFromJson(HalvernAccount& halvernAccount, const Json& jsonObject) const {
    auto fresh = halvernAccountMapper.FromDictionary(jsonObject);
    if (!fresh) return fresh.Error();
    // Assigns into the existing object instead of replacing the pointer, so the user's link and
    // pointers held by the game stay on the current account. On failure the line above has already
    // returned and nothing has changed.
    halvernAccount = std::move(fresh).Value();
    return {};
}

}  // namespace tavor::kestra
