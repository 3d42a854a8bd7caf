/*
 * Maps the bridge's JSON objects to user and store records. Each FromDictionary first refuses a
 * value that is not an object or lacks a mandatory key, then reads the members through a
 * FieldReader, which carries any failure to the end, where the caller gets either the record or an
 * error. Nested records go through the mapper of their own type, and the outer mapper decides
 * whether a nested failure is fatal. The map builders are more lenient: they leave out what does
 * not fit and report no error.
 */
#include "sdk/kestra/BridgeMappers.h"


#include "app/AsciiCase.h"
#include "platform/codec/Base64.h"

namespace tavor::kestra {
namespace {

// Error for a text that was read but matches none of the known names. The key goes in the error's
// field, apart from the message, so an outer mapper can put its own prefix before it.
ResultError Unnamed(std::string_view key, std::string_view what) {
    return MakeError(ResultCode::Malformed, std::string(what), std::string(key));
}

// Ignores ASCII case, so "Male" and "MALE" both give MALE. Absent or unrecognised text gives
// UNKNOWN without failing the record, unlike the account type further down. Shared by the platform
// account and back-end user mappers.
Gender ReadGender(FieldReader& reader) {
    std::optional<std::string> text;
    reader.Text("gender", text);
    if (!text) return Gender::UNKNOWN;
    const std::string lower = AsciiLower(*text);
    if (lower == "male") return Gender::MALE;
    if (lower == "female") return Gender::FEMALE;
    return Gender::UNKNOWN;
}

// A Base64 member into bytes; absent leaves the block empty.
void ReadBytes(FieldReader& reader, std::string_view key, std::vector<std::uint8_t>& out) {
    std::optional<std::string> text;
    reader.Text(key, text);
    if (!text) return;
    auto bytes = platform::Base64Decode(*text);
    if (!bytes) {
        // Keeps the decoder's error code but names the member, since the decoder is given only the
        // text and cannot tell which key it came from.
        reader.Fail(MakeError(bytes.Error().code, "is not Base64: " + bytes.Error().Describe(), std::string(key)));
        return;
    }
    out = std::move(bytes).Value();
}

// An object of numbers into a map, each truncated to the value type.
template <class I>
void ReadNumberMap(FieldReader& reader, std::string_view key, std::map<std::string, I>& out) {
    if (!reader.Has(key)) return;
    const Json& value = reader.At(key);
    if (!value.is_object()) {
        reader.Fail(MakeError(ResultCode::WrongType, "is not an object", std::string(key)));
        return;
    }
    // Stops at the first member that does not convert. Entries stored before it stay in the map,
    // so the map is complete only if the reader has not failed.
    for (auto it = value.begin(); it != value.end(); ++it) {
        // Joins the map's key and the member's name, so a bad entry "x" in "paidBalance" is
        // reported as "paidBalance.x".
        const std::string field = std::string(key) + "." + it.key();
        Result<I> number = [&]() -> Result<I> {
            // Chosen at compile time from the size of the map's value type: four bytes convert
            // through ToInt32, any other size through ToInt64. Only the chosen branch is compiled
            // for a given type.
            if constexpr (sizeof(I) == 4) {
                return JsonUtil::ToInt32(it.value(), field);
            } else {
                return JsonUtil::ToInt64(it.value(), field);
            }
        }();
        if (!number) {
            reader.Fail(number.Error());
            return;
        }
        out[it.key()] = *number;
    }
}

// Each member's value mapped by `mapper`; members that do not map are left out.
template <class T>
std::map<std::string, T> RecordsByMember(const BaseMapper<T>& mapper, const Json& jsonObject) {
    std::map<std::string, T> out;
    // Null, an array or a plain value gives the same empty map as an empty object, so the caller
    // cannot tell them apart.
    if (!jsonObject.is_object()) return out;
    for (auto it = jsonObject.begin(); it != jsonObject.end(); ++it) {
        // The map key is the member's name in the JSON, not a field of the record. The mapper's
        // error is dropped here.
        if (auto record = mapper.FromDictionary(it.value())) out[it.key()] = std::move(record).Value();
    }
    return out;
}

}  // namespace

// Strings are copied as they are, without quotes; any other value becomes its JSON text.
// {"a":"x","b":3,"c":null} gives x, 3 and null, the last one being the four-letter word. A value
// that is not an object gives an empty map, so a caller that cares must test the type first.
template <class T>
std::map<std::string, std::string> BaseMapper<T>::ToStringDictionary(const Json& dict) {
    std::map<std::string, std::string> out;
    if (!dict.is_object()) return out;
    for (auto it = dict.begin(); it != dict.end(); ++it) {
        out[it.key()] = it.value().is_string() ? it.value().template get<std::string>() : it.value().dump();
    }
    return out;
}

// Gives the error to return, or nullopt when the object may be read. Null counts as NotFound and
// any other non-object as WrongType; a missing key is NotFound as well. The codes matter, because
// the platform account mapper forgives NotFound from its avatar. Keys are tested in list order, so
// the first missing one is reported.
template <class T>
std::optional<ResultError> BaseMapper<T>::CheckRequired(const Json& jsonObject,
                                                        const std::vector<std::string_view>& mandatory) {
    if (!jsonObject.is_object()) {
        return MakeError(jsonObject.is_null() ? ResultCode::NotFound : ResultCode::WrongType, "no object");
    }
    for (std::string_view key : mandatory) {
        if (!JsonUtil::HasField(jsonObject, key)) {
            return MakeError(ResultCode::NotFound, "required key missing", std::string(key));
        }
    }
    return std::nullopt;
}

// The members above are defined in this source file, so other translation units can link to them
// only through these instantiations. A new record type whose mapper is used that way needs its own
// line here.
template class BaseMapper<Avvo>;
template class BaseMapper<HalvernAccount>;
template class BaseMapper<BaaSUser>;
template class BaseMapper<OtherUser>;
template class BaseMapper<InquiryStatus>;
template class BaseMapper<ProfanityWord>;
template class BaseMapper<MissionStatus>;
template class BaseMapper<PromoCodeBundle>;
template class BaseMapper<SubscriptionProduct>;
template class BaseMapper<SubscriptionPurchase>;
template class BaseMapper<VirtualCurrencyBundle>;
template class BaseMapper<VirtualCurrencyWallet>;
template class BaseMapper<VirtualCurrencyPurchaseSummaryBySku>;
template class BaseMapper<VirtualCurrencyPurchasedSummary>;
template class BaseMapper<VirtualCurrencyTransaction>;

// ---- user side --------------------------------------------------------------

const std::vector<std::string_view> AvvoBridgeMapper::MANDATORY_FIELDS = {"imageUriTemplate", "avvoId", "imageOrigin",
                                                                          "etag"};

Result<Avvo> AvvoBridgeMapper::FromDictionary(const Json& jsonObject) const {
    // Runs before any member is read, so the reader is only ever built over an object. The colour
    // and the two data blocks are not in the mandatory list and may be missing.
    if (auto missing = CheckRequired(jsonObject, MANDATORY_FIELDS)) return *missing;
    FieldReader reader(jsonObject);
    std::string urlTemplate;
    std::optional<std::string> avvoId, imageOrigin, etag, favoriteColor;
    reader.Text("imageUriTemplate", urlTemplate);
    reader.Text("avvoId", avvoId);
    reader.Text("imageOrigin", imageOrigin);
    reader.Text("etag", etag);
    reader.Text("favoriteColor", favoriteColor);
    std::vector<std::uint8_t> coreData, storeData;
    ReadBytes(reader, "coreData", coreData);
    ReadBytes(reader, "storeData", storeData);
    // Avvo has no default constructor, so the members are collected in locals and checked here,
    // before one is built. Mappers whose record can start empty fill it directly and end with
    // Finish.
    if (!reader.Ok()) return reader.Error();
    return Avvo(urlTemplate, std::move(avvoId), std::move(coreData), std::move(storeData), std::move(imageOrigin),
                std::move(etag), favoriteColor);
}

// With nothing mandatory, CheckRequired still refuses null and other non-objects, but an empty
// object passes and gives an account with its default values.
const std::vector<std::string_view> HalvernAccountBridgeMapper::MANDATORY_FIELDS = {};

Result<HalvernAccount> HalvernAccountBridgeMapper::FromDictionary(const Json& jsonObject) const {
    if (auto missing = CheckRequired(jsonObject, MANDATORY_FIELDS)) return *missing;
    FieldReader reader(jsonObject);
    HalvernAccount account;
    reader.Text("accessToken", account.AccessToken);
    reader.Text("idToken", account.IdToken);
    reader.Text("halvernAccountId", account.HalvernAccountId);
    // Without this member the account keeps its default type. With it, the text is matched after
    // upper-casing, so "child" gives CHILD.
    if (reader.Has("type")) {
        std::string type;
        if (reader.Take(JsonUtil::ToText(reader.At("type"), "type"), type)) {
            type = AsciiUpper(type);
            if (type == "UNKNOWN") {
                account.Type = HalvernAccount::VexaType::UNKNOWN;
            } else if (type == "GENERAL") {
                account.Type = HalvernAccount::VexaType::GENERAL;
            } else if (type == "CHILD") {
                account.Type = HalvernAccount::VexaType::CHILD;
            } else {
                // An unknown type fails the whole account instead of falling back to UNKNOWN,
                // which has to be sent by name.
                reader.Fail(Unnamed("type", "names no account type"));
            }
        }
    }
    reader.Text("nickname", account.Nickname);
    reader.Text("country", account.Country);
    reader.Text("region", account.Region);
    reader.Text("language", account.Language);
    reader.Text("timezone", account.Timezone);
    account.Gender = ReadGender(reader);
    reader.Int32("birthdayYear", account.BirthdayYear);
    reader.Int32("birthdayMonth", account.BirthdayMonth);
    reader.Int32("birthdayDay", account.BirthdayDay);
    reader.Text("email", account.Email);
    reader.Text("halvernNetworkId", account.HalvernNetworkId);
    if (reader.Has("avvo")) {
        // An avatar without its four keys is no avatar, not a broken account.
        const Json& avvo = reader.At("avvo");
        // Tested ahead of the mapper, so that an avatar of the wrong kind is reported under the
        // key "avvo"; CheckRequired's own error for it names no key.
        if (!avvo.is_object()) {
            reader.Fail(MakeError(ResultCode::WrongType, "is not an object", "avvo"));
        } else if (auto mapped = avvoMapper.FromDictionary(avvo)) {
            account.Avvo = std::move(mapped).Value();
        } else if (mapped.Error().code != ResultCode::NotFound) {
            reader.Fail(mapped.Error());
        }
    }
    return reader.Finish(std::move(account));
}

const std::vector<std::string_view> BaasUserBridgeMapper::MANDATORY_FIELDS = {};

Result<BaaSUser> BaasUserBridgeMapper::FromDictionary(const Json& jsonObject) const {
    // Only the kind of value is checked here, as the mandatory list is empty: a user without an id
    // still maps, and UserInfo::Update then stores an empty id.
    if (auto missing = CheckRequired(jsonObject, MANDATORY_FIELDS)) return *missing;
    FieldReader reader(jsonObject);
    BaaSUser user;
    reader.Text("userId", user.UserId);
    reader.Text("idToken", user.IdToken);
    reader.Text("accessToken", user.AccessToken);
    reader.Text("deviceAccount", user.DeviceAccount);
    reader.Text("devicePassword", user.DevicePassword);
    reader.Text("nickname", user.Nickname);
    reader.Text("country", user.Country);
    user.Gender = ReadGender(reader);
    reader.Int32("birthdayYear", user.BirthdayYear);
    reader.Int32("birthdayMonth", user.BirthdayMonth);
    reader.Int32("birthdayDay", user.BirthdayDay);
    // The back end sends the flag as a plain member of the user, while the record wraps it in an
    // InquiryStatus. The status is set only once the flag has been read, so a user without the
    // member keeps the default.
    if (reader.Has("hasUnreadCsComment")) {
        InquiryStatus status;
        if (reader.Take(JsonUtil::ToBool(reader.At("hasUnreadCsComment"), "hasUnreadCsComment"),
                        status.IsHavingUnreadComments)) {
            user.InquiryStatus = status;
        }
    }
    reader.Bool("personalAnalytics", user.PersonalAnalytics);
    reader.Bool("personalNotification", user.PersonalNotification);
    reader.Int64("personalAnalyticsUpdatedAt", user.PersonalAnalyticsUpdatedAt);
    reader.Int64("personalNotificationUpdatedAt", user.PersonalNotificationUpdatedAt);
    if (reader.Has("halvernAccount")) {
        // Unlike a missing avatar key inside the account, any failure of the account itself fails
        // the user. Without the member the pointer stays null, which UserInfo::Update takes as not
        // linked.
        auto account = halvernAccountMapper.FromDictionary(reader.At("halvernAccount"));
        if (!account) {
            const ResultError& e = account.Error();
            // Rebuilds the error with the path from the user: a bad account type comes out as
            // "halvernAccount.type", and an account that is not an object, whose error has no
            // field, as "halvernAccount".
            reader.Fail(MakeError(e.code, e.text, e.field.empty() ? "halvernAccount" : "halvernAccount." + e.field));
        } else {
            user.HalvernAccount = std::make_shared<HalvernAccount>(std::move(account).Value());
        }
    }
    reader.Int64("createdAt", user.CreatedAt);
    return reader.Finish(std::move(user));
}

// Only the id is required. A missing or broken avatar never fails this record, whereas the
// platform account mapper can refuse an account over one.
const std::vector<std::string_view> OtherUserBridgeMapper::MANDATORY_FIELDS = {"userId"};

Result<OtherUser> OtherUserBridgeMapper::FromDictionary(const Json& jsonObject) const {
    if (auto missing = CheckRequired(jsonObject, MANDATORY_FIELDS)) return *missing;
    FieldReader reader(jsonObject);
    std::string userId, nickname, accountNickname;
    reader.Text("userId", userId);
    reader.Text("nickname", nickname);
    reader.Text("halvernAccountNickname", accountNickname);
    std::optional<Avvo> avvo;
    // Anything but a full avatar object gives no avatar.
    if (reader.Has("halvernAccountAvvo")) {
        if (auto mapped = avvoMapper.FromDictionary(reader.At("halvernAccountAvvo"))) avvo = std::move(mapped).Value();
    }
    // Checked before the constructor call, as for the avatar: the record is built from all its
    // parts at once, so no failed read may get that far.
    if (!reader.Ok()) return reader.Error();
    return OtherUser(std::move(userId), std::move(nickname), std::move(accountNickname), std::move(avvo));
}

const std::vector<std::string_view> InquiryStatusMapper::MANDATORY_FIELDS = {};

Result<InquiryStatus> InquiryStatusMapper::FromDictionary(const Json& jsonObject) const {
    // An empty object passes and leaves the status at its default. The key read below is the one
    // the back-end user mapper reads from the user itself.
    if (auto missing = CheckRequired(jsonObject, MANDATORY_FIELDS)) return *missing;
    FieldReader reader(jsonObject);
    InquiryStatus status;
    reader.Bool("hasUnreadCsComment", status.IsHavingUnreadComments);
    return reader.Finish(status);
}

const std::vector<std::string_view> ProfanityWordBridgeMapper::MANDATORY_FIELDS = {"language", "text",
                                                                                   "dictionaryType", "checkStatus"};

Result<ProfanityWord> ProfanityWordBridgeMapper::FromDictionary(const Json& jsonObject) const {
    if (auto missing = CheckRequired(jsonObject, MANDATORY_FIELDS)) return *missing;
    FieldReader reader(jsonObject);
    std::string language, text, dictionary, check;
    reader.Text("language", language);
    reader.Text("text", text);
    reader.Text("dictionaryType", dictionary);
    reader.Text("checkStatus", check);
    // Only failed reads stop here. The two names below have no failing case, so any text in them
    // gives a word.
    if (!reader.Ok()) return reader.Error();
    // Exact, case-sensitive match: "common" gives COMMON and everything else, "Common" included,
    // gives NICKNAME.
    const auto type = dictionary == "common" ? ProfanityWord::ProfanityDictionaryType::COMMON
                                             : ProfanityWord::ProfanityDictionaryType::NICKNAME;
    // Also case-sensitive; a text other than "valid" or "invalid" counts as UNCHECKED.
    const auto status = check == "valid"     ? ProfanityWord::ProfanityCheckStatus::VALID
                        : check == "invalid" ? ProfanityWord::ProfanityCheckStatus::INVALID
                                             : ProfanityWord::ProfanityCheckStatus::UNCHECKED;
    return ProfanityWord(std::move(language), std::move(text), type, status);
}

// The key, the detail, the times completed, the current steps and the gifts are read below but not
// required, so a mission without them still maps.
const std::vector<std::string_view> MissionStatusBridgeMapper::MANDATORY_FIELDS = {
    "missionId", "title", "pointAmount", "completed", "totalSteps", "limited", "limitEndsAt"};

Result<MissionStatus> MissionStatusBridgeMapper::FromDictionary(const Json& jsonObject) const {
    if (auto missing = CheckRequired(jsonObject, MANDATORY_FIELDS)) return *missing;
    FieldReader reader(jsonObject);
    MissionStatus mission;
    reader.Text("missionId", mission.MissionId);
    reader.Text("missionKey", mission.MissionKey);
    reader.Text("title", mission.Title);
    reader.Text("detail", mission.Detail);
    reader.Int32("pointAmount", mission.PointAmount);
    reader.Bool("completed", mission.Completed);
    reader.Int32("timesCompleted", mission.TimesCompleted);
    reader.Int32("totalSteps", mission.TotalSteps);
    reader.Int32("currentSteps", mission.CurrentSteps);
    reader.Bool("limited", mission.Limited);
    reader.Int64("limitEndsAt", mission.LimitEndsAt);
    // Optional, but when present it must be an object of numbers: a single entry that does not
    // convert fails the mission.
    ReadNumberMap(reader, "availableGifts", mission.AvailableGifts);
    return reader.Finish(std::move(mission));
}

const std::vector<std::string_view> PromoCodeBundleBridgeMapper::MANDATORY_FIELDS = {"sku", "customAttribute"};

Result<PromoCodeBundle> PromoCodeBundleBridgeMapper::FromDictionary(const Json& jsonObject) const {
    // Both members are mandatory, so a bundle without a custom attribute is refused here, while a
    // virtual currency bundle may come without one.
    if (auto missing = CheckRequired(jsonObject, MANDATORY_FIELDS)) return *missing;
    FieldReader reader(jsonObject);
    PromoCodeBundle bundle;
    reader.Text("sku", bundle.SKU);
    reader.Text("customAttribute", bundle.CustomAttribute);
    return reader.Finish(std::move(bundle));
}

// ---- store side -------------------------------------------------------------

const std::vector<std::string_view> SubscriptionProductMapper::MANDATORY_FIELDS = {"subscriptionId", "productId",
                                                                                   "startsAt", "endsAt"};

Result<SubscriptionProduct> SubscriptionProductMapper::FromDictionary(const Json& jsonObject) const {
    // Only the ids and the two times are required. The title, the prices and the trial and
    // introductory terms may be missing without failing the product.
    if (auto missing = CheckRequired(jsonObject, MANDATORY_FIELDS)) return *missing;
    FieldReader reader(jsonObject);
    SubscriptionProduct p;
    reader.Text("subscriptionId", p.SubscriptionId);
    reader.Text("productId", p.ProductId);
    reader.Int64("startsAt", p.StartsAt);
    reader.Int64("endsAt", p.EndsAt);
    if (reader.Has("attributes")) {
        // Tested here because ToStringDictionary would quietly turn a non-object into an empty
        // map. Values end up as text, so {"tier":2} is stored as "2".
        if (reader.At("attributes").is_object()) {
            p.Attributes = ToStringDictionary(reader.At("attributes"));
        } else {
            reader.Fail(MakeError(ResultCode::WrongType, "is not an object", "attributes"));
        }
    }
    reader.Text("title", p.Title);
    reader.Text("description", p.Description);
    reader.Text("subscriptionPeriod", p.SubscriptionPeriod);
    reader.Text("price", p.Price);
    reader.Text("priceCurrencyCode", p.PriceCurrencyCode);
    reader.Int64Text("priceAmountMicros", p.PriceAmountMicros);
    reader.Text("freeTrialPeriod", p.FreeTrialPeriod);
    reader.Text("introductoryPricePeriod", p.IntroductoryPricePeriod);
    reader.Text("introductoryPriceCycles", p.IntroductoryPriceCycles);
    reader.Text("introductoryPrice", p.IntroductoryPrice);
    reader.Int64Text("introductoryPriceAmountMicros", p.IntroductoryPriceAmountMicros);
    return reader.Finish(std::move(p));
}

const std::vector<std::string_view> SubscriptionPurchaseMapper::MANDATORY_FIELDS = {"subscriptionId", "productId",
                                                                                    "startsAt", "endsAt"};

Result<SubscriptionPurchase> SubscriptionPurchaseMapper::FromDictionary(const Json& jsonObject) const {
    // The mandatory keys are those of the subscription product; the trial flag and the revocation
    // time are extra and may be missing.
    if (auto missing = CheckRequired(jsonObject, MANDATORY_FIELDS)) return *missing;
    FieldReader reader(jsonObject);
    SubscriptionPurchase p;
    reader.Text("subscriptionId", p.SubscriptionId);
    reader.Text("productId", p.ProductId);
    reader.Int64("startsAt", p.StartsAt);
    reader.Int64("endsAt", p.EndsAt);
    reader.Bool("inFreeTrialPeriod", p.InFreeTrialPeriod);
    reader.Int64("revokedAt", p.RevokedAt);
    return reader.Finish(std::move(p));
}

const std::vector<std::string_view> VirtualCurrencyBundleBridgeMapper::MANDATORY_FIELDS = {
    "sku", "price", "priceCode", "usdPrice", "displayPrice", "virtualCurrencyName", "amount", "extraAmount"};

Result<VirtualCurrencyBundle> VirtualCurrencyBundleBridgeMapper::FromDictionary(const Json& jsonObject) const {
    // The title, the detail, the custom attribute and the pending payment flag are optional; a
    // bundle without a price or an amount is refused.
    if (auto missing = CheckRequired(jsonObject, MANDATORY_FIELDS)) return *missing;
    FieldReader reader(jsonObject);
    VirtualCurrencyBundle b;
    reader.Text("sku", b.SKU);
    reader.Text("title", b.Title);
    reader.Double("price", b.Price);
    reader.Text("priceCode", b.PriceCode);
    reader.Text("displayPrice", b.DisplayPrice);
    reader.Double("usdPrice", b.USDPrice);
    reader.Text("detail", b.Detail);
    reader.Text("virtualCurrencyName", b.VirtualCurrencyName);
    reader.Int32("amount", b.Amount);
    reader.Int32("extraAmount", b.ExtraAmount);
    reader.Text("customAttribute", b.CustomAttribute);
    reader.Bool("shouldUsePendingPayment", b.ShouldUsePendingPayment);
    return reader.Finish(std::move(b));
}

std::map<std::string, std::vector<VirtualCurrencyBundle>> VirtualCurrencyBundleBridgeMapper::FromCustomJson(
    const Json& jsonObject) const {
    std::map<std::string, std::vector<VirtualCurrencyBundle>> out;
    if (!jsonObject.is_object()) return out;
    for (auto it = jsonObject.begin(); it != jsonObject.end(); ++it) {
        // One list per member, under the member's name. A member that is not an array is left out,
        // while an empty array still gets its key.
        if (it.value().is_array()) out[it.key()] = FromList(it.value());
    }
    return out;
}

const std::vector<std::string_view> VirtualCurrencyWalletBridgeMapper::MANDATORY_FIELDS = {
    "virtualCurrencyName", "totalBalance", "freeBalance", "paidBalance"};

Result<VirtualCurrencyWallet> VirtualCurrencyWalletBridgeMapper::FromDictionary(const Json& jsonObject) const {
    if (auto missing = CheckRequired(jsonObject, MANDATORY_FIELDS)) return *missing;
    FieldReader reader(jsonObject);
    VirtualCurrencyWallet w;
    reader.Text("virtualCurrencyName", w.VirtualCurrencyName);
    reader.Int32("totalBalance", w.TotalBalance);
    reader.Int32("freeBalance", w.FreeBalance);
    // Paid currency is a map of amounts, not one number like the other two balances. Its key is
    // mandatory, and a value other than an object of numbers fails the wallet.
    ReadNumberMap(reader, "paidBalance", w.PaidBalance);
    return reader.Finish(std::move(w));
}

std::map<std::string, VirtualCurrencyWallet> VirtualCurrencyWalletBridgeMapper::FromCustomJson(
    const Json& jsonObject) const {
    // Keyed by the member names of the outer object, not by each wallet's own currency name. A
    // wallet that fails to map is left out and the others are kept.
    return RecordsByMember(*this, jsonObject);
}

const std::vector<std::string_view> VirtualCurrencyPurchaseSummaryBySkuBridgeMapper::MANDATORY_FIELDS = {
    "sku", "count", "purchasedAmount", "purchasedUSD"};

Result<VirtualCurrencyPurchaseSummaryBySku> VirtualCurrencyPurchaseSummaryBySkuBridgeMapper::FromDictionary(
    const Json& jsonObject) const {
    // An error from here or from the reads below does not reach the purchased summary's caller:
    // MakePurchaseSummariesBySKUFromJSON turns it into an empty entry.
    if (auto missing = CheckRequired(jsonObject, MANDATORY_FIELDS)) return *missing;
    FieldReader reader(jsonObject);
    VirtualCurrencyPurchaseSummaryBySku s;
    reader.Text("sku", s.SKU);
    reader.Int32("count", s.Count);
    reader.Int32("purchasedAmount", s.PurchasedAmount);
    reader.Double("purchasedUSD", s.PurchasedUSD);
    return reader.Finish(std::move(s));
}

const std::vector<std::string_view> VirtualCurrencyPurchasedSummaryBridgeMapper::MANDATORY_FIELDS = {
    "virtualCurrencyName",   "lifeTimePurchasedUSD",  "lifeTimePurchasedAmount", "lifeTimePurchasesBySKU",
    "thisDayPurchasedUSD",   "thisDayPurchasedAmount", "thisDayPurchasesBySKU",  "thisMonthPurchasedUSD",
    "thisMonthPurchasedAmount", "thisMonthPurchasesBySKU"};

Result<VirtualCurrencyPurchasedSummary> VirtualCurrencyPurchasedSummaryBridgeMapper::FromDictionary(
    const Json& jsonObject) const {
    // Same codes as CheckRequired, repeated here because the key test that follows differs from
    // the one it makes.
    if (!jsonObject.is_object()) {
        return MakeError(jsonObject.is_null() ? ResultCode::NotFound : ResultCode::WrongType, "no object");
    }
    // The keys must be there; a null value reads as the empty value.
    for (std::string_view key : MANDATORY_FIELDS) {
        if (jsonObject.find(key) == jsonObject.end()) {
            return MakeError(ResultCode::NotFound, "required key missing", std::string(key));
        }
    }
    FieldReader reader(jsonObject);
    VirtualCurrencyPurchasedSummary s;
    reader.Text("virtualCurrencyName", s.VirtualCurrencyName);
    reader.Double("lifeTimePurchasedUSD", s.LifeTimePurchasedUSD);
    reader.Int32("lifeTimePurchasedAmount", s.LifeTimePurchasedAmount);
    reader.Double("thisDayPurchasedUSD", s.ThisDayPurchasedUSD);
    reader.Int32("thisDayPurchasedAmount", s.ThisDayPurchasedAmount);
    reader.Double("thisMonthPurchasedUSD", s.ThisMonthPurchasedUSD);
    reader.Int32("thisMonthPurchasedAmount", s.ThisMonthPurchasedAmount);
    // The plain members decide whether the summary fails. The maps below are built without the
    // reader and cannot fail it, so the record is returned directly, not through Finish.
    if (!reader.Ok()) return reader.Error();
    // The iterator is used without a test because the loop above has shown that the key exists;
    // dropping one of these keys from the mandatory list would make its lookup here invalid. A
    // null value gives an empty map.
    s.LifeTimePurchasesBySKU = MakePurchaseSummariesBySKUFromJSON(jsonObject.find("lifeTimePurchasesBySKU").value());
    s.ThisDayPurchasesBySKU = MakePurchaseSummariesBySKUFromJSON(jsonObject.find("thisDayPurchasesBySKU").value());
    s.ThisMonthPurchasesBySKU = MakePurchaseSummariesBySKUFromJSON(jsonObject.find("thisMonthPurchasesBySKU").value());
    return s;
}

std::map<std::string, VirtualCurrencyPurchasedSummary> VirtualCurrencyPurchasedSummaryBridgeMapper::FromCustomJson(
    const Json& jsonObject) const {
    // A currency whose summary fails to map is left out, so a missing key can mean either no data
    // or unreadable data.
    return RecordsByMember(*this, jsonObject);
}

PurchaseSummariesBySku VirtualCurrencyPurchasedSummaryBridgeMapper::MakePurchaseSummariesBySKUFromJSON(
    const Json& json) const {
    PurchaseSummariesBySku out;
    if (!json.is_object()) return out;
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (!it.value().is_object()) continue;
        auto mapped = mapper.FromDictionary(it.value());
        // An object that does not map keeps its key with no value, while a member that is not an
        // object was skipped above. For {"a":3,"b":{}} the result has no "a", and "b" holds
        // nullopt, since its mandatory keys are missing.
        out[it.key()] = mapped ? std::optional(std::move(mapped).Value()) : std::nullopt;
    }
    return out;
}

const std::vector<std::string_view> VirtualCurrencyTransactionBridgeMapper::MANDATORY_FIELDS = {"orderId", "sku",
                                                                                                "state"};

Result<VirtualCurrencyTransaction> VirtualCurrencyTransactionBridgeMapper::FromDictionary(
    const Json& jsonObject) const {
    if (auto missing = CheckRequired(jsonObject, MANDATORY_FIELDS)) return *missing;
    FieldReader reader(jsonObject);
    VirtualCurrencyTransaction t;
    reader.Text("orderId", t.OrderId);
    reader.Text("sku", t.SKU);
    std::string state;
    // Read without a Has test, since the state is in the mandatory list. The names are compared
    // only after a successful read, so a failed one is not also reported as an unknown state.
    if (reader.Take(JsonUtil::ToText(reader.At("state"), "state"), state)) {
        if (state == "PURCHASED") {
            t.State = VirtualCurrencyTransaction::VCState::PURCHASED;
        } else if (state == "DEFERRED") {
            t.State = VirtualCurrencyTransaction::VCState::DEFERRED;
        } else {
            // The match is case-sensitive, so "purchased" is refused too. There is no fallback
            // state: an unknown name fails the transaction instead of passing as one of the two.
            reader.Fail(Unnamed("state", "names no transaction state"));
        }
    }
    return reader.Finish(std::move(t));
}

}  // namespace tavor::kestra
