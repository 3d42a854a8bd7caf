/*
 * Offers the link button of the player's main social account and closes once that button reports a
 * result. The buttons are wired once on awake, while each show picks the visible one and its
 * message.
 */
#include "shop/screens/PopupHeartShopLoginSns.h"

#include "shop/screens/ShopScreenServices.h"
#include "ui/util/UIUtilities.h"

namespace tavor {

// The button callbacks are not taken over here; `OnAwake` sets them for each popup.
PopupHeartShopLoginSns::PopupHeartShopLoginSns(const PopupHeartShopLoginSns& other)
    : PopupBase(other), txtMessage(other.txtMessage), btnZinnet(other.btnZinnet), btnFacebook(other.btnFacebook) {}

void PopupHeartShopLoginSns::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    txtMessage = Remap(map, txtMessage);
    btnZinnet = Remap(map, btnZinnet);
    btnFacebook = Remap(map, btnFacebook);
}

void PopupHeartShopLoginSns::OnAwake() {
    if (social::ZinnetButton* zinnet = btnZinnet.Get()) zinnet->onResult = [this] { OnLinkResult(); };
    if (social::FacebookButton* facebook = btnFacebook.Get()) facebook->onResult = [this] { OnLinkResult(); };
}

void PopupHeartShopLoginSns::OnShow(const PopupParam&) {
    const ShopScreenServices& s = ShopServices();
    // Facebook is the only type tested, so any other main account falls to the other button.
    const bool facebook = s.MainSns() == SnsType::FACEBOOK;
    UIHelper::ShowComponent(btnZinnet, !facebook);
    UIHelper::ShowComponent(btnFacebook, facebook);
    UIHelper::SetText(txtMessage,
                      s.texts.Text(MS_FILE_TYPE::Popup_HeartShop, facebook ? "Heart_LoginSns_Facebook" : "Heart_LoginSns_ZINNET"));
    // Both buttons are refreshed, the hidden one too.
    if (social::ZinnetButton* zinnet = btnZinnet.Get()) zinnet->RefreshStatus();
    if (social::FacebookButton* facebookButton = btnFacebook.Get()) facebookButton->RefreshStatus();
}

void PopupHeartShopLoginSns::OnLinkResult() {
    // Signals before closing, so the link update goes out before the opener gets its result.
    ShopServices().account.SignalUpdateLinkSns();
    Close(POPUP_RESULT_ID::OK);
}

bool PopupHeartShopLoginSns::OnBackButtonClicked() {
    if (ShopServices().indicator.IsShown()) return true;
    return PopupBase::OnBackButtonClicked();
}

}  // namespace tavor
