#pragma once
// The settings hub the lobby's side menu opens: the player's icon, nickname
// and worn badge, the two sound switches, the account-link buttons, the
// version and the grouped platform user id, and the buttons of the other
// settings pages and web pages.
//
// A closed page refreshes what it may have changed: the nickname page only
// the nickname, the icon, badge and options pages everything, the others
// nothing.
//
// Threading: main thread only; the page closes arrive from the popup stack.
#include <string>
#include <string_view>
#include <vector>

#include "characters/badges/BadgeIcon.h"
#include "engine/Object.h"
#include "engine/tasks/Observable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "sdk/halvern/HalvernButton.h"
#include "settings/hub/HubClicks.h"
#include "social/links/SnsLinkButton.h"
#include "ui/popup/LobbyMenuPopupArgs.h"
#include "ui/popup/PopupBase.h"
#include "ui/widgets/SwitchButton.h"
#include "ui/widgets/icons/ProfileIcon.h"

namespace tavor {

class PopupSetting : public PopupBase, public HookOwner {
public:
    using Args = LobbyMenuPopupArgs;

    // ---- Set in the template ----
    engine::Ref<ProfileIcon> profileIcon;
    engine::Ref<engine::Button> btnNickname;
    engine::Ref<engine::Text> txtNickname;
    engine::Ref<engine::Button> btnBadgeIcon;
    engine::Ref<engine::GameObject> imbBadgeEmpty;
    engine::Ref<BadgeIcon> badgeIcon;
    engine::Ref<engine::Button> btnOption;
    engine::Ref<SwitchButton> switchBGM;
    engine::Ref<SwitchButton> switchEffect;
    engine::Ref<HalvernButton> btnHalvern;
    engine::Ref<social::ZinnetButton> btnZinnet;
    engine::Ref<social::FacebookButton> btnFacebook;
    engine::Ref<engine::GameObject> objZinnet;
    engine::Ref<engine::GameObject> objFacebook;
    engine::Ref<engine::Button> btnTutorial;
    engine::Ref<engine::Button> btnOfficialWebsite;
    engine::Ref<engine::Button> btnFeedback;
    engine::Ref<engine::Button> btnCustomerSupport;
    engine::Ref<engine::Button> btnAbout;
    engine::Ref<engine::Button> btnGameCenter;
    engine::Ref<engine::Button> btnGooglePlayService;
    engine::Ref<engine::Text> txtVersion;
    engine::Ref<engine::Text> txtBassUserId;
    engine::Ref<engine::GameObject> msRevision;
    engine::Ref<engine::Button> btnDebugMode;

    std::string HookOwnerName() const override { return "PopupSetting"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    // Groups of four characters joined by "-" (the last holds the rest).
    static std::string GroupedUserId(std::string_view id);

    void OnShow(const PopupParam& param) override;
    bool OnBackButtonClicked() override;
    void SetData();
    bool VisitedCustomerSupport() const { return bVisitedCustomerSupport; }
    LobbyMenu* Menu() const { return _lobbyMenu; }

    void OnClickProfileIcon();
    void OnClickNickname();
    void OnClickBadgeIcon();
    void OnClickOption();
    void OnClickTutorialList();
    void OnClickOfficialWebsite();
    void OnClickFeedback();
    void OnClickCustomerSupport();
    void OnClickAbout();
    void OnClickGameCenter() { ShowAchievementUI(); }
    void OnClickGooglePlayService() { ShowAchievementUI(); }
    void ShowAchievementUI();

protected:
    void OnAwake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void RefreshLinkButtons();
    void RefreshNickname();
    void OpenPage(const std::string& name, PopupParam param, void (PopupSetting::*onClosed)());
    void Nothing() {}

    bool bVisitedCustomerSupport = false;
    LobbyMenu* _lobbyMenu = nullptr;
    HubClicks _clicks;
};

}  // namespace tavor
