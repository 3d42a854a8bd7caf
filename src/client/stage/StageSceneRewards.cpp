/*
 * Places the hidden-stage reward controller under the canvas with its services, and fills the
 * hooks through which the result popups show parts of the running stage. The controller uses a
 * reward helper owned by a second component on the same object, and both depend on the player data
 * being there. The popup hooks look up the mission panel, the open offer and the top bar when they
 * are called, not when they are set. Background, overlay and figure come from load tasks that
 * answer through a callback, with an empty value when nothing could be made.
 */
#include "client/stage/StageSceneRewards.h"

#include <memory>
#include <optional>
#include <type_traits>
#include <vector>
#include <string>
#include <utility>

#include "app/root/Global.h"
#include "app/player/GlobalMyInfo.h"
#include "client/ClientRoles.h"
#include "client/RootParts.h"
#include "client/OpenPopupByName.h"
#include "assets/sound/SoundManager.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "client/lobby/LobbySceneParts.h"
#include "client/root/ClientLooks.h"
#include "engine/ui/Text.h"
#include "popups/stage/results/PopupGameResultContinue.h"
#include "stage/figures/CharacterFigure.h"
#include "stage/hud/PuxsPanelPlay.h"
#include "stage/missions/PuxGameMissionBlock.h"
#include "stage/missions/PuxsGameMission.h"
#include "ui/navigation/PropertyInfoBar.h"
#include "ui/widgets/icons/AssetHelper.h"
#include "world/map/nodes/QuestionBoxIcon.h"
#include "stage/rewards/PuxRewardHelper.h"
#include "client/root/RewardAnalytics.h"
#include "stage/rewards/PuxsGameHiddenRewardController.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

namespace {

// Owns the scene's reward helper beside the controller that uses it.
class StageRewardHelperHolder final : public engine::Component {
public:
    // Declared before the subscription on purpose: C++ destroys members in reverse order, so the
    // subscription made on this helper goes first and the helper after it.
    std::unique_ptr<PuxRewardHelper> helper;
    engine::Subscription analytics;
};

}  // namespace

// The order matters at the end: the controller gets its full services, then its object is switched
// off, and then the panel gets the pointer. The link and indicator in `roads` are passed on as
// plain pointers and are not owned here.
void BuildStageRewards(engine::GameObject& canvas, PuxsPanelPlay& panel, StageSceneRewardsRoads roads) {
    auto& e = engine::Engine::Instance();
    engine::GameObject* object = e.CreateObject("PuxsGameHiddenReward", &canvas.transform());
    auto* controller = object->AddComponent<PuxsGameHiddenRewardController>();
    Global& root = Global::Inst();
    GlobalMyInfo* myInfo = root_parts::MyInfo(root);
    auto* holder = object->AddComponent<StageRewardHelperHolder>();
    // Without player data no helper is made, and `myInfo`, `progress` and `rewards` below all stay
    // null. The controller is still built and handed to the panel.
    if (myInfo) {
        holder->helper = std::make_unique<PuxRewardHelper>(*myInfo);
        holder->analytics = TrackAppliedRewards(*holder->helper);
    }

    PuxsGameHiddenRewardServices s{.sounds = Roles().sounds, .analytics = Roles().analytics, .scenes = Roles().scenes};
    s.playInfo = root.PlayInfo();
    s.myInfo = myInfo;
    s.progress = myInfo ? &myInfo->singleGameInfo : nullptr;
    // A borrowed pointer. The holder on the controller's own object keeps the helper, so don't
    // move the holder to an object that may go earlier.
    s.rewards = holder->helper.get();
    s.link = roads.link;
    s.indicator = roads.indicator;
    PuxsGameHiddenRewardDoors& d = s.doors;
    // The arguments are moved into the popup parameter and `onClosed` is handed on to the shared
    // opener. The clear-reward door below works the same way under another popup name.
    d.openBadgePopup = [](BadgeGainHelper::GainPopupArgs args, PuxsGameHiddenRewardDoors::OnClosed onClosed) {
        OpenPopupThenCall("hidden-stage reward", PuxsGameHiddenRewardController::kBadgePopupName,
                          PopupParam(std::move(args)), true, std::move(onClosed));
    };
    d.openClearRewardPopup = [](PopupHiddenStageClearRewardArgs args, PuxsGameHiddenRewardDoors::OnClosed onClosed) {
        OpenPopupThenCall("hidden-stage reward", PuxsGameHiddenRewardController::kClearRewardPopupName,
                          PopupParam(std::move(args)), true, std::move(onClosed));
    };
    // The casts carry the bare numbers across, so BadgeReason here and in the analytics wrapper
    // must keep the same values in the same order.
    d.trackBadgeEvent = [](BadgeGainHelper::BadgeReason reason, std::int32_t badgeType) {
        UlmeterWrapper::Inst().TrackBadgeEvent(static_cast<UlmeterWrapper::BadgeReason>(reason),
                                               static_cast<proto::BadgeType>(badgeType));
    };
    controller->SetServices(std::move(s));
    object->SetActive(false);
    panel.hiddenStageReward = controller;
}

// ---- The result popups ----

namespace {

// A copy of the stage's mission panel under `holder`, counting as the
// stage's panel counts now. It only shows: the board reports to the
// stage's own panel.
ResultMissionView ShowStageMissionsUnder(const StageMissionSlot& missions, engine::Transform* holder,
                                         PuxsGameField* field) {
    // Returned as it is when there is no holder or no panel in use. In that case no copy is built
    // at all.
    ResultMissionView view;
    PuxsGameMission_Base* inUse = missions.Get();
    if (!holder || !inUse) return view;
    PuxsGameMission* shown = BuildStageMissionPanel(holder->gameObject());
    // The copy shares the services of the panel in use and is initialised with the field before it
    // takes over the counts. The refresh comes last, after the counts have been set.
    shown->SetServices(inUse->Services());
    shown->OnInit(field);
    // The counts come from the blocks of the panel in use, which can also be a loaded bonus-stage
    // or hidden-stage panel, while the copy itself is built as an ordinary one.
    shown->SetMissionCount(inUse->CurMissionBlocks());
    shown->RefreshMissionCount();
    const std::vector<PuxGameMissionBlock*> blocks = shown->CurMissionBlocks();
    // The copied panel remains under the holder here, but the view carries no count, no text and
    // no reset, so a caller has to allow for an empty `resetFirstBlock`.
    if (blocks.empty() || !blocks.front()) return view;
    // The reset may be called after the popup and its copied panel are gone. Through this
    // reference it then does nothing.
    const engine::Ref<PuxGameMissionBlock> first(blocks.front());
    // Read now, before the reset can run. If the block stands at 7, the view reports 7, and the
    // reset later sets the shown block to 0.
    view.firstBlockCount = first->missionCount();
    view.firstBlockText = first->textCount;
    view.resetFirstBlock = [first] {
        if (PuxGameMissionBlock* block = first.Get()) {
            block->SetMissionCount(0, false);
            block->RefreshMissionCount();
        }
    };
    return view;
}

constexpr const char* kOfferQuestionBoxName = "QuestionBoxIcon";

// The open offer's question-box icon, made on first use under the offer.
QuestionBoxIcon* OfferQuestionBox() {
    // Gives null when there is no popup manager or when the continue offer isn't the active popup,
    // so callers have to check the result.
    PopupManager* stack = PopupManager::GetInstance();
    auto* offer = stack ? stack->GetActivePopup<PopupGameResultContinue>() : nullptr;
    if (!offer) return nullptr;
    engine::GameObject& root = offer->gameObject();
    // The loop returns at its first turn, so an icon already there is used again. The `true` takes
    // in inactive ones too; without it, an icon that had been hidden would be missed and a second
    // one made.
    for (QuestionBoxIcon* icon : root.GetComponentsInChildren<QuestionBoxIcon>(true)) return icon;
    engine::GameObject* object = engine::Engine::Instance().CreateObject(kOfferQuestionBoxName, &root.transform());
    auto* icon = object->AddComponent<QuestionBoxIcon>();
    icon->textTimer = engine::Engine::Instance().CreateObject("Timer", &object->transform())->AddComponent<engine::Text>();
    icon->SetServices(QuestionBoxIconServices());
    return icon;
}

// A result asset of the map made under `parent`; its component `T` (none
// when the asset or the component is missing) reported once.
template <class T>
void LoadResultView(engine::Task (*load)(const MapInfo*, AssetHelper::TemplateCallback), const MapInfo& map,
                    engine::Transform* parent, std::function<void(T*)> done) {
    // Runs when the loader answers. The loaded asset is only a template: a copy is placed under
    // the parent and switched on. `done` is called with null if the asset, the parent or the
    // component is missing, so the caller always learns the outcome of that answer.
    auto placed = [parent, done = std::move(done)](engine::GameObject* loaded) {
        engine::GameObject* made = loaded && parent ? engine::Instantiate(*loaded, parent) : nullptr;
        if (made) made->SetActive(true);
        T* view = nullptr;
        // The object itself is wanted here, and a GameObject isn't a component that could be
        // searched for. The compile-time branch keeps the search from being compiled for this
        // type.
        if constexpr (std::is_same_v<T, engine::GameObject>) {
            view = made;
        } else {
            view = made ? made->GetComponentInChildren<T>(true) : nullptr;
        }
        if (done) done(view);
    };
    engine::Engine::Instance().tasks().Start(load(&map, std::move(placed)));
}

}  // namespace

void SetResultPopupStageHooks(ResultPopupServices& s, const StageMissionSlot& missions) {
    // Holds a copy of the slot, which shares its state, so the popup shows the panel in use when
    // it opens and not the one in use when the hooks were set.
    s.showStageMissions = [missions](engine::Transform* holder, PuxsGameField* field) {
        return ShowStageMissionsUnder(missions, holder, field);
    };
    // The icon is looked up at each call because the offer may have closed or been opened anew in
    // between. The timer is set only on showing.
    s.showQuestionBoxIcon = [](bool shown) {
        QuestionBoxIcon* icon = OfferQuestionBox();
        if (!icon) return;
        icon->SetActive(shown);
        if (shown) icon->SetTimer();
    };
    s.addCoinsToBar = [](std::int32_t coins) {
        if (PropertyInfoBar* bar = NavigationBar()) bar->AddDisplayedValue(ControllerType::Coin, coins, false);
    };
    s.loadBackground = [](const MapInfo& map, std::function<void(std::optional<engine::Sprite>)> done) {
        engine::Engine::Instance().tasks().Start(AssetHelper::LoadBackground(
            &map, [done = std::move(done)](engine::Sprite sprite) {
                // A sprite that tests false becomes nullopt, so a load without a picture is still
                // reported and the popup need not test the sprite itself.
                if (done) done(sprite ? std::optional<engine::Sprite>(std::move(sprite)) : std::nullopt);
            }));
    };
    s.loadBackgroundOverlay = [](const MapInfo& map, engine::Transform* parent,
                                 std::function<void(engine::GameObject*)> done) {
        // With GameObject as the type, `done` gets the copied object itself. The figure hook below
        // instead gets the CharacterFigure found on the copy or below it.
        LoadResultView<engine::GameObject>(AssetHelper::LoadStageReadyBGOverlay, map, parent, std::move(done));
    };
    s.loadCharacterFigure = [](const MapInfo& map, engine::Transform* parent,
                               std::function<void(CharacterFigure*)> done) {
        LoadResultView<CharacterFigure>(AssetHelper::LoadMainCharacterFigure, map, parent, std::move(done));
    };
}

}  // namespace tavor
