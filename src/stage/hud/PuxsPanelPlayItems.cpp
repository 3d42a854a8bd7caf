// The panel's in-play buttons (pause and hint), the pause menu, the in-game
// item slots with their tutorial locks, the item value texts and
// `ApplyItem`, the effect of a start-time item on the board and the session.
#include <cmath>
#include <memory>
#include <sstream>

#include "Single.pb.h"
#include "assets/sound/SoundKeys.h"
#include "board/field/PuxGameField.h"
#include "board/game/PuxGameBoard.h"
#include "engine/Engine.h"
#include "rules/records/PuxUpdateBreak.h"
#include "rules/records/PuxUpdateChangeBlock.h"
#include "stage/hud/PuxsPanelPlay.h"

namespace tavor {

// ---- Buttons ----

void PuxsPanelPlay::SetButtonsInteractable(bool interactable) {
    if (auto* pause = btnPause.Get()) pause->interactable = interactable;
    if (auto* hint = hintButton.Get()) hint->interactable = interactable;
}

// Every state change first switches both buttons off, so they come back on only for Play with the
// mission open. Any other state leaves them off without needing a case of its own.
void PuxsPanelPlay::OnButtonGameState(GameState state) {
    SetButtonsInteractable(false);
    if (MissionOpen() && state == GameState::Play) SetButtonsInteractable(true);
}

// The end of a tutorial turns the buttons on only during Play. In another state they are left as
// they are, and OnButtonGameState enables them when Play arrives.
void PuxsPanelPlay::OnTutorialChanged(bool onTutorial) {
    if (onTutorial || !MissionOpen()) {
        SetButtonsInteractable(false);
        return;
    }
    if (State() == GameState::Play) SetButtonsInteractable(true);
}

bool PuxsPanelPlay::GetPauseInteractable() const {
    // A button that is gone reads as not interactable, so callers need no null check.
    const auto* pause = btnPause.Get();
    return pause && pause->interactable;
}

void PuxsPanelPlay::OnClickHint() {
    if (!MissionOpen()) return;
    if (S().tutorial) {
        S().tutorial->ResetClearValueOfTutorial(kTutorialImageHint, 0);
        S().tutorial->SetNeedConditionData(kActionClickIngameHintButton, true, 0);
    }
    PlaySound(SoundKeyText(SOUND_COMMON::Click_1));
}

// ---- Pause menu ----

void PuxsPanelPlay::ShowPauseMenu() {
    PlaySound(SoundKeyText(SOUND_COMMON::Click_1));
    if (!S().playInfo) return;
    // A running tutorial or an already cleared mission stops here, after the click sound: no menu
    // opens and no GamePause is sent.
    if ((S().tutorial && S().tutorial->OnTutorial()) || (gameMission && gameMission->IsMissionAllClear()))
        return;
    SetTutorialCondition(PanelTutorialEvent::None);
    if (S().popups) S().popups->OpenPauseMenu(_puxsGameField.Get(), Map());
    proto::GamePause pause;
    pause.set_ispause(true);
    if (S().server) S().server->Send(pause);
}

void PuxsPanelPlay::HideActiveItemScreen(bool force) {
    if (gameCharacter) gameCharacter->OnGameResult();
    // The flag is inverted on the way: a forced hide passes false to the popup service, an
    // ordinary one passes true.
    if (S().popups) S().popups->HideActiveItemActionScreen(!force);
}

// ---- Item slots ----

std::optional<std::vector<proto::ItemCode>> PuxsPanelPlay::ActiveItems() const {
    // An empty optional means there is no map or no item source, and callers then leave the slots
    // alone. A present but empty list is a real answer: the map has no items, and
    // InitActiveItemSlots still blanks the slots.
    const MapInfo* map = Map();
    if (!map || !S().activeItems) return std::nullopt;
    return S().activeItems(map->id);
}

void PuxsPanelPlay::InitActiveItemSlots() {
    const auto items = ActiveItems();
    if (!items) return;
    for (auto* slot : activeItemSlots) {
        if (!slot) continue;
        if (auto* field = _puxsGameField.Get()) slot->Init(*field);
        // Each slot is blanked first because RefreshActiveItemSlots writes only as many slots as
        // there are items. With two items and four slots, the last two keep ITEM_CODE_NONE and
        // quantity 0.
        slot->SetData(proto::ITEM_CODE_NONE, 0);
    }
    RefreshActiveItemSlots();
    if (S().tutorial) {
        const auto count = static_cast<std::int32_t>(items->size());
        S().tutorial->SetNeedConditionData(kNeedOpenedIngameItemCount, count > 0, count);
    }
}

void PuxsPanelPlay::RefreshActiveItemSlots() {
    const auto items = ActiveItems();
    if (!items) return;
    // Without a tutorial service this yields false, so the four item codes tested below stay
    // locked. Codes outside the switch do not depend on it.
    const auto cleared = [this](std::int32_t id) {
        return S().tutorial && S().tutorial->IsClearTutorial(id);
    };
    // Both bounds are needed: items beyond the last slot are not shown, and slots beyond the last
    // item are not touched.
    for (std::size_t i = 0; i < items->size() && i < activeItemSlots.size(); ++i) {
        PuxsPanelItemSlot* slot = activeItemSlots[i];
        if (!slot) continue;
        const proto::ItemCode code = (*items)[i];
        slot->SetData(code, S().items.Quantity(code));
        bool unlocked = true;
        switch (code) {
            case proto::ITEM_CODE_ONE_BLOCK_DEL: unlocked = cleared(kTutorialDemoOneBlockDelItem); break;
            case proto::ITEM_CODE_CAPSULE_DEL:
                // Either tutorial is enough. The combined bomb and potion tutorial also unlocks
                // the potion and boomerang items below.
                unlocked = cleared(kTutorialDemoBombItem) || cleared(kTutorialDemoBombAndPotionItem);
                break;
            case proto::ITEM_CODE_SKILL_FULL:
                unlocked = cleared(kTutorialDemoPotionItem) || cleared(kTutorialDemoBombAndPotionItem);
                break;
            case proto::ITEM_CODE_BOOMERANG:
                unlocked = cleared(kTutorialDemoBoomerang) || cleared(kTutorialDemoBombAndPotionItem);
                break;
            default: break;
        }
        // The lock goes on after SetData, and this method only ever sets it; it makes no call that
        // clears one.
        if (!unlocked) slot->SetLock(true);
    }
}

void PuxsPanelPlay::CheckApplyItem() {
    _isApplyItem = S().playInfo && !S().playInfo->inGameApplyItem.empty();
}

// ---- Value texts ----

namespace {

// General number format of a float: the shortest text that reads back as
// the same float (5 -> "5", 2.5 -> "2.5").
std::string GeneralNumber(float value) {
    std::ostringstream out;
    out.precision(7);
    out << value;
    return out.str();
}

}  // namespace

std::string PuxsPanelPlay::ItemValueToString(proto::ItemCode itemCode, float value) {
    switch (itemCode) {
        case proto::ITEM_CODE_TIMEPLUS:
        case proto::ITEM_CODE_MOVECOUNT:
        case proto::ITEM_CODE_BONUS_COIN: return "+" + GeneralNumber(value);
        // The bonus score value is already a percentage, so 25 reads "+25%". The skill values
        // below are fractions and are scaled first, so 0.25 also reads "+25%".
        case proto::ITEM_CODE_BONUS_SCORE: return "+" + GeneralNumber(value) + "%";
        case proto::ITEM_CODE_SKILL_MAX:
        case proto::ITEM_CODE_SKILL_FULL:
            return "+" + std::to_string(static_cast<std::int64_t>(std::trunc(value * 100.0f))) + "%";
        default: return "x1";
    }
}

// ---- ApplyItem ----

engine::Task PuxsPanelPlay::ApplyItem(proto::ItemCode itemCode, float value) {
    GlobalPlayInfo* info = S().playInfo;
    if (!info) co_return;
    // Rounds toward zero, so 2.9 counts as 2. The time, move and combo cases use this number,
    // while the block items receive the raw value and do their own counting.
    const auto truncated = static_cast<std::int32_t>(std::trunc(value));
    switch (itemCode) {
        case proto::ITEM_CODE_SHELL:
            co_await ApplyHelpBlocks(proto::BLOCK_TYPE_HELP_SHELL, itemCode, value);
            break;
        case proto::ITEM_CODE_MUSHROOM:
            co_await ApplyHelpBlocks(proto::BLOCK_TYPE_HELP_MUSHROOM, itemCode, value);
            break;
        case proto::ITEM_CODE_FLOWER:
            co_await ApplyHelpBlocks(proto::BLOCK_TYPE_HELP_FLOWER, itemCode, value);
            break;
        case proto::ITEM_CODE_ADVENTURE_QUESTION_BLOCK:
            co_await ApplyHelpBlocks(proto::BLOCK_TYPE_HELP_RANDOM, itemCode, value);
            break;
        case proto::ITEM_CODE_TIMEPLUS:
            PlaySound(SoundKeyText(SOUND_GAME_PUXS::Play_Apply_Item));
            if (playLimit) playLimit->ShowExtraCountOrTimeEffect();
            // The clock counts up visibly, one second per 0.02 s.
            for (std::int32_t i = 0; i < truncated; ++i) {
                // The wait precedes each step, so a value of 5 adds five steps of 1000 over about
                // 0.1 s. Zero or a negative value adds nothing, yet the pause after the loop still
                // runs.
                co_await engine::WaitForSeconds(0.02);
                info->AddGameTime(1000);
            }
            co_await engine::WaitForSeconds(1.5);
            break;
        case proto::ITEM_CODE_MOVECOUNT: {
            PlaySound(SoundKeyText(SOUND_GAME_PUXS::Play_Apply_Item));
            auto& limit = info->User[0].moveCountLimit;
            limit.SetValue(limit.Value() + truncated);
            if (playLimit) playLimit->ShowExtraCountOrTimeEffect();
            co_await engine::WaitForSeconds(1.5);
            break;
        }
        case proto::ITEM_CODE_SKILL_MAX:
        case proto::ITEM_CODE_SKILL_FULL: {
            PlaySound(SoundKeyText(SOUND_GAME_PUXS::Play_Apply_Item));
            CharacterInfo& main = info->User[0].characterInfo[0];
            auto* skill = characterSkill.Get();
            // The value is a share of maxSp. Exactly 0 counts as a full charge, just like 1 or
            // more; 0.25 with a maxSp of 200 sets sp to 50. The gauge is set to that amount, not
            // raised by it.
            if (value >= 1.0f || value == 0.0f) {
                if (skill) skill->ShowMaxGainEffect();
                main.sp.SetValue(main.maxSp.Value());
            } else {
                if (skill) skill->ShowPartGainEffect(value);
                main.sp.SetValue(main.maxSp.Value() * value);
            }
            co_await engine::WaitForSeconds(1.5);
            break;
        }
        case proto::ITEM_CODE_ONE_BLOCK_DEL: co_await ApplyOneBlockDel(value); break;
        case proto::ITEM_CODE_RAINBOW_PILL:
            SetFirstFixedPill(proto::COLOR_TYPE_RAINBOW, proto::COLOR_TYPE_RAINBOW);
            PlaySound(SoundKeyText(SOUND_GAME_PUXS::Play_Apply_Item));
            break;
        case proto::ITEM_CODE_ADVENTURE_RAINBOW_PILL_HALF:
            // Only the left half is rainbow; the right half is passed as COLOR_TYPE_NONE. Like the
            // full pill above, this case finishes without a wait.
            SetFirstFixedPill(proto::COLOR_TYPE_RAINBOW, proto::COLOR_TYPE_NONE);
            PlaySound(SoundKeyText(SOUND_GAME_PUXS::Play_Apply_Item));
            break;
        case proto::ITEM_CODE_ADVENTURE_RAINBOW_GAUGE_FILL:
            if (auto* combo = gameCombo.Get()) combo->AddCombo(truncated);
            co_await engine::WaitForSeconds(1.5);
            break;
        default: break;
    }
}

void PuxsPanelPlay::SetFirstFixedPill(proto::ColorType left, proto::ColorType right) {
    // Dereferences playInfo unchecked, so the caller must have tested it, as ApplyItem does. Only
    // the first fixed pill is replaced, or created when the list is empty; later entries keep
    // their place.
    auto& pills = S().playInfo->fixedPills;
    MapInfo::FixedPill pill;
    pill.leftColor = left;
    pill.rightColor = right;
    if (pills.empty()) {
        pills.push_back(pill);
    } else {
        pills[0] = pill;
    }
}

engine::Task PuxsPanelPlay::ApplyHelpBlocks(proto::BlockType targetType, proto::ItemCode itemCode, float value) {
    PuxGameBoard* board = Board();
    if (!board) co_return;
    PuxGameLogic& logic = board->gameLogic;
    const std::vector<proto::BlockType> viruses{proto::BLOCK_TYPE_VIRUS, proto::BLOCK_TYPE_NONE,
                                                proto::BLOCK_TYPE_MOVE_VIRUS};
    // The searches run in order of preference: viruses with status NONE, then viruses with any
    // status, then brick and wood box gimmicks. Each wider search runs only when the one before
    // found nothing. If all three come back empty, new blocks are placed instead.
    std::vector<Point> candidates = logic.FindBlock(&viruses, {proto::BLOCK_STATUS_NONE});
    if (candidates.empty()) candidates = logic.FindBlock(&viruses, PuxGameLogic::GetAllStatus());
    if (candidates.empty()) {
        const std::vector<proto::BlockType> gimmicks{proto::BLOCK_TYPE_GIMMICK_BRICK, proto::BLOCK_TYPE_GIMMICK_WOOD_BOX,
                                                     proto::BLOCK_TYPE_GIMMICK_COLOR_BRICK};
        candidates = logic.FindBlock(&gimmicks, PuxGameLogic::GetAllStatus());
    }

    const auto count = static_cast<std::int32_t>(std::trunc(value));
    if (!candidates.empty()) {
        auto record = logic.UpdateResult().Make<PuxUpdateChangeBlock>();
        // Ends at the requested count or when the candidates run out, so a value of 5 with three
        // candidates changes three blocks.
        for (std::int32_t k = 0; k < count && !candidates.empty(); ++k) {
            const auto index = logic.puxRand().Range(0, static_cast<std::int32_t>(candidates.size()));
            logic.ChangeBlock(candidates[static_cast<std::size_t>(index)], targetType,
                              std::make_shared<MapInfo::StatusList>(), *record);
            // Removing the chosen point keeps a later round from changing the same cell twice.
            candidates.erase(candidates.begin() + index);
        }
        logic.UpdateResult().Add(record);
    } else {
        CellGrid& grid = logic.GetCellData(targetType);
        std::int32_t row = S().findLowerMostLine ? S().findLowerMostLine() : -1;
        // A negative row means no lowest line is known, so the bottom row is used: a height of 9
        // gives row 8.
        if (row < 0) row = logic.MapData() ? logic.MapData()->height - 1 : grid.Height() - 1;
        // Drawn once before the loop, so all blocks placed by this item share one color.
        const proto::ColorType color = logic.GetRandomColor();
        std::vector<MapInfo::ProbabilityTable> table(2);
        // Puts all the weight on the target row. With row 8 the entries are {0, 8, 0} and {8, 9,
        // 100}: nothing for the rows before it, everything for row 8.
        table[0] = {0, row, 0};
        table[1] = {row, row + 1, 100};
        // Not truncated here: 2.5 places three blocks.
        for (std::int32_t k = 1; static_cast<float>(k - 1) < value; ++k) {
            // The ranges and floating positions are computed anew each round, because the block
            // added in the previous round has changed the board.
            const auto ranges = PuxGameLogic::GetWeightedList(logic.puxRand(), table);
            const auto floating = logic.GetFloatingBlocksPos();
            const auto point = logic.GetEmptyPointWithFallback(grid, ranges, Point{1, 1}, &floating, color);
            // When no free point is left the loop ends early; blocks already placed stay.
            if (!point) break;
            logic.AddCellData(logic.NewPuxGameBlock(*point, targetType, color, proto::COLOR_TYPE_NONE,
                                                    std::make_shared<MapInfo::StatusList>(), proto::ROTATION_TYPE_0,
                                                    1, 1, Point{1, 1}, 0),
                              PuxGameLogic::ADDCELL_TYPE::BLOCK_IN_STARTMAP);
        }
    }
    if (itemCode == proto::ITEM_CODE_FLOWER) {
        PlaySound(SoundKeyText(SOUND_GAME_PUX::Gimmick_Bomb_1));
    } else {
        PlaySound(SoundKeyText(SOUND_GAME_PUXS::Create_HelpBlock));
    }
    // Both branches only change the logic and its results; this call hands them to the board
    // before the closing wait.
    board->UpdatedResultList(static_cast<float>(engine::Engine::Instance().time().deltaTime()));
    co_await engine::WaitForSeconds(1.5);
}

engine::Task PuxsPanelPlay::ApplyOneBlockDel(float value) {
    PuxGameBoard* board = Board();
    if (!board) co_return;
    PuxGameLogic& logic = board->gameLogic;
    // Made before any block is chosen because the final check reads its data even when nothing was
    // broken.
    auto record = logic.UpdateResult().Make<PuxUpdateBreak>(PuxUpdateBreak::BREAK_TYPE::Item);
    const std::vector<proto::BlockType> viruses{proto::BLOCK_TYPE_VIRUS, proto::BLOCK_TYPE_NONE,
                                                proto::BLOCK_TYPE_MOVE_VIRUS};
    std::vector<Point> candidates = logic.FindBlock(&viruses, PuxGameLogic::GetAllStatus());
    std::vector<Point> broken;
    if (value > 0.0f) {
        // Breaks one block per round and tests the value afterwards, so fractions round up: 2
        // breaks two blocks, 2.5 breaks three. The loop also ends when no candidate is left. The
        // check above keeps a value of 0 or less from breaking the first one.
        for (std::int32_t k = 1; !candidates.empty(); ++k) {
            const auto index = logic.puxRand().Range(0, static_cast<std::int32_t>(candidates.size()));
            const Point point = candidates[static_cast<std::size_t>(index)];
            logic.OnBreak(point.x, point.y, false, 0, *record, false);
            broken.push_back(point);
            candidates.erase(candidates.begin() + index);
            if (!(value > static_cast<float>(k))) break;
        }
        if (!broken.empty()) logic.UpdateResult().Add(record);
    }
    if (!broken.empty() && delBlockItemEffectTemplate) {
        // The effect is created once, beside the board under the same parent, and reused by later
        // uses of the item.
        if (!_delBlockItemEffect) {
            engine::Transform* parent = board->transform().parent();
            _delBlockItemEffect = engine::Instantiate(*delBlockItemEffectTemplate, parent);
        }
        if (auto* effect = _delBlockItemEffect.Get()) {
            // Switched off, moved and switched on again, so that a reused effect goes through a
            // fresh activation at the new place. Only the first broken block is marked, even when
            // several were broken.
            effect->SetActive(false);
            const engine::Vector2 at =
                board->GetScreenPosByBorderPos(PuxGameBoardPieces::POS_TYPE::BLOCK, broken.front());
            effect->transform().SetPosition(engine::Vector3{at.x, at.y, 0.0f});
            effect->SetActive(true);
        }
        PlaySound(SoundKeyText(SOUND_GAME_PUX::Active_Item_Bomb));
        // Lets the effect show before the board receives the break below. Without a template, the
        // sound and this delay are both skipped.
        co_await engine::WaitForSeconds(0.24);
    }
    // With nothing recorded, the board is not updated and the task ends without the 1.5 s wait.
    if (!record->data.empty()) {
        board->UpdatedResultList(static_cast<float>(engine::Engine::Instance().time().deltaTime()));
        co_await engine::WaitForSeconds(1.5);
    }
}

}  // namespace tavor
