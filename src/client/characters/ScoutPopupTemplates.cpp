/*
 * Builds the scout screen and its two purchase confirmations in code, as trees of engine objects,
 * and gathers the callbacks those screens run on. The builders only lay out objects and fill the
 * popup component's fields; RegisterScoutPopupTemplates hands them to the resources as callbacks,
 * keyed by folder and popup name. ScoutPopupDoors installs the services, whose lambdas keep a
 * reference to the root and a plain pointer to the login, so both must outlive it. Singletons such
 * as the popup stack are looked up at each call, and their absence is answered with nothing, false
 * or null.
 */
#include "client/characters/ScoutPopupTemplates.h"

#include "characters/scout/PopupConfirmScout.h"
#include "characters/scout/info/PopupScoutInfo.h"

#include <chrono>
#include <string>
#include <utility>

#include "client/events/EventWiring.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/stores/GlobalNotificationBadge.h"
#include "characters/buddy/BuddyPopup.h"
#include "client/login/ClientLogin.h"
#include "client/ClientRoles.h"
#include "client/RootParts.h"
#include "client/characters/BuddyPopupTemplates.h"
#include "client/characters/ScoutViewTemplates.h"
#include "client/shop/ShopPopupTemplates.h"
#include "client/UiTemplateParts.h"
#include "client/characters/ScoutWiring.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/animation/Animation.h"
#include "popups/stage/ready/PopupStageReady.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "session/BrisaNet.h"
#include "session/events/PuxEventContext.h"
#include "session/events/PuxEventManager.h"
#include "session/user/TutorialRewardRequests.h"
#include "shop/screens/ShopScreenServices.h"
#include "skills/characters/PuxCharacterManager.h"
#include "tutorial/engine/TutorialManager.h"
#include "ui/navigation/PropertyInfoBar.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

namespace {

using ui_parts::ButtonOf;
using ui_parts::Child;
using ui_parts::Label;

// The length of each animator state of the built-in screen.
constexpr double kStateSeconds = 0.6;
// Applies to each of the three clips Mascot() adds, so all mascots keep the same timing.
constexpr double kMascotClipSeconds = 0.5;

using root_parts::MyInfo;

// Builds a price with two faces: one plain text, and a pair of origin and sale text. The Discount
// face is switched off here, so a price starts out undiscounted until something swaps the faces.
// The pointers stored in the component lead into its own child objects and hold only as long as
// those live.
DiscountText* Price(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* go = Child(parent, name);
    auto* text = go->AddComponent<DiscountText>();
    text->normalObj = Child(*go, "Normal");
    text->normalText = Label(*text->normalObj, "Text", 30);
    text->discountObj = Child(*go, "Discount");
    text->discountObj->SetActive(false);
    text->discountOriginText = Label(*text->discountObj, "Origin", 24);
    text->discountText = Label(*text->discountObj, "Sale", 30);
    return text;
}

// Builds a sale tag that starts hidden. The object goes off before the component is added, so the
// tag never shows without its text.
ReddotBalloon* Tag(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* go = Child(parent, name);
    go->SetActive(false);
    auto* tag = go->AddComponent<ReddotBalloon>();
    tag->tagText = Label(*go, "Text", 20);
    return tag;
}

// Each call makes a controller of its own, so two animators never share one, while the state
// length is the same for all. Pass `active` as false for a part that must not show when the screen
// first opens, as the doctor machine does.
engine::Animator* Animated(engine::GameObject& parent, const std::string& name, bool active = true) {
    engine::GameObject* go = Child(parent, name);
    go->SetActive(active);
    auto* animator = go->AddComponent<engine::Animator>();
    animator->SetController(MakeScoutAnimatorController(kStateSeconds));
    return animator;
}

engine::Animation* Mascot(engine::GameObject& parent, const std::string& name) {
    auto* animation = Child(parent, name)->AddComponent<engine::Animation>();
    // Both machines use this builder for all their mascots, so code that plays a clip by name
    // finds the same three names on each of them.
    for (const char* clip : {"AN_Scout_Character_01", "AN_Scout_Character_02", "AN_Scout_Character_02_Idle"}) {
        animation->AddClip({clip, kMascotClipSeconds, false});
    }
    return animation;
}

// Returns the object and not a component, because callers either keep it as a plain switch or hang
// their own parts on it, as the banner and the notice do.
engine::GameObject* Hidden(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* go = Child(parent, name);
    go->SetActive(false);
    return go;
}

// The basis machine starts on and the doctor machine off, so the screen opens on the basis one.
// The screen and mascots of a machine hang under that machine's object, so switching the machine
// takes them along. The background and the door parts hang on the screen itself and stay
// independent of which machine shows.
void BuildMachines(ScoutPopup& p, engine::GameObject& go) {
    p.animatorMain = Animated(go, "Background");
    p.defaultScout = Animated(go, "BasisMachine");
    p.doctorScout = Animated(go, "DoctorMachine", false);
    p.animatorScoutScreen = Animated(p.defaultScout->gameObject(), "Screen");
    p.animatorDoctorScoutScreen = Animated(p.doctorScout->gameObject(), "Screen");
    p.animationScoutMurbel = Mascot(p.defaultScout->gameObject(), "Mascot");
    p.animationActiveMurbel = Mascot(p.defaultScout->gameObject(), "MascotActive");
    p.animationDoctorScoutMurbel = Mascot(p.doctorScout->gameObject(), "Mascot");
    p.animationDoctorActiveMurbel = Mascot(p.doctorScout->gameObject(), "MascotActive");
    p.goDoorFrame = Hidden(go, "DoorFrame");
    p.goDoorDeco_1 = Hidden(go, "DoorDeco_1");
    p.goDoorDeco_2 = Hidden(go, "DoorDeco_2");
}

void BuildPayButtons(ScoutPopup& p, engine::GameObject& go) {
    // One parent for all the pay buttons, so that switching this object hides or shows the whole
    // bar.
    engine::GameObject* bottom = Child(go, "BottomButton");
    p.goBottomButton = bottom;
    // The coin, diamond and ticket buttons, in pay-type order.
    p.btnScout.push_back(ButtonOf(*bottom, "btnScoutCoin"));
    p.btnScout.push_back(ButtonOf(*bottom, "btnScoutDia"));
    p.btnScout.push_back(ButtonOf(*bottom, "btnScoutTicket"));
    p.btnDoctorScout = ButtonOf(*bottom, "btnDoctorScout");
    // From here on the buttons are read by position: 0 is coin, 1 is diamond, 2 is ticket. A
    // button pushed between them above would move the prices and tags onto the wrong buttons.
    p.textGoldValue = Price(p.btnScout[0]->gameObject(), "Price");
    // Hangs on the bar and not on the coin button, so it can stay visible when that button is
    // switched off; the doctor medal's off value below is placed the same way.
    p.textGoldOffValue = Price(*bottom, "GoldOffValue");
    p.textDiaValue = Price(p.btnScout[1]->gameObject(), "Price");
    // Tickets have no sale face, so a bare label is enough where the other payments get a Price.
    p.textTicketValue = Label(p.btnScout[2]->gameObject(), "Count", 30);
    p.textDoctorMedalValue = Price(p.btnDoctorScout->gameObject(), "Price");
    p.textDoctorMedalOffValue = Price(*bottom, "DoctorMedalOffValue");
    p.textDoctorMedal.push_back(Label(*bottom, "DoctorMedalBalance", 26));
    p.reddotGold = Tag(p.btnScout[0]->gameObject(), "Sale");
    p.reddotDia = Tag(p.btnScout[1]->gameObject(), "Sale");
    p.reddotDoctorMedal = Tag(p.btnDoctorScout->gameObject(), "Sale");
}

// Children made later lie above earlier ones, so the order of the calls below is also the stacking
// order: machines, pay buttons, other buttons, result views, touch blocker. Move a call only with
// that in mind.
engine::GameObject* BuildScout(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<ScoutPopup>(), parent);
    // Off before the component is added and never switched on here, so the screen is not enabled
    // with half its fields empty.
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* p = go->AddComponent<ScoutPopup>();
    BuildMachines(*p, *go);
    BuildPayButtons(*p, *go);
    p->btnScoutDetailInfo = ButtonOf(*go, "btnScoutDetailInfo");
    // Only the label's object is kept: the screen can show or hide the caution through this field,
    // but does not get its text component from it.
    p->goScoutCaution = &Label(*go, "ScoutCaution", 20)->gameObject();
    p->goBanner = Hidden(*go, "Banner");
    // The image sits on the banner object itself and the text below it, so one switch shows or
    // hides both.
    p->bannerImage = p->goBanner->AddComponent<engine::RawImage>();
    p->bannerText = Label(*p->goBanner, "Text", 24);
    p->btnBack = ButtonOf(*go, "btnBack");
    p->btnBuddy = ButtonOf(*go, "btnBuddy");
    p->btnShiftDoctorScout = ButtonOf(*go, "btnShiftDoctorScout");
    p->btnShiftDefaultScout = ButtonOf(*go, "btnShiftDefaultScout");
    p->btnDoctorScoutInfo.push_back(ButtonOf(*go, "btnDoctorScoutInfo"));
    // The page comes back already switched off, so it needs no SetActive here.
    p->doctorScoutDetailInfoPopup = &BuildDoctorScoutDetailInfo(*go, "DoctorScoutDetailInfo")->gameObject();
    p->noticePopup = Hidden(*go, "Notice");
    p->noticeOk = ButtonOf(*p->noticePopup, "btnOk");
    // The result and the costume ticket are made as children of the screen, after its buttons, so
    // they cover them when shown. Both belong to this tree and end with it.
    const ScoutResultViews views = BuildScoutResultViews(&go->transform());
    p->scoutResult = views.result;
    p->costumeTicket = views.costumeTicket;
    // Last, so that it lies above everything it blocks.
    p->touchBlocker = Child(*go, "TouchBlocker");
    // While this object is active its image is a raycast target and takes the touches meant for
    // what lies below; switching the object off lets them through again.
    p->touchBlocker->AddComponent<engine::Image>()->raycastTarget = true;
    p->touchBlocker->SetActive(false);
    // Left inactive: the screen's enabling reports the player's location and
    // asks for a banner, which a preload must not do.
    return go;
}

// Unlike BuildScout, this returns an active object. It stays off while LayConfirmPurchase fills
// the common purchase parts and the detail button is added, and goes on last, so that whatever
// runs on enabling finds the fields set.
engine::GameObject* BuildConfirm(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupConfirmPurchase_Scout>(), parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<PopupConfirmPurchase_Scout>();
    LayConfirmPurchase(*go, *popup);
    popup->btnDetail = ButtonOf(*go, "btnDetail");
    go->SetActive(true);
    return go;
}

// Follows the same off, fill, on order as BuildConfirm, but lays every part itself instead of
// using the shop's common layout. The fixed and the discount price are both left on here; choosing
// between them is up to the popup.
engine::GameObject* BuildStandAloneScoutConfirm(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupConfirmScout>(), parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<PopupConfirmScout>();
    popup->saleReddot = Child(*go, "SaleTag")->AddComponent<ReddotTag>();
    popup->textDesc = Label(*go, "Desc", 26);
    popup->objFixedPrice = Child(*go, "FixedPrice");
    popup->textFixedPriceValue = Label(*popup->objFixedPrice, "Value", 36);
    popup->objDiscountPrice = Child(*go, "DiscountPrice");
    popup->textPriceValue = Label(*popup->objDiscountPrice, "Price", 30);
    popup->textDiscountPriceValue = Label(*popup->objDiscountPrice, "Value", 36);
    popup->textPay = Label(*go, "Pay", 40);
    popup->textPayAfterPurchase = Label(*go, "PayAfterPurchase", 40);
    // The order sets the index: imgPayType[0] is PayTypeIcon and imgPayType[1] is
    // PayTypeIconAfter.
    for (const char* name : {"PayTypeIcon", "PayTypeIconAfter"}) {
        popup->imgPayType.emplace_back(Child(*go, name)->AddComponent<engine::Image>());
    }
    popup->okButton = ButtonOf(*go, "Purchase");
    popup->textPurchaseBtn = Label(popup->okButton->gameObject(), "Text", 28);
    popup->exitButton = ButtonOf(*go, "Close");
    go->SetActive(true);
    return go;
}

using ui_parts::Stack;

// The price-down event against the server clock.
std::optional<ScoutPriceDown> PriceDown() {
    // Gives no value when the event manager, the root, the context or its event is missing. A
    // known but closed event still gives a value, with its first member false, so callers must not
    // treat the two cases as one.
    const PuxEventManager* registry = PuxEventManager::GetInstance();
    const Global* root = Global::GetInstance();
    const auto* context = registry ? registry->GetEventContext<PuxEventScoutPriceDownContext>() : nullptr;
    const PuxEvent* event = context ? context->Event() : nullptr;
    if (event == nullptr || root == nullptr) return std::nullopt;
    // Read once and used for all three answers, so the open flag and both remaining times belong
    // to the same moment.
    const std::optional<ServerTime> now = root->ServerClock();
    // Turns a tick span into seconds as a double and keeps the fraction: a span of a minute and a
    // half becomes 90.0.
    const auto seconds = [](Ticks t) { return std::chrono::duration<double>(t).count(); };
    return ScoutPriceDown{event->IsOpen(now), seconds(event->RemainTime(now)), seconds(event->OpenRemainTime(now))};
}

// The fields are copied out of a local BuddyServices, so they stay usable after this function
// returns. The last three callbacks are made here, because they concern the buddy popup itself.
void AddLeaving(ScoutServices& s, Global& root) {
    // What leaving restores is the buddy screen's, scene for scene.
    BuddyServices buddy = BuddyRootServices(root);
    s.mainScene = buddy.mainScene;
    s.refreshLobbyWorld = buddy.refreshLobbyWorld;
    s.isStageFail = buddy.isStageFail;
    s.showStageFail = buddy.showStageFail;
    s.refreshVersusLobby = buddy.refreshVersusLobby;
    s.showVersusResult = buddy.showVersusResult;
    s.stageReadyWithStageOpen = buddy.stageReadyWithStageOpen;
    s.stageReadySetCharacterInfo = buddy.stageReadySetCharacterInfo;
    s.sceneCanvases = buddy.sceneCanvases;
    s.setTutorialContentFromScene = buddy.setTutorialContentFromScene;
    s.setTutorialCondition = buddy.setTutorialCondition;
    s.updateCharacterDataIfAvailable = buddy.updateCharacterDataIfAvailable;
    s.isCalledByBuddy = [] { return BuddyPopup::callByBuddy; };
    s.clearCalledByBuddy = [] { BuddyPopup::callByBuddy = false; };
    // Finds the buddy popup at the time of the call and closes it through its own back handling.
    // Without a stack or an open buddy popup nothing happens.
    s.closeBuddy = [] {
        PopupManager* stack = Stack();
        if (auto* buddy = stack ? stack->GetActivePopup<BuddyPopup>() : nullptr) buddy->OnBtnBack(true);
    };
}

void AddAnalytics(ScoutServices& s) {
    // The reason travels as a plain number, so the scout code need not know the analytics enum.
    // The cast checks nothing; callers must pass a value of ScoutTicketChangeReason.
    s.trackScoutTicketEvent = [](std::int32_t reason, std::int32_t quantity, std::int32_t balance) {
        UlmeterWrapper::Inst().TrackScoutTicketEvent(static_cast<UlmeterWrapper::ScoutTicketChangeReason>(reason),
                                                     quantity, balance);
    };
}

}  // namespace

// `login` may be null: then `boxes` and `makeRequests` give null, and the discount request and the
// tutorial completion return without doing anything. `root` is captured by reference in several
// lambdas, so it must outlive every copy of the result.
ScoutServices ScoutRootServices(Global& root, ClientLogin* login) {
    ScoutServices s{.sounds = Roles().sounds,
                    .connection = Roles().connection,
                    .player = Roles().player,
                    .indicator = Roles().indicator,
                    .analytics = Roles().analytics,
                    .texts = Roles().texts,
                    .assets = Roles().assets,
                    .shops = Roles().shops,
                    .badges = Roles().badges};
    s.myInfo = [] { return MyInfo(); };
    s.playInfo = [&root]() -> GlobalPlayInfo* { return root.PlayInfo(); };
    // Taken once, not at each call. The login's ui must therefore be set before the services are
    // made, and that same object must stay alive while they are in use.
    SessionUi* boxes = login && login->ui ? login->ui.get() : nullptr;
    s.boxes = [boxes] { return boxes; };
    // Gives null when the player's info, the play info or the dialogs are missing, so callers must
    // check the result, which they then own.
    s.makeRequests = [&root, boxes](ScoutRequests::Services hooks) -> std::unique_ptr<ScoutRequests> {
        GlobalMyInfo* my = MyInfo(root);
        GlobalPlayInfo* play = root.PlayInfo();
        if (!my || !play || !boxes) return nullptr;
        return std::make_unique<ScoutRequests>(root.Server(), *my, *play, *boxes, std::move(hooks));
    };
    s.random = [&root](std::int32_t min, std::int32_t max) { return DrawInRange(root.Random(), min, max); };
    s.priceDown = PriceDown;
    // Made at the first ask, kept with the services (reset at shutdown).
    auto discounts = std::make_shared<std::unique_ptr<EventRequests>>();
    // The extra shared pointer is needed because std::function demands a copyable callable, which
    // a lambda holding a unique_ptr is not. It also makes all copies of the services share one
    // EventRequests. When the player's info or a part of the login is missing, the call returns
    // without ever running `onPrices`, so nobody may wait for it.
    s.requestDiscount = [&root, login, discounts](std::function<void(const ScoutDiscount&)> onPrices) {
        GlobalMyInfo* my = MyInfo(root);
        if (!my || !login || !login->events || !login->ui) return;
        // Built at the first ask that gets past the check above; later asks go straight to the
        // request below.
        if (!*discounts) {
            EventRequests::Services es{
                .indicator = Roles().indicator, .clock = Roles().clock, .badges = Roles().badges};
            es.isLoggedIn = [] {
                // Asked anew each time, so a connection made or lost later is noticed; no BrisaNet
                // counts as not logged in.
                BrisaNet* net = BrisaNet::GetInstance();
                return net != nullptr && net->IsConnected();
            };
            *discounts = std::make_unique<EventRequests>(root.Server(), *login->events, *my, *login->ui,
                                                         engine::Engine::Instance().tasks(), std::move(es));
        }
        (*discounts)->RequestScoutDiscount(std::move(onPrices));
    };
    s.watchEventList = WatchEventList;
    AddAnalytics(s);
    // Without a tutorial manager the answer is false, the same as for tutorials that are not
    // hidden.
    s.tutorialsHidden = [] {
        TutorialManager* tutorials = TutorialManager::Inst();
        return tutorials && tutorials->HideTutorial();
    };
    s.setScoutTutorialContent = [] {
        if (TutorialManager* tutorials = TutorialManager::Inst()) {
            tutorials->SetContentType(TutorialContentType::ScoutTutorial);
        }
    };
    s.completeAutoScoutTutorials = [login] {
        if (!login || !login->tutorialServer) return;
        // Both auto scout steps are reported in one call, so neither is sent without the other.
        login->tutorialServer->CompleteTutorial(
            {proto::TUTORIAL_EVENT_KEY_AUTO_SCOUT, proto::TUTORIAL_EVENT_KEY_AUTO_SCOUT_2}, false);
    };
    s.placeCharacterDisplay = [] {
        if (PuxCharacterManager* manager = PuxCharacterManager::GetInstance())
            manager->SetInfoToMainModelController(PuxCharacterManager::Location::ScoutPopup);
    };
    // Names no location, unlike placeCharacterDisplay: the manager is the one that knows the
    // previous location.
    s.restoreCharacterDisplay = [] {
        if (PuxCharacterManager* manager = PuxCharacterManager::GetInstance()) manager->SetInfoPrevLocation();
    };
    AddLeaving(s, root);
    // True only with an open stage-ready popup that has map info for an event stage; a missing
    // stack, popup or map gives false.
    s.stageReadyOfEventStage = [] {
        PopupManager* stack = Stack();
        const auto* ready = stack ? stack->GetActivePopup<PopupStageReady>() : nullptr;
        return ready != nullptr && ready->GetMapInfo() && ready->GetMapInfo()->IsEventStage();
    };
    s.log = [](const std::string& line) { engine::Debug::Log(line); };
    s.openScoutInfo = [](const std::vector<proto::ScoutPercentData>& rates, proto::ScoutType machine) {
        if (PopupManager* stack = Stack()) {
            // The name is written out here and must stay equal to the one the view templates
            // register for PopupScoutInfo.
            stack->Open("PopupScoutInfo", PopupScoutInfo::Args{rates, machine}, {}, true, POPUP_DEPTH::DEFAULT);
        }
    };
    return s;
}

// Does nothing without a popup stack or an open scout screen, so code that changes the ticket
// count can call it without checking first.
void UpdateOpenScoutTicketCount() {
    PopupManager* stack = ui_parts::Stack();
    if (auto* scout = stack ? stack->GetActivePopup<ScoutPopup>() : nullptr) scout->UpdateTicketCount();
}

// Both service slots are static, so only one of these may live at a time: ending a second one
// would also clear what the first had installed.
ScoutPopupDoors::ScoutPopupDoors(Global& root, ClientLogin* login) {
    ScoutServices::Set(ScoutRootServices(root, login));
    ScoutViewServices::Set(ScoutViewRootServices(root, login));
}

// Clears in the reverse order of installing. Since the installed callbacks hold references to the
// root, this has to run before the root ends.
ScoutPopupDoors::~ScoutPopupDoors() {
    ScoutViewServices::Clear();
    ScoutServices::Clear();
}

// Each key is the built-in folder followed by the popup's name, and the builders give their root
// object that same name. Of the three, only the scout screen comes back inactive; whoever
// instantiates it has to switch it on.
void RegisterScoutPopupTemplates(engine::Resources& resources) {
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<ScoutPopup>(),
                               [](engine::Transform* parent) { return BuildScout(parent); });
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupConfirmPurchase_Scout>(),
                               [](engine::Transform* parent) { return BuildConfirm(parent); });
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupConfirmScout>(),
                               [](engine::Transform* parent) { return BuildStandAloneScoutConfirm(parent); });
}

}  // namespace tavor
