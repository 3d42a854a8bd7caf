/*
 * Holds the one installed set of services that the hub's pages call, and turns simple notices into
 * box requests. Set moves a whole set into a shared slot, Clear empties it, and Get looks there on
 * each call before falling back to a silent set. Message and ErrorBox pass through the boxes role
 * of the set they are called on.
 */
#include "settings/hub/SettingHubServices.h"

#include <utility>

#include "foundation/ServicesSlot.h"

namespace tavor {

namespace {

// The local static is built on first use, so the slot exists however early Set or Get is called.
ServicesSlot<SettingHubServices>& SettingHubServicesSlot() {
    static ServicesSlot<SettingHubServices> slot;
    return slot;
}

}  // namespace

void SettingHubServices::Set(SettingHubServices services) { SettingHubServicesSlot().Install(std::move(services)); }
void SettingHubServices::Clear() { SettingHubServicesSlot().Clear(); }

const SettingHubServices& SettingHubServices::Get() {
    // Built once and kept, so the returned reference does not dangle. Its hooks are empty, and
    // calling one unchecked would throw std::bad_function_call. The initializers must follow the
    // members' declaration order.
    static const SettingHubServices silent{
        .sounds = NoSounds(), .indicator = NoBusyIndicator(), .texts = NoTexts(), .player = NoPlayerData(),
        .boxes = NoBoxes(), .account = NoAccount(), .tutorials = NoTutorials()};
    return SettingHubServicesSlot().GetOr(silent);
}

// The three achievement hooks and refreshLobbyCharacterImage are left out, so they may be unset
// and callers must test them first. The roles need no entry because they are references, bound at
// construction. A new mandatory hook has to be added here as well as to the struct.
void SettingHubServices::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("equippedBadge", equippedBadge)
        .Need("baasUserId", baasUserId)
        .Need("refreshInquiryMailbox", refreshInquiryMailbox)
        .Need("openWebPage", openWebPage)
        .Need("isBgmOn", isBgmOn)
        .Need("isEffectOn", isEffectOn)
        .Need("setBgmOn", setBgmOn)
        .Need("setEffectOn", setEffectOn)
        .Need("askPushEnabled", askPushEnabled)
        .Need("openPushSettings", openPushSettings)
        .Need("languageDisplayName", languageDisplayName)
        .Need("setGameLanguage", setGameLanguage)
        .Need("sendLanguage", sendLanguage)
        .Need("optOut", optOut)
        .Need("setOptOut", setOptOut)
        .Need("gdpr", gdpr)
        .Need("setAttributionEnabled", setAttributionEnabled)
        .Need("setCrashReportOptOut", setCrashReportOptOut)
        .Need("marketCurrency", marketCurrency)
        .Need("isVisibleCommercialLaw", isVisibleCommercialLaw)
        .Need("commercialLawTitle", commercialLawTitle)
        .Need("deactivateAccount", deactivateAccount)
        .Need("sendVexaLinkEvent", sendVexaLinkEvent)
        .Need("deleteUserData", deleteUserData)
        .Need("applicationQuit", applicationQuit)
        .Need("resetPendingRecovery", resetPendingRecovery)
        .Need("recoverUnprocessedPurchase", recoverUnprocessedPurchase)
        .Need("isGameServerReady", isGameServerReady)
        .Need("setPurchasePhaseVerify", setPurchasePhaseVerify)
        .Need("notifyPurchaseRecovered", notifyPurchaseRecovered)
        .Need("avatarUrl", avatarUrl)
        .Need("hasCharacter", hasCharacter)
        .Need("changeThumbnail", changeThumbnail)
        .Need("setThumbnail", setThumbnail)
        .Need("openAvatarEditor", openAvatarEditor)
        .Need("retryAuthenticate", retryAuthenticate)
        .Need("authorizeByHalvernAccount", authorizeByHalvernAccount)
        .Need("editNickname", editNickname)
        .Need("storeNickname", storeNickname);
}

void SettingHubServices::Message(MS_FILE_TYPE file, const std::string& title, const std::string& message,
                                 Closed onClose) const {
    PopupMsgBox::Args box;
    // An empty title goes with None, whatever file the caller passed. `file` concerns the title
    // alone, as the message is given None too.
    box.TitleFile = title.empty() ? MS_FILE_TYPE::None : file;
    box.Title = title;
    box.MessageFile = MS_FILE_TYPE::None;
    box.Message = message;
    box.Style = PopupMsgBox::Style::Ok;
    boxes.OpenMessageBox(box, std::move(onClose));
}

void SettingHubServices::ErrorBox(const Error& error, Closed onClose) const {
    boxes.OpenErrorBox(error, std::move(onClose));
}

}  // namespace tavor
