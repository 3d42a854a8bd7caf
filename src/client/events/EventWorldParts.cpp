// Sections: overlays (root canvas, progress panel); the scene's requests and
// notice box; the world kind; services of the panel and of the world.
#include "client/events/EventWorldParts.h"

#include <any>
#include <optional>
#include <string>
#include <utility>

#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "app/stores/RichEventAdmissionInfoManager.h"
#include "app/master/TutorialTable.h"
#include "client/RootParts.h"
#include "client/UiTemplateParts.h"
#include "client/tutorial/Tutorials.h"
#include "assets/sound/SoundManager.h"
#include "assets/text/MsFileType.h"
#include "client/login/ClientLogin.h"
#include "client/ClientRoles.h"
#include "engine/Engine.h"
#include "engine/animation/Animation.h"
#include "engine/animation/TweenComponents.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "popups/events/PopupEventReward.h"
#include "events/world/PopupEventWorldBonusReward.h"
#include "settings/tutorial/PopupTutorial.h"
#include "session/BrisaNet.h"
#include "session/events/EventRequests.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/v2/SceneLoader.h"
#include "ui/v2/UIManager.h"
#include "world/event/astrine/AstrineEventIconController.h"
#include "world/event/astrine/AstrineEventWorldScene.h"
#include "world/event/astrine/AstrineEventWorldStageBase.h"
#include "world/event/base/WorldProgressState.h"

namespace tavor {

namespace {

// The main bar, its effect strip and the icon container all take this width, so a change here
// keeps the three equally wide.
constexpr float kMainBarWidth = 400.0f;

using ui_parts::ButtonOf;
using ui_parts::Child;
using ui_parts::ChildWith;
using root_parts::ServerNow;

// Searches the loaded objects on each call and gives null while no world exists. Hooks that
// outlive a scene ask again each time instead of keeping the pointer.
AstrineEventWorld* SceneEventWorld() { return engine::FindObjectOfType<AstrineEventWorld>(); }

// ---- Overlays ----

// A tap on the overlay canvas's blocker reaches the canvas.
class OverlayBlockerTap final : public engine::Component {
public:
    OverlayBlockerTap() = default;
    // Right after this copy both references still name the template's objects; OnCopied turns them
    // to the copy's own.
    OverlayBlockerTap(const OverlayBlockerTap& other)
        : engine::Component(other), canvas(other.canvas), button(other.button) {}

    engine::Ref<UIRootCanvas> canvas;
    engine::Ref<engine::Button> button;

protected:
    // The button is read once, here, so it has to be set before the component wakes; without one
    // no tap is subscribed.
    void Awake() override {
        if (!button) return;
        // The callback holds its own reference to the canvas instead of `this` and resolves it on
        // each tap, so a canvas that is gone makes the tap do nothing. The subscription itself
        // ends with this component's lifetime.
        const engine::Ref<UIRootCanvas> target = canvas;
        button->onClick.Subscribe([target] {
            if (UIRootCanvas* c = target.Get()) c->OnClickBlocker();
        }).AddTo(lifetime());
    }
    // Without the remapping, a tap on a copied overlay would reach the template's canvas instead
    // of the one on screen.
    void OnCopied(const engine::CopyMap& map) override {
        canvas = Remap(map, canvas);
        button = Remap(map, button);
    }
};

// Callers use the result unchecked, so the object has to carry a RectTransform already.
engine::RectTransform* RectOf(engine::GameObject& object) { return object.GetComponent<engine::RectTransform>(); }

// Anchored at `at` of its parent, `size` large.
engine::RectTransform* Place(engine::GameObject& object, engine::Vector2 at, engine::Vector2 size) {
    // Only position and size change; anchors and pivot stay as the child was made with.
    engine::RectTransform* rect = RectOf(object);
    rect->anchoredPosition = at;
    rect->sizeDelta = size;
    return rect;
}

// An image that shows only: taps go through it.
engine::Image* PlacedPicture(engine::GameObject& parent, const std::string& name, engine::Vector2 at,
                             engine::Vector2 size) {
    engine::GameObject* object = Child(parent, name);
    Place(*object, at, size);
    auto* image = object->AddComponent<engine::Image>();
    image->raycastTarget = false;
    return image;
}

// Builds the canvas template used when none is registered under its path. The canvas component
// comes before the blocker because the tap handler and the canvas refer to each other.
void BuildRootCanvas(engine::GameObject& root) {
    root.AddComponent<engine::RectTransform>();
    root.AddComponent<engine::Canvas>()->sortingOrder = kEventWorldOverlayOrder;
    auto* canvas = root.AddComponent<UIRootCanvas>();
    canvas->_uiCamera = ChildWith<engine::Camera>(root, "UICamera");
    // The blocker covers the screen while it is shown.
    engine::GameObject* blocker = Child(root, "Blocker");
    // Anchors in opposite corners tie the blocker to the edges of its parent, so it follows every
    // screen size without a fixed one.
    engine::RectTransform* full = RectOf(*blocker);
    full->anchorMin = {0.0f, 0.0f};
    full->anchorMax = {1.0f, 1.0f};
    // The image is what a tap hits; the button beside it turns the hit into a click, which the tap
    // component passes to the canvas.
    blocker->AddComponent<engine::Image>()->raycastTarget = true;
    auto* tap = blocker->AddComponent<OverlayBlockerTap>();
    tap->canvas = canvas;
    tap->button = blocker->AddComponent<engine::Button>();
    canvas->_blocker = blocker;
}

// Makes the hidden original of one reward entry in an icon's detail. Its children are found again
// through the controller's fields, so a new child needs a field there too.
MainStarPieceRewardItemController* BuildRewardItem(engine::GameObject& detail) {
    engine::GameObject* itemObj = Child(detail, "Item");
    Place(*itemObj, {0.0f, 0.0f}, {72.0f, 72.0f});
    auto* item = itemObj->AddComponent<MainStarPieceRewardItemController>();
    item->_itemIcon = PlacedPicture(*itemObj, "Icon", {0.0f, 0.0f}, {64.0f, 64.0f});
    item->_count = ChildWith<engine::Text>(*itemObj, "Count");
    item->_countBg = ChildWith<engine::RectTransform>(*itemObj, "CountBg");
    item->_countBg->anchoredPosition = {20.0f, -24.0f};
    item->_countBg->sizeDelta = {24.0f, 30.0f};
    item->_tween = itemObj->AddComponent<engine::TweenScale>();
    // Off at first, so the item keeps its scale until something enables the tween.
    item->_tween->SetEnabled(false);
    // One picture per item code, named after its member.
    const auto* codes = proto::ItemCode_descriptor();
    // Walks the enum by position in its declaration, not by number. With codes 0, 1 and 5, the
    // sprite for 5 lands at index 2, so the sprite's name identifies the code and its index does
    // not.
    for (int i = 0; i < codes->value_count(); ++i) {
        item->_itemSprites.push_back(engine::Sprite::Create(codes->value(i)->name()));
    }
    // The original stays hidden; it serves as a pattern, not as an entry of its own.
    itemObj->SetActive(false);
    return item;
}

// Makes the original of a reward icon: a tappable picture, its count, three state objects and the
// detail with the item original inside. The panel keeps it as `_rewardIconOrigin`.
MainStarPieceRewardIconController* BuildRewardIcon(engine::GameObject& panelObj) {
    engine::GameObject* iconObj = Child(panelObj, "RewardIcon");
    Place(*iconObj, {0.0f, 0.0f}, {90.0f, 90.0f});
    auto* icon = iconObj->AddComponent<MainStarPieceRewardIconController>();
    // Gives the button an area to be hit; the pictures from PlacedPicture let taps through and
    // could not do this.
    iconObj->AddComponent<engine::Image>()->raycastTarget = true;
    icon->_button = iconObj->AddComponent<engine::Button>();
    icon->_countForReward = ChildWith<engine::Text>(*iconObj, "Count");
    icon->_off = Child(*iconObj, "Off");
    icon->_on = Child(*iconObj, "On");
    icon->_checked = Child(*iconObj, "Checked");
    // The detail opens below the icon, above the world.
    engine::GameObject* detail = Child(*iconObj, "Detail");
    Place(*detail, {0.0f, -140.0f}, {320.0f, 120.0f});
    icon->_detail = detail->AddComponent<engine::Canvas>();
    icon->_openDetailAnimation = detail->AddComponent<engine::Animation>();
    // The clip must not run when the detail is merely created or shown; it waits to be played.
    icon->_openDetailAnimation->playAutomatically = false;
    // Name, length in seconds and loop flag: opening takes 0.3 seconds and runs once.
    icon->_openDetailAnimation->SetClip({"Open", 0.3, false});
    // The container is a child of the detail, so whatever is put into it shows, hides and goes
    // away together with the detail.
    icon->_rewardItemContainer = &Child(*detail, "Items")->transform();
    icon->_itemOrigin = BuildRewardItem(*detail);
    return icon;
}

// A band along the top of the screen: the time left, the main bar with its
// reward icons, the bonus bar and its button, the hint button. Only the
// buttons and the icons take taps; the rest of the screen is the world's.
void BuildProgressPanel(engine::GameObject& root) {
    engine::RectTransform* band = root.AddComponent<engine::RectTransform>();
    // Both anchors lie on the parent's top edge and the pivot is the band's own top, so the band
    // hangs down from the edge whatever the screen height.
    band->anchorMin = {0.0f, 1.0f};
    band->anchorMax = {1.0f, 1.0f};
    band->pivot = {0.5f, 1.0f};
    // The horizontal anchors are apart, so the 0 is added to the parent's width and means full
    // width. The vertical ones coincide, so 240 is the height itself.
    band->sizeDelta = {0.0f, 240.0f};
    auto* panel = root.AddComponent<AstrineEventProgressInfo>();
    panel->_eventRemainings = ChildWith<engine::Text>(root, "Remaining");
    Place(panel->_eventRemainings->gameObject(), {0.0f, 90.0f}, {400.0f, 40.0f});
    panel->_progressMainStarPiece = PlacedPicture(root, "MainBar", {0.0f, 30.0f}, {kMainBarWidth, 20.0f});
    panel->_progressEffectBar = ChildWith<engine::RectTransform>(root, "EffectBar");
    // Same position as the main bar, so the 24 by 24 effect starts out centred on it.
    panel->_progressEffectBar->anchoredPosition = {0.0f, 30.0f};
    panel->_progressEffectBar->sizeDelta = {24.0f, 24.0f};
    // A child of the bar rather than of the panel, so it moves with the bar; its size repeats the
    // bar's 400 by 20.
    panel->_progressEffect = ChildWith<engine::RectTransform>(panel->_progressMainStarPiece->gameObject(), "Effect");
    panel->_progressEffect->sizeDelta = {kMainBarWidth, 20.0f};
    panel->_rewardIconContainer = &Child(root, "Icons")->transform();
    Place(panel->_rewardIconContainer->gameObject(), {0.0f, -30.0f}, {kMainBarWidth, 90.0f});
    // Built under the root and not in the container, so the container holds no icon until the
    // panel fills it.
    panel->_rewardIconOrigin = BuildRewardIcon(root);
    panel->_progressBonusStarPiece = PlacedPicture(root, "BonusBar", {-60.0f, -95.0f}, {240.0f, 16.0f});
    panel->_bonusRewardButton = ButtonOf(root, "BonusReward");
    Place(panel->_bonusRewardButton->gameObject(), {110.0f, -95.0f}, {80.0f, 60.0f});
    panel->_informationButton = ButtonOf(root, "Information");
    Place(panel->_informationButton->gameObject(), {300.0f, 90.0f}, {60.0f, 60.0f});
    // Runs while the overlay is registered, so the sound and clock roles must be in place by then.
    // The other hooks look up the world, the requests and the popup stack when called and are not
    // bound to one scene.
    panel->SetServices(ProgressPanelServices());
}

// ---- The scene's requests and notice box ----

void OpenNoticeBox(const std::string& messageLabel, std::function<void()> onClosed) {
    PopupManager* stack = PopupManager::Inst();
    // With no popup stack no box opens and `onClosed` does not run.
    if (stack == nullptr) return;
    PopupMsgBox::Args box;
    box.TitleFile = MS_FILE_TYPE::Base_Common;
    box.Title = "Notice";
    // The message is a label looked up in the tutorial texts, while the title comes from the
    // common ones; pass a label here, not finished text.
    box.MessageFile = MS_FILE_TYPE::Tutorial_Explain;
    box.Message = messageLabel;
    box.Style = PopupMsgBox::Style::Ok;
    stack->Open<PopupMsgBox>(
        std::move(box),
        [onClosed = std::move(onClosed)](PopupHandle&) {
            // Calling an empty std::function throws, so callers may pass none only because of this
            // test; the other popup hooks do the same.
            if (onClosed) onClosed();
        },
        true, POPUP_DEPTH::DEFAULT);
}

}  // namespace

// Gathers all that the requests need, or gives up as a whole: the result is either complete or
// null, and a holder may keep the null.
std::unique_ptr<EventRequests> MakeEventRequests(const ClientLogin* login) {
    Global* root = Global::GetInstance();
    GlobalMyInfo* myInfo = root != nullptr ? root_parts::MyInfo(*root) : nullptr;
    // These tests are what permit the dereferences in the return below; a new dependency taken by
    // reference needs its own test here.
    if (login == nullptr || root == nullptr || myInfo == nullptr || !login->events || !login->ui) return nullptr;
    EventRequests::Services s{.indicator = Roles().indicator, .clock = Roles().clock, .badges = Roles().badges};
    // Asked anew on every call. The connection is tested before the user agent is read, and a
    // missing network, connection or agent all count as logged out.
    s.isLoggedIn = [] {
        BrisaNet* net = BrisaNet::GetInstance();
        if (net == nullptr || !net->IsConnected()) return false;
        const Skarn::User::UserAgent* agent = net->User().UserAgent();
        return agent != nullptr && agent->IsLoggedIn();
    };
    s.openRewardPopup = [](const std::vector<PuxEventRewardItem>& items, std::function<void()> onClosed) {
        PopupManager* stack = PopupManager::Inst();
        if (stack == nullptr) {
            // With no popup stack the callback runs at once, so a caller that continues after the
            // popup is not left waiting.
            if (onClosed) onClosed();
            return;
        }
        stack->Open<PopupEventReward>(
            PopupEventReward::Args{items},
            [onClosed = std::move(onClosed)](PopupHandle&) {
                if (onClosed) onClosed();
            },
            true, POPUP_DEPTH::DEFAULT);
    };
    return std::make_unique<EventRequests>(root->Server(), *login->events, *myInfo, *login->ui,
                                           engine::Engine::Instance().tasks(), std::move(s));
}

EventRequests* CurrentEventWorldRequests() {
    // The first holder with requests wins. Holders without any, from a scene built before the
    // login road was ready, are passed over. The holder keeps ownership, so use the pointer right
    // away and do not store it past the scene.
    for (EventWorldRequestsHolder* holder : engine::FindObjectsOfType<EventWorldRequestsHolder>()) {
        if (holder->requests) return holder->requests.get();
    }
    return nullptr;
}

void RegisterEventWorldOverlays(engine::Resources& resources) {
    const std::string folder = std::string(UIManager::UIResourcePath) + "/";
    // The lookup comes first so that a canvas registered by someone else stays as it is; the panel
    // below is created without such a lookup.
    if (!resources.Load(folder + "UIRootCanvas")) BuildRootCanvas(resources.CreatePrototype(folder + "UIRootCanvas"));
    BuildProgressPanel(resources.CreatePrototype(folder + "AstrineEventProgressInfo"));
}

// `login` is stored, not called, here. Each scene build asks it again, so the kind can be
// registered before the login road exists.
EventWorldKind AstrineEventWorldKind(std::function<ClientLogin*()> login) {
    EventWorldKind kind;
    kind.addScene = [login](engine::GameObject& root) -> WorldSceneBase* {
        // The holder sits on the scene root, where CurrentEventWorldRequests finds it and where
        // the requests end with the scene. An empty `login` or a null answer leaves the holder
        // empty.
        root.AddComponent<EventWorldRequestsHolder>()->requests = MakeEventRequests(login ? login() : nullptr);
        auto* scene = root.AddComponent<AstrineEventWorldScene>();
        // The scene names its overlays by type. Pointers to type_info may be kept, since those
        // objects last until the program ends.
        scene->_overlays = {&typeid(AstrineEventProgressInfo), &typeid(AstrineEventIconController)};
        return scene;
    };
    kind.addWorld = [login](engine::GameObject& object) -> WorldBase* {
        auto* world = object.AddComponent<AstrineEventWorld>();
        // The world gets no requests directly; its hooks find the holder that addScene put on the
        // root.
        world->SetEventServices(EventWorldKindServices(login ? login() : nullptr));
        return world;
    };
    kind.addStageNode = [](engine::GameObject& object) -> WorldStageBase* {
        return object.AddComponent<AstrineEventWorldStageBase>();
    };
    return kind;
}

// Fills the panel's hooks. Those that find their target missing do nothing or answer false, so the
// panel can exist outside an event world.
AstrineEventProgressInfo::Services ProgressPanelServices() {
    AstrineEventProgressInfo::Services s{.sounds = Roles().sounds, .clock = Roles().clock};
    s.getEventInfo = [](AstrineEventProgressInfo::EventInfoCallback onInfo) {
        AstrineEventWorld* world = SceneEventWorld();
        // False means there was no world to ask and `onInfo` will not be called; true means only
        // that the world has taken the callback.
        if (world == nullptr) return false;
        world->GetEventInfo(std::move(onInfo));
        return true;
    };
    s.getAdmissionInfo = [](const std::string& eventId,
                            std::function<void(const AstrineEventProgressInfo::AdmissionRecord&)> onRecord) {
        // Without a manager the record callback is dropped, not called with null.
        if (RichEventAdmissionInfoManager* manager = RichEventAdmissionInfoManager::GetInstance()) {
            manager->GetAdmissionInfo(eventId, std::move(onRecord));
        }
    };
    s.isAdmissionRequesting = [] {
        const RichEventAdmissionInfoManager* manager = RichEventAdmissionInfoManager::GetInstance();
        // No manager counts as no request under way.
        return manager != nullptr && manager->IsRequesting();
    };
    s.receiveMainReward = [](const proto::StarPieceReward& reward, std::function<void()> onReceived) {
        // With no requests in the loaded scene the claim is not sent and `onReceived` never runs.
        if (EventRequests* requests = CurrentEventWorldRequests()) {
            requests->ReceiveMainStarPieceReward(reward, std::move(onReceived));
        }
    };
    s.worldId = [] { return WorldProgressState::WorldID(); };
    s.openHint = [](const std::string& tutorialId) {
        if (PopupManager* stack = PopupManager::Inst()) {
            stack->Open<PopupTutorial>(PopupTutorial::Args{tutorialId}, {}, true, POPUP_DEPTH::DEFAULT);
        }
    };
    s.openBonusReward = [](const AstrineEventProgressInfo::BonusRewardArgs& args,
                           std::function<void(const proto::RichEventInfoRes*)> onClosed) {
        PopupManager* stack = PopupManager::Inst();
        if (stack == nullptr) return;
        stack->Open<PopupEventWorldBonusReward>(
            PopupEventWorldBonusReward::Args{args.CurrentBonusPieceCount, args.CurrentReward, args.NextReward},
            [onClosed = std::move(onClosed)](PopupHandle& handle) {
                // The pointer form of any_cast gives null instead of throwing when the popup
                // returned nothing or another type, so `onClosed` must accept null. The result
                // points into the handle; copy what is needed after the callback.
                if (onClosed) onClosed(std::any_cast<proto::RichEventInfoRes>(&handle.ReturnValue));
            },
            true, POPUP_DEPTH::DEFAULT);
    };
    return s;
}

// Fills the world's hooks. `login` may be null, but if given it is kept as a plain pointer and
// must outlive the services.
AstrineEventWorld::EventServices EventWorldKindServices(ClientLogin* login) {
    AstrineEventWorld::EventServices s{.clock = Roles().clock};
    s.requestEventInfo = [](AstrineEventWorld::EventInfoCallback onInfo) {
        if (EventRequests* requests = CurrentEventWorldRequests()) requests->RequestRichEventInfo(std::move(onInfo));
    };
    s.getAdmissionInfo = [](const std::string& eventId) -> AstrineEventWorld::AdmissionRecord {
        RichEventAdmissionInfoManager* manager = RichEventAdmissionInfoManager::GetInstance();
        // This form answers at once, with null when there is no manager; the panel's hook uses the
        // form with a callback.
        return manager != nullptr ? manager->GetAdmissionInfo(std::string_view(eventId)) : nullptr;
    };
    s.setTutorialCondition = [](proto::TutorialEventConditionType condition) {
        // The live manager is fetched per call, and without one the condition is dropped.
        if (TutorialManager* manager = LiveTutorialManager()) manager->SetCurEventConditionType(condition);
    };
    // Without a tutorial table no tutorial is held.
    const auto table = [login]() -> TutorialTable* {
        // Evaluated on each call, not once, because the table may be built after the world got its
        // services. Until IsBuilt holds, the hooks below act as if there were no table.
        return login != nullptr && login->tutorials && login->tutorials->IsBuilt() ? login->tutorials.get() : nullptr;
    };
    s.setNeedConditionData = [table](proto::TutorialNeedActionConditionType kind, bool on) {
        // Needs both the table and a live manager; if either is missing the flag is not recorded.
        if (table() == nullptr) return;
        if (TutorialManager* manager = LiveTutorialManager()) manager->SetNeedConditionData(kind, on);
    };
    s.hasTutorial = [table](std::int32_t id) {
        const TutorialTable* t = table();
        return t != nullptr && t->GetTutorialInfo(id) != nullptr;
    };
    s.isClearTutorial = [table](std::int32_t id) {
        const TutorialTable* t = table();
        // An unbuilt table gives false, so false does not prove that the tutorial exists and is
        // open; hasTutorial tells that.
        return t != nullptr && t->IsClearTutorial(id);
    };
    s.openNoticeBox = OpenNoticeBox;
    s.goToLobby = [] {
        // Without a scene loader the call has no effect and the current scene stays.
        if (SceneLoader* loader = SceneLoader::Inst()) loader->LoadSceneAsync(SCENE_TYPE::LobbyScene);
    };
    return s;
}

}  // namespace tavor
