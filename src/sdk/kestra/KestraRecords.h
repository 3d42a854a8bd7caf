#pragma once
// The user-side records of the platform SDK: the device's back-end user, the
// platform account, other users, the support-inquiry status, profanity words,
// point-program missions and promo codes. Texts the native half may leave out
// are optional (none when absent).
//
// Threading: main thread only (plain values; the live user and account
// records are owned by the bridge).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <functional>
#include <vector>

#include "sdk/kestra/Avvo.h"
#include "sdk/kestra/KestraError.h"

namespace tavor::kestra {

enum class Gender : std::int32_t { UNKNOWN = 0, MALE = 1, FEMALE = 2 };

// In every callback of the SDK an error of none means success.
using KestraErrorResult = std::optional<KestraError>;

class InquiryStatus {
public:
    using CheckCallback = std::function<void(std::optional<InquiryStatus> inquiryStatus, KestraErrorResult error)>;
    // Asks the native half; the callback gets a new record (the BaaS user's
    // own is not changed). Phone only.
    static void Check(CheckCallback callback);

    bool IsHavingUnreadComments = false;
    friend bool operator==(const InquiryStatus&, const InquiryStatus&) = default;
};

class HalvernAccount {
public:
    enum class VexaType : std::int32_t { UNKNOWN = 0, GENERAL = 1, CHILD = 2 };
    using AuthorizationResult =
        std::function<void(std::shared_ptr<HalvernAccount> halvernAccount, KestraErrorResult error)>;
    using OpenAvvoStudioResult = std::function<void(KestraErrorResult error)>;

    // Opens the avatar editor of the native half. Phone only.
    static void OpenAvvoStudio(OpenAvvoStudioResult callback);

    std::optional<std::string> HalvernAccountId;
    VexaType Type = VexaType::UNKNOWN;
    std::optional<std::string> IdToken;
    std::optional<std::string> AccessToken;
    std::optional<std::string> Nickname;
    kestra::Gender Gender = kestra::Gender::UNKNOWN;
    std::optional<std::string> Language;
    std::optional<std::string> Country;
    std::optional<std::string> Region;
    std::optional<std::string> Timezone;
    std::int32_t BirthdayDay = 0;
    std::int32_t BirthdayMonth = 0;
    std::int32_t BirthdayYear = 0;
    std::optional<std::string> Email;
    std::optional<std::string> HalvernNetworkId;
    std::optional<kestra::Avvo> Avvo;

    // Clears all 16 fields.
    void ResetHalvernAccountInstance() { *this = HalvernAccount(); }

    friend bool operator==(const HalvernAccount&, const HalvernAccount&) = default;
};

class BaaSUser {
public:
    using AuthorizationResult = std::function<void(std::shared_ptr<BaaSUser> user, KestraErrorResult error)>;
    using LinkHalvernAccountResult = std::function<void(KestraErrorResult error)>;
    using SaveResult = std::function<void(KestraErrorResult error)>;
    using SwitchByHalvernAccountResult =
        std::function<void(std::optional<std::string> oldUserId, std::optional<std::string> newUserId,
                           std::shared_ptr<kestra::HalvernAccount> halvernAccount, KestraErrorResult error)>;

    // Phone only. Without an account or with an empty id: KESTRA_ERROR 400 at
    // once, nothing sent.
    void LinkHalvernAccount(const std::shared_ptr<kestra::HalvernAccount>& halvernAccount,
                            LinkHalvernAccountResult callback) const;
    // Phone only; profileSource is not passed on.
    void SwitchByHalvernAccount(const std::vector<std::string>& scope,
                                const std::map<std::string, std::string>& profileSource,
                                SwitchByHalvernAccountResult callback) const;
    // Sends this record's nickname, country, gender and birthday. Phone only.
    void Save(SaveResult callback) const;

    std::optional<std::string> UserId;
    std::optional<std::string> IdToken;
    std::optional<std::string> AccessToken;
    std::optional<std::string> DeviceAccount;
    std::optional<std::string> DevicePassword;
    std::optional<std::string> Nickname;
    std::optional<std::string> Country;
    kestra::Gender Gender = kestra::Gender::UNKNOWN;
    std::int32_t BirthdayDay = 0;
    std::int32_t BirthdayMonth = 0;
    std::int32_t BirthdayYear = 0;
    bool PersonalAnalytics = false;
    bool PersonalNotification = false;
    std::int64_t PersonalAnalyticsUpdatedAt = 0;
    std::int64_t PersonalNotificationUpdatedAt = 0;
    std::optional<kestra::InquiryStatus> InquiryStatus;
    // The one current account record when linked; none when unlinked.
    std::shared_ptr<kestra::HalvernAccount> HalvernAccount;
    std::int64_t CreatedAt = 0;

    // Clears every field but the two consent timestamps.
    void Reset() {
        BaaSUser cleared;
        cleared.PersonalAnalyticsUpdatedAt = PersonalAnalyticsUpdatedAt;
        cleared.PersonalNotificationUpdatedAt = PersonalNotificationUpdatedAt;
        *this = std::move(cleared);
    }
};

class OtherUser {
public:
    OtherUser(std::string userId, std::string nickname, std::string halvernAccountNickname,
              std::optional<kestra::Avvo> halvernAccountAvvo)
        : UserId(std::move(userId)),
          Nickname(std::move(nickname)),
          HalvernAccountNickname(std::move(halvernAccountNickname)),
          HalvernAccountAvvo(std::move(halvernAccountAvvo)) {}

    std::string UserId;
    std::string Nickname;
    std::string HalvernAccountNickname;
    std::optional<kestra::Avvo> HalvernAccountAvvo;
};

class ProfanityWord {
public:
    enum class ProfanityDictionaryType : std::int32_t { NICKNAME = 0, COMMON = 1 };
    enum class ProfanityCheckStatus : std::int32_t { UNCHECKED = -1, INVALID = 0, VALID = 1 };

    ProfanityWord(std::string language, std::string text, ProfanityDictionaryType dictionaryType,
                  ProfanityCheckStatus checkStatus)
        : Language(std::move(language)), Text(std::move(text)), DictionaryType(dictionaryType), CheckStatus(checkStatus) {}

    std::string Language;
    std::string Text;
    ProfanityDictionaryType DictionaryType;
    ProfanityCheckStatus CheckStatus;
};

class MissionStatus {
public:
    std::optional<std::string> MissionId;
    std::optional<std::string> MissionKey;
    std::optional<std::string> Title;
    std::optional<std::string> Detail;
    std::int32_t PointAmount = 0;
    bool Completed = false;
    std::int32_t TimesCompleted = 0;
    std::int32_t TotalSteps = 0;
    std::int32_t CurrentSteps = 0;
    bool Limited = false;
    std::int64_t LimitEndsAt = 0;
    std::map<std::string, std::int64_t> AvailableGifts;
};

class PushNotificationChannel {
public:
    using RegisterDeviceTokenCallback = std::function<void(KestraErrorResult error)>;
    // Phone only.
    static void RegisterDeviceToken(const std::string& newDeviceToken, RegisterDeviceTokenCallback callback);
};

// A shown point-program service; nothing in this client opens one.
class PointProgramService {
public:
    class IEventCallback {
    public:
        virtual ~IEventCallback() = default;
        virtual void OnAppeared(PointProgramService& pointProgramService) = 0;
        virtual void OnHide(PointProgramService& pointProgramService) = 0;
        virtual void OnHalvernAccountLogin(PointProgramService& pointProgramService) = 0;
        virtual void OnDismiss(KestraErrorResult error) = 0;
    };
};

class PromoCodeBundle;

class PromoCode {
public:
    class IPromoCodeEventHandler {
    public:
        virtual ~IPromoCodeEventHandler() = default;
        virtual void OnPromotionNotificationSuccess(std::optional<std::vector<PromoCodeBundle>> list) = 0;
        virtual void OnOthersNotificationSuccess(std::optional<std::vector<PromoCodeBundle>> list) = 0;
        virtual void OnPromotionNotoficationError(KestraErrorResult error) = 0;
    };
};

class PromoCodeBundle {
public:
    std::optional<std::string> SKU;
    std::optional<std::string> CustomAttribute;
};

}  // namespace tavor::kestra
