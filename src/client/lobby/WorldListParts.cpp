/*
 * Builds the world list panel and its row template in code, and connects them to the game.
 * RegisterWorldListSlotView creates the row prototype under the bundle path from which the list
 * later loads it. BuildWorldListObjects makes the panel, its scroller, its templates and the
 * reward box, and WireWorldList then supplies the callbacks. Building has to come before wiring,
 * because wiring uses the list controller and the event row that building stored. Callbacks that
 * reach the panel or the world go through references that are tested before use.
 */
#include "client/lobby/WorldListParts.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "Single.pb.h"
#include "User.pb.h"
#include "app/master/GlobalMaster.h"
#include "client/ClientRoles.h"
#include "client/RootParts.h"
#include "client/OpenPopupByName.h"
#include "client/UiTemplateParts.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "app/stores/GlobalNotificationBadge.h"
#include "assets/bundle/BuiltInAssets.h"
#include "assets/sound/SoundManager.h"
#include "assets/text/MsFileType.h"
#include "client/events/EventWorldWiring.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "popups/rewards/PopupHiddenStageClearReward.h"
#include "popups/stage/ready/views/PopupStarSpecialStage.h"
#include "stage/rewards/PuxRewardHelper.h"
#include "client/root/RewardAnalytics.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/widgets/RecyclingList.h"
#include "ui/widgets/icons/AssetHelper.h"
#include "world/lobby/LobbyWorld.h"
#include "client/lobby/LobbyMarkerParts.h"
#include "client/lobby/MapNodeBubbles.h"
#include "world/lobby/NaviWorldList.h"
#include "world/lobby/WorldListScrollerController.h"
#include "world/lobby/WorldListSlotView.h"
#include "world/map/LobbyWorldMap.h"
#include "world/map/chapters/ChapterListSlotView.h"
#include "world/map/chapters/LobbyChapter.h"
#include "world/map/nodes/LobbyHiddenStageBase.h"

namespace tavor {

namespace {

using ui_parts::Child;
using ui_parts::Label;

// The row's chapter slots, top first, and their spacing.
constexpr int kChapterSlots = 5;
// Slot j sits at -(j + 1) times this step, so slot 0 is at -60 and slot 4 at -300. The first step
// leaves room for the row's heading.
constexpr float kSlotStep = 60.0f;
// The list's visible height and the closing and reward-box animations.
constexpr float kListHeight = 700.0f;
// Length of the clip behind the panel's close state.
constexpr double kCloseSeconds = 0.3;
// Length of the reward-box clip. With the reveal point of 0.6 the item appears 0.6 seconds after
// the state starts; changing this length moves that moment in proportion.
constexpr double kBoxSeconds = 1.0;
// The reward-box animation reveals its item this far into the state.
constexpr float kItemRevealAt = 0.6f;

using root_parts::MyInfo;
using ui_parts::ButtonOn;

// Makes a controller with a looping idle and one state that plays through once. Each state has the
// same name as its clip, so `state` must be something other than "Idle". The animator needs an
// idle state so that it has somewhere to rest outside the one-shot.
std::shared_ptr<engine::AnimatorController> OneShotController(const std::string& state, double seconds) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddClip({"Idle", 1.0, true}).AddClip({state, seconds, false});
    c->AddState(0, {"Idle", "Idle"});
    c->AddState(0, {state, state});
    return c;
}

// Stands in for the animation key that shows an object partway through an
// animator state: `target` is shown once the state has played `at` of its
// length and hidden while any other state plays.
class AnimatorStateKey final : public engine::Component {
public:
    engine::Animator* animator = nullptr;
    std::string state;
    // A fraction of the state's length, not seconds. The default of 1 shows the target only when
    // the state has played to its end.
    float at = 1.0f;
    engine::GameObject* target = nullptr;

protected:
    // Works out visibility afresh each time from the animator's present state, so it keeps no
    // memory and hides the target again as soon as another state takes over. Without an animator
    // or a target it does nothing.
    void LateUpdate() override {
        if (!animator || !target) return;
        const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
        const bool shown = info.shortNameHash == engine::Animator::StringToHash(state) && info.normalizedTime >= at;
        // SetActive is called only on a change, so a steady state does not activate the object
        // again on each update.
        if (target->activeSelf() != shown) target->SetActive(shown);
    }
    // After a copy both pointers would still lead to the original's objects. Remapping makes the
    // copied key watch its own animator and switch its own target; the name and fraction are plain
    // values and need no change.
    void OnCopied(const engine::CopyMap& map) override {
        animator = Remap(map, animator);
        target = Remap(map, target);
    }
};

// Builds one chapter entry and places it by its index, counted from the top. The button is put on
// the slot object itself, so the texts, gauge and icons are its children.
ChapterListSlotView* BuildChapterSlot(engine::GameObject& row, int j) {
    engine::GameObject* object = Child(row, "ChapterSlot" + std::to_string(j));
    object->GetComponent<engine::RectTransform>()->anchoredPosition = {0.0f, -kSlotStep * static_cast<float>(j + 1)};
    auto* slot = object->AddComponent<ChapterListSlotView>();
    slot->button = ButtonOn(*object);
    slot->starCount = Label(*object, "StarCount", 22);
    slot->chapterNumber = Label(*object, "ChapterNumber", 24);
    slot->stageNumber = Label(*object, "StageNumber", 20);
    slot->gaugeBar = Child(*object, "Gauge")->AddComponent<engine::Image>();
    slot->imgStar = Child(*object, "Star");
    slot->imgLock = Child(*object, "Lock");
    return slot;
}

// Assembles the prototype of a world row: the heading and colours, the badge, the hidden-stage box
// with its bubble, and the chapter slots. It holds structure and looks but no data, and the row's
// services come separately from WorldRowServices.
void BuildRowTemplate(engine::GameObject& row) {
    auto* view = row.AddComponent<WorldListSlotView>();
    view->worldIndex = Label(row, "WorldIndex", 30);
    view->back = row.AddComponent<engine::Image>();
    view->divide = Child(row, "Divide")->AddComponent<engine::Image>();
    view->imgWorld = Child(row, "ImgWorld")->AddComponent<engine::Image>();
    view->worldButton = ButtonOn(*Child(row, "WorldButton"));
    // The worlds' looks: 16 backgrounds and dividers, 8 title colours.
    for (int w = 1; w <= 16; ++w) {
        // Spreads the looks evenly over the worlds. For w = 8, t is 0.5 and the background is
        // 0.45, 0.6, 0.65; for w = 16 it is 0.7, 0.6, 0.4. World numbers here start at 1, but w =
        // 1 lands at index 0 of the lists.
        const float t = static_cast<float>(w) / 16.0f;
        view->backColors.push_back({0.2f + 0.5f * t, 0.6f, 0.9f - 0.5f * t, 1.0f});
        view->divideColors.push_back({0.1f + 0.4f * t, 0.4f, 0.7f - 0.4f * t, 1.0f});
    }
    // The two font lists have eight entries against sixteen backgrounds, so an index that is valid
    // for the backgrounds may lie past the end of these.
    for (int w = 1; w <= 8; ++w) {
        view->fontColors.push_back(engine::Color::white());
        view->fontColors_StageNumber.push_back({1.0f, 0.9f, 0.5f, 1.0f});
    }
    view->backColor_locked = {0.5f, 0.5f, 0.5f, 1.0f};
    view->divideColor_locked = {0.4f, 0.4f, 0.4f, 1.0f};
    view->fontColor_locked = {0.8f, 0.8f, 0.8f, 1.0f};
    view->fontColor_StageNumber_locked = {0.7f, 0.7f, 0.7f, 1.0f};

    engine::GameObject* badgeObj = Child(row, "Badge");
    auto* badge = badgeObj->AddComponent<WorldListBadge>();
    badge->back = badgeObj->AddComponent<engine::Image>();
    badge->badgeIcon = Child(*badgeObj, "BadgeIcon");
    view->badge = badge;

    engine::GameObject* boxObj = Child(row, "HiddenBox");
    auto* box = boxObj->AddComponent<WorldListHiddenBoxController>();
    box->animationComp = boxObj->AddComponent<engine::Animation>();
    box->animationComp->playAutomatically = false;
    for (auto state : {WorldListHiddenBoxController::State::NotCleared, WorldListHiddenBoxController::State::Receivable,
                       WorldListHiddenBoxController::State::Received}) {
        // The clip name comes from the controller's own ClipOf, so the names it plays and the
        // names added here cannot drift apart. Received is the one state given false as its last
        // value, like the one-shot clip above; the other two are given true like the idle.
        const std::string clip(WorldListHiddenBoxController::ClipOf(state));
        box->animationComp->AddClip(engine::AnimationClip{clip, 1.0, state != WorldListHiddenBoxController::State::Received});
    }
    box->rewardButton = ButtonOn(*Child(*boxObj, "RewardButton"));
    engine::GameObject* bubbleObj = Child(*boxObj, "RewardBubble");
    auto* bubble = bubbleObj->AddComponent<LobbyHiddenStageRewardBubble>();
    bubble->characterImage = Child(*bubbleObj, "Character")->AddComponent<engine::Image>();
    // The bubble's picture service is set on the prototype here, since the services made by
    // WorldRowServices do not include it.
    bubble->SetServices(HiddenStageCharacterBubbleServices());
    box->rewardBubble = bubble;
    view->hiddenBox = box;

    // The slots are added in index order, so the position in chapterSlots matches the position on
    // screen, top first.
    for (int j = 0; j < kChapterSlots; ++j) view->chapterSlots.push_back(BuildChapterSlot(row, j));
}


WorldListSlotView::Services WorldRowServices(NaviWorldList& panel, LobbyWorld* world) {
    WorldListSlotView::Services s{.boxes = Roles().boxes, .badges = Roles().badges};
    // Held as references rather than plain pointers, because these callbacks can outlive the world
    // or the panel. Each one asks for the object when it runs and does nothing if it is gone.
    const engine::Ref<LobbyWorld> worldRef(world);
    const engine::Ref<NaviWorldList> panelRef(&panel);
    s.chapter.goToChapter = [worldRef](std::int32_t chapter) {
        if (LobbyWorld* w = worldRef.Get()) w->GoToChapter(chapter);
    };
    // Answers 0 when the world, its map or the current chapter is absent, so callers can treat 0
    // as no current chapter.
    s.chapter.currentChapterNumber = [worldRef]() -> std::int32_t {
        LobbyWorld* w = worldRef.Get();
        const LobbyChapter* chapter = w && w->worldMap ? w->worldMap->CurrentChapter() : nullptr;
        return chapter ? chapter->ChapterNumber() : 0;
    };
    s.chapter.closeWorldList = [panelRef] {
        if (NaviWorldList* p = panelRef.Get()) p->Close(false);
    };
    Global& root = Global::Inst();
    // `root` refers to the application root itself, so capturing it by reference remains valid
    // after this function returns, for as long as the root lives.
    s.chapter.openComingSoonPopup = [&root] {
        // The message box is opened from the callback handed to the chapter data update, not
        // beside the call. The popup manager is looked up inside the callback because it may have
        // gone by then.
        root.Contents().UpdateChapterDataIfAvailable([] {
            PopupManager* stack = PopupManager::Inst();
            if (!stack) return;
            const PopupMsgBox::Args box{MS_FILE_TYPE::Scene_Lobby, "World_Wait_Title", MS_FILE_TYPE::Scene_Lobby,
                                        "World_Wait_Msg1", {}, {}, PopupMsgBox::Style::Ok, std::nullopt};
            stack->Open<PopupMsgBox>(box, {}, true, POPUP_DEPTH::DEFAULT);
        });
    };
    // Points into the player data, so it is null without player data and must not be used after
    // that data is destroyed.
    s.singleGameInfo = MyInfo() ? &MyInfo()->singleGameInfo : nullptr;
    s.openStarSpecialStage = [](std::int32_t start, std::int32_t max, std::shared_ptr<const MapInfo> map,
                                std::function<void()> onClosed) {
        OpenPopupThenCall("world list", PopupNameOf<PopupStarSpecialStage>(),
                          PopupParam(PopupStarSpecialStage::Args{start, max, std::move(map)}), false, std::move(onClosed));
    };
    GameServerRequests* server = &root.Server();
    // The world index goes into the request, and the reply is passed on untouched as an optional,
    // so the row has to handle an empty one.
    s.sendHiddenStageReward = [server](std::int32_t worldIndex,
                                       std::function<void(std::optional<proto::HiddenStageRewardRes>)> onReply) {
        proto::HiddenStageRewardReq req;
        req.set_worldindex(worldIndex);
        server->Request<proto::HiddenStageRewardRes>(req, std::move(onReply), true);
    };
    s.applyRewardItems = [](const google::protobuf::RepeatedPtrField<proto::RewardData>& rewards) {
        GlobalMyInfo* info = MyInfo();
        if (!info) return;
        // The helper lives for this one call, in contrast to the reward popups, where it belongs
        // to the popup. Without player data the rewards are not applied here.
        PuxRewardHelper helper(*info);
        // The subscription needs a named variable: a temporary would be destroyed before the
        // rewards are applied. Declared after the helper, it is also destroyed before it.
        const engine::Subscription analytics = TrackAppliedRewards(helper);
        helper.ApplyRewardItem(rewards, true);
    };
    s.badgeOf = [](std::int32_t badgeType) -> std::optional<proto::UserBadgeData> {
        const GlobalMyInfo* info = MyInfo();
        const proto::UserBadgeData* owned =
            info ? info->badge.GetBadgeData(static_cast<proto::BadgeType>(badgeType)) : nullptr;
        // Returns a copy of the badge data, so the row does not hold a pointer into the player's
        // store. A missing badge and missing player data both give an empty result.
        return owned ? std::optional<proto::UserBadgeData>(*owned) : std::nullopt;
    };
    return s;
}

}  // namespace

// May be called more than once: the prototype is built only if nothing loads from the path. The
// bundle and asset names are the same ones loadRowTemplate uses, and they must stay equal for the
// list to find this row.
void RegisterWorldListSlotView(engine::Resources& resources) {
    const std::string path = BuiltInAssetPath(kWorldListBundle, kWorldListRowAsset);
    if (!resources.Load(path)) {
        engine::GameObject& row = resources.CreatePrototype(path);
        row.AddComponent<engine::RectTransform>();
        BuildRowTemplate(row);
    }
    ListBuiltInBundles(resources, std::string(kWorldListBundle) + "\n");
}

// Creates the panel on the navigation object with two separate children: Objects for the list and
// RewardBox for the reward animation. Both start inactive. As siblings they can be shown
// independently, so the box can still play while the list is hidden.
NaviWorldList* BuildWorldListObjects(engine::GameObject& naviObj) {
    auto* panel = naviObj.AddComponent<NaviWorldList>();
    engine::GameObject* objects = Child(naviObj, "Objects");
    objects->SetActive(false);
    panel->objects = objects;
    panel->animator = objects->AddComponent<engine::Animator>();
    // The state name is the panel's own constant, so the state that the panel plays on closing is
    // the one this controller has.
    panel->animator->SetController(OneShotController(std::string(NaviWorldList::kCloseState), kCloseSeconds));
    panel->blankArea = ButtonOn(*Child(*objects, "BlankArea"));

    engine::GameObject* listObj = Child(*objects, "List");
    auto* list = listObj->AddComponent<RecyclingList>();
    list->viewportSize = kListHeight;
    // The scroller and its controller share one object; the controller fills the list through the
    // `scroller` pointer set below.
    auto* controller = listObj->AddComponent<WorldListScrollerController>();
    controller->scroller = list;
    panel->listController = controller;

    engine::GameObject* templates = Child(*objects, "Templates");
    // Hiding the holder hides the templates under it while each keeps its own active flag, so a
    // copy placed under a visible parent is not switched off by itself.
    templates->SetActive(false);
    engine::GameObject* comingSoon = Child(*templates, "ComingSoonRow");
    Label(*comingSoon, "Text", 28);
    controller->comingSoonTemplate = comingSoon;
    engine::GameObject* eventRow = Child(*templates, "EventRow");
    BuildEventRowTemplate(*eventRow);
    controller->eventRowTemplate = eventRow;

    engine::GameObject* myPos = Child(*objects, "MyPos");
    controller->myPosButtonButton = ButtonOn(*myPos);
    BuildWorldListMyPos(*myPos);
    // Hidden until the controller shows it; its picture is filled in by the refresher set in
    // WireWorldList.
    myPos->SetActive(false);
    controller->myPosButton = myPos;

    engine::GameObject* box = Child(naviObj, "RewardBox");
    panel->animRewardBox = box->AddComponent<engine::Animator>();
    panel->animRewardBox->SetController(OneShotController(std::string(NaviWorldList::kBoxState), kBoxSeconds));
    engine::GameObject* item = Child(*box, "RewardItem");
    item->AddComponent<engine::Image>();
    item->SetActive(false);
    panel->objRewaredItem = item;
    // The key is put on the box, not on the item it switches, so hiding the item does not switch
    // off the object that runs the key. The item itself begins hidden, which agrees with the state
    // before the reveal point.
    auto* key = box->AddComponent<AnimatorStateKey>();
    key->animator = panel->animRewardBox;
    key->state = std::string(NaviWorldList::kBoxState);
    key->at = kItemRevealAt;
    key->target = item;
    box->SetActive(false);
    return panel;
}

// Sets the panel's services first, then those of its list. The world may be null, in which case
// the row callbacks that need it do nothing or answer 0.
void WireWorldList(NaviWorldList& panel, LobbyWorld* world) {
    NaviWorldList::Services s{
        .sounds = Roles().sounds, .indicator = Roles().indicator, .popups = Roles().popups};
    // Pairs with restoreLocation below: this one records the navigation screen as the player's
    // location, and the other goes back to the previous one. They should be called in that order,
    // once each per opening, so that the location returned to is the right one.
    s.enterNavigation = [] {
        if (GlobalMyInfo* info = MyInfo()) info->Location().SetValue(proto::WORLD_NAVIGATION);
    };
    s.restoreLocation = [] {
        if (GlobalMyInfo* info = MyInfo()) info->PrevLocation();
    };
    s.openClearReward = [](PopupHiddenStageClearRewardArgs args, std::function<void()> onClosed) {
        OpenPopupThenCall("world list", PopupNameOf<PopupHiddenStageClearReward>(), PopupParam(std::move(args)),
                          true, std::move(onClosed));
    };
    panel.SetServices(std::move(s));

    // A panel without a list controller still has its own services at this point; the rest of the
    // wiring concerns the list alone.
    if (!panel.listController) return;
    WorldListScrollerController::Services list{.row = WorldRowServices(panel, world),
                                               .eventRow = EventRowServices(&panel)};
    list.singleGameInfo = MyInfo() ? &MyInfo()->singleGameInfo : nullptr;
    const GlobalMaster* master = &Global::Inst().Master();
    // An empty result means that the master data gives no usable last chapter. The check comes
    // first, so the number is read only when it has passed.
    list.lastChapterNumber = [master]() -> std::optional<std::int32_t> {
        if (!master->CheckLastChapterNumber()) return std::nullopt;
        const auto& data = master->MasterData();
        return data.drquillobasedata().game().lastchapternumber();
    };
    // Returns what the asset helper returns, so the caller gets the load's handle as well as the
    // callback with the row object.
    list.loadRowTemplate = [](std::function<void(engine::GameObject*)> onLoaded) {
        return AssetHelper::LoadFromAssetBundle<engine::GameObject*>(kWorldListBundle, kWorldListRowAsset,
                                                                      std::move(onLoaded));
    };
    list.refreshMyPosImage = WorldListMyPosRefresher(world);
    list.eventRows = EventWorldRows;
    // The event row's template carries its services, so every copy of it does.
    if (engine::GameObject* eventRow = panel.listController->eventRowTemplate) {
        // The event row services are copied here and must be set before `list` is moved away
        // below.
        if (auto* view = eventRow->GetComponent<EventListSlotView>()) view->SetServices(list.eventRow);
    }
    // Done last, since the move gives up `list`, and the controller gets its services when the
    // template it copies is already prepared.
    panel.listController->SetServices(std::move(list));
}

}  // namespace tavor
