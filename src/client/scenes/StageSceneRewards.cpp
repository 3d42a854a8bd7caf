/*
 * Builds the hidden-stage reward object under the canvas: a controller, and a holder that keeps
 * the reward helper alive beside it. The controller receives the stores, the helper and a set of
 * callbacks into sound, popups, analytics and scene change. The panel gets the controller last,
 * when its services are set and its object is inactive.
 */
#include "client/scenes/StageSceneRewards.h"

#include <memory>
#include <string>
#include <utility>

#include "app/root/Global.h"
#include "app/player/GlobalMyInfo.h"
#include "client/popups/OpenPopupByName.h"
#include "assets/sound/SoundManager.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "stage/hud/PuxsPanelPlay.h"
#include "stage/rewards/PuxRewardHelper.h"
#include "client/wiring/RewardAnalytics.h"
#include "stage/rewards/PuxsGameHiddenRewardController.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

namespace {

// Owns the scene's reward helper beside the controller that uses it.
class StageRewardHelperHolder final : public engine::Component {
public:
    // Declared before the subscription: members are destroyed in reverse order, so the
    // subscription made on the helper goes first.
    std::unique_ptr<PuxRewardHelper> helper;
    engine::Subscription analytics;
};

}  // namespace

void BuildStageRewards(engine::GameObject& canvas, PuxsPanelPlay& panel, StageSceneRewardsRoads roads) {
    auto& e = engine::Engine::Instance();
    engine::GameObject* object = e.CreateObject("PuxsGameHiddenReward", &canvas.transform());
    auto* controller = object->AddComponent<PuxsGameHiddenRewardController>();
    Global& root = Global::Inst();
    auto* myInfo = dynamic_cast<GlobalMyInfo*>(root.MyInfo());
    auto* holder = object->AddComponent<StageRewardHelperHolder>();
    // The helper needs the player data by reference. Without that data the holder stays empty, and
    // the controller receives null for player data, progress and rewards alike.
    if (myInfo) {
        holder->helper = std::make_unique<PuxRewardHelper>(*myInfo);
        holder->analytics = TrackAppliedRewards(*holder->helper);
    }

    PuxsGameHiddenRewardServices s;
    s.playInfo = root.PlayInfo();
    s.myInfo = myInfo;
    s.progress = myInfo ? &myInfo->singleGameInfo : nullptr;
    // A plain pointer: the holder sits on the same object as the controller and keeps ownership.
    s.rewards = holder->helper.get();
    s.link = roads.link;
    s.indicator = roads.indicator;
    PuxsGameHiddenRewardDoors& d = s.doors;
    d.playSound = [](const std::string& key, SOUND_DATA_TYPE type, SOUND_PLAY_TYPE play) {
        if (SoundManager* sound = SoundManager::Inst()) sound->PlaySound(key, type, play);
    };
    d.stopBgm = [] {
        if (SoundManager* sound = SoundManager::Inst()) sound->Stop(SOUND_DATA_TYPE::BGM);
    };
    d.openBadgePopup = [](BadgeGainHelper::GainPopupArgs args, PuxsGameHiddenRewardDoors::OnClosed onClosed) {
        OpenPopupThenCall("hidden-stage reward", PuxsGameHiddenRewardController::kBadgePopupName,
                          PopupParam(std::move(args)), true, std::move(onClosed));
    };
    d.openClearRewardPopup = [](PopupHiddenStageClearRewardArgs args, PuxsGameHiddenRewardDoors::OnClosed onClosed) {
        OpenPopupThenCall("hidden-stage reward", PuxsGameHiddenRewardController::kClearRewardPopupName,
                          PopupParam(std::move(args)), true, std::move(onClosed));
    };
    d.trackBadgeEvent = [](BadgeGainHelper::BadgeReason reason, std::int32_t badgeType) {
        // The reason is converted by number, so both BadgeReason enums must keep equal values for
        // equal reasons.
        UlmeterWrapper::Inst().TrackBadgeEvent(static_cast<UlmeterWrapper::BadgeReason>(reason),
                                               static_cast<proto::BadgeType>(badgeType));
    };
    d.flushEvents = [] { UlmeterWrapper::Inst().FlushEvents(); };
    // The roads parameter is this function's own object, so its callback can be moved out; it must
    // not be used from there afterwards.
    d.goToScene = std::move(roads.goToScene);
    controller->SetServices(std::move(s));
    object->SetActive(false);
    panel.hiddenStageReward = controller;
}

}  // namespace tavor
