/*
 * Builds the reward popups in code and registers each builder under a path made of the popup
 * stack's built-in folder and the popup's type name. A builder makes the root, hangs named
 * children under it, points the popup's fields at them, hands over services where the popup takes
 * them, and activates the object last. Services come from a ServicesSource that runs when a popup
 * is made, not when the templates are registered. The two public functions differ only in that
 * source: one asks the caller's function, the other reads the application root and gives the popup
 * its own reward helper.
 */
#include "client/popups/RewardPopupTemplates.h"

#include <memory>
#include <string>
#include <utility>

#include "app/root/Global.h"
#include "app/player/GlobalMyInfo.h"
#include "assets/sound/SoundManager.h"
#include "engine/GameObject.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "client/popups/ScoutViewTemplates.h"
#include "client/popups/UiTemplateParts.h"
#include "popups/rewards/PopupChapterClearRewardCharacter.h"
#include "popups/rewards/PopupChapterClearRewardItem.h"
#include "popups/rewards/PopupChapterClearRewardTooltip.h"
#include "popups/rewards/PopupCrosswayReward.h"
#include "popups/rewards/PopupHiddenStageClearReward.h"
#include "popups/rewards/PopupKeyboxReward.h"
#include "popups/rewards/PopupOpenNotices.h"
#include "popups/rewards/PopupQuestionBoxReward.h"
#include "stage/rewards/PuxRewardHelper.h"
#include "client/wiring/RewardAnalytics.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

namespace {

// The services of the popup being made, given its object.
using ServicesSource = std::function<RewardPopupServices(engine::GameObject& popup)>;

// Owns the reward helper of one popup (the popup's rewards are credited
// through it).
class RewardPopupHelperHolder final : public engine::Component {
public:
    // The popup's services carry a raw pointer to this helper. Holding it in a component on the
    // popup's own object keeps it alive for as long as that object keeps the component.
    std::unique_ptr<PuxRewardHelper> helper;
    // Declared after the helper on purpose of order: members are destroyed in reverse, so the
    // subscription goes while the helper it was made from still exists.
    engine::Subscription analytics;
};

// The RectTransform is added at once because Picture and the keybox row fetch it afterwards and
// dereference it without a null check.
engine::GameObject* Child(const std::string& name, engine::GameObject& parent) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent.transform());
    go->AddComponent<engine::RectTransform>();
    return go;
}

engine::Text* Label(const std::string& name, engine::GameObject& parent, int fontSize = 30) {
    auto* text = Child(name, parent)->AddComponent<engine::Text>();
    text->fontSize = fontSize;
    return text;
}

// The picture is square: size is used for both width and height.
engine::Image* Picture(const std::string& name, engine::GameObject& parent, float size) {
    engine::GameObject* go = Child(name, parent);
    go->GetComponent<engine::RectTransform>()->sizeDelta = {size, size};
    return go->AddComponent<engine::Image>();
}

engine::Button* ButtonNamed(const std::string& name, engine::GameObject& parent) {
    return Child(name, parent)->AddComponent<engine::Button>();
}

using ui_parts::PopupRoot;

// Calls the source with the popup's own object, so the services may put components on it. Builders
// call this after filling the fields and before the final SetActive(true), so the popup has both
// when it goes live. An empty source leaves the popup's services as they were.
template <class T>
void SetServicesOf(T& popup, const ServicesSource& source) {
    if (source) popup.SetServices(source(popup.gameObject()));
}

// ---- Builders ----

engine::GameObject* BuildCrossway(engine::Transform* parent, const ServicesSource& source) {
    engine::GameObject* go = nullptr;
    // PopupRoot hands back two things: the popup component as its result and the new object
    // through go, which is dereferenced from the next line on.
    auto* popup = PopupRoot<PopupCrosswayReward>(parent, go);
    popup->okButton = ButtonNamed("ok", *go);
    popup->itemRoot = &Child("ItemRoot", *go)->transform();
    engine::GameObject* item = Child("RewardItem", *go);
    // The template is switched off itself, so activating the root at the end does not show it as a
    // stray reward.
    item->SetActive(false);
    auto* view = item->AddComponent<CrosswayRewardItem>();
    view->icon = Picture("Icon", *item, 100);
    view->heartTimeHolder = &Child("HeartTimeHolder", *item)->transform();
    view->countText = Label("Count", *item);
    popup->itemTemplate = view;
    engine::GameObject* box = Child("Box", *go);
    // Container k gets k + 1 slots, one layout for each possible number of rewards: k = 0 makes
    // Reward1 with Slot1, k = 2 makes Reward3 with Slot1 to Slot3. They are pushed in that order,
    // so the layout with n slots is at index n - 1. All start inactive.
    for (int k = 0; k < PopupCrosswayReward::kItemViewCount; ++k) {
        engine::GameObject* container = Child("Reward" + std::to_string(k + 1), *box);
        for (int slot = 0; slot <= k; ++slot) Child("Slot" + std::to_string(slot + 1), *container);
        container->SetActive(false);
        popup->boxContainers.push_back(container);
    }
    popup->boxAnimation = box->AddComponent<engine::Animation>();
    // The clip must wait for an explicit play; activating the root below should not start it.
    popup->boxAnimation->playAutomatically = false;
    // The clip is registered under the popup class's own constant, so the name used here and the
    // one known to the popup cannot drift apart.
    popup->boxAnimation->AddClip({PopupCrosswayReward::kBoxAnimationState, 2.5, false});
    SetServicesOf(*popup, source);
    go->SetActive(true);
    return go;
}

// One builder for the plain notices: T needs only an okButton field, and the title is fixed text.
// No services are passed, so these popups work without a ServicesSource.
template <class T>
engine::GameObject* BuildNotice(engine::Transform* parent, const char* title) {
    engine::GameObject* go = nullptr;
    auto* popup = PopupRoot<T>(parent, go);
    Label("Title", *go)->text = title;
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
    popup->rewardCharacter = BuildRewardCharacterView(*go, "RewardCharacter");
    popup->descText = Label("Desc", *go, 28);
    SetServicesOf(*popup, source);
    go->SetActive(true);
    return go;
}

engine::GameObject* BuildItem(engine::Transform* parent, const ServicesSource& source) {
    engine::GameObject* go = nullptr;
    auto* popup = PopupRoot<PopupChapterClearRewardItem>(parent, go);
    popup->okButton = ButtonNamed("ok", *go);
    popup->itemIcon = Picture("Icon", *go, 160);
    popup->heartTimeHolder = &Child("HeartTimeHolder", *go)->transform();
    popup->countText = Label("Count", *go);
    popup->descText = Label("Desc", *go, 28);
    SetServicesOf(*popup, source);
    go->SetActive(true);
    return go;
}

engine::GameObject* BuildTooltip(engine::Transform* parent) {
    engine::GameObject* go = nullptr;
    auto* popup = PopupRoot<PopupChapterClearRewardTooltip>(parent, go);
    // Background image and message both hang under Contents, so moving or resizing that one
    // transform carries the whole bubble while the popup root stays put.
    engine::GameObject* contents = Child("Contents", *go);
    contents->AddComponent<engine::Image>();
    popup->contents = &contents->transform();
    popup->messageText = Label("Message", *contents, 24);
    go->SetActive(true);
    return go;
}

// Makes one inactive icon, used for both the character and the item template of the hidden stage
// popup. The two differ only in object name, so a change here alters both.
HiddenStageClearRewardItem* HiddenIconTemplate(const std::string& name, engine::GameObject& parent) {
    engine::GameObject* go = Child(name, parent);
    go->SetActive(false);
    auto* item = go->AddComponent<HiddenStageClearRewardItem>();
    item->rewardImage = Picture("Picture", *go, 120);
    item->quantityText = Label("Quantity", *go);
    item->HeartTimeHolder = &Child("HeartTimeHolder", *go)->transform();
    return item;
}

engine::GameObject* BuildHidden(engine::Transform* parent, const ServicesSource& source) {
    engine::GameObject* go = nullptr;
    auto* popup = PopupRoot<PopupHiddenStageClearReward>(parent, go);
    popup->okButton = ButtonNamed("ok", *go);
    // The holder is separate from the two templates, which sit beside it under the root; anything
    // clearing the holder's children leaves the templates intact.
    popup->iconHolder = &Child("IconHolder", *go)->transform();
    popup->characterTemplate = HiddenIconTemplate("CharacterIcon", *go);
    popup->itemTemplate = HiddenIconTemplate("ItemIcon", *go);
    popup->descText = Label("Desc", *go, 28);
    SetServicesOf(*popup, source);
    go->SetActive(true);
    return go;
}

engine::GameObject* BuildQuestionBox(engine::Transform* parent, const ServicesSource& source) {
    engine::GameObject* go = nullptr;
    auto* popup = PopupRoot<PopupQuestionBoxReward>(parent, go);
    popup->okButton = ButtonNamed("ok", *go);
    engine::GameObject* item = Child("RewardItem", *go);
    popup->rewardItem = item->AddComponent<GameQuestionBoxRewardItem>();
    popup->rewardItem->imgItem = Picture("Icon", *item, 140);
    popup->rewardItem->heartTimeHodler = &Child("HeartTimeHolder", *item)->transform();
    popup->rewardItem->textItemCount = Label("Count", *item);
    SetServicesOf(*popup, source);
    go->SetActive(true);
    return go;
}

engine::GameObject* BuildKeybox(engine::Transform* parent, const ServicesSource& source) {
    engine::GameObject* go = nullptr;
    auto* popup = PopupRoot<PopupKeyboxReward>(parent, go);
    popup->exitButton = ButtonNamed("exit", *go);
    // The field points at the inner Content object, not at List, so rows belong one level below
    // the list's own object.
    popup->listContent = &Child("Content", *Child("List", *go))->transform();
    engine::GameObject* cell = Child("KeyboxRewardSlotView", *go);
    cell->SetActive(false);
    // The row height comes from the view class's constant, so a change of cell size there reaches
    // this template without an edit here.
    cell->GetComponent<engine::RectTransform>()->sizeDelta = {600, KeyboxRewardSlotView::kCellSize};
    auto* view = cell->AddComponent<KeyboxRewardSlotView>();
    view->itemIcon = Picture("Icon", *cell, 100);
    view->itemNameText = Label("Name", *cell);
    view->dropPercentText = Label("Percent", *cell);
    view->dropQuantityText = Label("Quantity", *cell);
    view->divider = Child("Divider", *cell);
    popup->cellTemplate = view;
    SetServicesOf(*popup, source);
    go->SetActive(true);
    return go;
}

// Forms the lookup path from the popup type itself, so the name cannot be mistyped per call.
// Registering the wrong builder for a type still compiles, since the builder is not checked
// against T.
template <class T, class Builder>
void Register(engine::Resources& resources, Builder builder) {
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<T>(), std::move(builder));
}

// The root's services; the popup object gets its own reward helper.
RewardPopupServices RootServices(engine::GameObject& popup) {
    // Starts from default services and fills in what is available. Without an application root the
    // defaults are returned, with no holder added to the popup.
    RewardPopupServices s;
    Global* root = Global::GetInstance();
    if (!root) return s;
    // The cast gives null when the root's player info is missing or of another type. Then no
    // reward helper is made and s.rewards keeps its default, while master data and sound are still
    // supplied.
    s.myInfo = dynamic_cast<GlobalMyInfo*>(root->MyInfo());
    s.master = &root->Master();
    if (s.myInfo) {
        // The order matters: the helper has to exist before its analytics are hooked up, and the
        // services get only a borrowed pointer, valid while the holder lives.
        auto* holder = popup.AddComponent<RewardPopupHelperHolder>();
        holder->helper = std::make_unique<PuxRewardHelper>(*s.myInfo);
        holder->analytics = TrackAppliedRewards(*holder->helper);
        s.rewards = holder->helper.get();
    }
    s.playSound = [](const std::string& key, SOUND_DATA_TYPE type, SOUND_PLAY_TYPE play) {
        // The sound manager is looked up at each play rather than captured, so a popup stays
        // silent when there is none at that moment.
        if (SoundManager* sound = SoundManager::Inst()) sound->PlaySound(key, type, play);
    };
    return s;
}

// Each lambda captures the source by value, because the templates outlive this call. The two
// opening notices and the tooltip take no services and so capture nothing.
void RegisterAll(engine::Resources& resources, const ServicesSource& source) {
    Register<PopupCrosswayReward>(resources, [source](engine::Transform* p) { return BuildCrossway(p, source); });
    Register<PopupOpenCrossway>(resources,
                                [](engine::Transform* p) { return BuildNotice<PopupOpenCrossway>(p, "Crossway"); });
    Register<PopupOpenHidden>(resources,
                              [](engine::Transform* p) { return BuildNotice<PopupOpenHidden>(p, "Hidden stage"); });
    Register<PopupChapterClearRewardCharacter>(resources,
                                               [source](engine::Transform* p) { return BuildCharacter(p, source); });
    Register<PopupChapterClearRewardItem>(resources, [source](engine::Transform* p) { return BuildItem(p, source); });
    Register<PopupChapterClearRewardTooltip>(resources, [](engine::Transform* p) { return BuildTooltip(p); });
    Register<PopupHiddenStageClearReward>(resources, [source](engine::Transform* p) { return BuildHidden(p, source); });
    Register<PopupQuestionBoxReward>(resources,
                                     [source](engine::Transform* p) { return BuildQuestionBox(p, source); });
    Register<PopupKeyboxReward>(resources, [source](engine::Transform* p) { return BuildKeybox(p, source); });
}

}  // namespace

// The given function is called anew for each popup that takes services, and the popup object is
// ignored. An empty function gives default services instead of a failed call. Its wrapper is
// copied into several templates, so state the function holds by value is not shared between them;
// share it through a pointer or reference that outlives the templates.
void RegisterRewardPopupTemplates(engine::Resources& resources, std::function<RewardPopupServices()> services) {
    RegisterAll(resources, ServicesSource([services = std::move(services)](engine::GameObject&) {
                                     return services ? services() : RewardPopupServices{};
                                 }));
}

// RootServices runs at popup creation, so the application root need not exist yet when this is
// called.
void RegisterRewardPopupTemplates(engine::Resources& resources) {
    RegisterAll(resources, ServicesSource(RootServices));
}

}  // namespace tavor
