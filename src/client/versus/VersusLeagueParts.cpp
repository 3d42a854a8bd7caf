/*
 * Assembles the league views in code: a league row or the lobby's league badge is a component on a
 * new child object, with its fields pointed at child views made on the spot. Both builders finish
 * by passing in a fresh LiveLeagueViewServices, the set of services these views read. That set
 * carries OpenLeagueList as a callback, so a view can open the league list without going to the
 * popup stack itself. OpenLeagueList first makes sure the popup can be made and only then opens it
 * by name.
 */
#include "client/versus/VersusLeagueParts.h"

#include <string>

#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "assets/sound/SoundManager.h"
#include "assets/text/Localization.h"
#include "client/ClientRoles.h"
#include "client/RootParts.h"
#include "client/UiTemplateParts.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/logging/CLog.h"
#include "ui/popup/PopupManager.h"
#include "ui/widgets/icons/UiResources.h"
#include "ui/widgets/icons/RewardItemInfo.h"
#include "versus/league/PuxmLeagueInfoItem.h"
#include "versus/league/PuxmMainLeagueInfo.h"

namespace tavor {

namespace {

using ui_parts::Child;
using ui_parts::ChildWith;
using ui_parts::PictureWith;

// The best box rewards shown behind a row's info button.
constexpr int kBestRewardCells = 3;

}  // namespace

// Sounds, texts and item pictures come from the client's roles. Master data, player and play
// session hang on the application root; without a root those three keep their defaults while the
// rest is still filled in, so a reader has to allow for them being unset.
LeagueViewServices LiveLeagueViewServices() {
    LeagueViewServices s{.sounds = Roles().sounds, .texts = Roles().texts, .items = Roles().items};
    if (Global* root = Global::GetInstance()) {
        s.master = &root->Master();
        s.me = root_parts::MyInfo(*root);
        s.play = root->PlayInfo();
    }
    s.openLeagueList = OpenLeagueList;
    return s;
}

void OpenLeagueList() {
    PopupManager* stack = PopupManager::Inst();
    if (stack == nullptr) return;
    // Two sources can supply the popup: a template in the built-in folder, or a downloadable
    // bundle that holds this asset. The bundle is asked for only when the built-in lookup fails,
    // and the warning comes only when both do.
    const bool builtIn =
        engine::Engine::Instance().resources().HasTemplate(std::string(PopupManager::BuiltInPopupFolder) + kPopupLeagueInfo);
    if (!builtIn && !stack->GetBundleNameOfDownloadablePopupAsset(kPopupLeagueInfo)) {
        CLog::WRN("versus lobby: the league list (", kPopupLeagueInfo, ") is not available");
        return;
    }
    stack->Open(kPopupLeagueInfo, {}, {}, false, POPUP_DEPTH::DEFAULT);
}

PuxmLeagueInfoItem* BuildLeagueInfoItem(engine::GameObject& parent, const char* name, LeagueInfoItemType type) {
    engine::GameObject* root = Child(parent, name);
    auto* item = root->AddComponent<PuxmLeagueInfoItem>();
    item->itemType = type;
    item->objNormal = Child(*root, "Normal");
    item->objSelect = Child(*root, "Select");
    item->objReward = Child(*root, "Reward");
    item->objNotReward = Child(*root, "NotReward");
    // These three hang under Reward, so switching that object off hides them together.
    // TextPromotionRewardDesc sits on the row itself and stays.
    item->textLeagueUpReward = ChildWith<engine::Text>(*item->objReward, "TextLeagueUpReward");
    item->textPromotionRewardValue = ChildWith<engine::Text>(*item->objReward, "TextPromotionRewardValue");
    item->imgPromotionReward = ChildWith<engine::Image>(*item->objReward, "ImgPromotionReward");
    item->textPromotionRewardDesc = ChildWith<engine::Text>(*root, "TextPromotionRewardDesc");
    item->textLeagueGrade = ChildWith<engine::Text>(*root, "TextLeagueGrade");
    item->textLeaguePoint = ChildWith<engine::Text>(*root, "TextLeaguePoint");
    item->textWinRewardValue = ChildWith<engine::Text>(*root, "TextWinRewardValue");
    item->imgWinReward = ChildWith<engine::Image>(*root, "ImgWinReward");
    item->textPromotionLeague = ChildWith<engine::Text>(*root, "TextPromotionLeague");
    item->imgLeagueIcon = PictureWith<LeagueEmblem>(*root, "ImgLeagueIcon");
    item->imgLeagueBox = PictureWith<LeagueBox>(*root, "ImgLeagueBox");
    item->btnInfo = PictureWith<engine::Button>(*root, "BtnInfo");
    engine::GameObject* tooltip = Child(*root, "Tooltip");
    item->tsTooltip = tooltip->AddComponent<engine::TweenScale>();
    for (int i = 0; i < kBestRewardCells; ++i) {
        // The cells share one name, so they are told apart by their place in rewardItemInfo (0 to
        // 2), not by name.
        engine::GameObject* cellObject = Child(*tooltip, "RewardItemInfo");
        auto* cell = cellObject->AddComponent<RewardItemInfo>();
        cell->goItem = Child(*cellObject, "Item");
        cell->imgItemIcon = ChildWith<engine::Image>(*cell->goItem, "ItemIcon");
        cell->textItemCount = ChildWith<engine::Text>(*cell->goItem, "ItemCount");
        cell->characterCard = Child(*cellObject, "CharacterCard");
        item->rewardItemInfo.emplace_back(cell);
    }
    tooltip->SetActive(false);
    // Services go in last, when the view fields above are set.
    item->SetServices(LiveLeagueViewServices());
    return item;
}

PuxmMainLeagueInfo* BuildMainLeagueInfo(engine::GameObject& parent) {
    engine::GameObject* root = Child(parent, "PuxmMainLeagueInfo");
    auto* badge = root->AddComponent<PuxmMainLeagueInfo>();
    badge->imgLeagueLandMark = PictureWith<LeagueEmblem>(*root, "LeagueLandMark");
    badge->textLeagueCount = ChildWith<engine::Text>(*root, "TextLeagueCount");
    badge->textMmrPoints = ChildWith<engine::Text>(*root, "TextMmrPoints");
    badge->btnLeagueSelect = PictureWith<engine::Button>(*root, "BtnLeagueSelect");
    badge->SetServices(LiveLeagueViewServices());
    return badge;
}

}  // namespace tavor
