/*
 * Assembles the versus game scene in steps that pass one VersusBuild along: layout, heads-up
 * display, skills, board, field, banners and start. Long-lived services sit in
 * VersusSceneParts::Owned, which stays at one heap address, so callbacks and services can hold raw
 * pointers into it while its ownership moves to the scene component. The root is inactive during
 * the wiring and gets its earlier active state back last, when the doors are in place. Later steps
 * read what earlier ones stored, such as the display's skill widgets and the skill manager, so the
 * order of calls matters.
 */
#include "client/versus/VersusSceneBuilder.h"

#include <string>
#include <utility>

#include "app/master/GlobalMaster.h"
#include "app/master/GlobalTable.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/root/GlobalResources.h"
#include "assets/resources/ColorResource.h"
#include "app/scene/GlobalScene.h"
#include "assets/sound/SoundManager.h"
#include "client/ClientRoles.h"
#include "board/field/PuxGameLauncher.h"
#include "board/field/PuxPlayFieldLayout.h"
#include "board/game/PopupBoardBoxes.h"
#include "board/game/PuxGameCombo.h"
#include "client/login/ClientLogin.h"
#include "client/RootParts.h"
#include "client/GameSceneLinks.h"
#include "client/SkillCutInParts.h"
#include "client/versus/VersusBackKeyParts.h"
#include "client/versus/VersusEndAnalytics.h"
#include "client/versus/VersusHudParts.h"
#include "client/versus/VersusBannerParts.h"
#include "client/versus/VersusResultParts.h"
#include "client/versus/VersusMiniMapParts.h"
#include "client/versus/VersusLobbySceneBuilder.h"
#include "client/tutorial/Tutorials.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "settings/tutorial/PopupTutorial.h"
#include "sdk/services/AchievementManager.h"
#include "session/BrisaNet.h"
#include "session/recovery/NetworkRecovery.h"
#include "skills/effects/PooledBoardEffects.h"
#include "skills/effects/PuxEffectManager.h"
#include "stage/characters/PuxsStageSkills.h"
#include "tutorial/controllers/MultiLobbyTutorialController.h"
#include "tutorial/engine/TutorialManager.h"
#include "tutorial/runner/TutorialBase.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"
#include "versus/game/banners/PuxmGameOutcome.h"
#include "versus/game/banners/PuxmGamePause.h"
#include "versus/game/board/PuxmGameBoard.h"
#include "versus/game/board/PuxmGameBoardMiniMap.h"
#include "versus/game/board/PuxmGameLauncher.h"
#include "versus/game/field/PuxmGameField.h"
#include "versus/game/field/PuxmPanelPlay.h"
#include "versus/game/hud/PuxmGameCharacterModel.h"
#include "versus/game/hud/PuxmGameTopArea.h"
#include "versus/lobby/PuxmGameResultMain.h"

namespace tavor {

namespace {

// Does not own the component. StartVersusScene sets it and the component's destructor clears it.
VersusSceneParts* g_currentVersus = nullptr;

using root_parts::MyInfo;

// The board's stage door in versus play: no missions, no result panel; the
// warning and the finish line are the play panel's.
class VersusBoardStage final : public PuxBoardStage {
public:
    // Filled by LayOutVersus. Until then, and once the panel is gone, the calls below do nothing.
    engine::Ref<PuxPanelPlay> panel;
    void ShowFinishLine(bool show) override {
        if (PuxPanelPlay* p = panel.Get()) p->ShowFinishLine(show);
    }
    void HideWarning() override {
        if (PuxPanelPlay* p = panel.Get()) p->HideWarning();
    }
};


// The game server as the versus scene reaches it: during the practice match
// (played without the versus server) nothing one-way leaves the scene.
class PracticeMatchRequests final : public GameServerRequests {
public:
    void Send(const google::protobuf::Message& message) override {
        Global* root = Global::GetInstance();
        const GlobalPlayInfo* play = root ? root->PlayInfo() : nullptr;
        // Asked on every send, so the answer follows the play info as it is at that moment.
        // Without a root or play info the message goes out as usual.
        if (play && IsPracticeMatch(*play)) return;
        _live.Send(message);
    }
    using GameServerRequests::Request;
    // Requests pass through even in a practice match: the caller waits for an answer, and dropping
    // the request here would leave its callback uncalled. Subscriptions are forwarded unchanged
    // too.
    void Request(const google::protobuf::Message& request, std::string_view responseType,
                 ResponseCallback onResponse, bool blocking) override {
        _live.Request(request, responseType, std::move(onResponse), blocking);
    }
    using GameServerRequests::Subscribe;
    SubscriptionId Subscribe(std::string_view messageType, PushHandler handler) override {
        return _live.Subscribe(messageType, std::move(handler));
    }
    void Unsubscribe(SubscriptionId id) override { _live.Unsubscribe(id); }
    using GameServerRequests::HasSubscriber;
    bool HasSubscriber(std::string_view messageType) const override { return _live.HasSubscriber(messageType); }

private:
    LiveRootRequests _live;
};

}  // namespace

// The order of members matters. boardLink is built over stageLink, boardEffects uses effects that
// belong to the skills, and bannerHud is made over banners, so each is declared after what it uses
// and is destroyed before it.
struct VersusSceneParts::Owned : BoardRects {
    LiveStageLink stageLink;
    PracticeMatchRequests server;
    StageBoardLink boardLink{stageLink};
    PopupBoardBoxes boxes;
    SceneFlowBoardScenes scenes;
    RootIndicator indicator;
    VersusBoardStage stage;
    ManagerBoardTutorial boardTutorial;
    PuxsStageSkills skills;
    std::unique_ptr<PooledBoardEffects> boardEffects;
    SoundManagerPuxSound sound;

    engine::Ref<PuxmGameField> field;
    engine::Ref<PuxmGameBoard> board;
    engine::Ref<PuxmGameBoardMiniMap> miniMap;
    VersusBanners banners;
    std::unique_ptr<VersusBannerHud> bannerHud;
};

// The constructor and destructor are defined in this source because Owned is a complete type only
// here, and destroying the owner needs that.
VersusSceneParts::VersusSceneParts() = default;

VersusSceneParts::~VersusSceneParts() {
    // The check matters when a new scene starts before the old one is destroyed: the pointer then
    // already names the new parts, and the old destructor must leave it alone.
    if (g_currentVersus == this) g_currentVersus = nullptr;
}

// Null until a versus scene has been started, and again after the current one is destroyed.
VersusSceneParts* VersusSceneParts::Current() { return g_currentVersus; }
// These accessors read through owned without a check, so they may be called only after
// StartVersusScene has handed it over. The references inside can still give null once an object is
// destroyed, so callers must check the result.
PuxmGameField* VersusSceneParts::Field() const { return owned->field.Get(); }
PuxmGameBoard* VersusSceneParts::Board() const { return owned->board.Get(); }
PuxmGameBoardMiniMap* VersusSceneParts::MiniMap() const { return owned->miniMap.Get(); }
const VersusBanners& VersusSceneParts::Banners() const { return owned->banners; }

engine::Vector2 VersusSceneParts::CellCentre(float column, float row) const {
    return owned->CellCentre(column, row);
}

engine::Vector2 VersusSceneParts::LauncherPoint() const { return owned->LauncherPoint(); }

namespace {

// A friend battle is matched inside this scene: the field shows the
// matching screen until the match is made. It reaches the server as the
// scene does, so it outlives no part of the root.
void BuildFriendBattleMatching(engine::GameObject& canvas, PuxmGameField& field, GameServerRequests& server) {
    // The matching screen keeps using `server`, so the caller passes the one in Owned, which lives
    // as long as the scene component. Its one-way messages go through the practice-match check as
    // well.
    field.gameMatchingArea = engine::Ref<PuxmMatchingArea>(BuildVersusMatchingArea(canvas, server));
}

// What the build's steps hand on: the scene's objects as laid out and what
// the scene owns until it starts.
struct VersusBuild {
    // The object pointers below are borrowed from the scene, while `owned` is the one thing this
    // struct owns. That makes it movable but not copyable, and StartVersusScene takes it by value
    // to end the build.
    engine::GameObject& sceneRoot;
    ClientLogin* login;
    Global& root;
    GlobalPlayInfo* playInfo;
    std::unique_ptr<VersusSceneParts::Owned> owned;
    // The root is woken, as it was, at the start.
    bool rootWasActive;
    engine::GameObject* canvas;
    PuxmGameField* field;
    PuxmGameBoard* board;
    PuxmGameLauncher* launcher;
    PuxGameCombo* combo;
    PuxmGameBoardMiniMap* miniMap;
    // Set by the steps that build them.
    VersusHud versusHud{};
    PuxSkillManager* skills = nullptr;
};

// The scene's objects and components below its root, which stays inactive
// until the start; nothing is wired yet.
VersusBuild LayOutVersus(engine::GameObject& sceneRoot, ClientLogin* login) {
    Global& root = Global::Inst();
    GlobalPlayInfo* playInfo = root.PlayInfo();
    auto owned = std::make_unique<VersusSceneParts::Owned>();
    VersusSceneParts::Owned& parts = *owned;
    // Set before the board objects are built, since BuildBoardObjects is given this same set of
    // rectangles.
    parts.liftTallBoards = true;

    // The field: the scene's root component, woken once its doors are set.
    const bool rootWasActive = sceneRoot.activeSelf();
    // Switched off before any component is added, so the field does not wake half wired. The
    // earlier state is saved above because a root that arrived inactive must stay inactive after
    // the build.
    sceneRoot.SetActive(false);
    auto* field = sceneRoot.AddComponent<PuxmGameField>();
    parts.field = field;

    engine::GameObject* canvas = SceneChild("VersusCanvas", sceneRoot);
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>();

    // ---- My board, launcher, combo ----
    auto* board = static_cast<PuxmGameBoard*>(BuildBoardObjects(
        *canvas, parts, [](engine::GameObject& on) -> PuxGameBoard* { return on.AddComponent<PuxmGameBoard>(); }));
    // The downcast of the built board relies on the factory just given to BuildBoardObjects, which
    // adds a PuxmGameBoard. Change the type in both places together.
    parts.board = board;
    // The field refers to the board by its base type, while Owned keeps the versus type for the
    // accessors; both name one object.
    field->gameBoard = engine::Ref<PuxGameBoard>(board);
    engine::GameObject* launcherObj = SceneChild("Launcher", *canvas);
    auto* launcher = launcherObj->AddComponent<PuxmGameLauncher>();
    board->launcher = engine::Ref<PuxGameLauncher>(launcher);
    auto* combo = SceneChild("Combo", *canvas)->AddComponent<PuxGameCombo>();
    // The combo is given the address of a member of Owned, which does not change when the unique
    // pointer is moved below.
    combo->Bind(playInfo, &parts.sound);
    field->effectArea = &SceneChild("EffectArea", *canvas)->transform();

    // ---- The play panel and the opponent's mini-map ----
    engine::GameObject* panelObj = SceneChild("PuxmPanelPlay", *canvas);
    auto* panel = panelObj->AddComponent<PuxmPanelPlay>();
    panel->gameLauncher = engine::Ref<PuxGameLauncher>(launcher);
    panel->gameCombo = combo;
    panel->finishLineObj = SceneChild("FinishLine", *panelObj);
    panel->animDefense = SceneChild("AnimDefense", *panelObj);
    field->panelPlay = engine::Ref<PuxPanelPlay>(panel);
    // The same panel is given to the field and to the board's stage door, so finish-line and
    // warning calls from the board reach the panel the field drives.
    parts.stage.panel = engine::Ref<PuxPanelPlay>(panel);
    PuxmGameBoardMiniMap* miniMap = BuildMiniMap(&canvas->transform(), MiniMapLooks{}, &root);
    parts.miniMap = miniMap;
    field->enemyGameBoard = miniMap;
    engine::GameObject* dimmed = SceneChild("GameEndDimmed", *canvas);
    dimmed->AddComponent<engine::Image>();
    field->objGameEndDimmed = dimmed;
    field->characterCamera = SceneChild("CharacterCamera", sceneRoot);
    // Ownership moves into the build here, but `parts` and every pointer taken from it stay valid,
    // because the move passes on the pointer and not the object.
    return VersusBuild{.sceneRoot = sceneRoot,
                       .login = login,
                       .root = root,
                       .playInfo = playInfo,
                       .owned = std::move(owned),
                       .rootWasActive = rootWasActive,
                       .canvas = canvas,
                       .field = field,
                       .board = board,
                       .launcher = launcher,
                       .combo = combo,
                       .miniMap = miniMap};
}

// The heads-up display (the skill button's action and the own board's new
// lines come with the board's skill code).
void WireVersusHud(VersusBuild& build) {
    Global& root = build.root;
    VersusSceneParts::Owned& parts = *build.owned;
    VersusHudLinks hudLinks{.sounds = Roles().sounds};
    hudLinks.canvas = build.canvas;
    hudLinks.field = build.field;
    hudLinks.miniMap = build.miniMap;
    // Owned derives from BoardRects, so the display shares the very rectangles that are resized
    // later when the map is known, and not a copy of them.
    hudLinks.board = &parts;
    hudLinks.launcher = build.launcher;
    hudLinks.root = &root;
    hudLinks.playInfo = build.playInfo;
    const GlobalMyInfo* myInfo = root_parts::MyInfo(root);
    // The costume is looked up when asked for. Missing player info or a character the player has
    // no entry for both give COSTUME_TYPE_NONE.
    hudLinks.myCostume = [myInfo](proto::CharacterCode code) {
        const auto* character = myInfo ? myInfo->GetCharacterInfo(code) : nullptr;
        return character ? character->data.charactercostumetype() : proto::COSTUME_TYPE_NONE;
    };
    // The grade is read at each call, so a change during the scene is seen; without player info it
    // is 0.
    hudLinks.leagueGrade = [myInfo] { return myInfo ? myInfo->leagueGrade.Value() : 0; };
    engine::Ref<PuxmGameBoard> boardRef(build.board);
    hudLinks.activeSkill = [boardRef] {
        if (PuxmGameBoard* b = boardRef.Get()) b->ActiveSkill(0);
    };
    VersusSceneParts::Owned* partsPtr = &parts;
    // The pause banner does not exist yet at this step. The callback therefore looks it up when
    // the button is pressed, by which time WireVersusBanners has stored it.
    hudLinks.pause = [partsPtr] {
        if (PuxmGamePause* pause = partsPtr->banners.pause.Get()) pause->Pause();
    };
    build.versusHud = BuildVersusHud(hudLinks);
    const VersusHud& versusHud = build.versusHud;
    // The skill widgets may be absent, and then there is nothing to connect. Otherwise new lines
    // reported through them go to the board's own handler, as long as the board exists.
    if (versusHud.skillWidgets) {
        versusHud.skillWidgets->ownBoardNewLines = [boardRef](const proto::GameNewLineSig& lines) {
            if (PuxmGameBoard* b = boardRef.Get()) b->OnGameNewLineSig(lines, false);
        };
    }
}

// The skill manager over the display's skill widgets, and the board's
// effects over its assistants.
void WireVersusSkills(VersusBuild& build) {
    Global& root = build.root;
    VersusSceneParts::Owned& parts = *build.owned;
    PuxSkillManagerServices skillServices{.sounds = Roles().sounds, .connection = Roles().connection};
    // Taken from the display, which is why WireVersusHud has to run before this step.
    skillServices.versusWidgets = build.versusHud.skillWidgets;
    skillServices.playInfo = build.playInfo;
    skillServices.master = &root.Master();
    skillServices.player = MyInfo();
    skillServices.random = root.Random();
    // The skills use the scene's own server door, so their one-way messages also stay inside
    // during a practice match.
    skillServices.server = &parts.server;
    // If the client table is of another type the cast gives null, and the service passes that null
    // on.
    const auto* table = dynamic_cast<const GlobalTable*>(root.ClientTable());
    skillServices.table = [table] { return table; };
    // The manager sits directly under the scene root and not under the canvas. It is built once,
    // and its pointer is stored in the build for the board and field steps.
    PuxSkillManager* skills =
        parts.skills.Build(*SceneChild("PuxSkillManager", build.sceneRoot), std::move(skillServices));
    build.skills = skills;
    // Versus has no aimed skill: the aim mark is left where it is.
    BuildSkillCutIn(build.sceneRoot, parts.skills.Effects(), {});
    // Has to follow the skill manager's build, since it wraps the effects of that manager's
    // assistants. WireVersusBoard then lends it to the board.
    parts.boardEffects = std::make_unique<PooledBoardEffects>(&skills->AssistantEffects());
}

// The board's services; its doors are handed over at the start.
PuxmGameBoard::Doors WireVersusBoard(VersusBuild& build) {
    Global& root = build.root;
    GlobalPlayInfo* playInfo = build.playInfo;
    VersusSceneParts::Owned& parts = *build.owned;
    VersusSceneParts::Owned* partsPtr = &parts;
    PuxmGameBoard* board = build.board;
    PuxGameBoardServices boardServices;
    boardServices.playInfo = playInfo;
    boardServices.master = &root.Master().MasterData();
    boardServices.server = &parts.server;
    boardServices.link = &parts.boardLink;
    boardServices.boxes = &parts.boxes;
    boardServices.scenes = &parts.scenes;
    boardServices.stage = &parts.stage;
    boardServices.tutorial = &parts.boardTutorial;
    // Comes before the next two lines on purpose: whatever it writes for effects and assistants,
    // the values assigned after it are the ones that stand.
    parts.skills.FillBoardServices(boardServices);
    boardServices.effects = parts.boardEffects.get();
    boardServices.assistants = &build.skills->Assistants();
    boardServices.combo = build.combo;
    boardServices.sound = &parts.sound;
    boardServices.playStageSound = &SoundManager::PlayEffect<SOUND_GAME_PUXS>;
    boardServices.table = dynamic_cast<const GlobalTable*>(root.ClientTable());
    // The services are set now, but the doors are only returned, because StartVersusScene first
    // tells the board its field.
    board->SetServices(boardServices);
    PuxmGameBoard::Doors boardDoors{.sounds = Roles().sounds};
    boardDoors.lastLines = [partsPtr]() -> MultiBoardLastLines {
        // Asked through Owned at call time; without a manager the result is a default-constructed
        // MultiBoardLastLines.
        PuxSkillManager* manager = partsPtr->skills.Manager();
        if (!manager) return {};
        return {manager->FindLowerMostLine(false, false), manager->FindDeployPillCount()};
    };
    boardDoors.setUserLocation = [](proto::UserLocationCode code) {
        if (GlobalMyInfo* info = MyInfo()) info->Location().SetValue(code);
    };
    // The colour component may be missing when its holder is not there. The reference made from it
    // is then empty, and the line-colour door below falls back to white.
    ColorResource* colors = nullptr;
    if (engine::GameObject* holder = root.Resources().color.Get()) colors = holder->GetComponent<ColorResource>();
    engine::Ref<ColorResource> colorRef(colors);
    // Each effect door holds this reference and checks it at the call, so a missing effect manager
    // costs the visual effect and nothing else.
    engine::Ref<PuxEffectManager> effectRef(PuxEffectManager::Inst());
    boardDoors.showBlockDownEffect = [effectRef](engine::Vector3 at, float scale, engine::Color color) {
        if (PuxEffectManager* e = effectRef.Get()) e->ShowBlockDownEffect(at, scale, color);
    };
    boardDoors.showBlockDownGuideEffect = [effectRef](engine::Vector3 at, float scale, bool isWin) {
        if (PuxEffectManager* e = effectRef.Get()) e->ShowBlockDownGuideEffect(at, scale, isWin);
    };
    boardDoors.showLineColorChange = [effectRef](engine::Vector3 at, float scale) {
        if (PuxEffectManager* e = effectRef.Get()) e->ShowSubSkillLineColorChange(at, scale);
    };
    boardDoors.multiAttackLineColor = [colorRef](MultiAttackLine lines) {
        const ColorResource* c = colorRef.Get();
        return c ? c->GetMultiAttackLineColor(lines) : engine::Color::white();
    };
    // The board gets the address of the manager's own member and not a copy of its value, so it
    // sees later changes. The skill manager must therefore stay alive while the board reads it.
    boardDoors.isLineColorChange = &build.skills->isLineColorChange;
    // The field is reached through a reference checked on each call; if it is gone, the shot has
    // no delay.
    boardDoors.skillShotDelay = [fieldRef = engine::Ref<PuxmGameField>(build.field)](std::int32_t slot) {
        const PuxmGameField* f = fieldRef.Get();
        return f ? f->ShotDelay(0, slot, true) : 0.0f;
    };
    return boardDoors;
}

// The field's doors, the reconnect's among them; the banners' come next.
PuxmGameFieldDoors WireVersusField(VersusBuild& build) {
    ClientLogin* login = build.login;
    GlobalPlayInfo* playInfo = build.playInfo;
    VersusSceneParts::Owned& parts = *build.owned;
    VersusSceneParts::Owned* partsPtr = &parts;
    PuxmGameField* field = build.field;
    const GlobalTable* table = dynamic_cast<const GlobalTable*>(build.root.ClientTable());
    field->SetPlayInfo(playInfo);
    field->SetEventRoundOne([] { return false; });
    PuxmGameFieldDoors doors{.sounds = Roles().sounds, .popups = Roles().popups, .tutorials = Roles().tutorials};
    doors.server = &parts.server;
    doors.link = &parts.boardLink;
    doors.indicator = &parts.indicator;
    // A missing network object counts as not connected, so the field needs no separate check.
    doors.socketConnected = [] {
        BrisaNet* net = BrisaNet::GetInstance();
        return net && net->IsConnected();
    };
    // The recovery belongs to the login, which may be null for this scene; then the request does
    // nothing.
    doors.showRetryPopup = [login] {
        if (login && login->recovery) login->recovery->ShowRetryPopup();
    };
    doors.myUserNo = [] {
        const GlobalMyInfo* info = MyInfo();
        return info ? info->UserNo() : std::int64_t{0};
    };
    doors.pressSpeechBubble = PressSpeechBubble;
    // The board is sized when the field learns its map and not during the build. The change is
    // made in Owned, which the display and the accessors read as well.
    doors.sizeBoard = [partsPtr](const MapInfo& map) { partsPtr->SizeFor(map); };
    doors.removeStoredEndListener = [] {
        if (BrisaNet* net = BrisaNet::GetInstance()) net->User().UnlistenMultiGameEnd();
    };
    GlobalMyInfo* myInfo = root_parts::MyInfo(build.root);
    // Runs the result's bookkeeping in order: the player's win count, the achievements, a log
    // line, then the analytics. The opponent's entry is a pointer and may be null, so it is passed
    // on without being read here.
    doors.onMyResult = [playInfo, myInfo, fieldRef = engine::Ref<PuxmGameField>(field)](
                           const proto::MatchingEndInfo& mine, const proto::MatchingEndInfo* theirs, bool isWin) {
        if (myInfo) myInfo->SetMultiReviewWinCount(mine.winmatchcount(), isWin);
        AchievementManager::Inst().IncrementMultiWin(mine.winmatchcount(), isWin);
        AchievementManager::Inst().IncrementLeagueRankUp(mine.afterleaguegrade());
        engine::Debug::Log(std::string("versus: result ") + ResultTypeName(mine.resulttype()) + ", wins " +
                           std::to_string(mine.winmatchcount()));
        const PuxmGameField* f = fieldRef.Get();
        // The play time is read through the field at the moment of the result. If the field or its
        // board is gone, 0 seconds is recorded.
        const PuxmGameBoard* board = f ? f->puxmGameBoard() : nullptr;
        if (playInfo) TrackVersusEnd(*playInfo, myInfo, mine, theirs, board ? board->PlayTime() : 0.0f);
    };
    doors.effects = PuxEffectManager::Inst();
    doors.skills = build.skills;
    doors.table = table;
    // ---- Reconnect ----
    if (BrisaNet* net = BrisaNet::GetInstance()) {
        // The field is given the addresses of the network object's flags, so it sees a reconnect
        // decision made after the build. Without a network object these two doors keep their
        // defaults.
        doors.goToLobbyScene = &net->GoToLobbyScene;
        doors.continueMultiGame = &net->ContinueMultiGame;
    }
    doors.goToLobby = [] {
        // The flag is cleared before the scene change, so a request that has now been carried out
        // does not remain set for later.
        if (BrisaNet* net = BrisaNet::GetInstance()) net->GoToLobbyScene = false;
        Global::Inst().Scene().GoToScene(SCENE_TYPE::LobbyScene);
    };
    doors.watchDeviceStatus = [login](std::function<void(VersusDeviceStatus)> onStatus) -> engine::Subscription {
        NetworkRecovery* recovery = login ? login->recovery.get() : nullptr;
        // Without a recovery object there is nothing to watch, and the caller gets an empty
        // subscription; onStatus is then not called.
        if (!recovery) return {};
        return recovery->DeviceStatus.Subscribe([onStatus = std::move(onStatus)](
                                                    const NetworkRecovery::EDeviceStatus& status) {
            // The status is carried over by number, so VersusDeviceStatus and EDeviceStatus must
            // keep the same values for the same states. Reordering or inserting a value in one
            // alone would report the wrong status without a compile error.
            onStatus(static_cast<VersusDeviceStatus>(static_cast<int>(status)));
        });
    };
    doors.hud = build.versusHud.hud;
    // Captures the display's pointer by value and uses it without a check, so the display must
    // have been built before this step and must outlive the door.
    doors.initGameWidgets = [hud = build.versusHud.hud] { hud->InitGameWidgets(); };
    return doors;
}

// The banners: the ready sequence, cut-ins, hurry-up, end banners, pause;
// the field shows the start's.
void WireVersusBanners(VersusBuild& build, PuxmGameFieldDoors& doors) {
    GlobalPlayInfo* playInfo = build.playInfo;
    VersusSceneParts::Owned& parts = *build.owned;
    VersusSceneParts::Owned* partsPtr = &parts;
    engine::GameObject* canvas = build.canvas;
    const VersusHud& versusHud = build.versusHud;
    // Built before the banners because their showResult door captures it.
    engine::Ref<PuxmGameResultMain> result =
        BuildVersusResult(*canvas, [partsPtr](std::function<void(bool)> onLeft) {
            partsPtr->stageLink.LeaveRoom([onLeft = std::move(onLeft)](LiveStageLink::LeaveRoomResult r) {
                // The result screen wants a plain yes or no: LEAVE_ROOM_SUCCESS becomes true and
                // any other result false.
                onLeft(r == LiveStageLink::LeaveRoomResult::LEAVE_ROOM_SUCCESS);
            });
        });
    // Unlike the result screen, the banners receive the leave result's own number and so can tell
    // the failures apart.
    VersusBannerDoors bannerDoors = LiveVersusBannerDoors(playInfo, [partsPtr](std::function<void(int)> onLeft) {
        partsPtr->stageLink.LeaveRoom(
            [onLeft = std::move(onLeft)](LiveStageLink::LeaveRoomResult r) { onLeft(static_cast<int>(r)); });
    });
    bannerDoors.showResult = [result] {
        if (PuxmGameResultMain* r = result.Get()) r->Show();
    };
    parts.banners = BuildVersusBanners(*canvas, std::move(bannerDoors));
    // Must follow the assignment above, which replaces the whole struct and would wipe a result
    // reference stored earlier.
    parts.banners.result = result;
    // Made once the banners are complete, and held in Owned because the display is given a raw
    // pointer to it below.
    parts.bannerHud = std::make_unique<VersusBannerHud>(parts.banners);
    // The field stores this and uses it to play the start sequence. If the field is already gone,
    // nothing is shown and onDone is not called.
    doors.showStart = [partsPtr, alive = engine::Ref<PuxmGameField>(build.field)](std::function<void()> onDone) {
        if (PuxmGameField* f = alive.Get()) partsPtr->banners.ShowStart(*f, std::move(onDone));
    };
    versusHud.hud->banners = parts.bannerHud.get();
    // The outcome poses the top area's two characters.
    if (PuxmGameOutcome* outcome = parts.banners.outcome.Get()) {
        // The top area or its character model may be absent; the outcome's two controllers are
        // then left as they were.
        PuxmGameTopArea* top = versusHud.widgets.topArea.Get();
        if (PuxmGameCharacterModel* model = top ? top->characterModel.Get() : nullptr) {
            outcome->playerController = model->playerController;
            outcome->enemyController = model->enemyController;
        }
    }
}

// Hands the field and the board their doors, adds the friend battle's
// matching, hands what the scene owns to its holder and wakes the root.
void StartVersusScene(VersusBuild build, PuxmGameFieldDoors doors, PuxmGameBoard::Doors boardDoors) {
    engine::GameObject& sceneRoot = build.sceneRoot;
    PuxmGameField* field = build.field;
    PuxmGameBoard* board = build.board;
    field->SetDoors(std::move(doors));
    // Has to run before `owned` is moved away below, since it reaches the server through it.
    BuildFriendBattleMatching(*build.canvas, *field, build.owned->server);
    // The board learns its field before it gets its doors, and both happen while the root is still
    // inactive.
    board->gameField = engine::Ref<PuxmGameField>(field);
    board->SetDoors(std::move(boardDoors));

    auto* sceneParts = sceneRoot.AddComponent<VersusSceneParts>();
    // From here the scene component owns the services, and build.owned is null. The raw pointers
    // held by doors and callbacks still name the same object.
    sceneParts->owned = std::move(build.owned);
    // Published before the root is activated, so code that runs on waking can already use
    // VersusSceneParts::Current().
    g_currentVersus = sceneParts;
    // Must stay last: activation may wake the components at once, and they need the doors,
    // services and owned parts set above. A root that was inactive before the build is left so.
    sceneRoot.SetActive(build.rootWasActive);
}

}  // namespace

void BuildVersusScene(engine::GameObject& sceneRoot, ClientLogin* login) {
    // The display comes first because the skills use its widgets, and the skills come before the
    // board and the field because both take the skill manager. The banners follow the field
    // because they add the start sequence to its doors. Only then are both sets of doors handed
    // over.
    VersusBuild build = LayOutVersus(sceneRoot, login);
    WireVersusHud(build);
    WireVersusSkills(build);
    PuxmGameBoard::Doors boardDoors = WireVersusBoard(build);
    PuxmGameFieldDoors doors = WireVersusField(build);
    WireVersusBanners(build, doors);
    StartVersusScene(std::move(build), std::move(doors), std::move(boardDoors));
}

}  // namespace tavor
