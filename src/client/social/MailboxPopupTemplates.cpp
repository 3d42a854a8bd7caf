/*
 * Builds the mailbox popup in code, registers it as a resource template and opens it through the
 * popup stack. Registration stores a factory. Each time a popup is made from the template, the
 * factory gathers the services, builds the object tree and wires the popup's fields to it. Both
 * row templates are built along with the popup and hang inactive beneath it. By default the
 * services come from the client roles, the application root and the player data, and the parts
 * that need a missing root or missing player data are left unset or answer with nothing.
 */
#include "client/social/MailboxPopupTemplates.h"

#include <optional>
#include <string>
#include <utility>

#include "app/master/GlobalMaster.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "app/stores/GlobalNotificationBadge.h"
#include "assets/text/Localization.h"
#include "client/ClientRoles.h"
#include "client/RootParts.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include "sdk/halvern/SocialHalvern.h"
#include "sdk/login/WebLink.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "session/social/MailboxRequests.h"
#include "skills/characters/PuxCharacterManager.h"
#include "ui/popup/PopupManager.h"
#include "characters/buddy/BuddyPopup.h"
#include "client/social/FriendPopupTemplates.h"
#include "client/characters/ScoutPopupTemplates.h"
#include "client/UiTemplateParts.h"

namespace tavor {

namespace {

using ui_parts::Child;
using ui_parts::Label;
using ui_parts::ButtonOf;

// The game row's template, kept inactive under the popup; the list makes
// its rows from it.
engine::GameObject* BuildGameRow(engine::GameObject& popup, const MailServices& services) {
    // The row is switched off before any component is added, so it never shows as a mail entry
    // itself; it only serves as the pattern for the list's rows.
    engine::GameObject* row = Child(popup, "GameMailBoxSlot");
    row->SetActive(false);
    auto* view = row->AddComponent<GameMailBoxSlotView>();
    engine::GameObject* iconObject = Child(*row, "Icon");
    auto* icon = iconObject->AddComponent<GameItemIcon>();
    icon->imgBackground = Child(*iconObject, "Background")->AddComponent<engine::Image>();
    icon->imgIcon = Child(*iconObject, "Item")->AddComponent<engine::Image>();
    icon->imgCharacterBackground = Child(*iconObject, "CharacterBackground")->AddComponent<engine::Image>();
    icon->imgCharacterIcon = Child(*iconObject, "Character")->AddComponent<engine::Image>();
    engine::GameObject* quantity = Child(*iconObject, "Quantity");
    icon->objQuantity = quantity;
    icon->txtQuantity = Label(*quantity, "Count", 24);
    icon->HeartTimeHolder = &Child(*iconObject, "HeartTime")->transform();
    view->itemIcon = icon;
    view->titleText = Label(*row, "Title", 30);
    view->messageText = Label(*row, "Message", 24);
    engine::GameObject* holder = Child(*row, "Expiry");
    view->expiredHolder = holder;
    view->expiredText = Label(*holder, "TimeLeft", 22);
    // This label's text is set once here from the localized table, because it is the same for
    // every mail without an expiry. The view gets the label's whole object rather than its text,
    // so it can only be shown or hidden as a unit with the wording already in place.
    engine::Text* noExpiry = Label(*row, "NoExpiry", 22);
    noExpiry->text = services.texts.Text(MS_FILE_TYPE::Popup_MailBox, "NoExpiry");
    view->infinityText = &noExpiry->gameObject();
    view->deleteButton = ButtonOf(*row, "ButtonDelete");
    view->receiveButton = ButtonOf(*row, "ButtonReceive");
    return row;
}

// The friend row's template, kept inactive under the popup.
engine::GameObject* BuildFriendRow(engine::GameObject& popup) {
    engine::GameObject* row = Child(popup, "FriendMailBoxSlot");
    row->SetActive(false);
    auto* view = row->AddComponent<FriendMailboxSlotView>();
    view->titleText = Label(*row, "Title", 30);
    view->messageText = Label(*row, "Message", 24);
    view->expiredText = Label(*row, "ExpiredTime", 20);
    view->receiveButton = ButtonOf(*row, "ButtonReceive");
    engine::GameObject* taken = Child(*row, "Received");
    taken->AddComponent<engine::Image>();
    view->receivedMarker = taken;
    view->sendButton = ButtonOf(*row, "ButtonSend");
    view->sendHeartButton = ButtonOf(*row, "ButtonSendHeart");
    // Both heart images are children of the send-heart button, not of the row, so hiding the
    // button hides them too. The view holds them as objects in order to switch between the two
    // states.
    view->heartOnImage = Child(view->sendHeartButton->gameObject(), "HeartOn");
    view->heartOnImage->AddComponent<engine::Image>();
    view->heartOffImage = Child(view->sendHeartButton->gameObject(), "HeartOff");
    view->heartOffImage->AddComponent<engine::Image>();
    view->deleteButton = ButtonOf(*row, "ButtonDelete");
    return row;
}

// Creates the popup under `parent` and returns it active. The object stays inactive while it is
// assembled, so the popup is not switched on with fields still null. An empty `services` function
// is allowed and skips SetServices, leaving the popup with the services it already holds.
engine::GameObject* BuildMailboxPopup(engine::Transform* parent, const std::function<MailServices()>& services) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupMailbox>(), parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<PopupMailbox>();
    popup->exitButton = ButtonOf(*go, "Close");
    engine::GameObject* tabs = Child(*go, "Tabs");
    popup->gameMailToggle = Child(*tabs, "ToggleGameMail")->AddComponent<engine::Toggle>();
    popup->friendMailToggle = Child(*tabs, "ToggleFriendMail")->AddComponent<engine::Toggle>();
    auto* list = Child(*go, "ScrollList")->AddComponent<RecyclingList>();
    list->viewportSize = 700.0f;
    popup->scrollList = list;
    // The services must be set before the game row is built, because BuildGameRow reads the
    // "NoExpiry" text from them through GetServices().
    if (services) popup->SetServices(services());
    popup->gameRowTemplate = BuildGameRow(*go, popup->GetServices());
    popup->friendRowTemplate = BuildFriendRow(*go);
    popup->emptyMarker = &Label(*go, "Empty", 30)->gameObject();
    popup->receiveAllButton = ButtonOf(*go, "ButtonReceiveAll");
    engine::GameObject* dimmed = Child(*go, "ButtonReceiveAllDimmed");
    dimmed->AddComponent<engine::Image>();
    popup->receiveAllDimmed = dimmed;
    popup->receiveHeartCountText = Label(*go, "TodayReceiveCount", 24);
    // Activation comes last, after every field above has been assigned; a new field should be
    // wired before this line.
    go->SetActive(true);
    return go;
}

using root_parts::MyInfo;

// Collects the services for one popup. Plain members are fixed at this moment, while most of the
// lambdas look up their singleton or data again on each call and so follow later changes.
MailServices MailboxRootServices() {
    MailServices s{.sounds = Roles().sounds,
                   .indicator = Roles().indicator,
                   .connection = Roles().connection,
                   .texts = Roles().texts,
                   .analytics = Roles().analytics,
                   .clock = Roles().clock,
                   .badges = Roles().badges};
    Global* root = Global::GetInstance();
    s.myInfo = MyInfo();
    // `mailbox` is created only when both the root and the player data exist, since the request
    // object is built from the server and from a dereferenced `myInfo`. Otherwise it stays empty.
    if (root && s.myInfo) {
        MailboxRequests::Services requests{.clock = Roles().clock};
        // The heart limit is read from the master data on each call instead of being copied here,
        // so master data loaded later is picked up. The captured root is known to be non-null
        // inside this branch.
        requests.maxHeart = [root] { return root->Master().MasterData().heartbasedata().maxheart(); };
        s.mailbox = std::make_shared<MailboxRequests>(root->Server(), *s.myInfo, std::move(requests));
    }
    // Answers nullopt without a root or without the system base data, so the caller can tell "not
    // known" from a real stage number, including 0.
    s.heartUnlimitedStage = [root]() -> std::optional<std::int32_t> {
        if (!root || !root->Master().MasterData().has_systembasedata()) return std::nullopt;
        return root->Master().MasterData().systembasedata().heartunlimitedstage();
    };
    // Looks up the player data anew on each call, unlike `s.myInfo`, which keeps the pointer found
    // when the popup was made. A player with no highest stage yet gives nullopt, not index 0.
    s.highestStageMainIndex = []() -> std::optional<std::int32_t> {
        const GlobalMyInfo* my = MyInfo();
        if (!my || !my->singleGameInfo.highestStage) return std::nullopt;
        return my->singleGameInfo.GetHighestStageMainIndex();
    };

    s.hasUnreadInquiry = [] { return SocialHalvern::Inst().HasUnreadInquiry(); };
    s.setReadInquiry = [] { SocialHalvern::Inst().SetReadInquiry(); };
    s.openInquiryPage = [](std::int64_t userNo, const std::string& nickname) {
        WebLink::OpenCustomerSupportPage(userNo, nickname);
    };
    s.updateScoutTicketCount = UpdateOpenScoutTicketCount;
    // This and restoreCharacterDisplay form a pair: the first moves the character display to the
    // mailbox location, the second returns it to the previous one. Without a character manager
    // both do nothing.
    s.placeCharacterDisplay = [] {
        if (PuxCharacterManager* manager = PuxCharacterManager::GetInstance())
            manager->SetInfoToMainModelController(PuxCharacterManager::Location::MailBox);
    };
    s.restoreCharacterDisplay = [] {
        if (PuxCharacterManager* manager = PuxCharacterManager::GetInstance()) manager->SetInfoPrevLocation();
    };
    // Reloads the buddy list only when that popup is active on the stack; with no stack or no such
    // popup, nothing happens.
    s.characterArrived = [] {
        PopupManager* stack = PopupManager::Inst();
        if (auto* buddy = stack ? stack->GetActivePopup<BuddyPopup>() : nullptr) buddy->ReloadList();
    };
    // The activity arrives as a plain number and is cast straight to the tracker's enum, as is the
    // friendship type. Their numeric values must therefore stay in step with the tracker's enums,
    // since the casts check nothing.
    s.trackSocialEvent = [](std::int32_t activity, FriendshipType friendship, const std::string& snsUserId,
                            bool multiple) {
        UlmeterWrapper::Inst().TrackSocialEvent(static_cast<UlmeterWrapper::SocialActivity>(activity),
                                                static_cast<UlmeterWrapper::FriendshipType>(friendship), snsUserId,
                                                multiple);
    };
    s.richText = [](const std::string& text, int fontSize) { return Localization::ConvertToRichText(text, fontSize); };
    s.socialFriends = social::AdapterFriendCache();
    s.openSendHeart = OpenHeartConfirmation;
    return s;
}

}  // namespace

// The template's key is the built-in popup folder followed by the popup's type name. `services` is
// moved into the factory and lives as long as the factory does, so whatever it captures must last
// that long too.
void RegisterMailboxPopupTemplates(engine::Resources& resources, std::function<MailServices()> services) {
    resources.RegisterTemplate(
        std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupMailbox>(),
        [services = std::move(services)](engine::Transform* parent) { return BuildMailboxPopup(parent, services); });
}

// Passes the function itself, not its result, so roles and player data are read when a popup is
// made and need not be ready at registration.
void RegisterMailboxPopupTemplates(engine::Resources& resources) {
    RegisterMailboxPopupTemplates(resources, MailboxRootServices);
}

// Without a popup stack this returns at once and `onClose` is never called, so callers must not
// depend on it to continue.
void OpenMailbox(PopupMailbox::Args args, std::function<void(std::int32_t returnValue)> onClose) {
    PopupManager* stack = PopupManager::Inst();
    if (!stack) return;
    stack->Open<PopupMailbox>(
        args,
        [onClose = std::move(onClose)](PopupHandle& handle) {
            // An empty `onClose` is accepted. A popup closed with no result reports NONE through
            // value_or; one closed with a result reports that result's number.
            if (!onClose) return;
            const auto result = handle.ResultId();
            onClose(static_cast<std::int32_t>(result.value_or(POPUP_RESULT_ID::NONE)));
        },
        true, POPUP_DEPTH::DEFAULT);
}

}  // namespace tavor
