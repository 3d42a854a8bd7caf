/*
 * Holds values fixed at compile time, so nothing here has to be loaded or set up before use. The
 * texts are plain character pointers: == between two of them compares addresses, so compare the
 * characters instead, for instance through std::string_view.
 */
#pragma once
// App-wide fixed values: game ids, bundle names, country, currency and
// language codes, and limits.

namespace tavor {

struct Constants {
    // Preference keys of the developer screen (stored as the texts "True"/"False").
    static constexpr const char* prefsKeyUseLocalAsset = "PREFKEY_USE_LOCAL_ASSET";
    // A stored setting is found by its key text, so changing that text leaves values saved under
    // the old one unread.
    static constexpr const char* prefsKeySecureSocket = "PREFKEY_SECURE_SOCKET";

    static constexpr const char* GAME_ID_SINGLE = "single";
    static constexpr const char* GAME_ID_MULTI = "multi";
    static constexpr const char* BUNDLENAME_WORLDMAP_WORLD = "worldmap.world";
    static constexpr const char* DEFAULT_BONUS_STAGE_MAP_ID = "7-10001-0";

    static constexpr int ULMETER_SEND_SEQ_LOG_MAX_STAGE = 20;
    static constexpr int DATA_DOWNLOADABLE_MIN_STAGE = 5;
    static constexpr int CHARACTER_MAX_RANK = 5;
    static constexpr int NICKNAME_MIN_LENGTH = 1;
    static constexpr int NICKNAME_MAX_LENGTH = 16;
    // Lower than NICKNAME_MAX_LENGTH: a nickname of length 12 is within that maximum but over this
    // limit.
    static constexpr int DISPLAY_NICKNAME_LIMIT_LENGTH = 9;
    static constexpr int MONTHLY_PURCHASE_LIMIT = 1000;

    // Two-letter ISO 3166 codes in upper case; an exact comparison with "jp" fails.
    static constexpr const char* COUNTRY_CODE_JAPAN = "JP";
    static constexpr const char* COUNTRY_CODE_US = "US";
    static constexpr const char* COUNTRY_CODE_KOREA = "KR";
    static constexpr const char* COUNTRY_CODE_TAIWAN = "TW";
    static constexpr const char* COUNTRY_CODE_HONGKONG = "HK";
    static constexpr const char* COUNTRY_CODE_MACAO = "MO";
    static constexpr const char* COUNTRY_CODE_SPAIN = "ES";
    static constexpr const char* COUNTRY_CODE_MEXICO = "MX";

    // Three-letter ISO 4217 codes. The US, Macao, Spain and Mexico have a country code above but
    // no currency here, so a lookup by country must allow for that.
    static constexpr const char* CURRENCY_CODE_JAPAN = "JPY";
    static constexpr const char* CURRENCY_CODE_TAIWAN = "TWD";
    static constexpr const char* CURRENCY_CODE_HONGKONG = "HKD";
    static constexpr const char* CURRENCY_CODE_KOREA = "KRW";

    static constexpr const char* LANGUAGE_CODE_ENGLISH = "en-US";
    static constexpr const char* LANGUAGE_CODE_FRENCH = "fr-FR";
    static constexpr const char* LANGUAGE_CODE_SPANISH = "es-ES";
    // Differs from LANGUAGE_CODE_SPANISH in the region alone, so matching on "es" would merge the
    // two; the same holds for "zh" below.
    static constexpr const char* LANGUAGE_CODE_SPANISH_MX = "es-MX";
    static constexpr const char* LANGUAGE_CODE_PORTUGUESE = "pt-PT";
    static constexpr const char* LANGUAGE_CODE_GERMAN = "de-DE";
    static constexpr const char* LANGUAGE_CODE_ITALIAN = "it-IT";
    static constexpr const char* LANGUAGE_CODE_JAPANESE = "ja-JP";
    static constexpr const char* LANGUAGE_CODE_KOREAN = "ko-KR";
    static constexpr const char* LANGUAGE_CODE_CHINESE_TRADITIONAL = "zh-TW";
    static constexpr const char* LANGUAGE_CODE_CHINESE_SIMPLIFIED = "zh-CN";

    // Seconds.
    static constexpr int HTTP_TIMEOUT = 20;
    // 1024 * 1024 bytes. As a double it keeps the fraction in a division: 1572864 / MEGABYTES is
    // 1.5.
    static constexpr double MEGABYTES = 1048576.0;
    static constexpr float BOOMERANG_BREAK_INTERVAL = 0.029f;
    static constexpr float BOOMERANG_WAIT_FOR_END_OF_ANIM = 0.5f;
    static constexpr float BOOMERANG_WAIT_FOR_BREAK_ANIM = 0.87f;
};

}  // namespace tavor
