/*
 * Builds the missions popup in code and registers it as a resource template. Registration stores a
 * factory together with a services function, and nothing is built until the factory runs. Each run
 * makes the popup object, a recycling list and an inactive row template, asks the services
 * function for a fresh set, and activates the popup last. The default services come from the
 * client's roles and the application root, and they allow for the root being absent.
 */
#include "client/lobby/MissionPopupTemplates.h"

#include <chrono>
#include <string>
#include <utility>

#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "app/scene/GlobalScene.h"
#include "app/stores/ContentManagement.h"
#include "app/stores/GlobalNotificationBadge.h"
#include "client/ClientRoles.h"
#include "client/RootParts.h"
#include "assets/text/Localization.h"
#include "client/root/ClientLooks.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/device/DeviceInfo.h"
#include "ui/navigation/PropertyInfoBar.h"
#include "ui/popup/PopupManager.h"
#include "client/UiTemplateParts.h"

namespace tavor {

namespace {

using ui_parts::Child;
using ui_parts::Label;
using ui_parts::ButtonOf;

// These names serve both as clip names in PanelAnimation and as the names given to the row view in
// BuildRow. The two uses must stay equal, or the view would ask for a clip its panels do not have.
constexpr const char* kAnimIn = "Mission_In";
constexpr const char* kAnimOut = "Mission_Out";
// Rows fit in the window at once: 5 of 140.
constexpr float kViewportSize = 700.0f;

// Gives a panel its in and out clips of 0.3 seconds each. Automatic play is off, so activating the
// panel starts neither clip.
engine::Animation* PanelAnimation(engine::GameObject& panel) {
    auto* animation = panel.AddComponent<engine::Animation>();
    animation->playAutomatically = false;
    animation->AddClip({kAnimIn, 0.3, false});
    animation->AddClip({kAnimOut, 0.3, false});
    return animation;
}

// Builds the reward icon with separate picture pairs for items and for characters. The quantity
// label sits under its own object, so that label and holder can be hidden together through
// objQuantity.
GameItemIcon* RewardIcon(engine::GameObject& parent) {
    engine::GameObject* object = Child(parent, "Reward");
    auto* icon = object->AddComponent<GameItemIcon>();
    icon->imgBackground = Child(*object, "Background")->AddComponent<engine::Image>();
    icon->imgIcon = Child(*object, "Icon")->AddComponent<engine::Image>();
    icon->imgCharacterBackground = Child(*object, "CharacterBackground")->AddComponent<engine::Image>();
    icon->imgCharacterIcon = Child(*object, "CharacterIcon")->AddComponent<engine::Image>();
    engine::GameObject* quantity = Child(*object, "Quantity");
    icon->objQuantity = quantity;
    icon->txtQuantity = Label(*quantity, "Text", 22);
    icon->HeartTimeHolder = &Child(*object, "HeartTime")->transform();
    // The frames: green for a reward to receive, blue otherwise.
    icon->colStateReceive = engine::Color{0.30f, 0.80f, 0.35f, 1.0f};
    icon->colStateNormal = engine::Color{0.30f, 0.50f, 0.90f, 1.0f};
    return icon;
}

// Builds the two faces of a mission row. The open panel holds the buttons, progress, reward and
// texts, and the closed one holds the remaining time. Both have their own animation with the same
// clip names, so the view can swap them with one pair of names.
void BuildRow(engine::GameObject& row) {
    auto* view = row.AddComponent<NormalMissionSlotView>();
    engine::GameObject* open = Child(row, "Open");
    engine::GameObject* closed = Child(row, "Closed");
    view->openPanel = open;
    view->closedPanel = closed;
    view->openPanelAnim = PanelAnimation(*open);
    view->closedPanelAnim = PanelAnimation(*closed);
    view->animIn = kAnimIn;
    view->animOut = kAnimOut;
    view->remainTimeText = Label(*closed, "RemainTime", 30);
    view->btnDelete = ButtonOf(*open, "Delete");
    view->btnReceive = ButtonOf(*open, "Receive");
    view->btnGo = ButtonOf(*open, "Go");
    view->progressBar = Child(*open, "ProgressBar")->AddComponent<engine::Image>();
    view->progressText = Label(*open, "ProgressText", 22);
    view->rewardIcon = RewardIcon(*open);
    view->missionTypeText = Label(*open, "Type", 22);
    view->missionText = Label(*open, "Mission", 26);
    engine::GameObject* tooltip = Child(*open, "Tooltip");
    view->tooltip = tooltip;
    view->tooltipText = Label(*tooltip, "Text", 22);
    // The tooltip starts hidden, and its text goes with it because the label is its child.
    tooltip->SetActive(false);
    view->colStageMode = engine::Color{0.20f, 0.55f, 0.95f, 1.0f};
    view->colMulti = engine::Color{0.95f, 0.45f, 0.20f, 1.0f};
    view->colCommon = engine::Color{0.35f, 0.35f, 0.35f, 1.0f};
}

// Makes one popup from the template. The object is inactive while its parts and services are
// filled in, so it becomes active only when complete.
engine::GameObject* BuildMissionPopup(engine::Transform* parent,
                                      const std::function<PopupMission::Services()>& services) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupMission>(), parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<PopupMission>();
    popup->exitButton = ButtonOf(*go, "Close");
    engine::GameObject* list = Child(*go, "Scroll");
    auto* scroller = list->AddComponent<RecyclingList>();
    scroller->viewportSize = kViewportSize;
    popup->scroller = scroller;
    // The row template stays inactive under the popup; the list makes its rows.
    engine::GameObject* row = Child(*go, "MissionSlot");
    // The row is a child of the popup, not of the scroll list, so the template is not among the
    // list's own objects.
    BuildRow(*row);
    row->SetActive(false);
    popup->missionSlotPrefab = row;
    // An empty services function is allowed here: the popup is then built without a SetServices
    // call.
    if (services) popup->SetServices(services());
    go->SetActive(true);
    return go;
}

}  // namespace

PopupMission::Services MissionRootServices() {
    PopupMission::Services s{
        .sounds = Roles().sounds,
        .indicator = Roles().indicator,
        .connection = Roles().connection,
        .clock = Roles().clock,
        .scenes = Roles().scenes,
        .analytics = Roles().analytics,
        .shops = Roles().shops,
        .badges = Roles().badges};
    // The root may not exist. The server and player data are then null, while the role-based
    // services above are still filled in.
    Global* root = Global::GetInstance();
    s.server = root ? &root->Server() : nullptr;
    s.myInfo = root ? root_parts::MyInfo(*root) : nullptr;

    s.missionText = [](std::string_view label, bool english) {
        Localization& texts = Localization::Inst();
        // English is requested by naming the language; otherwise the overload without a language
        // argument chooses it.
        return english ? texts.GetText(MS_FILE_TYPE::Popup_Mission, label, MS_LANG_TYPE::English).Text()
                       : texts.GetText(MS_FILE_TYPE::Popup_Mission, label).Text();
    };
    // Forwards the press to the navigation bar's own option button, so both routes run the same
    // click handler. The bar is looked up at each press because it can be absent.
    s.pressOption = [] {
        PropertyInfoBar* bar = NavigationBar();
        if (bar && bar->btnOption) {
            bar->btnOption->Click();
        } else {
            engine::Debug::LogError("PopupMission: no navigation bar option button");
        }
    };
    // Keeps the root pointer found when the services were made, so the root must outlive them.
    // Without a root nothing is updated and the continuation is not run.
    s.updateCharacterDataIfAvailable = [root](std::function<void()> then) {
        if (root) root->Contents().UpdateCharacterDataIfAvailable(std::move(then));
    };
    return s;
}

// The services function is moved into the factory, which owns it for as long as the template is
// registered.
void RegisterMissionPopupTemplates(engine::Resources& resources, std::function<PopupMission::Services()> services) {
    resources.RegisterTemplate(
        std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupMission>(),
        [services = std::move(services)](engine::Transform* parent) { return BuildMissionPopup(parent, services); });
}

void RegisterMissionPopupTemplates(engine::Resources& resources) {
    // The function itself is passed, not its result, so the root is looked up for each popup made
    // and need not exist at registration.
    RegisterMissionPopupTemplates(resources, MissionRootServices);
}

}  // namespace tavor
