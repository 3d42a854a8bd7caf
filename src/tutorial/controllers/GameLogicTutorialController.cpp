/*
 * Plays scripted moves on the real board. The step builders only queue work; when a step runs, its
 * begin opens the logic switches it needs, its wait drives the pill through the same click and
 * drag handlers a player's finger would use or watches the board, and its end closes switches
 * again. The switches are shared and outlast a step, so the order of steps matters: each one
 * starts from what the previous one left. BeginTutorial first lets the board drain, and
 * EndTutorial turns the logic back on and resets the time scale.
 */
#include "GameLogicTutorialController.h"

#include <algorithm>
#include <memory>

#include "board/field/PuxGameField.h"
#include "board/game/PuxGameBoard.h"
#include "board/pieces/PuxGameBaseObj.h"
#include "board/pieces/PuxGameCellArea.h"
#include "engine/Engine.h"
#include "engine/Transform.h"
#include "rules/logic/PuxGameLogic.h"
#include "rules/model/PuxGameBlock.h"

namespace tavor {

namespace {

double Now() { return engine::Engine::Instance().time().time(); }
float FrameTime() { return static_cast<float>(engine::Engine::Instance().time().deltaTime()); }
void SetTimeScale(double scale) { engine::Engine::Instance().time().SetTimeScale(scale); }

// False without a field or play info, so the draining loop in BeginTutorial also ends when there
// is no game to wait for.
bool IsPlaying(const PuxGameField* field) {
    const GlobalPlayInfo* play = field ? field->PlayInfo() : nullptr;
    return play && play->gameState.Value() == GameState::Play;
}

}  // namespace

// ---- Life ----

void GameLogicTutorialController::Awake() {
    // Dropping old subscriptions first keeps a repeated Awake from handling one click twice.
    _subscriptions.items.clear();
    if (skipButton) {
        // A click only raises the flag; the steps and their callbacks look at onSkip when they
        // run.
        _subscriptions.items.push_back(skipButton->onClick.Subscribe([this](engine::Unit) { onSkip = true; }));
    }
    if (fastToggle) {
        _subscriptions.items.push_back(fastToggle->onValueChanged.Subscribe([this](bool on) { OnFastToggle(on); }));
    }
}

void GameLogicTutorialController::OnDestroy() {
    TutorialBase::OnDestroy();
    _subscriptions.items.clear();
    // The time scale belongs to the whole engine. If the controller went away with the fast toggle
    // on, everything after it would keep running fast.
    SetTimeScale(1.0);
    for (engine::Ref<engine::GameObject>& copy : _effects) {
        if (copy) engine::Destroy(copy.Get());
        copy = {};
    }
}

void GameLogicTutorialController::Update() {
    // A negative time means no hide is pending. A mark set at 10 s for 2 s is hidden by the first
    // update at about 12 s; the small tolerance keeps rounding from costing another frame.
    if (_markHideAt >= 0 && Now() + engine::kTimeEpsilon >= _markHideAt) {
        _markHideAt = -1;
        // Read from the array and not through the accessor, which would create the effect just to
        // hide it.
        if (engine::GameObject* mark = _effects[static_cast<std::size_t>(GuideEffect::GuidePos)].Get()) {
            mark->SetActive(false);
        }
    }
}

void GameLogicTutorialController::OnFastToggle(bool on) {
    if (fastToggleGraphic) {
        // The graphic is the picture of the off state, so it is fully transparent while the toggle
        // is on.
        engine::Color c{1, 1, 1, on ? 0.0f : 1.0f};
        fastToggleGraphic->color = c;
    }
    SetTimeScale(on ? kFastTimeScale : 1.0);
}

engine::GameObject* GameLogicTutorialController::Effect(GuideEffect which) {
    const auto i = static_cast<std::size_t>(which);
    // One copy per effect, made on first use. An effect without a template gives null on each
    // call.
    if (_effects[i]) return _effects[i].Get();
    if (!effectTemplates[i]) return nullptr;
    engine::GameObject* copy = engine::Instantiate(*effectTemplates[i], &transform());
    if (!copy) return nullptr;
    copy->transform().SetAsFirstSibling();
    _effects[i] = copy;
    return copy;
}

void GameLogicTutorialController::Init(engine::GameObject* handler) {
    TutorialBase::Init(handler);
    // Without a field, Board() and Logic() return null, and the switch helpers then do nothing.
    gameField = handler ? handler->GetComponent<PuxGameField>() : nullptr;
}

PuxGameBoard* GameLogicTutorialController::Board() const { return gameField ? gameField->GameBoard() : nullptr; }

PuxGameLogic* GameLogicTutorialController::Logic() const {
    PuxGameBoard* board = Board();
    return board ? &board->gameLogic : nullptr;
}

PuxGameBaseObj* GameLogicTutorialController::DrivenPill() const {
    PuxGameBoard* board = Board();
    if (!board) return nullptr;
    // The pill waiting at the spawn place comes first. Once it has left there, the last spawned
    // one is used for as long as it is in use, so a later drag, turn or wait still finds the same
    // pill. A non-null result has a Block(), which the callers dereference without a test.
    if (PuxGameBaseObj* spawn = board->SpawnBlockObj(); spawn && spawn->Block()) return spawn;
    PuxGameBaseObj* last = board->LastSpawnedBlockObj();
    return last && last->IsUsing() && last->Block() ? last : nullptr;
}

// ---- Begin and end ----

engine::Task GameLogicTutorialController::BeginTutorial(TutorialInfo& tutorialInfo) {
    // A held piece is let go where it is, as if the finger had lifted.
    if (PuxGameBoard* board = Board(); board && board->cellArea) {
        if (PuxGameBaseObj* held = board->cellArea->GetDragObj()) {
            board->cellArea->OnEndDrag(held->GetScreenPosByBorderPos(held->Block() ? held->Block()->Position() : Point{}));
            // One frame passes so that the released piece can reach the board before the pending
            // results are looked at.
            co_await engine::NextFrame();
        }
    }
    // The first step waits for the board to drain what it still holds.
    while (IsPlaying(gameField.Get()) && Logic() && !Logic()->UpdateResult().resultList.empty()) {
        co_await engine::NextFrame();
    }
    auto base = TutorialBase::BeginTutorial(tutorialInfo);
    co_await base;
}

engine::Task GameLogicTutorialController::EndTutorial(TutorialInfo& tutorialInfo) {
    // Done whatever the steps left behind, so a scenario closed with EndScenario(false) still gets
    // its logic back here.
    SetGameLogicEnableFlags(true);
    auto base = TutorialBase::EndTutorial(tutorialInfo);
    co_await base;
    SetTimeScale(1.0);
}

void GameLogicTutorialController::ClearEffect() {
    TutorialBase::ClearEffect();
    for (engine::Ref<engine::GameObject>& copy : _effects) {
        if (copy) copy->SetActive(false);
    }
    // Cancels the pending hide along with the mark; a stale time could otherwise cut short a mark
    // shown later.
    _markHideAt = -1;
    if (fastToggle) fastToggle->SetIsOn(false);
}

void GameLogicTutorialController::ShowEffectByNeedConditionType(proto::TutorialNeedActionConditionType needCondition) {
    TutorialManager* manager = TutorialManager::Inst();
    if (!manager) return;
    // The condition's number is also the index into the manager's tables of cells and points.
    const auto slot = static_cast<std::size_t>(needCondition);
    switch (needCondition) {
        // For these three conditions the manager holds a board cell, which the board has to turn
        // into a world position. The two cases below hold a point that is used as it is.
        case proto::TUTORIAL_NEED_ACTION_CONDITION_TYPE_DO_NOT_DRAG_ONE_PILL:
        case proto::TUTORIAL_NEED_ACTION_CONDITION_TYPE_SPAWN_ONE_PILL:
        case proto::TUTORIAL_NEED_ACTION_CONDITION_TYPE_SPAWN_MUSHROOM: {
            PuxGameBoard* board = Board();
            if (!board) return;
            const engine::Vector3 at = board->GetWorldSpacePosOfBlockByCellPos(manager->CellPointActionConditions()[slot]);
            SetActive(true, PillOnePosGuideEffect(), at);
            return;
        }
        case proto::TUTORIAL_NEED_ACTION_CONDITION_TYPE_MAX_SKILL_GAUGE:
            SetActive(true, SkillButtonEffect(), manager->PointActionConditions()[slot]);
            return;
        case proto::TUTORIAL_NEED_ACTION_CONDITION_TYPE_SPAWN_RAINBOW_PILL:
            SetActive(true, PillOnePosGuideEffect(), manager->PointActionConditions()[slot]);
            return;
        default:
            return;
    }
}

// ---- The gate ----

void GameLogicTutorialController::SetGameLogicEnableFlags(bool on) {
    // With no board there are no switches, and the call does nothing.
    if (PuxGameLogic* logic = Logic()) SetBoardEnableSwitches(*logic, on);
}

void GameLogicTutorialController::SetGameLogicEventFlags(bool on) {
    if (PuxGameLogic* logic = Logic()) logic->OnLaunchPill = on;
}

// Covers both the enable switches and the OnLaunchPill flag. Steps call it first and then open
// what they need; called afterwards, it would undo them.
void GameLogicTutorialController::AllSwitchesOff() {
    SetGameLogicEnableFlags(false);
    SetGameLogicEventFlags(false);
}

void GameLogicTutorialController::SetActiveGuidePosEffect(Point from, Point to, float time, float scaleX,
                                                          float scaleY) {
    PuxGameBoard* board = Board();
    if (!board) return;
    using POS = PuxGameBoardPieces::POS_TYPE;
    // The rectangle is worked out from the positions of the two end cells, so from and to are the
    // ends of the run to be marked.
    const CellRunMark mark =
        MarkOverCells(from, to, board->GetScreenPosByBorderPos(POS::BLOCK, from),
                      board->GetScreenPosByBorderPos(POS::BLOCK, to), scaleX, scaleY, PuxGameBoardPieces::BLOCK_SIZE);
    _lastMark = mark;
    SetActive(true, GuidePosEffect(), engine::Vector3{mark.centre.x, mark.centre.y, 0}, mark.size);
    // There is one mark and one hide time, so a new mark moves the old one and restarts its time.
    // Update does the hiding.
    _markHideAt = Now() + time;
}

// ---- Step builders ----

int GameLogicTutorialController::BeginScenario(bool clearData) {
    return AddScenarioData(
        0,
        [this, clearData] {
            clearSettings = clearData;
            AllSwitchesOff();
            // The player cannot use the skill while the script runs; EndScenario makes the button
            // usable again.
            if (skillButton) {
                skillButton->interactable = false;
                if (skipButton) skipButton->gameObject().SetActive(true);
            }
            SetDimmed(false);
        },
        nullptr, [](bool& success) { return success = true; }, nullptr);
}

int GameLogicTutorialController::EndScenario(bool logicEnable) {
    return AddScenarioData(
        0, [this] { clearSettings = true; },
        [this, logicEnable] {
            // With true, play goes on as soon as the scenario ends. With false the board stays
            // still until EndTutorial turns the switches on. OnLaunchPill ends up off in both
            // cases.
            SetGameLogicEnableFlags(logicEnable);
            SetGameLogicEventFlags(false);
            if (skillButton) skillButton->interactable = true;
            SetDimmed(false);
        },
        [](bool& success) { return success = true; }, nullptr);
}

int GameLogicTutorialController::WaitFor(float time) {
    return TutorialBase::WaitFor(
        time,
        [this] {
            // The switches are saved when the wait begins, not when it is queued, so they are the
            // ones the previous step left. Everything stands still during the wait and the same
            // set is applied again after it.
            if (PuxGameLogic* logic = Logic()) _kept = BoardEnableSwitches::Of(*logic);
            AllSwitchesOff();
        },
        [this] {
            if (PuxGameLogic* logic = Logic()) _kept.ApplyTo(*logic);
        });
}

int GameLogicTutorialController::UpdateCellArea(float delay) {
    // Held by pointer because the begin and the wait are separate lambdas that must share one
    // counter.
    auto frames = std::make_shared<int>(0);
    return AddScenarioData(
        delay,
        [this, frames] {
            AllSwitchesOff();
            if (PuxGameLogic* logic = Logic()) {
                // With these three on, the logic can take in the dropped pill and settle the
                // cells. Afterwards only the fixed update stays on.
                logic->EnableOnLogicFixedUpdate = true;
                logic->EnableBlockDrop = true;
                logic->EnableAddCellData = true;
            }
            *frames = 0;
        },
        [this] {
            AllSwitchesOff();
            if (PuxGameLogic* logic = Logic()) logic->EnableOnLogicFixedUpdate = true;
        },
        [frames](bool& success) {
            success = true;
            // The checks count 1, 2, 3, and the third one ends the step, so the logic gets a few
            // frames to act on the open switches.
            return ++*frames >= 3;
        },
        nullptr);
}

int GameLogicTutorialController::SpawnPill() {
    return AddScenarioData(
        0,
        [this] {
            AllSwitchesOff();
            if (PuxGameLogic* logic = Logic()) {
                logic->EnableOnSpwanPill = true;
                logic->EnableOnLogicFixedUpdate = true;
                logic->EnableBlockDrop = true;
            }
        },
        [this] {
            // Closed once the new pill is there, so that the logic does not bring another. The
            // fixed update and the block drop stay on for the next step.
            if (PuxGameLogic* logic = Logic()) logic->EnableOnSpwanPill = false;
        },
        [this](bool& success) {
            PuxGameBoard* board = Board();
            success = true;
            // The object alone is not enough: later steps read its Block(), so the wait lasts
            // until that is present as well.
            return board && board->SpawnBlockObj() && board->SpawnBlockObj()->Block();
        },
        nullptr);
}

int GameLogicTutorialController::RotatePill(std::vector<proto::RotationType> rotations, float delay, bool handImage) {
    auto state = std::make_shared<TapState>();
    // The size before the step is added is the step's own index. The last callback returns to it
    // after a failed try, so the step runs again.
    const int index = static_cast<int>(scenarios.size());
    return AddScenarioData(
        delay,
        [this, state] {
            AllSwitchesOff();
            state->timer = 0;
            state->tapDelay = 0;
        },
        [this] { SetActive(false, ClickHandEffect.Get()); },
        [this, state, rotations, handImage](bool& success) {
            success = false;
            PuxGameBaseObj* pill = DrivenPill();
            if (!pill) return true;
            // The hand appears on the first check of a try, and the tap comes only after
            // kTapHandDelay, leaving time to see it. Without the hand the delay stays 0 and the
            // tap happens at once.
            if (handImage && ClickHandEffect && !ClickHandEffect->activeSelf()) {
                SetActive(true, ClickHandEffect.Get(), pill->transform().position());
                state->tapDelay = kTapHandDelay;
            }
            state->timer += FrameTime();
            if (state->timer < state->tapDelay) return false;
            // One tap per try. If the resulting rotation is not among those wanted, success stays
            // false and the step starts over, so a pill that needs two turns takes two passes.
            pill->OnClick(pill->GetScreenPosByBorderPos(pill->Block()->Position()));
            const proto::RotationType now = pill->Block()->blockData.rotType;
            success = std::find(rotations.begin(), rotations.end(), now) != rotations.end();
            return true;
        },
        [this, index] {
            SetActive(false, ClickHandEffect.Get());
            SetCurScenarioIdx(index);
        });
}

// Runs once per check and moves through three phases kept in DragState: pick up the pill, stride
// towards the cells one after another, then hold for endDelayTime. The result says whether the
// step is finished, and success whether it went as planned; a missing pill or an empty cell list
// finishes it without success.
bool GameLogicTutorialController::DragCheck(DragState& s, const std::vector<Point>& cells, float speed,
                                            bool handImage, bool enableAddCellData, float endDelayTime,
                                            bool& success) {
    success = false;
    PuxGameBaseObj* pill = DrivenPill();
    if (!pill || cells.empty()) return true;
    const float dt = FrameTime();
    s.timer += dt;
    if (s.arrived) {
        success = true;
        // The timer restarted at arrival, so with a delay of 0.5 s and frames of 0.1 s the fifth
        // check after it ends the step. The small addition absorbs rounding.
        return s.timer + 1e-6f >= endDelayTime;
    }
    const PuxGameBlock& block = *pill->Block();
    const auto pointOf = [&](engine::Vector2 v) { return pill->GetScreenPosByBorderPos(TruncatedBoardPoint(v)); };
    if (!s.dragging) {
        const Point p = block.Position();
        s.start = {static_cast<float>(p.x), static_cast<float>(p.y)};
        s.current = PillDragStride(s.start, PillDragTarget(cells[0], block), speed, dt);
        const engine::Vector3 world = pill->transform().position();
        const engine::Vector2 at{world.x, world.y};
        // The drag has to begin on the pill itself; the first stride follows in the same check.
        pill->OnBeginDrag(at, at);
        pill->OnDragEvent(pointOf(s.current));
        s.dragging = true;
        if (handImage) {
            // Attached to the pill, so the hand moves along with it. Further strides wait for
            // kDragHandDelay.
            AttachTo(PressHandEffect.Get(), &pill->gameObject(), engine::Vector3{}, 0);
            s.dragDelay = kDragHandDelay;
        }
        return false;
    }
    if (s.timer < s.dragDelay) return false;
    engine::Vector2 target = PillDragTarget(cells[s.target], block);
    s.current = PillDragStride(s.current, target, speed, dt);
    pill->OnDragEvent(pointOf(s.current));
    // Keeps the point between the leg's start and its target. After a long frame it could
    // otherwise lie so far past the target that the arrival test below fails.
    s.current = ClampBetween(s.current, s.start, target);
    // Destinations reached at once (a repeated cell) are passed in the same check.
    while ((target - s.current).magnitude() <= kArrivedDistance) {
        if (s.target + 1 < cells.size()) {
            ++s.target;
            // The next leg starts from where the block really is, not from the computed point, so
            // any lag of the block is made up instead of carried on.
            const Point p = block.Position();
            s.start = {static_cast<float>(p.x), static_cast<float>(p.y)};
            s.current = s.start;
            target = PillDragTarget(cells[s.target], block);
            continue;
        }
        if (enableAddCellData) pill->OnDragEnd(pill->GetScreenPosByBorderPos(TruncatedBoardPoint(target)));
        // Restarted so that the hold is measured from the arrival and not from the begin of the
        // step.
        s.timer = 0;
        s.arrived = true;
        success = true;
        // Without a delay the step ends in this same check; otherwise the arrived branch above
        // counts the time.
        return endDelayTime <= 0;
    }
    return false;
}

int GameLogicTutorialController::DragPillTo(std::vector<Point> destCells, float delay, float speed, bool handImage,
                                            bool enableAddCellData, bool enableOnLogicFixedUpdate,
                                            float endDelayTime) {
    auto state = std::make_shared<DragState>();
    return AddScenarioData(
        delay,
        [this, state, enableAddCellData, enableOnLogicFixedUpdate] {
            AllSwitchesOff();
            if (PuxGameLogic* logic = Logic()) {
                logic->EnableAddCellData = enableAddCellData;
                logic->EnableOnLogicFixedUpdate = enableOnLogicFixedUpdate;
                logic->EnableBlockDrop = true;
            }
            *state = DragState{};
        },
        [this, handImage] {
            if (handImage) SetActive(false, PressHandEffect.Get());
            // Closed after the drag so that later steps add cells only if they open it themselves.
            // The fixed update and the block drop keep the values set at the begin.
            if (PuxGameLogic* logic = Logic()) logic->EnableAddCellData = false;
            AllRemoveFocusing();
            StopGuideLineAnimation();
        },
        [this, state, destCells, speed, handImage, enableAddCellData, endDelayTime](bool& success) {
            return DragCheck(*state, destCells, speed, handImage, enableAddCellData, endDelayTime, success);
        },
        nullptr);
}

int GameLogicTutorialController::WaitPillToMove(Point destCell, bool enableBlockDrop) {
    return AddScenarioData(
        0,
        [this, enableBlockDrop] {
            if (PuxGameLogic* logic = Logic()) {
                // One argument sets both switches: a pill can only fall while the logic's fixed
                // update runs too.
                logic->EnableOnLogicFixedUpdate = enableBlockDrop;
                logic->EnableBlockDrop = enableBlockDrop;
            }
        },
        nullptr,
        [this, destCell](bool& success) {
            success = false;
            PuxGameBaseObj* pill = DrivenPill();
            if (!pill) return true;
            using MOVE = PuxGameBlockState::MOVE_TYPE;
            const MOVE move = pill->Block()->blockState.MoveType();
            // A pill still on its way is not judged. Once it has stopped or landed, the step ends,
            // and success tells whether it lies on destCell: waiting for {5, 5}, a pill resting at
            // {5, 4} ends it without success.
            if (move != MOVE::STOP && move != MOVE::LANDING) return false;
            success = pill->Block()->GetCurMainCell() == destCell;
            return true;
        },
        nullptr);
}

int GameLogicTutorialController::ShowSpeechBubbleGuide(const TutorialInfo& tutorialInfo, int& nextIdx, std::function<void()> before,
                                                       std::function<void()> after) {
    if (tutorialInfo.baseData.tutorialtype() == proto::TUTORIAL_TYPE_AUTO_PLAY) {
        // Written by the line's begin and read by its end, so both lambdas hold the same flag.
        auto wasOn = std::make_shared<bool>(false);
        // The lambda captures the caller's callback before the assignment replaces it, so it calls
        // that one and not itself. For the length of the line the fast toggle is off and hidden;
        // its former state returns before the caller's own end callback runs.
        before = [this, wasOn, before] {
            if (fastToggle) {
                *wasOn = fastToggle->isOn();
                fastToggle->SetIsOn(false);
                fastToggle->gameObject().SetActive(false);
            }
            if (before) before();
        };
        after = [this, wasOn, after] {
            if (fastToggle) {
                fastToggle->gameObject().SetActive(true);
                fastToggle->SetIsOn(*wasOn);
            }
            if (after) after();
        };
    }
    return TutorialBase::ShowSpeechBubbleGuide(tutorialInfo, nextIdx, std::move(before), std::move(after));
}

// ---- The default scenario ----

void GameLogicTutorialController::LoadTutorialScenarios(TutorialInfo& tutorialInfo) {
    LoadDefaultScenario(tutorialInfo);
}

void GameLogicTutorialController::LoadDefaultScenario(TutorialInfo& tutorialInfo) {
    const auto need = static_cast<proto::TutorialNeedActionConditionType>(tutorialInfo.baseData.needactioncondition());
    switch (tutorialInfo.baseData.tutorialtype()) {
        case proto::TUTORIAL_TYPE_AUTO_PLAY:
        case proto::TUTORIAL_TYPE_DEMO: {
            // BeginScenario and EndScenario frame the lines, so the logic stands still while they
            // are read and runs again afterwards.
            BeginScenario(true);
            int next = 0;
            // Each line brings the effect up at its begin and clears it at its end. The loop ends
            // when no line is left, so an entry without lines gets just the frame.
            while (ShowSpeechBubbleGuide(
                       tutorialInfo, next, [this, need] { ShowEffectByNeedConditionType(need); },
                       [this] { ClearEffect(); }) >= 0) {
            }
            EndScenario(true);
            return;
        }
        case proto::TUTORIAL_TYPE_POPUP_IMAGE: {
            BeginScenario(true);
            WaitForTutorialTip(tutorialInfo, openTutorialTip);
            EndScenario(true);
            return;
        }
        // Other tutorial types queue nothing.
        default:
            return;
    }
}

}  // namespace tavor
