/*
 * Fills the service tables of the event world's screens from the application root, the client
 * roles and the popup stack. Pointers to the root's parts are taken once, when a table is made, so
 * those parts must outlive its users. Chapter templates load at once from built-in bundles and
 * over several frames from cached ones; anything else yields null.
 */
#include "client/events/EventWorldFrame.h"

#include <memory>
#include <string>
#include <utility>

#include "Event.pb.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/Global.h"
#include "assets/bundle/AssetBundleLoader.h"
#include "client/ClientRoles.h"
#include "engine/Engine.h"
#include "popups/stage/ready/PopupStageReady.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

namespace {

// The names are taken by value because the task outlives the call that started it.
engine::Task CoLoadTemplate(std::string bundle, std::string asset, std::function<void(engine::GameObject*)> onLoaded) {
    AssetBundleLoader* loader = AssetBundleLoader::GetInstance();
    if (!loader) {
        onLoaded(nullptr);
        co_return;
    }
    auto request = loader->LoadAssetAsync<engine::GameObject*>(asset, bundle);
    double waited = 0.0;
    // Adds up frame times, so the wait ends on the first frame at which the sum reaches the limit.
    while (request->keepWaiting() && waited < kWorldChapterWaitSeconds) {
        co_await engine::NextFrame();
        waited += engine::Engine::Instance().time().deltaTime();
    }
    // A request still waiting is tested first, so its asset is not read before it has finished.
    // Timeout and error both give null.
    onLoaded(request->keepWaiting() || request->Error() ? nullptr : request->Asset());
}

// `onLoaded` must not be empty, as it is called without a check. It can run before this function
// returns (no loader, built-in or uncached bundle) or in a later frame (cached bundle), so callers
// must be ready for both.
void LoadChapterTemplate(const std::string& bundle, const std::string& asset,
                         std::function<void(engine::GameObject*)> onLoaded) {
    AssetBundleLoader* loader = AssetBundleLoader::GetInstance();
    if (!loader || !loader->Initialized()) {
        onLoaded(nullptr);
        return;
    }
    // Built-in bundles are handled before the cache test, so they do not need a cached copy.
    if (loader->IsBuiltInAssetBundle(bundle)) {
        onLoaded(loader->LoadAsset<engine::GameObject*>(asset, bundle));
        return;
    }
    // Without a cached copy there is nothing to load.
    if (!loader->CheckIfAssetBundleCached(bundle, false)) {
        onLoaded(nullptr);
        return;
    }
    engine::Engine::Instance().tasks().Start(CoLoadTemplate(bundle, asset, std::move(onLoaded)));
}

}  // namespace

WorldBase::Services EventWorldServices() {
    Global& root = Global::Inst();
    WorldBase::Services s{.indicator = Roles().indicator, .scenes = Roles().scenes, .boxes = Roles().boxes};
    s.master = &root.Master();
    s.loadChapterTemplate = LoadChapterTemplate;
    GlobalPlayInfo* play = root.PlayInfo();
    // Without play info when the table is made, this does nothing, even if play info appears
    // later.
    s.setSingleGameMode = [play] {
        if (play) play->gameMode.SetValue(proto::GAME_MODE_SINGLE);
    };
    s.openStageReadyPopup = [](const MapInfo& mapInfo, std::function<void(POPUP_RESULT_ID)> onClosed) {
        PopupManager* stack = PopupManager::Inst();
        if (!stack) return;
        // A popup closed without a result id is reported as NONE.
        stack->Open(
            PopupNameOf<PopupStageReady>(), PopupStageReady::Args{nullptr, nullptr, mapInfo},
            [onClosed = std::move(onClosed)](PopupHandle& handle) {
                if (onClosed) onClosed(handle.ResultId().value_or(POPUP_RESULT_ID::NONE));
            },
            true, POPUP_DEPTH::DEFAULT);
    };
    return s;
}

WorldSceneBase::Services EventWorldSceneServices() {
    Global& root = Global::Inst();
    WorldSceneBase::Services s{.boxes = Roles().boxes};
    s.master = &root.Master();
    // The request callback keeps this pointer, so it must not be called once the root's server
    // object is gone.
    GameServerRequests* server = &root.Server();
    s.requestStageProgress = [server](const proto::RichEventStageProgressReq& request,
                                      std::function<void(std::optional<proto::RichEventStageProgressRes>)> onReply) {
        server->Request<proto::RichEventStageProgressRes>(request, std::move(onReply), false);
    };
    return s;
}

}  // namespace tavor
