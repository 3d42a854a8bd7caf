/*
 * Supplies the event world and its scene with their services, mostly lambdas over the root, the
 * bundle loader and the popup stack. A chapter template comes at once from a built-in bundle, or
 * later through a coroutine from a cached one, and a failed load reaches the caller as null. Popup
 * results come back through a callback that runs when the box closes.
 */
#include "client/scenes/EventWorldFrame.h"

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
#include "ui/popup/msgbox/PopupMsgErrorBox.h"

namespace tavor {

namespace {

// Parameters are taken by value because the coroutine outlives the call that started it;
// references to the caller's strings could dangle after the first suspension.
engine::Task CoLoadTemplate(std::string bundle, std::string asset, std::function<void(engine::GameObject*)> onLoaded) {
    AssetBundleLoader* loader = AssetBundleLoader::GetInstance();
    if (!loader) {
        onLoaded(nullptr);
        co_return;
    }
    auto request = loader->LoadAssetAsync<engine::GameObject*>(asset, bundle);
    double waited = 0.0;
    // Frame times are summed until the limit. A request still pending then is reported as null
    // below, and its later result is not used.
    while (request->keepWaiting() && waited < kWorldChapterWaitSeconds) {
        co_await engine::NextFrame();
        waited += engine::Engine::Instance().time().deltaTime();
    }
    onLoaded(request->keepWaiting() || request->Error() ? nullptr : request->Asset());
}

// onLoaded may run before this returns (with null or a built-in asset) or frames later, so a
// caller must have its state ready before calling.
void LoadChapterTemplate(const std::string& bundle, const std::string& asset,
                         std::function<void(engine::GameObject*)> onLoaded) {
    AssetBundleLoader* loader = AssetBundleLoader::GetInstance();
    if (!loader || !loader->Initialized()) {
        onLoaded(nullptr);
        return;
    }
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

void OpenErrorBox(ErrorCode code, std::function<void(POPUP_RESULT_ID)> onClosed) {
    PopupManager* stack = PopupManager::Inst();
    // Without a popup stack no box opens and onClosed is not called.
    if (!stack) return;
    PopupMsgBox::Args args;
    args.Error = Error(code);
    stack->Open<PopupMsgErrorBox>(
        std::move(args),
        [onClosed = std::move(onClosed)](PopupHandle& handle) {
            // A box closed without a result reports NONE. The check allows for the empty callback
            // that the scene services pass.
            if (onClosed) onClosed(handle.ResultId().value_or(POPUP_RESULT_ID::NONE));
        },
        true, POPUP_DEPTH::DEFAULT);
}

}  // namespace

WorldBase::Services EventWorldServices() {
    Global& root = Global::Inst();
    WorldBase::Services s{.indicator = Roles().indicator, .scenes = Roles().scenes};
    s.master = &root.Master();
    s.loadChapterTemplate = LoadChapterTemplate;
    s.setSingleGameMode = [] {
        // The root is looked up at call time, so the hook does nothing when the root or its play
        // info is absent.
        Global* r = Global::GetInstance();
        if (GlobalPlayInfo* play = r ? r->PlayInfo() : nullptr) play->gameMode.SetValue(proto::GAME_MODE_SINGLE);
    };
    s.openStageReadyPopup = [](const MapInfo& mapInfo, std::function<void(POPUP_RESULT_ID)> onClosed) {
        PopupManager* stack = PopupManager::Inst();
        if (!stack) return;
        stack->Open(
            PopupNameOf<PopupStageReady>(), PopupStageReady::Args{nullptr, nullptr, mapInfo},
            [onClosed = std::move(onClosed)](PopupHandle& handle) {
                if (onClosed) onClosed(handle.ResultId().value_or(POPUP_RESULT_ID::NONE));
            },
            true, POPUP_DEPTH::DEFAULT);
    };
    s.openErrorBox = OpenErrorBox;
    return s;
}

WorldSceneBase::Services EventWorldSceneServices() {
    Global& root = Global::Inst();
    WorldSceneBase::Services s;
    s.master = &root.Master();
    s.requestStageProgress = [](const proto::RichEventStageProgressReq& request,
                                std::function<void(std::optional<proto::RichEventStageProgressRes>)> onReply) {
        Global* r = Global::GetInstance();
        if (!r) {
            // A missing root still gets an answer, one without a value, so the requester is not
            // left waiting.
            onReply(std::nullopt);
            return;
        }
        r->Server().Request<proto::RichEventStageProgressRes>(request, std::move(onReply), false);
    };
    s.openErrorBox = [](ErrorCode code) { OpenErrorBox(code, {}); };
    return s;
}

}  // namespace tavor
