#include "settings/hub/SettingHubServices.h"

#include <utility>

namespace tavor {

namespace {

SettingHubServices& Shared() {
    static SettingHubServices services;
    return services;
}

}  // namespace

void SettingHubServices::Set(SettingHubServices services) { Shared() = std::move(services); }
const SettingHubServices& SettingHubServices::Get() { return Shared(); }

void SettingHubServices::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("nickname", nickname)
        .Need("thumbnail", thumbnail)
        .Need("equippedBadge", equippedBadge)
        .Need("mainSnsIsZinnet", mainSnsIsZinnet)
        .Need("mainSnsIsFacebook", mainSnsIsFacebook)
        .Need("isLegalRequestUser", isLegalRequestUser)
        .Need("baasUserId", baasUserId)
        .Need("appVersion", appVersion)
        .Need("setLocation", setLocation)
        .Need("prevLocation", prevLocation)
        .Need("refreshInquiryMailbox", refreshInquiryMailbox)
        .Need("isIndicatorShown", isIndicatorShown)
        .Need("showIndicator", showIndicator)
        .Need("hideIndicator", hideIndicator)
        .Need("text", text)
        .Need("showMessage", showMessage)
        .Need("showErrorBox", showErrorBox)
        .Need("openWebPage", openWebPage)
        .Need("isBgmOn", isBgmOn)
        .Need("isEffectOn", isEffectOn)
        .Need("setBgmOn", setBgmOn)
        .Need("setEffectOn", setEffectOn)
        .Need("askPushEnabled", askPushEnabled)
        .Need("openPushSettings", openPushSettings)
        .Need("language", language)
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
        .Need("isClearTutorial", isClearTutorial)
        .Need("changeThumbnail", changeThumbnail)
        .Need("setThumbnail", setThumbnail)
        .Need("openAvatarEditor", openAvatarEditor)
        .Need("retryAuthenticate", retryAuthenticate)
        .Need("authorizeByHalvernAccount", authorizeByHalvernAccount)
        .Need("editNickname", editNickname)
        .Need("storeNickname", storeNickname);
}

void SettingHubServices::Indicator(bool on) const {
    if (on && showIndicator) showIndicator();
    if (!on && hideIndicator) hideIndicator();
}

void SettingHubServices::Message(MS_FILE_TYPE file, const std::string& title, const std::string& message,
                                 Closed onClose) const {
    if (!showMessage) {
        if (onClose) onClose(POPUP_RESULT_ID::NONE);
        return;
    }
    PopupMsgBox::Args box;
    box.TitleFile = title.empty() ? MS_FILE_TYPE::None : file;
    box.Title = title;
    box.MessageFile = MS_FILE_TYPE::None;
    box.Message = message;
    box.Style = PopupMsgBox::Style::Ok;
    showMessage(box, std::move(onClose));
}

void SettingHubServices::ErrorBox(const Error& error, Closed onClose) const {
    if (showErrorBox) {
        showErrorBox(error, std::move(onClose));
    } else if (onClose) {
        onClose(POPUP_RESULT_ID::NONE);
    }
}

}  // namespace tavor
