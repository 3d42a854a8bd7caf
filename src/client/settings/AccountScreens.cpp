/*
 * Connects the account, link, download and web view popups to the services of the running client.
 * The popups read their services from static slots, which the doors object fills when it is made
 * and empties when it ends. Many of the stored functions keep the raw login pointer, so the login
 * has to live as long as the doors do. The web view is one shared object, created on first use and
 * destroyed with the doors. The download popup is registered separately, as a template that builds
 * its whole object tree.
 */
#include "client/settings/AccountScreens.h"

#include <memory>
#include <string>
#include <utility>

#include "Common.pb.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "assets/bundle/AssetBundleLoader.h"
#include "assets/images/StreamingAssetLoader.h"
#include "assets/text/pack/LocalizationFileDownloader.h"
#include "client/login/ClientLogin.h"
#include "client/ClientRoles.h"
#include "client/RootParts.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "sdk/halvern/PopupLinkHalvern.h"
#include "sdk/login/LoginPopups.h"
#include "session/BrisaNet.h"
#include "session/account/AccountManager.h"
#include "settings/platform/NativeFunctionManager.h"
#include "settings/review/PopupAppReview.h"
#include "settings/platform/PopupWebview.h"
#include "settings/startup/PopupDataDownload.h"
#include "social/friends/FriendsManager.h"
#include "social/links/SnsLinkButton.h"
#include "stage/rewards/PuxRewardManager.h"
#include "tutorial/engine/TutorialManager.h"
#include "ui/popup/PopupManager.h"
#include "ui/screen/CutoutInfo.h"

namespace tavor {

namespace {

constexpr const char* kPackageId = "com.velgrin.tavor";

// Kept in a function so that it is made on first use; the creator and the doors' destructor share
// this one slot.
engine::Ref<PopupWebview>& WebviewSlot() {
    static engine::Ref<PopupWebview> webview;
    return webview;
}

// Creates the view when the slot is empty and returns the same one afterwards. The object is kept
// across scene loads, is initialised while still active and only then hidden, so a caller gets a
// view that is ready but not visible.
PopupWebview* Webview() {
    engine::Ref<PopupWebview>& slot = WebviewSlot();
    if (!slot) {
        engine::GameObject* go = engine::GameObject::Create("PopupWebview");
        engine::DontDestroyOnLoad(go);
        slot = engine::Ref<PopupWebview>(go->AddComponent<PopupWebview>());
        slot->Init();
        go->SetActive(false);
    }
    return slot.Get();
}

// Needs all three: a live connection, a user agent and that agent's login. A connection alone is
// not enough, and any missing link reads as not logged in.
bool GameLoggedIn() {
    BrisaNet* net = BrisaNet::GetInstance();
    if (net == nullptr || !net->IsConnected()) return false;
    const Skarn::User::UserAgent* agent = net->User().UserAgent();
    return agent != nullptr && agent->IsLoggedIn();
}

// A step name without a sequence value is dropped silently, so a misspelt step sends no event.
void TrackFunnel(const char* step) {
    if (const auto type = SequenceValueOf(step)) UlmeterWrapper::Inst().TrackSequentialEvent(*type);
}

engine::Button* AddButton(engine::GameObject& parent, const char* name) {
    return engine::GameObject::Create(name, &parent.transform())->AddComponent<engine::Button>();
}
engine::Text* AddText(engine::GameObject& parent, const char* name) {
    return engine::GameObject::Create(name, &parent.transform())->AddComponent<engine::Text>();
}
engine::GameObject* AddPanel(engine::GameObject& parent, const char* name) {
    return engine::GameObject::Create(name, &parent.transform());
}

}  // namespace

// Every function goes through Webview(), so the view is made by whichever is called first;
// webviewInit merely allows that to happen early.
void AddWebviewSeams(SystemServices& services) {
    services.webviewInit = [] { Webview(); };
    services.webviewLoad = [](const std::string& url) { Webview()->Load(url); };
    services.webviewClose = [] {
        PopupWebview* web = Webview();
        // With a native view present the popup closes itself through OnClose. Without one there is
        // nothing to shut down, so the object is just hidden.
        if (web->webViewObject) {
            web->OnClose();
        } else {
            web->gameObject().SetActive(false);
        }
    };
    services.webviewGoBack = [] { Webview()->OnGoBack(); };
    services.webviewCanGoBack = [] { return Webview()->CanGoBack(); };
}

void AddDownloadLoginSeam(AuthenticationServices& login) {
    login.downloadDataFiles = [](const std::vector<std::string>& bundles, std::function<void()> onDone) {
        PopupDataDownloadWithTips::DownloadDataFiles(bundles, std::move(onDone));
    };
}

// The key is the built-in folder plus the popup's name, and the created object bears that name
// too. The function builds a new tree for each request, so nothing is shared between two openings.
void RegisterAccountScreenTemplates(engine::Resources& resources) {
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupDataDownloadWithTips>(),
                               [](engine::Transform* parent) {
                                   engine::GameObject* go =
                                       engine::GameObject::Create(PopupNameOf<PopupDataDownloadWithTips>(), parent);
                                   // The object stays inactive until all fields are set and is
                                   // switched on as the last step, so the popup does not become
                                   // active with half of its parts missing.
                                   go->SetActive(false);
                                   auto* popup = go->AddComponent<PopupDataDownloadWithTips>();
                                   // Notice, Downloading, Progress and Finish are siblings with a
                                   // root field each, so the popup can switch each stage without
                                   // touching the others. A part must hang below the stage it is
                                   // to appear with.
                                   engine::GameObject* notice = AddPanel(*go, "Notice");
                                   popup->_noticeRoot = notice;
                                   popup->_sizeText = AddText(*notice, "Size");
                                   popup->_continueButton = AddButton(*notice, "Continue");
                                   engine::GameObject* downloading = AddPanel(*go, "Downloading");
                                   popup->_downloadingRoot = downloading;
                                   popup->_downloadingText = AddText(*downloading, "DownloadingText");
                                   popup->_tipImage = AddPanel(*downloading, "TipImage")->AddComponent<engine::RawImage>();
                                   popup->_tipText = AddText(*downloading, "Tip");
                                   popup->_tipIndexText = AddText(*downloading, "TipIndex");
                                   popup->_nextTipButton = AddButton(*downloading, "NextTip");
                                   popup->_prevTipButton = AddButton(*downloading, "PrevTip");
                                   engine::GameObject* progress = AddPanel(*go, "Progress");
                                   popup->_progressRoot = progress;
                                   popup->_progress = AddPanel(*progress, "Fill")->AddComponent<engine::Image>();
                                   popup->_progressText = AddText(*progress, "Percent");
                                   engine::GameObject* finish = AddPanel(*go, "Finish");
                                   popup->_finishRoot = finish;
                                   popup->exitButton = AddButton(*finish, "Close");
                                   // The gift list gets a single entry, shown with the notice;
                                   // code that walks the list must go by its size.
                                   popup->_giftIconsAndTexts.emplace_back(AddPanel(*notice, "Gift"));
                                   go->SetActive(true);
                                   return go;
                               });
}

// The cutout and device services are installed in every case, the account popups' services only
// with a login. The flag remembers which case applied, for CheckSeams.
AccountScreenDoors::AccountScreenDoors(ClientLogin* login) : _login(login != nullptr) {
    SetCutoutInfo(std::make_shared<NativeCutoutInfo>());
    NativeFunctionManager::Services device;
    device.packageId = [] { return std::string(kPackageId); };
    device.applicationQuit = [] { engine::Engine::Instance().application().Quit(); };
    device.showRequestReview = [] { AppReviewPrompt::Show(); };
    NativeFunctionManager::SetServices(std::move(device));
    // What follows captures the login pointer and calls through it later without testing it again,
    // so it must not be reached with null.
    if (login == nullptr) return;

    social::SnsLinkButton::Services links;
    // The answer to done comes from the friends manager; when that service is absent, the report
    // is only logged as an error.
    links.syncSnsFriends = [login](SnsType type, std::function<void(const Error&, std::int32_t)> done) {
        if (!login->friendsManager) {
            engine::Debug::LogError("SnsLinkButton: no friends service for the friend report");
            return;
        }
        engine::Debug::Log("social: reporting the linked network's friends");
        login->friendsManager->SyncSnsFriends(type, std::move(done));
    };
    links.deleteSnsFriends = [login](SnsType type, std::function<void(const Error&)> done) {
        if (login->friendsManager) login->friendsManager->DeleteSnsFriends(type, std::move(done));
    };
    links.gameLoggedIn = GameLoggedIn;
    // Marks the friend link as the current tutorial event condition, and does nothing when no
    // tutorial manager exists.
    links.friendLinkCondition = [] {
        if (TutorialManager* tutorials = TutorialManager::GetInstance()) {
            tutorials->SetCurEventConditionType(proto::TUTORIAL_EVENT_CONDITION_TYPE_FLAG_FRIEND_LINK);
        }
    };
    social::SnsLinkButton::SetServices(std::move(links));

    PopupLinkHalvern::Services halvern;
    halvern.linkHalvernAccount = [login](bool orSwitch, PopupLinkHalvern::LinkAnswer done) {
        if (!login->account) return;
        // The flag picks the request: true may move to an account that is already linked elsewhere
        // or link it, false only links. Both give their answer through the same callback.
        if (orSwitch) {
            login->account->SwitchOrLinkHalvernAccount(std::move(done));
        } else {
            login->account->LinkHalvernAccount(std::move(done));
        }
    };
    halvern.requestSetHalvernAccountInfo = [login](std::function<void(const Error&)> done) {
        if (login->account) login->account->RequestSetHalvernAccountInfo(std::move(done));
    };
    halvern.gameLoggedIn = GameLoggedIn;
    PopupLinkHalvern::SetServices(std::move(halvern));

    PopupDataDownload::Services download{.scenes = Roles().scenes};
    // Reads the table at the time of the call, so a table loaded after the doors were made is
    // still found; null means there is none yet.
    download.tutorials = [login]() -> const TutorialTable* { return login->tutorials.get(); };
    // Without a reward manager the reward counts as not received.
    download.rewardReceived = [login](std::int32_t rewardIdx) {
        return login->rewardManager != nullptr && login->rewardManager->ContainsReceivedRewardList(rewardIdx);
    };
    download.trackFunnel = TrackFunnel;
    // The doors are made after the root and ended before it.
    download.setSplashLogoAssetDownloadFlag = [root = Global::GetInstance()] {
        // The root pointer was taken when the doors were made, but the player info is looked up on
        // each call, and the flag is left alone when either is missing.
        if (GlobalMyInfo* me = root != nullptr ? root_parts::MyInfo(*root) : nullptr) {
            me->splashLogoAssetDownloadFlag = true;
        }
    };
    // Both size functions answer 0 when their loader is absent, so a total made from them counts
    // that part as nothing to download.
    download.textPackBytes = []() -> std::int64_t {
        const LocalizationFileDownloader* pack = LocalizationFileDownloader::GetInstance();
        return pack != nullptr ? pack->DownloadFileMaxSize() : 0;
    };
    download.bundleBytes = [](const std::vector<std::string>& bundles) -> std::uint32_t {
        AssetBundleLoader* loader = AssetBundleLoader::GetInstance();
        return loader != nullptr ? loader->GetTotalSizeOfAssetBundles(bundles) : 0;
    };
    PopupDataDownload::SetServices(std::move(download));
    // The tip pictures are read from the application package's files.
    StreamingAssetLoader::Inst();
    // Hands out the client through the login on every call, so the agreement popup follows a
    // client that is replaced and gets null while there is none.
    PopupUserAgreement::managementClient = [login] { return login->management.get(); };
}

// Clears the slots so that no popup can call a function holding the login pointer after the doors
// have gone. It runs the same steps whether or not a login was given.
AccountScreenDoors::~AccountScreenDoors() {
    PopupUserAgreement::managementClient = nullptr;
    PopupDataDownload::ClearServices();
    // Asks for an existing loader only, so that closing down does not bring a new one to life.
    if (StreamingAssetLoader* files = StreamingAssetLoader::GetInstance()) engine::Destroy(&files->gameObject());
    PopupLinkHalvern::SetServices({});
    social::SnsLinkButton::SetServices({});
    NativeFunctionManager::ResetForTests();
    SetCutoutInfo(nullptr);
    // The object is kept across scene loads, so no scene change would remove it and it has to be
    // destroyed here. Emptying the slot afterwards lets a later Webview() call build a new one.
    if (engine::Ref<PopupWebview>& web = WebviewSlot(); web) engine::Destroy(&web->gameObject());
    WebviewSlot() = {};
}

// Without a login the constructor left these three slots unfilled, so checking them would report
// gaps that are expected.
void AccountScreenDoors::CheckSeams(SeamCheck& seams) const {
    if (!_login) return;
    seams.Check("SnsLinkButton", social::SnsLinkButton::GetServices());
    seams.Check("PopupLinkHalvern", PopupLinkHalvern::GetServices());
    seams.CheckInstalled("PopupDataDownload", PopupDataDownload::GetServices());
}

}  // namespace tavor
