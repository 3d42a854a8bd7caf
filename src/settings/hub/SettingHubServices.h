#pragma once
// What the settings popup and its pages need of the application: the
// player's data, the platform account, sounds and preferences, the account
// requests, texts and the popup stack's boxes. One set for the running
// client; each page declares the hooks it cannot work without.
//
// Threading: main thread only. Request answers and box closes come in a
// later frame, never from inside the call that starts them.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Common.pb.h"
#include "app/Error.h"
#include "assets/text/MsFileType.h"
#include "foundation/RequiredHooks.h"
#include "roles/Account.h"
#include "roles/Boxes.h"
#include "roles/BusyIndicator.h"
#include "roles/PlayerData.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"
#include "roles/Tutorials.h"
#include "ui/popup/PopupTypes.h"
#include "ui/popup/msgbox/PopupMsgBox.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

// The web pages the settings pages open.
enum class SettingWebPage : int {
    OfficialHome,
    Feedback,
    CustomerSupport,
    TermsOfService,
    PrivacyPolicy,
    Copyright,
    HealthAndSafety,
    PaymentService,
    CommercialLaw,
};

struct SettingHubServices {
    using Closed = std::function<void(POPUP_RESULT_ID result)>;

    // Roles first; the hooks start empty, so a designated initializer
    // names only the roles.
    Sounds& sounds;
    // The small spinner while a page waits for an answer; back is swallowed
    // while it shows.
    BusyIndicator& indicator;
    // The pages' labels.
    Texts& texts;
    // The player's nickname and thumbnail; the location is the settings
    // while the hub shows.
    PlayerData& player;
    // The pages' notices and error boxes.
    Boxes& boxes;
    // The link buttons' and the social rows' state, the version line and
    // the language the options page shows.
    Account& account;
    // The manager's clear flags: the assistants' icons wait for their
    // lesson.
    Tutorials& tutorials;

    // ---- The player and the platform account ----
    // The worn badge; none when no badge is worn.
    std::function<std::optional<proto::UserBadgeData>()> equippedBadge{};
    // Asks again whether a support answer is unread (the inquiry mail's dot).
    std::function<void()> refreshInquiryMailbox{};
    std::function<std::string()> baasUserId{};

    // ---- Screens ----
    std::function<void(SettingWebPage page, const std::string& currency)> openWebPage{};

    // ---- Sound switches (SoundSettings) ----
    std::function<bool()> isBgmOn{};
    std::function<bool()> isEffectOn{};
    std::function<void(bool on)> setBgmOn{};
    std::function<void(bool on)> setEffectOn{};

    // ---- Options ----
    // Asks the device; the answer comes later.
    std::function<void(std::function<void(bool enabled)> answer)> askPushEnabled{};
    std::function<void()> openPushSettings{};
    std::function<std::string(const std::string& code)> languageDisplayName{};
    // Global.SetGameLanguage: stored, the SDK's language and the texts.
    std::function<void(const std::string& code)> setGameLanguage{};
    // SetLanguageReq; its answer is not read.
    std::function<void(const std::string& code)> sendLanguage{};

    // ---- Data sharing ----
    std::function<bool()> optOut{};
    std::function<void(bool optOut)> setOptOut{};
    std::function<bool()> gdpr{};
    // AttributionWrapper.SetEnabled and CrashReporter.SetOptOut.
    std::function<void(bool enabled, const std::string& baasUserId)> setAttributionEnabled{};
    std::function<void(bool optOut)> setCrashReportOptOut{};

    // ---- About ----
    std::function<std::string()> marketCurrency{};
    std::function<bool(const std::string& currency)> isVisibleCommercialLaw{};
    std::function<std::string(const std::string& currency)> commercialLawTitle{};
    std::function<void(std::function<void(const Error& error)> done)> deactivateAccount{};
    std::function<void(bool linked)> sendVexaLinkEvent{};
    std::function<void()> deleteUserData{};
    std::function<void()> applicationQuit{};
    std::function<void()> resetPendingRecovery{};
    std::function<void(std::function<void(ErrorCode code)> done)> recoverUnprocessedPurchase{};
    // The game-server connection is up and its session logged in.
    std::function<bool()> isGameServerReady{};
    std::function<void()> setPurchasePhaseVerify{};
    std::function<void(std::function<void(const Error& error)> done)> notifyPurchaseRecovered{};

    // ---- Achievements (optional: unset, the button does nothing) ----
    std::function<bool()> achievementsAuthenticated{};
    std::function<void()> showAchievements{};
    std::function<void(std::function<void(bool signedIn)> done)> achievementsSignIn{};

    // ---- Profile icon ----
    // The linked platform account's avatar address; empty when none.
    std::function<std::string()> avatarUrl{};
    std::function<bool(std::int32_t characterCode)> hasCharacter{};
    // ChangeThumbnailReq; the answer's error (INVALID_RESPONSE without one).
    std::function<void(const std::string& thumbnail, std::function<void(const Error& error)> done)> changeThumbnail{};
    // The player data's icon.
    std::function<void(const std::string& thumbnail)> setThumbnail{};
    // The lobby's character picture, when the lobby world is there (optional).
    std::function<void()> refreshLobbyCharacterImage{};
    // The platform's avatar editor; its result code.
    std::function<void(std::function<void(ErrorCode code)> done)> openAvatarEditor{};
    // The platform back end's sign-in again (SocialHalvern.RetryAuthenticate)
    // and the platform account's authorization (AuthorizeByHalvernAccount).
    std::function<void(std::function<void(ErrorCode code)> done)> retryAuthenticate{};
    std::function<void(std::function<void(ErrorCode code)> done)> authorizeByHalvernAccount{};

    // ---- Nickname ----
    std::function<void(const std::string& nickname, std::function<void(const Error&, const std::string&)> done)>
        editNickname{};
    // The player data's nickname and the platform account's.
    std::function<void(const std::string& nickname)> storeNickname{};

    // Every hook the hub's pages cannot work without.
    void DeclareRequired(RequiredHooks& hooks) const;

    static void Set(SettingHubServices services);
    static void Clear();
    // The installed services, or, when none are, a silent set (no sounds, no
    // indicator, every hook empty): a page then asks for nothing.
    static const SettingHubServices& Get();

    // A SOUND_COMMON member played once as an effect.
    void Sound(std::string_view key) const { sounds.Effect("SOUND_COMMON", key); }
    // The small spinner on, or the indicator off.
    void Indicator(bool on) const { indicator.Mini(on); }
    void Message(MS_FILE_TYPE file, const std::string& title, const std::string& message, Closed onClose = {}) const;
    void ErrorBox(const Error& error, Closed onClose = {}) const;
};

// What the hub's pages share.
namespace setting_hub {

// The installed services.
inline const SettingHubServices& S() { return SettingHubServices::Get(); }

// The sound key of a button click.
inline constexpr const char* kClick = "Click_1";

}  // namespace setting_hub

}  // namespace tavor
