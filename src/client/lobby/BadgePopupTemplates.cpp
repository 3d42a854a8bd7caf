/*
 * Builds the badge icon and the two badge popups, and connects the badge views to player data,
 * master data, pictures and saved settings. Both popups share one detail panel builder, and that
 * panel contains the same icon that other screens can build. Registration stores builder
 * functions, so the object trees are made when a popup is asked for. Services look up the player's
 * data at each call, and pictures arrive later through a task on the engine. In the gain popup a
 * small component watches the box animation and reveals the item when it ends.
 */
#include "client/lobby/BadgePopupTemplates.h"

#include <memory>
#include <string>
#include <utility>

#include "app/Error.h"
#include "app/master/GlobalMaster.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "assets/bundle/AssetBundleLoader.h"
#include "characters/badges/BadgePopups.h"
#include "client/ClientRoles.h"
#include "client/RootParts.h"
#include "client/UiTemplateParts.h"
#include "engine/Engine.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "session/BrisaNet.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

namespace {

using ui_parts::ButtonOf;
using ui_parts::Child;
using ui_parts::Label;

constexpr const char* kBadgeBundle = "badge";
// A picture that has not come within this long is given up.
constexpr double kPictureWaitSeconds = 10.0;

using root_parts::MyInfo;

// Polls the request once per frame and hands over the picture when it is ready. The shared pointer
// is taken by value so that the request stays alive across frames, whatever the caller does with
// its own copy.
engine::Task CoDeliverPicture(std::shared_ptr<AssetBundleRequestWrapper<engine::Sprite>> request,
                              std::function<void(engine::Sprite)> onLoaded) {
    double waited = 0.0;
    while (request->keepWaiting() && waited < kPictureWaitSeconds) {
        co_await engine::NextFrame();
        // Unscaled time keeps the limit in real seconds even if the game's time is slowed or
        // stopped. At 60 frames a second the wait ends after about 600 frames.
        waited += engine::Engine::Instance().time().unscaledDeltaTime();
    }
    // The request is asked again after the loop, so a picture that arrives on the very frame the
    // limit is reached is still delivered. On a timeout, an error or an empty picture the callback
    // is not called at all, so callers must not wait for it.
    if (request->keepWaiting() || request->Error()) co_return;
    if (engine::Sprite sprite = request->Asset(); sprite && onLoaded) onLoaded(std::move(sprite));
}

// Used by both the detail and the gain popup, so a change to the layout here shows in both. It
// leaves the popup's own object to the caller.
BadgeDetailInfo* BuildDetail(engine::GameObject& parent) {
    engine::GameObject* object = Child(parent, "BadgeDetailInfo");
    object->AddComponent<engine::RectTransform>();
    auto* detail = object->AddComponent<BadgeDetailInfo>();
    detail->btnClose = ButtonOf(*object, "Close");
    detail->btnEquip = ButtonOf(*object, "Equip");
    detail->btnClear = ButtonOf(*object, "Clear");
    detail->btnOK = ButtonOf(*object, "OK");
    detail->badgeIcon = BuildBadgeIcon(*object, "BadgeIcon");
    detail->textComment = Label(*object, "Comment", 26);
    detail->objGainNotice = Child(*object, "GainNotice");
    auto* anim = object->AddComponent<engine::Animation>();
    // The appear clip must wait until it is asked for, rather than start with the object.
    anim->playAutomatically = false;
    anim->SetClip({"AN_Badge_Detail_Appear", 0.3, false});
    detail->animBadge = anim;
    return detail;
}

// Like the gain popup, it is activated after the wrapper has its detail panel, so the wrapper is
// not active with an empty field.
engine::GameObject* BuildDetailPopup(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupBadgeDetailWrapper>(), parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<PopupBadgeDetailWrapper>();
    popup->badgeDetailInfo = BuildDetail(*go);
    go->SetActive(true);
    return go;
}

// Makes an animator with a single state on layer 0 that plays a single clip. State and clip share
// one name, so code that plays or tests the state can use the same constant that was passed in.
engine::Animator* BuildAnimator(engine::GameObject& parent, const char* name, const char* state, double seconds) {
    engine::GameObject* object = Child(parent, name);
    auto* animator = object->AddComponent<engine::Animator>();
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddClip({state, seconds, false});
    controller->AddState(0, {state, state});
    animator->SetController(std::move(controller));
    return animator;
}

// The hidden box's opening: its item shows once the box's state has played
// through (what the box animation's last key does in the laid-out popup).
class BoxOpening : public engine::Component {
public:
    engine::Animator* box = nullptr;
    engine::GameObject* item = nullptr;

protected:
    // After a copy both pointers still name the source's objects. Remapping them makes the copy
    // watch its own box and reveal its own item; without it, the copy would act on the source.
    void OnCopied(const engine::CopyMap& map) override {
        box = Remap(map, box);
        item = Remap(map, item);
    }
    void Update() override {
        // Once the item is active there is nothing left to do, so the check on later frames ends
        // here. Hiding the item again makes the component watch once more.
        if (box == nullptr || item == nullptr || item->activeSelf()) return;
        const engine::AnimatorStateInfo state = box->GetCurrentAnimatorStateInfo(0);
        // A normalized time of 1 means one full pass: with the 1.0 second clip set in
        // BuildGainPopup, the item shows about a second after the state begins. The name test
        // keeps another state's finished time from counting.
        if (state.IsName(PopupBadgeGainReward::kBoxAppear) && state.normalizedTime >= 1.0f) item->SetActive(true);
    }
};

engine::GameObject* BuildGainPopup(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupBadgeGainReward>(), parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<PopupBadgeGainReward>();
    popup->animRewardBox = BuildAnimator(*go, "RewardBox", PopupBadgeGainReward::kBoxAppear, 1.0);
    // The item is a child of the box and starts hidden; BoxOpening turns it on. The animator named
    // "RewardItemAnim" below is a separate object under the popup, not this item.
    popup->objRewaredItem = Child(popup->animRewardBox->gameObject(), "RewardItem");
    popup->objRewaredItem->SetActive(false);
    auto* opening = popup->animRewardBox->gameObject().AddComponent<BoxOpening>();
    opening->box = popup->animRewardBox;
    opening->item = popup->objRewaredItem;
    popup->animRewardItem = BuildAnimator(*go, "RewardItemAnim", PopupBadgeGainReward::kItemAppear, 0.5);
    popup->badgeDetailInfo = BuildDetail(*go);
    go->SetActive(true);
    return go;
}

}  // namespace

// The rectangle, icon, image and button share one object, so the whole icon takes the tap. The
// image must stay a raycast target for the button to receive it.
BadgeIcon* BuildBadgeIcon(engine::GameObject& parent, const char* name) {
    engine::GameObject* object = Child(parent, name);
    auto* rect = object->AddComponent<engine::RectTransform>();
    auto* icon = object->AddComponent<BadgeIcon>();
    icon->objectRectTr = rect;
    object->AddComponent<engine::Image>()->raycastTarget = true;
    icon->btnBadge = object->AddComponent<engine::Button>();
    icon->objBG = Child(*object, "BG");
    icon->imgIcon = Child(*object, "Icon")->AddComponent<engine::Image>();
    icon->txtNumber = Label(*object, "Serial", 20);
    // The loop includes the last grade, so an index in either list is the grade's own value:
    // "Medal0" and "Grade0" are at index 0. Adding objects out of order would show the wrong medal
    // for a grade.
    for (int grade = 0; grade <= proto::BADGE_GRADE_TYPE_PLATINUM; ++grade) {
        icon->objMedal.push_back(Child(*object, ("Medal" + std::to_string(grade)).c_str()));
        icon->objGrade.push_back(Child(*object, ("Grade" + std::to_string(grade)).c_str()));
    }
    return icon;
}

BadgeServices BadgeRootServices(Global& root) {
    BadgeServices s{
        .sounds = Roles().sounds, .indicator = Roles().indicator, .texts = Roles().texts, .boxes = Roles().boxes};
    // Returns a pointer into the player's data, or null while there is none. Views should ask
    // again rather than keep it.
    s.badges = [&root]() -> BadgeData* {
        GlobalMyInfo* my = MyInfo(root);
        return my ? &my->badge : nullptr;
    };
    s.requests = [&root]() -> CharacterBadgeRequests* {
        GlobalMyInfo* my = MyInfo(root);
        return my ? &my->Requests() : nullptr;
    };
    s.badgeRow = [&root](std::int32_t type, std::int32_t grade) -> const proto::BadgeBaseData* {
        return root.Master().GetBadgeData(type, grade);
    };
    // With no loader or no request the callback is not called, as with a picture that fails later
    // in CoDeliverPicture.
    s.loadPicture = [](const std::string& name, std::function<void(engine::Sprite)> onLoaded) {
        AssetBundleLoader* loader = AssetBundleLoader::GetInstance();
        if (loader == nullptr) return;
        auto request = loader->LoadAssetAsync<engine::Sprite>(name, kBadgeBundle);
        if (!request) return;
        // Not tied to the icon: the icon checks it is still there.
        engine::Engine::Instance().tasks().Start(CoDeliverPicture(std::move(request), std::move(onLoaded)));
    };
    // An open connection is not enough: the session has to be logged in as well.
    s.isConnected = [] {
        const BrisaNet* net = BrisaNet::GetInstance();
        return net != nullptr && net->IsConnected() && net->IsSessionLoggedIn();
    };
    s.getInt = [](const std::string& key, std::int32_t fallback) { return AdvancedPlayerPrefs::GetInt(key, fallback); };
    s.setInt = [](const std::string& key, std::int32_t value) { AdvancedPlayerPrefs::SetInt(key, value); };
    return s;
}

// Each key ends in the same PopupNameOf name that its builder gives to the object, so the two stay
// in step if a popup's name changes.
void RegisterBadgePopupTemplates(engine::Resources& resources) {
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupBadgeDetailWrapper>(),
                               [](engine::Transform* parent) { return BuildDetailPopup(parent); });
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupBadgeGainReward>(),
                               [](engine::Transform* parent) { return BuildGainPopup(parent); });
}

}  // namespace tavor
