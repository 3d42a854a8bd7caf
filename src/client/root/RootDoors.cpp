#include "client/root/RootDoors.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "app/Error.h"
#include "app/master/GlobalMaster.h"
#include "app/master/TutorialTable.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "assets/bundle/AssetBundleLoader.h"
#include "assets/images/RemoteRawImage.h"
#include "client/RootParts.h"
#include "client/login/ClientLogin.h"
#include "client/root/RestartingErrorBox.h"
#include "client/social/FriendPopupTemplates.h"
#include "client/social/SocialLinks.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "sdk/halvern/SocialHalvern.h"
#include "sdk/login/AuthenticationController.h"
#include "sdk/login/WebLink.h"
#include "sdk/promotion/PromotionManager.h"
#include "session/BrisaNet.h"
#include "session/recovery/NetworkRecovery.h"
#include "session/social/FriendRequests.h"
#include "session/social/RankingRequests.h"
#include "social/friends/FriendsManager.h"
#include "social/ranking/RankingManager.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/MsgBoxTemplates.h"
#include "ui/screen/CameraManager.h"
#include "ui/system/SystemManager.h"

namespace tavor {

namespace {

constexpr const char* kNotAvailable = "not available in this client";

// Logs "<what>: not available in this client" the first time each `what`
// is used in one client build.
class Unavailable {
public:
    void Note(const std::string& what) const {
        if (_noted->insert(what).second) engine::Debug::LogWarning(what + ": " + kNotAvailable);
    }
    // A door that only notes its use.
    std::function<void()> Door(std::string what) const {
        return [self = *this, what = std::move(what)] { self.Note(what); };
    }

private:
    std::shared_ptr<std::set<std::string>> _noted = std::make_shared<std::set<std::string>>();
};

// A social login whose SDK this client does not have: there is nothing to
// initialise or to tell of a pause, and its token check is never answered,
// so no link is judged and nothing is logged out.
void AddFriendDoors(GlobalFriend::Services& friends, ClientLogin* login) {
    AddSocialAdapters(friends);
    social::SetFriendServices(friends, [login] { return login != nullptr ? login->friendsManager.get() : nullptr; });
    InstallSnsLinks([login] { return login != nullptr ? login->friends.get() : nullptr; });
    social::SetFriendLeaderboards(friends,
                                  [login] { return login != nullptr ? login->rankingManager.get() : nullptr; });
    AddInviteTokenPopupDoor(friends);
    // What the client has.
    friends.isGameServerLoggedIn = [] {
        BrisaNet* net = BrisaNet::GetInstance();
        return net != nullptr && net->IsConnected() && net->IsSessionLoggedIn();
    };
    friends.myUserNo = []() -> std::int64_t {
        Global* root = Global::GetInstance();
        const GlobalMyInfo* info = root != nullptr ? root_parts::MyInfo(*root) : nullptr;
        return info != nullptr ? info->UserNo() : 0;
    };
    if (login != nullptr) {
        friends.isTutorialEventCleared = [login](std::int32_t tutorialEvent) {
            return login->tutorials != nullptr && login->tutorials->IsBuilt() &&
                   login->tutorials->IsClearTutorial(tutorialEvent);
        };
    }
}

// The store's callbacks as the promotion SDK takes them.
using promotion::PromotionManager;
class InitializeAdapter final : public promotion::InitializeCallback {
public:
    explicit InitializeAdapter(GlobalDrestle::InitCallback callback) : _callback(std::move(callback)) {}
    void onInitializeSuccess() override {
        if (_callback.onInitializeSuccess) _callback.onInitializeSuccess();
    }
    void onInitializeError(std::int32_t errorCode, const std::string& errorMessage) override {
        if (_callback.onInitializeError) _callback.onInitializeError(errorCode, errorMessage);
    }

private:
    GlobalDrestle::InitCallback _callback;
};

class TriggerAdapter final : public promotion::TriggerCallback {
public:
    explicit TriggerAdapter(std::shared_ptr<GlobalDrestle::TriggerCallbackImpl> callback)
        : _callback(std::move(callback)) {}
    void onTriggerMessage(std::int32_t code, const std::string& message) override {
        if (_callback) _callback->onTriggerMessage(code, message);
    }
    void onTriggerError(std::int32_t errorCode, const std::string& errorMessage) override {
        if (_callback) _callback->onTriggerError(errorCode, errorMessage);
    }

private:
    std::shared_ptr<GlobalDrestle::TriggerCallbackImpl> _callback;
};

// The promotion store over the promotion SDK's front; its answers come back
// through the callback router.
void AddPromotionDoors(GlobalDrestle::Services& drestle) {
    drestle.initialize = [](const std::string& appCode, const std::string& appVersion, const std::string& userKey,
                            std::int32_t phase, GlobalDrestle::InitCallback callback) {
        PromotionManager::initialize(appCode, appVersion, userKey, static_cast<promotion::Phase>(phase),
                                     std::make_shared<InitializeAdapter>(std::move(callback)));
    };
    drestle.registerConfiguration = [](const std::string& file, std::function<void(const std::string&)> onError) {
        const promotion::Result result = PromotionManager::registerUIConfigurationFile(file);
        if (!result.success && onError) onError(result.message);
    };
    drestle.openChannel = [](const std::string& placement, const std::string& language,
                             std::shared_ptr<GlobalDrestle::TriggerCallbackImpl> callback) {
        PromotionManager::triggerChannel(placement, language, std::make_shared<TriggerAdapter>(std::move(callback)));
    };
    drestle.appVersion = [] { return engine::Engine::Instance().application().version(); };
    drestle.eulaRegion = [] { return static_cast<int>(WebLink::EulaRegion); };
}

}  // namespace

void AddRootDoors(GlobalServices& services, ClientLogin* login) {
    Unavailable unavailable;
    // The key is the device's, built at each start; a file written on another
    // device (or under another first adapter) is not read.
    services.masterKeyText = GlobalMaster::DeviceKeyText;
    services.resetCameras = [] {
        if (CameraManager* cameras = CameraManager::GetInstance()) cameras->ResetAll();
    };
    services.inquiryCheck = [](GlobalNotificationBadge::InquiryAnswer answer) {
        SocialHalvern::Inst().CheckInquiryStatus([answer = std::move(answer)](ErrorCode code, bool hasUnread) {
            if (!answer) return;
            answer(code == ErrorCode::NONE ? std::optional<bool>(hasUnread) : std::nullopt);
        });
    };
    services.logoutSocialLinks = unavailable.Door("social: the Facebook and messenger logout");
    // The versus scenes' bundle from the bundle cache, once the loader has
    // its manifest; before that nothing cached can load (the scene builders
    // make the scenes either way).
    services.loadSceneAssetBundle = [](const std::string& bundle) {
        AssetBundleLoader* loader = AssetBundleLoader::GetInstance();
        if (loader != nullptr && loader->Initialized()) loader->LoadSceneAssetBundle(bundle);
    };
    AddFriendDoors(services.friends, login);
    AddPromotionDoors(services.drestle);
}

void AddRestartSteps(SystemServices& services, ClientLogin* login) {
    services.pauseLoginController = [] {
        if (auto* controller = engine::Engine::Instance().FindObjectOfType<AuthenticationController>()) {
            controller->SetLoadingState(AuthenticationController::LoadingState::Pause);
        }
    };
    if (login == nullptr) return;
    // Forgets that this run's master data is in and drops a load under way.
    services.resetMasterDataMark = [] {
        if (BrisaNet* net = BrisaNet::GetInstance()) net->User().ResetMasterData();
    };
    services.endGameSession = [] {
        BrisaNet* net = BrisaNet::GetInstance();
        if (net != nullptr && net->IsSessionLoggedIn()) net->SessionLogout({});
    };
    services.resetNetworkRecovery = [login] {
        if (login->recovery) login->recovery->Reset();
    };
}

void RootDoors::Start(Global& root) {
    root.Master().SetLastChapterFaultHandler(
        [](gameproto::ErrorCode code) { OpenRestartingErrorBox(static_cast<std::int32_t>(code)); });
    // The root tells its cleaners before it releases unused assets.
    _memCleaning = root.MemCleaning().Subscribe([] { RemoteRawImage::ClearCacheAll(); });
    if (CameraManager::GetInstance() == nullptr) {
        if (CameraManager* cameras = CameraManager::Inst()) _cameras = &cameras->gameObject();
    }
}

void RootDoors::End() {
    _memCleaning = {};
    if (engine::GameObject* cameras = _cameras.Get()) engine::Engine::Instance().DestroyImmediate(cameras);
    _cameras.Reset();
    if (Global* root = Global::GetInstance()) root->Master().SetLastChapterFaultHandler(nullptr);
}

}  // namespace tavor
