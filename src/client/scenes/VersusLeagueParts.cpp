/*
 * Builds the league views in code, as trees of named objects whose parts are wired straight into
 * the fields of the view components, and supplies the services those views run on. A builder
 * creates the root and its component first, then the children, and hands over the services last.
 * The row and the badge each get their own copy of the same live services. The list popup is
 * opened through one of these services, after a check that its asset can be found.
 */
#include "client/scenes/VersusLeagueParts.h"

#include <string>

#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "assets/sound/SoundManager.h"
#include "assets/text/Localization.h"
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

// The rect transform is added here so that each part built below has one before its own component
// arrives.
engine::GameObject* Child(const char* name, engine::GameObject& parent) {
    engine::GameObject* object = engine::GameObject::Create(name, &parent.transform());
    object->AddComponent<engine::RectTransform>();
    return object;
}

template <class T>
T* ChildWith(const char* name, engine::GameObject& parent) {
    return Child(name, parent)->AddComponent<T>();
}

// Puts the image on the object before T, so a component that needs a picture beside it already
// finds one when it is added. Use ChildWith for parts that are a plain text or image themselves.
template <class T>
T* PictureWith(const char* name, engine::GameObject& parent) {
    engine::GameObject* object = Child(name, parent);
    object->AddComponent<engine::Image>();
    return object->AddComponent<T>();
}

// The best box rewards shown behind a row's info button.
constexpr int kBestRewardCells = 3;

}  // namespace

// The master data, player and play pointers are read once, at the time of the call, and stay null
// without an application root. The functions look up their singletons each time they run, so a
// sound manager or sprite resource that appears later is still used.
LeagueViewServices LiveLeagueViewServices() {
    LeagueViewServices s;
    if (Global* root = Global::GetInstance()) {
        s.master = &root->Master();
        // Null when the root's player info is of another type, so readers of this field must allow
        // for a missing player.
        s.me = dynamic_cast<GlobalMyInfo*>(root->MyInfo());
        s.play = root->PlayInfo();
    }
    s.text = [](MS_FILE_TYPE file, const std::string& key) { return Localization::Inst().GetText(file, key).Text(); };
    // Gives an empty sprite, not a failure, while the sprite resources are absent.
    s.itemIcon = [](std::int32_t id, proto::ItemType type) {
        SpriteResource* sprites = UiResources::Sprites();
        return sprites ? sprites->GetItemIcon(id, type) : engine::Sprite();
    };
    s.playEffect = [](const std::string& key) {
        if (SoundManager* sound = SoundManager::Inst())
            sound->PlaySound(key, SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once);
    };
    s.openLeagueList = OpenLeagueList;
    return s;
}

void OpenLeagueList() {
    PopupManager* stack = PopupManager::Inst();
    if (stack == nullptr) return;
    // The popup can come from a template registered under the built-in folder or from a
    // downloadable bundle. The template key is the folder followed by the popup name, the same
    // form in which templates are registered.
    const bool builtIn =
        engine::Engine::Instance().resources().HasTemplate(std::string(PopupManager::BuiltInPopupFolder) + kPopupLeagueInfo);
    // The bundle is asked for only when no built-in template exists. With neither source the call
    // ends with a warning and opens nothing.
    if (!builtIn && !stack->GetBundleNameOfDownloadablePopupAsset(kPopupLeagueInfo)) {
        CLog::WRN("versus lobby: the league list (", kPopupLeagueInfo, ") is not available");
        return;
    }
    stack->Open(kPopupLeagueInfo, {}, {}, false, POPUP_DEPTH::DEFAULT);
}

// Returns the row's component, while the object itself hangs below the parent. The type is set
// before any part is made and the services come after the last one, so whatever reacts to the
// services sees a fully wired row.
PuxmLeagueInfoItem* BuildLeagueInfoItem(engine::GameObject& parent, const char* name, LeagueInfoItemType type) {
    engine::GameObject* root = Child(name, parent);
    auto* item = root->AddComponent<PuxmLeagueInfoItem>();
    item->itemType = type;
    item->objNormal = Child("Normal", *root);
    item->objSelect = Child("Select", *root);
    item->objReward = Child("Reward", *root);
    item->objNotReward = Child("NotReward", *root);
    // These three hang below Reward and so go with that object when it is switched on or off. The
    // promotion description further down hangs on the row itself and does not depend on it.
    item->textLeagueUpReward = ChildWith<engine::Text>("TextLeagueUpReward", *item->objReward);
    item->textPromotionRewardValue = ChildWith<engine::Text>("TextPromotionRewardValue", *item->objReward);
    item->imgPromotionReward = ChildWith<engine::Image>("ImgPromotionReward", *item->objReward);
    item->textPromotionRewardDesc = ChildWith<engine::Text>("TextPromotionRewardDesc", *root);
    item->textLeagueGrade = ChildWith<engine::Text>("TextLeagueGrade", *root);
    item->textLeaguePoint = ChildWith<engine::Text>("TextLeaguePoint", *root);
    item->textWinRewardValue = ChildWith<engine::Text>("TextWinRewardValue", *root);
    item->imgWinReward = ChildWith<engine::Image>("ImgWinReward", *root);
    item->textPromotionLeague = ChildWith<engine::Text>("TextPromotionLeague", *root);
    item->imgLeagueIcon = PictureWith<LeagueEmblem>("ImgLeagueIcon", *root);
    item->imgLeagueBox = PictureWith<LeagueBox>("ImgLeagueBox", *root);
    item->btnInfo = PictureWith<engine::Button>("BtnInfo", *root);
    engine::GameObject* tooltip = Child("Tooltip", *root);
    item->tsTooltip = tooltip->AddComponent<engine::TweenScale>();
    // Each round appends one cell, so the order in rewardItemInfo is the order of creation: three
    // cells at indices 0 to 2. They all carry the same object name and can be told apart only by
    // that index.
    for (int i = 0; i < kBestRewardCells; ++i) {
        engine::GameObject* cellObject = Child("RewardItemInfo", *tooltip);
        auto* cell = cellObject->AddComponent<RewardItemInfo>();
        cell->goItem = Child("Item", *cellObject);
        cell->imgItemIcon = ChildWith<engine::Image>("ItemIcon", *cell->goItem);
        cell->textItemCount = ChildWith<engine::Text>("ItemCount", *cell->goItem);
        cell->characterCard = Child("CharacterCard", *cellObject);
        item->rewardItemInfo.emplace_back(cell);
    }
    // The tooltip starts hidden, and is switched off only once its tween and all its cells are in
    // place.
    tooltip->SetActive(false);
    item->SetServices(LiveLeagueViewServices());
    return item;
}

// Follows the same order as the row, with the services set after the emblem, texts and button,
// because the badge may use those parts as soon as it gets them.
PuxmMainLeagueInfo* BuildMainLeagueInfo(engine::GameObject& parent) {
    engine::GameObject* root = Child("PuxmMainLeagueInfo", parent);
    auto* badge = root->AddComponent<PuxmMainLeagueInfo>();
    badge->imgLeagueLandMark = PictureWith<LeagueEmblem>("LeagueLandMark", *root);
    badge->textLeagueCount = ChildWith<engine::Text>("TextLeagueCount", *root);
    badge->textMmrPoints = ChildWith<engine::Text>("TextMmrPoints", *root);
    badge->btnLeagueSelect = PictureWith<engine::Button>("BtnLeagueSelect", *root);
    badge->SetServices(LiveLeagueViewServices());
    return badge;
}

}  // namespace tavor
