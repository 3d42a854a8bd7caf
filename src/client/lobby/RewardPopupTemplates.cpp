/*
 * Registers code-built templates for the map's reward popups. Each template is a factory that
 * creates a popup root, fills in the parts its component expects, sets services where the popup
 * takes them, and activates the object last. Services come through a source function that receives
 * the popup object, which lets the root's version attach a reward helper whose life is tied to
 * that popup. Callers can supply their own services instead, and then no helper is attached.
 */
#include "client/lobby/RewardPopupTemplates.h"

#include <memory>
#include <string>
#include <utility>

#include "app/root/Global.h"
#include "app/player/GlobalMyInfo.h"
#include "client/ClientRoles.h"
#include "client/RootParts.h"
#include "engine/GameObject.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "client/characters/ScoutViewTemplates.h"
#include "client/UiTemplateParts.h"
#include "popups/rewards/PopupChapterClearRewardCharacter.h"
#include "popups/rewards/PopupChapterClearRewardItem.h"
#include "popups/rewards/PopupChapterClearRewardTooltip.h"
#include "popups/rewards/PopupCrosswayReward.h"
#include "popups/rewards/PopupHiddenStageClearReward.h"
#include "popups/rewards/PopupKeyboxReward.h"
#include "popups/rewards/PopupOpenNotices.h"
#include "popups/rewards/PopupQuestionBoxReward.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "stage/rewards/PuxRewardHelper.h"
#include "client/root/RewardAnalytics.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

namespace {

// The services of the popup being made, given its object.
using ServicesSource = std::function<RewardPopupServices(engine::GameObject& popup)>;

// Owns the reward helper of one popup (the popup's rewards are credited
// through it).
class RewardPopupHelperHolder final : public engine::Component {
public:
    // The popup's services hold a plain pointer to this helper, so it has to live as long as the
    // popup uses them.
    std::unique_ptr<PuxRewardHelper> helper;
    // Declared after the helper on purpose of lifetime: members are destroyed in reverse order, so
    // the subscription goes before the helper it was made from.
    engine::Subscription analytics;
};

using ui_parts::Child;
using ui_parts::Label;

// Makes a child picture of equal width and height. It relies on Child creating the object with a
// RectTransform, since none is added here.
engine::Image* SquarePicture(const std::string& name, engine::GameObject& parent, float size) {
    engine::GameObject* go = Child(parent, name);
    go->GetComponent<engine::RectTransform>()->sizeDelta = {size, size};
    return go->AddComponent<engine::Image>();
}

engine::Button* ButtonNamed(const std::string& name, engine::GameObject& parent) {
    return Child(parent, name)->AddComponent<engine::Button>();
}

using ui_parts::PopupRoot;

// Runs the source for the popup being built and hands it the result. The popup's own object is
// passed along so that the source can add components to it. An empty source leaves the popup
// without services.
template <class T>
void SetServicesOf(T& popup, const ServicesSource& source) {
    if (source) popup.SetServices(source(popup.gameObject()));
}

// ---- Builders ----

engine::GameObject* BuildCrossway(engine::Transform* parent, const ServicesSource& source) {
    engine::GameObject* go = nullptr;
    // PopupRoot returns the popup component and also sets `go` to its object through the reference
    // parameter, so `go` can be used only after this call. The other builders follow the same
    // pattern.
    auto* popup = PopupRoot<PopupCrosswayReward>(parent, go);
    popup->okButton = ButtonNamed("ok", *go);
    popup->itemRoot = &Child(*go, "ItemRoot")->transform();
    engine::GameObject* item = Child(*go, "RewardItem");
    // The item is a template to copy, so it is kept inactive, and the view stored in itemTemplate
    // belongs to a hidden object.
    item->SetActive(false);
    auto* view = item->AddComponent<CrosswayRewardItem>();
    view->icon = SquarePicture("Icon", *item, 100);
    view->heartTimeHolder = &Child(*item, "HeartTimeHolder")->transform();
    view->countText = Label(*item, "Count", 30);
    popup->itemTemplate = view;
    engine::GameObject* box = Child(*go, "Box");
    // Makes one container for each possible number of rewards. Index k holds k + 1 slots: index 0
    // is Reward1 with Slot1, and index 2 is Reward3 with Slot1 to Slot3. The order of
    // boxContainers therefore matters, because the index tells how many slots a container has.
    for (int k = 0; k < PopupCrosswayReward::kItemViewCount; ++k) {
        engine::GameObject* container = Child(*box, "Reward" + std::to_string(k + 1));
        for (int slot = 0; slot <= k; ++slot) Child(*container, "Slot" + std::to_string(slot + 1));
        // Every container starts hidden, so that the one fitting the reward count can be shown by
        // itself.
        container->SetActive(false);
        popup->boxContainers.push_back(container);
    }
    popup->boxAnimation = box->AddComponent<engine::Animation>();
    // The box waits to be played. Its 2.5 second clip takes its name from the popup class, which
    // keeps the name the same on both sides.
    popup->boxAnimation->playAutomatically = false;
    popup->boxAnimation->AddClip({PopupCrosswayReward::kBoxAnimationState, 2.5, false});
    SetServicesOf(*popup, source);
    go->SetActive(true);
    return go;
}

// Shared by the two open notices, which differ in popup type and title alone. It takes no services
// source, so a notice type used here must work without one.
template <class T>
engine::GameObject* BuildNotice(engine::Transform* parent, const char* title) {
    engine::GameObject* go = nullptr;
    auto* popup = PopupRoot<T>(parent, go);
    Label(*go, "Title", 30)->text = title;
    popup->okButton = ButtonNamed("ok", *go);
    go->SetActive(true);
    return go;
}

engine::GameObject* BuildCharacter(engine::Transform* parent, const ServicesSource& source) {
    engine::GameObject* go = nullptr;
    auto* popup = PopupRoot<PopupChapterClearRewardCharacter>(parent, go);
    popup->okButton = ButtonNamed("ok", *go);
    // The lobby tutorial's reward step points at the close button.
    popup->exitButton = ButtonNamed("exit", *go);
    // The character view is built by the scout templates' helper, so changes made there also alter
    // this popup.
    popup->rewardCharacter = BuildRewardCharacterView(*go, "RewardCharacter");
    popup->descText = Label(*go, "Desc", 28);
    SetServicesOf(*popup, source);
    go->SetActive(true);
    return go;
}

// Shows a single item, so the icon and labels belong to the popup itself, with no template to
// copy. The heart-time holder is an empty object whose transform the popup keeps.
engine::GameObject* BuildItem(engine::Transform* parent, const ServicesSource& source) {
    engine::GameObject* go = nullptr;
    auto* popup = PopupRoot<PopupChapterClearRewardItem>(parent, go);
    popup->okButton = ButtonNamed("ok", *go);
    popup->itemIcon = SquarePicture("Icon", *go, 160);
    popup->heartTimeHolder = &Child(*go, "HeartTimeHolder")->transform();
    popup->countText = Label(*go, "Count", 30);
    popup->descText = Label(*go, "Desc", 28);
    SetServicesOf(*popup, source);
    go->SetActive(true);
    return go;
}

// The message is a child of the contents box, which carries the background picture, so moving or
// resizing through `contents` takes the text along. This popup gets no services.
engine::GameObject* BuildChapterRewardTooltip(engine::Transform* parent) {
    engine::GameObject* go = nullptr;
    auto* popup = PopupRoot<PopupChapterClearRewardTooltip>(parent, go);
    engine::GameObject* contents = Child(*go, "Contents");
    contents->AddComponent<engine::Image>();
    popup->contents = &contents->transform();
    popup->messageText = Label(*contents, "Message", 24);
    go->SetActive(true);
    return go;
}

// Makes an inactive icon for the popup to copy. The character and item templates have the same
// structure and differ in name, which lets the popup hold them as separate fields.
HiddenStageClearRewardItem* HiddenIconTemplate(const std::string& name, engine::GameObject& parent) {
    engine::GameObject* go = Child(parent, name);
    go->SetActive(false);
    auto* item = go->AddComponent<HiddenStageClearRewardItem>();
    item->rewardImage = SquarePicture("Picture", *go, 120);
    item->quantityText = Label(*go, "Quantity", 30);
    item->HeartTimeHolder = &Child(*go, "HeartTimeHolder")->transform();
    return item;
}

engine::GameObject* BuildHidden(engine::Transform* parent, const ServicesSource& source) {
    engine::GameObject* go = nullptr;
    auto* popup = PopupRoot<PopupHiddenStageClearReward>(parent, go);
    popup->okButton = ButtonNamed("ok", *go);
    // The holder is created empty, and the two templates are its siblings, so they are not counted
    // among its children.
    popup->iconHolder = &Child(*go, "IconHolder")->transform();
    popup->characterTemplate = HiddenIconTemplate("CharacterIcon", *go);
    popup->itemTemplate = HiddenIconTemplate("ItemIcon", *go);
    popup->descText = Label(*go, "Desc", 28);
    SetServicesOf(*popup, source);
    go->SetActive(true);
    return go;
}

engine::GameObject* BuildQuestionBox(engine::Transform* parent, const ServicesSource& source) {
    engine::GameObject* go = nullptr;
    auto* popup = PopupRoot<PopupQuestionBoxReward>(parent, go);
    popup->okButton = ButtonNamed("ok", *go);
    // Unlike the crossway and key-box rows, this item is not a template: it stays active and is
    // the one the popup displays.
    engine::GameObject* item = Child(*go, "RewardItem");
    popup->rewardItem = item->AddComponent<GameQuestionBoxRewardItem>();
    popup->rewardItem->imgItem = SquarePicture("Icon", *item, 140);
    popup->rewardItem->heartTimeHodler = &Child(*item, "HeartTimeHolder")->transform();
    popup->rewardItem->textItemCount = Label(*item, "Count", 30);
    SetServicesOf(*popup, source);
    go->SetActive(true);
    return go;
}

engine::GameObject* BuildKeybox(engine::Transform* parent, const ServicesSource& source) {
    engine::GameObject* go = nullptr;
    auto* popup = PopupRoot<PopupKeyboxReward>(parent, go);
    popup->exitButton = ButtonNamed("exit", *go);
    // The content object is nested in the list object, and the popup receives the inner one, under
    // which its rows belong.
    popup->listContent = &Child(*Child(*go, "List"), "Content")->transform();
    engine::GameObject* cell = Child(*go, "KeyboxRewardSlotView");
    cell->SetActive(false);
    // The row height comes from the view class, so the template matches the size the view
    // declares; only the width of 600 is set here.
    cell->GetComponent<engine::RectTransform>()->sizeDelta = {600, KeyboxRewardSlotView::kCellSize};
    auto* view = cell->AddComponent<KeyboxRewardSlotView>();
    view->itemIcon = SquarePicture("Icon", *cell, 100);
    view->itemNameText = Label(*cell, "Name", 30);
    view->dropPercentText = Label(*cell, "Percent", 30);
    view->dropQuantityText = Label(*cell, "Quantity", 30);
    // The divider is kept as a game object of its own, which allows it to be switched on or off
    // for a row without touching the labels.
    view->divider = Child(*cell, "Divider");
    popup->cellTemplate = view;
    SetServicesOf(*popup, source);
    go->SetActive(true);
    return go;
}

using ui_parts::RegisterPopupTemplate;

// The reward popups' analytics records, through the analytics formatter
// (none while it is not made).
void AddRewardPopupAnalytics(RewardPopupServices& s) {
    using Ulmeter = UlmeterWrapper;
    // The services interface carries plain integers, and they are cast to the analytics enums
    // without a range check, so callers must pass values of those enums. The formatter is looked
    // up at each call, which lets the services be made before it exists.
    s.trackCharacterEvent = [](std::int32_t tag, std::int32_t reason, proto::CharacterCode code) {
        if (Ulmeter* a = Ulmeter::GetInstance()) {
            a->TrackCharacterEvent(static_cast<Ulmeter::CharacterTag>(tag),
                                   static_cast<Ulmeter::CharacterReason>(reason), code);
        }
    };
    s.trackItemEvent = [](const proto::ItemData& item, std::int32_t reason, std::int32_t playMode) {
        if (Ulmeter* a = Ulmeter::GetInstance()) {
            a->GetItem(item, static_cast<Ulmeter::ItemReason>(reason), static_cast<Ulmeter::SinglePlayMode>(playMode));
        }
    };
    s.updateUserCharacter = [](proto::CharacterCode code, std::int32_t rank) {
        if (Ulmeter* a = Ulmeter::GetInstance()) {
            // The update takes a list of characters, so the single character is wrapped in an
            // array of one.
            Ulmeter::Json list = Ulmeter::Json::array();
            list.push_back(Ulmeter::GetCharacterInfo(code, rank));
            a->UpdateUserCharacterInfo(list);
        }
    };
    s.flushEvents = [] {
        if (Ulmeter* a = Ulmeter::GetInstance()) a->FlushEvents();
    };
}

// The root's services; the popup object gets its own reward helper.
RewardPopupServices RewardRootServices(engine::GameObject& popup) {
    RewardPopupServices s{.sounds = Roles().sounds};
    Global* root = Global::GetInstance();
    if (!root) return s;
    s.myInfo = root_parts::MyInfo(*root);
    s.master = &root->Master();
    if (s.myInfo) {
        // The holder is added to the popup object, so the helper is released with the popup and
        // two open popups never share one.
        auto* holder = popup.AddComponent<RewardPopupHelperHolder>();
        holder->helper = std::make_unique<PuxRewardHelper>(*s.myInfo);
        // Subscribed right after the helper is made and before the popup receives it, so no reward
        // can be applied ahead of the tracking.
        holder->analytics = TrackAppliedRewards(*holder->helper);
        s.rewards = holder->helper.get();
    }
    AddRewardPopupAnalytics(s);
    return s;
}

// Six of the nine templates capture their own copy of the source. The two notices and the tooltip
// take none. Because std::function copies its target, state that a caller's function holds by
// value is separate for each template.
void RegisterAll(engine::Resources& resources, const ServicesSource& source) {
    RegisterPopupTemplate<PopupCrosswayReward>(resources,
                                               [source](engine::Transform* p) { return BuildCrossway(p, source); });
    RegisterPopupTemplate<PopupOpenCrossway>(
        resources, [](engine::Transform* p) { return BuildNotice<PopupOpenCrossway>(p, "Crossway"); });
    RegisterPopupTemplate<PopupOpenHidden>(
        resources, [](engine::Transform* p) { return BuildNotice<PopupOpenHidden>(p, "Hidden stage"); });
    RegisterPopupTemplate<PopupChapterClearRewardCharacter>(
        resources, [source](engine::Transform* p) { return BuildCharacter(p, source); });
    RegisterPopupTemplate<PopupChapterClearRewardItem>(resources,
                                                       [source](engine::Transform* p) { return BuildItem(p, source); });
    RegisterPopupTemplate<PopupChapterClearRewardTooltip>(
        resources, [](engine::Transform* p) { return BuildChapterRewardTooltip(p); });
    RegisterPopupTemplate<PopupHiddenStageClearReward>(
        resources, [source](engine::Transform* p) { return BuildHidden(p, source); });
    RegisterPopupTemplate<PopupQuestionBoxReward>(
        resources, [source](engine::Transform* p) { return BuildQuestionBox(p, source); });
    RegisterPopupTemplate<PopupKeyboxReward>(resources,
                                             [source](engine::Transform* p) { return BuildKeybox(p, source); });
}

}  // namespace

void RegisterRewardPopupTemplates(engine::Resources& resources, std::function<RewardPopupServices()> services) {
    // The popup object is ignored here, so nothing is attached to it. If the caller's services
    // point to a reward helper, the caller has to keep that helper alive while the popup is open.
    RegisterAll(resources, ServicesSource([services = std::move(services)](engine::GameObject&) {
                                     // Without services a popup plays nothing.
                                     return services ? services() : RewardPopupServices{.sounds = NoSounds()};
                                 }));
}

void RegisterRewardPopupTemplates(engine::Resources& resources) {
    // Uses the source that looks up the application root for each popup, so templates can be
    // registered before the root is ready.
    RegisterAll(resources, ServicesSource(RewardRootServices));
}

}  // namespace tavor
