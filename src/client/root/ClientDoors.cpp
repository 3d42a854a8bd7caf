/*
 * Connects process-wide helpers of the UI, analytics and web links to the running application. The
 * ClientDoors constructor installs callbacks and services that read the root, the player's data
 * and the login; the destructor takes them out again, so none is left pointing at objects that are
 * gone. The root and its player data must therefore outlive the ClientDoors object. A null login
 * is allowed and skips the progress services and the recovery listeners.
 */
#include "client/root/ClientDoors.h"

#include <string>

#include "app/player/GlobalMyInfo.h"
#include "assets/sound/SoundManager.h"
#include "client/login/ClientLogin.h"
#include "client/RootParts.h"
#include "client/lobby/BadgePopupTemplates.h"
#include "client/characters/BuddyPopupTemplates.h"
#include "client/characters/CharacterPopupTemplates.h"
#include "client/characters/ScoutWiring.h"
#include "client/root/SystemSeams.h"
#include "engine/Engine.h"
#include "foundation/logging/ErrorReport.h"
#include "foundation/prefs/Configuration.h"
#include "foundation/prefs/DeviceSystemInfo.h"
#include "sdk/LogReportHelper.h"
#include "sdk/halvern/SocialHalvern.h"
#include "sdk/login/WebLink.h"
#include "sdk/attribution/AttributionWrapper.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "social/links/SocialFacebook.h"
#include "social/links/SocialZinnet.h"
#include "session/BrisaNet.h"
#include "session/recovery/NetworkRecovery.h"
#include "session/shop/GlobalSpecialOffers.h"
#include "ui/system/SystemManager.h"
#include "ui/popup/PopupHooks.h"
#include "ui/util/GamePopupHelper.h"
#include "ui/widgets/icons/AssetHelper.h"
#include "ui/widgets/icons/BadgeGainHelper.h"
#include "ui/widgets/icons/ProfileIcon.h"
#include "world/event/base/WorldProgressState.h"

namespace tavor {

namespace {

// The lambdas hold a reference to progress, so answers follow the player's current state, and
// progress must stay alive until the services are replaced.
AssetHelper::Services ProgressServices(const SingleGameInfo& progress) {
    AssetHelper::Services services;
    // The arguments arrive as type, main, sub, but GetStageData takes main, sub, type. A stage
    // with no data counts as not cleared.
    services.isCleared = [&progress](proto::GameMapType type, std::int32_t mainIndex, std::int32_t subIndex) {
        const auto stage = progress.GetStageData(mainIndex, subIndex, type);
        return stage != nullptr && stage->stage.clear();
    };
    services.questionBoxStageId = [&progress] { return progress.questionBoxStageId; };
    services.eventWorldId = [] { return WorldProgressState::WorldID(); };
    return services;
}

BadgeGainHelper::Services BadgeGainServices(GlobalMyInfo& myInfo) {
    BadgeGainHelper::Services services;
    // These are pointers into the player's data, not copies, so the helper works on the live
    // pending list and badge collection.
    services.pending = &myInfo.gainBadgeList;
    services.collection = &myInfo.badge;
    services.openGainPopup = BadgeGainHelper::OpenGainPopupThroughStack;
    services.recordBadgeEvent = [](BadgeGainHelper::BadgeReason reason, std::int32_t badgeType) {
        // The casts carry the plain numbers across, so the two BadgeReason enums must keep equal
        // values for equal reasons.
        UlmeterWrapper::Inst().TrackBadgeEvent(static_cast<UlmeterWrapper::BadgeReason>(reason),
                                               static_cast<proto::BadgeType>(badgeType));
    };
    services.flushAnalytics = [] { UlmeterWrapper::Inst().FlushEvents(); };
    return services;
}

// Both callbacks hold a reference to recovery, which must live until events ends. The pause
// listener is removed by its own subscription; the sign-in callback is a plain field and needs the
// clean-up entry added last.
void ListenForRecovery(engine::Lifetime& events, NetworkRecovery& recovery) {
    auto& app = engine::Engine::Instance().application();
    events.Add(app.PauseChanged().Subscribe([&recovery](const bool& paused) { recovery.OnApplicationPause(paused); }));
    // The platform account tells the outcome of each back-end sign-in.
    SocialHalvern::Inst().OnHalvernError = [&recovery](ErrorCode code) {
        recovery.OnCallbackHalvernError(static_cast<int>(code));
    };
    // A subscription used purely as a clean-up step: it clears the callback when the lifetime
    // ends. GetInstance with a null check copes with the account object being gone by then.
    events.Add(engine::Subscription([] {
        if (SocialHalvern* halvern = SocialHalvern::GetInstance()) halvern->OnHalvernError = nullptr;
    }));
}

}  // namespace

// The legal and support pages: the in-app web view, the platform account's
// and the device's facts for the support pages' queries.
WebLink::Services WebLinkServices() {
    WebLink::Services web;
    web.openWebView = [](const std::string& url) { SystemManager::OpenWebview(url); };
    web.openUrl = [](const std::string& url) { OpenInSystemBrowser(url); };
    web.userId = [] { return SocialHalvern::Inst().GetUserInfo().BaaSUserId; };
    web.language = [] { return SocialHalvern::Inst().GetLanguage(); };
    web.country = [] { return SocialHalvern::Inst().GetCountry(); };
    web.deviceName = [] { return DeviceSystemInfo::DeviceModel(); };
    web.osName = [] { return DeviceSystemInfo::Platform(); };
    web.osVersion = [] { return DeviceSystemInfo::OSVersion(); };
    web.appVersion = [] { return engine::Engine::Instance().application().version(); };
    // Either setting alone is enough to report data sharing as off.
    web.dataSharingOff = [] { return Configuration::OptOut() || Configuration::GDPR(); };
    web.android = true;
    // Unlike the callbacks above, the home page address is copied once, here. Settings that are
    // absent now leave it at its default, and later changes are not picked up.
    if (const auto& settings = Configuration::Settings()) web.officialHomePageUrl = settings->officialHomePageUrl;
    return web;
}

ClientDoors::ClientDoors(Global& root, ClientLogin* login) {
    LogReportHelper::InstallErrorReportSink();
    WebLink::SetServices(WebLinkServices());
    // The world id and logged-in hooks are kept as members, because the destructor must dispose
    // them.
    _worldId = GamePopupHelper::worldId.Install([] { return WorldProgressState::WorldID(); });
    _loggedIn = PopupHooks::loggedIn.Install([] {
        const BrisaNet* net = BrisaNet::GetInstance();
        return net != nullptr && net->IsSessionLoggedIn();
    });
    ProfileIcon::SetClickSound([] {
        if (SoundManager* sound = SoundManager::Inst()) {
            sound->PlaySound(SOUND_COMMON::Click_1, SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once);
        }
    });
    // Captures the root by reference, so the destructor has to remove this sender before the root
    // goes.
    AttributionWrapper::Inst().SetOptOutSender([&root](const auto& message) { root.Server().Send(message); });
    UlmeterWrapper::SocialLinks links;
    links.zinnetUserId = [] {
        // No account object and an account that is not logged in both give an empty id.
        const social::SocialZinnet* zinnet = social::SocialZinnet::GetInstance();
        return zinnet != nullptr && zinnet->IsLoggedIn() ? zinnet->UserId() : std::string();
    };
    links.facebookLoggedIn = [] {
        social::SocialFacebook* facebook = social::SocialFacebook::GetInstance();
        return facebook != nullptr && facebook->IsLoggedIn();
    };
    UlmeterWrapper::Inst().SetSocialLinks(std::move(links));
    GlobalMyInfo* myInfo = root_parts::MyInfo(root);
    // Without player info of the expected type the badge helper gets no services here, but the
    // remaining set-up goes on.
    if (myInfo != nullptr) BadgeGainHelper::SetServices(BadgeGainServices(*myInfo));
    BadgeServices::Set(BadgeRootServices(root));
    CharInfoServices::Set(CharInfoRootServices(root));
    PopupCharInfo::SetArgsReaders(CharInfoArgsReaders());
    BuddyServices::Set(BuddyRootServices(root));
    PopupEventSpecialOffers::SetServices(OfferPopupRootServices());
    BuddyPopup::SetArgsReaders(BuddyArgsReaders());
    // Everything below needs a login. The destructor still resets the asset helper in that case,
    // which merely sets empty services again.
    if (login == nullptr) return;
    if (myInfo != nullptr) AssetHelper::SetServices(ProgressServices(myInfo->singleGameInfo));
    if (login->recovery) ListenForRecovery(_events, *login->recovery);
}

// Ends the event listeners first, as they refer to the login's recovery, then empties each global
// slot the constructor may have filled. Anything newly installed there needs its counterpart here.
ClientDoors::~ClientDoors() {
    _events.End();
    AssetHelper::SetServices({});
    BadgeGainHelper::SetServices({});
    BadgeServices::Clear();
    CharInfoServices::Clear();
    PopupCharInfo::SetArgsReaders({});
    BuddyServices::Clear();
    PopupEventSpecialOffers::SetServices({});
    BuddyPopup::SetArgsReaders({});
    // GetInstance is paired with a null check here, where the constructor used Inst, since either
    // wrapper may already be gone at shutdown.
    if (AttributionWrapper* attribution = AttributionWrapper::GetInstance()) attribution->SetOptOutSender(nullptr);
    if (UlmeterWrapper* analytics = UlmeterWrapper::GetInstance()) analytics->SetSocialLinks({});
    ProfileIcon::SetClickSound(nullptr);
    _loggedIn.Dispose();
    _worldId.Dispose();
    WebLink::SetServices({});
    ErrorReport::SetSink({});
}

// Sets a factory rather than an object: the special offer store is made when the slot is called,
// and the caller owns the result.
void AddStoreSlots(GlobalStoreSlots& slots) {
    slots.SpecialOffers = [](Global&) -> std::unique_ptr<GlobalBase> { return std::make_unique<GlobalSpecialOffers>(); };
}

}  // namespace tavor
