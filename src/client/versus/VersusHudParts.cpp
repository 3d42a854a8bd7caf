/*
 * Builds the versus display as a tree of scene objects and drives it through two doors.
 * BuildVersusHud creates each area with its own helper, gathers the results in one
 * VersusHudWidgets, and gives each door a copy of it. VersusSceneHud and VersusSkillWidgets then
 * look a widget up on each call and do nothing, or return an empty value, when it is gone.
 * Positions that depend on my board are set later, by RegenInfoInit and EnemyConditionInit, just
 * before those widgets are initialised.
 */
#include "client/versus/VersusHudParts.h"

#include <utility>

#include "app/master/GlobalMaster.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/Global.h"
#include "app/root/GlobalResources.h"
#include "assets/resources/ColorResource.h"
#include "assets/resources/SpriteResource.h"
#include "board/field/PuxPlayFieldLayout.h"
#include "client/ClientRoles.h"
#include "client/GameSceneLinks.h"
#include "client/characters/Characters.h"
#include "client/tutorial/Tutorials.h"
#include "client/versus/VersusMiniMapParts.h"
#include "engine/Engine.h"
#include "engine/animation/AnimatorController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "versus/game/board/PuxmGameBoardMiniMap.h"
#include "versus/game/field/PuxmGameField.h"

namespace tavor {

namespace {

// ---- Layout of the 720 x 1280 canvas ----
constexpr engine::Vector2 kTopArea{360.0f, 1190.0f};
// Index 0 is my side and 1 the opponent's. The gauges, the defence effects and the character slots
// all use these offsets, so a change here moves the three together.
constexpr engine::Vector2 kGaugeOffset[2] = {{-200.0f, 0.0f}, {200.0f, 0.0f}};
constexpr engine::Vector2 kSkillButton{640.0f, 110.0f};
constexpr float kMarkerGap = 45.0f;
constexpr float kArrowGap = 20.0f;
// Stands in when there is no map data or its width is not positive, so the arrow row is never
// empty.
constexpr std::int32_t kDefaultColumns = 8;
constexpr std::int32_t kAttackLines = 4;
// Grades count from 1, so the background of grade g sits at index g - 1 of the list.
constexpr std::int32_t kGameBackgroundGrades = 6;
// Sample effect lengths (seconds).
constexpr double kDefenceSeconds = 0.6;
constexpr double kSubSkillSeconds = 0.8;

// Makes a child with a RectTransform and writes the place twice, as anchored and as local
// position, so that readers of either one agree. An inactive object is switched off only after its
// RectTransform is in place.
engine::GameObject* Rect(const char* name, engine::GameObject& parent, engine::Vector2 at = {}, bool active = true) {
    engine::GameObject* obj = SceneChild(name, parent);
    auto* rect = obj->AddComponent<engine::RectTransform>();
    rect->anchoredPosition = at;
    obj->transform().localPosition = {at.x, at.y, 0.0f};
    if (!active) obj->SetActive(false);
    return obj;
}

// Automatic play is off, so the clip does not start just because its object becomes active; the
// owning widget has to play it.
engine::Animation* Clip(engine::GameObject& on, const char* clip, double seconds) {
    auto* animation = on.AddComponent<engine::Animation>();
    animation->playAutomatically = false;
    animation->SetClip({clip, seconds, false});
    return animation;
}

// Gives null when there is no root or the store's object is gone. Callers take that as "no
// pictures" and leave their lookup unset.
const SpriteResource* Sprites(const Global* root) {
    engine::GameObject* holder = root ? root->Resources().sprite.Get() : nullptr;
    return holder ? holder->GetComponent<SpriteResource>() : nullptr;
}

const ColorResource* Colors(const Global* root) {
    engine::GameObject* holder = root ? root->Resources().color.Get() : nullptr;
    return holder ? holder->GetComponent<ColorResource>() : nullptr;
}

// A character picture lookup of the sprite store, by handle.
std::function<void(proto::CharacterCode, std::function<void(engine::Sprite)>)> SpriteLookup(
    const Global* root, void (SpriteResource::*get)(std::int32_t, SpriteResource::SpriteCallback)) {
    const SpriteResource* sprites = Sprites(root);
    // An empty function tells the caller at build time that there is no store, which is why
    // BuildEnemyCondition tests its lookups before wrapping them.
    if (!sprites) return {};
    // The lookup outlives this call, so it keeps a Ref and asks it again each time instead of
    // holding the raw pointer. The const_cast is there because the Ref is to a non-const store.
    engine::Ref<SpriteResource> ref(const_cast<SpriteResource*>(sprites));
    return [ref, get](proto::CharacterCode code, std::function<void(engine::Sprite)> done) {
        if (SpriteResource* s = ref.Get()) {
            (s->*get)(static_cast<std::int32_t>(code), std::move(done));
        } else if (done) {
            // The store went away after the lookup was made: the callback still runs, with an
            // empty sprite, so a caller waiting for an answer gets one.
            done({});
        }
    };
}

std::int32_t MapColumns(const GlobalPlayInfo* info) {
    return info && info->PuxMapData && info->PuxMapData->width > 0 ? info->PuxMapData->width : kDefaultColumns;
}

// ---- The widgets ----

PuxmGameAttackGauge* BuildGauge(engine::GameObject& parent, int side, const PuxmHudServices& services) {
    engine::GameObject* holder = Rect(side == 0 ? "PlayerAttackGauge" : "EnemyAttackGauge", parent, kGaugeOffset[side]);
    engine::GameObject* obj = Rect("Gauge", *holder);
    auto* gauge = obj->AddComponent<PuxmGameAttackGauge>();
    gauge->SetServices(services);
    // Lines are named from 1 but stored from 0: AttackLine_1 and FullGaugeEffect_1 both land at
    // index 0. The two lists must grow together to stay matched.
    for (std::int32_t line = 1; line <= kAttackLines; ++line) {
        gauge->sprAttackLine.push_back(engine::Sprite::Create("AttackLine_" + std::to_string(line)));
        gauge->objFullGaugeEffect.push_back(Rect(("FullGaugeEffect_" + std::to_string(line)).c_str(), *obj, {}, false));
    }
    gauge->imgAttackLine = Rect("AttackLine", *obj)->AddComponent<engine::Image>();
    gauge->attackGaugeImg = Rect("GaugeFill", *obj)->AddComponent<engine::Image>();
    gauge->objGaugeAddEffect = Rect("GaugeAddEffect", *obj, {}, false);
    gauge->attackGaugeReset = Rect("GaugeReset", *obj, {}, false);
    if (side == 0) {
        // The sub skills fill or drain only my own gauge.
        gauge->aniSubSkillAttackGauge = Clip(*Rect("SubSkillDecrease", *obj, {}, false), "SubSkillGauge", kSubSkillSeconds);
        gauge->aniSubSkillAttackGaugeFull =
            Clip(*Rect("SubSkillFull", *obj, {}, false), "SubSkillGaugeFull", kSubSkillSeconds);
    }
    // The state names come from PuxmGameAttackGauge's own constants, while the clip names are
    // plain strings that must match between AddClip and AddState. The lock object starts hidden.
    auto lock = std::make_shared<engine::AnimatorController>();
    lock->AddClip({"GaugeLockStart", 0.5}).AddClip({"GaugeLockEnd", 0.5});
    lock->AddState(0, {PuxmGameAttackGauge::kGaugeLockStart, "GaugeLockStart"});
    lock->AddState(0, {PuxmGameAttackGauge::kGaugeLockEnd, "GaugeLockEnd"});
    engine::GameObject* lockObj = Rect("GaugeLock", *obj, {}, false);
    auto* animator = lockObj->AddComponent<engine::Animator>();
    animator->SetController(lock);
    gauge->skillGaugeLock = animator;
    return gauge;
}

PuxmGameTopArea* BuildTopArea(engine::GameObject& canvas, const VersusHudLinks& links, const PuxmHudServices& hud) {
    engine::GameObject* obj = Rect("PuxmGameTopArea", canvas, kTopArea);
    auto* top = obj->AddComponent<PuxmGameTopArea>();
    // The hud services are copied into each widget's own set; without a root, master stays null.
    PuxmGameTopArea::Services services{.hud = hud};
    services.master = links.root ? &links.root->Master() : nullptr;
    services.pause = links.pause;
    top->SetServices(std::move(services));
    top->pauseButton = Rect("PauseButton", *obj, {310.0f, 40.0f})->AddComponent<engine::Button>();
    // Side 0 is mine and 1 the opponent's, the same order that VersusSceneHud relies on when it
    // turns a MULTI_PLAYER_TYPE into an index.
    for (int side = 0; side < 2; ++side) {
        top->attackGauge[static_cast<std::size_t>(side)] = BuildGauge(*obj, side, hud);
        engine::GameObject* defence =
            Rect(side == 0 ? "PlayerDefenseEffect" : "EnemyDefenseEffect", *obj, kGaugeOffset[side], false);
        top->defenseEffect[static_cast<std::size_t>(side)] = Clip(*defence, "DefenseEffect", kDefenceSeconds);
    }
    top->enemyNick = Rect("EnemyNick", *obj, {200.0f, -50.0f})->AddComponent<engine::Text>();
    top->enemyPoint = Rect("EnemyPoint", *obj, {200.0f, -80.0f})->AddComponent<engine::Text>();

    engine::GameObject* modelObj = Rect("CharacterModel", *obj);
    auto* model = modelObj->AddComponent<PuxmGameCharacterModel>();
    PuxmGameCharacterModel::Services modelServices;
    modelServices.playInfo = links.playInfo;
    modelServices.myCostume = links.myCostume;
    model->SetServices(std::move(modelServices));
    for (int side = 0; side < 2; ++side) {
        engine::GameObject* slot = Rect(side == 0 ? "PlayerController" : "EnemyController", *modelObj,
                                        kGaugeOffset[side], false);
        // The slot is inactive when its controller is added, and it holds no model yet.
        // VersusSceneHud therefore checks Model before it uses a controller.
        auto* controller = slot->AddComponent<Pux3DModelController>();
        controller->SetServices(CharacterModelServices());
        (side == 0 ? model->playerController : model->enemyController) = controller;
    }
    top->characterModel = model;
    return top;
}

PuxmGameEnemyCondition* BuildEnemyCondition(engine::GameObject& canvas, const VersusHudLinks& links,
                                            const PuxmHudServices& hud) {
    engine::GameObject* obj = Rect("PuxmGameEnemyCondition", canvas);
    auto* marker = obj->AddComponent<PuxmGameEnemyCondition>();
    PuxmGameEnemyCondition::Services services{.hud = hud};
    // Without a board the marker gets an empty Ref, and EnemyConditionInit leaves its place alone.
    services.boardRect = links.board ? links.board->boardRect : engine::Ref<engine::RectTransform>();
    services.miniMap = links.miniMap;
    const auto normal = SpriteLookup(links.root, &SpriteResource::GetProfileThumbnailIcon);
    const auto sad = SpriteLookup(links.root, &SpriteResource::GetProfileSadThumbnailIcon);
    // Both lookups come from the same store, so they are set or missing together. The test keeps
    // the wrapper from calling an empty function, which would throw.
    if (normal && sad)
        services.thumbnail = [normal, sad](proto::CharacterCode code, bool isSad,
                                           std::function<void(engine::Sprite)> done) {
            (isSad ? sad : normal)(code, std::move(done));
        };
    marker->SetServices(std::move(services));

    auto warning = std::make_shared<engine::AnimatorController>();
    warning->AddClip({"EnemyConditionRedStart", 0.5}).AddClip({"EnemyConditionIdle", 1.0, true});
    warning->AddState(0, {"Idle", "EnemyConditionIdle"});
    warning->AddState(0, {PuxmGameEnemyCondition::kWarningStart, "EnemyConditionRedStart"});
    auto* animator = obj->AddComponent<engine::Animator>();
    animator->SetController(warning);
    marker->animEnemyWarning = animator;
    marker->tweenPos = obj->AddComponent<TweenAnchoredPosition>();
    marker->tweenPos->duration = 0.3;
    // The tween stays disabled after the build, so the marker does not slide before something
    // enables it.
    marker->tweenPos->SetEnabled(false);
    marker->goThumbnail = Rect("Thumbnail", *obj);
    marker->characterThumbnail = Rect("CharacterThumbnail", *marker->goThumbnail)->AddComponent<engine::Image>();
    marker->goSadThumbnail = Rect("SadThumbnail", *obj, {}, false);
    marker->characterSadThumbnail = Rect("CharacterSadThumbnail", *marker->goSadThumbnail)->AddComponent<engine::Image>();
    marker->enemyPlayLine = Rect("EnemyPlayLine", *obj)->AddComponent<engine::Image>();
    marker->enemyArea = Rect("EnemyArea", *obj);
    marker->enemyAreaRed1 = Rect("EnemyAreaRed1", *obj, {}, false);
    marker->enemyAreaRed2 = Rect("EnemyAreaRed2", *obj, {}, false);
    marker->thumbnailBack = Rect("ThumbnailBack", *obj, {}, false);
    marker->efGlow = Rect("EfGlow", *obj, {}, false);
    marker->efParticle = Rect("EfParticle", *obj, {}, false);
    return marker;
}

PuxmGameRegenInfo* BuildRegenInfo(engine::GameObject& canvas, const VersusHudLinks& links) {
    // The whole row starts hidden while the arrows under it are active, so showing this one object
    // shows them all. HideRegenArrows switches off the same object.
    engine::GameObject* obj = Rect("PuxmGameRegenInfo", canvas, {}, false);
    auto* regen = obj->AddComponent<PuxmGameRegenInfo>();
    if (links.board) regen->SetBoardRect(links.board->boardRect);
    const std::int32_t columns = MapColumns(links.playInfo);
    for (std::int32_t c = 0; c < columns; ++c) {
        // Centres the row on x = 0. With 8 columns, column 0 sits at -3.5 cells and column 7 at
        // +3.5; with 7 columns, column 3 sits exactly at 0.
        const float x = (static_cast<float>(c) - static_cast<float>(columns - 1) * 0.5f) * PuxPlayFieldLayout::kCell;
        engine::GameObject* arrow = Rect(("RegenArrow_" + std::to_string(c)).c_str(), *obj, {x, 0.0f});
        // Pushed in column order, so the list index is the board column.
        regen->rtRegenArrow.push_back(arrow->GetComponent<engine::RectTransform>());
    }
    regen->efGorvathSkill.push_back(Rect("EfRegenLineSkill", *obj, {}, false));
    return regen;
}

PuxmGameBottomArea* BuildBottomArea(engine::GameObject& canvas, const VersusHudLinks& links) {
    engine::GameObject* obj = Rect("PuxmGameBottomArea", canvas);
    auto* bottom = obj->AddComponent<PuxmGameBottomArea>();
    bottom->SetSkillAction(links.activeSkill);

    // The button's objects first: its creation hook reads them when it wakes.
    engine::GameObject* skillObj = Rect("MainGameSkill", *obj, kSkillButton);
    const bool wasActive = skillObj->activeSelf();
    // The object is switched off before the component is added and back on after its parts and
    // services are set. Adding the component to an active object would let its hook run while
    // these fields are still empty.
    skillObj->SetActive(false);
    auto* skill = skillObj->AddComponent<PuxmGameCharacterSkill>();
    LayOutSkillButtonParts(*skill, *skillObj);
    skill->objIcon = Rect("Icon", *skillObj);
    skill->imgSkillIcon = Rect("SkillIcon", *skill->objIcon)->AddComponent<engine::Image>();
    skill->objIconMask = Rect("IconMask", *skillObj);
    skill->objCharacterMask = Rect("CharacterMask", *skillObj, {}, false);
    skill->aniSubSkill = Clip(*Rect("SubSkill", *skillObj, {}, false), "SubSkillSkillGauge", kSubSkillSeconds);
    // Swings the button between x = 640 and x = 648 when enabled. The ends are fixed from
    // kSkillButton, so moving the button by other means would make the shake jump back here.
    auto* shake = skillObj->AddComponent<engine::TweenPosition>();
    shake->from = {kSkillButton.x, kSkillButton.y, 0.0f};
    shake->to = {kSkillButton.x + 8.0f, kSkillButton.y, 0.0f};
    shake->duration = 0.05;
    shake->style = engine::TweenStyle::PingPong;
    shake->SetEnabled(false);
    skill->twSkill = shake;

    PuxGameCharacterSkillServices services{.sounds = Roles().sounds, .tutorials = Roles().tutorials};
    services.playInfo = links.playInfo;
    services.setNeedCondition = &ReportNeedActionAt;
    services.getSkillIcon = SpriteLookup(links.root, &SpriteResource::GetCharacterSkillIcon);
    // With no colour store, getSlotColor stays unset. If the store is lost later, the function is
    // still there and answers white.
    if (const ColorResource* colors = Colors(links.root)) {
        engine::Ref<ColorResource> ref(const_cast<ColorResource*>(colors));
        services.getSlotColor = [ref](proto::CharacterCode code) {
            const ColorResource* c = ref.Get();
            return c ? c->GetSkillSlotStrokeColor(static_cast<std::int32_t>(code)) : engine::Color::white();
        };
    }
    skill->SetServices(std::move(services));
    skill->getSkillGauge = SpriteLookup(links.root, &SpriteResource::GetCharacterSkillGauge);
    // This wakes the button, so everything its creation hook reads has to be set above. The
    // earlier state is restored rather than forced on.
    skillObj->SetActive(wasActive);
    bottom->mainGameSkill = skill;
    return bottom;
}

template <class Grid>
Grid* AddGrid(engine::GameObject& on, float amplitude) {
    // Adds a grid component together with its disabled shake tween. The resting place is read now,
    // so the object must already stand where it belongs: a later move would be undone by the first
    // shake. With amplitude 12 it swings between y and y - 12.
    auto* grid = on.AddComponent<Grid>();
    auto* tween = on.AddComponent<engine::TweenPosition>();
    const engine::Vector3 at = on.transform().localPosition;
    tween->from = at;
    tween->to = {at.x, at.y - amplitude, at.z};
    tween->duration = 0.05;
    tween->style = engine::TweenStyle::PingPong;
    tween->SetEnabled(false);
    grid->shakeTween = tween;
    return grid;
}

PuxmBackGround* BuildBackground(engine::GameObject& canvas, const VersusHudLinks& links) {
    engine::GameObject* obj = Rect("PuxmBackGround", canvas, {360.0f, 640.0f});
    // Kept off until its type, templates and league grade are set, then switched on at the end, so
    // that its start-up sees the complete list.
    obj->SetActive(false);
    auto* background = obj->AddComponent<PuxmBackGround>();
    background->bgType = PuxmBackGround::MULTI_BG_TYPE::Ingame;
    // The templates wait under an inactive holder and end with the scene.
    engine::GameObject* templates = Rect("BackgroundTemplates", canvas, {}, false);
    for (std::int32_t grade = 1; grade <= kGameBackgroundGrades; ++grade) {
        const std::string name = "GameBackground_League" + std::to_string(grade);
        // The templates are active themselves and hidden only by their holder, so a copy placed
        // under an active parent is visible at once.
        engine::GameObject* bg = Rect(name.c_str(), *templates);
        bg->AddComponent<engine::Image>()->sprite = engine::Sprite::Create("BG_Multi_League" + std::to_string(grade));
        background->gameBackgrounds.push_back(bg);
    }
    background->SetLeagueGrade(links.leagueGrade);
    obj->SetActive(true);
    return background;
}

PuxmDebugInfo* BuildDebugInfo(engine::GameObject& canvas) {
    engine::GameObject* obj = Rect("PuxmDebugInfo", canvas, {60.0f, 1000.0f});
    auto* debug = obj->AddComponent<PuxmDebugInfo>();
    debug->btnShow = Rect("BtnShow", *obj)->AddComponent<engine::Button>();
    // The readouts hang under Info while the button is its sibling, so hiding Info leaves the
    // button in place.
    engine::GameObject* info = Rect("Info", *obj);
    debug->goInfo = info;
    debug->textGainAP = Rect("GainAP", *info)->AddComponent<engine::Text>();
    debug->textGainSP = Rect("GainSP", *info)->AddComponent<engine::Text>();
    debug->textAP = Rect("AP", *info)->AddComponent<engine::Text>();
    debug->testSP = Rect("SP", *info)->AddComponent<engine::Text>();
    debug->testRemainVirus = Rect("RemainVirus", *info)->AddComponent<engine::Text>();
    return debug;
}

// Holds the two doors; they end with the scene.
class VersusHudHolder final : public engine::Component {
public:
    // The holder owns both doors. The pointers handed out in VersusHud are plain ones and dangle
    // once this component is destroyed.
    std::unique_ptr<VersusSceneHud> hud;
    std::unique_ptr<VersusSkillWidgets> skillWidgets;
};

// Drops z for the skill manager's calls, which work with flat positions.
engine::Vector2 Flat(engine::Vector3 v) { return {v.x, v.y}; }

}  // namespace

// ---- VersusSceneHud ---------------------------------------------------------------------------

void VersusSceneHud::InitGameWidgets() {
    PuxmGameField* field = _w.field.Get();
    // Both areas start from the field, so without it neither is started.
    if (!field) return;
    if (PuxmGameTopArea* top = _w.topArea.Get()) top->OnStart(*field);
    if (PuxmGameBottomArea* bottom = _w.bottomArea.Get()) bottom->OnStart(*field);
}

void VersusSceneHud::AttackGaugeReset(MULTI_PLAYER_TYPE side) {
    // A missing top area or a side without a gauge makes the reset a silent no-op.
    if (PuxmGameTopArea* top = _w.topArea.Get())
        if (PuxmGameAttackGauge* gauge = top->Gauge(side)) gauge->AttackGaugeReset(side);
}

void VersusSceneHud::ShowDefenseEffect(MULTI_PLAYER_TYPE side) {
    if (PuxmGameTopArea* top = _w.topArea.Get()) top->ShowDefenseEffect(side);
}

engine::Sprite VersusSceneHud::AttackLineSprite(MULTI_PLAYER_TYPE side) {
    PuxmGameTopArea* top = _w.topArea.Get();
    PuxmGameAttackGauge* gauge = top ? top->Gauge(side) : nullptr;
    engine::Image* line = gauge ? gauge->imgAttackLine.Get() : nullptr;
    // Returns the picture the gauge's image shows at this moment, not an entry of sprAttackLine;
    // an empty sprite means there is no gauge or image.
    return line ? line->sprite : engine::Sprite{};
}

void VersusSceneHud::InitCharacterModel() {
    PuxmGameTopArea* top = _w.topArea.Get();
    if (PuxmGameCharacterModel* model = top ? top->characterModel.Get() : nullptr) model->InitCharacterModel();
}

// The one path from a side to its character: top area, then model, then the side's controller. It
// gives null if any step is missing, and the character methods below all build on it.
Pux3DModelController* VersusSceneHud::Controller(MULTI_PLAYER_TYPE side) const {
    PuxmGameTopArea* top = _w.topArea.Get();
    PuxmGameCharacterModel* model = top ? top->characterModel.Get() : nullptr;
    return model ? model->Controller(static_cast<int>(side)) : nullptr;
}

void VersusSceneHud::SetCharacterState(MULTI_PLAYER_TYPE side, CharacterState state, bool withEffect) {
    Pux3DModelController* controller = Controller(side);
    // A state asked for before the model exists is dropped, not remembered, so InitCharacterModel
    // has to come first for it to show.
    if (!controller || !controller->Model.Get()) return;
    if (withEffect) {
        controller->SetState_WithEffect(state, 0.0f, {}, false);
    } else {
        controller->SetState(state);
    }
}

bool VersusSceneHud::IsCharacterIdle(MULTI_PLAYER_TYPE side) const {
    const Pux3DModelController* controller = Controller(side);
    // A side without a loaded model counts as not idle, so false does not prove that an animation
    // is running.
    return controller && controller->Model.Get() && controller->State == CharacterState::IDLE;
}

std::optional<engine::Vector3> VersusSceneHud::CharacterEffectPos(MULTI_PLAYER_TYPE side, EffectPosType type) const {
    const Pux3DModelController* controller = Controller(side);
    if (!controller || !controller->Model.Get()) return std::nullopt;
    return controller->GetEffectPos(type);
}

void VersusSceneHud::ShakeBoard(MULTI_PLAYER_TYPE side) {
    PuxmGameBaseGrid* grid = side == MULTI_PLAYER_TYPE::PLAYER ? static_cast<PuxmGameBaseGrid*>(_w.playerGrid.Get())
                                                               : _w.enemyGrid.Get();
    // The enemy's grid exists only when the mini-map has an enemyGrid object, and mine only when
    // there is a board; otherwise nothing shakes.
    if (grid) grid->ShakeBoard();
}

std::optional<engine::Vector3> VersusSceneHud::BoardPosition(MULTI_PLAYER_TYPE side) const {
    // The two sides are different things on screen: mine is the full board, the opponent's is the
    // mini-map.
    if (side == MULTI_PLAYER_TYPE::PLAYER) {
        if (const engine::RectTransform* board = _w.boardRect.Get()) return board->transform().position();
        return std::nullopt;
    }
    const PuxmGameBoardMiniMap* miniMap = _w.miniMap.Get();
    const engine::Image* picture = miniMap ? miniMap->imageMiniMap.Get() : nullptr;
    // The mini-map's picture is preferred, as it may stand apart from the component's own object.
    // That object is the fallback, and no mini-map at all gives no position.
    if (picture) return picture->transform().position();
    return miniMap ? std::optional<engine::Vector3>(miniMap->transform().position()) : std::nullopt;
}

void VersusSceneHud::RegenInfoInit() {
    PuxmGameRegenInfo* regen = _w.regenInfo.Get();
    PuxmGameField* field = _w.field.Get();
    if (!regen || !field) return;
    // Above my board as it is laid out for this match.
    if (const engine::RectTransform* board = _w.boardRect.Get()) {
        // Half the height is added because the board's anchored position is taken as its centre. A
        // board at y = 700 with height 960 puts the arrows at 700 + 480 + 20 = 1200.
        const engine::Vector2 at{board->anchoredPosition.x,
                                 board->anchoredPosition.y + board->sizeDelta.y * 0.5f + kArrowGap};
        if (engine::RectTransform* rect = regen->RectTransform()) rect->anchoredPosition = at;
        regen->transform().localPosition = {at.x, at.y, 0.0f};
    }
    // Runs after the placing, so the widget starts from its final position. Without a board rect
    // it still runs, at the place the build gave it.
    regen->OnInit(*field);
}

void VersusSceneHud::RegenArrowMove(std::int32_t column) {
    if (PuxmGameRegenInfo* regen = _w.regenInfo.Get()) regen->RegenArrowMove(column);
}

void VersusSceneHud::RegenArrowRefresh(std::int32_t curLine) {
    if (PuxmGameRegenInfo* regen = _w.regenInfo.Get()) regen->RegenArrowRefresh(curLine);
}

void VersusSceneHud::HideRegenArrows() {
    if (PuxmGameRegenInfo* regen = _w.regenInfo.Get()) regen->gameObject().SetActive(false);
}

void VersusSceneHud::EnemyConditionInit() {
    PuxmGameEnemyCondition* marker = _w.enemyCondition.Get();
    PuxmGameField* field = _w.field.Get();
    if (!marker || !field) return;
    // Beside my board's left edge.
    if (const engine::RectTransform* board = _w.boardRect.Get()) {
        // A board centred at x = 400 and 600 wide puts the marker at 400 - 300 - 45 = 55.
        const float x = board->anchoredPosition.x - board->sizeDelta.x * 0.5f - kMarkerGap;
        // Only the height comes from the marker's own line table; x is always taken from the
        // board.
        const engine::Vector3 at = marker->LinePosition(PuxmGameEnemyCondition::ENABLE_LINE);
        if (engine::RectTransform* rect = marker->RectTransform()) rect->anchoredPosition = {x, at.y};
        marker->transform().localPosition = {x, at.y, 0.0f};
    }
    // Comes last, so that Init finds the marker already beside the board.
    marker->Init(*field);
}

void VersusSceneHud::SetEnemyCondition(std::int32_t lineY) {
    if (PuxmGameEnemyCondition* marker = _w.enemyCondition.Get()) marker->SetCondition(lineY);
}

void VersusSceneHud::SetSkillButton(proto::CharacterCode mainCharacter) {
    if (PuxmGameBottomArea* bottom = _w.bottomArea.Get()) bottom->SetMainSkill(mainCharacter);
}

void VersusSceneHud::ShowHurryUp() {
    // banners is not owned and is tested on every call. Whoever sets it must clear it before that
    // object goes away, and this holds for all the banner methods here.
    if (banners) banners->ShowHurryUp();
}

void VersusSceneHud::ShowSubStillCut(proto::CharacterCode character) {
    if (banners) banners->ShowSubStillCut(character);
}

void VersusSceneHud::ShowFinish() {
    if (banners) banners->ShowFinish();
}

void VersusSceneHud::ShowTimesUp() {
    if (banners) banners->ShowTimesUp();
}

void VersusSceneHud::ShowOutGame(const std::string& message) {
    if (banners) banners->ShowOutGame(message);
}

void VersusSceneHud::DebugGains(std::int32_t attackGain, float skillGain) {
    // The two gains are always reported as a pair, and dropped when there is no panel.
    if (PuxmDebugInfo* debug = _w.debugInfo.Get()) {
        debug->GainAP(attackGain);
        debug->GainSP(skillGain);
    }
}

// ---- VersusSkillWidgets -----------------------------------------------------------------------

VersusSkillWidgets::VersusSkillWidgets(VersusHudWidgets widgets)
    : _w(std::move(widgets)), _miniMap(_w.miniMap.Get()) {}

void VersusSkillWidgets::RegenArrowShowSkillEffect(proto::CharacterCode character, bool isShow) {
    (void)character;
    // The character plays no part: the row has one line-skill effect, switched by isShow alone.
    if (PuxmGameRegenInfo* regen = _w.regenInfo.Get()) regen->ShowGorvathSkillEffect(isShow);
}

void VersusSkillWidgets::ShowRainbowCreationEffect() {
    // Off, then on: the effect restarts.
    MonoBehaviourUI::SetObjectActive(_w.rainbowCreationEffect, false);
    MonoBehaviourUI::SetObjectActive(_w.rainbowCreationEffect, true);
}

std::optional<engine::Vector2> VersusSkillWidgets::AttackGaugePosition(MULTI_PLAYER_TYPE player) {
    PuxmGameTopArea* top = _w.topArea.Get();
    PuxmGameAttackGauge* gauge = top ? top->Gauge(player) : nullptr;
    if (!gauge) return std::nullopt;
    // A world position, taken from the gauge object and not from its side's holder. The missing
    // case is nullopt, so it can't be mistaken for a gauge at (0, 0).
    return Flat(gauge->transform().position());
}

void VersusSkillWidgets::AttackGagueLock(MULTI_PLAYER_TYPE player, bool isLock) {
    PuxmGameTopArea* top = _w.topArea.Get();
    if (PuxmGameAttackGauge* gauge = top ? top->Gauge(player) : nullptr) gauge->AttackGagueLock(isLock);
}

void VersusSkillWidgets::ActiveSubSkillAttackFullGauge() {
    PuxmGameTopArea* top = _w.topArea.Get();
    // Fixed to my side, because BuildGauge makes the sub-skill clips only for side 0. The decrease
    // below follows the same rule.
    if (PuxmGameAttackGauge* gauge = top ? top->Gauge(MULTI_PLAYER_TYPE::PLAYER) : nullptr)
        gauge->ActiveSubSkillAttackFullGauge();
}

void VersusSkillWidgets::ActiveSubSkillAttakGaugeDecrease() {
    PuxmGameTopArea* top = _w.topArea.Get();
    if (PuxmGameAttackGauge* gauge = top ? top->Gauge(MULTI_PLAYER_TYPE::PLAYER) : nullptr)
        gauge->ActiveSubSkillAttakGaugeDecrease();
}

void VersusSkillWidgets::ActiveSubSkillGauge() {
    PuxmGameBottomArea* bottom = _w.bottomArea.Get();
    // This one runs on the skill button's gauge in the bottom area, not on the attack gauge.
    if (PuxmGameCharacterSkill* skill = bottom ? bottom->mainGameSkill.Get() : nullptr) skill->ActiveSubSkillGauge();
}

std::optional<engine::Vector2> VersusSkillWidgets::LauncherEffectPosition() {
    PuxmGameLauncher* launcher = _w.launcher.Get();
    if (!launcher) return std::nullopt;
    // The launcher's effect point comes first. BuildVersusHud adds one 40 units above the launcher
    // if it has none, so the launcher's own position is used only if that point is gone.
    if (engine::Transform* at = launcher->launcherEffectPos.Get()) return Flat(at->position());
    return Flat(launcher->transform().position());
}

std::optional<engine::Vector2> VersusSkillWidgets::LauncherCoolTimePosition() {
    PuxmGameLauncher* launcher = _w.launcher.Get();
    if (!launcher) return std::nullopt;
    // Same fallback as above, with the cool-time image as the preferred place.
    if (engine::Image* coolTime = launcher->imgCoolTime.Get()) return Flat(coolTime->transform().position());
    return Flat(launcher->transform().position());
}

// ---- Build ------------------------------------------------------------------------------------

VersusHud BuildVersusHud(const VersusHudLinks& links) {
    VersusHud out;
    // Without a canvas the result is empty and both doors are null, so the caller has to check
    // them before use.
    if (!links.canvas) return out;
    engine::GameObject& canvas = *links.canvas;
    const PuxmHudServices hud{.sounds = links.sounds, .playInfo = links.playInfo};

    VersusHudWidgets& w = out.widgets;
    w.field = links.field;
    w.miniMap = links.miniMap;
    // Set before the helpers and the grid block below; an empty boardRect means no player grid and
    // no rainbow effect.
    if (links.board) w.boardRect = links.board->boardRect;
    w.launcher = links.launcher;
    w.background = BuildBackground(canvas, links);
    w.topArea = BuildTopArea(canvas, links, hud);
    w.enemyCondition = BuildEnemyCondition(canvas, links, hud);
    w.regenInfo = BuildRegenInfo(canvas, links);
    w.bottomArea = BuildBottomArea(canvas, links);
    w.debugInfo = BuildDebugInfo(canvas);
    if (engine::RectTransform* board = w.boardRect.Get()) {
        // The frame is a child of the board, so it follows the board when the scene moves it. The
        // tween works in the frame's local space, which keeps the shake valid after such a move.
        engine::GameObject* frame = Rect("PlayerGrid", board->gameObject());
        auto* grid = AddGrid<PuxmGamePlayerGrid>(*frame, 12.0f);
        grid->rtPlayerGrid = frame->GetComponent<engine::RectTransform>();
        w.playerGrid = grid;
        w.rainbowCreationEffect = Rect("RainbowCreationEffect", board->gameObject(), {}, false);
    }
    if (PuxmGameBoardMiniMap* miniMap = links.miniMap) {
        // Here the grid goes on an object the mini-map already has, with half my board's
        // amplitude, 6 against 12.
        if (engine::GameObject* grid = miniMap->enemyGrid.Get()) w.enemyGrid = AddGrid<PuxmGameBaseGrid>(*grid, 6.0f);
        engine::Ref<PuxmGameEnemyCondition> marker = w.enemyCondition;
        // The report goes straight to the marker and does not pass through VersusSceneHud. It
        // holds a Ref, so a report that comes after the marker is gone does nothing.
        SetMiniMapLowestLineReport(*miniMap, [marker](int line) {
            if (PuxmGameEnemyCondition* m = marker.Get()) m->SetCondition(line);
        });
    }
    // Only fills a gap: an effect point that the launcher already has is kept.
    if (PuxmGameLauncher* launcher = links.launcher; launcher && !launcher->launcherEffectPos.Get())
        launcher->launcherEffectPos = &Rect("LauncherEffectPos", launcher->gameObject(), {0.0f, 40.0f})->transform();

    auto* holder = SceneChild("VersusHud", canvas)->AddComponent<VersusHudHolder>();
    // Each door takes its own copy of w, so this must stay after the last assignment to it. A
    // widget set later would reach neither door.
    holder->hud = std::make_unique<VersusSceneHud>(w);
    // This door's constructor also takes the mini-map out of its copy, which is another reason for
    // links.miniMap to be stored in w first.
    holder->skillWidgets = std::make_unique<VersusSkillWidgets>(w);
    out.hud = holder->hud.get();
    out.skillWidgets = holder->skillWidgets.get();
    return out;
}

}  // namespace tavor
