/*
 * Fills the settings hub from the shared services and routes its clicks to other popups, web pages
 * or the achievements screen. OnAwake wires the controls once, OnShow resets the state of the
 * visit, and SetData then rewrites the whole page from current service values. Pages opened
 * through OpenPage call back when they close, and the member function passed along decides how
 * much is refreshed. Service hooks may be unset, so each is tested before it is called.
 */
#include "settings/hub/PopupSetting.h"

#include <any>
#include <utility>

#include "engine/Debug.h"
#include "settings/hub/PopupCreateNickname.h"
#include "settings/hub/SettingHubServices.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

namespace {

using setting_hub::kClick;
using setting_hub::S;

// An unset hook counts as false, so a sound switch without its hook shows off and achievements
// without theirs take the sign-in path.
bool HookHolds(const std::function<bool()>& f) { return f && f(); }

}  // namespace

// substr clamps at the end, so the last group needs no special case: "ABCDEFGHIJ" is cut at 0, 4
// and 8 and gives "ABCD-EFGH-IJ". The dash goes before each group but the first, so eight
// characters give one dash and none trailing, and an empty id stays empty.
std::string PopupSetting::GroupedUserId(std::string_view id) {
    std::string grouped;
    for (std::size_t i = 0; i < id.size(); i += 4) {
        if (i > 0) grouped += '-';
        grouped += id.substr(i, 4);
    }
    return grouped;
}

void PopupSetting::DeclareRequired(RequiredHooks& hooks) const {
    const SettingHubServices& s = S();
    hooks.Need("equippedBadge", s.equippedBadge)
        .Need("baasUserId", s.baasUserId)
        .Need("refreshInquiryMailbox", s.refreshInquiryMailbox)
        .Need("isBgmOn", s.isBgmOn)
        .Need("isEffectOn", s.isEffectOn)
        .Need("setBgmOn", s.setBgmOn)
        .Need("setEffectOn", s.setEffectOn)
        .Need("openWebPage", s.openWebPage);
}

// Passes each template reference through the copy map, after the base has done its own. A Ref
// member added to the class needs a line here too, or the copy keeps the value it was copied with.
void PopupSetting::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    profileIcon = Remap(map, profileIcon);
    btnNickname = Remap(map, btnNickname);
    txtNickname = Remap(map, txtNickname);
    btnBadgeIcon = Remap(map, btnBadgeIcon);
    imbBadgeEmpty = Remap(map, imbBadgeEmpty);
    badgeIcon = Remap(map, badgeIcon);
    btnOption = Remap(map, btnOption);
    switchBGM = Remap(map, switchBGM);
    switchEffect = Remap(map, switchEffect);
    btnHalvern = Remap(map, btnHalvern);
    btnZinnet = Remap(map, btnZinnet);
    btnFacebook = Remap(map, btnFacebook);
    objZinnet = Remap(map, objZinnet);
    objFacebook = Remap(map, objFacebook);
    btnTutorial = Remap(map, btnTutorial);
    btnOfficialWebsite = Remap(map, btnOfficialWebsite);
    btnFeedback = Remap(map, btnFeedback);
    btnCustomerSupport = Remap(map, btnCustomerSupport);
    btnAbout = Remap(map, btnAbout);
    btnGameCenter = Remap(map, btnGameCenter);
    btnGooglePlayService = Remap(map, btnGooglePlayService);
    txtVersion = Remap(map, txtVersion);
    txtBassUserId = Remap(map, txtBassUserId);
    msRevision = Remap(map, msRevision);
    btnDebugMode = Remap(map, btnDebugMode);
}

void PopupSetting::OnAwake() {
    SetObjectActive(msRevision, false);
    if (btnDebugMode) SetObjectActive(&btnDebugMode->gameObject(), false);
    if (SwitchButton* bgm = switchBGM.Get()) {
        // The hook is looked up when the switch changes, not now, so the callback needs neither
        // this popup nor a hook that is already set.
        bgm->onChangedValue = [](bool on) {
            if (S().setBgmOn) S().setBgmOn(on);
        };
    }
    if (SwitchButton* effect = switchEffect.Get()) {
        effect->onChangedValue = [](bool on) {
            if (S().setEffectOn) S().setEffectOn(on);
        };
    }
    // Dropping the old subscriptions first keeps a repeated call from making one click run its
    // handler twice.
    _clicks.Clear();
    _clicks.On(btnNickname, [this] { OnClickNickname(); });
    _clicks.On(btnBadgeIcon, [this] { OnClickBadgeIcon(); });
    _clicks.On(btnOption, [this] { OnClickOption(); });
    _clicks.On(btnTutorial, [this] { OnClickTutorialList(); });
    _clicks.On(btnOfficialWebsite, [this] { OnClickOfficialWebsite(); });
    _clicks.On(btnFeedback, [this] { OnClickFeedback(); });
    _clicks.On(btnCustomerSupport, [this] { OnClickCustomerSupport(); });
    _clicks.On(btnAbout, [this] { OnClickAbout(); });
    _clicks.On(btnGameCenter, [this] { OnClickGameCenter(); });
    _clicks.On(btnGooglePlayService, [this] { OnClickGooglePlayService(); });
    if (ProfileIcon* icon = profileIcon.Get()) icon->SetClickHandler([this] { OnClickProfileIcon(); });
    if (BadgeIcon* badge = badgeIcon.Get()) badge->OnInit(BadgeIcon::IconType::UserInfo, [this] { OnClickBadgeIcon(); });
}

void PopupSetting::OnShow(const PopupParam& param) {
    // A parameter of another type, or none, leaves the menu from an earlier showing in place.
    if (const auto* args = std::any_cast<Args>(&param)) _lobbyMenu = args->menu;
    SetObjectActive(objZinnet, true);
    SetObjectActive(objFacebook, true);
    // Must be cleared for each showing, because OnDisable reads it but does not reset it.
    bVisitedCustomerSupport = false;
    SetData();
}

void PopupSetting::OnEnable() {
    S().player.SetLocation(proto::SETTING);
}

// Undoes the location set in OnEnable, so the two must stay paired. The inquiry mailbox is
// refreshed only after a click on feedback or customer support during this showing.
void PopupSetting::OnDisable() {
    S().player.RestorePrevLocation();
    if (bVisitedCustomerSupport && S().refreshInquiryMailbox) S().refreshInquiryMailbox();
}

bool PopupSetting::OnBackButtonClicked() {
    // Returning true without calling the base uses up the back key, so the hub cannot close while
    // a request holds the indicator.
    if (S().indicator.IsShown()) return true;
    return PopupBase::OnBackButtonClicked();
}

void PopupSetting::RefreshNickname() {
    if (engine::Text* label = txtNickname.Get()) label->text = S().player.Nickname();
}

// A link button can be pressed only while its account is not linked, and the same test runs again
// after each login result, so a successful login disables the button without reopening the hub.
void PopupSetting::RefreshLinkButtons() {
    const SettingHubServices& s = S();
    if (social::FacebookButton* facebook = btnFacebook.Get()) {
        facebook->SetInteractable(!s.account.IsSnsLoggedIn(SnsType::FACEBOOK));
        // Capturing the raw pointer works because the callback is stored in the very button it
        // points to.
        facebook->onResult = [facebook] { facebook->SetInteractable(!S().account.IsSnsLoggedIn(SnsType::FACEBOOK)); };
        facebook->RefreshStatus();
    }
    if (social::ZinnetButton* zinnet = btnZinnet.Get()) {
        zinnet->SetInteractable(!s.account.IsSnsLoggedIn(SnsType::ZINNET));
        zinnet->onResult = [zinnet] { zinnet->SetInteractable(!S().account.IsSnsLoggedIn(SnsType::ZINNET)); };
        zinnet->RefreshStatus();
    }
    if (HalvernButton* halvern = btnHalvern.Get()) {
        halvern->SetPopupLinkMessageType(PopupLinkHalvern::EMessageType::SaveDataProtection);
        halvern->SetInteractable(!s.account.IsHalvernLinked());
        // This callback reaches beyond its button to the popup, so it holds a Ref and does nothing
        // once the popup is gone.
        halvern->onHalvernResult = [self = engine::Ref<PopupSetting>(this)](EHalvernLoginResult) {
            if (PopupSetting* popup = self.Get()) popup->SetData();
        };
        halvern->RefreshHalvernStatus();
    }
}

// Can be called again at any time: nothing shown here builds on the previous contents, and
// controls missing from the template are skipped.
void PopupSetting::SetData() {
    const SettingHubServices& s = S();
    RefreshNickname();

    const std::optional<proto::UserBadgeData> badge = s.equippedBadge ? s.equippedBadge() : std::nullopt;
    // The placeholder and the badge icon are opposites: with no badge, or no hook to ask, the
    // placeholder shows and the icon is hidden and given null.
    SetObjectActive(imbBadgeEmpty, !badge);
    if (BadgeIcon* icon = badgeIcon.Get()) {
        SetObjectActive(&icon->gameObject(), badge.has_value());
        icon->SetIcon(badge ? &*badge : nullptr);
    }

    // At most one of the two objects shows, the one for the main linked service. A legal-request
    // user sees neither, whatever is linked.
    const bool legal = s.account.IsLegalRequestUser();
    SetObjectActive(objZinnet, !legal && s.account.MainSnsIs(SnsType::ZINNET));
    SetObjectActive(objFacebook, !legal && s.account.MainSnsIs(SnsType::FACEBOOK));

    const std::string thumbnail = s.player.Thumbnail();
    if (ProfileIcon* icon = profileIcon.Get()) {
        icon->SetDefaultUI(true);
        icon->SetGameCharacterThumbnail(thumbnail);
    }

    RefreshLinkButtons();
    if (btnGameCenter) SetObjectActive(&btnGameCenter->gameObject(), false);
    if (btnGooglePlayService) SetObjectActive(&btnGooglePlayService->gameObject(), true);

    if (SwitchButton* bgm = switchBGM.Get()) HookHolds(s.isBgmOn) ? bgm->SetOn() : bgm->SetOff();
    if (SwitchButton* effect = switchEffect.Get()) HookHolds(s.isEffectOn) ? effect->SetOn() : effect->SetOff();

    const std::string grouped = GroupedUserId(s.baasUserId ? s.baasUserId() : std::string());
    if (engine::Text* version = txtVersion.Get()) {
        version->text = s.texts.Text(MS_FILE_TYPE::Popup_Setting, "App_Version") + s.account.AppVersion();
    }
    if (engine::Text* id = txtBassUserId.Get()) {
        std::string format = s.texts.Text(MS_FILE_TYPE::Popup_Setting, "App_BaasUserId");
        // Only the first "{0}" is replaced, and 3 is its length: in "ID: {0}" it is found at 4 and
        // the grouped id takes its place. A text without the placeholder is shown as it is,
        // without the id.
        const std::size_t at = format.find("{0}");
        if (at != std::string::npos) format.replace(at, 3, grouped);
        id->text = format;
    }
    engine::Debug::Log("settings: hub, id " + grouped + ", version " + s.account.AppVersion());
}

// Closes a page of the same name before opening it, so repeated clicks do not stack copies.
// `onClosed` runs whatever the page's result was and is called without a null test, so a page with
// nothing to refresh passes Nothing, not a null pointer. The Ref covers a hub that goes away
// before the page does.
void PopupSetting::OpenPage(const std::string& name, PopupParam param, void (PopupSetting::*onClosed)()) {
    S().Sound(kClick);
    PopupManager* stack = PopupManager::Inst();
    if (!stack) return;
    stack->ForceClose(name);
    stack->Open(
        name, std::move(param),
        [onClosed, self = engine::Ref<PopupSetting>(this)](PopupHandle&) {
            if (PopupSetting* popup = self.Get()) (popup->*onClosed)();
        },
        true, POPUP_DEPTH::DEFAULT);
}

void PopupSetting::OnClickProfileIcon() { OpenPage("PopupSettingProfileThumbnail", {}, &PopupSetting::SetData); }

void PopupSetting::OnClickNickname() {
    // Multi gives the page its cancel button and makes it report an updated nickname rather than a
    // first one.
    OpenPage(PopupNameOf<PopupCreateNickname>(), PopupCreateNickname::Args{PopupCreateNickname::ButtonType::Multi},
             &PopupSetting::RefreshNickname);
}

void PopupSetting::OnClickBadgeIcon() { OpenPage("PopupSettingChangeBadge", {}, &PopupSetting::SetData); }
void PopupSetting::OnClickOption() { OpenPage("PopupSettingOption", {}, &PopupSetting::SetData); }
void PopupSetting::OnClickTutorialList() { OpenPage("PopupSettingTutorialList", {}, &PopupSetting::Nothing); }
void PopupSetting::OnClickAbout() { OpenPage("PopupSettingAbout", {}, &PopupSetting::Nothing); }

void PopupSetting::OnClickOfficialWebsite() {
    S().Sound(kClick);
    if (S().openWebPage) S().openWebPage(SettingWebPage::OfficialHome, {});
}

void PopupSetting::OnClickFeedback() {
    S().Sound(kClick);
    // Set before the hook is tested, so the click alone is enough for the mailbox refresh in
    // OnDisable.
    bVisitedCustomerSupport = true;
    if (S().openWebPage) S().openWebPage(SettingWebPage::Feedback, {});
}

void PopupSetting::OnClickCustomerSupport() {
    S().Sound(kClick);
    bVisitedCustomerSupport = true;
    if (S().openWebPage) S().openWebPage(SettingWebPage::CustomerSupport, {});
}

// Both platform buttons end here. A player already authenticated goes straight to the
// achievements; otherwise sign-in comes first and a refused one ends quietly. The sign-in callback
// captures nothing, so it still works after the hub has closed.
void PopupSetting::ShowAchievementUI() {
    S().Sound(kClick);
    const SettingHubServices& s = S();
    if (HookHolds(s.achievementsAuthenticated)) {
        if (s.showAchievements) s.showAchievements();
        return;
    }
    if (!s.achievementsSignIn) return;
    s.achievementsSignIn([](bool signedIn) {
        if (signedIn && S().showAchievements) S().showAchievements();
    });
}

}  // namespace tavor
