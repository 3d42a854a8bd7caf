#pragma once
// The mappers from the native half's JSON objects to the SDK's records, one
// per record. `FromDictionary` gives the record, or an error that names the
// first required key missing (NotFound) or the key whose value has the wrong
// type or range; a null or non-object value is an error too. Callers that
// only need "a record or none" test the Result.
//
// Threading: none; mappers hold no state but their child mappers.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Result.h"
#include "sdk/kestra/KestraJson.h"
#include "sdk/kestra/KestraRecords.h"
#include "sdk/kestra/VirtualCurrencyRecords.h"

namespace tavor::kestra {

template <class T>
class BaseMapper {
public:
    virtual ~BaseMapper() = default;
    virtual Result<T> FromDictionary(const Json& jsonObject) const = 0;

    // Elements that are not objects, or do not map, are left out; a null or
    // non-array value gives the empty list.
    std::vector<T> FromList(const Json& jsonArray) const {
        std::vector<T> out;
        if (!jsonArray.is_array()) return out;
        for (const Json& element : jsonArray) {
            if (!element.is_object()) continue;
            if (auto r = FromDictionary(element)) out.push_back(std::move(r).Value());
        }
        return out;
    }

    static bool HasField(const Json& json, std::string_view field) { return JsonUtil::HasField(json, field); }
    static bool HasFields(const Json& json, const std::vector<std::string_view>& fields) {
        return JsonUtil::HasFields(json, fields);
    }
    // Every member's key to the value's text form (texts as they are, other
    // values as JSON).
    static std::map<std::string, std::string> ToStringDictionary(const Json& dict);

protected:
    // The error for a null or non-object value, or the first required key
    // that is not present; none when all are there.
    static std::optional<ResultError> CheckRequired(const Json& jsonObject,
                                                    const std::vector<std::string_view>& mandatory);
};

class AvvoBridgeMapper final : public BaseMapper<Avvo> {
public:
    static const std::vector<std::string_view> MANDATORY_FIELDS;
    Result<Avvo> FromDictionary(const Json& jsonObject) const override;
};

class HalvernAccountBridgeMapper final : public BaseMapper<HalvernAccount> {
public:
    static const std::vector<std::string_view> MANDATORY_FIELDS;
    Result<HalvernAccount> FromDictionary(const Json& jsonObject) const override;

private:
    AvvoBridgeMapper avvoMapper;
};

class BaasUserBridgeMapper final : public BaseMapper<BaaSUser> {
public:
    static const std::vector<std::string_view> MANDATORY_FIELDS;
    Result<BaaSUser> FromDictionary(const Json& jsonObject) const override;

private:
    HalvernAccountBridgeMapper halvernAccountMapper;
};

class OtherUserBridgeMapper final : public BaseMapper<OtherUser> {
public:
    static const std::vector<std::string_view> MANDATORY_FIELDS;
    Result<OtherUser> FromDictionary(const Json& jsonObject) const override;

private:
    AvvoBridgeMapper avvoMapper;
};

class InquiryStatusMapper final : public BaseMapper<InquiryStatus> {
public:
    static const std::vector<std::string_view> MANDATORY_FIELDS;
    Result<InquiryStatus> FromDictionary(const Json& jsonObject) const override;
};

class ProfanityWordBridgeMapper final : public BaseMapper<ProfanityWord> {
public:
    static const std::vector<std::string_view> MANDATORY_FIELDS;
    Result<ProfanityWord> FromDictionary(const Json& jsonObject) const override;
};

class MissionStatusBridgeMapper final : public BaseMapper<MissionStatus> {
public:
    static const std::vector<std::string_view> MANDATORY_FIELDS;
    Result<MissionStatus> FromDictionary(const Json& jsonObject) const override;
};

class PromoCodeBundleBridgeMapper final : public BaseMapper<PromoCodeBundle> {
public:
    static const std::vector<std::string_view> MANDATORY_FIELDS;
    Result<PromoCodeBundle> FromDictionary(const Json& jsonObject) const override;
};

class SubscriptionProductMapper final : public BaseMapper<SubscriptionProduct> {
public:
    static const std::vector<std::string_view> MANDATORY_FIELDS;
    Result<SubscriptionProduct> FromDictionary(const Json& jsonObject) const override;
};

class SubscriptionPurchaseMapper final : public BaseMapper<SubscriptionPurchase> {
public:
    static const std::vector<std::string_view> MANDATORY_FIELDS;
    Result<SubscriptionPurchase> FromDictionary(const Json& jsonObject) const override;
};

class VirtualCurrencyBundleBridgeMapper final : public BaseMapper<VirtualCurrencyBundle> {
public:
    static const std::vector<std::string_view> MANDATORY_FIELDS;
    Result<VirtualCurrencyBundle> FromDictionary(const Json& jsonObject) const override;
    // Each member whose value is an array becomes a list under its key
    // (possibly empty); other members are skipped.
    std::map<std::string, std::vector<VirtualCurrencyBundle>> FromCustomJson(const Json& jsonObject) const;
};

class VirtualCurrencyWalletBridgeMapper final : public BaseMapper<VirtualCurrencyWallet> {
public:
    static const std::vector<std::string_view> MANDATORY_FIELDS;
    Result<VirtualCurrencyWallet> FromDictionary(const Json& jsonObject) const override;
    // Members that do not map are left out.
    std::map<std::string, VirtualCurrencyWallet> FromCustomJson(const Json& jsonObject) const;
};

class VirtualCurrencyPurchaseSummaryBySkuBridgeMapper final : public BaseMapper<VirtualCurrencyPurchaseSummaryBySku> {
public:
    static const std::vector<std::string_view> MANDATORY_FIELDS;
    Result<VirtualCurrencyPurchaseSummaryBySku> FromDictionary(const Json& jsonObject) const override;
};

class VirtualCurrencyPurchasedSummaryBridgeMapper final : public BaseMapper<VirtualCurrencyPurchasedSummary> {
public:
    // All ten keys are read; one that is missing refuses the summary.
    static const std::vector<std::string_view> MANDATORY_FIELDS;
    Result<VirtualCurrencyPurchasedSummary> FromDictionary(const Json& jsonObject) const override;
    std::map<std::string, VirtualCurrencyPurchasedSummary> FromCustomJson(const Json& jsonObject) const;
    // Members whose value is an object, each mapped (none when it lacks a key).
    PurchaseSummariesBySku MakePurchaseSummariesBySKUFromJSON(const Json& json) const;

private:
    VirtualCurrencyPurchaseSummaryBySkuBridgeMapper mapper;
};

class VirtualCurrencyTransactionBridgeMapper final : public BaseMapper<VirtualCurrencyTransaction> {
public:
    static const std::vector<std::string_view> MANDATORY_FIELDS;
    Result<VirtualCurrencyTransaction> FromDictionary(const Json& jsonObject) const override;
};

}  // namespace tavor::kestra
