/*
 * Assembles in code the object trees of the item screen, the pause menus, the bonus stage's quit
 * confirmation and the mission notices, and registers their builders as templates. A builder
 * creates an inactive root, adds the popup component, fills its fields with child objects, hands
 * it its services and then activates it. Store and server pointers in the services are read once,
 * when the popup is built, while most of the callbacks look up the scene or the network at the
 * time of the call. The event world's pause menu and mission notice come from the same function
 * templates as the plain ones, with star piece rows added.
 */
#include "client/stage/InGamePopupTemplates.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "app/play/GlobalPlayInfo.h"
#include "app/play/SingleGameInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/scene/GlobalScene.h"
#include "client/ClientRoles.h"
#include "client/RootParts.h"
#include "client/PopupTemplateParts.h"
#include "client/stage/StageReadyViewTemplates.h"
#include "client/UiTemplateParts.h"
#include "client/events/EventWorldScene.h"
#include "client/stage/StageSceneBuilder.h"
#include "client/stage/StageSceneItems.h"
#include "client/root/ClientLooks.h"
#include "engine/GameObject.h"
#include "engine/animation/TweenComponents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "popups/stage/items/PopupActiveItemScene.h"
#include "popups/stage/pause/PopupGameMissionNotice.h"
#include "popups/stage/pause/PopupConfirmQuitBonusStage.h"
#include "popups/stage/pause/PopupPauseMenu.h"
#include "popups/stage/pause/StagePanelPopups.h"
#include "popups/stage/ready/views/StarPieceSetter.h"
#include "realtime/agents/UserAgent.h"
#include "session/BrisaNet.h"
#include "skills/effects/PuxEffectManager.h"
#include "stage/result/PuxsPanelResult.h"
#include "ui/navigation/PropertyInfoBar.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

namespace {

constexpr const char* kFolder = "Prefabs/Common/";

using root_parts::PlayInfo;
using root_parts::MyInfo;

// Null while there is no application root; the popups then receive a null server.
GameServerRequests* Server() {
    Global* root = Global::GetInstance();
    return root ? &root->Server() : nullptr;
}




// Null when no stage scene is current. The two leave callbacks of the pause menu call this at the
// time of use, so they follow the stage that is running then.
const PuxsPanelResult* StageResultPanel() {
    const StageSceneParts* parts = StageSceneParts::Current();
    return parts ? parts->ResultPanel() : nullptr;
}

// ---- The in-game item screen ----

PopupActiveItemScene::Services ItemSceneServices() {
    PopupActiveItemScene::Services s{
        .sounds = Roles().sounds,
        .connection = Roles().connection,
        .texts = Roles().texts,
        .analytics = Roles().analytics};
    // These three pointers are taken once and may be null if the root is not there when the popup
    // is built.
    s.playInfo = PlayInfo();
    s.myInfo = MyInfo();
    s.server = Server();
    s.setUnexposedGnbNotification = [](bool unexposed) {
        if (PropertyInfoBar* bar = NavigationBar()) bar->SetUnexposedGnbNotification(unexposed);
    };
    // The trail starts at the bar's diamond counter, or at the bar itself if the counter is
    // missing. Without an effect manager or a bar no trail is shown and nothing is reported back.
    s.showTrailUseDiamond = [](engine::Vector3 to, float travel) {
        PuxEffectManager* effects = PuxEffectManager::Inst();
        PropertyInfoBar* bar = NavigationBar();
        if (!effects || !bar) return;
        const engine::RectTransform* counter = bar->diamondRt.Get();
        const engine::Vector3 from = counter ? counter->transform().position() : bar->transform().position();
        effects->ShowTrailUseDiamond(from, to, 0.0f, travel, {});
    };
    // Receives the struct by name after the common fields are set, and adds the hooks that belong
    // to the running stage.
    SetItemSceneStageHooks(s);
    return s;
}

engine::GameObject* BuildItemScene(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create("PopupActiveItemScene", parent);
    // The root stays inactive until fields and services are in place, so the popup component is
    // never active in a half-filled state. Keep new fields above the SetActive(true) at the end.
    go->SetActive(false);
    auto* popup = go->AddComponent<PopupActiveItemScene>();
    popup->bottomBlocker = popup_parts::Child(*go, "BottomBlocker");
    popup->bottomBlocker->SetActive(false);
    auto* dim = popup_parts::Child(*go, "Dimmed");
    dim->AddComponent<engine::Image>()->color = {0.0f, 0.0f, 0.0f, 0.7f};
    // The fade sits on the same object as the dim image, and the next line sets its length through
    // back(), so the two lines belong together.
    popup->dimmedFades.push_back(dim->AddComponent<engine::TweenAlpha>());
    popup->dimmedFades.back()->duration = 0.2;
    engine::GameObject* screen = popup_parts::Child(*go, "ActionScreen");
    screen->SetActive(false);
    popup->actionScreen = screen;
    popup->textExplain = popup_parts::Label(*screen, "Explain");
    popup->imgItemIcon = popup_parts::Child(*screen, "ItemIcon")->AddComponent<engine::Image>();
    popup->freeArea = popup_parts::Child(*screen, "Free");
    popup->quantityArea = popup_parts::Child(*screen, "Quantity");
    popup->textQuantity = popup_parts::Label(*popup->quantityArea, "Count");
    popup->fixedPriceArea = popup_parts::Child(*screen, "FixedPrice");
    popup->textPrice = popup_parts::Label(*popup->fixedPriceArea, "Price");
    popup->imgPriceIcon = popup_parts::Child(*popup->fixedPriceArea, "PriceIcon")->AddComponent<engine::Image>();
    popup->salePriceArea = popup_parts::Child(*screen, "SalePrice");
    popup->textFixedPrice = popup_parts::Label(*popup->salePriceArea, "FixedPrice");
    popup->textDiscountPrice = popup_parts::Label(*popup->salePriceArea, "DiscountPrice");
    popup->tag = popup_parts::Child(*screen, "Tag")->AddComponent<ReddotBase>();
    popup->priceIconPosPerUnit = {engine::Vector3{-30.0f, 0.0f, 0.0f}, engine::Vector3{-50.0f, 0.0f, 0.0f}};
    popup->okButton = popup_parts::ButtonOf(*screen, "ok");
    popup->cancelButton = popup_parts::ButtonOf(*screen, "cancel");
    // One frame, effect and preview per item kind, copied into the screen when used.
    engine::GameObject* templates = popup_parts::Child(*go, "Templates");
    templates->SetActive(false);
    // The three lists grow in the same pass, so one index means the same item kind in all of them:
    // index 1 holds Frame_CapsuleDel, Effect_CapsuleDel and Preview_CapsuleDel. Reordering the
    // names shifts all three lists together and changes what an index stands for.
    for (const char* kind : {"Bomb", "CapsuleDel", "SkillFull", "Boomerang"}) {
        popup->itemBGFrameTemplates.push_back(popup_parts::Child(*templates, (std::string("Frame_") + kind).c_str()));
        popup->itemEffectTemplates.push_back(popup_parts::Child(*templates, (std::string("Effect_") + kind).c_str()));
        popup->itemPreviewEffectTemplates.push_back(
            popup_parts::Child(*templates, (std::string("Preview_") + kind).c_str()));
    }
    popup->SetServices(ItemSceneServices());
    go->SetActive(true);
    return go;
}

// ---- The pause menu ----

PopupPauseMenu::Services PauseMenuServices() {
    PopupPauseMenu::Services s{
        .sounds = Roles().sounds,
        .indicator = Roles().indicator,
        .connection = Roles().connection,
        .texts = Roles().texts,
        .scenes = Roles().scenes};
    s.playInfo = PlayInfo();
    s.server = Server();
    // `onLeft` may be empty. With no network object it is called with false before this function
    // returns; otherwise it waits for the answer, and any result other than LEAVE_ROOM_SUCCESS is
    // reported as false.
    s.leaveRoom = [](std::function<void(bool)> onLeft) {
        BrisaNet* net = BrisaNet::GetInstance();
        if (!net) {
            if (onLeft) onLeft(false);
            return;
        }
        net->LeaveRoom([onLeft = std::move(onLeft)](Skarn::Defines::ResultCodeLeaveRoom result) {
            if (onLeft) onLeft(result == Skarn::Defines::ResultCodeLeaveRoom::LEAVE_ROOM_SUCCESS);
        });
    };
    s.stageName = [](const MapInfo& map) { return SingleGameInfo::GetStageName(map); };
    // Leaving an event stage or an event-world stage goes where the stage's
    // result panel goes from its lobby button (the panel is hidden in play).
    s.openEventStagePopup = [](bool next) {
        // Both the panel and its door are tested, as calling an empty std::function would throw.
        // If either is missing, the call does nothing.
        const PuxsPanelResult* panel = StageResultPanel();
        if (panel && panel->Services().doors.openEventStagePopup) panel->Services().doors.openEventStagePopup(next);
    };
    s.loadLastWorld = [] {
        const PuxsPanelResult* panel = StageResultPanel();
        if (panel && panel->Services().doors.loadLastWorld) panel->Services().doors.loadLastWorld();
    };
    return s;
}

// The event world's menu is the same with its own name (the world's id).
template <class T>
engine::GameObject* BuildPauseMenu(engine::Transform* parent, const std::string& name) {
    // `T` is the menu class to add; the object's name comes from the caller, so one function
    // serves both registered menus.
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->SetActive(false);
    auto* menu = go->AddComponent<T>();
    menu->exitButton = popup_parts::ButtonOf(*go, "exit");
    menu->btnRestart = popup_parts::ButtonOf(*go, "Restart");
    menu->objRestartDisabled = popup_parts::Child(*go, "RestartDisabled");
    menu->objRestartDisabled->SetActive(false);
    menu->btnMain = popup_parts::ButtonOf(*go, "Main");
    menu->btnBgmOff = popup_parts::ButtonOf(*go, "BgmOff");
    menu->btnBgmOn = popup_parts::ButtonOf(*go, "BgmOn");
    menu->btnSfxOff = popup_parts::ButtonOf(*go, "SfxOff");
    menu->btnSfxOn = popup_parts::ButtonOf(*go, "SfxOn");
    menu->textStage = popup_parts::Label(*go, "StageText", 36);
    // Decided at compile time: the block is built just for types derived from the event world
    // menu, so the plain menu needs no `setStarPieces` member.
    if constexpr (std::is_base_of_v<PopupPauseMenu_EventWorld, T>) {
        const engine::Ref<StarPieceSetter> rows = AddStarPieceRows(*go, true);
        menu->setStarPieces = [rows](const MapInfo& map, std::int32_t location) {
            // The location arrives as a plain integer and is cast back to the enum, so callers
            // must pass a value of StarPieceSetter::Location. The reference is tested first, and
            // the call is dropped if the rows are gone.
            if (StarPieceSetter* setter = rows.Get()) setter->Set(map, static_cast<StarPieceSetter::Location>(location));
        };
    }
    menu->SetServices(PauseMenuServices());
    go->SetActive(true);
    return go;
}

// The bonus stage's quit confirmation: OK and the close.
engine::GameObject* BuildQuitBonusStage(engine::Transform* parent, const std::string& name) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->SetActive(false);
    auto* popup = go->AddComponent<PopupConfirmQuit_BonusStage>();
    popup->okButton = popup_parts::ButtonOf(*go, "OK");
    popup->exitButton = popup_parts::ButtonOf(*go, "exit");
    // This popup's services get the play store and nothing else here; it needs no server or sound
    // role from this builder.
    PopupConfirmQuit_BonusStage::Services s;
    s.playInfo = PlayInfo();
    popup->SetServices(s);
    go->SetActive(true);
    return go;
}

// ---- The mission notice ----

template <class T>
engine::GameObject* BuildMissionNotice(engine::Transform* parent, const std::string& name) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->SetActive(false);
    auto* notice = go->AddComponent<T>();
    notice->textMission = popup_parts::Label(*go, "MissionText");
    engine::GameObject* list = popup_parts::Child(*go, "MissionBlocks");
    // Makes MissionBlock0 to MissionBlock3 under the list object. The single block below hangs
    // directly under the root instead, so showing or hiding the list does not affect it.
    for (int i = 0; i < 4; ++i)
        notice->missionBlocks.push_back(PuxGameMissionBlock::MakeWidget("MissionBlock" + std::to_string(i), &list->transform()));
    notice->singleMissionBlock = PuxGameMissionBlock::MakeWidget("SingleMissionBlock", &go->transform());
    // As in the pause menu, this part exists for the event world type alone; the flag given to
    // AddStarPieceRows is the one difference in how the rows are made.
    if constexpr (std::is_base_of_v<PopupGameMissionNotice_EventWorld, T>) {
        const engine::Ref<StarPieceSetter> rows = AddStarPieceRows(*go, false);
        notice->setStarPieces = [rows](const MapInfo& map, std::int32_t location) {
            if (StarPieceSetter* setter = rows.Get()) setter->Set(map, static_cast<StarPieceSetter::Location>(location));
        };
    }
    PopupGameMissionNotice::Services s{.texts = Roles().texts};
    s.playInfo = PlayInfo();
    notice->SetServices(std::move(s));
    go->SetActive(true);
    return go;
}

}  // namespace

// The event world variants are registered under the plain name plus "_" and the world's id, so an
// id of "X" would give "PopupPauseMenu_X". The name used to open the popup has to be put together
// the same way. The item screen and the quit confirmation have one template each.
void RegisterInGamePopupTemplates(engine::Resources& resources) {
    resources.RegisterTemplate(std::string(kFolder) + "PopupActiveItemScene", BuildItemScene);
    const std::string world = std::string("_") + kEventWorldId;
    ui_parts::RegisterNamedPopupTemplate(resources, "PopupPauseMenu", BuildPauseMenu<PopupPauseMenu>);
    ui_parts::RegisterNamedPopupTemplate(resources, "PopupPauseMenu" + world,
                                         BuildPauseMenu<PopupPauseMenu_AstrineEventWorld>);
    ui_parts::RegisterNamedPopupTemplate(resources, "PopupConfirmQuit_BonusStage", BuildQuitBonusStage);
    ui_parts::RegisterNamedPopupTemplate(resources, "PopupGameMissionNotice",
                                         BuildMissionNotice<PopupGameMissionNotice>);
    ui_parts::RegisterNamedPopupTemplate(resources, "PopupGameMissionNotice" + world,
                                         BuildMissionNotice<PopupGameMissionNotice_AstrineEventWorld>);
}

// The object is created at the first call and shared by all later ones. Callers get a reference
// and must not delete it.
PuxsPanelPopups& InGamePanelPopups() {
    static StagePanelPopups popups;
    return popups;
}

// Sets two doors and leaves the rest of the struct as it was, so it can be combined with other
// code that fills the same struct.
void FillInGameItemDoors(PuxsBoardDoors& doors) {
    doors.isActiveItemPick = [] { return IsActiveItemPick(); };
    doors.setActiveItemTarget = [](PuxGameBaseObj* piece) { SetActiveItemTarget(piece); };
}

}  // namespace tavor
