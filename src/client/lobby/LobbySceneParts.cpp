/*
 * Builds the lobby's object tree in code and connects it to player data, popups, sounds and server
 * requests. A registered template creates the tree switched off; BuildLobbyWorld instantiates it,
 * finds the components by type or name, gives them their Services structs and then switches the
 * tree on. The order matters: services must be in place before components wake, and the node
 * templates must be wired before the map copies them. Many callbacks look up their singleton at
 * call time, because player data or the popup stack may be gone by then.
 */
#include "client/lobby/LobbySceneParts.h"
#include "client/RootParts.h"
#include "client/PopupTemplateParts.h"
#include "client/UiTemplateParts.h"
#include "client/social/SocialLinks.h"
#include "client/tutorial/Tutorials.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "Single.pb.h"
#include "User.pb.h"
#include "app/master/GlobalMaster.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/stores/GlobalFriend.h"
#include "app/stores/GlobalNotificationBadge.h"
#include "app/time/TimeHelper.h"
#include "assets/bundle/AssetBundleLoader.h"
#include "assets/sound/SoundManager.h"
#include "assets/sound/SoundSettings.h"
#include "assets/text/Localization.h"
#include "assets/text/MsFileType.h"
#include "client/lobby/LobbyMarkerParts.h"
#include "client/lobby/LobbyMenuParts.h"
#include "client/lobby/LobbyWorldHooks.h"
#include "client/lobby/WorldListParts.h"
#include "client/root/ClientLooks.h"
#include "client/events/EventWiring.h"
#include "client/events/EventWorldWiring.h"
#include "client/lobby/LobbyIcons.h"
#include "client/lobby/MapNodeBubbles.h"
#include "app/master/TutorialTable.h"
#include "client/tutorial/TutorialBackKey.h"
#include "client/tutorial/TutorialStory.h"
#include "client/lobby/WorldMapWiring.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/animation/TweenComponents.h"
#include "engine/events/PointerEventSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "popups/rewards/PopupChapterClearRewardTooltip.h"
#include "popups/stage/ready/PopupStageReady.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "session/BrisaNet.h"
#include "skills/characters/PuxCharacterManager.h"
#include "skills/effects/PuxEffectManager.h"
#include "ui/navigation/PropertyInfoBar.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/widgets/TooltipText.h"
#include "world/lobby/LobbyMenu.h"
#include "session/shop/GlobalSpecialOffers.h"
#include "shop/offers/SpecialOfferPopups.h"
#include "world/lobby/LobbyScene.h"
#include "client/events/EventWorldParts.h"
#include "world/lobby/LobbyWorld.h"
#include "world/lobby/NaviWorldList.h"
#include "world/map/bonus/BonusStageIconPaidTag.h"
#include "world/map/rewards/CrosswayBoxIcon.h"
#include "engine/animation/Animation.h"
#include "world/map/LobbyCharacter.h"
#include "world/map/bonus/LobbyBonusStageIcon.h"
#include "world/map/chapters/LobbyCastle.h"
#include "world/map/nodes/LobbyCoin.h"
#include "client/login/ClientLogin.h"
#include "client/ClientRoles.h"
#include "social/friends/FriendsManager.h"
#include "world/map/LobbyWorldMap.h"
#include "world/map/LobbyWorldMapDragging.h"
#include "world/map/chapters/LobbyPipe.h"
#include "world/map/nodes/LobbyFriends.h"
#include "world/map/nodes/LobbyHiddenStageBase.h"
#include "world/map/nodes/LobbyStageBase.h"
#include "world/map/nodes/QuestionBoxIcon.h"
#include "world/event/base/WorldProgressState.h"

namespace tavor {

namespace {

// The map's reference width; chapters correct their bounds for the canvas.
constexpr float kCanvasWidth = 960.0f;
// With the width above this makes a 16:9 canvas (960 / 540 = 1.78). Both go into the top object's
// sizeDelta, and the map receives that same rect as its `canvas`.
constexpr float kCanvasHeight = 540.0f;
// A chapter piece of a downloaded bundle waits at most this long (game time).
constexpr double kChapterWaitSeconds = 10.0;

using root_parts::MyInfo;

// The result points into the GlobalMyInfo object, so it is valid no longer than that object lives;
// it is null without player data. Code that may run late should call this again instead of keeping
// the pointer.
SingleGameInfo* Single() {
    GlobalMyInfo* info = MyInfo();
    return info ? &info->singleGameInfo : nullptr;
}

using root_parts::Requests;

// A template kept inactive under the templates' holder.
template <class T>
T* TemplateOf(const char* name, engine::GameObject& holder) {
    // Nothing here switches the object off: it is inactive because its holder is. The holder must
    // therefore be inactive before the first call, or the template's components would run as if
    // they were part of the map.
    engine::GameObject* object = popup_parts::Child(holder, name);
    object->AddComponent<engine::RectTransform>();
    return object->AddComponent<T>();
}

// With the anchors on the parent's corners and no extra size, the rect takes the parent's size:
// under a 960 x 540 parent it is 960 x 540, and it follows when the parent changes. The anchored
// position is left alone, so this expects a rect that has not been moved.
void Stretch(engine::RectTransform& rect) {
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
}

// The hidden-stage node: its tap area, the objects shown once it is open,
// the closed box, its three stars and the bubble of its reward character.
engine::GameObject* BuildHiddenStageNodeTemplate(engine::GameObject& templates) {
    // Returns the object and not the component because `hiddenStageBaseObj` holds an object;
    // WireHiddenStageNode fetches the component from it again to set the services.
    auto* node = TemplateOf<LobbyHiddenStageBase>("HiddenStageBase", templates);
    engine::GameObject& object = node->gameObject();
    // The button needs a graphic that takes pointer hits, so the image is made a raycast target
    // here.
    object.AddComponent<engine::Image>()->raycastTarget = true;
    node->StageButton = object.AddComponent<engine::Button>();
    engine::GameObject* open = popup_parts::Child(object, "Open");
    // The template starts in its closed state: the open objects and the stars are off and the box
    // is left on. A copy shows this state until its node updates it.
    open->SetActive(false);
    node->openObjects.push_back(open);
    node->box = popup_parts::Child(object, "Box");
    node->box->AddComponent<engine::Image>();
    // The names run from Star1 to Star3 while `starObj` is indexed from 0, so Star1 is starObj[0].
    // The push order is what ties an index to its star.
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* star = popup_parts::Child(object, ("Star" + std::to_string(i + 1)).c_str());
        star->AddComponent<engine::Image>();
        star->SetActive(false);
        node->starObj.push_back(star);
    }
    engine::GameObject* bubbleObj = popup_parts::Child(object, "RewardBubble");
    bubbleObj->AddComponent<engine::RectTransform>();
    auto* bubble = bubbleObj->AddComponent<LobbyHiddenStageRewardBubble>();
    bubble->characterImage = popup_parts::Child(*bubbleObj, "Character")->AddComponent<engine::Image>();
    node->rewardBubble = bubble;
    return &object;
}

// A stage node's chapter-clear reward bubble (hidden until a locked node
// shows it); a tap on it opens the reward's tooltip.
void AddStageNodeRewardBubble(LobbyStageBase& node) {
    // Adds the bubble to the node template, so it has to run before the map copies that template.
    // Only the structure is made here; the tooltip callback is set later in BuildLobbyWorld
    // through `_rewardBubble`.
    engine::GameObject* object = popup_parts::Child(node.gameObject(), "RewardBubble");
    object->AddComponent<engine::RectTransform>();
    auto* bubble = object->AddComponent<ChapterClearRewardBubble>();
    object->AddComponent<engine::Image>()->raycastTarget = true;
    bubble->_tooltipButton = object->AddComponent<engine::Button>();
    object->SetActive(false);
    node._rewardBubble = bubble;
}

// The castle at a world's end: its clips, the plain flag and the changed
// flag (shown once the world's last stage is cleared).
LobbyCastle* BuildCastleTemplate(engine::GameObject& templates) {
    auto* castle = TemplateOf<LobbyCastle>("Castle", templates);
    engine::GameObject& object = castle->gameObject();
    castle->anim = object.AddComponent<engine::Animation>();
    castle->anim->AddClip({"AN_WorldMap_Castle_Idle", 2.0, true});
    castle->anim->AddClip({"AN_WorldMap_Castle_Clear", 1.0, false});
    castle->flagObj = popup_parts::Child(object, "Flag");
    castle->flag = castle->flagObj->AddComponent<engine::Image>();
    castle->flagChangeObj = popup_parts::Child(object, "FlagChange");
    castle->flagChange = castle->flagChangeObj->AddComponent<engine::Image>();
    // Both flags exist from the start and differ only in being switched on or off, so showing the
    // changed flag needs no new object.
    castle->flagChangeObj->SetActive(false);
    return castle;
}

// The bonus-stage icon over the map's left edge, below the my-position
// button, hidden until the day's plays and its lesson allow it: a tapped
// picture with the free tag or the paid tag.
void BuildBonusStageIcon(engine::GameObject& top) {
    // The component sits on an outer object that stays active, and just the "Root" child is
    // hidden. Were the outer object switched off instead, the component would not run and could
    // not decide to show the icon.
    engine::GameObject* object = ui_parts::Child(top, "BonusStageIcon");
    Stretch(*object->GetComponent<engine::RectTransform>());
    auto* icon = object->AddComponent<LobbyBonusStageIcon>();
    icon->triggerTutorialEventKey = proto::TUTORIAL_EVENT_KEY_DEMO_BONUS_STAGE;
    icon->objRoot = ui_parts::Child(*object, "Root");
    auto* rect = icon->objRoot->GetComponent<engine::RectTransform>();
    // Anchors and pivot share the parent's lower left corner, so the position is an offset from
    // that corner. The 96 unit square covers x from 24 to 120 and y from 130 to 226, whatever the
    // canvas size.
    rect->anchorMin = rect->anchorMax = {0.0f, 0.0f};
    rect->pivot = {0.0f, 0.0f};
    rect->anchoredPosition = {24.0f, 130.0f};
    rect->sizeDelta = {96.0f, 96.0f};
    icon->btnIcon = ui_parts::ButtonOf(*icon->objRoot, "Icon");
    Stretch(*icon->btnIcon->gameObject().GetComponent<engine::RectTransform>());
    icon->txtFreeTag = ui_parts::Label(*icon->objRoot, "FreeTag", 20);
    icon->paidTag = ui_parts::Child(*icon->objRoot, "PaidTag", false);
    icon->paidTag->AddComponent<BonusStageIconPaidTag>()->txtBonusRatio = ui_parts::Label(*icon->paidTag, "Ratio", 20);
    icon->objRoot->SetActive(false);
}

// The template's builder: makes the whole tree and links the components to each other, but sets no
// services on the map, the world or the tooltip. That is left to BuildLobbyWorld, since the
// services depend on the login and on the root's stores.
engine::GameObject* BuildLobbyWorldObjects(engine::Transform* parent) {
    engine::GameObject* top = engine::GameObject::Create("LobbyWorld", parent);
    // Switched off before components are added, so none of them wakes while its fields are still
    // empty. BuildLobbyWorld switches it on once the services are set.
    top->SetActive(false);
    auto* canvasRect = top->AddComponent<engine::RectTransform>();
    canvasRect->sizeDelta = {kCanvasWidth, kCanvasHeight};
    top->AddComponent<engine::Canvas>();

    // BuildLobbyWorld finds "Blocker" and "LobbyDimmed" by name among the direct children of the
    // top object. Renaming them or nesting them deeper would leave the scene's fields for them
    // unset, without an error.
    engine::GameObject* blocker = popup_parts::Child(*top, "Blocker");
    blocker->AddComponent<engine::Image>();
    blocker->SetActive(false);
    engine::GameObject* dimmed = popup_parts::Child(*top, "LobbyDimmed");
    dimmed->AddComponent<engine::Image>();
    dimmed->SetActive(false);

    BuildLobbyMenuObjects(*top);

    // The world list; the side menu's navigation button opens it.
    BuildWorldListObjects(*popup_parts::Child(*top, "NaviWorldList"));

    // The way into the event world.
    BuildEventEntryIcon(*top);
    BuildBonusStageIcon(*top);

    engine::GameObject* worldObj = popup_parts::Child(*top, "World");
    Stretch(*worldObj->AddComponent<engine::RectTransform>());
    auto* world = worldObj->AddComponent<LobbyWorld>();
    worldObj->AddComponent<engine::PointerEventSource>();
    // The map's drag area: the whole screen behind the nodes, so a drag that
    // starts anywhere on the map reaches the lobby world.
    engine::GameObject* dragArea = popup_parts::Child(*worldObj, "DragArea");
    // Created ahead of "WorldMap", which places it behind the map's nodes: a tap on a node reaches
    // the node, and a drag beside the nodes still lands on this area.
    Stretch(*dragArea->AddComponent<engine::RectTransform>());
    dragArea->AddComponent<engine::Image>();
    world->trEffectPool = &popup_parts::Child(*worldObj, "EffectPool")->transform();

    engine::GameObject* mapObj = popup_parts::Child(*worldObj, "WorldMap");
    mapObj->AddComponent<engine::RectTransform>();
    auto* map = mapObj->AddComponent<LobbyWorldMap>();
    auto* tween = mapObj->AddComponent<engine::TweenPosition>();
    // Disabled so that the tween does not move the map by itself once the tree is active; the map
    // holds it through SetTweener for when it wants a movement.
    tween->SetEnabled(false);
    map->SetTweener(tween);
    auto* dragging = mapObj->AddComponent<LobbyWorldMapDragging>();
    // The map and its drag component refer to each other, so both directions have to be set.
    dragging->worldMap = map;
    map->SetDragging(dragging);
    map->canvas = canvasRect;
    // Separate parents for chapters, reward boxes, clouds, pooled objects and friend icons. They
    // are siblings under the map, so moving the map moves their contents together.
    map->chapterParentTr = &popup_parts::Child(*mapObj, "Chapters")->transform();
    map->crossroadRewardBoxParent = &popup_parts::Child(*mapObj, "CrossroadRewardBoxes")->transform();
    map->cloudParentTr = &popup_parts::Child(*mapObj, "Clouds")->transform();
    map->objectPoolTr = &popup_parts::Child(*mapObj, "ObjectPool")->transform();
    map->friendIconParent = &popup_parts::Child(*mapObj, "FriendIcons")->transform();
    map->character = BuildLobbyMarker(*mapObj);
    world->worldMap = map;

    // Templates: inactive, copied by the pools and the chapters.
    engine::GameObject* templates = popup_parts::Child(*worldObj, "Templates");
    // This must come before the TemplateOf calls below, which rely on the holder being inactive.
    // An object placed here and not copied elsewhere is never seen.
    templates->SetActive(false);
    map->stageBaseTemplate = TemplateOf<LobbyStageBase>("StageBase", *templates);
    map->coinTemplate = TemplateOf<LobbyCoin>("LobbyCoin", *templates);
    // Nodes and coins are tapped: each a picture with its button.
    for (engine::Component* tapped : {static_cast<engine::Component*>(map->stageBaseTemplate),
                                      static_cast<engine::Component*>(map->coinTemplate)}) {
        // One loop serves both types through their common Component base. The picture is what a
        // pointer can hit, and the button turns the hit into a click.
        tapped->gameObject().AddComponent<engine::Image>();
        tapped->gameObject().AddComponent<engine::Button>();
    }
    // Where a node holds the current-stage effect and marker.
    {
        LobbyStageBase& node = *map->stageBaseTemplate;
        // These children are empty and serve as positions. Normal and crossroad stages have
        // separate effect positions, so the effect can be placed for either kind without moving
        // the node.
        node.effectPos_Normal = popup_parts::Child(node.gameObject(), "EffectPos_Normal");
        node.effectPos_Crossroad = popup_parts::Child(node.gameObject(), "EffectPos_Crossroad");
        node.currentObjPos_Normal = popup_parts::Child(node.gameObject(), "CurrentObjPos_Normal");
    }
    // A node's three stars, lit by its clear.
    for (int i = 0; i < 3; ++i) {
        // Same layout as the hidden-stage node: Star1 is starObj[0], Star3 is starObj[2], and they
        // begin switched off, so an uncleared node shows none.
        engine::GameObject* star =
            popup_parts::Child(map->stageBaseTemplate->gameObject(), ("Star" + std::to_string(i + 1)).c_str());
        star->AddComponent<engine::Image>();
        star->SetActive(false);
        map->stageBaseTemplate->starObj.push_back(star);
    }
    // A node's friend icon hangs on its anchor.
    {
        LobbyStageBase& node = *map->stageBaseTemplate;
        node.friendIconParent = &popup_parts::Child(node.gameObject(), "FriendIconPos")->transform();
    }
    AddStageNodeRewardBubble(*map->stageBaseTemplate);
    map->friendIconTemplate = TemplateOf<LobbyFriends>("FriendIcon", *templates);
    {
        LobbyFriends& icon = *map->friendIconTemplate;
        icon.imgProfileBack = popup_parts::Child(icon.gameObject(), "ProfileBack");
        icon.imgOutline = popup_parts::Child(icon.gameObject(), "Outline");
        icon.profileIcon = AddProfileIcon(*popup_parts::Child(icon.gameObject(), "Profile"));
    }
    // The template is made through its Animator, but the map's field holds the object, hence the
    // step back to gameObject().
    map->stageBaseEffectNormalTemplate = &TemplateOf<engine::Animator>("StageBaseEffect_Normal", *templates)->gameObject();
    map->stageBaseEffectCrossroadTemplate =
        &TemplateOf<engine::Animator>("StageBaseEffect_Crossroad", *templates)->gameObject();
    map->stageBaseCurrentTemplate = popup_parts::Child(*templates, "StageBaseCurrent");
    world->gate_in = TemplateOf<LobbyPipe>("Gate_In", *templates);
    world->gate_out = TemplateOf<LobbyPipe>("Gate_Out", *templates);
    world->castleObj = BuildCastleTemplate(*templates);
    world->hiddenStageBaseObj = BuildHiddenStageNodeTemplate(*templates);
    world->twowayBox = &TemplateOf<CrosswayBoxIcon>("TwowayBox", *templates)->gameObject();
    world->cloud = popup_parts::Child(*templates, "Cloud");
    world->questionBoxTemplate = &TemplateOf<QuestionBoxIcon>("QuestionBox", *templates)->gameObject();
    world->coinVirusChangeEffect = popup_parts::Child(*templates, "CoinVirusChangeEffect");

    // The map's tooltip, shared by its boxes and nodes.
    engine::GameObject* tooltipObj = popup_parts::Child(*top, "Tooltip");
    // The tooltip hangs on the top object and not on the map, so dragging the map does not carry
    // it along. It starts hidden, and the opener made by TooltipOpener switches it on.
    tooltipObj->AddComponent<engine::RectTransform>();
    auto* tooltip = tooltipObj->AddComponent<TooltipText>();
    engine::GameObject* tooltipTextObj = popup_parts::Child(*tooltipObj, "Text");
    tooltipTextObj->AddComponent<engine::RectTransform>();
    tooltip->textTooltip = tooltipTextObj->AddComponent<engine::Text>();
    tooltipObj->SetActive(false);
    return top;
}

// ---- Services ----

std::function<void(engine::Vector3, MS_FILE_TYPE, std::string_view, float)> TooltipOpener(
    const engine::Ref<TooltipText>& tooltip) {
    // The callback keeps a Ref and not a pointer, so it can outlive the tooltip: Get() then gives
    // null and the call does nothing. The key arrives as a view and is copied into the popup's
    // arguments, because the popup may stay open after the caller's string is gone.
    return [tooltip](engine::Vector3 position, MS_FILE_TYPE file, std::string_view key, float autoCloseTime) {
        // The tooltip popup when the stack holds it, else the map's own tooltip.
        PopupManager* stack = PopupManager::Inst();
        const std::string popupName = PopupNameOf<PopupChapterClearRewardTooltip>();
        // The popup is chosen only when its template is registered under the built-in popup
        // folder. Without this check a missing template would mean no tooltip at all, where now
        // the map's own one steps in.
        if (stack && engine::Engine::Instance().resources().HasTemplate(PopupManager::BuiltInPopupFolder + popupName)) {
            stack->Open(popupName,
                        PopupParam(PopupChapterClearRewardTooltip::Args{position, file, std::string(key), autoCloseTime}),
                        {}, false, POPUP_DEPTH::DEFAULT);
            return;
        }
        TooltipText* tip = tooltip.Get();
        if (!tip) return;
        // Text and position are set before the object is switched on, so the tooltip does not
        // appear for a moment with its previous text or in its previous place.
        if (engine::Text* text = tip->textTooltip.Get()) text->text = Localization::Inst().GetText(file, key).Text();
        tip->transform().SetPosition(position);
        tip->gameObject().SetActive(true);
        tip->Show();
    };
}

// The message file of that name; None for a name that names none.
MS_FILE_TYPE MessageFileNamed(std::string_view name) {
    // Goes through the enum values from 0 up to but not including MAX and compares names exactly,
    // so case counts and the first match wins. This relies on the enum's values having no names
    // outside that range.
    for (int i = 0; i < static_cast<int>(MS_FILE_TYPE::MAX); ++i) {
        const auto candidate = static_cast<MS_FILE_TYPE>(i);
        if (MsFileTypeName(candidate) == name) return candidate;
    }
    return MS_FILE_TYPE::None;
}

// Title and message are both looked up in the one named file. The views need to live just for this
// call, since the labels are copied into the box's arguments. Without a popup stack the request is
// dropped.
void OpenMessageBox(std::string_view file, std::string_view titleLabel, std::string_view messageLabel) {
    PopupManager* stack = PopupManager::Inst();
    if (!stack) return;
    // The labels come from the caller: an OK box of the named file.
    const MS_FILE_TYPE type = MessageFileNamed(file);
    const PopupMsgBox::Args box{type, std::string(titleLabel), type, std::string(messageLabel), {}, {},
                                PopupMsgBox::Style::Ok, std::nullopt};
    stack->Open<PopupMsgBox>(box);
}

// A chapter piece (template and its layout text "{asset}.layout"): a
// built-in bundle answers at once; a downloaded one through the loader,
// given up after kChapterWaitSeconds.
engine::Task CoLoadChapter(std::string bundle, std::string asset,
                           std::function<void(LobbyWorldMap::LoadedChapter)> onLoaded) {
    // The strings and the callback are taken by value because the coroutine goes on after its
    // caller has returned; views or references could dangle after the first wait. Each way out
    // calls `onLoaded` once, and an empty LoadedChapter means failure.
    AssetBundleLoader* loader = AssetBundleLoader::GetInstance();
    if (!loader) {
        onLoaded({});
        co_return;
    }
    // Both requests start before the first wait, so they can load side by side and share one time
    // limit.
    auto piece = loader->LoadAssetAsync<engine::GameObject*>(asset, bundle);
    auto layout = loader->LoadAssetAsync<TextAsset>(asset + ".layout", bundle);
    double waited = 0.0;
    // Adds up frame times: at 30 frames a second each step adds about 0.033, so the wait ends
    // after roughly 300 frames. The limit is tested between frames, which means a long last frame
    // can overshoot it a little.
    while ((piece->keepWaiting() || layout->keepWaiting()) && waited < kChapterWaitSeconds) {
        co_await engine::NextFrame();
        waited += engine::Engine::Instance().time().deltaTime();
    }
    // The loop can end by loading or by timeout, so the waiting flags are tested again. They come
    // first: errors are asked for only once both requests have finished. A load that completes
    // during the last frame still counts as a success.
    if (piece->keepWaiting() || layout->keepWaiting() || piece->Error() || layout->Error()) {
        onLoaded({});
        co_return;
    }
    // The layout is copied into a string of its own, so the receiver does not depend on the text
    // asset staying loaded.
    onLoaded({piece->Asset(), std::string(layout->Asset().text())});
}

// The hidden-stage node template and its character bubble; the chapters'
// copies keep them.
void WireHiddenStageNode(LobbyWorld& world) {
    // Changes the template itself, so it must run before the chapters make their copies. A missing
    // template or bubble is skipped.
    auto* node = world.hiddenStageBaseObj ? world.hiddenStageBaseObj->GetComponent<LobbyHiddenStageBase>() : nullptr;
    if (!node) return;
    node->SetServices(HiddenStageNodeServices());
    if (node->rewardBubble) node->rewardBubble->SetServices(HiddenStageCharacterBubbleServices());
}

// The friends on the map's stages: asked through the friends front, which
// sends the social logins as the include flags; the map leaves out the
// friends of a network the player is logged out of, and asks again when a
// link changes.
void AddMapFriendHooks(LobbyWorldMap::Services& s, const ClientLogin* login) {
    // The friends front is looked up on each call through `login`, which must therefore outlive
    // the map's services. Without it the reply comes at once, before this returns, as
    // INVALID_RESPONSE with a null list, so the map is not left waiting.
    s.loadFriendsStageList = [login](std::int32_t worldIndex, social::FriendsManager::FriendsStageResult onReply) {
        social::FriendsManager* friends = login != nullptr ? login->friendsManager.get() : nullptr;
        if (friends == nullptr) {
            if (onReply) onReply(Error(proto::INVALID_RESPONSE), nullptr);
            return;
        }
        friends->LoadFriendsStageList(worldIndex, std::move(onReply));
    };
    // Hands out a pointer to the store's own event. If the root's friend store is of another type
    // the field stays as it was, and the map gets no notice of link changes.
    if (auto* store = dynamic_cast<GlobalFriend*>(Global::Inst().Friend())) s.friendLinkChanged = &store->OnUpdatedLinkSNS;
}

// Collects what the map needs from outside. The first fields come from the client's roles, the
// master data and player data are read from the root now, and the hook functions at the end fill
// in further callbacks.
LobbyWorldMap::Services MapServices(LobbyWorldMap& map, const engine::Ref<LobbyScene>& scene, const ClientLogin* login) {
    Global& root = Global::Inst();
    LobbyWorldMap::Services s{
        .sounds = Roles().sounds,
        .indicator = Roles().indicator,
        .tutorials = Roles().tutorials,
        .popups = Roles().popups,
        .account = Roles().account};
    s.master = &root.Master();
    s.singleGameInfo = Single();
    const engine::Ref<LobbyWorldMap> mapRef(&map);
    // Has two ways to answer. For a built-in bundle `onLoaded` runs before this returns, so the
    // caller must have its own state ready beforehand; for a downloaded one it usually runs some
    // frames later. The names are copied at once because the views may not last that long.
    s.loadChapter = [mapRef](std::string_view bundle, std::string_view asset,
                             std::function<void(LobbyWorldMap::LoadedChapter)> onLoaded) {
        AssetBundleLoader* loader = AssetBundleLoader::GetInstance();
        const std::string bundleName(bundle);
        const std::string assetName(asset);
        if (loader && loader->IsBuiltInAssetBundle(bundleName)) {
            auto* piece = loader->LoadAsset<engine::GameObject*>(assetName, bundleName);
            const TextAsset layout = loader->LoadAsset<TextAsset>(assetName + ".layout", bundleName);
            // A chapter needs both its object and its layout. If either is missing the answer is
            // the empty result, the same as for a failed download.
            onLoaded(piece && layout ? LobbyWorldMap::LoadedChapter{piece, std::string(layout.text())}
                                     : LobbyWorldMap::LoadedChapter{});
            return;
        }
        LobbyWorldMap* m = mapRef.Get();
        // The loading task runs on the map component, so the map must still exist and be active.
        // Otherwise the empty answer is given right away, since a task that cannot run would never
        // answer.
        if (!m || !m->isActiveAndEnabled()) {
            onLoaded({});
            return;
        }
        m->StartTask(CoLoadChapter(bundleName, assetName, std::move(onLoaded)));
    };
    s.openMessageBox = OpenMessageBox;
    s.chapter.showBlocker = [] { Roles().popups.ShowBlocker(); };
    s.chapter.hideBlocker = [] { Roles().popups.HideBlocker(); };
    // The target is read at call time because the navigation bar may be absent or may have moved.
    // With no bar, no coin target or no effect manager the animation is left out; no coins are
    // booked here.
    s.chapter.showTrailCoin = [](engine::Vector3 from) {
        PuxEffectManager* effects = PuxEffectManager::Inst();
        const PropertyInfoBar* bar = NavigationBar();
        const engine::RectTransform* target = bar ? bar->CoinGetRt.Get() : nullptr;
        if (effects && target) effects->ShowTrailCoin(from, target->transform().position(), 0.0f, 0.5f, {});
    };
    s.chapter.isBgmOn = [] { return SoundSettings::BGM::IsOn(); };
    s.chapter.muteBgm = [](bool mute) {
        if (SoundManager* sound = SoundManager::Inst()) sound->MuteBGM(mute);
    };
    SetChapterFaultHooks(s.chapter);
    SetChapterContentHooks(s);
    AddMapFriendHooks(s, login);
    (void)scene;
    return s;
}

// The world map's pushed offer: the spot-diamond popup for a spot diamond,
// else the offer popup; nothing without one.
void OpenWorldMapOffer() {
    // Each step accepts null, so a missing root, a store of another type, no current offer or no
    // popup stack all end in opening nothing.
    Global* root = Global::GetInstance();
    const auto* offers = root ? dynamic_cast<const GlobalSpecialOffers*>(root->SpecialOffers()) : nullptr;
    const auto* offer = offers ? offers->GetSpeicalOffer(ESpecialOfferType::WorldMap) : nullptr;
    PopupManager* stack = PopupManager::Inst();
    if (!offer || !stack) return;
    if (offer->specialoffertype() == proto::SPECIAL_OFFER_TYPE_SPOT_DIAMOND) {
        // The last argument is true just for the display type POPUP_ONCE; with any other display
        // type the popup is told false.
        stack->Open(LobbyMenu::SpotDiamondPopupName,
                    LobbyMenu::SpotDiamondArgs{static_cast<std::int32_t>(ESpecialOfferType::WorldMap), offer->productid(),
                                               offer->saleround(),
                                               offer->displaytype() == proto::SPECIAL_OFFER_DISPLAY_POPUP_ONCE});
        return;
    }
    stack->Open(PopupNameOf<PopupEventSpecialOffers>(),
                PopupEventSpecialOffers::Args{SpeicalOfferProductData(*offer), ESpecialOfferType::WorldMap});
}

LobbyWorld::Services WorldServices(LobbyWorld& world, const ClientLogin* login) {
    LobbyWorld::Services s{.sounds = Roles().sounds,
                           .indicator = Roles().indicator,
                           .player = Roles().player,
                           .relogin = Roles().connection.Relogin(),
                           .clock = Roles().clock,
                           .tutorials = Roles().tutorials,
                           .popups = Roles().popups,
                           .badges = Roles().badges,
                           .shops = Roles().shops};
    Global* root = Global::GetInstance();
    // The world receives a read-only view: it can follow new offers but not set them. Without the
    // offers store the field keeps its default.
    if (auto* offers = root ? dynamic_cast<GlobalSpecialOffers*>(root->SpecialOffers()) : nullptr) {
        s.newSpecialOffer = offers->newOffer.AsReadOnly();
    }
    s.checkSpecialOffers = OpenWorldMapOffer;
    s.singleGameInfo = Single();
    // The root (and its player data) ends before the scene at shutdown.
    s.liveSingleGameInfo = [] { return Single(); };
    // A popup closed without a result is reported as NONE, so `onClosed` gets a value in either
    // case. The callback is moved into the popup's close handler and may be empty.
    s.openStageReadyPopup = [&world](const MapInfo& mapInfo, std::function<void(POPUP_RESULT_ID)> onClosed) {
        PopupManager* stack = PopupManager::Inst();
        if (!stack) return;
        stack->Open(
            PopupNameOf<PopupStageReady>(), PopupStageReady::Args{nullptr, &world, mapInfo},
            [onClosed = std::move(onClosed)](PopupHandle& handle) {
                if (onClosed) onClosed(handle.ResultId().value_or(POPUP_RESULT_ID::NONE));
            },
            true, POPUP_DEPTH::DEFAULT);
    };
    // A missing server connection is answered at once with nullopt, so a caller waiting for the
    // reply can carry on. The caller decides whether input is blocked meanwhile.
    s.sendCollectWorldMapReward = [](std::int32_t coinValue, std::int32_t worldCoin, bool withBlocker,
                                     std::function<void(std::optional<proto::CollectWorldMapRewardRes>)> onReply) {
        GameServerRequests* server = Requests();
        if (!server) {
            if (onReply) onReply(std::nullopt);
            return;
        }
        proto::CollectWorldMapRewardReq req;
        req.set_coinvalue(coinValue);
        req.set_worldcoin(worldCoin);
        server->Request<proto::CollectWorldMapRewardRes>(req, std::move(onReply), withBlocker);
    };
    // Follows the same reply rule as the reward request, but runs without the blocker, so the
    // player can go on using the lobby.
    s.sendRefreshStageEventInfo = [](std::function<void(std::optional<proto::RefreshStageEventInfoRes>)> onReply) {
        GameServerRequests* server = Requests();
        if (!server) {
            if (onReply) onReply(std::nullopt);
            return;
        }
        server->Request<proto::RefreshStageEventInfoRes>(proto::RefreshStageEventInfoReq(), std::move(onReply), false);
    };
    // The server's number is the new total and replaces the old one: with 500 coins stored and 530
    // received, both the store and the bar show 530. Adding it would count the old coins twice.
    s.applyPropertyData = [](const proto::UserPropertyData& data) {
        if (GlobalMyInfo* info = MyInfo()) info->coins.SetValue(data.coins());
        if (PropertyInfoBar* bar = NavigationBar()) bar->SetDisplayedValue(ControllerType::Coin, data.coins());
    };
    s.sendAnalytics = [](std::int32_t reason, std::int32_t change, std::int32_t balance) {
        UlmeterWrapper::Inst().TrackPropertyEvent(proto::COIN, static_cast<UlmeterWrapper::PropertyChangeReason>(reason),
                                                  change, balance, "");
        // Flushed right after tracking, so the event does not wait for a later batch.
        UlmeterWrapper::Inst().FlushEvents();
    };
    s.refreshHeartDisplay = [] {
        if (PropertyInfoBar* bar = NavigationBar()) bar->RefreshHeartData();
    };
    s.initEffect = [](engine::Transform* parent) {
        if (PuxEffectManager* effects = PuxEffectManager::Inst()) effects->InitEffect(parent);
    };
    // An empty reason means there is nothing to tell. The reason is cleared only when the box
    // closes with OK; closed any other way it stays, and the next check shows the box again. The
    // player data is looked up again on closing because the box can stay open for long.
    s.showNicknameChangedByAdmin = [] {
        GlobalMyInfo* info = MyInfo();
        PopupManager* stack = PopupManager::Inst();
        if (!info || !stack || info->nicknameChangedReason.Value().empty()) return;
        // The reason is a label of the error texts.
        const PopupMsgBox::Args box{MS_FILE_TYPE::None, {}, MS_FILE_TYPE::Base_Error,
                                    info->nicknameChangedReason.Value(), {}, {}, PopupMsgBox::Style::Ok, std::nullopt};
        stack->Open<PopupMsgBox>(box, [](PopupHandle& handle) {
            GlobalMyInfo* player = MyInfo();
            if (player && handle.ResultId() == POPUP_RESULT_ID::OK) player->nicknameChangedReason.SetValue("");
        });
    };
    // These add further callbacks to the same struct, so they must run before it is returned and
    // copied into the world.
    AddPostGameHooks(s);
    AddEntryCheckHooks(s, login);
    return s;
}

LobbyScene::Services LobbySceneServices() {
    LobbyScene::Services s{
        .indicator = Roles().indicator, .popups = Roles().popups, .tutorials = Roles().tutorials};
    s.clearCurrentWorld = [] { WorldProgressState::SetCurrentWorld("", nullptr); };
    s.registerPushHandlers = [] {
        if (BrisaNet* net = BrisaNet::GetInstance()) net->User().ListenFriendBattlePushes();
    };
    // Switches off both the main and the match model controller, so neither shows its character
    // model in the lobby.
    s.prepareScene = [] {
        if (PuxCharacterManager* characters = PuxCharacterManager::GetInstance()) {
            characters->SetActiveModelController(false, PuxCharacterManager::ControllerType::Main);
            characters->SetActiveModelController(false, PuxCharacterManager::ControllerType::Match);
        }
    };
    Global& root = Global::Inst();
    GlobalPlayInfo* play = root.PlayInfo();
    GlobalMyInfo* myInfo = root_parts::MyInfo(root);
    // Records that the player is now in the single-player mode and at the world map. The two
    // stores are checked separately, so one being absent does not stop the other from being set.
    s.setLobbyPlayState = [play, myInfo] {
        if (play) play->gameMode.SetValue(proto::GAME_MODE_SINGLE);
        if (myInfo) myInfo->Location().SetValue(proto::WORLD);
    };
    s.openExitPopup = [] { PopupManager::OpenExitPopup(); };
    s.onMenusStarted = LogLobbyMenus;
    s.tutorialBackKey = PressTutorialBackKey;
    return s;
}

}  // namespace

QuestionBoxIcon::Services QuestionBoxIconServices() {
    QuestionBoxIcon::Services q;
    q.singleGameInfo = Single();
    // While the server time is unknown this gives 0, the start of the epoch, and not the device's
    // time. A caller that compares event times has to expect that value.
    q.serverNowMs = []() -> std::int64_t {
        const std::optional<ServerTime> now = Roles().clock.ServerNow();
        return now ? TimeHelper::ConvertToTimeStamp(*now) : 0;
    };
    q.subscribeEventListChanged = WatchEventList;
    q.isQuestionBoxEventOpen = IsQuestionBoxEventOpen;
    return q;
}

// The template outlives a single lobby, so a later visit finds it registered and returns early;
// the first registration stays in force. The builder captures nothing, which is why it can serve
// any later scene.
void RegisterLobbyWorldTemplate(engine::Resources& resources) {
    if (resources.HasTemplate(kLobbyWorldTemplate)) return;
    resources.RegisterTemplate(kLobbyWorldTemplate, [](engine::Transform* parent) { return BuildLobbyWorldObjects(parent); });
}

// The entry point: creates the scene component and the tree, wires them, then lets them wake.
// `login` is passed on to callbacks that keep it, so it must outlive the lobby when it is not
// null.
void BuildLobbyWorld(engine::GameObject& sceneRoot, const ClientLogin* login) {
    engine::Engine& e = engine::Engine::Instance();
    // The root is switched off so that LobbyScene does not wake before its services are set. Its
    // earlier state is remembered and restored on both ways out, so a root that was inactive stays
    // inactive.
    const bool rootWasActive = sceneRoot.activeSelf();
    sceneRoot.SetActive(false);
    auto* scene = sceneRoot.AddComponent<LobbyScene>();
    // The counting-event icons' popups claim through these.
    sceneRoot.AddComponent<EventWorldRequestsHolder>()->requests = MakeEventRequests(login);
    RegisterLobbyWorldTemplate(e.resources());
    engine::GameObject* top = e.resources().Instantiate(kLobbyWorldTemplate, &sceneRoot.transform());
    if (!top) {
        engine::Debug::LogError("lobby: no lobby world template");
        sceneRoot.SetActive(rootWasActive);
        return;
    }
    // The `true` includes inactive objects. The tree is still switched off here, so a search
    // without it would find nothing. Any of these may be null, which is why each is tested before
    // use below.
    auto* world = top->GetComponentInChildren<LobbyWorld>(true);
    auto* map = top->GetComponentInChildren<LobbyWorldMap>(true);
    auto* tooltip = top->GetComponentInChildren<TooltipText>(true);
    scene->world = world;
    scene->menu = top->GetComponentInChildren<LobbyMenu>(true);
    scene->naviWorldList = top->GetComponentInChildren<NaviWorldList>(true);
    for (engine::Transform* child : top->transform().children()) {
        if (child->gameObject().name() == "Blocker") scene->blocker = &child->gameObject();
        if (child->gameObject().name() == "LobbyDimmed") scene->lobbyDimmed = &child->gameObject();
    }
    scene->SetServices(LobbySceneServices());
    const engine::Ref<LobbyScene> sceneRef(scene);
    if (world) world->SetServices(WorldServices(*world, login));
    if (map) map->SetServices(MapServices(*map, sceneRef, login));
    if (map && map->character) map->character->SetServices(LobbyMarkerServices());

    const engine::Ref<TooltipText> tooltipRef(tooltip);
    // The services go on the node template, so copies made after the lobby wakes carry them and
    // need no wiring of their own.
    if (map && map->stageBaseTemplate) {
        LobbyStageBase::Services node{.sounds = Roles().sounds};
        node.clearGainCoins = [] {
            const GlobalPlayInfo* play = Global::Inst().PlayInfo();
            return play ? play->gameClearGainTotalMoney : 0;
        };
        // Books the gain from a clear and then sets the pending amount to zero, so it cannot be
        // collected twice. With 500 coins and a gain of 30 the balance becomes 530, and the next
        // clearGainCoins gives 0. The coins are added here, unlike in applyPropertyData, which
        // replaces the total.
        node.collectClearGainCoins = [](std::int32_t coins) {
            if (GlobalMyInfo* info = MyInfo()) info->coins.SetValue(info->coins.Value() + coins);
            if (PropertyInfoBar* bar = NavigationBar()) bar->AddDisplayedValue(ControllerType::Coin, coins, true);
            if (GlobalPlayInfo* play = Global::Inst().PlayInfo()) {
                play->gameClearGainTotalMoney = 0;
                play->UserSkillRewardCoin = 0;
            }
        };
        node.showCoinEffects = [](engine::Vector3 coinEffectPos, engine::Vector3 basePos) {
            if (PuxEffectManager* effects = PuxEffectManager::Inst()) {
                effects->GetCoinEffect(coinEffectPos);
                effects->GetCoinEffect_StageBase(basePos);
            }
        };
        node.openReplayTutorial = OpenClearedStageTutorialReplay;
        node.playCoinAndDiamondGetDrama = [] {
            if (PropertyInfoBar* bar = NavigationBar()) bar->PlayCoinAndDiamondGetDrama();
        };
        AddNodeRewardBubbleHooks(node, login);
        map->stageBaseTemplate->SetServices(std::move(node));
        if (ChapterClearRewardBubble* bubble = map->stageBaseTemplate->_rewardBubble)
            bubble->SetServices(MapTooltipServices{.openTooltip = TooltipOpener(tooltipRef)});
    }
    if (world) WireHiddenStageNode(*world);
    // `world` may be null here and is handed on as it is.
    if (scene->naviWorldList) WireWorldList(*scene->naviWorldList, world);
    if (world && world->twowayBox) {
        if (auto* box = world->twowayBox->GetComponent<CrosswayBoxIcon>())
            box->SetServices(CrosswayBoxIcon::Services{.openTooltip = TooltipOpener(tooltipRef)});
    }
    if (world && world->castleObj) world->castleObj->SetServices(CastleServices());
    if (auto* icon = top->GetComponentInChildren<LobbyBonusStageIcon>(true)) icon->SetServices(BonusStageIconServices());
    // Another template that must be wired before copies are made from it; the component is fetched
    // because the world holds just the object.
    if (world && world->questionBoxTemplate) {
        if (auto* icon = world->questionBoxTemplate->GetComponent<QuestionBoxIcon>())
            icon->SetServices(QuestionBoxIconServices());
    }
    WireLobbyMenus(*top);
    if (auto* entry = top->GetComponentInChildren<AstrineEventEntryIconController>(true))
        entry->SetServices(EntryIconServices());
    // The tree goes on first while the root may still hold it inactive, and the root's state
    // follows. Everything then wakes with its services set; restoring the root earlier would wake
    // LobbyScene before its world was ready.
    top->SetActive(true);
    sceneRoot.SetActive(rootWasActive);
}

}  // namespace tavor
