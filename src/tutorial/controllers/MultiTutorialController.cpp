/*
 * Plays a scripted versus match by feeding the game field the signals a server would send.
 * LoadTutorialScenarios queues all steps up front, and their callbacks run later in queue order,
 * so values read while queuing are fixed then and values read inside a callback are current. The
 * signal helpers build their messages inside the steps and leave them out once onSkip is set,
 * while the caller's own callbacks still run. Init has to come first: it supplies the field, the
 * skill button and the master data that the script uses.
 */
#include "tutorial/controllers/MultiTutorialController.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "Multi.pb.h"
#include "app/master/GlobalMaster.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/Global.h"
#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "rules/logic/PuxGameLogic.h"
#include "versus/game/board/PuxmGameBoardMiniMap.h"
#include "versus/game/field/PuxmGameField.h"
#include "versus/game/hud/PuxmGameBottomArea.h"
#include "versus/game/hud/PuxmGameEnemyCondition.h"

namespace tavor {

namespace {

constexpr int kPlayer = static_cast<int>(MULTI_PLAYER_TYPE::PLAYER);
constexpr int kEnemy = static_cast<int>(MULTI_PLAYER_TYPE::ENEMY);

// One scripted board cell with a single hit point. The position is part of the message, so the
// caller decides where it lands.
proto::BlockInfo Cell(proto::BlockType type, proto::ColorType color, Point at) {
    proto::BlockInfo cell;
    cell.set_blocktype(type);
    cell.set_colortype1(color);
    cell.set_hp(1);
    cell.set_posx(at.x);
    cell.set_posy(at.y);
    return cell;
}

}  // namespace

// ---- Effects ----

engine::GameObject* MultiTutorialController::MultiEffectOf(MultiEffect which) {
    // The copy is made on first use and kept under this controller. A copy that has since been
    // destroyed reads as empty and is made again; a slot without a template gives null.
    const auto i = static_cast<std::size_t>(which);
    if (_multiEffects[i]) return _multiEffects[i].Get();
    if (!multiEffectTemplates[i]) return nullptr;
    _multiEffects[i] = engine::Instantiate(*multiEffectTemplates[i], &transform());
    return _multiEffects[i].Get();
}

void MultiTutorialController::ClearEffect() {
    GameLogicTutorialController::ClearEffect();
    // Copies are only hidden here, so the next request for an effect reuses the same object;
    // OnDestroy is where they are destroyed.
    for (engine::Ref<engine::GameObject>& copy : _multiEffects) {
        if (copy) copy->SetActive(false);
    }
}

void MultiTutorialController::OnDestroy() {
    GameLogicTutorialController::OnDestroy();
    for (engine::Ref<engine::GameObject>& copy : _multiEffects) {
        if (copy) engine::Destroy(copy.Get());
        copy = {};
    }
}

void MultiTutorialController::ShowAttackPower() {
    engine::GameObject* effect = AttackPowerEffect();
    if (!effect) return;
    engine::Image* icon = nullptr;
    for (engine::Image* image : effect->GetComponentsInChildren<engine::Image>(true)) {
        // There is no break, so with several images named Icon the last one found is used.
        if (image->gameObject().name() == "Icon") icon = image;
    }
    const UserData* me = User(kPlayer);
    if (icon && me && !attackPowerSprites.empty()) {
        const std::int32_t lines = me->characterInfo[0].attLine.Value();
        // The line count is turned into an index and held inside the list. With five sprites, 3
        // lines give index 2, 0 lines give 0 and 9 lines give 4. The check for an empty list above
        // is needed because size() - 1 would wrap around.
        const std::size_t i = std::min(static_cast<std::size_t>(std::max(lines - 1, 0)), attackPowerSprites.size() - 1);
        icon->sprite = attackPowerSprites[i];
    }
    SetActive(true, effect);
}

// ---- Life ----

void MultiTutorialController::Init(engine::GameObject* handler) {
    GameLogicTutorialController::Init(handler);
    _gameField = handler ? handler->GetComponent<PuxmGameField>() : nullptr;
    ContentType = TutorialContentType::MultiGameTutorial;
    const PuxmGameBottomArea* bottom = engine::FindObjectOfType<PuxmGameBottomArea>();
    const PuxmGameCharacterSkill* skill = bottom ? bottom->mainGameSkill.Get() : nullptr;
    // The basic-rule script reads this reference while it queues its steps, so it must be set
    // before loading. Without a bottom area or a skill it is emptied, which also drops a button
    // from an earlier Init.
    skillButton = skill ? skill->btnSkill : engine::Ref<engine::Button>{};
    // Master data that was set beforehand is kept; the global root is only the fallback.
    if (!master) {
        if (const Global* root = Global::GetInstance()) master = &root->Master();
    }
}

const UserData* MultiTutorialController::User(int side) const { return MutableUser(side); }

UserData* MultiTutorialController::MutableUser(int side) const {
    GlobalPlayInfo* play = _gameField ? _gameField->PlayInfo() : nullptr;
    // No field, no play session or a side outside the user array gives null, so callers check the
    // result before they read figures from it.
    if (!play || side < 0 || side >= GlobalPlayInfo::UserCount) return nullptr;
    return &play->User[static_cast<std::size_t>(side)];
}

// ---- Signal steps ----

int MultiTutorialController::OnBreakBlockSig(int side, proto::BlockType blockType, std::vector<Point> cells,
                                             std::int32_t attackGauge, std::int32_t skillGauge,
                                             std::int32_t remainingVirusCount, float delay,
                                             std::function<void()> beforeEvent, std::function<void()> afterEvent) {
    // The start callback fills this and the end callback delivers it, so the field gets the signal
    // only when the delay is over. It is shared because the two callbacks are separate closures.
    auto msg = std::make_shared<std::optional<proto::MultiGameBreakBlockSigS>>();
    return TutorialBase::WaitFor(
        delay,
        [this, msg, side, blockType, cells = std::move(cells), attackGauge, skillGauge, remainingVirusCount,
         before = std::move(beforeEvent)] {
            // Emptied on each start, so a run that is skipped cannot deliver the message of an
            // earlier one.
            msg->reset();
            if (!onSkip) {
                proto::MultiGameBreakBlockSigS sig;
                const UserData* user = User(side);
                sig.set_userno(user ? user->userNo.Value() : 0);
                proto::BreakBlockBroadcastInfo* gauges = sig.mutable_broadcastinfo();
                gauges->set_attackgauge(attackGauge);
                gauges->set_skillgauge(skillGauge);
                gauges->set_remainingcurrentviruscount(remainingVirusCount);
                // An empty cell list is allowed: the signal then carries just the gauges and the
                // virus count.
                for (const Point cell : cells) *sig.add_blocklist() = Cell(blockType, proto::COLOR_TYPE_RED, cell);
                *msg = std::move(sig);
            }
            if (before) before();
        },
        [this, msg, after = std::move(afterEvent)] {
            if (after) after();
            // onSkip is tested again because the skip may have come during the delay. afterEvent
            // has already run by now, ahead of the field's update.
            if (onSkip || !msg->has_value()) return;
            if (PuxmGameField* field = _gameField.Get()) field->OnBreakBlockSig_FromServer(**msg);
        });
}

// Sends the attack of the other side on target. The field gets the new-line signal at the start of
// the step; for an attack on the enemy, a second step updates the enemy's mini board a second
// later. Under defense no lines are made, but the signal still goes out, with an empty list.
int MultiTutorialController::OnAttack(int target, bool defense, float delay, std::function<void()> beforeEvent,
                                      std::function<void()> afterEvent) {
    struct Lines {
        proto::MultiGameBroadCastSigS broadcast;
        std::int32_t moveLine = 0;
    };
    auto lines = std::make_shared<std::optional<Lines>>();
    const int attacker = target == kPlayer ? kEnemy : kPlayer;
    const int first = TutorialBase::WaitFor(
        delay,
        [this, lines, target, attacker, defense, before = std::move(beforeEvent)] {
            lines->reset();
            if (!onSkip) {
                const UserData* receiver = User(target);
                UserData* from = MutableUser(attacker);
                proto::MultiGameNewLineSigS newLines;
                newLines.set_userno(receiver ? receiver->userNo.Value() : 0);
                newLines.set_skillsig(true);
                Lines made;
                made.broadcast.set_userno(newLines.userno());
                PuxGameLogic* logic = Logic();
                const MapInfo* map = logic ? logic->MapData().get() : nullptr;
                if (!defense && from && map) {
                    const std::int32_t count = from->characterInfo[0].attLine.Value();
                    // One full row for each of the attacker's attack lines, counted down from the
                    // highest row index. With width 7, height 16 and 2 lines this makes 14 cells,
                    // in rows 15 and 14, and moveLine ends at 2.
                    for (std::int32_t i = 0; i < count; ++i) {
                        for (std::int32_t c = 0; c < map->width; ++c) {
                            // The random colour is drawn once and the same cell goes into both
                            // messages, so the field and the mini board show the same colours.
                            const proto::BlockInfo cell =
                                Cell(proto::BLOCK_TYPE_VIRUS, logic->GetRandomColor(), Point(c, map->height - 1 - i));
                            *newLines.add_newlines() = cell;
                            *made.broadcast.add_blocklist() = cell;
                        }
                        ++made.moveLine;
                    }
                }
                if (from) from->attackPoint.SetValue(from->maxAttackPoint.Value() + 1);
                *lines = std::move(made);
                if (PuxmGameField* field = _gameField.Get()) field->OnNewLineSig_FromServer(newLines);
            }
            if (before) before();
        },
        std::move(afterEvent));
    // The lines are kept from the first step for this one. The mini board is shifted by moveLine
    // before the broadcast brings the cells for those rows; in the other order the shift would
    // come after the new cells.
    if (target == kEnemy) {
        TutorialBase::WaitFor(1.0f, nullptr, [this, lines] {
            if (onSkip || !lines->has_value()) return;
            PuxmGameField* field = _gameField.Get();
            if (!field) return;
            if (PuxmGameBoardMiniMap* mini = field->enemyGameBoard.Get()) mini->MoveDownBlocks((*lines)->moveLine);
            field->OnMultiGameBroadCastSig_FromServer((*lines)->broadcast);
        });
    }
    // The value of the attack step is returned, not that of the mini board step queued after it.
    return first;
}

// Unlike a break signal, this one reaches the field at the start of the step, before the delay has
// passed.
int MultiTutorialController::OnSkillActiveSig(int side, float delay, std::function<void()> beforeEvent,
                                              std::function<void()> afterEvent) {
    return TutorialBase::WaitFor(
        delay,
        [this, side, before = std::move(beforeEvent)] {
            if (!onSkip) {
                proto::SkillActiveSigS sig;
                sig.set_characterslot(0);
                const UserData* user = User(side);
                sig.set_userno(user ? user->userNo.Value() : 0);
                // The player's main character's row, for either side.
                const UserData* me = User(kPlayer);
                if (me && master) {
                    const CharacterInfo& main = me->characterInfo[0];
                    // If there is no player, master data or matching row, the signal is still
                    // sent, without skill data.
                    if (const auto* row = master->GetSkillData(proto::GAME_MODE_MULTI, main.characterCode.Value(),
                                                               main.rank.Value())) {
                        *sig.add_skillbasedata() = *row;
                    }
                }
                if (PuxmGameField* field = _gameField.Get()) field->OnSkillActiveSig_FromServer(sig);
            }
            if (before) before();
        },
        std::move(afterEvent));
}

// ---- Scenarios ----

void MultiTutorialController::LoadTutorialScenarios(TutorialInfo& info) {
    // The type is tested before the event id, so an image-tip entry gets its popup even when it
    // carries the script's id.
    if (info.baseData.tutorialtype() == proto::TUTORIAL_TYPE_POPUP_IMAGE) {
        WaitForTutorialTip(info, openTutorialTip);
        return;
    }
    if (info.baseData.eventid() == kAutoMultiPlay2) {
        TutorialBasicRule(info);
        return;
    }
    TutorialBase::WaitFor(0, [this] { SetDimmed(true); });
    int next = 0;
    while (ShowSpeechBubbleGuide(info, next, nullptr, nullptr) >= 0) {
    }
    TutorialBase::WaitFor(0, [this] { SetDimmed(false); });
}

int MultiTutorialController::Step(std::function<void()> before) {
    return AddScenarioData(0, std::move(before), nullptr, nullptr);
}

// Queues the asked-for parts of one pill move and returns the first step's index, or -1 when
// nothing was asked for. Splitting a move lets other signals fall in between: Pill(true, {},
// nullopt) spawns a pill, and a later Pill(false, {r90}, Point(2, 5)) turns and drags that same
// pill.
int MultiTutorialController::Pill(bool spawn, std::vector<proto::RotationType> rotations, std::optional<Point> dest) {
    int first = -1;
    auto keep = [&first](int idx) {
        if (first < 0) first = idx;
    };
    if (spawn) keep(SpawnPill());
    if (!rotations.empty()) keep(RotatePill(std::move(rotations), 0, true));
    if (dest) {
        keep(DragPillTo({*dest}, 0, 2, true, true, true, 0));
        UpdateCellArea(0.1f);
    }
    return first;
}

void MultiTutorialController::TutorialBasicRule(TutorialInfo& info) {
    using R = proto::RotationType;
    constexpr proto::BlockType kVirus = proto::BLOCK_TYPE_VIRUS;
    const R r90 = R::ROTATION_TYPE_90;
    const R r0 = R::ROTATION_TYPE_0;
    // The gauges are read as the steps are built: the match's figures are in
    // the play session before the scene loads.
    const UserData* me = User(kPlayer);
    const UserData* them = User(kEnemy);
    const std::int32_t myAp = me ? me->maxAttackPoint.Value() : 0;
    const std::int32_t theirAp = them ? them->maxAttackPoint.Value() : 0;
    const std::int32_t mySp = me ? static_cast<std::int32_t>(me->characterInfo[0].maxSp.Value()) : 0;
    // Multiplies before dividing, so little is lost to rounding: with a maximum of 45, sp(2) is 9,
    // where dividing first would give 8. sp(10) is the full gauge.
    auto sp = [mySp](std::int32_t tenths) { return mySp * tenths / 10; };
    // Takes the effect's getter rather than the effect, so the object is looked up or made when
    // the step runs, not while the script is queued.
    auto show = [this](engine::GameObject* (MultiTutorialController::*effect)(), bool on) {
        return [this, effect, on] { SetActive(on, (this->*effect)()); };
    };
    auto backdrop = [this](bool on) {
        return [this, on] {
            if (autoPlayingBG) autoPlayingBG->SetActive(on);
        };
    };
    int next = 0;
    // Captures info and next by reference, so it may only be called while this function runs and
    // must not be stored in a step. The callbacks given to it are stored, and so have to capture
    // by value. The order of the calls decides which line is shown.
    auto speech = [this, &info, &next](std::function<void()> before = {}, std::function<void()> after = {}) {
        return ShowSpeechBubbleGuide(info, next, std::move(before), std::move(after));
    };

    TutorialBase::WaitFor(0.5f, [this] {
        if (PuxmGameField* field = _gameField.Get()) field->OnGameStart();
    });
    // The logic is enabled with its event flags off before the first line, and the blocker covers
    // just this short step.
    TutorialBase::WaitFor(
        0.1f,
        [this] {
            SetBlocker(true);
            SetGameLogicEnableFlags(true);
            SetGameLogicEventFlags(false);
        },
        [this] { SetBlocker(false); });
    BeginScenario(true);
    speech();
    speech();
    TutorialBase::WaitFor(2.0f, show(&MultiTutorialController::FinishLineEffect, true),
                          show(&MultiTutorialController::FinishLineEffect, false));
    speech();
    TutorialBase::WaitFor(2.0f, show(&MultiTutorialController::AttackGuageEffect, true),
                          show(&MultiTutorialController::AttackGuageEffect, false));
    // The backdrop is up while the script moves the pills and goes down again before the next line
    // is shown.
    Step(backdrop(true));
    Pill(true, {r90}, Point(4, 5));
    OnBreakBlockSig(kPlayer, kVirus, {}, myAp / 3, sp(2), 0, 0);
    // This pill is spawned alone, so the enemy's signal arrives while it is still waiting to be
    // turned and dragged.
    Pill(true, {}, std::nullopt);
    WaitFor(0.5f);
    OnBreakBlockSig(kEnemy, kVirus, {{0, 7}, {1, 7}, {2, 7}}, theirAp / 4, 0, 0, 0);
    Pill(false, {r90}, Point(2, 5));
    OnBreakBlockSig(kPlayer, kVirus, {}, myAp / 3, sp(4), 0, 0);
    Pill(true, {r90}, std::nullopt);
    OnBreakBlockSig(kEnemy, kVirus, {{4, 7}, {5, 7}, {6, 7}}, theirAp / 4, 0, 0, 0);
    Pill(false, {}, Point(0, 5));
    OnBreakBlockSig(kPlayer, kVirus, {}, myAp / 3, sp(6), 0, 0);
    Step(backdrop(false));
    speech(show(&MultiTutorialController::AttackGuageEffect, true),
           show(&MultiTutorialController::AttackGuageEffect, false));
    // The attack gauge is set to its maximum just before the attack; the skill gauge stays at the
    // six tenths reached above.
    OnBreakBlockSig(kPlayer, kVirus, {}, myAp, sp(6), 0, 0);
    OnAttack(kEnemy, false, 0);
    speech();
    speech([this] { ShowAttackPower(); }, show(&MultiTutorialController::AttackPowerEffect, false));
    speech();
    speech();
    speech(show(&MultiTutorialController::MiniMapEffect, true), show(&MultiTutorialController::MiniMapEffect, false));
    speech(
        [this] {
            // The panel's position is read when the line is shown. Without a panel the origin is
            // used, so the effect stands at the bare offset.
            const PuxmGameEnemyCondition* panel = engine::FindObjectOfType<PuxmGameEnemyCondition>();
            const engine::Vector3 at = panel ? panel->transform().position() : engine::Vector3{};
            SetActive(true, OpponentLineEffect(),
                      engine::Vector3{at.x + kOpponentLineOffset.x, at.y + kOpponentLineOffset.y,
                                      at.z + kOpponentLineOffset.z});
        },
        show(&MultiTutorialController::OpponentLineEffect, false));
    speech();
    OnBreakBlockSig(kEnemy, kVirus, {{0, 7}, {0, 8}, {0, 9}, {0, 10}, {0, 11}, {2, 7}, {0, 6}, {2, 6}, {3, 6}},
                    theirAp / 4, 0, 0, 0);
    OnBreakBlockSig(kEnemy, kVirus, {{3, 6}, {4, 6}, {4, 7}, {4, 8}, {4, 9}}, theirAp / 4, 0, 0, 1.5f);
    speech();
    // A defended attack on the player: it brings no lines and queues no mini board step, so the
    // fixed wait after it gives the scene its time.
    OnAttack(kPlayer, true, 0);
    WaitFor(2.2f);
    speech();
    speech();
    speech();
    Step(backdrop(true));
    Pill(true, {r90}, Point(6, 5));
    OnBreakBlockSig(kPlayer, kVirus, {}, theirAp / 3, sp(8), 0, 0);
    Pill(true, {}, std::nullopt);
    WaitFor(0.5f);
    Pill(false, {r0}, Point(2, 7));
    // The skill gauge, raised by two tenths at a time, reaches its maximum here, ahead of the step
    // that waits for the skill button.
    OnBreakBlockSig(kPlayer, kVirus, {}, theirAp / 3, sp(10), 0, 0);
    Pill(true, {}, std::nullopt);
    Step([this] {
        if (autoPlayingBG) autoPlayingBG->SetActive(false);
        if (fastToggle) fastToggle->SetIsOn(false);
    });
    speech();
    // The button is taken now, while queuing, not when the step starts. Both sets of logic flags
    // are off from the start of this wait, and the skill itself comes from the scripted signal in
    // the next step.
    WaitButtonToClick(
        skillButton.Get(), 0, kButtonWaitTime,
        [this] {
            SetGameLogicEnableFlags(false);
            SetGameLogicEventFlags(false);
        },
        nullptr, true);
    OnSkillActiveSig(kPlayer, 0);
    WaitFor(2.0f);
    speech();
    speech();
    // Both ids are reported in one call, as the last step before the scenario closes, so a run
    // that ends earlier does not get here.
    Step([this] { CompleteTutorialReq(std::vector<std::int32_t>{kAutoMultiPlay, kAutoMultiPlay2}); });
    EndScenario(true);
}

}  // namespace tavor
