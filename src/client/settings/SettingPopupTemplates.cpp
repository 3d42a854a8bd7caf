// Index: templates (hub, options, sharing, about and its confirmations,
// nickname); services (player, screens, options, sharing, about, nickname);
// the doors.
#include "client/settings/SettingPopupTemplates.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "User.pb.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "app/stores/GlobalNotificationBadge.h"
#include "assets/images/RemoteRawImage.h"
#include "assets/sound/SoundSettings.h"
#include "assets/text/Localization.h"
#include "client/login/ClientLogin.h"
#include "client/ClientRoles.h"
#include "client/RootParts.h"
#include "client/OpenPopupByName.h"
#include "client/UiTemplateParts.h"
#include "client/lobby/LobbyMenuParts.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/InputField.h"
#include "foundation/prefs/Configuration.h"
#include "sdk/attribution/AttributionWrapper.h"
#include "sdk/halvern/SocialHalvern.h"
#include "sdk/login/WebLink.h"
#include "sdk/services/CrashReporter.h"
#include "session/BrisaNet.h"
#include "session/account/AccountManager.h"
#include "proto/messages/ReplyErrors.h"
#include "session/shop/PurchaseManager.h"
#include "tutorial/engine/TutorialManager.h"
#include "ui/widgets/RecyclingList.h"
#include "world/lobby/LobbyWorld.h"
#include "client/lobby/BadgePopupTemplates.h"
#include "settings/hub/PopupCreateNickname.h"
#include "settings/hub/PopupSetting.h"
#include "settings/hub/PopupSettingAbout.h"
#include "settings/hub/PopupSettingChangeBadge.h"
#include "settings/hub/PopupSettingTutorialList.h"
#include "settings/hub/PopupSettingOption.h"
#include "settings/hub/PopupSettingProfileThumbnail.h"
#include "sdk/services/AchievementManager.h"
#include "settings/hub/SettingHubServices.h"
#include "settings/platform/NativeFunctionManager.h"
#include "settings/review/PopupAppReview.h"
#include "social/links/SocialFacebook.h"
#include "social/links/SocialZinnet.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"

namespace tavor {

namespace {

using ui_parts::ButtonOf;
using ui_parts::Child;
using ui_parts::Label;
using ui_parts::LinkButtonOf;

// ---- Templates ----

// The lobby's profile-icon layout, tappable.
ProfileIcon* TappableIcon(engine::GameObject& parent, const std::string& name) {
    // The button goes on the icon's own object, not on a child, so the icon object itself is what
    // the player taps. Callers reach it through btnIcon; no handler is attached here.
    engine::GameObject* object = Child(parent, name);
    ProfileIcon* icon = AddProfileIcon(*object);
    icon->btnIcon = object->AddComponent<engine::Button>();
    return icon;
}

// Starts a popup of type T. The object is named by PopupNameOf<T>(), the same name
// RegisterSettingPopupTemplates appends to the folder, so renaming a popup type's name moves both
// together. The component is returned and the object comes back through `go`. It is left inactive:
// the builder must fill the fields and then call SetActive(true) as its last step.
template <class T>
T* NewPopup(engine::Transform* parent, engine::GameObject*& go) {
    // The caller's pointer is overwritten whatever it held, which is why the builders pass a null
    // one.
    go = engine::GameObject::Create(PopupNameOf<T>(), parent);
    // Switched off before the component is added, so the popup is not active while its part
    // pointers are still unset.
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    return go->AddComponent<T>();
}

// Puts the switch and its button on one object and hangs the two looks, On and Off, below it. Both
// looks are created as they are; which of them shows is left to SwitchButton.
SwitchButton* SwitchOf(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* go = Child(parent, name);
    auto* sw = go->AddComponent<SwitchButton>();
    sw->button = go->AddComponent<engine::Button>();
    sw->on = Child(*go, "On");
    sw->off = Child(*go, "Off");
    return sw;
}

// Lays out the hub page. The builder only creates parts and stores pointers to them; it attaches
// no click handlers and sets no texts, so a part left unassigned here stays at its default in the
// popup.
engine::GameObject* BuildSetting(engine::Transform* parent) {
    engine::GameObject* go = nullptr;
    auto* p = NewPopup<PopupSetting>(parent, go);
    p->exitButton = ButtonOf(*go, "BtnExit");
    engine::GameObject* profile = Child(*go, "Profile");
    p->profileIcon = TappableIcon(*profile, "ProfileIcon");
    p->btnNickname = ButtonOf(*profile, "BtnNickname");
    p->txtNickname = Label(*profile, "TxtNickname", 30);
    p->btnBadgeIcon = ButtonOf(*profile, "BtnBadge");
    // The empty mark and the worn badge are separate siblings, so one can be shown without the
    // other. Neither is switched here.
    p->imbBadgeEmpty = Child(*profile, "BadgeEmpty");
    engine::GameObject* badge = Child(*profile, "BadgeIcon");
    p->badgeIcon = badge->AddComponent<BadgeIcon>();
    p->btnOption = ButtonOf(*go, "BtnOption");
    p->switchBGM = SwitchOf(*go, "SwitchBGM");
    p->switchEffect = SwitchOf(*go, "SwitchEffect");
    // The link state is shown by two sibling objects. The button sits inside Unlinked, so hiding
    // that half also takes away the way to link. BuildProfileThumbnail builds the same shape; keep
    // the two alike.
    engine::GameObject* halvern = Child(*go, "BtnHalvern");
    auto* h = halvern->AddComponent<HalvernButton>();
    h->objUnlinked = Child(*halvern, "Unlinked");
    h->objLinked = Child(*halvern, "Linked");
    h->btnUnlinkedHalvern = ButtonOf(*h->objUnlinked, "Button");
    p->btnHalvern = h;
    // The popup holds the wrapper object as well as the link button inside it. Switching the
    // wrapper off removes the whole entry, the button included.
    p->objZinnet = Child(*go, "Zinnet");
    p->btnZinnet = LinkButtonOf<social::ZinnetButton>(*p->objZinnet, "BtnZinnet");
    p->objFacebook = Child(*go, "Facebook");
    p->btnFacebook = LinkButtonOf<social::FacebookButton>(*p->objFacebook, "BtnFacebook");
    p->btnTutorial = ButtonOf(*go, "BtnTutorial");
    p->btnOfficialWebsite = ButtonOf(*go, "BtnOfficialWebsite");
    p->btnFeedback = ButtonOf(*go, "BtnFeedback");
    p->btnCustomerSupport = ButtonOf(*go, "BtnCustomerSupport");
    p->btnAbout = ButtonOf(*go, "BtnAbout");
    // Both platform buttons are built on every device; this builder makes no platform choice.
    p->btnGameCenter = ButtonOf(*go, "BtnGameCenter");
    p->btnGooglePlayService = ButtonOf(*go, "BtnGooglePlayService");
    p->txtVersion = Label(*go, "TxtVersion", 24);
    p->txtBassUserId = Label(*go, "TxtBaasUserId", 24);
    p->msRevision = Child(*go, "Revision");
    p->btnDebugMode = ButtonOf(*go, "BtnDebugMode");
    // Last step, after every pointer above is set. Moving it up would let the popup run with
    // missing parts.
    go->SetActive(true);
    return go;
}

// Lays out the options page. The switch and the plain button for game push are two separate parts,
// so each can be shown or handled without the other.
engine::GameObject* BuildOption(engine::Transform* parent) {
    engine::GameObject* go = nullptr;
    auto* p = NewPopup<PopupSettingOption>(parent, go);
    p->exitButton = ButtonOf(*go, "BtnExit");
    p->switchGamePush = SwitchOf(*go, "SwitchGamePush");
    p->btnGamePush = ButtonOf(*go, "BtnGamePush");
    p->btnLanguage = ButtonOf(*go, "BtnLanguage");
    p->txtLanguage = Label(*go, "TxtLanguage", 28);
    // Unlike on the hub, these link buttons hang directly below the popup, with no wrapper object
    // to hide them by.
    p->btnZinnet = LinkButtonOf<social::ZinnetButton>(*go, "BtnZinnet");
    p->btnFacebook = LinkButtonOf<social::FacebookButton>(*go, "BtnFacebook");
    go->SetActive(true);
    return go;
}

// Lays out the data-sharing page. On and off are two distinct buttons rather than one
// SwitchButton, so there is no On/Off look to keep in step with the stored choice here.
engine::GameObject* BuildSharing(engine::Transform* parent) {
    engine::GameObject* go = nullptr;
    auto* p = NewPopup<PopupSettingSharingData>(parent, go);
    p->exitButton = ButtonOf(*go, "BtnExit");
    p->txtSharing = Label(*go, "TxtSharing", 26);
    p->btnSharingOn = ButtonOf(*go, "BtnSharingOn");
    p->btnSharingOff = ButtonOf(*go, "BtnSharingOff");
    go->SetActive(true);
    return go;
}

// Lays out the about page with its legal, data and purchase entries. Entries that depend on the
// market currency are built like the others; this builder hides none of them.
engine::GameObject* BuildAbout(engine::Transform* parent) {
    engine::GameObject* go = nullptr;
    auto* p = NewPopup<PopupSettingAbout>(parent, go);
    p->exitButton = ButtonOf(*go, "BtnExit");
    p->btnUserAgreement = ButtonOf(*go, "BtnUserAgreement");
    p->btnPrivacyPolicy = ButtonOf(*go, "BtnPrivacyPolicy");
    p->btnCopyright = ButtonOf(*go, "BtnCopyright");
    p->btnHealthAndSafety = ButtonOf(*go, "BtnHealthAndSafety");
    p->btnSharingUsageData = ButtonOf(*go, "BtnSharingUsageData");
    p->btnDeleteUserData = ButtonOf(*go, "BtnDeleteUserData");
    p->btnDiamondBalance = ButtonOf(*go, "BtnDiamondBalance");
    p->btnFundingAct = ButtonOf(*go, "BtnFundingAct");
    p->btnSpecificCommercialLaw = ButtonOf(*go, "BtnSpecificCommercialLaw");
    // The label is a child of its button, so it disappears with it. It is kept as a field because
    // the title varies by currency, which the commercialLawTitle service resolves.
    p->txtSpecificCommercialLaw = Label(p->btnSpecificCommercialLaw->gameObject(), "Text", 26);
    p->btnPurchaseRecovery = ButtonOf(*go, "BtnPurchaseRecovery");
    go->SetActive(true);
    return go;
}

// A confirmation with OK and cancel; `message` adds the first one's label.
template <class T>
engine::GameObject* BuildConfirmation(engine::Transform* parent) {
    // T must have okButton and cancelButton. There is no exit button in this shape, so a popup
    // that needs one needs its own builder.
    engine::GameObject* go = nullptr;
    auto* p = NewPopup<T>(parent, go);
    p->okButton = ButtonOf(*go, "BtnOk");
    p->cancelButton = ButtonOf(*go, "BtnCancel");
    // For the other two confirmation types this branch is discarded at compile time, so they need
    // no txtMessage member. A plain `if` would fail to compile for a type without it.
    if constexpr (std::is_same_v<T, PopupSettingDeleteUserData>) p->txtMessage = Label(*go, "TxtMessage", 26);
    go->SetActive(true);
    return go;
}

// Builds the row that the icon list uses as its pattern: one view holding Column cells, named
// Icon0 up to Icon(Column - 1). The row itself is a pattern, not something to show.
engine::GameObject* BuildIconRow(engine::GameObject& parent) {
    engine::GameObject* row = Child(parent, "RowTemplate");
    // Off before any cell is added and left off on return, so the pattern does not appear in the
    // popup beside the real rows.
    row->SetActive(false);
    auto* view = row->AddComponent<SettingProfileIconSlotViewRow>();
    for (int i = 0; i < PopupSettingProfileThumbnail::Column; ++i) {
        engine::GameObject* cellObj = Child(*row, "Icon" + std::to_string(i));
        auto* cell = cellObj->AddComponent<SettingProfileIcon>();
        cell->profileIcon = TappableIcon(*cellObj, "ProfileIcon");
        cell->objEmptyAvvo = Child(*cellObj, "EmptyAvvo");
        cell->imgSelectedOutline = Child(*cellObj, "Selected")->AddComponent<engine::Image>();
        // Cells are appended from left to right, so the index in profileIcons equals the column.
        // With 4 columns, index 2 would be Icon2, the third cell.
        view->profileIcons.emplace_back(cell);
    }
    return row;
}

// Lays out the profile picture page: the icon list with its row pattern, the Halvern link button,
// the tip and info buttons and a toast.
engine::GameObject* BuildProfileThumbnail(engine::Transform* parent) {
    engine::GameObject* go = nullptr;
    auto* p = NewPopup<PopupSettingProfileThumbnail>(parent, go);
    p->exitButton = ButtonOf(*go, "BtnExit");
    auto* list = Child(*go, "Scroller")->AddComponent<RecyclingList>();
    // The visible height is four rows. A row height of 100, for example, would give 400. Changing
    // kRowHeight carries over here, but the row's own layout must follow it.
    list->viewportSize = PopupSettingProfileThumbnail::kRowHeight * 4;
    p->scroller = list;
    // The pattern hangs below the popup and not below the scroller, which keeps it apart from the
    // list's own rows.
    p->rowTemplate = BuildIconRow(*go);
    engine::GameObject* halvern = Child(*go, "BtnHalvern");
    auto* h = halvern->AddComponent<HalvernButton>();
    h->objUnlinked = Child(*halvern, "Unlinked");
    h->objLinked = Child(*halvern, "Linked");
    h->btnUnlinkedHalvern = ButtonOf(*h->objUnlinked, "Button");
    p->btnHalvern = h;
    p->btnTip = ButtonOf(*go, "BtnTip");
    p->btnInfo = ButtonOf(*go, "BtnInfo");
    p->objPopupToast = Child(*go, "Toast");
    p->txtToastMessage = Label(*p->objPopupToast, "TxtToast", 26);
    // The toast starts hidden, and its label with it, so activating the popup below does not flash
    // an empty message.
    p->objPopupToast->SetActive(false);
    go->SetActive(true);
    return go;
}

// Lays out the avatar page. The plain image and the remote image are separate parts side by side;
// both exist from the start and the popup decides which to use.
engine::GameObject* BuildChangeAvvo(engine::Transform* parent) {
    engine::GameObject* go = nullptr;
    auto* p = NewPopup<PopupSettingChangeAvvo>(parent, go);
    p->exitButton = ButtonOf(*go, "BtnExit");
    p->imgAvvo = Child(*go, "ImgAvvo")->AddComponent<engine::Image>();
    p->remoteAvvo = Child(*go, "RemoteAvvo")->AddComponent<RemoteRawImage>();
    p->btnAvvo = ButtonOf(*go, "BtnAvvo");
    p->btnChange = ButtonOf(*go, "BtnChange");
    go->SetActive(true);
    return go;
}

// An information page whose only wired part is the exit button.
engine::GameObject* BuildAvvoInfo(engine::Transform* parent) {
    engine::GameObject* go = nullptr;
    auto* p = NewPopup<PopupSettingChangeAvvoDetailInfo>(parent, go);
    p->exitButton = ButtonOf(*go, "BtnExit");
    go->SetActive(true);
    return go;
}

// Lays out the badge page in three groups: the worn badge or its empty state, the three look
// objects, and the list with a controller of its own. The visibility of these groups is not
// decided here.
engine::GameObject* BuildChangeBadge(engine::Transform* parent) {
    engine::GameObject* go = nullptr;
    auto* p = NewPopup<PopupSettingChangeBadge>(parent, go);
    p->exitButton = ButtonOf(*go, "BtnExit");
    p->objEmpty = Child(*go, "Empty");
    p->txtEquipEmpty = Label(*p->objEmpty, "TxtEmpty", 26);
    p->objBadge = Child(*go, "Badge");
    // Everything that describes the worn badge, the unequip button included, sits below objBadge,
    // so hiding that object clears the whole group at once.
    p->equipBadge = BuildBadgeIcon(*p->objBadge, "EquipBadge");
    p->txtGainRoot = Label(*p->objBadge, "TxtGainRoot", 24);
    p->txtGrade = Label(*p->objBadge, "TxtGrade", 28);
    p->btnUnequip = ButtonOf(*p->objBadge, "BtnUnequip");
    p->objNormal = Child(*go, "Normal");
    p->objGold = Child(*go, "Gold");
    p->objPlatinum = Child(*go, "Platinum");
    // The list is run by its own controller component on its own object. The popup keeps a pointer
    // to the controller and not to the scroller or the rows.
    engine::GameObject* listObj = Child(*go, "BadgeList");
    auto* list = listObj->AddComponent<BadgeListScrollerController>();
    list->objEmpty = Child(*listObj, "ListEmpty");
    list->txtNotice = Child(*listObj, "Notice");
    list->btnSort = ButtonOf(*listObj, "BtnSort");
    list->txtSort = Label(*listObj, "TxtSort", 24);
    list->scroller = Child(*listObj, "Scroller")->AddComponent<RecyclingList>();
    // Four rows are visible, as in the profile picture list, but measured with this list's own row
    // height.
    list->scroller->viewportSize = BadgeListScrollerController::kRowHeight * 4;
    engine::GameObject* rowObj = Child(*listObj, "RowTemplate");
    auto* row = rowObj->AddComponent<BadgeListSlotView>();
    // Cells are appended in column order, so icons[0] is Cell0. A view with a different Column
    // gets a matching number of cells without a change here.
    for (int i = 0; i < BadgeListSlotView::Column; ++i) {
        engine::GameObject* cellObj = Child(*rowObj, "Cell" + std::to_string(i));
        auto* cell = cellObj->AddComponent<BadgeListIcon>();
        cell->imgOutline = Child(*cellObj, "Outline");
        cell->objNew = Child(*cellObj, "New");
        cell->badgeIcon = BuildBadgeIcon(*cellObj, "BadgeIcon");
        row->icons.push_back(cell);
    }
    // Switched off only after the cells are in. That is early enough, because the popup's root is
    // still inactive and nothing below it shows before the final SetActive(true).
    rowObj->SetActive(false);
    // This list takes the row's view component as its pattern, whereas the profile picture and
    // tutorial pages take the row's object.
    list->rowTemplate = row;
    p->listController = list;
    go->SetActive(true);
    return go;
}

// Lays out the tutorial list: a scroller and a row pattern with a number, a title and a link
// button.
engine::GameObject* BuildTutorialList(engine::Transform* parent) {
    engine::GameObject* go = nullptr;
    auto* p = NewPopup<PopupSettingTutorialList>(parent, go);
    p->exitButton = ButtonOf(*go, "BtnExit");
    auto* list = Child(*go, "Scroller")->AddComponent<RecyclingList>();
    // Six rows are visible here, against four in the other lists, so a change to kRowHeight has a
    // larger effect on the height.
    list->viewportSize = PopupSettingTutorialList::kRowHeight * 6;
    p->scroller = list;
    engine::GameObject* rowObj = Child(*go, "RowTemplate");
    auto* row = rowObj->AddComponent<TutorialListSlotView>();
    row->txtNumber = Label(*rowObj, "TxtNumber", 26);
    row->txtTutorial = Label(*rowObj, "TxtTutorial", 26);
    row->btnLink = ButtonOf(*rowObj, "BtnLink");
    rowObj->SetActive(false);
    p->rowTemplate = rowObj;
    go->SetActive(true);
    return go;
}

// Lays out the review prompt. It has three answers, cancel, OK and skip, and no exit button. The
// button captions are siblings of the buttons, so hiding a button leaves its caption in place.
engine::GameObject* BuildAppReview(engine::Transform* parent) {
    engine::GameObject* go = nullptr;
    auto* p = NewPopup<PopupAppReview>(parent, go);
    p->txtMessage = Label(*go, "TxtMessage", 28);
    p->btnCancel = ButtonOf(*go, "BtnCancel");
    p->txtCancel = Label(*go, "TxtCancel", 26);
    p->btnOk = ButtonOf(*go, "BtnOk");
    p->txtOk = Label(*go, "TxtOk", 26);
    p->btnSkip = ButtonOf(*go, "BtnSkip");
    go->SetActive(true);
    return go;
}

// Lays out the nickname popup. Cancel and exit are separate buttons, and the popup reads the typed
// name from idInput.
engine::GameObject* BuildNickname(engine::Transform* parent) {
    engine::GameObject* go = nullptr;
    auto* p = NewPopup<PopupCreateNickname>(parent, go);
    p->okButton = ButtonOf(*go, "BtnOk");
    p->cancelButton = ButtonOf(*go, "BtnCancel");
    p->exitButton = ButtonOf(*go, "BtnExit");
    p->idInput = Child(*go, "IdInput")->AddComponent<engine::InputField>();
    go->SetActive(true);
    return go;
}

// ---- Services ----

using root_parts::MyInfo;
using root_parts::LocalizedText;

// Opens the web page for a settings entry. Without player data the user number is 0 and the
// nickname is empty, and the page still opens. Only feedback and customer support use those two
// values; only the payment service and commercial law pages use `currency`, so other callers may
// pass an empty one. The switch has no default: a new page value opens nothing until it gets a
// case.
void OpenWeb(SettingWebPage page, const std::string& currency) {
    const GlobalMyInfo* me = MyInfo();
    const std::int64_t userNo = me ? me->UserNo() : 0;
    const std::string nickname = me ? me->nickname.Value() : std::string();
    switch (page) {
        case SettingWebPage::OfficialHome: WebLink::OpenOfficialHomePage(); break;
        case SettingWebPage::Feedback: WebLink::OpenFeedbackPage(userNo, nickname); break;
        case SettingWebPage::CustomerSupport: WebLink::OpenCustomerSupportPage(userNo, nickname); break;
        case SettingWebPage::TermsOfService: WebLink::OpenTermsOfServicePage(); break;
        case SettingWebPage::PrivacyPolicy: WebLink::OpenPrivatePolicyPage(); break;
        case SettingWebPage::Copyright: WebLink::OpenCopyrightPage(); break;
        case SettingWebPage::HealthAndSafety: WebLink::OpenHealthAttentionUrl(); break;
        case SettingWebPage::PaymentService: WebLink::OpenPaymentServiceUrl(currency); break;
        case SettingWebPage::CommercialLaw: WebLink::OpenSpecifiedCommercialTransactionsLawPage(currency); break;
    }
}

// Ready means three things at once: the net object exists, it is connected, and its user agent is
// logged in. A connection without a finished login counts as not ready.
bool GameServerReady() {
    BrisaNet* net = BrisaNet::GetInstance();
    // The agent is fetched with its own null check, so both pointers can be missing without a
    // crash. The result is then false.
    const Skarn::User::UserAgent* agent = net ? net->User().UserAgent() : nullptr;
    return net != nullptr && net->IsConnected() && agent != nullptr && agent->IsLoggedIn();
}

// The player data is looked up anew on each call instead of being captured, so these services
// follow it when it appears or goes away after the doors are made. `root` is captured as a raw
// pointer and must outlive the services.
void AddPlayerServices(SettingHubServices& s, Global* root) {
    s.equippedBadge = []() -> std::optional<proto::UserBadgeData> {
        const GlobalMyInfo* me = MyInfo();
        if (!me || !me->badge.IsEquippedAnyBadge()) return std::nullopt;
        const proto::UserBadgeData* worn = me->badge.GetMyBadgeData();
        // Returns a copy, so the caller holds no pointer into the player data. No player, no worn
        // badge and a missing badge record all give the same empty answer.
        return worn ? std::optional<proto::UserBadgeData>(*worn) : std::nullopt;
    };
    s.baasUserId = [] { return SocialHalvern::Inst().GetUserInfo().BaaSUserId; };
    s.refreshInquiryMailbox = [root] {
        if (root) root->NotificationBadge().RefreshMailbox_Inqury();
    };
}

// Direct forwards that capture nothing. The page opener and the sound switches therefore depend on
// neither the login nor the root.
void AddScreenServices(SettingHubServices& s) {
    s.openWebPage = OpenWeb;
    s.isBgmOn = [] { return SoundSettings::BGM::IsOn(); };
    s.isEffectOn = [] { return SoundSettings::Effect::IsOn(); };
    s.setBgmOn = [](bool on) { SoundSettings::BGM::SetIsOn(on); };
    s.setEffectOn = [](bool on) { SoundSettings::Effect::SetIsOn(on); };
}

// Services of the options and data-sharing pages. `login` is captured raw and used without a null
// check, which holds because the constructor returns early when it is null.
void AddOptionServices(SettingHubServices& s, ClientLogin* login, Global* root) {
    s.askPushEnabled = [](std::function<void(bool)> answer) { NativeFunctionManager::EnablePushNotification(answer); };
    s.openPushSettings = [] { NativeFunctionManager::OpenSettingPushNotification(); };
    // Two steps: the language code gives a label key, and the key is then looked up in the
    // language glossary. The name shown therefore depends on the language the game runs in at that
    // moment.
    s.languageDisplayName = [](const std::string& code) {
        const std::string label = GameLanguages::GetLanguageDisplayName(code);
        return Localization::Inst().GetText(MS_FILE_TYPE::Glossary_Language, label).Text();
    };
    s.setGameLanguage = [root](const std::string& code) {
        if (root) root->Languages().SetGameLanguage(code);
        // The text is looked up after the language was set, so the log line shows what the switch
        // did to the texts.
        engine::Debug::Log("settings: language " + code + ", texts \"" +
                           LocalizedText(MS_FILE_TYPE::Popup_Setting, "Settings_Nickname") + "\"");
    };
    s.sendLanguage = [login](const std::string& code) {
        proto::SetLanguageReq req;
        req.set_language(code);
        // The reply handler is empty, so a failed request is not reported back to the settings
        // page. Local language and server language are set by two separate services.
        login->server.Request<proto::SetLanguageRes>(req, [](std::optional<proto::SetLanguageRes>) {}, false);
    };
    s.optOut = [] { return Configuration::OptOut(); };
    // The flag is an opt-out: true means that sharing stops, and the log says "stopped"; false
    // logs "resumed".
    s.setOptOut = [](bool optOut) {
        Configuration::SetOptOut(optOut);
        engine::Debug::Log(std::string("settings: sharing ") + (optOut ? "stopped" : "resumed"));
    };
    s.gdpr = [] { return Configuration::GDPR(); };
    // Mind the opposite senses: attribution takes `enabled`, while the crash reporter below takes
    // an opt-out. Stopping both needs false here and true there.
    s.setAttributionEnabled = [](bool enabled, const std::string& id) { AttributionWrapper::Inst().SetEnabled(enabled, id); };
    s.setCrashReportOptOut = [](bool optOut) { CrashReporter::Inst().SetOptOut(optOut); };
}

// Services of the about page: legal pages by currency, account deletion and purchase recovery.
// They are single steps; the order in which they run is up to the popup that calls them.
void AddAboutServices(SettingHubServices& s, ClientLogin* login, Global* root) {
    s.marketCurrency = [] { return SocialHalvern::Inst().GetMarketCurrencyCode(); };
    s.isVisibleCommercialLaw = [](const std::string& c) { return WebLink::IsVisibleSpecifiedCommercialTransactionsLaw(c); };
    s.commercialLawTitle = [](const std::string& c) { return Localization::Inst().GetSpecificCommercialLawTitle(c); };
    s.deactivateAccount = [login](std::function<void(const Error&)> done) {
        // The account manager is checked when the service is called, not when it is installed, so
        // it may be created later. If it is missing, `done` runs at once, inside this call, with
        // INVALID_RESPONSE, so the caller is not left waiting.
        if (!login->account) {
            done(Error(proto::INVALID_RESPONSE));
            return;
        }
        login->account->DeactivateAccount(std::move(done));
    };
    s.sendVexaLinkEvent = [](bool linked) { AttributionWrapper::Inst().SendVexaLinkEvent(linked); };
    // Clears the user data through the root. This is separate from deactivateAccount, which goes
    // through the account manager and reports its result.
    s.deleteUserData = [root] {
        if (root) root->DeleteUserData();
        engine::Debug::Log("settings: user data deleted");
    };
    // Logged before the call, since the process may not get to write anything afterwards.
    s.applicationQuit = [] {
        engine::Debug::Log("settings: quit after the deletion");
        NativeFunctionManager::ApplicationQuit();
    };
    s.resetPendingRecovery = [] { SocialHalvern::Inst().ResetPendingRecovery(); };
    s.recoverUnprocessedPurchase = [](std::function<void(ErrorCode)> done) {
        SocialHalvern::Inst().RecoverUnprocessedPurchase(std::move(done));
    };
    s.isGameServerReady = GameServerReady;
    s.setPurchasePhaseVerify = [] { SocialHalvern::Inst().UpdatePurchasePhase(EPurchasePhase::VerifyGameServer); };
    s.notifyPurchaseRecovered = [login](std::function<void(const Error&)> done) {
        // Same pattern as deactivateAccount: without the purchase manager the caller gets an
        // immediate INVALID_RESPONSE instead of silence.
        if (!login->transactions) {
            done(Error(proto::INVALID_RESPONSE));
            return;
        }
        login->transactions->NotifyPurchaseRecovered(std::move(done));
    };
}

// Services of the profile picture and avatar pages. Changing the picture takes three separate
// services: the server request, the local value and the lobby redraw.
void AddIconServices(SettingHubServices& s, ClientLogin* login) {
    s.avatarUrl = [] { return SocialHalvern::Inst().GetImageUrlAvvo(); };
    s.hasCharacter = [](std::int32_t code) {
        const GlobalMyInfo* me = MyInfo();
        // Without player data no character counts as owned.
        return me && me->HasCharacter(static_cast<proto::CharacterCode>(code));
    };
    s.changeThumbnail = [login](const std::string& thumbnail, std::function<void(const Error&)> done) {
        proto::ChangeThumbnailReq req;
        req.set_thumbnail(thumbnail);
        // `done` moves into the reply handler and runs once a reply or its absence is known.
        // ReplyError receives the optional itself, so an empty reply is also turned into a result
        // for `done`.
        login->server.Request<proto::ChangeThumbnailRes>(
            req, [done = std::move(done)](std::optional<proto::ChangeThumbnailRes> res) { done(Error(ReplyError(res))); },
            true);
    };
    // Changes the local value only. The server is told by changeThumbnail, so using this one alone
    // would leave the two apart.
    s.setThumbnail = [](const std::string& thumbnail) {
        if (GlobalMyInfo* me = MyInfo()) me->thumbnail.SetValue(thumbnail);
        engine::Debug::Log("settings: icon " + thumbnail);
    };
    s.refreshLobbyCharacterImage = [] {
        // Does nothing when no lobby world exists, for instance while another scene is up.
        if (LobbyWorld* world = engine::FindObjectOfType<LobbyWorld>()) world->RefreshCharacterImage();
    };
    s.openAvatarEditor = [](std::function<void(ErrorCode)> done) { SocialHalvern::Inst().OpenAvvoStudioPage(std::move(done)); };
    s.retryAuthenticate = [](std::function<void(ErrorCode)> done) {
        // Wrapped only to log the code; the caller then receives the same code unchanged.
        SocialHalvern::Inst().RetryAuthenticate([done = std::move(done)](ErrorCode code) {
            engine::Debug::Log("settings: avatar sign-in again " + std::to_string(static_cast<int>(code)));
            done(code);
        });
    };
    s.authorizeByHalvernAccount = [](std::function<void(ErrorCode)> done) {
        SocialHalvern::Inst().AuthorizeByHalvernAccount(std::move(done));
    };
}

// Nickname change in two parts: editNickname asks the server, storeNickname writes the accepted
// name locally.
void AddNicknameServices(SettingHubServices& s, ClientLogin* login) {
    s.editNickname = [login](const std::string& nickname, std::function<void(const Error&, const std::string&)> done) {
        if (!login->account) {
            // The second argument, the nickname, is empty on this path; callers must look at the
            // error before using it.
            done(Error(proto::INVALID_RESPONSE), {});
            return;
        }
        login->account->EditNickname(nickname, std::move(done));
    };
    // The name is held in two places, the player data and the Halvern account object. Both are
    // written here so that they agree.
    s.storeNickname = [](const std::string& nickname) {
        if (GlobalMyInfo* me = MyInfo()) me->nickname.SetValue(nickname);
        SocialHalvern::Inst().SetNickname(nickname);
        engine::Debug::Log("settings: nickname " + nickname);
    };
}

}  // namespace

// Registers each builder under the built-in popup folder plus the type's popup name. A popup
// opened by that name is found through this path, so a new settings popup needs both a builder and
// a line here.
void RegisterSettingPopupTemplates(engine::Resources& resources) {
    const std::string folder = PopupManager::BuiltInPopupFolder;
    resources.RegisterTemplate(folder + PopupNameOf<PopupSetting>(), BuildSetting);
    resources.RegisterTemplate(folder + PopupNameOf<PopupSettingOption>(), BuildOption);
    resources.RegisterTemplate(folder + PopupNameOf<PopupSettingSharingData>(), BuildSharing);
    resources.RegisterTemplate(folder + PopupNameOf<PopupSettingAbout>(), BuildAbout);
    // One function template serves the three deletion confirmations. They differ in component type
    // and name, and this first one also has a message label.
    resources.RegisterTemplate(folder + PopupNameOf<PopupSettingDeleteUserData>(),
                               BuildConfirmation<PopupSettingDeleteUserData>);
    resources.RegisterTemplate(folder + PopupNameOf<PopupSettingDeleteUserDataWarning>(),
                               BuildConfirmation<PopupSettingDeleteUserDataWarning>);
    resources.RegisterTemplate(folder + PopupNameOf<PopupConfirmDeleteUserData>(),
                               BuildConfirmation<PopupConfirmDeleteUserData>);
    resources.RegisterTemplate(folder + PopupNameOf<PopupCreateNickname>(), BuildNickname);
    resources.RegisterTemplate(folder + PopupNameOf<PopupSettingProfileThumbnail>(), BuildProfileThumbnail);
    resources.RegisterTemplate(folder + PopupNameOf<PopupSettingChangeAvvo>(), BuildChangeAvvo);
    resources.RegisterTemplate(folder + PopupNameOf<PopupSettingChangeAvvoDetailInfo>(), BuildAvvoInfo);
    resources.RegisterTemplate(folder + PopupNameOf<PopupSettingChangeBadge>(), BuildChangeBadge);
    resources.RegisterTemplate(folder + PopupNameOf<PopupAppReview>(), BuildAppReview);
    resources.RegisterTemplate(folder + PopupNameOf<PopupSettingTutorialList>(), BuildTutorialList);
}

// Installs the services for the settings pages and the review prompt. With a null login nothing is
// installed and _login stays false, which makes CheckSeams skip its checks too.
SettingScreenDoors::SettingScreenDoors(ClientLogin* login) : _login(login != nullptr) {
    if (!login) return;
    // The shared roles go in at construction; the functions are added by the helpers below. Those
    // helpers write different fields, so their order among themselves does not matter.
    SettingHubServices s{.sounds = Roles().sounds,
                         .indicator = Roles().indicator,
                         .texts = Roles().texts,
                         .player = Roles().player,
                         .boxes = Roles().boxes,
                         .account = Roles().account,
                         .tutorials = Roles().tutorials};
    // Made after the root and ended before it.
    Global* root = Global::GetInstance();
    AddPlayerServices(s, root);
    AddScreenServices(s);
    AddOptionServices(s, login, root);
    AddAboutServices(s, login, root);
    AddNicknameServices(s, login);
    AddIconServices(s, login);
    s.achievementsAuthenticated = [] { return AchievementManager::Inst().IsAuthenticated(); };
    s.showAchievements = [] { AchievementManager::Inst().ShowAchievementsUI(); };
    s.achievementsSignIn = [](std::function<void(bool)> done) { AchievementManager::Inst().SignIn(std::move(done)); };
    AppReviewServices review{.sounds = Roles().sounds, .texts = Roles().texts};
    review.openStoreReview = [] { NativeFunctionManager::ShowRequestReviewAppstore(); };
    // The currency is empty because the feedback page does not use it.
    review.openFeedback = [] { OpenWeb(SettingWebPage::Feedback, {}); };
    review.reserveNext = [root] {
        if (root) root->ReserveNextAppReivew();
    };
    review.setWaiting = [](bool waiting) {
        if (GlobalMyInfo* me = MyInfo()) me->waitForAppReview.SetValue(waiting);
    };
    // Both sets are published last, when they are complete, and are moved from: `review` and `s`
    // must not be used after this.
    AppReviewServices::Set(std::move(review));
    SettingHubServices::Set(std::move(s));
}

// Clears both service sets, and with them the functions that hold raw `login` and `root` pointers.
// That is why the doors must go before either of those.
SettingScreenDoors::~SettingScreenDoors() {
    AppReviewServices::Clear();
    SettingHubServices::Clear();
}

// Asks the seam check to verify the installed services. It has to run while these doors live,
// because the destructor clears what it looks at.
void SettingScreenDoors::CheckSeams(SeamCheck& seams) const {
    if (_login) seams.Check("PopupSetting", SettingHubServices::Get());
    // The check expects an object with DeclareRequired, while the review services offer a static
    // DeclareInstalled. This small local type passes one on to the other.
    struct InstalledReview {
        void DeclareRequired(RequiredHooks& hooks) const { AppReviewServices::DeclareInstalled(hooks); }
    };
    if (_login) seams.Check("PopupAppReview", InstalledReview{});
}

}  // namespace tavor
