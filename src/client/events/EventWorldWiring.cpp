/*
 * Assembles the event world's objects and supplies the callbacks through which their components
 * reach the rest of the client. Builders create objects and fill in component fields, while the
 * service functions pack roles, the admission manager and request callbacks. The admission manager
 * is the shared state: StartAdmissionManager makes it current, after which the entry icon and the
 * list rows read it. Start it before making their services, because those store the pointer they
 * find at that moment. Most callbacks look up the server, popup stack or scene loader when they
 * run, and a missing one ends in an empty answer or no action.
 */
#include "client/events/EventWorldWiring.h"

#include <optional>
#include <string>
#include <utility>

#include "app/Error.h"
#include "app/player/GlobalMyInfo.h"
#include "client/ClientRoles.h"
#include "client/RootParts.h"
#include "client/UiTemplateParts.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/login/WebLink.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/v2/SceneLoader.h"
#include "ui/v2/UIManager.h"
#include "world/event/astrine/AstrineEventIconController.h"
#include "world/lobby/NaviWorldList.h"

namespace tavor {

namespace {

using ui_parts::ButtonOn;
using ui_parts::Child;
using ui_parts::Label;

using root_parts::ServerNow;
using root_parts::Requests;

// The object stays inactive while its parts are added, so the popup is first active with its
// buttons, labels and services in place. Keep the final activation last. The "Ok" object carries
// both the caption and the price, which puts the two labels on the same button.
engine::GameObject* BuildConfirmEventPurchase(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupConfirmEventPurchase>(), parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<PopupConfirmEventPurchase>();
    popup->txtDesc = Label(*go, "Desc", 26);
    engine::GameObject* ok = Child(*go, "Ok");
    popup->okButton = ButtonOn(*ok);
    popup->txtOk = Label(*ok, "Text", 28);
    popup->txtPrice = Label(*ok, "Price", 28);
    popup->exitButton = ButtonOn(*Child(*go, "Close"));
    popup->SetServices(ConfirmPurchaseServices());
    go->SetActive(true);
    return go;
}

}  // namespace

// The scene loader is looked up when the load is asked for, not when the services are made.
// Without a loader the request is dropped before the log line, so that line in the log means the
// loader was really called.
RichEventAdmissionInfoManager::Services AdmissionManagerServices() {
    RichEventAdmissionInfoManager::Services s;
    s.checkServiceAvailable = [] { return Roles().connection.PassServiceGate(); };
    s.loadEventWorldScene = [] {
        SceneLoader* loader = SceneLoader::Inst();
        if (!loader) return;
        engine::Debug::Log("event world: loading " +
                           std::string(SceneLoader::SceneName(SCENE_TYPE_V2::AstrineEventWorld)));
        loader->LoadSceneAsync(SCENE_TYPE_V2::AstrineEventWorld);
    };
    return s;
}

// The manager becomes the current one before OnAwake and OnStart, so code reached from either can
// already find it through GetInstance. The registered pointer does not own the manager; the
// returned unique_ptr does, so the caller has to hold on to it while others use it.
std::unique_ptr<RichEventAdmissionInfoManager> StartAdmissionManager(Global& root) {
    auto manager = std::make_unique<RichEventAdmissionInfoManager>(root.Server(), AdmissionManagerServices());
    RichEventAdmissionInfoManager::SetInstance(manager.get());
    manager->OnAwake(&root);
    manager->OnStart();
    return manager;
}

// Called from the popup's builder, so the roles are read when a popup is built and not when its
// template is registered.
PopupConfirmEventPurchase::Services ConfirmPurchaseServices() {
    return {.connection = Roles().connection, .account = Roles().account};
}

// Both registrations test for an existing entry first, so calling this again leaves the earlier
// template and prototype as they are. The popup is registered as a builder function, the icon as a
// ready object.
void RegisterEventWorldTemplates(engine::Resources& resources) {
    const std::string popup = std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupConfirmEventPurchase>();
    if (!resources.HasTemplate(popup)) resources.RegisterTemplate(popup, BuildConfirmEventPurchase);
    const std::string icon = std::string(UIManager::UIResourcePath) + "/AstrineEventIconController";
    if (!resources.Load(icon)) {
        engine::GameObject& object = resources.CreatePrototype(icon);
        object.AddComponent<engine::RectTransform>();
        auto* controller = object.AddComponent<AstrineEventIconController>();
        controller->_button = ButtonOn(*Child(object, "Button"));
    }
}

// The controller sits on the outer object and what the player sees hangs below "Root", so hiding
// "Root" leaves the controller's own object active. Services are not set here; the caller supplies
// them from EntryIconServices.
AstrineEventEntryIconController* BuildEventEntryIcon(engine::GameObject& parent) {
    engine::GameObject* object = Child(parent, "AstrineEventEntryIcon");
    auto* icon = object->AddComponent<AstrineEventEntryIconController>();
    engine::GameObject* root = Child(*object, "Root");
    root->SetActive(false);
    icon->_root = root;
    icon->_entryButton = ButtonOn(*root);
    icon->_clearText = Label(*root, "ClearText", 20);
    engine::GameObject* dot = Child(*root, "RedDot");
    icon->_redDot = dot->AddComponent<engine::Image>();
    dot->SetActive(false);
    return icon;
}

// The admission manager is read once, here, while the request callback looks up the server at each
// call.
AstrineEventEntryIconController::Services EntryIconServices() {
    AstrineEventEntryIconController::Services s{.clock = Roles().clock};
    s.admission = RichEventAdmissionInfoManager::GetInstance();
    s.requestEventInfo = [](std::function<void(std::optional<proto::RichEventInfoRes>)> onAnswer) {
        GameServerRequests* server = Requests();
        if (!server) {
            // An empty answer is given at once, within the same call, so the caller is not left
            // waiting for a reply that cannot come.
            if (onAnswer) onAnswer(std::nullopt);
            return;
        }
        server->Request<proto::RichEventInfoRes>(proto::RichEventInfoReq(), std::move(onAnswer), false);
    };
    return s;
}

// Makes a fresh list at each call, in the manager's record order. Without a manager the list is
// empty.
std::vector<std::shared_ptr<EventWorldListScrollerData>> EventWorldRows() {
    std::vector<std::shared_ptr<EventWorldListScrollerData>> rows;
    RichEventAdmissionInfoManager* admission = RichEventAdmissionInfoManager::GetInstance();
    if (!admission) return rows;
    // The time is read once so that the rows of one list are judged at the same moment. It can be
    // empty, and is passed on to IsClosed that way.
    const std::optional<ServerTime> now = ServerNow();
    const int count = admission->GetAdmissionInfoCount();
    for (int i = 0; i < count; ++i) {
        const RichEventAdmissionInfoManager::Record record = admission->GetAdmissionInfo(i);
        // An index without a record is skipped, so the list can be shorter than the count.
        if (!record) continue;
        auto row = std::make_shared<EventWorldListScrollerData>();
        row->worldIndex = 1;
        row->eventId = record->eventid();
        const bool paid = admission->IsPaid(record->eventid());
        row->unlock = paid || !IsClosed(record.get(), now);
        // Purchase is offered just for a locked row. An unpaid, closed record whose type offers a
        // purchase gives unlock false and purchasable true; once paid, the same record gives
        // unlock true and purchasable false, whatever its type.
        row->purchasable = !row->unlock && OffersAdmissionPurchase(record->admissiontype());
        row->price = record->ticketdiamondprice();
        rows.push_back(std::move(row));
    }
    return rows;
}

EventListSlotView::Services EventRowServices(NaviWorldList* panel) {
    EventListSlotView::Services s{.clock = Roles().clock, .connection = Roles().connection, .boxes = Roles().boxes};
    s.admission = RichEventAdmissionInfoManager::GetInstance();
    // The rows' callback can outlive the panel, so it holds a Ref and not the raw pointer; once
    // the panel is gone, closing it does nothing.
    const engine::Ref<NaviWorldList> panelRef(panel);
    s.closeWorldList = [panelRef] {
        if (NaviWorldList* list = panelRef.Get()) list->Close(false);
    };
    s.openConfirmPurchase = [](const PopupConfirmEventPurchase::Args& args,
                               std::function<void(POPUP_RESULT_ID)> onClosed) {
        PopupManager* stack = PopupManager::Inst();
        if (!stack) {
            // The caller gets NONE both here and when the popup closes without a result, so NONE
            // must be read as "not confirmed", not as proof that the popup was shown.
            if (onClosed) onClosed(POPUP_RESULT_ID::NONE);
            return;
        }
        stack->Open<PopupConfirmEventPurchase>(
            args,
            [onClosed = std::move(onClosed)](PopupHandle& handle) {
                if (onClosed) onClosed(handle.ResultId().value_or(POPUP_RESULT_ID::NONE));
            },
            true, POPUP_DEPTH::DEFAULT);
    };
    s.buyAdmission = [](std::function<void(std::optional<proto::BuyRichEventAdmissionRes>)> onAnswer) {
        GameServerRequests* server = Requests();
        if (!server) {
            // No server counts as no answer, the same empty value the caller has to handle for the
            // request itself.
            if (onAnswer) onAnswer(std::nullopt);
            return;
        }
        // The admission record names no number: the server takes an unset
        // one for its event world.
        server->Request<proto::BuyRichEventAdmissionRes>(proto::BuyRichEventAdmissionReq(), std::move(onAnswer), true);
    };
    s.applyWallet = [](const proto::UserPropertyData& wallet) {
        Global* root = Global::GetInstance();
        // The update is dropped when the root or the player's data is absent.
        if (GlobalMyInfo* info = root ? root_parts::MyInfo(*root) : nullptr) info->UpdatePropertyInfo(wallet);
    };
    return s;
}

// Lays out the view without services; those come from EventRowServices. The view keeps the picture
// objects themselves, not their Image components, and the price label sits below the purchase
// button's object, so it is hidden together with it.
void BuildEventRowTemplate(engine::GameObject& row) {
    auto* view = row.AddComponent<EventListSlotView>();
    view->back = row.AddComponent<engine::Image>();
    view->eventImage = Child(row, "EventImage");
    view->eventImage->AddComponent<engine::Image>();
    view->eventImage_Dimmed = Child(row, "EventImage_Dimmed");
    view->eventImage_Dimmed->AddComponent<engine::Image>();
    view->worldButton = ButtonOn(*Child(row, "WorldButton"));
    view->btnPlay = Child(row, "BtnPlay");
    view->btnPurchase = Child(row, "BtnPurchase");
    view->textPrice = Label(*view->btnPurchase, "Price", 24);
}

}  // namespace tavor
