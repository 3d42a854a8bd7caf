/*
 * Builds the stage event's popups, its sample story and its lobby icon from code, and keeps the
 * icon in step with the running event. `RegisterEventStagePopupTemplates` files the popup builders
 * under the popup folder, to run when a popup is made, but builds the icon, gauge and picture
 * assets at once as prototypes under bundle paths. `RefreshEventStageIcon` later loads the icon
 * prototype, so registration has to come first. The parts of one popup share a single services
 * object through a shared pointer.
 */
#include "client/events/EventStagePopupTemplates.h"

#include <string>
#include <utility>

#include "app/master/GlobalMaster.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/scene/GlobalScene.h"
#include "app/time/TimeHelper.h"
#include "assets/bundle/BuiltInAssets.h"
#include "client/ClientRoles.h"
#include "client/RootParts.h"
#include "client/lobby/LoginBonusPopupTemplates.h"
#include "client/UiTemplateParts.h"
#include "client/tutorial/Tutorials.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Slider.h"
#include "events/stage/EventStageRoundInfoUI.h"
#include "events/stage/EventStageStageInfoUI.h"
#include "events/stage/MenuIconEventStage.h"
#include "events/stage/PopupEventEventStage.h"
#include "events/stage/PopupEventEventStageRoundRewardTooltip.h"
#include "events/stage/PopupEventStageRoundReward.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "sdk/halvern/SocialHalvern.h"
#include "settings/tutorial/PopupTutorialEventStageStory.h"
#include "session/events/PuxEventManager.h"
#include "tutorial/engine/TutorialManager.h"
#include "ui/navigation/PropertyInfoBar.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

namespace {

using ui_parts::ButtonOf;
using ui_parts::Child;
using ui_parts::Label;
using Ctx = PuxEventEventStageContext;

constexpr const char* kIconAsset = "MenuIcon_EventStage";
// Also the fallback bundle in `RefreshEventStageIcon` when the popup stack names none, so
// registering and loading meet at the same path.
constexpr const char* kIconBundle = "popup.eventstage";
// The sample event's skin (resources/devserver/events.json).
constexpr const char* kSampleSkin = "event.eventstage.skin.spring";
// Part of the names of the story template and the character assets, such as "Spring
// Rounds_Lobby_0". Changing it renames them all.
constexpr const char* kSampleEventName = "Spring Rounds";
// Drives the round slots, stage panels, icon characters, gauge sprites and the names of the
// registered character assets together.
constexpr int kRounds = 3;
// Counts the item slots alone; the tooltip adds one more slot for a badge.
constexpr std::size_t kTooltipItemSlots = 3;
constexpr std::size_t kRewardSlots = 4;

using root_parts::MyInfo;

}  // namespace

// Each call makes a new set, so a builder with several parts should call it once and pass the
// pointer on. The roles are read here, while most callbacks look up their manager when they run.
EventStageServicesPtr EventStageRootServices() {
    // Every user (the popups, the lobby's icon) ends before the root.
    const Global* root = &Global::Inst();
    auto s = std::make_shared<EventStageServices>(
        EventStageServices{
            .sounds = Roles().sounds,
            .texts = Roles().texts,
            .scenes = Roles().scenes,
            .player = Roles().player,
            .clock = Roles().clock,
            .analytics = Roles().analytics,
            .assets = Roles().assets,
            .tutorials = Roles().tutorials});
    s->remainTimeText = [](Ticks remain) {
        return TimeHelper::ToLocalizedString(remain, static_cast<int>(MS_FILE_TYPE::Popup_EventStage),
                                             "EventStage_Limit_Time", TimeSpanFormat::ddhhmmss);
    };
    s->currentContext = []() -> const Ctx* {
        const PuxEventManager* registry = PuxEventManager::GetInstance();
        // Null means no registry or no context of this event. `RefreshEventStageIcon` decides by
        // the same test whether the event runs.
        return registry ? registry->GetEventContext<Ctx>() : nullptr;
    };
    s->eventOf = [](std::int32_t id) -> const PuxEventEventStage* {
        const PuxEventManager* registry = PuxEventManager::GetInstance();
        // An id that belongs to another kind of event fails the cast and gives null, like an
        // unknown one.
        return registry ? dynamic_cast<const PuxEventEventStage*>(registry->GetEvent(id)) : nullptr;
    };

    s->downloadableBundleOf = [](const std::string& asset) {
        const PopupManager* stack = PopupManager::Inst();
        // No popup stack and no entry for the asset both give an empty string, so callers have one
        // case to test.
        return stack ? stack->GetBundleNameOfDownloadablePopupAsset(asset).value_or("") : std::string();
    };
    s->mapInfo = [root](const std::string& id) -> std::optional<MapInfo> {
        const std::shared_ptr<const MapInfo> map = root->Master().GetMapInfo(id);
        // Hands out a copy of the map, so the result stays valid whatever later happens to the
        // shared one.
        return map ? std::optional<MapInfo>(*map) : std::nullopt;
    };
    s->playedSubIndex = [root] {
        const GlobalPlayInfo* play = root->PlayInfo();
        // 0 stands both for "no map data" and for a real sub index of 0; callers can't tell them
        // apart.
        return play && play->PuxMapData ? play->PuxMapData->subIndex : 0;
    };
    s->mainSceneIsLobby = [root] { return root->Scene().CurrentMainScene() == SCENE_TYPE::LobbyScene; };
    s->setNeedConditionData = [](std::int32_t kind, bool on) {
        // Without a live tutorial manager the flag is dropped, not kept for later.
        if (TutorialManager* manager = LiveTutorialManager()) manager->SetNeedConditionData(kind, on);
    };
    s->isFullInventory = [](const PuxEventRewardItem& item) {
        const GlobalMyInfo* info = MyInfo();
        // With no player info the answer is "not full", so a missing player doesn't count as a
        // full inventory.
        return info && info->GetIsFullItemInventory(item.ItemType, item.ItemId, item.Amount);
    };
    s->applyReward = [](const PuxEventRewardItem& item) {
        if (GlobalMyInfo* info = MyInfo()) info->ApplyRewardItem(item, false, false);
    };
    s->addBadge = [](const proto::UserBadgeData& badge) {
        if (GlobalMyInfo* info = MyInfo()) info->badge.AddBadge(badge);
    };
    s->playCoinAndDiamondGetDrama = [] {
        // Searches the live objects at each call, as the bar may come and go with the scene. No
        // bar, no animation.
        if (PropertyInfoBar* bar = engine::FindObjectOfType<PropertyInfoBar>()) bar->PlayCoinAndDiamondGetDrama();
    };
    s->baasUserId = [] { return SocialHalvern::Inst().GetUserInfo().BaaSUserId; };
    s->trackEventReward = [](const PuxEventRewardItem& item) { UlmeterWrapper::Inst().TrackEventReward(item, "EventStage"); };
    s->trackBadge = [](std::int32_t type) {
        // The badge type arrives as a plain number and is cast unchecked, so it has to be a
        // `proto::BadgeType` value.
        UlmeterWrapper::Inst().TrackBadgeEvent(UlmeterWrapper::BadgeReason::G_EVENT_REWARD,
                                               static_cast<proto::BadgeType>(type));
    };
    return s;
}

namespace {

// ---- Layouts ----

EventStageRewardSlot RewardSlot(engine::GameObject& parent, std::size_t index, bool badge) {
    // `index` counts from 0 but the names from 1, so index 0 makes `Reward1`.
    EventStageRewardSlot slot;
    engine::GameObject* root = Child(parent, "Reward" + std::to_string(index + 1));
    slot.root = root;
    slot.icon = root->AddComponent<engine::Image>();
    slot.amount = Label(*root, "Amount", 24);
    // Only a slot asked to show a badge gets this part. Code that fills slots has to allow for one
    // without it.
    if (badge) slot.badge = Child(*root, "Badge")->AddComponent<BadgeIcon>();
    return slot;
}

// The clip doesn't start by itself; the owner plays it by name, so `name` has to be the one the
// owner uses.
engine::Animation* AnimationWithClip(engine::GameObject& object, const std::string& name, double length) {
    auto* animation = object.AddComponent<engine::Animation>();
    animation->playAutomatically = false;
    animation->AddClip({name, length, false});
    return animation;
}

// `round` counts from 1 and goes into the object's name. The services are set last, once all the
// fields are in place.
EventStageRoundInfoUI* BuildRoundSlot(engine::GameObject& parent, int round, const EventStageServicesPtr& services) {
    engine::GameObject* object = Child(parent, "Round" + std::to_string(round));
    auto* slot = object->AddComponent<EventStageRoundInfoUI>();
    slot->_roundNumTexts.push_back(Label(*object, "Number", 30));
    slot->_roundDescTexts.push_back(Label(*object, "Mission", 22));
    slot->_lockObj = Child(*object, "Lock");
    slot->_ingObj = Child(*object, "InProgress");
    slot->_completionObj = Child(*object, "Complete");
    slot->_tooltipButton = ButtonOf(*object, "RewardTooltip");
    engine::GameObject* unlock = Child(*object, "Unlock");
    auto* unlockClip = unlock->AddComponent<engine::Animation>();
    // Both effects wait for the slot's code. Left automatic, they could play whenever their object
    // is switched on.
    unlockClip->playAutomatically = false;
    unlockClip->SetClip({"EventStage_Round_Unlock", 1.4, false});
    slot->_unlockAni = unlockClip;
    engine::GameObject* clear = Child(*object, "ClearEffect");
    auto* clearClip = clear->AddComponent<engine::Animation>();
    clearClip->playAutomatically = false;
    clearClip->SetClip({"EventStage_Round_Clear", 1.0, false});
    slot->_clearAni = clearClip;
    slot->SetServices(services);
    return slot;
}

// Makes the panel for one round, with a button, effects and star grade for each stage. Stages are
// pushed in order, so `_bases[0]` is `Stage1`.
EventStageStageInfoUI* BuildStagePanel(engine::GameObject& parent, int round, const EventStageServicesPtr& services) {
    engine::GameObject* object = Child(parent, "Round" + std::to_string(round) + "Stages");
    auto* panel = object->AddComponent<EventStageStageInfoUI>();
    panel->_round = round;
    for (int k = 1; k <= Ctx::StagePerRound; ++k) {
        engine::Button* button = ButtonOf(*object, "Stage" + std::to_string(k));
        // The stage component sits on the button's own object, so its effects and grade are
        // children of the button and hide with it.
        engine::GameObject& stageObj = button->gameObject();
        auto* base = stageObj.AddComponent<EventStageBase>();
        base->_stageReadyButton = button;
        base->_idleEffect = Child(stageObj, "Idle");
        base->_activeEffect = Child(stageObj, "Active");
        base->_changeEffect = Child(stageObj, "Change");
        engine::GameObject* gradeObj = Child(stageObj, "Grade");
        auto* grade = gradeObj->AddComponent<EventStageClearGrade>();
        // Frames run from 0 to 3 and stars from 1 to 3, so the lists are shifted: `_bases[2]` is
        // `Frame2`, but `_stars[2]` is `Star3`. Keep the four frames and three stars when changing
        // either loop.
        for (int s = 0; s <= 3; ++s) grade->_bases.push_back(Child(*gradeObj, "Frame" + std::to_string(s)));
        for (int s = 1; s <= 3; ++s) {
            grade->_stars.push_back(Child(*gradeObj, "Star" + std::to_string(s)));
            grade->_starCreations.push_back(Child(*gradeObj, "StarEffect" + std::to_string(s)));
        }
        grade->_stageNumTexts.push_back(Label(*gradeObj, "Number", 28));
        // Services go from the inside out: first the grade, then the stage that holds it, then the
        // panel. An outer part that gets them can already use its inner parts.
        grade->SetServices(services);
        base->_clearGrade = grade;
        base->SetServices(services);
        panel->_bases.push_back(base);
    }
    panel->SetServices(services);
    return panel;
}

// The anchors run from corner to corner, so the rectangle follows its parent's size. Returned
// inactive: the builder fills it and then has to switch it on.
engine::GameObject* StretchedPopupRoot(engine::Transform* parent, const std::string& name) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->SetActive(false);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    return go;
}

engine::GameObject* BuildEventStagePopup(engine::Transform* parent) {
    // Fetched once and shared by the popup, its round slots and its stage panels.
    const EventStageServicesPtr services = EventStageRootServices();
    engine::GameObject* go = StretchedPopupRoot(parent, PopupNameOf<PopupEventEventStage>());
    auto* popup = go->AddComponent<PopupEventEventStage>();
    popup->_backgroundParent = Child(*go, "Background");
    popup->_characterHolder = Child(*go, "Character");
    popup->_remainTime = Label(*go, "RemainTime", 26);
    popup->_animations = AnimationWithClip(*go, PopupEventEventStage::kOpenClip, 0.5);
    // Joins the open clip on the same component, so the popup plays either one by name through
    // `_animations`.
    popup->_animations->AddClip({PopupEventEventStage::kChangeClip, 1.0, false});
    // Slots and panels are filled in the same round order, so `_roundInfos[r - 1]` and
    // `_stageInfos[r - 1]` are the same round. The separate loops make all the panels later
    // siblings than the slots.
    for (int r = 1; r <= kRounds; ++r) popup->_roundInfos.push_back(BuildRoundSlot(*go, r, services));
    for (int r = 1; r <= kRounds; ++r) popup->_stageInfos.push_back(BuildStagePanel(*go, r, services));
    popup->exitButton = ButtonOf(*go, "ExitButton");
    popup->SetServices(services);
    go->SetActive(true);
    return go;
}

engine::GameObject* BuildRoundReward(engine::Transform* parent) {
    engine::GameObject* go = StretchedPopupRoot(parent, PopupNameOf<PopupEventStageRoundReward>());
    auto* popup = go->AddComponent<PopupEventStageRoundReward>();
    popup->_description = Label(*go, "Description", 28);
    popup->_virus = Child(*go, "Virus");
    popup->_characterHolder = Child(*go, "Character");
    // None of these four slots has a badge part; among these builders only the tooltip makes one.
    for (std::size_t i = 0; i < kRewardSlots; ++i) popup->_rewards.push_back(RewardSlot(*go, i, false));
    popup->okButton = ButtonOf(*go, "OkButton");
    popup->SetServices(EventStageRootServices());
    go->SetActive(true);
    return go;
}

engine::GameObject* BuildRoundRewardTooltip(engine::Transform* parent) {
    engine::GameObject* go = StretchedPopupRoot(parent, PopupNameOf<PopupEventEventStageRoundRewardTooltip>());
    auto* popup = go->AddComponent<PopupEventEventStageRoundRewardTooltip>();
    engine::GameObject* body = Child(*go, "Contents");
    // Used without a test on the next line, so `Child` has to give the body a RectTransform.
    popup->_contents = body->GetComponent<engine::RectTransform>();
    popup->_contents->sizeDelta = {155, 120};
    // The `<=` is meant: with 3 item slots, i runs from 0 to 3 and makes four. Only the last,
    // `Reward4`, has a badge.
    for (std::size_t i = 0; i <= kTooltipItemSlots; ++i)
        popup->_rewards.push_back(RewardSlot(*body, i, i == kTooltipItemSlots));
    popup->exitButton = ButtonOf(*go, "ExitButton");
    popup->SetServices(EventStageRootServices());
    go->SetActive(true);
    return go;
}

// The sample event's story, opened under the event's name.
engine::GameObject* BuildStory(engine::Transform* parent) {
    // The object carries the event's name even when it is made through the class's own template,
    // since both registrations use this builder. It takes no services.
    engine::GameObject* go = StretchedPopupRoot(parent, kSampleEventName);
    auto* popup = go->AddComponent<PopupTutorialEventStageStory>();
    popup->backgroundHolder = &Child(*go, "Background")->transform();
    popup->exitButton = ButtonOf(*go, "ExitButton");
    go->SetActive(true);
    return go;
}

// Fills an object it is given, where the popup builders create their own. It runs during
// registration, so the services below need the root and roles to exist by then.
void BuildEventStageIcon(engine::GameObject& object) {
    object.AddComponent<engine::RectTransform>();
    auto* icon = object.AddComponent<MenuIconEventStage>();
    icon->_menuButton = ButtonOf(object, "ButtonEventStage");
    icon->_normalTag = Child(object, "NormalTag");
    icon->_clearTag = Child(object, "ClearTag");
    icon->_backgroundParent = Child(object, "Background");
    icon->_gaugeParent = Child(object, "Gauge");
    // Characters are named from 0, like the `_Lobby_` assets, while rounds are named from 1.
    for (int i = 0; i < kRounds; ++i) icon->_characters.push_back(Child(object, "Character" + std::to_string(i)));
    icon->SetServices(EventStageRootServices());
}

void BuildEventStageGauge(engine::GameObject& object) {
    object.AddComponent<engine::RectTransform>();
    auto* gauge = object.AddComponent<MenuIconEventStageGauge>();
    // One sprite for each round, in order: `_gaugeColors[0]` is round 1.
    for (int r = 1; r <= kRounds; ++r)
        gauge->_gaugeColors.push_back(engine::Sprite::Create("MenuIconEventStageGauge_" + std::to_string(r)));
    gauge->_gauge = Child(object, "Slider")->AddComponent<engine::Slider>();
    gauge->_foreground = Child(object, "Fill")->AddComponent<engine::Image>();
}

// A built-in asset of a bundle, made by `build` unless registered already.
template <class Build>
void BuiltIn(engine::Resources& resources, const std::string& bundle, const std::string& asset, Build build) {
    const std::string path = BuiltInAssetPath(bundle, asset);
    // An asset already found at the path is kept, so registering again doesn't build a second one
    // over it.
    if (!resources.Load(path)) build(resources.CreatePrototype(path));
}

// Enough for assets that only need to load and be placed, such as the backgrounds and characters.
void AddRectTransform(engine::GameObject& object) { object.AddComponent<engine::RectTransform>(); }

}  // namespace

// Call it once the root and roles are set, because building the icon prototype reads them straight
// away.
void RegisterEventStagePopupTemplates(engine::Resources& resources) {
    const std::string folder = PopupManager::BuiltInPopupFolder;
    resources.RegisterTemplate(folder + PopupNameOf<PopupEventEventStage>(), BuildEventStagePopup);
    resources.RegisterTemplate(folder + PopupNameOf<PopupEventStageRoundReward>(), BuildRoundReward);
    resources.RegisterTemplate(folder + PopupNameOf<PopupEventEventStageRoundRewardTooltip>(), BuildRoundRewardTooltip);
    resources.RegisterTemplate(folder + kSampleEventName, BuildStory);
    // The class's own template as well, which tap scripts name.
    resources.RegisterTemplate(folder + PopupNameOf<PopupTutorialEventStageStory>(), BuildStory);
    BuiltIn(resources, kIconBundle, kIconAsset, BuildEventStageIcon);
    BuiltIn(resources, kIconBundle, MenuIconEventStage::kGaugeAsset, BuildEventStageGauge);
    // Collects five names: `_Lobby_0` to `_Lobby_2`, then `_Result_2` and `_Result_3`. The result
    // pictures start at round 2, so there is no `_Result_1`.
    std::vector<std::string> characters;
    for (int state = 0; state < kRounds; ++state)
        characters.push_back(std::string(kSampleEventName) + "_Lobby_" + std::to_string(state));
    for (int round = 2; round <= kRounds; ++round)
        characters.push_back(std::string(kSampleEventName) + "_Result_" + std::to_string(round));
    for (const std::string& name : characters) BuiltIn(resources, kIconBundle, name, AddRectTransform);
    for (const char* name : {"BackgroundHospital", "BackgroundClean", "MenuIconPollution", "MenuIconClean",
                             PopupTutorialEventStageStory::BackgroundAsset})
        BuiltIn(resources, kSampleSkin, name, AddRectTransform);
    // The list is plain text with one bundle name to a line, each ended by a line break, the last
    // one included.
    ListBuiltInBundles(resources, std::string(kIconBundle) + "\n" + kSampleSkin + "\n");
    ListDownloadablePopupAsset(resources, kIconAsset, kIconBundle);
    ListDownloadablePopupAsset(resources, MenuIconEventStage::kGaugeAsset, kIconBundle);
    // Ties each asset's bare name to its bundle. The skin's assets aren't listed this way, only
    // built under the skin's bundle path.
    for (const std::string& name : characters) ListDownloadablePopupAsset(resources, name, kIconBundle);
}

// ---- The lobby's icon ----

namespace {

// Takes the reference by value, so the coroutine keeps its own copy across the wait.
engine::Task ShowWhenInitialised(engine::Ref<MenuIconEventStage> icon) {
    if (MenuIconEventStage* view = icon.Get()) {
        engine::Task init = view->ProcessInit();
        co_await init;
    }
    // Asks the reference again, as the icon may have been destroyed during the wait; a pointer
    // kept from before could dangle.
    if (MenuIconEventStage* view = icon.Get()) view->gameObject().SetActive(true);
}

// Looks at direct children only and doesn't test whether they are active. A hidden icon that is
// still loading is found too, which keeps a second one from being made.
MenuIconEventStage* FindIcon(engine::Transform& placeHolder) {
    for (int i = 0; i < placeHolder.childCount(); ++i)
        if (auto* icon = placeHolder.GetChild(i)->gameObject().GetComponent<MenuIconEventStage>()) return icon;
    return nullptr;
}

}  // namespace

// Brings the place holder in line with the event, and can be called again at any time. A running
// event with no icon gets one, a held icon is destroyed once the event is over, and in the other
// two cases nothing changes.
void RefreshEventStageIcon(engine::Transform& placeHolder) {
    const PuxEventManager* registry = PuxEventManager::GetInstance();
    const bool running = registry && registry->GetEventContext<Ctx>() != nullptr;
    MenuIconEventStage* held = FindIcon(placeHolder);
    if (!running) {
        if (held) engine::Destroy(&held->gameObject());
        return;
    }
    if (held) return;
    const PopupManager* stack = PopupManager::Inst();
    // The bundle listed for the asset wins; with no stack or no entry, the built-in name is used.
    const std::string bundle = stack ? stack->GetBundleNameOfDownloadablePopupAsset(kIconAsset).value_or(kIconBundle)
                                     : std::string(kIconBundle);
    engine::GameObject* original = engine::Engine::Instance().resources().Load(BuiltInAssetPath(bundle, kIconAsset));
    // Nothing is registered under that path. The lobby goes on without the icon, and a later
    // refresh tries again.
    if (!original) {
        engine::Debug::LogWarning("lobby: no event-stage icon asset");
        return;
    }
    engine::GameObject* instance = engine::Instantiate(*original, &placeHolder);
    auto* icon = instance ? instance->GetComponent<MenuIconEventStage>() : nullptr;
    if (!icon) return;
    // Hidden while its pictures load (an inactive object runs no tasks of
    // its own); the load ends with the icon.
    instance->SetActive(false);
    engine::TaskRunner& tasks = engine::Engine::Instance().tasks();
    // Started on the engine's runner, since the icon's own object is inactive. The weight of
    // ending the task therefore falls on the line below.
    const engine::TaskHandle init = tasks.Start(ShowWhenInitialised(engine::Ref<MenuIconEventStage>(icon)));
    // Captures just the handle and fetches the runner again when the icon's lifetime ends.
    icon->lifetime().Add([init] { engine::Engine::Instance().tasks().Stop(init); });
}

}  // namespace tavor
