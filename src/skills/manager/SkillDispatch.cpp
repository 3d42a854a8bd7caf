// FindSkill: every skill code of the main characters in one table. A row
// names the task its action starts and the fixed arguments; the amount n is
// the row's RewardValue as a count, read when the action runs.
#include <algorithm>
#include <array>
#include <string_view>

#include "engine/Engine.h"
#include "skills/manager/PuxSkillManager.h"

namespace tavor {

namespace {

// Links a table row to the manager task it starts. FindSkill finds the row and returns an action;
// when that runs, TaskOf turns the value into a call and TaskName into the name kept in the start
// record. A new value therefore needs a case in both switches, or it yields an empty task and an
// empty name. None marks codes that are known but start nothing.
enum class SkillTask {
    None,
    BreakLowermostHLine,
    BreakRandomVLine,
    BreakRandomBlock,
    BreakBlockFromField,
    BreakBlockStatus,
    ChangeBlockTo,
    BreakBlock,
    BreakRandomPoint,
    BreakRandomLLine,
    BreakRandomAdjacentHLine,
    AddPillOrTime,
    SelectObject,
    ChangeRainbowPill,
    ChangeSamePill,
    ChangePillStateMove,
    BlockMoveToTop,
    AimObject,
    ChangeTwoHalfPill,
    ChangeBlockToRainbow,
    BreakMostVirus,
    BreakBurnLowerHLine,
    BreakBurnRandomVLines,
    BreakBurnBigLLine,
    BreakBurnRandomArea,
    AddScore,
    ChangeBlockToRandom,
};

using BT = proto::BlockType;
using BS = proto::BlockStatus;

// Type sets of the changing and block-breaking rows.
enum class TypeSet { None, Viruses, VersusFour, Bricks, WoodBox, ColorBrick };
// All and Breakable are asked of PuxGameLogic when the task is made; the other sets are fixed
// lists in StatusesOf.
enum class StatusSet { None, Ice, Bubble, Dust, All, Breakable };

// Builds a new list on each call, so the task can own it. None gives an empty list, and VersusFour
// is the two virus types plus wood box and colour brick.
std::vector<BT> TypesOf(TypeSet set) {
    switch (set) {
        case TypeSet::Viruses: return {proto::BLOCK_TYPE_VIRUS, proto::BLOCK_TYPE_MOVE_VIRUS};
        case TypeSet::VersusFour:
            return {proto::BLOCK_TYPE_VIRUS, proto::BLOCK_TYPE_MOVE_VIRUS, proto::BLOCK_TYPE_GIMMICK_WOOD_BOX,
                    proto::BLOCK_TYPE_GIMMICK_COLOR_BRICK};
        case TypeSet::Bricks:
            return {proto::BLOCK_TYPE_GIMMICK_BRICK, proto::BLOCK_TYPE_GIMMICK_COIN_BRICK,
                    proto::BLOCK_TYPE_GIMMICK_MISSION_COIN_BRICK};
        case TypeSet::WoodBox: return {proto::BLOCK_TYPE_GIMMICK_WOOD_BOX};
        case TypeSet::ColorBrick: return {proto::BLOCK_TYPE_GIMMICK_COLOR_BRICK};
        case TypeSet::None: break;
    }
    return {};
}

// Used by the two tasks that filter by status, BreakBlockStatus and BreakBlock; None gives an
// empty list.
std::vector<BS> StatusesOf(StatusSet set) {
    switch (set) {
        case StatusSet::Ice: return {proto::BLOCK_STATUS_ICE};
        case StatusSet::Bubble: return {proto::BLOCK_STATUS_BUBBLE};
        case StatusSet::Dust: return {proto::BLOCK_STATUS_DUST};
        case StatusSet::All: return PuxGameLogic::GetAllStatus();
        case StatusSet::Breakable: return PuxGameLogic::GetBreakableStatus();
        case StatusSet::None: break;
    }
    return {};
}

// The rows fill this by position, so a member added or moved in the middle shifts the values of
// every longer row. Row 1006 reads as wait 1.0, own code, both flags false, no types, status ice,
// no target type and a fixed count of 3.
struct DispatchRow {
    std::int32_t code;
    std::string_view name;
    SkillTask task;
    // Seconds handed to the task as its wait time, and also noted in the start record.
    float wait = 0.0f;
    // The reward code the task is given; 0: the row's own.
    std::int32_t passCode = 0;
    // Reaches only the tasks whose call in TaskOf takes it: BreakBlock, the adjacent lines and the
    // burn tasks. For the others it is just noted in the start record.
    bool removeOnce = false;
    // Goes into the start record only; the call of BreakRandomPoint passes its own true, so
    // changing this flag in a row does not alter that call.
    bool includEmptyCells = false;
    // Read for ChangeBlockTo, BreakBlock, ChangeBlockToRainbow and ChangeBlockToRandom; other
    // tasks ignore it.
    TypeSet types = TypeSet::None;
    StatusSet statuses = StatusSet::None;
    // Read for ChangeBlockTo only.
    BT toType = proto::BLOCK_TYPE_NONE;
    // Fixed count (area side, cells) where RewardValue is not used; 0: n.
    std::int32_t fixedNum = 0;
};

constexpr BT kHelpRandom = proto::BLOCK_TYPE_HELP_RANDOM;
constexpr BT kHelpFlower = proto::BLOCK_TYPE_HELP_FLOWER;
constexpr BT kHelpShell = proto::BLOCK_TYPE_HELP_SHELL;

// clang-format off
const DispatchRow kDispatch[] = {
    {1001, "ARemoveLineWidth", SkillTask::BreakLowermostHLine, 0.4f},
    {3001, "MRemoveLineWidth", SkillTask::BreakLowermostHLine, 0.4f},
    {1002, "ARemoveLineHeight", SkillTask::BreakRandomVLine, 0.25f},
    {3002, "MRemoveLineHeight", SkillTask::BreakRandomVLine, 0.25f},
    {1003, "ARemoveBlockRandom", SkillTask::BreakRandomBlock, 0.21f},
    {3003, "MRemoveBlockRandom", SkillTask::BreakRandomBlock, 0.0f},
    {1004, "AMoveVirusUp", SkillTask::None},
    {1005, "ARemoveAreaRandom", SkillTask::BreakBlockFromField, 0.45f, 0, false, false, TypeSet::None, StatusSet::None, proto::BLOCK_TYPE_NONE, 2},
    {1006, "ARemoveTLine", SkillTask::BreakBlockStatus, 1.0f, 0, false, false, TypeSet::None, StatusSet::Ice, proto::BLOCK_TYPE_NONE, 3},
    {1007, "AChangeToRandomBlock", SkillTask::ChangeBlockTo, 1.0f, 0, false, false, TypeSet::Viruses, StatusSet::None, kHelpRandom},
    {3011, "MChangeToQuestionBlock", SkillTask::ChangeBlockTo, 0.0f, 0, false, false, TypeSet::Viruses, StatusSet::None, kHelpRandom},
    {1008, "ARemoveBubble", SkillTask::BreakBlockStatus, 0.0f, 0, false, false, TypeSet::None, StatusSet::Bubble},
    {1009, "ARemoveIce", SkillTask::BreakBlockStatus, 1.0f, 0, false, false, TypeSet::None, StatusSet::Ice},
    {1010, "ARemoveBrick", SkillTask::BreakBlock, 0.5f, 0, false, false, TypeSet::Bricks, StatusSet::All},
    {1011, "ARemoveRandomWithBlankCell", SkillTask::BreakRandomPoint, 0.8f, 0, false, true},
    {3015, "MRemoveRandomWithBlankCell", SkillTask::BreakRandomPoint, 0.8f, 0, false, true},
    {1012, "ARemoveLLine", SkillTask::BreakRandomLLine, 0.45f},
    {1013, "ARemoveAdjacentLineWidth", SkillTask::BreakRandomAdjacentHLine, 1.3f, 1013},
    {3014, "MRemoveLineWidthRandom", SkillTask::BreakRandomAdjacentHLine, 1.3f, 1013},
    {1014, "ARemoveDust", SkillTask::BreakBlockStatus, 0.0f, 0, false, false, TypeSet::None, StatusSet::Dust},
    {1015, "AAddPillOrTime", SkillTask::AddPillOrTime, 0.0f},
    {1016, "ARemoveTouchRange", SkillTask::SelectObject, 0.0f},
    {3018, "MRemoveTouchRange", SkillTask::SelectObject, 0.0f},
    {1017, "AChangeToBomb", SkillTask::ChangeBlockTo, 0.0f, 0, false, false, TypeSet::Viruses, StatusSet::None, kHelpFlower},
    {3019, "MChangeToBombBlock", SkillTask::ChangeBlockTo, 0.0f, 0, false, false, TypeSet::VersusFour, StatusSet::None, kHelpFlower},
    {1018, "AChangeToShell", SkillTask::ChangeBlockTo, 0.0f, 0, false, false, TypeSet::Viruses, StatusSet::None, kHelpShell},
    {3020, "MChangeToShellBlock", SkillTask::ChangeBlockTo, 0.0f, 0, false, false, TypeSet::VersusFour, StatusSet::None, kHelpShell},
    {1019, "ALaunchMadeRainbow", SkillTask::ChangeRainbowPill, 0.5f},
    {3021, "MLaunchMadeRainbow", SkillTask::ChangeRainbowPill, 0.0f},
    {1020, "ALaunchMadeSamePill", SkillTask::ChangeSamePill, 0.0f},
    {3022, "MLaunchMadeSamePill", SkillTask::ChangeSamePill, 0.0f},
    {1021, "APillFloating", SkillTask::ChangePillStateMove, 0.5f},
    {1022, "AMoveVirusFillUp", SkillTask::BlockMoveToTop, 0.5f},
    {3024, "MMoveVirusFillUp", SkillTask::BlockMoveToTop, 0.5f},
    {1023, "ARemoveAimMarkBlock", SkillTask::AimObject, 0.5f, 0, false, false, TypeSet::None, StatusSet::None, proto::BLOCK_TYPE_NONE, 3},
    {1024, "ALaunchMadeHalfPill", SkillTask::ChangeTwoHalfPill, 0.5f},
    {3026, "MLaunchMadeHalfPill", SkillTask::ChangeTwoHalfPill, 0.5f},
    {1025, "AChangeRainbowPill", SkillTask::ChangeBlockToRainbow, 1.0f, 0, false, false, TypeSet::Viruses},
    {3027, "MChangeRainbowPill", SkillTask::ChangeBlockToRainbow, 1.0f, 0, false, false, TypeSet::VersusFour},
    {1026, "ARemoveMostColorVirus", SkillTask::BreakMostVirus, 0.2f},
    {3028, "MRemoveMostColorVirus", SkillTask::BreakMostVirus, 0.2f},
    {1027, "ARemoveAdjacentLineWidthCompletely", SkillTask::BreakRandomAdjacentHLine, 1.3f, 0, true},
    {3029, "MRemoveAdjacentLineWidthCompletely", SkillTask::BreakRandomAdjacentHLine, 0.45f, 0, true},
    {1028, "ARemoveLineWidthCompletely", SkillTask::BreakBurnLowerHLine, 1.1f, 0, true},
    {3030, "MRemoveLineWidthCompletely", SkillTask::BreakBurnLowerHLine, 0.45f, 0, true},
    {1029, "ARemoveLineHeightCompletely", SkillTask::BreakBurnRandomVLines, 0.8f, 0, true},
    {3031, "MRemoveLineHeightCompletely", SkillTask::BreakBurnRandomVLines, 0.45f, 0, true},
    {1030, "ARemoveWoodBoxCompletely", SkillTask::BreakBlock, 2.0f, 0, true, false, TypeSet::WoodBox, StatusSet::Breakable},
    {1031, "ARemoveColorBrickCompletely", SkillTask::BreakBlock, 1.5f, 0, true, false, TypeSet::ColorBrick, StatusSet::Breakable},
    {1032, "ARemoveBigLLine", SkillTask::BreakBurnBigLLine, 1.1f, 0, true},
    {3034, "MRemoveBigLLine", SkillTask::BreakBurnBigLLine, 0.45f, 0, true},
    {1033, "ARemoveRandomAreaCompletely", SkillTask::BreakBurnRandomArea, 1.1f, 0, true},
    {3035, "MRemoveRandomAreaCompletely", SkillTask::BreakBurnRandomArea, 0.45f, 0, true},
    {1034, "AAddScore", SkillTask::AddScore, 1.2f},
    {3036, "MChangeToHelpBlock", SkillTask::ChangeBlockToRandom, 0.0f, 0, false, false, TypeSet::VersusFour},
    // Attacks: the receiving board applies them.
    {3004, "", SkillTask::None}, {3005, "", SkillTask::None}, {3006, "", SkillTask::None},
    {3007, "", SkillTask::None}, {3008, "", SkillTask::None}, {3009, "", SkillTask::None},
    {3010, "", SkillTask::None}, {3012, "", SkillTask::None}, {3013, "", SkillTask::None},
    {3016, "", SkillTask::None}, {3017, "", SkillTask::None}, {3023, "", SkillTask::None},
    {3025, "", SkillTask::None}, {3032, "", SkillTask::None}, {3033, "", SkillTask::None},
};
// clang-format on

const DispatchRow* FindRow(std::int32_t code) {
    // The first match wins, so a second row with the same code would never be reached. The pointer
    // stays good for the whole run because the table is static, which lets the action in FindSkill
    // keep it.
    for (const auto& row : kDispatch)
        if (row.code == code) return &row;
    return nullptr;
}

// Returns string literals, so the pointer never expires; None gives an empty string.
const char* TaskName(SkillTask task) {
    // There is no default case, so a compiler that warns about unhandled enum values can point out
    // a forgotten one.
    switch (task) {
        case SkillTask::BreakLowermostHLine: return "BreakLowermostHLine";
        case SkillTask::BreakRandomVLine: return "BreakRandomVLine";
        case SkillTask::BreakRandomBlock: return "BreakRandomBlock";
        case SkillTask::BreakBlockFromField: return "BreakBlockFromField";
        case SkillTask::BreakBlockStatus: return "BreakBlockStatus";
        case SkillTask::ChangeBlockTo: return "ChangeBlockTo";
        case SkillTask::BreakBlock: return "BreakBlock";
        case SkillTask::BreakRandomPoint: return "BreakRandomPoint";
        case SkillTask::BreakRandomLLine: return "BreakRandomLLine";
        case SkillTask::BreakRandomAdjacentHLine: return "BreakRandomAdjacentHLine";
        case SkillTask::AddPillOrTime: return "AddPillOrTime";
        case SkillTask::SelectObject: return "SelectObject";
        case SkillTask::ChangeRainbowPill: return "ChangeRainbowPill";
        case SkillTask::ChangeSamePill: return "ChangeSamePill";
        case SkillTask::ChangePillStateMove: return "ChangePillStateMove";
        case SkillTask::BlockMoveToTop: return "BlockMoveToTop";
        case SkillTask::AimObject: return "AimObject";
        case SkillTask::ChangeTwoHalfPill: return "ChangeTwoHalfPill";
        case SkillTask::ChangeBlockToRainbow: return "ChangeBlockToRainbow";
        case SkillTask::BreakMostVirus: return "BreakMostVirus";
        case SkillTask::BreakBurnLowerHLine: return "BreakBurnLowerHLine";
        case SkillTask::BreakBurnRandomVLines: return "BreakBurnRandomVLines";
        case SkillTask::BreakBurnBigLLine: return "BreakBurnBigLLine";
        case SkillTask::BreakBurnRandomArea: return "BreakBurnRandomArea";
        case SkillTask::AddScore: return "AddScore";
        case SkillTask::ChangeBlockToRandom: return "ChangeBlockToRandom";
        case SkillTask::None: break;
    }
    return "";
}

// The task of a row with its fixed arguments, n the row's amount.
engine::Task TaskOf(PuxSkillManager& m, const DispatchRow& row, proto::CharacterCode useCharacter,
                    const gameproto::SkillBaseData& skillData, std::int32_t code, std::int32_t n, float wait) {
    // Only makes the task; the action in FindSkill passes it to StartSkillTask. code, n and wait
    // arrive already worked out, so passCode and fixedNum must not be applied again here.
    switch (row.task) {
        case SkillTask::BreakLowermostHLine:
            return m.BreakLowermostHLine(useCharacter, code, n, wait);
        case SkillTask::BreakRandomVLine:
            return m.BreakRandomVLine(useCharacter, code, n, wait);
        case SkillTask::BreakRandomBlock:
            return m.BreakRandomBlock(useCharacter, code, n, false, wait);
        case SkillTask::BreakBlockFromField:
            // The amount is given twice: row 1005 fixes it at 2, so both arguments are 2.
            return m.BreakBlockFromField(useCharacter, code, n, n, wait);
        case SkillTask::BreakBlockStatus:
            // This call takes no reward code, which is why the start record gets 0 for it.
            return m.BreakBlockStatus(useCharacter, StatusesOf(row.statuses), n, wait);
        case SkillTask::ChangeBlockTo:
            // toType is a single value, so this picks the overload that makes a list of one and
            // draws no type at random.
            return m.ChangeBlockTo(useCharacter, code, TypesOf(row.types), row.toType, n, wait);
        case SkillTask::BreakBlock:
            return m.BreakBlock(useCharacter, code, TypesOf(row.types),
                                                   StatusesOf(row.statuses), n, row.removeOnce, wait);
        case SkillTask::BreakRandomPoint:
            return m.BreakRandomPoint(useCharacter, code, n, true, wait);
        case SkillTask::BreakRandomLLine:
            // Takes no amount, although the start record still notes n.
            return m.BreakRandomLLine(useCharacter, code, wait);
        case SkillTask::BreakRandomAdjacentHLine:
            // Serves two kinds of row: 1013 and 3014 both arrive with code 1013 and removeOnce
            // false, while 1027 and 3029 bring their own codes and removeOnce true.
            return m.BreakRandomAdjacentHLine(useCharacter, code, n, row.removeOnce, wait);
        case SkillTask::AddPillOrTime:
            // Gets the whole skill data in place of a code and an amount.
            return m.AddPillOrTime(useCharacter, skillData, wait);
        case SkillTask::SelectObject:
            return m.SelectObject(useCharacter, code, n, wait);
        case SkillTask::ChangeRainbowPill:
            return m.ChangeRainbowPill(useCharacter, code, n, wait);
        case SkillTask::ChangeSamePill:
            return m.ChangeSamePill(useCharacter, code, n, wait);
        case SkillTask::ChangePillStateMove:
            // The length comes from the skill's reward time, not from n, so the row's amount has
            // no effect on this task.
            return m.ChangePillStateMove(useCharacter, code,
                                                            SkillSeconds(skillData.rewardtime()), wait);
        case SkillTask::BlockMoveToTop:
            return m.BlockMoveToTop(useCharacter, code, n, wait);
        case SkillTask::AimObject:
            // Both amounts are n, which row 1023 fixes at 3.
            return m.AimObject(useCharacter, code, n, n, wait);
        case SkillTask::ChangeTwoHalfPill:
            return m.ChangeTwoHalfPill(useCharacter, code, n, wait);
        case SkillTask::ChangeBlockToRainbow:
            return m.ChangeBlockToRainbow(useCharacter, code, TypesOf(row.types), n, wait);
        case SkillTask::BreakMostVirus:
            return m.BreakMostVirus(useCharacter, code, n, wait);
        case SkillTask::BreakBurnLowerHLine:
            return m.BreakBurnLowerHLine(useCharacter, code, n, row.removeOnce, wait);
        case SkillTask::BreakBurnRandomVLines:
            return m.BreakBurnRandomVLines(useCharacter, code, n, row.removeOnce, wait);
        case SkillTask::BreakBurnBigLLine:
            return m.BreakBurnBigLLine(useCharacter, code, n, row.removeOnce, wait);
        case SkillTask::BreakBurnRandomArea:
            // Takes the character's function info where the other tasks take the character code;
            // the info is looked up when the action runs.
            return m.BreakBurnRandomArea(m.GetFunctionInfo(useCharacter), code, n,
                                                            row.removeOnce, wait);
        case SkillTask::AddScore:
            return m.AddScore(useCharacter, code, n, wait);
        case SkillTask::ChangeBlockToRandom:
            // The code goes on to both halves of the change; ChangeBlockToRainbow swaps 3036 for
            // 1025 when it shows its effects.
            return m.ChangeBlockToRandom(useCharacter, code, TypesOf(row.types), n, wait);
        case SkillTask::None:
            break;
    }
    // Reached for None, which FindSkill has already turned away, or for a value without a case
    // above.
    return engine::Task{};

}

}  // namespace

// Looks up the row at once but starts nothing: the returned action does that when it is called.
// The result is null for an unknown code and for a row without a task, so a caller must test it
// before the call.
SkillAction PuxSkillManager::FindSkill(proto::CharacterCode useCharacter, const gameproto::SkillBaseData& skillData) {
    const DispatchRow* row = FindRow(skillData.rewardtype());
    if (!row || row->task == SkillTask::None) return nullptr;
    // Done at lookup, so these flags are cleared even if the action is never run.
    if (row->task == SkillTask::AddPillOrTime) {
        // The icon is loaded anew for the coming game.
        _preloadSkillIcon = false;
        _sprSkillIconLoaded = false;
    }
    if (S().effects) {
        // The telegraph effects of one use made now (at most a few: a larger
        // use grows the pool once), so that the use takes them from the pool.
        constexpr std::int32_t kPreloadedSkillEffects = 8;
        // The action works out code and n by the same rules. They must agree, or the pool is
        // filled for another code than the one the task is given; row 3014, for example, uses 1013
        // in both places.
        const std::int32_t code = row->passCode != 0 ? row->passCode : row->code;
        // A fixed count wins over the reward value: row 1006 gives 3 whatever its data says.
        const std::int32_t n = row->fixedNum != 0 ? row->fixedNum : SkillCount(skillData.rewardvalue());
        // An amount of 0 still loads one effect, and 20 loads 8.
        S().effects->PreloadSkillEffect(code, useCharacter, std::clamp(n, 1, kPreloadedSkillEffects));
    }
    engine::Ref<PuxSkillManager> self(this);
    // The skill data is copied into the action and row points into the static table, so the action
    // does not depend on the caller's objects. If the manager is gone by the time it runs, it does
    // nothing.
    return [self, useCharacter, skillData, row] {
        PuxSkillManager* m = self.Get();
        if (!m) return;
        const std::int32_t code = row->passCode != 0 ? row->passCode : row->code;
        const std::int32_t n = row->fixedNum != 0 ? row->fixedNum : SkillCount(skillData.rewardvalue());
        // The manager's record, its name buffer kept from use to use.
        TaskStart& start = m->_taskStart;
        // The record is reused, so each field set here must be written on every use; one left out
        // would keep the value of the previous skill.
        start.task.assign(TaskName(row->task));
        start.character = useCharacter;
        start.rewardType = row->task == SkillTask::BreakBlockStatus ? 0 : code;  // given no code
        start.num = row->task == SkillTask::ChangePillStateMove ? 0 : n;        // given seconds
        start.waitTime = row->wait;
        start.removeOnce = row->removeOnce;
        start.includEmptyCells = row->includEmptyCells;
        // The code from the skill data, which may differ from rewardType: for row 3014 this is
        // 3014 while rewardType is 1013.
        start.skillCode = skillData.rewardtype();
        const bool select = row->task == SkillTask::SelectObject;
        // A select task still running from an earlier use ends first.
        if (select && m->_coSelectObjectSkill.valid()) m->StopTask(m->_coSelectObjectSkill);
        const engine::TaskHandle handle =
            m->StartSkillTask(start, TaskOf(*m, *row, useCharacter, skillData, code, n, row->wait));
        // Kept for the select task alone, so that the next use can stop it and IsSelectTaskRunning
        // can ask about it.
        if (select) m->_coSelectObjectSkill = handle;
    };
}

// The action leaves the handle in place when its task ends, so a valid handle alone does not mean
// that the task still runs; the engine has to be asked as well. Before the first use the handle is
// not valid and the engine is not asked.
bool PuxSkillManager::IsSelectTaskRunning() const {
    return _coSelectObjectSkill.valid() && engine::Engine::Instance().tasks().IsRunning(_coSelectObjectSkill);
}

}  // namespace tavor
