/*
 * Fills in service structs of callbacks for the map's nodes and reward bubbles, and builds the
 * hidden-stage bubble's objects in code. The node hooks keep pointers taken from the login when
 * they are wired, while the bubble services look up the root, the sprites and the navigation bar
 * at the moment of each call. AddHiddenRewardBubble ties the parts together: it makes the slots
 * with AddBubbleSlot, gives the bubble its services and hands it back inactive.
 */
#include "client/lobby/MapNodeBubbles.h"

#include <memory>
#include <string>
#include <utility>

#include "Common.pb.h"
#include "app/master/GlobalMaster.h"
#include "app/master/TutorialTable.h"
#include "app/root/Global.h"
#include "assets/resources/SpriteResource.h"
#include "client/login/ClientLogin.h"
#include "client/ClientRoles.h"
#include "client/RootParts.h"
#include "client/lobby/BadgePopupTemplates.h"
#include "client/OpenPopupByName.h"
#include "client/PopupTemplateParts.h"
#include "client/root/ClientLooks.h"
#include "characters/badges/BadgeIcon.h"
#include "engine/animation/Animation.h"
#include "engine/ui/RectTransform.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "platform/preferences/PreferenceStore.h"
#include "popups/stage/ready/views/PopupStarSpecialStage.h"
#include "stage/rewards/PuxRewardManager.h"
#include "ui/navigation/PropertyInfoBar.h"
#include "ui/widgets/icons/UiResources.h"
#include "world/map/rewards/HiddenRewardBubbleItemInfo.h"

namespace tavor {

namespace {

// The lesson whose stage carries the flag bubble, and the download lesson
// whose reward that bubble announces.
constexpr std::int32_t kFlagStageLesson = proto::TUTORIAL_EVENT_KEY_FLAG_5_STAGE;
constexpr std::int32_t kDownloadLesson = proto::TUTORIAL_EVENT_KEY_DEMO_DOWNLOAD_ASSET_BUNDLES;
constexpr int kBubbleItemSlots = 3;

// Makes one picture-and-quantity slot as a named child of the bubble. The slot is returned
// inactive, so it stays hidden until something activates it for a reward to show.
HiddenRewardBubbleItemInfo* AddBubbleSlot(engine::GameObject& parent, const std::string& name) {
    using popup_parts::Child;
    engine::GameObject* object = Child(parent, name.c_str());
    object->AddComponent<engine::RectTransform>();
    auto* slot = object->AddComponent<HiddenRewardBubbleItemInfo>();
    slot->rewardImage = Child(*object, "Reward")->AddComponent<engine::Image>();
    engine::GameObject* quantity = Child(*object, "Quantity");
    quantity->AddComponent<engine::RectTransform>()->sizeDelta = {35, 30};
    slot->objQuantity = &quantity->transform();
    slot->quantityText = popup_parts::Label(*quantity, "Text", 22);
    slot->HeartTimeHolder = &Child(*object, "HeartTime")->transform();
    object->SetActive(false);
    return slot;
}

}  // namespace

// The two pointers are read from the login once and copied into the hooks, so the tutorial table
// and reward manager must outlive the services. With a null login both flag hooks answer false.
void AddNodeRewardBubbleHooks(LobbyStageBase::Services& s, const ClientLogin* login) {
    const TutorialTable* tutorials = login != nullptr ? login->tutorials.get() : nullptr;
    const PuxRewardManager* rewards = login != nullptr ? login->rewardManager.get() : nullptr;
    s.isFlagStage = [tutorials](std::int32_t mainIndex, std::int32_t subIndex) {
        // A missing table, a missing lesson or a lesson without a begin-stage condition matches no
        // stage. Otherwise both indices must agree: a condition of main 1, sub 5 does not match
        // main 1, sub 4.
        const TutorialInfo* lesson = tutorials ? tutorials->GetTutorialInfo(kFlagStageLesson) : nullptr;
        return lesson != nullptr && lesson->beginStageCondition &&
               lesson->beginStageCondition->mainIndex == mainIndex && lesson->beginStageCondition->subIndex == subIndex;
    };
    s.isFlagRewardPending = [tutorials, rewards] {
        // Pending means that the download lesson's reward index is not yet in the received list.
        // If the lesson or the reward manager is absent the answer is false, so no reward is
        // announced on missing data.
        const TutorialInfo* lesson = tutorials ? tutorials->GetTutorialInfo(kDownloadLesson) : nullptr;
        return lesson != nullptr && rewards != nullptr &&
               !rewards->ContainsReceivedRewardList(lesson->baseData.rewardidx());
    };
    // The map's nodes are the lobby scene's: they end before the root.
    const GlobalMaster* master = &Global::Inst().Master();
    s.hasChapterClearReward = [master](const std::string& mapId) { return master->IsExistChapterClearReward(mapId); };
}

LobbyHiddenStageBase::Services HiddenStageNodeServices() {
    LobbyHiddenStageBase::Services s{.sounds = Roles().sounds};
    // The map info arrives by reference, so it is copied into a shared object that the popup's
    // arguments own and that stays valid after this call returns.
    s.openStarSpecialStage = [](std::int32_t startCount, std::int32_t maxStarCount, const MapInfo& mapInfo,
                                std::function<void()> onClosed) {
        OpenPopupThenCall("lobby hidden stage", PopupNameOf<PopupStarSpecialStage>(),
                          PopupParam(PopupStarSpecialStage::Args{startCount, maxStarCount,
                                                                 std::make_shared<const MapInfo>(mapInfo)}),
                          false, std::move(onClosed));
    };
    s.playCoinAndDiamondGetDrama = [] {
        if (PropertyInfoBar* bar = NavigationBar()) bar->PlayCoinAndDiamondGetDrama();
    };
    return s;
}

LobbyHiddenStageRewardBubble::Services HiddenStageCharacterBubbleServices() {
    LobbyHiddenStageRewardBubble::Services s;
    s.getCharacterNormal = [](proto::CharacterCode code, std::function<void(engine::Sprite)> onLoaded) {
        // Without a sprite resource no picture is requested and onLoaded is not called.
        if (SpriteResource* sprites = UiResources::Sprites()) sprites->GetCharacterNormal(code, std::move(onLoaded));
    };
    return s;
}

HiddenRewardBubble_BoxIcon::Services HiddenRewardBubbleServices() {
    HiddenRewardBubble_BoxIcon::Services s;
    // The root is looked up on each call and may be absent, in which case the caller gets null and
    // has to test for it.
    s.master = []() -> const GlobalMaster* {
        const Global* root = Global::GetInstance();
        return root != nullptr ? &root->Master() : nullptr;
    };
    // A key that has not been stored reads as false.
    s.getPreferenceFlag = [](std::string_view key) { return AdvancedPlayerPrefs::GetBool(key, false); };
    s.setPreferenceFlag = [](std::string_view key, bool value) {
        AdvancedPlayerPrefs::SetBool(key, value);
        // Each write is saved at once, so the flag does not depend on a later save.
        platform::Preferences().Save();
    };
    s.setBadge = [](engine::GameObject& icon, std::int32_t badgeType, std::int32_t badgeGrade) {
        BadgeIcon* badge = icon.GetComponent<BadgeIcon>();
        // The badge numbers come as plain integers, so both are checked against the protobuf enums
        // before the casts below. An invalid number, or an object without a BadgeIcon, leaves the
        // icon as it was.
        if (!badge || !proto::BadgeType_IsValid(badgeType) || !proto::BadgeGradeType_IsValid(badgeGrade)) return;
        proto::BadgeData data;
        data.set_badgetype(static_cast<proto::BadgeType>(badgeType));
        data.set_badgegradetype(static_cast<proto::BadgeGradeType>(badgeGrade));
        badge->SetIcon(data);
    };
    return s;
}

// Builds the bubble in a fixed order: animation, dimmed button, slots, badge, then services. The
// whole object is switched off last.
HiddenRewardBubble_BoxIcon* AddHiddenRewardBubble(engine::GameObject& holder) {
    using popup_parts::Child;
    engine::GameObject* object = Child(holder, "HiddenRewardBubble");
    object->AddComponent<engine::RectTransform>();
    auto* bubble = object->AddComponent<HiddenRewardBubble_BoxIcon>();
    bubble->animationComp = object->AddComponent<engine::Animation>();
    // The reward clip must not start by itself when the bubble is activated; the bubble has to
    // play it by name.
    bubble->animationComp->playAutomatically = false;
    bubble->animationComp->AddClip(engine::AnimationClip{"AN_Hiddenstage_Reward", 3.0, false});
    bubble->buttonDimmed = popup_parts::ButtonOf(*object, "Dimmed");
    bubble->rewards_character.push_back(AddBubbleSlot(*object, "Character"));
    // The slots are named from one, Item1 to Item3, while their places in rewards_item run from 0
    // to 2.
    for (int i = 0; i < kBubbleItemSlots; ++i)
        bubble->rewards_item.push_back(AddBubbleSlot(*object, "Item" + std::to_string(i + 1)));
    // The bubble keeps the badge's game object, not a component; the setBadge service finds the
    // BadgeIcon on the object it is given.
    bubble->badgeIcon = &BuildBadgeIcon(*object, "Badge")->gameObject();
    bubble->SetServices(HiddenRewardBubbleServices());
    object->SetActive(false);
    return bubble;
}

}  // namespace tavor
