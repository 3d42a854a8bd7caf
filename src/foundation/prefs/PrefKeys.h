#pragma once
// The preference keys the client keeps on the device. Booleans are stored as
// the integers 1 and 0 (see AdvancedPlayerPrefs).

namespace tavor {

struct PrefKeys {
    static constexpr const char* UserNo = "tavor.un";
    static constexpr const char* PUSH_NOTIFICATION = "tavor.push-notification";
    static constexpr const char* AUTH_FIRST_BOOT = "tavor.first-login";
    static constexpr const char* UserAgreement = "tavor.user-agreement";
    static constexpr const char* TermsOfServiceVersion = "tavor.terms-of-service-version";
    static constexpr const char* PrivacyPolicVersion = "tavor.private-policy-version";
    static constexpr const char* LoadFlag = "tavor.load-flag";
    static constexpr const char* VexaLinkDate = "tavor.vexa-link-date";
    static constexpr const char* FBLinkDate = "tavor.fb-link-date";
    static constexpr const char* ZinnetLinkDate = "tavor.zinnet-link-date";
    static constexpr const char* SyncHalvernAccountInfo = "tavor.vexa-account-info";
    static constexpr const char* SOUND_BGM = "tavor.bgm.on";
    static constexpr const char* SOUND_EFFECT = "tavor.effect.on";
    static constexpr const char* OptOut = "tavor.opt-out";
    static constexpr const char* GDPR = "tavor.gdpr";
    static constexpr const char* MARKET_REVIEW_FIRST = "tavor.market-review-first";
    static constexpr const char* MARKET_REVIEW_DONE = "tavor.market-review-done";
    static constexpr const char* MARKET_REVIEW_NEXT_DATE = "tavor.market-review-next";
    static constexpr const char* GPGS_FIRST_BOOT = "tavor.gpgs.first.boot";
    static constexpr const char* BADGE_SORTING_TYPE = "tavor.badge.sort";
    static constexpr const char* SNS_INVALID_TOKEN_ZINNET = "tavor.sns.invalid-token-zinnet";
    static constexpr const char* SNS_INVALID_TOKEN_FACEBOOK = "tavor.sns.invalid-token-facebook";
    static constexpr const char* SNS_RETRY_TOKEN_COUNT = "tavor.sns.rety-token-count";
    static constexpr const char* DRESTLE_LAST_READ_IMPORTANT_DATE = "tavor.drestle-last-read-important-date";
    static constexpr const char* DRESTLE_LAST_READ_BANNER_DATE = "tavor.drestle-last-read-banner-date";
    static constexpr const char* SAVED_CUSTOMER_SUPPORT_URL = "tavor.saved.customer-support-url";
    static constexpr const char* SAVED_LOCAL_GAME_LANGUAGE = "tavor.local-game-language";
    static constexpr const char* GAIN_FIRST_DOCTOR_MEDAL = "tavor.gain.first-dr-medal";
    static constexpr const char* SAVED_LOCAL_PURCHASE_LIST = "tavor.purchase.list";
    static constexpr const char* SAVED_LAST_BONUS_STAGE_DATE = "tavor.last.bonus-stage.date";
};

}  // namespace tavor
