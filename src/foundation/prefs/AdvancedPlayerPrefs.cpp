/*
 * Typed reads and writes are handed straight to the store that platform::Preferences() returns,
 * which is fetched again on every call, so no value is cached here. The store answers a read with
 * an optional, and the getters turn a missing value into the caller's default. Booleans travel
 * through the integer calls, and the secure pair through the plain string pair. DeleteAll works
 * from the fixed key table below and ends with a save.
 */
#include "foundation/prefs/AdvancedPlayerPrefs.h"

#include "foundation/prefs/PrefKeys.h"
#include "platform/preferences/PreferenceStore.h"

namespace tavor {

// The size 26 is also written in the header, so adding or removing a key means changing both. One
// entry too many does not compile; one too few leaves a null pointer at the end, which DeleteAll
// would hand to the store.
const std::array<const char*, 26> AdvancedPlayerPrefs::DeleteAllKeys = {
    PrefKeys::PUSH_NOTIFICATION,
    PrefKeys::AUTH_FIRST_BOOT,
    PrefKeys::LoadFlag,
    PrefKeys::SOUND_BGM,
    PrefKeys::SOUND_EFFECT,
    PrefKeys::PrivacyPolicVersion,
    PrefKeys::TermsOfServiceVersion,
    PrefKeys::MARKET_REVIEW_FIRST,
    PrefKeys::MARKET_REVIEW_DONE,
    PrefKeys::MARKET_REVIEW_NEXT_DATE,
    PrefKeys::GPGS_FIRST_BOOT,
    PrefKeys::BADGE_SORTING_TYPE,
    PrefKeys::SNS_INVALID_TOKEN_ZINNET,
    PrefKeys::SNS_INVALID_TOKEN_FACEBOOK,
    PrefKeys::SNS_RETRY_TOKEN_COUNT,
    PrefKeys::SAVED_CUSTOMER_SUPPORT_URL,
    PrefKeys::DRESTLE_LAST_READ_BANNER_DATE,
    PrefKeys::DRESTLE_LAST_READ_IMPORTANT_DATE,
    PrefKeys::SAVED_LOCAL_GAME_LANGUAGE,
    PrefKeys::VexaLinkDate,
    PrefKeys::FBLinkDate,
    PrefKeys::ZinnetLinkDate,
    PrefKeys::SyncHalvernAccountInfo,
    PrefKeys::GAIN_FIRST_DOCTOR_MEDAL,
    PrefKeys::SAVED_LAST_BONUS_STAGE_DATE,
    PrefKeys::SAVED_LOCAL_PURCHASE_LIST,
};

int AdvancedPlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return platform::Preferences().GetInt(key).value_or(defaultValue);
}

void AdvancedPlayerPrefs::SetInt(std::string_view key, int value) { platform::Preferences().SetInt(key, value); }

std::string AdvancedPlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    // Presence decides, not content: a stored empty text is returned as it is and does not fall
    // back to the default.
    if (auto v = platform::Preferences().GetString(key)) return *std::move(v);
    return std::string(defaultValue);
}

void AdvancedPlayerPrefs::SetString(std::string_view key, std::string_view value) {
    platform::Preferences().SetString(key, value);
}

bool AdvancedPlayerPrefs::GetBool(std::string_view key, bool defaultValue) {
    // A stored 0 gives false even when defaultValue is true; the default counts only when no
    // integer can be read.
    if (auto v = platform::Preferences().GetInt(key)) return *v != 0;
    return defaultValue;
}

void AdvancedPlayerPrefs::SetBool(std::string_view key, bool value) {
    platform::Preferences().SetInt(key, value ? 1 : 0);
}

std::string AdvancedPlayerPrefs::GetSecureString(std::string_view key, std::string_view defaultValue) {
    return GetString(key, defaultValue);
}

void AdvancedPlayerPrefs::SetSecureString(std::string_view key, std::string_view value) { SetString(key, value); }

bool AdvancedPlayerPrefs::HasKey(std::string_view key) { return platform::Preferences().HasKey(key); }

void AdvancedPlayerPrefs::DeleteKey(std::string_view key) { platform::Preferences().DeleteKey(key); }

bool AdvancedPlayerPrefs::DeleteAll() {
    platform::IPreferenceStore& store = platform::Preferences();
    // Only listed keys are touched, so a new preference survives DeleteAll until it is added to
    // the table. The single save after the loop covers the whole batch, and its result is what the
    // caller gets.
    for (const char* key : DeleteAllKeys) store.DeleteKey(key);
    return store.Save();
}

}  // namespace tavor
