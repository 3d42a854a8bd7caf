/*
 * Builds a playable stage below one root object. BuildStageScene passes a StageBuild through fixed
 * steps: LayOutStage creates the objects and components under an inactive root, the Wire functions
 * give each component its services, and StartStageScene starts the display and wakes the root.
 * Components reach each other through lambdas that hold a Ref and test it at each call, since a
 * component may be gone before its caller. What is no component lives in StageSceneParts::Owned,
 * whose address stays the same from layout to the end of the scene, so plain pointers into it are
 * handed out freely. The finished scene can be found through StageSceneParts::Current().
 */
#include "client/stage/StageSceneBuilder.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "app/master/GlobalTable.h"
#include "app/master/TutorialTable.h"
#include "client/RootParts.h"
#include "client/PopupTemplateParts.h"
#include "client/events/EventStageWiring.h"
#include "client/tutorial/Tutorials.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "app/scene/GlobalScene.h"
#include "assets/bundle/AssetBundleLoader.h"
#include "assets/resources/ColorResource.h"
#include "assets/resources/SpriteResource.h"
#include "assets/sound/AudioClipTable.h"
#include "assets/sound/SoundManager.h"
#include "board/field/PuxPlayFieldLayout.h"
#include "board/game/MissionCountLogicValidator.h"
#include "board/game/PopupBoardBoxes.h"
#include "board/game/PuxGameCombo.h"
#include "board/pieces/PuxGameCellArea.h"
#include "client/login/ClientLogin.h"
#include "client/ClientRoles.h"
#include "client/GameSceneLinks.h"
#include "client/stage/StageSceneItems.h"
#include "client/stage/StageSceneMissions.h"
#include "client/SkillCutInParts.h"
#include "client/stage/StageSceneRewards.h"
#include "client/stage/StageScorePanels.h"
#include "client/stage/StageSceneSkills.h"
#include "client/root/ClientLooks.h"
#include "client/tutorial/TutorialStory.h"
#include "client/tutorial/TutorialsStage.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "popups/stage/ready/PopupStageReady.h"
#include "sdk/services/AchievementManager.h"
#include "session/BrisaNet.h"
#include "session/shop/PurchaseManager.h"
#include "skills/characters/PuxCharacterManager.h"
#include "skills/characters/PuxSkillAnimationManager.h"
#include "skills/effects/PooledBoardEffects.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "skills/effects/PuxEffectManager.h"
#include "stage/board/PuxsBoardEffectDoors.h"
#include "stage/board/PuxsGameBoard.h"
#include "stage/board/PuxsGameRegenInfo.h"
#include "stage/board/PuxsSessionDisconnect.h"
#include "stage/characters/PuxsGameCharacterSkill.h"
#include "stage/characters/PuxsGameCharacters.h"
#include "stage/characters/PuxsStageSkills.h"
#include "stage/field/PuxsGameField.h"
#include "stage/field/PuxsStageLink.h"
#include "stage/hud/PuxsPanelPlay.h"
#include "stage/limits/PuxGamePlayLimit.h"
#include "stage/missions/MissionBoardStage.h"
#include "stage/missions/PuxGameMissionBlock.h"
#include "stage/missions/PuxsGameLauncher.h"
#include "stage/missions/PuxsGameMission.h"
#include "stage/missions/StageBoardDoor.h"
#include "stage/result/LastBonusTemplate.h"
#include "stage/result/PuxsGameLastBonus.h"
#include "stage/result/PuxsGameResultHandling.h"
#include "stage/result/PuxsPanelResult.h"
#include "stage/score/PuxsGameScoreBase.h"
#include "stage/score/ScorePanelTemplate.h"
#include "stage/widgets/PlayScore.h"
#include "client/stage/InGamePopupTemplates.h"
#include "client/stage/ResultPopupTemplates.h"
#include "ui/navigation/PropertyInfoBar.h"
#include "ui/popup/PopupManager.h"
#include "ui/util/GamePopupHelper.h"
#include "ui/v2/SceneLoader.h"
#include "ui/widgets/icons/UiResources.h"
#include "world/event/base/WorldProgressState.h"

namespace tavor {

namespace {

// The board's result order differs from the analytics one: by name.
UlmeterWrapper::SinglePlayResult AnalyticsResultOf(std::int32_t boardResult) {
    using R = UlmeterWrapper::SinglePlayResult;
    // The cases name the eight known results. A number outside them falls out of the switch and is
    // reported as GIVE_UP, so a new board result has to be added here to be told apart.
    switch (static_cast<SinglePlayResult>(boardResult)) {
        case SinglePlayResult::CLEAR: return R::CLEAR;
        case SinglePlayResult::STAR1: return R::STAR1;
        case SinglePlayResult::STAR2: return R::STAR2;
        case SinglePlayResult::STAR3: return R::STAR3;
        case SinglePlayResult::TIME_OVER: return R::TIME_OVER;
        case SinglePlayResult::CAPSULE_LACK: return R::CAPSULE_LACK;
        case SinglePlayResult::SPACE_LACK: return R::SPACE_LACK;
        case SinglePlayResult::GIVE_UP: return R::GIVE_UP;
    }
    return R::GIVE_UP;
}

// Turns (code, count) pairs into a list in the same order. `skills` decides whether a code is read
// as a character or as an item, so the caller has to pass the flag that fits the pairs. Starting
// from an explicit array keeps the list an array when nothing was used.
UlmeterWrapper::Json UsedList(const std::vector<std::pair<std::int32_t, std::int32_t>>& used, bool skills) {
    UlmeterWrapper::Json list = UlmeterWrapper::Json::array();
    for (const auto& [code, count] : used) {
        list.push_back(skills ? UlmeterWrapper::GetUsedSkillInfo(static_cast<proto::CharacterCode>(code), count)
                              : UlmeterWrapper::GetUsedItemInfo(static_cast<proto::ItemCode>(code), count));
    }
    return list;
}

// The result's analytics: the money events, the funnel stage, the play end
// and the profile update, and the event-stage event.
void SetResultAnalytics(PuxsGameResultServices& handling, GlobalPlayInfo* playInfo) {
    handling.trackPropertyEvent = TrackStagePropertyEvent;
    handling.trackSequentialStage = [](std::int32_t mainIndex) {
        UlmeterWrapper::Inst().TrackSequentialStageEvent(mainIndex);
    };
    handling.trackSinglePlayEnd = [playInfo](const SinglePlayEndReport& report) {
        // Nothing is sent without play info or a map, because the call below dereferences both.
        if (playInfo == nullptr || !playInfo->PuxMapData) return;
        const UlmeterWrapper::Json items = UsedList(report.usedItems, false);
        const UlmeterWrapper::Json skills = UsedList(report.usedSkills, true);
        UlmeterWrapper::Inst().TrackSinglePlayEndEvent(
            *playInfo->PuxMapData, *playInfo, AnalyticsResultOf(report.playResult), report.score, report.rewardCoins,
            // The result screen drops the fraction of its seconds counter.
            static_cast<std::int32_t>(report.playTime), &items, &skills, report.firstPlay, report.continueCount,
            report.worldStars, static_cast<UlmeterWrapper::SingleStageEntry>(report.entryFee));
    };
    handling.updateUserSingleInfo = [](std::int32_t totalDiamonds, std::int32_t freeDiamonds, std::int32_t coins) {
        UlmeterWrapper::Inst().UpdateUserSingleInfo(totalDiamonds, freeDiamonds, coins);
    };
    handling.trackInGameEvents = [](const std::string& category, std::int32_t result, std::int32_t eventId,
                                    std::int32_t round) {
        using C = UlmeterWrapper::InGameEventCategory;
        // Only the two exact names are told apart; any other category, an empty one included,
        // counts as an event stage.
        const C kind = category == "VIRUS" ? C::VIRUS : category == "STAR_GATHERING" ? C::STAR_GATHERING : C::EVENT_STAGE;
        UlmeterWrapper::Inst().TrackInGameEventsEvent(kind, static_cast<UlmeterWrapper::InGameEventResult>(result),
                                                      eventId, round);
    };
}

// A task that ends at once. Doors that must return a task answer with it when the component behind
// them is gone, so the awaiting side needs no special case.
engine::Task NoStep() { co_return; }

// An asset of a bundle through the asset loader, reported once: none when
// the loader fails it or has not given it within kSpriteWaitSeconds of game
// time (a loader that is not initialised waits without error).
constexpr double kSpriteWaitSeconds = 5.0;

// The request is taken by value, so the coroutine shares ownership of it across the frames it
// waits. `done` is called once, at the end, with the asset or with none.
template <class T>
engine::Task CoReportAsset(std::shared_ptr<AssetBundleRequestWrapper<T>> request,
                           std::function<void(std::optional<T>)> done) {
    double waited = 0.0;
    // Asked before the first wait, so a request that has already finished is reported without
    // losing a frame. With frames of half a second the loop gives up after ten: `waited` has then
    // reached 5.0.
    bool running = request->keepWaiting();
    while (running && waited < kSpriteWaitSeconds) {
        co_await engine::NextFrame();
        waited += engine::Engine::Instance().time().deltaTime();
        running = request->keepWaiting();
    }
    // A request still running has timed out; it is answered with none and is asked for neither its
    // error nor its asset.
    if (running || request->Error()) {
        done(std::nullopt);
    } else {
        done(request->Asset());
    }
}

// `asset` of `bundle` as T: a built-in bundle answers at once (also before
// the loader has its manifest), a held one through the loader in a task
// `start` runs. False for a bundle the client does not hold: the stage
// downloads nothing.
template <class T>
bool LoadHeldAsset(const std::string& bundle, const std::string& asset,
                   const std::function<void(engine::Task)>& start, std::function<void(std::optional<T>)> done) {
    // The result tells who answers. False means `done` has not run and will not, so the caller
    // must answer for itself; true means it has run already or is left to the started task.
    AssetBundleLoader* loader = AssetBundleLoader::GetInstance();
    if (!loader) return false;
    if (loader->IsBuiltInAssetBundle(bundle)) {
        T loaded = loader->LoadAsset<T>(asset, bundle);
        // An asset the built-in bundle lacks is reported as none, but the function still returns
        // true. A caller that answers on false therefore does not answer twice.
        done(loaded ? std::optional<T>(std::move(loaded)) : std::nullopt);
        return true;
    }
    if (!AssetBundleCache::HasCache(bundle)) return false;
    start(CoReportAsset<T>(loader->LoadAssetAsync<T>(asset, bundle), std::move(done)));
    return true;
}

using root_parts::MyInfo;

// ---- The scene's services over the root ----

// The board's stage door beside the missions: the field's game-end answer,
// the result panel, the display's finish line and warning, the cut-in's stop.
class FieldPanelStage final : public PuxBoardStage {
public:
    // LayOutStage fills these in as the components come into being, after MissionBoardStage has
    // already been given this object's address. The doors below test the Ref they use and do
    // nothing, or answer false, once its component is gone.
    engine::Ref<PuxsGameField> field;
    engine::Ref<PuxsPanelPlay> panel;
    engine::Ref<PuxsGameBoard> board;
    engine::Ref<PuxsPanelResult> result;

    void ShowResultPanel(bool show) override {
        PuxsPanelResult* r = result.Get();
        if (!r) return;
        if (show) {
            r->Show();
        } else {
            r->Hide();
        }
    }

    bool HasGameEndResult() const override {
        const PuxsGameField* f = field.Get();
        return f && f->OnGameEndRes();
    }
    void ForceStopSkillAnimation() override {
        if (PuxSkillAnimationManager* cutIn = PuxSkillAnimationManager::GetInstance()) cutIn->ForceStop();
    }
    void ShowFinishLine(bool show) override {
        if (PuxsPanelPlay* p = panel.Get()) p->ShowFinishLine(show);
    }
    void HideWarning() override {
        if (PuxsPanelPlay* p = panel.Get()) p->HideWarning();
    }
};

// ---- The display's widget doors over the stage widgets ----

class ScoreWidget final : public PuxsPanelScore {
public:
    // The display talks to this small adapter and not to the widget. The adapter is owned by Owned
    // while the widget belongs to the scene, so it keeps a Ref and its calls turn into nothing
    // once the widget is destroyed. The adapters below follow the same pattern.
    explicit ScoreWidget(PuxsGameScoreBase* widget) : _widget(widget) {}
    void AddScore(std::int32_t score) override {
        if (PuxsGameScoreBase* w = _widget.Get()) w->AddScore(score);
    }
    void OnInit(std::int32_t gaugeLength) override {
        if (PuxsGameScoreBase* w = _widget.Get()) w->OnInit(static_cast<float>(gaugeLength));
    }

private:
    engine::Ref<PuxsGameScoreBase> _widget;
};

class LimitWidget final : public PuxsPanelPlayLimit {
public:
    explicit LimitWidget(PuxGamePlayLimit* widget) : _widget(widget) {}
    // The display passes itself, but the limit widget's start takes no argument, so it is dropped
    // here.
    void OnStart(PuxsPanelPlay&) override {
        if (PuxGamePlayLimit* w = _widget.Get()) w->OnStart();
    }
    void OnGameReady(PuxGameField& field) override {
        if (PuxGamePlayLimit* w = _widget.Get()) w->OnGameReady(&field);
    }
    void ShowExtraCountOrTimeEffect() override {
        if (PuxGamePlayLimit* w = _widget.Get()) w->ShowExtraCountOrTimeEffect();
    }

private:
    engine::Ref<PuxGamePlayLimit> _widget;
};

class LiquidWidget final : public PuxsPanelLiquidBG {
public:
    explicit LiquidWidget(PuxsGameLiquidBG* widget) : _widget(widget) {}
    void OnGameReady() override {
        if (PuxsGameLiquidBG* w = _widget.Get()) w->OnGameReady();
    }
    // Two things can be absent, the widget and its animator, and null covers both.
    engine::GameObject* LiquidAnimationObject() const override {
        const PuxsGameLiquidBG* w = _widget.Get();
        const engine::Animator* animator = w ? w->LiquidAnimation.Get() : nullptr;
        return animator ? &animator->gameObject() : nullptr;
    }

private:
    engine::Ref<PuxsGameLiquidBG> _widget;
};

class CharactersWidget final : public PuxsPanelCharacters {
public:
    explicit CharactersWidget(PuxsGameCharacters* widget) : _widget(widget) {}
    void OnGameReady() override {
        if (PuxsGameCharacters* w = _widget.Get()) w->OnGameReady();
    }
    void OnGameResult() override {
        if (PuxsGameCharacters* w = _widget.Get()) w->OnGameResult();
    }

private:
    engine::Ref<PuxsGameCharacters> _widget;
};

class RegenWidget final : public PuxsPanelRegenInfo {
public:
    explicit RegenWidget(PuxsGameRegenInfo* widget) : _widget(widget) {}
    void InitRegenArrow() override {
        if (PuxsGameRegenInfo* w = _widget.Get()) w->InitRegenArrow();
    }
    void StartRegenArrow() override {
        if (PuxsGameRegenInfo* w = _widget.Get()) w->StartRegenArrow();
    }

private:
    engine::Ref<PuxsGameRegenInfo> _widget;
};

// The holder of the stage built last, or null. StartStageScene sets it and the holder's destructor
// takes it back.
StageSceneParts* g_currentStage = nullptr;

engine::Text* BareTextChild(const char* name, engine::GameObject& parent) {
    return popup_parts::Child(parent, name)->AddComponent<engine::Text>();
}

}  // namespace

// What the scene owns that is no component; the components it points to
// are the scene's and may go first (every pointer to one is a Ref).
struct StageSceneParts::Owned : BoardRects {
    // Members are destroyed in reverse order of declaration, and several keep a pointer or
    // reference to an earlier one: boardLink to stageLink, missionStage to `rest`, boardEffects to
    // needActions, resultHandling to boxes and scenes. Keep a member below whatever it points to
    // when adding or moving one.
    std::unique_ptr<PuxsStageLink> stageLink;
    std::unique_ptr<StageBoardLink> boardLink;
    PopupBoardBoxes boxes;
    SceneFlowBoardScenes scenes;
    RootIndicator indicator;
    FieldPanelStage rest;
    // Initialised with the address of the member above, which is one reason why Owned must not be
    // copied or moved. It is created on the heap once, and only the unique_ptr to it changes
    // hands.
    MissionBoardStage missionStage{&rest};
    // The tutorial manager's doors.
    ManagerBoardTutorial boardTutorial;
    ManagerPanelTutorial panelTutorial;
    // LayOutStage assigns this door a second time once the board exists. The assignment is made in
    // place, so a pointer to the member stays good.
    PuxGameBoardDoor boardDoor;
    PuxsStageSkills skills;
    std::unique_ptr<ManagerNeedActionEffects> needActions;
    std::unique_ptr<PooledBoardEffects> boardEffects;
    SoundManagerPuxSound sound;
    std::unique_ptr<MissionWidget> mission;
    std::unique_ptr<ScoreWidget> score;
    std::unique_ptr<LimitWidget> limit;
    std::unique_ptr<LiquidWidget> liquid;
    std::unique_ptr<CharactersWidget> characters;
    std::unique_ptr<RegenWidget> regen;
    std::unique_ptr<PuxsGameResultHandling> resultHandling;
    // The result popups' services, for as long as the scene lives.
    engine::Subscription resultPopups;

    // The scene's components as Refs. The lambdas of the wiring copy these, so each copy notices
    // by itself when its component is gone.
    engine::Ref<PuxsGameField> field;
    engine::Ref<PuxsGameBoard> board;
    engine::Ref<PuxsPanelPlay> panel;
    engine::Ref<PuxsPanelResult> result;
    engine::Ref<PuxsGameLauncher> launcher;
    engine::Ref<engine::Transform> effectParent;
    engine::Ref<engine::Transform> skillAnimationParent;
};

// The constructor and the destructor are defined in this file because Owned is a complete type
// only here, and a unique_ptr needs the complete type to delete it.
StageSceneParts::StageSceneParts() = default;

StageSceneParts::~StageSceneParts() {
    // Cleared only if it still names this holder. When a new stage is started before the old one
    // is destroyed, the old destructor must leave the new entry alone.
    if (g_currentStage == this) g_currentStage = nullptr;
}

// Null until the first stage has been started, and again once the current one is destroyed, so
// callers have to test it.
StageSceneParts* StageSceneParts::Current() { return g_currentStage; }

// The accessors go through `owned`, which StartStageScene fills right after adding the component.
// They return null once the component asked for is destroyed, even while this holder still exists.
PuxsGameField* StageSceneParts::Field() const { return owned->field.Get(); }
PuxsGameBoard* StageSceneParts::Board() const { return owned->board.Get(); }
PuxsPanelPlay* StageSceneParts::Panel() const { return owned->panel.Get(); }

PuxsPanelResult* StageSceneParts::ResultPanel() const { return owned->result.Get(); }
PuxsGameLauncher* StageSceneParts::Launcher() const { return owned->launcher.Get(); }

// Answers for the layout in force. The session's initSkillManager door sizes the cells for the
// map, so a position taken before that may not fit the map being played.
engine::Vector2 StageSceneParts::CellCentre(float column, float row) const {
    return owned->CellCentre(column, row);
}

engine::Vector2 StageSceneParts::LauncherPoint() const { return owned->LauncherPoint(); }

namespace {

// The board objects as PuxPlayFieldLayout makes them, below `canvas`. A map
// taller than the play area's centred board (13 rows, whose launcher still
// takes touches at the canvas's lower edge) is raised as the versus board
// is, so that its launcher and entry row take the player's drags; the
// stages that fit keep the centred layout their lessons point at.
PuxsGameBoard* BuildBoard(engine::GameObject& canvas, StageSceneParts::Owned& parts) {
    // Both settings go in before BuildBoardObjects runs, which receives `parts` and lays the board
    // out by them.
    parts.liftTallBoards = true;
    parts.liftRowsAbove = 13;
    // The downcast holds because the factory passed in adds a PuxsGameBoard. Change the type in
    // the lambda and the cast together.
    return static_cast<PuxsGameBoard*>(BuildBoardObjects(
        canvas, parts, [](engine::GameObject& on) -> PuxGameBoard* { return on.AddComponent<PuxsGameBoard>(); }));
}

PuxsGameMission* BuildMission(engine::GameObject& parent) { return BuildStageMissionPanel(parent); }

// Builds both the time branch and the count branch, whatever the map asks for. The widget gets its
// services later, in WireStageWidgets, so it can judge nothing yet.
PuxGamePlayLimit* BuildPlayLimit(engine::GameObject& parent) {
    engine::GameObject* object = popup_parts::Child(parent, "PlayLimit");
    auto* limit = object->AddComponent<PuxGamePlayLimit>();
    limit->timeLimit = popup_parts::Child(*object, "TimeLimit");
    limit->textTime = BareTextChild("Time", *limit->timeLimit.Get());
    limit->countLimit = popup_parts::Child(*object, "CountLimit");
    limit->textCount = BareTextChild("Count", *limit->countLimit.Get());
    return limit;
}

// The popup stack's input blocker on (true) or off.
void ShowInputBlocker(bool shown) {
    // Without a popup stack there is nothing to block, and the call passes quietly.
    PopupManager* stack = PopupManager::Inst();
    if (!stack) return;
    if (shown) {
        stack->ShowBlocker();
    } else {
        stack->HideBlocker();
    }
}

// A character's skill icon from the sprite resources; an empty sprite without them.
void CharacterSkillIcon(std::int32_t code, std::function<void(engine::Sprite)> done) {
    // The caller is answered on both paths, so something waiting for its icon is not left hanging
    // when there are no sprite resources. In that case `done` runs before this function returns.
    if (SpriteResource* sprites = UiResources::Sprites()) {
        sprites->GetCharacterSkillIcon(code, std::move(done));
    } else if (done) {
        done(engine::Sprite());
    }
}

// What the build's steps hand on: the scene's objects as laid out, the refs
// the wiring's lambdas keep, and what the scene owns until it starts.
struct StageBuild {
    // Lives only while BuildStageScene runs. Lambdas that outlast the build must copy what they
    // need, a Ref or a pointer, and not capture the StageBuild itself.
    engine::GameObject& sceneRoot;
    ClientLogin* login;
    Global& root;
    GlobalPlayInfo* playInfo;
    GlobalMyInfo* myInfo;
    // Moved into the holder by StartStageScene and null from then on, so any step that reads
    // `owned` has to run before that.
    std::unique_ptr<StageSceneParts::Owned> owned;
    // The root is woken, as it was, at the start.
    bool rootWasActive;
    engine::GameObject* canvas;
    engine::GameObject* panelObj;
    PuxsGameField* field;
    PuxsGameBoard* board;
    PuxsGameLauncher* launcher;
    PuxGameCombo* combo;
    PuxsPanelPlay* panel;
    PuxsGameMission* mission;
    PuxGamePlayLimit* limit;
    PuxsGameScoreBase* score;
    PuxsGameCharacterSkill* skillButton;
    PuxsGameCharacters* characters;
    PuxsGameRegenInfo* regen;
    PuxsPanelResult* result;
    // The refs the wiring's lambdas keep, beside the owned parts' field,
    // board, display and result panel.
    StageMissionSlot missionRef;
    engine::Ref<PuxGamePlayLimit> limitRef;
    engine::Ref<PuxsGameRegenInfo> regenRef;
    engine::Ref<PuxsGameCharacterSkill> skillRef;
    // The skill manager, once the skills' step has built it.
    PuxSkillManager* skills = nullptr;
};

bool IsForcedClosedAtResult(const std::string& name) {
    // The item scene has to match exactly, while rfind with position 0 tests for a prefix:
    // "PopupPauseMenu" matches and so does any longer name that begins with it. "MyPopupPauseMenu"
    // does not.
    return name == "PopupActiveItemScene" || name.rfind("PopupPauseMenu", 0) == 0;
}

// The result panel's services over the root, the tutorial manager, the
// popup stack and the scene's widgets.
void FillResultPanel(const StageBuild& build) {
    PuxsPanelResult& result = *build.result;
    StageSceneParts::Owned& parts = *build.owned;
    ClientLogin* login = build.login;
    // This step runs once WireStageField has made the result handling, and it fills one service
    // struct that is moved into the panel at the end. Everything the doors need must therefore be
    // set above that last call.
    Global& root = Global::Inst();
    GlobalMyInfo* myInfo = MyInfo();
    PuxsPanelResultServices s{.sounds = Roles().sounds, .popups = Roles().popups, .scenes = Roles().scenes};
    s.playInfo = root.PlayInfo();
    s.link = parts.stageLink.get();
    s.indicator = &parts.indicator;
    s.progress = myInfo ? &myInfo->singleGameInfo : nullptr;
    PuxsPanelResultDoors& d = s.doors;
    // Without a login or its tutorials these doors are not set at all. The doors set below do not
    // depend on the login.
    if (login && login->tutorials) SetResultTutorialDoors(d);
    d.fineAutoPlayTutorialByStageLvCondition = AutoPlayTutorialOfStage;
    d.openReplayTutorialPopup = [](std::int32_t tutorialId, std::function<void()> onExit) {
        OpenTutorialReplay(tutorialId, std::move(onExit), true, SCENE_TYPE::LobbyScene);
    };
    d.openClearPopup = [](const MapInfo& map, PopupGameResultClearArgs args) {
        GamePopupHelper::OpenClearPopup(map, PopupParam(std::move(args)));
    };
    d.openContinuePopup = [](const MapInfo& map, PopupGameResultContinueArgs args) {
        // Until the continue popup ships, the offer is declined as its
        // refusal would: the fail path with the fail music at once.
        const std::string name = std::string(PopupManager::BuiltInPopupFolder) + GamePopupHelper::ContinuePopupName(map);
        // Looks for the very name the popup would be opened under, folder included. Without such a
        // template the popup is not opened, and the panel's own Ref from the arguments is used to
        // show the fail result.
        if (!engine::Engine::Instance().resources().HasTemplate(name)) {
            if (PuxsPanelResult* panel = args.PanelResult.Get()) panel->ShowFail(0.0f, false);
            return;
        }
        GamePopupHelper::OpenContinuePopup(map, PopupParam(std::move(args)));
    };
    d.openFailPopup = [](PopupGameResultFailArgs args) { GamePopupHelper::OpenFailPopup(PopupParam(std::move(args))); };
    d.openQuestionBoxReward = [](const proto::RewardData& reward, std::function<void()> onClose) {
        PopupManager* stack = PopupManager::Inst();
        if (!stack) return;
        // The callback ignores the popup's result: whichever way the box reward is closed,
        // `onClose` runs if there is one.
        stack->Open(
            "PopupQuestionBoxReward", PopupParam(PopupQuestionBoxRewardArgs{reward}),
            [onClose = std::move(onClose)](PopupHandle&) {
                if (onClose) onClose();
            },
            true, POPUP_DEPTH::DEFAULT);
    };
    // Closes at most one popup for each call, and only if the one on top is an item or pause
    // popup. One of these lying under another popup is left alone. The answer says whether
    // something was closed, and it is false without a stack or an open popup.
    d.closeTopItemOrPausePopup = [] {
        PopupManager* stack = PopupManager::GetInstance();
        const std::shared_ptr<PopupHandle> top = stack ? stack->GetCurrentPopupHandle() : nullptr;
        PopupBase* popup = top ? top->Popup.Get() : nullptr;
        if (!popup || !IsForcedClosedAtResult(popup->PopupName())) return false;
        stack->Close(popup, POPUP_RESULT_ID::FORCE);
        return true;
    };
    const GlobalScene* sceneFlow = &root.Scene();
    // Any target scene other than NONE counts as loading. The scene flow belongs to the
    // application root, not to this stage, so a plain pointer to it will do.
    d.isSceneLoading = [sceneFlow] { return sceneFlow->LoadingScene != SCENE_TYPE::NONE; };
    d.reserveNextStageToOpen = [] { WorldProgressState::SetIsNextStageReservedToOpen(true); };
    d.loadLastWorld = [] {
        if (SceneLoader* loader = SceneLoader::Inst()) loader->LoadLastWorld();
    };
    // The Ref is copied into the lambda, so the door keeps working after the build data is gone.
    d.openStageReadyPopup = [field = build.owned->field](std::shared_ptr<const MapInfo> map) {
        if (PuxsGameField* f = field.Get()) f->OpenStageReadyPopup(std::move(map));
    };
    // Takes the address of the unique_ptr member, not of the handling inside it. The member sits
    // in Owned and keeps its place for as long as the scene's holder has it.
    SetEventStageResultDoors(d, &parts.resultHandling, build.owned->field);
    d.sendGameEnd = [board = build.owned->board](proto::GameEndType endType) {
        if (PuxsGameBoard* b = board.Get()) b->SendGameEnd(endType);
    };
    d.resetGameInfo = [board = build.owned->board] {
        if (PuxsGameBoard* b = board.Get()) b->ResetGameInfo();
    };
    d.hideWarning = [panel = build.owned->panel] {
        if (PuxsPanelPlay* p = panel.Get()) p->HideWarning();
    };
    d.initRegenArrow = [regen = build.regenRef] {
        if (PuxsGameRegenInfo* r = regen.Get()) r->InitRegenArrow();
    };
    d.resetCombo = [combo = engine::Ref<PuxGameCombo>(build.combo)] {
        if (PuxGameCombo* c = combo.Get()) c->ResetCombo();
    };
    d.hideMissionBlock = [mission = build.missionRef] {
        if (PuxsGameMission_Base* m = mission.Get()) m->HideMissionBlock();
    };
    // The text is reached through the score widget in two steps, and either may be gone. With
    // `withGauge` the score appears together with its gauge, otherwise alone.
    d.showScore = [score = engine::Ref<PuxsGameScoreBase>(build.score)](bool withGauge) {
        const PuxsGameScoreBase* widget = score.Get();
        PlayScore* text = widget ? widget->playScore.Get() : nullptr;
        if (!text) return;
        if (withGauge) {
            text->ShowWithGauge();
        } else {
            text->ShowOnlyScore();
        }
    };
    // The player's amount and the amount on the top bar are changed separately. With 120 coins and
    // 30 won, the stored value becomes 150 and the bar is told to add 30. Each half happens even
    // if the other has no target.
    d.addCoins = [myInfo](std::int32_t coins) {
        if (myInfo) myInfo->coins.SetValue(myInfo->coins.Value() + coins);
        if (PropertyInfoBar* bar = NavigationBar()) bar->AddDisplayedValue(ControllerType::Coin, coins, true);
    };
    result.SetServices(std::move(s));
}

// The display's looks: the mission marks' block effect and the event world's background effect.
void FillPanelLooks(PuxsPanelPlayServices& s) {
    // Mind the order of the arguments: the door takes type then position, and the effect manager
    // takes position then type.
    s.playBlockEffect = [](std::int32_t type, engine::Vector3 position) {
        if (PuxEffectManager* effects = PuxEffectManager::Inst()) effects->GetBlockEffect(position, type);
    };
    // As the background's sprite; one not held is none.
    s.loadEffect = [](const std::string& bundle, const std::string& asset, engine::Transform* parent,
                      std::function<void(engine::GameObject*)> done) {
        // Answers one load: it makes a copy of the loaded object below `parent` and hands that on,
        // or hands on null when there was nothing to copy.
        const std::function<void(std::optional<engine::GameObject*>)> make =
            [parent, done = std::move(done)](std::optional<engine::GameObject*> loaded) {
                engine::GameObject* made = loaded && *loaded ? engine::Instantiate(**loaded, parent) : nullptr;
                if (done) done(made);
            };
        const auto start = [](engine::Task task) { engine::Engine::Instance().tasks().Start(std::move(task)); };
        // `make` is copied into the call and not moved, because it is needed again here: on false
        // nobody has answered, and the display would otherwise wait for an effect that does not
        // come.
        if (!LoadHeldAsset<engine::GameObject*>(bundle, asset, start, make)) make(std::nullopt);
    };
}

}  // namespace

// The display asks for a score panel only when it holds none (the scene
// builds the map's own at once); the bonus stage's overlay at each start.
void SetPanelScoreAndOverlay(PuxsPanelPlayServices& s, GlobalPlayInfo* playInfo) {
    // The loader keeps the adapter it made last. It sits in a shared_ptr because std::function
    // needs a lambda that can be copied, which one holding a bare unique_ptr could not be; copies
    // of the door thus share one slot.
    s.loadScorePanel = [playInfo, owned = std::make_shared<std::unique_ptr<ScoreWidget>>()](
                           const MapInfo& map, engine::Transform* parent, std::function<void(PuxsPanelScore*)> done) {
        // The new panel is wrapped in an adapter that replaces the former one. The pointer given
        // to `done` is therefore good only until the next load or until the door itself is
        // dropped. It is null when no panel was made for the map.
        PuxsGameScoreBase* made =
            BuildStageScorePanel(&map, parent, playInfo, Roles().sounds);
        *owned = made ? std::make_unique<ScoreWidget>(made) : nullptr;
        if (done) done(owned->get());
    };
    s.loadBonusStageOverlay = BonusStageOverlayLoader();
}

namespace {

// The scene's objects and components below its root, which stays inactive
// until the start; nothing is wired yet.
StageBuild LayOutStage(engine::GameObject& sceneRoot, ClientLogin* login) {
    Global& root = Global::Inst();
    GlobalPlayInfo* playInfo = root.PlayInfo();
    GlobalMyInfo* myInfo = MyInfo();
    // On the heap from the first line, because addresses of its members are handed out all through
    // the build and have to survive the move into the holder.
    auto owned = std::make_unique<StageSceneParts::Owned>();
    StageSceneParts::Owned& parts = *owned;
    // The stage link comes first: the board link is built over a reference to it.
    parts.stageLink = std::make_unique<LiveStageLink>();
    parts.boardLink = std::make_unique<StageBoardLink>(*parts.stageLink);

    // The session: the scene's root component, woken once its doors are set.
    const bool rootWasActive = sceneRoot.activeSelf();
    // While the root is inactive the components added below it do not wake, so none of them runs
    // its creation hook without services. The former state is read one line earlier, since it
    // cannot be told afterwards.
    sceneRoot.SetActive(false);
    auto* field = sceneRoot.AddComponent<PuxsGameField>();
    parts.field = field;
    parts.rest.field = field;
    parts.boardDoor.SetField(field);

    engine::GameObject* canvas = popup_parts::Child(sceneRoot, "StageCanvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>();
    engine::GameObject* dimmed = popup_parts::Child(*canvas, "LoadingDimmed");
    dimmed->AddComponent<engine::Image>();
    dimmed->SetActive(false);
    field->loadingDimmed = dimmed;

    // ---- Board, launcher, combo, skills ----
    PuxsGameBoard* board = BuildBoard(*canvas, parts);
    parts.board = board;
    parts.rest.board = board;
    field->gameBoard = engine::Ref<PuxGameBoard>(board);
    // Replaces the door that so far knew only the field, now that there is a board to ask whether
    // it is generating a random map. With the board gone the answer is false.
    parts.boardDoor = PuxGameBoardDoor(field, [ref = engine::Ref<PuxsGameBoard>(board)] {
        const PuxsGameBoard* b = ref.Get();
        return b && b->GeneratingRandomMap();
    });
    engine::GameObject* launcherObj = popup_parts::Child(*canvas, "Launcher");
    auto* launcher = launcherObj->AddComponent<PuxsGameLauncher>();
    launcher->imgCoolTime = popup_parts::Child(*launcherObj, "CoolTime")->AddComponent<engine::Image>();
    parts.launcher = launcher;
    board->launcher = engine::Ref<PuxGameLauncher>(launcher);
    auto* combo = popup_parts::Child(*canvas, "Combo")->AddComponent<PuxGameCombo>();
    // The combo keeps the address of the sound member in Owned, another reason for Owned to
    // outlast the components.
    combo->Bind(playInfo, &parts.sound);
    popup_parts::Child(sceneRoot, "MissionCountLogicValidator")->AddComponent<MissionCountLogicValidator>();
    // Kept as Refs for later: the session's doors initEffect and initSkillAnimation pass these two
    // transforms on when a game is set up.
    parts.effectParent = &popup_parts::Child(*canvas, "PanelEffect")->transform();
    parts.skillAnimationParent = &popup_parts::Child(*canvas, "SkillAnimation")->transform();

    // ---- The display and its widgets ----
    engine::GameObject* panelObj = popup_parts::Child(*canvas, "PuxsPanelPlay");
    auto* panel = panelObj->AddComponent<PuxsPanelPlay>();
    parts.panel = panel;
    parts.rest.panel = panel;
    panel->gameLauncher = engine::Ref<PuxGameLauncher>(launcher);
    panel->gameCombo = combo;
    panel->finishLineObj = popup_parts::Child(*panelObj, "FinishLine");
    panel->btnPause = popup_parts::Child(*panelObj, "PauseButton")->AddComponent<engine::Button>();
    engine::GameObject* background = popup_parts::Child(*panelObj, "Background");
    panel->imgBackground = background->AddComponent<engine::Image>();
    background->SetActive(false);
    // The holders must exist before the mission and score panels, which are built as their
    // children a few lines down.
    panel->mission = &popup_parts::Child(*panelObj, "MissionHolder")->transform();
    panel->scoreHolder = &popup_parts::Child(*panelObj, "ScoreHolder")->transform();
    auto* mission = BuildMission(panel->mission.Get()->gameObject());
    auto* limit = BuildPlayLimit(*panelObj);
    // The map is passed as null when there is no play info. The result may be null too, which is
    // why the score's adapter below is made only if there is a panel.
    PuxsGameScoreBase* score = BuildStageScorePanel(playInfo ? playInfo->PuxMapData.get() : nullptr,
                                                    panel->scoreHolder.Get(), playInfo, Roles().sounds);
    // The button's parts first: its creation hook wires the tap when it wakes.
    auto* skillObj = popup_parts::Child(*panelObj, "CharacterSkill");
    skillObj->SetActive(false);
    auto* skillButton = skillObj->AddComponent<PuxsGameCharacterSkill>();
    LayOutSkillButtonParts(*skillButton, *skillObj);
    skillObj->SetActive(true);
    panel->characterSkill = engine::Ref<PuxGameCharacterSkill>(skillButton);
    auto* characters = popup_parts::Child(*panelObj, "Characters")->AddComponent<PuxsGameCharacters>();
    auto* regen = popup_parts::Child(*panelObj, "RegenInfo")->AddComponent<PuxsGameRegenInfo>();
    auto* liquid = popup_parts::Child(*panelObj, "LiquidBG")->AddComponent<PuxsGameLiquidBG>();
    // Adapters are made for the widgets just built, and the display then receives plain pointers
    // to them. Owned must keep them until the display is gone. Without a score panel gameScore is
    // null, and the display asks its loadScorePanel service for one.
    parts.mission = std::make_unique<MissionWidget>(mission);
    parts.limit = std::make_unique<LimitWidget>(limit);
    if (score) parts.score = std::make_unique<ScoreWidget>(score);
    parts.characters = std::make_unique<CharactersWidget>(characters);
    parts.regen = std::make_unique<RegenWidget>(regen);
    parts.liquid = std::make_unique<LiquidWidget>(liquid);
    panel->gameMission = parts.mission.get();
    panel->playLimit = parts.limit.get();
    panel->gameScore = parts.score.get();
    panel->gameCharacter = parts.characters.get();
    panel->regenInfo = parts.regen.get();
    panel->liquidEffectBG = parts.liquid.get();
    // The mission stage is told its panel separately, because it was constructed together with
    // Owned, before any panel existed.
    parts.missionStage.SetMission(mission);

    // ---- The result panel and its last bonus ----
    PuxsPanelResult* result = PuxsPanelResult::MakeWidget("PuxsPanelResult", &canvas->transform());
    parts.result = result;
    parts.rest.result = result;
    // The last bonus's services come with its own wiring.

    return StageBuild{.sceneRoot = sceneRoot,
                      .login = login,
                      .root = root,
                      .playInfo = playInfo,
                      .myInfo = myInfo,
                      .owned = std::move(owned),
                      .rootWasActive = rootWasActive,
                      .canvas = canvas,
                      .panelObj = panelObj,
                      .field = field,
                      .board = board,
                      .launcher = launcher,
                      .combo = combo,
                      .panel = panel,
                      .mission = mission,
                      .limit = limit,
                      .score = score,
                      .skillButton = skillButton,
                      .characters = characters,
                      .regen = regen,
                      .result = result,
                      .missionRef = StageMissionSlot(mission),
                      .limitRef = engine::Ref<PuxGamePlayLimit>(limit),
                      .regenRef = engine::Ref<PuxsGameRegenInfo>(regen),
                      .skillRef = engine::Ref<PuxsGameCharacterSkill>(skillButton)};
}

// The skill manager over the scene's skill targets and cut-in, and the
// board's effects over its assistants.
void WireStageSkills(StageBuild& build) {
    // The first wiring step. The board's step afterwards takes the manager and the two effect
    // objects made here.
    engine::GameObject& sceneRoot = build.sceneRoot;
    Global& root = build.root;
    GlobalPlayInfo* playInfo = build.playInfo;
    GlobalMyInfo* myInfo = build.myInfo;
    StageSceneParts::Owned& parts = *build.owned;
    const engine::Ref<PuxsGameCharacterSkill>& skillRef = build.skillRef;
    PuxSkillManagerServices skillServices{.sounds = Roles().sounds, .connection = Roles().connection};
    skillServices.playInfo = playInfo;
    skillServices.master = &root.Master();
    skillServices.player = myInfo;
    skillServices.random = root.Random();
    skillServices.server = &root.Server();
    // The manager reaches the button only through this Ref, so a full gauge reported after the
    // button is destroyed has no effect.
    skillServices.showSkillButtonFullGain = [skillRef] {
        if (PuxsGameCharacterSkill* b = skillRef.Get()) b->ShowMaxGainEffect();
    };
    // The root gives its table by a base type. If it is no GlobalTable the cast yields null, and
    // the service hands that null on.
    const auto* table = dynamic_cast<const GlobalTable*>(root.ClientTable());
    skillServices.table = [table] { return table; };
    PuxSkillManager* skills =
        parts.skills.Build(*popup_parts::Child(sceneRoot, "PuxSkillManager"), std::move(skillServices));
    build.skills = skills;
    // Needs the effects that Build has just set up, so it cannot move above it.
    WireStageSkillTargets(parts.skills.Effects(), build.limit, build.score);
    // The aim mark steps over the board's cells as the map lays them out.
    BuildSkillCutIn(sceneRoot, parts.skills.Effects(), [partsPtr = &parts, playInfo]() -> PuxSkillAimSweep::Grid {
        // Worked out at each call, so it follows the cells as they are sized for the current map.
        // The first cell is given relative to the animation's parent and the step is the distance
        // between two neighbouring columns. With the parent at (100, 50) and the first centres at
        // (40, 10) and (70, 10), the grid starts at (-60, -40) with a step of 30. Without a map or
        // a parent it is empty.
        const MapInfo* map = playInfo ? playInfo->PuxMapData.get() : nullptr;
        const engine::Transform* parent = partsPtr->skillAnimationParent.Get();
        if (!map || !parent) return {};
        const engine::Vector3 origin = parent->position();
        const engine::Vector2 first = partsPtr->CellCentre(0.0f, 0.0f);
        const engine::Vector2 next = partsPtr->CellCentre(1.0f, 0.0f);
        return {{first.x - origin.x, first.y - origin.y}, next.x - first.x, map->width, map->height};
    });
    // A chain of pointers: the pooled board effects point to the need-action effects, which point
    // to the manager's assistant effects. They are made in that order, after the manager.
    parts.needActions = std::make_unique<ManagerNeedActionEffects>(&skills->AssistantEffects());
    parts.boardEffects = std::make_unique<PooledBoardEffects>(parts.needActions.get());
}

// The board's services and its doors, set once.
void WireStageBoard(StageBuild& build) {
    Global& root = build.root;
    GlobalPlayInfo* playInfo = build.playInfo;
    StageSceneParts::Owned& parts = *build.owned;
    StageSceneParts::Owned* partsPtr = &parts;
    PuxsGameBoard* board = build.board;
    const engine::Ref<PuxsGameField>& fieldRef = build.owned->field;
    const engine::Ref<PuxsPanelPlay>& panelRef = build.owned->panel;
    const StageMissionSlot& missionRef = build.missionRef;
    const engine::Ref<PuxGamePlayLimit>& limitRef = build.limitRef;
    const engine::Ref<PuxsGameRegenInfo>& regenRef = build.regenRef;
    const engine::Ref<PuxsGameCharacterSkill>& skillRef = build.skillRef;
    // One instance of the sound template, taken as a plain function pointer, so that the board
    // need not know the sound manager.
    auto playStageSound = &SoundManager::PlayEffect<SOUND_GAME_PUXS>;
    PuxGameBoardServices boardServices;
    boardServices.playInfo = playInfo;
    boardServices.master = &root.Master().MasterData();
    boardServices.server = &root.Server();
    boardServices.link = parts.boardLink.get();
    boardServices.boxes = &parts.boxes;
    boardServices.scenes = &parts.scenes;
    boardServices.stage = &parts.missionStage;
    boardServices.tutorial = &parts.boardTutorial;
    // The skills fill in their own fields of the struct, so it has to be called before the
    // services are given to the board.
    parts.skills.FillBoardServices(boardServices);
    boardServices.effects = parts.boardEffects.get();
    // Dereferences the manager without a test; WireStageSkills has to have run.
    boardServices.assistants = &build.skills->Assistants();
    boardServices.combo = build.combo;
    boardServices.sound = &parts.sound;
    boardServices.playStageSound = playStageSound;
    boardServices.table = dynamic_cast<const GlobalTable*>(root.ClientTable());
    board->SetServices(boardServices);

    PuxsBoardDoors boardDoors;
    boardDoors.checkMissionCount = [missionRef](proto::BlockType type, proto::BlockStatus status,
                                                proto::ColorType color, PuxGameBaseObj* piece,
                                                std::int32_t hp) -> std::optional<PuxsMissionTarget> {
        // A piece that counts for no mission gives an empty answer. One that does gives the mark's
        // mission type and its place on the plane, for which z is dropped.
        PuxsGameMission_Base* m = missionRef.Get();
        PuxGameMissionBlock* block = m ? m->CheckMissionCount(type, status, color, piece, hp) : nullptr;
        if (!block) return std::nullopt;
        const engine::Vector3 at = block->transform().position();
        return PuxsMissionTarget{block->missionType(), {at.x, at.y}};
    };
    boardDoors.hideMissionBlock = [missionRef] {
        if (PuxsGameMission_Base* m = missionRef.Get()) m->HideMissionBlock();
    };
    boardDoors.endRegenArrow = [regenRef] {
        if (PuxsGameRegenInfo* r = regenRef.Get()) r->EndRegenArrow();
    };
    // An empty answer means that the button is gone, which a caller has to tell apart from a
    // button that stands at the origin.
    boardDoors.skillIconPosition = [skillRef]() -> std::optional<engine::Vector2> {
        const PuxsGameCharacterSkill* b = skillRef.Get();
        if (!b) return std::nullopt;
        const engine::Vector3 at = b->transform().position();
        return engine::Vector2{at.x, at.y};
    };
    boardDoors.showLiquidArrow = [panelRef](bool shown) {
        if (PuxsPanelPlay* p = panelRef.Get()) p->ShowLiquidArrow(shown);
    };
    // The display's start sequence runs as the display's own task, and it needs the session as an
    // argument. If either is gone nothing is started. The session's door hudOnGameReady instead
    // returns the same sequence as a task to its caller.
    boardDoors.hudGameReady = [panelRef, fieldRef] {
        PuxsPanelPlay* p = panelRef.Get();
        PuxsGameField* f = fieldRef.Get();
        if (p && f) p->StartTask(p->CoOnGameReady(*f));
    };
    boardDoors.hidePlayLimit = [limitRef] {
        if (PuxGamePlayLimit* l = limitRef.Get()) l->HidePlayLimit();
    };
    boardDoors.showPauseMenu = [panelRef] {
        if (PuxsPanelPlay* p = panelRef.Get()) p->ShowPauseMenu();
    };
    boardDoors.getPauseInteractable = [panelRef] {
        const PuxsPanelPlay* p = panelRef.Get();
        return p && p->GetPauseInteractable();
    };
    // Counts a pause menu still being loaded as well as one already open, so a second request in
    // that gap can be recognised.
    boardDoors.isPauseMenuLoadingOrOpen = [] {
        const PopupManager* stack = PopupManager::GetInstance();
        return stack && stack->IsPendingOrOpen("PopupPauseMenu");
    };
    boardDoors.setUserLocation = [](proto::UserLocationCode code) {
        if (GlobalMyInfo* info = MyInfo()) info->Location().SetValue(code);
    };
    // The returned subscription is what the board holds the listener by. Without a network object
    // it is empty and `onDisconnect` is not registered anywhere.
    boardDoors.listenDisconnect = [](std::function<void()> onDisconnect) -> engine::Subscription {
        BrisaNet* n = BrisaNet::GetInstance();
        if (!n) return {};
        return ListenDisconnects(n->SessionAgent().onDisconnectListeners, std::move(onDisconnect));
    };
    // Goes through Owned and not a Ref: the skills are a member there, and the board is destroyed
    // before Owned is.
    boardDoors.useMainSkill = [partsPtr](std::function<void()> onEnd) {
        return partsPtr->skills.UseMainSkill(std::move(onEnd));
    };
    boardDoors.showBlocker = ShowInputBlocker;
    // Both fillers write into `boardDoors`, so they have to come before the move below.
    FillEffectDoors(boardDoors);
    FillInGameItemDoors(boardDoors);
    board->SetDoors(std::move(boardDoors));
}

// The launcher's, the mission panel's and the play limit's services.
void WireStageWidgets(StageBuild& build) {
    GlobalPlayInfo* playInfo = build.playInfo;
    StageSceneParts::Owned& parts = *build.owned;
    const engine::Ref<PuxsPanelPlay>& panelRef = build.owned->panel;
    const StageMissionSlot& missionRef = build.missionRef;
    const engine::Ref<PuxGamePlayLimit>& limitRef = build.limitRef;
    const engine::Ref<PuxsGameCharacterSkill>& skillRef = build.skillRef;
    PuxsGameLauncherServices launcherServices;
    launcherServices.playInfo = playInfo;
    launcherServices.board = &parts.boardDoor;
    // A mission panel that is gone answers "not all clear", so the launcher does not take its
    // absence for a finished stage.
    launcherServices.isMissionAllClear = [missionRef] {
        const PuxsGameMission_Base* m = missionRef.Get();
        return m && m->IsMissionAllClear();
    };
    launcherServices.waitLimitAnim = [limitRef] {
        const PuxGamePlayLimit* l = limitRef.Get();
        return l && l->waitLimitAnim;
    };
    build.launcher->SetServices(std::move(launcherServices));

    PuxsGameMissionServices missionServices;
    missionServices.playInfo = playInfo;
    missionServices.board = &parts.boardDoor;
    // Locks the pause, hint and skill buttons, each on its own, so that one which is absent does
    // not keep the others open. Nothing here unlocks them; the result popups' refreshSkillButton
    // can give the skill button back.
    missionServices.lockPlayButtons = [panelRef, skillRef] {
        if (PuxsPanelPlay* p = panelRef.Get())
            if (engine::Button* pause = p->btnPause.Get()) pause->interactable = false;
        if (PuxsPanelPlay* p = panelRef.Get())
            if (engine::Button* hint = p->hintButton.Get()) hint->interactable = false;
        if (PuxsGameCharacterSkill* b = skillRef.Get())
            if (engine::Button* button = b->btnSkill.Get()) button->interactable = false;
    };
    // The mission marks ask for their picture either by a block's status or by its type and
    // colour. Both lookups give an empty sprite when there are no sprite resources.
    missionServices.pictures.ofStatus = [](proto::BlockStatus status) {
        SpriteResource* sprites = UiResources::Sprites();
        return sprites ? sprites->GetMisstionBlockImage(status) : engine::Sprite();
    };
    missionServices.pictures.ofBlock = [](proto::BlockType type, proto::ColorType color) {
        SpriteResource* sprites = UiResources::Sprites();
        return sprites ? sprites->GetMisstionBlockImage(type, color) : engine::Sprite();
    };
    missionServices.eventStageRound = PlayedEventRound;
    SetMissionTutorialHooks(missionServices);
    build.mission->SetServices(std::move(missionServices));

    PuxGamePlayLimitServices limitServices{.sounds = Roles().sounds,
                                           .indicator = Roles().indicator,
                                           .popups = Roles().popups,
                                           .tutorials = Roles().tutorials};
    limitServices.playInfo = playInfo;
    limitServices.board = &parts.boardDoor;
    limitServices.showWarning = [panelRef] {
        if (PuxsPanelPlay* p = panelRef.Get()) p->ShowWarning();
    };
    limitServices.hideWarning = [panelRef] {
        if (PuxsPanelPlay* p = panelRef.Get()) p->HideWarning();
    };
    // The same question as in the launcher's services, with the same answer of false when the
    // panel is gone, so launcher and limit agree on whether the stage is won.
    limitServices.isMissionAllClear = [missionRef] {
        const PuxsGameMission_Base* m = missionRef.Get();
        return m && m->IsMissionAllClear();
    };
    SetLimitTutorialHooks(limitServices);
    build.limit->SetServices(std::move(limitServices));
}

// The skill button's services, its still cut and face; the characters'
// and the regeneration arrows' services.
void WireStageSkillButton(StageBuild& build) {
    Global& root = build.root;
    GlobalPlayInfo* playInfo = build.playInfo;
    PuxsGameCharacterSkill* skillButton = build.skillButton;
    const engine::Ref<PuxsGameField>& fieldRef = build.owned->field;
    PuxGameCharacterSkillServices buttonServices{.sounds = Roles().sounds, .tutorials = Roles().tutorials};
    buttonServices.playInfo = playInfo;
    buttonServices.server = &root.Server();
    buttonServices.setNeedCondition = &ReportNeedActionAt;
    buttonServices.getSkillIcon = [](proto::CharacterCode code, std::function<void(engine::Sprite)> done) {
        CharacterSkillIcon(static_cast<std::int32_t>(code), std::move(done));
    };
    buttonServices.getSlotColor = [](proto::CharacterCode code) {
        ColorResource* colors = UiResources::Colors();
        return colors ? colors->GetSkillSlotStrokeColor(static_cast<std::int32_t>(code)) : engine::Color();
    };
    // The model is looked up at each call because the character manager and its controller are not
    // made by this build. Null means that one of the two is not there.
    buttonServices.mainModel = []() -> Pux3DModelController* {
        PuxCharacterManager* manager = PuxCharacterManager::GetInstance();
        return manager ? manager->mainCharacterModelController.Get() : nullptr;
    };
    // The still cut and, further down, the button's face are given the service structs before
    // these are moved into the button. After the moves the structs could no longer be relied on,
    // so the builders must stay above them.
    BuildStageStillCut(*build.panelObj, playInfo, buttonServices);
    PuxsGameCharacterSkill::StageServices buttonStage;
    buttonStage.gameReadyRes = [fieldRef] {
        const PuxsGameField* f = fieldRef.Get();
        return f && f->OnGameReadyRes();
    };
    // As with the skill icon, the caller is answered even without sprite resources, with an empty
    // sprite and before the call returns.
    buttonStage.getSkillGauge = [](proto::CharacterCode code, std::function<void(engine::Sprite)> done) {
        SpriteResource* sprites = UiResources::Sprites();
        if (sprites) {
            sprites->GetCharacterSkillGauge(static_cast<std::int32_t>(code), std::move(done));
        } else if (done) {
            done(engine::Sprite());
        }
    };
    BuildSkillButtonFace(*skillButton, playInfo, buttonServices, buttonStage);
    skillButton->SetServices(std::move(buttonServices));
    skillButton->SetStageServices(std::move(buttonStage));

    PuxsGameCharacters::Services characterServices;
    characterServices.playInfo = playInfo;
    // The player info is fixed at the time of the build here. Null goes back both when there was
    // none and when it has no entry for the character.
    characterServices.characterInfo = [info = build.myInfo](proto::CharacterCode code) -> const proto::CharacterData* {
        const auto* entry = info ? info->GetCharacterInfo(code) : nullptr;
        return entry ? &entry->data : nullptr;
    };
    build.characters->SetServices(std::move(characterServices));
    // Read from the map at each call, so the arrows follow a change of map. Without a map the line
    // is 0.
    build.regen->regenLine = [playInfo] {
        return playInfo && playInfo->PuxMapData ? playInfo->PuxMapData->regenLine : 0;
    };
}

// The display's services.
void WireStagePanel(StageBuild& build) {
    Global& root = build.root;
    GlobalPlayInfo* playInfo = build.playInfo;
    GlobalMyInfo* myInfo = build.myInfo;
    StageSceneParts::Owned& parts = *build.owned;
    StageSceneParts::Owned* partsPtr = &parts;
    const engine::Ref<PuxsGameField>& fieldRef = build.owned->field;
    const engine::Ref<PuxsPanelPlay>& panelRef = build.owned->panel;
    PuxsPanelPlayServices panelServices{
        .sounds = Roles().sounds, .indicator = Roles().indicator, .texts = Roles().texts,
        .analytics = Roles().analytics, .items = Roles().items};
    panelServices.playInfo = playInfo;
    panelServices.server = &root.Server();
    panelServices.link = parts.boardLink.get();
    panelServices.boxes = &parts.boxes;
    panelServices.scenes = &parts.scenes;
    panelServices.onGameReadyRes = [fieldRef] {
        const PuxsGameField* f = fieldRef.Get();
        return f && f->OnGameReadyRes();
    };
    // The skill manager's callback brings the skill's data, while the display wants only the
    // signal, so the wrapper drops the argument. Without a manager the display gets a task that
    // ends at once and its start goes on.
    panelServices.subCharacterSkillDirecting = [partsPtr](std::function<void()> showLimitEffect) -> engine::Task {
        PuxSkillManager* manager = partsPtr->skills.Manager();
        if (!manager) return NoStep();
        return manager->SubCharacterSkillDirecting(
            [showLimitEffect = std::move(showLimitEffect)](const PuxSkillManager::SkillInfo&) {
                if (showLimitEffect) showLimitEffect();
            });
    };
    const GlobalMaster* master = &root.Master();
    // Two kinds of nothing are kept apart: no answer when the master data has no rows for the map,
    // and an empty list when it has rows but none usable. Null rows are skipped, and the others
    // keep their order.
    panelServices.activeItems = [master](const std::string& mapId) -> std::optional<std::vector<proto::ItemCode>> {
        const auto rows = master->GetActiveItemDataFromStageData(mapId);
        if (!rows) return std::nullopt;
        std::vector<proto::ItemCode> codes;
        for (const auto* row : *rows)
            if (row) codes.push_back(static_cast<proto::ItemCode>(row->itemid()));
        return codes;
    };
    // Stays unset without player info, so the display has to test it before use.
    if (myInfo) panelServices.updateGameItem = &myInfo->updateGameItem;
    // The value -1 stands for the case without a skill manager; a caller must not use it as a row.
    panelServices.findLowerMostLine = [partsPtr] {
        PuxSkillManager* manager = partsPtr->skills.Manager();
        return manager ? manager->FindLowerMostLine(false, false) : -1;
    };
    panelServices.loadSprite = [panelRef](const std::string& bundle, const std::string& asset,
                                          std::function<void(std::optional<engine::Sprite>)> done) {
        PuxsPanelPlay* p = panelRef.Get();
        // False without calling `done`, the same promise LoadHeldAsset makes for a bundle that is
        // not held.
        if (!p) return false;
        // The panel runs the wait: it ends with the panel.
        const auto start = [p](engine::Task task) { p->StartTask(std::move(task)); };
        return LoadHeldAsset<engine::Sprite>(bundle, asset, start, std::move(done));
    };
    panelServices.popups = &InGamePanelPopups();
    FillPanelLooks(panelServices);
    SetPanelScoreAndOverlay(panelServices, playInfo);
    panelServices.tutorial = &parts.panelTutorial;
    // Takes the service struct as well as the board and the mission stage, so it has to run before
    // the struct is moved into the display.
    WireStageMissions(root, build.missionRef, panelServices, *build.board, parts.missionStage);
    build.panel->SetServices(std::move(panelServices));
}

// The result handling, which takes the session's game results.
void WireStageResultHandling(StageBuild& build) {
    Global& root = build.root;
    GlobalPlayInfo* playInfo = build.playInfo;
    GlobalMyInfo* myInfo = build.myInfo;
    StageSceneParts::Owned& parts = *build.owned;
    const engine::Ref<PuxsPanelPlay>& panelRef = build.owned->panel;
    const engine::Ref<PuxsGameBoard>& boardRef = build.owned->board;
    const StageMissionSlot& missionRef = build.missionRef;
    const engine::Ref<PuxsPanelResult>& resultRef = build.owned->result;
    PuxsGameResultServices handling{
        .indicator = Roles().indicator, .clock = Roles().clock, .analytics = Roles().analytics};
    handling.playInfo = playInfo;
    handling.myInfo = myInfo;
    handling.master = &root.Master();
    handling.boxes = &parts.boxes;
    handling.scenes = &parts.scenes;

    // The handling outlives no guarantee about the components: it belongs to Owned and they to the
    // scene. Its hooks to the scene therefore test a Ref and fall back on doing nothing, on 0
    // seconds of play or on an empty answer.
    handling.resetGameInfo = [boardRef] {
        if (PuxsGameBoard* b = boardRef.Get()) b->ResetGameInfo();
    };
    handling.playTime = [boardRef] {
        const PuxsGameBoard* b = boardRef.Get();
        return b ? static_cast<double>(b->PlayTime()) : 0.0;
    };
    handling.hideActiveItemScreen = [panelRef] {
        if (PuxsPanelPlay* p = panelRef.Get()) p->HideActiveItemScreen(true);
    };
    // Three answers: clear, not clear, or none when there is no mission panel, so the handling can
    // tell a lost stage from an unknown one.
    handling.missionsAllClear = [missionRef]() -> std::optional<bool> {
        const PuxsGameMission_Base* m = missionRef.Get();
        if (!m) return std::nullopt;
        return m->IsMissionAllClear();
    };
    // Only puts the values into the panel's fields; showing the panel is a separate hook.
    handling.setResultPanelRewards = [resultRef](std::int32_t exp, const std::optional<proto::RewardData>& box) {
        if (PuxsPanelResult* r = resultRef.Get()) {
            r->GetExp = exp;
            r->QuestionBoxReward = box;
        }
    };
    handling.showResultPanel = [resultRef] {
        if (PuxsPanelResult* r = resultRef.Get()) r->Show();
    };
    handling.hideResultPanel = [resultRef] {
        // Switches the object off directly, where the mission stage's door calls the panel's
        // Hide().
        if (PuxsPanelResult* r = resultRef.Get()) r->gameObject().SetActive(false);
    };
    handling.refreshHeartData = [] {
        if (PropertyInfoBar* bar = NavigationBar()) bar->RefreshHeartData();
    };
    // Changes only the amount shown on the top bar, not the player's stored coins. The result
    // panel's addCoins does both and passes true as the last argument where this passes false.
    handling.addDisplayedCoins = [](std::int32_t coins) {
        if (PropertyInfoBar* bar = NavigationBar()) bar->AddDisplayedValue(ControllerType::Coin, coins, false);
    };
    // Runs on the engine's own task list and not on a component of this scene, so such a task is
    // not cut short when a panel is destroyed.
    handling.startOnPopupHost = [](engine::Task task) { engine::Engine::Instance().tasks().Start(std::move(task)); };
    SetResultAnalytics(handling, playInfo);
    handling.incrementGainStar = [](std::int32_t total) { AchievementManager::Inst().IncrementGainStar(total); };
    handling.incrementWorldClear = [](std::int32_t index) { AchievementManager::Inst().IncrementWorldClear(index); };
    handling.hasUnsyncedWorldClear = [](std::int32_t index) {
        return AchievementManager::Inst().HasUnsyncedWorldClear(index);
    };
    handling.worldStageClone = [](const std::string& mapId) { return WorldProgressState::GetStageClone(mapId); };
    SetEventStageResultHooks(handling);
    // Made last, because the struct is moved in whole. From here on Owned holds it, and
    // WireStageField takes a plain pointer to it.
    parts.resultHandling = std::make_unique<PuxsGameResultHandling>(std::move(handling));
}

// The session's doors to the stage-ready popup and the heart shop.
void FillStageFieldPopupDoors(PuxsGameFieldDoors& d) {
    // A retry: the ready popup with this field, so that its start asks the
    // running field for the ready request instead of loading the scene.
    d.openStageReadyPopup = [](PuxsGameField& field, std::shared_ptr<const MapInfo> map,
                               PuxsGameFieldDoors::OnPopupClosed onClose) {
        PopupManager* stack = PopupManager::Inst();
        if (!stack) return;
        // The popup gets a copy of the map's data, so it does not depend on the shared map staying
        // alive. A null map becomes an empty optional.
        std::optional<MapInfo> mapInfo;
        if (map) mapInfo = *map;
        stack->Open(
            PopupNameOf<PopupStageReady>(), PopupStageReady::Args{&field, nullptr, std::move(mapInfo)},
            [onClose = std::move(onClose)](PopupHandle& handle) {
                // A popup closed without a result is reported as NONE, so `onClose` gets a value
                // in either case.
                if (onClose) onClose(static_cast<PopupResult>(handle.ResultId().value_or(POPUP_RESULT_ID::NONE)));
            },
            true, POPUP_DEPTH::DEFAULT);
    };
    d.forceCloseStageReadyPopup = [] {
        if (PopupManager* stack = PopupManager::Inst()) stack->ForceClose<PopupStageReady>();
    };
}

// The session's services and doors; its game results go to the result
// handling made here.
void WireStageField(StageBuild& build) {
    ClientLogin* login = build.login;
    GlobalPlayInfo* playInfo = build.playInfo;
    StageSceneParts::Owned& parts = *build.owned;
    StageSceneParts::Owned* partsPtr = &parts;
    PuxsGameField* field = build.field;
    const engine::Ref<PuxsPanelPlay>& panelRef = build.owned->panel;
    const engine::Ref<PuxsGameBoard>& boardRef = build.owned->board;
    const engine::Ref<PuxsPanelResult>& resultRef = build.owned->result;
    // Play info and the round test are set on the session directly; the rest goes through the
    // service struct that is moved in at the end of this function.
    field->SetPlayInfo(playInfo);
    field->SetEventRoundOne(PlayedEventRoundIsOne);
    PuxsGameFieldServices fieldServices{.sounds = Roles().sounds, .shops = Roles().shops};
    fieldServices.link = parts.stageLink.get();
    fieldServices.boxes = &parts.boxes;
    fieldServices.scenes = &parts.scenes;
    fieldServices.indicator = &parts.indicator;
    PuxsGameFieldDoors& d = fieldServices.doors;
    // The session awaits this task itself. When the display is gone it receives one that ends at
    // once, so the start is not held up.
    d.hudOnGameReady = [panelRef](PuxsGameField& f) -> engine::Task {
        PuxsPanelPlay* p = panelRef.Get();
        return p ? p->CoOnGameReady(f) : NoStep();
    };
    d.getPauseInteractable = [panelRef] {
        const PuxsPanelPlay* p = panelRef.Get();
        return p && p->GetPauseInteractable();
    };
    d.showPauseMenu = [panelRef] {
        if (PuxsPanelPlay* p = panelRef.Get()) p->ShowPauseMenu();
    };
    d.initSkillManager = [partsPtr, boardRef, playInfo](PuxsGameField&) {
        // The board takes the map right after: its cells are laid out for it first.
        if (playInfo && playInfo->PuxMapData) partsPtr->SizeFor(*playInfo->PuxMapData);
        // The manager is set up on the board only if both exist. The sizing above does not depend
        // on either and happens for any map.
        PuxSkillManager* manager = partsPtr->skills.Manager();
        if (PuxsGameBoard* b = boardRef.Get(); b && manager) manager->InitSkillManager(*b);
    };
    // The transform is read from its Ref at the time of the call and may be null by then; the
    // effect manager decides what to do with that.
    d.initEffect = [partsPtr] {
        if (PuxEffectManager* effects = PuxEffectManager::Inst()) effects->InitEffect(partsPtr->effectParent.Get());
    };
    d.initSkillAnimation = [partsPtr]() -> engine::Task {
        PuxSkillAnimationManager* cutIn = PuxSkillAnimationManager::GetInstance();
        return cutIn ? cutIn->Init(partsPtr->skillAnimationParent.Get()) : NoStep();
    };
    // A count of 0 is also what comes back without a skill manager.
    d.samePillColorCount = [partsPtr] {
        PuxSkillManager* manager = partsPtr->skills.Manager();
        return manager ? manager->Counters().samePillColorCount : 0;
    };
    d.hideMainCharacterModel = [] {
        if (PuxCharacterManager* manager = PuxCharacterManager::GetInstance())
            manager->SetActiveModelController(false, PuxCharacterManager::ControllerType::Main);
    };
    d.forceToClearAllMission = [partsPtr] { partsPtr->missionStage.ForceToClearAllMission(); };
    d.selectWorldStage = [](const std::string& mapId) { WorldProgressState::SelectStage(mapId); };
    // Remembers the map being played at the time of the call, not the one known when the scene was
    // built.
    d.markEventContextPlayed = [playInfo] {
        if (playInfo && playInfo->PuxMapData) RememberEventStagePlayed(playInfo->PuxMapData->id);
    };
    GlobalMyInfo* myInfo = build.myInfo;
    // The second argument is ignored; the shared map is moved into the player's single-game state,
    // and nothing happens without player info.
    d.selectMapInfo = [myInfo](std::shared_ptr<const MapInfo> map, bool) {
        if (myInfo) myInfo->singleGameInfo.selectedMapInfo = std::move(map);
    };
    d.updatePropertyInfo = [myInfo](const proto::UserPropertyData& data) {
        if (myInfo) myInfo->UpdatePropertyInfo(data);
    };
    d.updateDiamonadInfo = [myInfo](std::int32_t total, std::int32_t free) {
        if (myInfo) myInfo->UpdateDiamonadInfo(total, free);
    };
    SetFieldItemAnalytics(d);
    SetFieldTutorialDoors(d);
    // Without a login that has a purchase manager the door stays unset. When it is set it keeps a
    // plain pointer, so the login's manager must outlive the session.
    if (login && login->transactions) {
        PurchaseManager* purchases = login->transactions.get();
        d.completeTransaction = [purchases](const std::vector<std::string>& ids,
                                            PuxsGameFieldDoors::OnTransaction onDone) {
            purchases->CompleteTransaction(ids, std::move(onDone));
        };
    }
    FillStageFieldPopupDoors(d);
    d.resultPanelOnGameReady = [resultRef] {
        if (PuxsPanelResult* r = resultRef.Get()) r->OnGameReady();
    };
    d.isSimpleResultShown = [resultRef] {
        const PuxsPanelResult* r = resultRef.Get();
        return r && r->IsSimpleResultShown();
    };
    // Makes the result handling first, as the two doors below catch its address. The handling sits
    // behind a unique_ptr in Owned, so the address stays the same when Owned is moved to the
    // holder.
    WireStageResultHandling(build);
    PuxsGameResultHandling* handlingPtr = parts.resultHandling.get();
    d.onGameResult = [handlingPtr](PuxsGameField& f, const proto::GameResult& msg) {
        handlingPtr->OnGameResult(f, msg);
    };
    // The session reports the seconds left, and the handling keeps them as its game time. The
    // session's own argument is not needed for that.
    d.onGameRemainTimeChanged = [handlingPtr](PuxsGameField&, std::int32_t seconds) {
        handlingPtr->SetGameTime(seconds);
    };
    field->SetServices(std::move(fieldServices));
}

// The result popups' services, for as long as the scene lives, and the
// result panel's.
void WireStageResultPopups(StageBuild& build) {
    ClientLogin* login = build.login;
    StageSceneParts::Owned& parts = *build.owned;
    StageSceneParts::Owned* partsPtr = &parts;
    const StageMissionSlot& missionRef = build.missionRef;
    const engine::Ref<PuxGamePlayLimit>& limitRef = build.limitRef;
    const engine::Ref<PuxsGameCharacterSkill>& skillRef = build.skillRef;
    // The popups are served through one installed set of services and not through the panel.
    // Passing null for the purchase manager is the case of a player without a login or without
    // purchases.
    ResultPopupServices resultServices =
        ClientResultPopupServices(login && login->transactions ? login->transactions.get() : nullptr);
    resultServices.forceToClearAllMission = [partsPtr] { partsPtr->missionStage.ForceToClearAllMission(); };
    resultServices.refreshSkillButton = [skillRef] {
        PuxsGameCharacterSkill* b = skillRef.Get();
        // The button is given back only when its gauge is full. After a continue with a gauge half
        // filled it stays as it was, since its skill could not be used.
        if (!b || !b->IsFull()) return;
        if (engine::Button* button = b->btnSkill.Get()) button->interactable = true;
    };
    resultServices.showExtraCountOrTimeEffect = [limitRef] {
        if (PuxGamePlayLimit* l = limitRef.Get()) l->ShowExtraCountOrTimeEffect();
    };
    SetResultPopupStageHooks(resultServices, missionRef);
    // The subscription is stored in Owned, which ties the installed services to the life of the
    // scene. Dropping the return value would take them out again at once.
    parts.resultPopups = ResultPopupLinks::Install(std::move(resultServices));

    // Comes after WireStageField, which has made the result handling whose slot the panel's
    // event-stage doors are given.
    FillResultPanel(build);
}

// The result panel's last bonus, when the panel has one.
void WireStageLastBonus(StageBuild& build) {
    GlobalPlayInfo* playInfo = build.playInfo;
    StageSceneParts::Owned* partsPtr = build.owned.get();
    PuxsGameScoreBase* score = build.score;
    // The last bonus is an optional part of the result panel; without it the whole step is
    // skipped. Its objects are laid out before its services are set.
    if (PuxsGameLastBonus* bonus = build.result->lastBonus.Get()) {
        BuildLastBonus(bonus->gameObject());
        PuxsGameLastBonusServices bonusServices{.sounds = Roles().sounds, .items = Roles().items};
        bonusServices.playInfo = playInfo;
        // Without a skill manager the list is empty, so the last bonus simply has no sub skills to
        // count.
        bonusServices.subSkillApplyData = [partsPtr] {
            PuxSkillManager* manager = partsPtr->skills.Manager();
            return manager ? manager->ListSubSkillApplyData() : std::vector<PuxSkillManager::SkillInfo>{};
        };
        // The answer says whether a trail was started. On false `landed` has not been called and
        // will not be, so whatever waits for the landing has to go on by itself.
        bonusServices.showLastBonusTrail = [](engine::Vector3 start, engine::Vector3 end, float wait, float flight,
                                              PuxsGameLastBonusServices::TrailLanded landed) {
            PuxEffectManager* effects = PuxEffectManager::Inst();
            if (!effects) return false;
            effects->ShowLastBonusTrail(start, end, wait, flight, std::move(landed));
            return true;
        };
        const engine::Ref<PuxsGameScoreBase> scoreRef(score);
        // Empty when the score panel is gone, or was not built for this map: the Ref then held
        // null from the start.
        bonusServices.lastBonusGainEffectPos = [scoreRef]() -> std::optional<engine::Vector2> {
            if (const PuxsGameScoreBase* w = scoreRef.Get()) return w->LastBonusGainEffectPos();
            return std::nullopt;
        };
        const GlobalMaster* master = &build.root.Master();
        // Gives the address of the score table inside the master data and makes no copy, so it is
        // valid as long as that data is kept.
        bonusServices.list.scoreTable = [master]() -> const proto::DrQuilloBaseData::Score* {
            return &master->MasterData().drquillobasedata().score();
        };
        bonusServices.list.profileThumbnailIcon = [](std::int32_t code, std::function<void(engine::Sprite)> done) {
            if (SpriteResource* sprites = UiResources::Sprites()) {
                sprites->GetProfileThumbnailIcon(code, std::move(done));
            } else if (done) {
                done(engine::Sprite());
            }
        };
        bonusServices.list.characterSkillIcon = CharacterSkillIcon;
        bonus->SetServices(std::move(bonusServices));
    }
}

// The in-game items' and the rewards' parts over the display.
void BuildStageItemsAndRewards(StageBuild& build) {
    // Runs after the display's and the result panel's services are set and before the display
    // starts, so the parts added here are in place when it does.
    StageSceneParts::Owned& parts = *build.owned;
    PuxsPanelPlay* panel = build.panel;
    BuildStageSceneItems(build.sceneRoot, *panel);
    BuildStageRewards(*build.canvas, *panel, {parts.stageLink.get(), &parts.indicator});
}

// Starts the display and the result panel, hands what the scene owns to its
// holder and wakes the root.
void StartStageScene(StageBuild build) {
    engine::GameObject& sceneRoot = build.sceneRoot;
    // Both starts are called by hand while the root is still inactive, so display and result panel
    // are set up before any component below the root wakes.
    build.panel->OnStart();
    build.result->OnStart(*build.field);
    // Last below the root: what it owns ends after every component that
    // points into it has been disabled and destroyed.
    auto* holder = popup_parts::Child(sceneRoot, "StageSceneParts")->AddComponent<StageSceneParts>();
    // Moving the unique_ptr leaves Owned where it is, so the plain pointers given out during the
    // build stay valid. From here on `build.owned` is null.
    holder->owned = std::move(build.owned);
    // Set before the root wakes, so a component that asks for the current stage in its creation
    // hook finds this one.
    g_currentStage = holder;
    // Restores the state found at the beginning instead of forcing the root on. A root that came
    // in inactive stays asleep until its owner wakes it.
    sceneRoot.SetActive(build.rootWasActive);
}

}  // namespace

// The order of the steps matters: the skills come before the board, which uses their manager; the
// session comes before the result popups, since it makes the result handling; and the start comes
// last because it takes the build data over. `login` may be null, in which case the doors for
// tutorials and purchases that depend on it are left out.
void BuildStageScene(engine::GameObject& sceneRoot, ClientLogin* login) {
    StageBuild build = LayOutStage(sceneRoot, login);
    WireStageSkills(build);
    WireStageBoard(build);
    WireStageWidgets(build);
    WireStageSkillButton(build);
    WireStagePanel(build);
    WireStageField(build);
    WireStageResultPopups(build);
    WireStageLastBonus(build);
    BuildStageItemsAndRewards(build);
    StartStageScene(std::move(build));
}

}  // namespace tavor
