// Assistant skills: the passive skills of the characters in slots 1 and 2.
// A row either changes a modifier the board reads for the whole game,
// changes the board once, or waits for a check point in play. Single play
// decides with the chance rule; versus play applies what the server gives.
//
// Sections: the effect table; the chance rule; the single-play start, the
// start directing and the check points; versus made blocks and signals;
// the board's doors.
#include <algorithm>
#include <cmath>
#include <limits>

#include "Single.pb.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/GameServerRequests.h"
#include "app/root/PlayerDataAccess.h"
#include "board/game/PuxGameBoard.h"
#include "board/game/PuxGameCombo.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "skills/manager/PuxSkillManager.h"
#include "skills/manager/PuxSkillShared.h"

namespace tavor {

namespace {

// Rows with these two invoke types are not applied when they are activated. Type 1 waits for
// SubCharacterSkillDirecting; type 3 is left to the check points in play. Other types take effect
// at once.
constexpr std::int32_t kInvokeGameStart = 1;
constexpr std::int32_t kInvokeGameIng = 3;
constexpr std::int32_t kConditionChance = 3;
using skill_shared::kPlayTypeTime;
using skill_shared::kPlayTypeCapsules;
constexpr std::int32_t kCheckPillAdd = 10033;
constexpr std::int32_t kEndCheckPillAdd = 10034;
// Upper bound handed to the seed draw. As a float it rounds up to 2147483648, one past the int32
// range, which is why ReseedRand converts its sum through SaturatedInt.
constexpr std::int32_t kSeedDrawMax = 2147483647;
// The next pill made rainbow by 10031 is drawn at this scale.
constexpr float kRainbowNextPillScale = 0.37f;

// ---- The effect table ----

enum class SubEffect {
    // For codes the table knows but the client does not act on. Such a row passes through
    // ApplySubSkillEffect without sound and ends in the default case.
    None,
    ScorePercent,
    ChangeBlockTo,
    AddCapsules,
    ScoreValue,
    CoolTime,
    SamePillColor,
    LastBonus,
    SpReduceMax,
    SpRecoverTime,
    BonusRegenCount,
    ComboGaugeUp,
    TimeUp,
    PillSpeedDown,
    SpBonus,
    RemoveVirus,
    VirusScore,
    FullSkillGauge,
    VirusGauge,
    MadeRainbowPill,
    HalfSkillGauge,
    SpPercentUp,
    BonusScorePercentUp,
    RainbowScorePercentUp,
    FullAttackGauge,
    VersusFullSkillGauge,
    ReduceMaxGauge,
    VersusRainbow,
    MadeBlock,
    RegenMadeBlock,
    LineColorChange,
    BreakAllPill,
    BreakRandomVLine,
    BreakRandomBlock,
    BreakLowermostHLine,
    WarningTime,
};

// Ties one reward code to its effect. The flag decides whether the skill sound plays before the
// effect, and arg is read only by the effects that need a block type or a colour index.
struct SubEffectRow {
    std::int32_t code;
    SubEffect effect;
    bool sound;
    // The block made (ChangeBlockTo, made blocks) or the colour index.
    std::int32_t arg = 0;
};

// Several codes may share an effect and differ only in arg or sound: 30026 and 30027 both make
// blocks, but of different types. Lookup takes the first match, so a code must appear only once.
// The order of the rows does not matter otherwise.
constexpr SubEffectRow kSubEffects[] = {
    {10001, SubEffect::None, false},  // ABonusCoinPercent: the server's
    {10002, SubEffect::ScorePercent, false},
    {10003, SubEffect::None, false},  // AVirusSpeedDown: the server's
    {10004, SubEffect::ChangeBlockTo, false, proto::BLOCK_TYPE_HELP_SHELL},
    {10005, SubEffect::ChangeBlockTo, false, proto::BLOCK_TYPE_HELP_MUSHROOM},
    {10006, SubEffect::AddCapsules, true},
    {10007, SubEffect::ScoreValue, false},
    {10008, SubEffect::CoolTime, false},
    {10009, SubEffect::SamePillColor, false},
    {10010, SubEffect::LastBonus, false},
    {10011, SubEffect::SpReduceMax, true},
    {10012, SubEffect::SpRecoverTime, true},
    {10013, SubEffect::BonusRegenCount, false},
    {10014, SubEffect::ComboGaugeUp, true},
    {10015, SubEffect::TimeUp, true},
    {10016, SubEffect::PillSpeedDown, false},
    {10017, SubEffect::SpBonus, true},
    {10018, SubEffect::RemoveVirus, true},
    {10019, SubEffect::VirusScore, true, proto::COLOR_TYPE_RED},
    {10020, SubEffect::VirusScore, true, 2},
    {10021, SubEffect::VirusScore, true, 3},
    {10022, SubEffect::VirusScore, true, 4},
    // Colour code 5, not purple's 7.
    {10023, SubEffect::VirusScore, true, 5},
    {10024, SubEffect::None, false},  // ABonusCoinAdd: the server's
    {10025, SubEffect::ChangeBlockTo, false, proto::BLOCK_TYPE_HELP_RANDOM},
    {10026, SubEffect::ChangeBlockTo, false, proto::BLOCK_TYPE_HELP_FLOWER},
    {10027, SubEffect::FullSkillGauge, true},
    {10028, SubEffect::VirusGauge, true, 1},
    {10029, SubEffect::VirusGauge, true, 2},
    {10030, SubEffect::VirusGauge, true, 3},
    {10031, SubEffect::MadeRainbowPill, true},
    {10032, SubEffect::HalfSkillGauge, true},
    {10033, SubEffect::AddCapsules, true},
    {10034, SubEffect::AddCapsules, true},
    {10035, SubEffect::SpPercentUp, true},
    {10036, SubEffect::BonusScorePercentUp, false},
    {10037, SubEffect::RainbowScorePercentUp, false},
    {30003, SubEffect::FullAttackGauge, true},
    {30004, SubEffect::VersusFullSkillGauge, true},
    {30008, SubEffect::SamePillColor, false},
    {30012, SubEffect::VersusFullSkillGauge, true},
    {30014, SubEffect::ReduceMaxGauge, false},
    {30015, SubEffect::VersusRainbow, true},
    {30016, SubEffect::MadeBlock, false, proto::BLOCK_TYPE_HELP_RANDOM},
    {30017, SubEffect::LineColorChange, false},
    {30018, SubEffect::BreakAllPill, false},
    {30020, SubEffect::BreakRandomVLine, false},
    {30021, SubEffect::BreakRandomBlock, false},
    {30022, SubEffect::BreakLowermostHLine, false},
    {30023, SubEffect::RegenMadeBlock, false, proto::BLOCK_TYPE_HELP_SHELL},
    {30026, SubEffect::MadeBlock, false, proto::BLOCK_TYPE_HELP_SHELL},
    {30027, SubEffect::MadeBlock, false, proto::BLOCK_TYPE_HELP_FLOWER},
    {30028, SubEffect::RegenMadeBlock, false, proto::BLOCK_TYPE_HELP_FLOWER},
    {30030, SubEffect::MadeBlock, false, proto::BLOCK_TYPE_HELP_MUSHROOM},
    {30031, SubEffect::HalfSkillGauge, true},
    {30034, SubEffect::VersusRainbow, true},
    {30035, SubEffect::WarningTime, false},
    {30039, SubEffect::VersusRainbow, true},
    {30041, SubEffect::BreakLowermostHLine, false},
};

// Gives null for a code outside the table, which the caller treats as nothing to do. The pointer
// refers to the constant table and stays valid for the whole run.
const SubEffectRow* FindSubEffect(std::int32_t code) {
    for (const SubEffectRow& row : kSubEffects)
        if (row.code == code) return &row;
    return nullptr;
}

// Adds in 64 bits and clamps, so repeated bonuses stop at the limit instead of overflowing:
// 2147483600 plus 100 gives 2147483647.
std::int32_t SaturatedSum(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// A float truncated into the int32 range (NaN gives 0).
std::int32_t SaturatedInt(double value) {
    // NaN fails both range comparisons below and would reach the cast, where the conversion is
    // undefined, so it is handled first.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// Gives 0 without play info or a map. That equals neither play type constant, so effects tied to a
// kind of stage stay off.
std::int32_t PlayTypeOf(const GlobalPlayInfo* info) {
    const MapInfo* map = info ? info->PuxMapData.get() : nullptr;
    return map ? map->rule.playType : 0;
}

}  // namespace

// ---- The effect table ----

proto::CharacterCode PuxSkillManager::EquippedCharacter(std::size_t slot) const {
    // Missing play info, player data or equipment and a slot past the end all give
    // CHARACTER_CODE_NONE, so callers need no separate range check.
    if (!PlayInfo() || !S().player) return proto::CHARACTER_CODE_NONE;
    const CharacterEquip* equip = S().player->GetAllCharacter(PlayInfo()->gameMode.Value());
    if (!equip || slot >= equip->code.size()) return proto::CHARACTER_CODE_NONE;
    return equip->code[slot].Value();
}

void PuxSkillManager::SetSubCharacterSkill(proto::CharacterCode characterCode,
                                           const std::vector<gameproto::SkillBaseData>& listSkillData,
                                           const std::vector<proto::Position>* listPos) {
    for (const auto& row : listSkillData) SetSubCharacterSkill(characterCode, row, listPos);
}

void PuxSkillManager::SetSubCharacterSkill(proto::CharacterCode characterCode,
                                           const gameproto::SkillBaseData& skillData,
                                           const std::vector<proto::Position>* listPos) {
    // Counts the use for the slot the character sits in. NONE is excluded because an empty slot
    // also reads as NONE and would match. A character found in slot 1 is not counted for slot 2 as
    // well.
    if (PlayInfo() && characterCode != proto::CHARACTER_CODE_NONE) {
        if (characterCode == EquippedCharacter(1))
            ++PlayInfo()->subSkillActiveCount1;
        else if (characterCode == EquippedCharacter(2))
            ++PlayInfo()->subSkillActiveCount2;
    }
    engine::Debug::Log("assistant skill " + std::to_string(skillData.rewardtype()) + " of " +
                       std::to_string(characterCode));
    // The hook runs before the effect, so a listener sees the state as it was. The count and the
    // hook also happen for codes that FindSubEffect does not know.
    if (onSubSkillApplied) onSubSkillApplied(characterCode, skillData);
    ApplySubSkillEffect(characterCode, skillData, listPos);
}

// Raises the move limit locally first, then reports the added amount, not the new total. With a
// limit of 20 and n of 5 the limit becomes 25 and the signal carries 5. Without a server the local
// change still stands.
void PuxSkillManager::AddCapsules(std::int32_t rewardType, std::int32_t n) {
    if (!PlayInfo()) return;
    auto& limit = PlayInfo()->User[0].moveCountLimit;
    limit.SetValue(SaturatedSum(limit.Value(), n));
    if (S().server) {
        proto::SkillSubSigC sig;
        sig.set_rewardtype(rewardType);
        sig.set_rewardvalue(n);
        S().server->Send(sig);
    }
}

// Changes the waiting pill in place: its block data is rewritten, then the object is skinned again
// from that same block so that picture and data agree. Does nothing without a board, a next object
// or a block on it.
void PuxSkillManager::MadeRainbowNextPill() {
    PuxGameBoard* board = _gameBoard.Get();
    PuxGameBaseObj* next = board ? board->NextBlockObj() : nullptr;
    const BlockPtr block = next ? next->Block() : nullptr;
    if (!block) return;
    block->blockData.blockType = proto::BLOCK_TYPE_PILL_TWO;
    block->blockData.colorType1 = proto::COLOR_TYPE_RAINBOW;
    block->blockData.colorType2 = block->blockData.colorType1;
    next->SetSkin(block);
    next->transform().localScale = engine::Vector3{kRainbowNextPillScale, kRainbowNextPillScale, 0.0f};
}

// Handles the effects that only change a number the board reads later. The effect travels as an
// integer because SubEffect is local to this source and cannot be named in the class declaration.
// True means handled, so the caller stops; false lets it try the next group.
bool PuxSkillManager::ApplySubSkillValue(std::int32_t effect, std::int32_t arg, float v, std::int32_t n) {
    // Only the two virus effects use this as an index. For other effects arg may be a block type
    // or 0, so it must not be used outside those cases.
    const auto colour = static_cast<std::size_t>(arg);
    switch (static_cast<SubEffect>(effect)) {
        case SubEffect::ScorePercent: _values.gainScoreAddPercent_Skill += v; return true;
        case SubEffect::ScoreValue:
            _values.gainScoreAddValue_Skill = SaturatedSum(_values.gainScoreAddValue_Skill, n);
            return true;
        case SubEffect::CoolTime: _counters.skillIncreasedCoolTimeValue += v; return true;
        case SubEffect::SamePillColor:
            _counters.samePillColorCount = SaturatedSum(_counters.samePillColorCount, n);
            return true;
        case SubEffect::LastBonus:
            _values.gainLastBonusScoreAddValue_Skill = SaturatedSum(_values.gainLastBonusScoreAddValue_Skill, n);
            return true;
        case SubEffect::SpRecoverTime: _values.spRecoverTimeValue += v; return true;
        case SubEffect::BonusRegenCount:
            _values.bonusRegenCountValue = SaturatedSum(_values.bonusRegenCountValue, n);
            return true;
        // The value is a factor and only the part above 1 counts: 1.25 adds 0.25, while 1.0 or
        // less adds nothing, so a row cannot lower the sum.
        case SubEffect::PillSpeedDown: _values.pillSpeedDown_Skill += std::max(v - 1.0f, 0.0f); return true;
        case SubEffect::SpBonus: _values.spBonusValue += v; return true;
        case SubEffect::VirusScore: _values.bonusScoreValueOfVirus[colour] += v; return true;
        // Set, not added, unlike the other values here: a second row for the same colour replaces
        // the first.
        case SubEffect::VirusGauge: _values.bonusSkillGaugePercentOfVirus[colour] = v; return true;
        case SubEffect::SpPercentUp: _values.spPercentUp += v; return true;
        case SubEffect::BonusScorePercentUp: _values.bonusScorePercentUp += v; return true;
        case SubEffect::RainbowScorePercentUp: _values.rainbowScorePercentUp += v; return true;
        case SubEffect::LineColorChange: isLineColorChange = true; return true;
        default: return false;
    }
}

// Handles the gauge effects: SP of the main character in slot 0, the combo, and the versus gauges
// through the widgets. It returns true for an effect it knows even when the play info, board or
// widgets are absent, so the effect is then skipped and not passed on to the board cases.
bool PuxSkillManager::ApplySubSkillGauge(std::int32_t effect, std::int32_t n) {
    GlobalPlayInfo* info = PlayInfo();
    CharacterInfo* main = info ? &info->User[0].characterInfo[0] : nullptr;
    PuxVersusSkillWidgets* widgets = S().versusWidgets;
    switch (static_cast<SubEffect>(effect)) {
        case SubEffect::SpReduceMax:
            // Lowers the maximum and leaves the current SP alone. With a maximum of 100 and n of
            // 10 the gauge is full at 90.
            if (main) main->maxSp.SetValue(main->maxSp.Value() - static_cast<float>(n));
            return true;
        case SubEffect::FullSkillGauge:
            if (S().showSkillButtonFullGain) S().showSkillButtonFullGain();
            if (main) main->sp.SetValue(main->maxSp.Value());
            return true;
        case SubEffect::HalfSkillGauge:
            // Lifts the gauge to half but never lowers it. With a maximum of 100, an SP of 30
            // becomes 50 while 60 stays as it is.
            if (main && main->sp.Value() <= main->maxSp.Value() / 2.0f) main->sp.SetValue(main->maxSp.Value() * 0.5f);
            return true;
        case SubEffect::ComboGaugeUp:
            if (PuxGameBoard* board = _gameBoard.Get())
                if (PuxGameCombo* combo = board->Combo()) combo->AddCombo(n);
            return true;
        case SubEffect::FullAttackGauge:
            if (widgets) widgets->ActiveSubSkillAttackFullGauge();
            return true;
        case SubEffect::VersusFullSkillGauge:
            if (widgets) widgets->ActiveSubSkillGauge();
            return true;
        case SubEffect::ReduceMaxGauge:
            if (widgets) widgets->ActiveSubSkillAttakGaugeDecrease();
            return true;
        default: return false;
    }
}

void PuxSkillManager::AddGameTimeOf(const gameproto::SkillBaseData& skillData) {
    const std::int32_t seconds = SkillCount(SkillSeconds(skillData.rewardtime()));
    // The game clock takes milliseconds, so 5 seconds are added as 5000. The factor is applied in
    // 64 bits because a large count of seconds would overflow int32. The signal below carries
    // plain seconds.
    if (GlobalPlayInfo* info = PlayInfo()) info->AddGameTime(static_cast<std::int64_t>(seconds) * 1000);
    if (!S().server) return;
    proto::SkillSubSigC sig;
    sig.set_rewardtype(skillData.rewardtype());
    sig.set_rewardvalue(seconds);
    S().server->Send(sig);
}

// Common end point for single and versus play. It looks the code up, plays the sound if the row
// asks for it, then offers the effect to the value group and the gauge group. What neither takes
// is handled by the switch, mostly as a task on the board.
void PuxSkillManager::ApplySubSkillEffect(proto::CharacterCode user, const gameproto::SkillBaseData& skillData,
                                          const std::vector<proto::Position>* listPos) {
    const std::int32_t code = skillData.rewardtype();
    const SubEffectRow* row = FindSubEffect(code);
    if (!row) return;
    const float value = skillData.rewardvalue();
    // NaN would spread through every sum it is added to and never leave, so it counts as 0. The
    // fractional v serves percentages and times; n serves counts.
    const float v = std::isnan(value) ? 0.0f : value;
    const std::int32_t n = SkillCount(value);
    // 10015 off a time stage does nothing, not even the sound.
    if (row->effect == SubEffect::TimeUp && PlayTypeOf(PlayInfo()) != kPlayTypeTime) return;
    if (row->sound) PlaySkillSound();
    const auto effect = static_cast<std::int32_t>(row->effect);
    if (ApplySubSkillValue(effect, row->arg, v, n) || ApplySubSkillGauge(effect, n)) return;

    const std::vector<proto::Position> noPositions;
    const std::vector<proto::Position>& positions = listPos ? *listPos : noPositions;
    const std::vector<proto::BlockType> viruses{proto::BLOCK_TYPE_VIRUS, proto::BLOCK_TYPE_MOVE_VIRUS};
    const auto blockType = static_cast<proto::BlockType>(row->arg);
    // Runs a board effect as a skill task labelled with the user, the code and the count.
    // RemoveVirus does not use it because its break code and its own reward code differ.
    auto start = [this, user, code, n](const char* task, engine::Task t) {
        StartSkillTask(TaskStart{task, user, code, n, 0.0f, false, false, code}, std::move(t));
    };
    switch (row->effect) {
        case SubEffect::ChangeBlockTo:
            start("ChangeBlockTo", ChangeBlockTo(user, code, viruses, blockType, n, 0.0f));
            break;
        case SubEffect::AddCapsules: AddCapsules(code, n); break;
        case SubEffect::TimeUp: AddGameTimeOf(skillData); break;
        case SubEffect::RemoveVirus: {
            // The break goes out under the red-virus score code, not 10018's own.
            constexpr std::int32_t kRemoveVirusBreakCode = 10019;
            StartSkillTask(TaskStart{"BreakBlock", user, kRemoveVirusBreakCode, n, 0.0f, false, false, code},
                           BreakBlock(user, kRemoveVirusBreakCode, viruses, PuxGameLogic::GetAllStatus(), n, false,
                                      0.0f));
            break;
        }
        case SubEffect::MadeRainbowPill: MadeRainbowNextPill(); break;
        case SubEffect::VersusRainbow:
            if (S().versusWidgets) S().versusWidgets->ShowRainbowCreationEffect();
            _counters.rainbowSpawnCount = SaturatedSum(_counters.rainbowSpawnCount, 1);
            break;
        case SubEffect::MadeBlock: SubCharacterSkill_MadeBlock(user, code, blockType, positions); break;
        case SubEffect::RegenMadeBlock: SubCharacterSkill_RegenMadeBlock(user, blockType, positions); break;
        case SubEffect::BreakAllPill: start("BreakAllPill", BreakAllPill(code, 0.0f)); break;
        case SubEffect::BreakRandomVLine: start("BreakRandomVLine", BreakRandomVLine(user, code, n, 0.0f)); break;
        case SubEffect::BreakRandomBlock:
            start("BreakRandomBlock", BreakRandomBlock(user, code, n, false, 0.0f));
            break;
        case SubEffect::BreakLowermostHLine:
            start("BreakLowermostHLine", BreakLowermostHLine(user, code, n, 0.0f));
            break;
        case SubEffect::WarningTime:
            if (S().versusWidgets) {
                PuxVersusSkillWidgets& w = *S().versusWidgets;
                // The value is a percentage cut from the current time, so rows compound: 10
                // seconds with a value of 20 become 8, and a second such row gives 6.4.
                w.SetWarningTime(w.WarningTime() * (1.0f - v / 100.0f));
            }
            break;
        default: break;  // no effect on the client
    }
}

// ---- The chance rule ----

std::int32_t PuxSkillManager::ReseedRand(float seconds) {
    // The seed joins the clock and a random draw, and its fraction is dropped: 12.5 seconds and a
    // draw of 1000 give 1012. The seed is returned as well as put into _rand.
    const auto draw = static_cast<float>(DrawInRange(S().random, 0, kSeedDrawMax));
    // Near the top of the draw the float sum passes the int32 range; it
    // saturates instead of wrapping into an undefined conversion.
    const std::int32_t seed = SaturatedInt(static_cast<double>(seconds + draw));
    _rand.Seed(seed);
    return seed;
}

bool PuxSkillManager::CalcConditionValue(const gameproto::SkillBaseData* skillData) {
    if (!skillData) return false;
    // Only the chance type rolls; rows with another condition type pass here without touching
    // _rand.
    if (skillData->conditionvaluetype() != kConditionChance) return true;
    ReseedRand(static_cast<float>(engine::Engine::Instance().time().realtimeSinceStartup()));
    // The roll must be below the value. With a condition value of 30 a roll of 29 passes and 30
    // does not; a value of 0 never passes.
    return _rand.Range(0, 100) < skillData->conditionvalue();
}

// ---- Single play: start, directing and check points ----

void PuxSkillManager::ActiveSubCharacterSkill(proto::CharacterCode characterCode,
                                              const std::vector<gameproto::SkillBaseData>& listSkillData) {
    for (const auto& row : listSkillData) ActiveSubCharacterSkill(characterCode, row);
}

// Single play only. The chance is rolled once here, and a row that fails is neither applied nor
// listed. Rows that pass are listed whatever their invoke type, even those already applied, so
// readers of the list must look at the type.
void PuxSkillManager::ActiveSubCharacterSkill(proto::CharacterCode characterCode,
                                              const gameproto::SkillBaseData& skillData) {
    if (!PlayInfo() || PlayInfo()->gameMode.Value() != proto::GAME_MODE_SINGLE) return;
    if (!CalcConditionValue(&skillData)) return;
    const std::int32_t invoke = skillData.invoketype();
    if (invoke != kInvokeGameStart && invoke != kInvokeGameIng) SetSubCharacterSkill(characterCode, skillData);
    if (characterCode != proto::CHARACTER_CODE_NONE) _listSubSkillApplyData.push_back({characterCode, skillData});
}

// Applies the listed start rows one after another with a wait after each, then moves the game to
// the countdown. The tutorial and an empty list skip the rows but still take the end wait and the
// state change. Without play info it ends at once and leaves the state alone.
engine::Task PuxSkillManager::SubCharacterSkillDirecting(std::function<void(const SkillInfo&)> onLimitEffect) {
    GlobalPlayInfo* info = PlayInfo();
    if (!info) co_return;
    const MapInfo* map = info->PuxMapData.get();
    const bool tutorial = map && map->mapType == proto::GAME_MAP_TYPE_TUTORIAL;
    if (!tutorial && !_listSubSkillApplyData.empty()) {
        info->SetGameState(GameState::SubCharacterSkill);
        // A copy: an applied row may not change the list under the walk.
        const std::vector<SkillInfo> rows = _listSubSkillApplyData;
        for (const SkillInfo& row : rows) {
            // Rows of other types were either applied on activation or belong to the check points;
            // applying them here would give their effect at the wrong time or twice.
            if (row.skillData.invoketype() != kInvokeGameStart) continue;
            SetSubCharacterSkill(row.characterCode, row.skillData);
            const std::int32_t playType = PlayTypeOf(info);
            const std::int32_t code = row.skillData.rewardtype();
            // The callback is told only when the row really moves the stage's own limit: 10015 on
            // a time stage, 10006 on a capsule stage.
            if (onLimitEffect && ((code == 10015 && playType == kPlayTypeTime) ||
                                  (code == 10006 && playType == kPlayTypeCapsules)))
                onLimitEffect(row);
            co_await engine::WaitForSeconds(kDirectingRowWait);
        }
    }
    co_await engine::WaitForSeconds(kDirectingEndWait);
    info->SetGameState(GameState::CountDown);
}

// Called at a check point with the reward code to try. Each assistant slot is searched for a
// matching row, and several characters may fire in one call. Returns true if at least one did,
// which the board's door passes on for 10034.
bool PuxSkillManager::ActiveSubCharacterSkill_InGamePlay(std::int32_t checkRewardType) {
    GlobalPlayInfo* info = PlayInfo();
    if (!info || info->gameMode.Value() != proto::GAME_MODE_SINGLE || info->gameState.Value() != GameState::Play)
        return false;
    bool fired = false;
    // A copy: an applied row starts tasks but never reloads the slots.
    const auto skills = _skills;
    for (const auto& [slot, rows] : skills) {
        // Slot 0 holds the main character, whose skill is not an assistant skill.
        if (slot < 1 || !rows || rows->empty()) continue;
        const proto::CharacterCode code = EquippedCharacter(static_cast<std::size_t>(slot));
        if (std::find(_listTriggeredSubCharacter.begin(), _listTriggeredSubCharacter.end(), code) !=
            _listTriggeredSubCharacter.end())
            continue;
        for (const auto& row : *rows) {
            if (row.rewardtype() != checkRewardType) continue;
            // 10033 fires only when the move limit equals the row's value exactly. With a value of
            // 10 it fires at a limit of 10 and raises it to 20; at 11 or 9 it does not.
            if (checkRewardType == kCheckPillAdd &&
                SkillCount(row.rewardvalue()) != info->User[0].moveCountLimit.Value())
                continue;
            // A failed roll does not mark the character as triggered, so the same row may be tried
            // again at the next check point.
            if (!CalcConditionValue(&row)) continue;
            SetSubCharacterSkill(code, row);
            _listTriggeredSubCharacter.push_back(code);
            fired = true;
            // One in-play skill per character per game.
            break;
        }
    }
    return fired;
}

// ---- Versus ----

void PuxSkillManager::SubCharacterSkill_MadeBlock(proto::CharacterCode useCharacter, std::int32_t rewardType,
                                                  proto::BlockType blockType,
                                                  const std::vector<proto::Position>& listPos) {
    // One message serves all positions and is sent once after the loop. An empty list changes no
    // block but still sends it when the link is up.
    proto::MultiGameSkillSigC1_3_5 applySkill;
    std::int32_t passed = rewardType;
    // Queued regeneration entries arrive with 0, since no code was kept with them. The code is
    // then taken from the block type: flower gives 30027, shell 30026, and anything else stays 0.
    if (passed == 0) {
        passed = blockType == proto::BLOCK_TYPE_HELP_FLOWER  ? 30027
                 : blockType == proto::BLOCK_TYPE_HELP_SHELL ? 30026
                                                              : 0;
    }
    for (const proto::Position& pos : listPos)
        BlockTypeChageByBlockType(useCharacter, passed, blockType, Point(pos.posx(), pos.posy()), applySkill);
    // The local board changes even while the link is down; only the message waits for it.
    if (!S().server || !S().connection.IsConnected()) return;
    applySkill.set_charactercode(useCharacter);
    applySkill.set_ischagne(true);
    applySkill.set_isadd(false);
    S().server->Send(applySkill);
}

void PuxSkillManager::SubCharacterSkill_RegenMadeBlock(proto::CharacterCode useCharacter, proto::BlockType blockType,
                                                       const std::vector<proto::Position>& listPos) {
    if (listPos.empty()) return;
    // Keeps its own copy of the positions, because the caller's list need not outlive the call.
    // Nothing changes on the board until RunRegenMadeBlocks runs.
    listRegenChangeBlockPos.push_back({blockType, useCharacter, listPos});
}

void PuxSkillManager::RunRegenMadeBlocks(std::int32_t wallRows) {
    if (listRegenChangeBlockPos.empty()) return;
    // The queue is taken out before any entry runs, so each is applied once and an entry added
    // meanwhile waits for the next lines. The clear guarantees an empty list, which a move alone
    // does not promise.
    std::vector<ChangePosData> queued = std::move(listRegenChangeBlockPos);
    listRegenChangeBlockPos.clear();
    // The kept cells name rows of the lines that just came in as if they
    // stood at the top; those lines lie below the wall rows there.
    for (ChangePosData& entry : queued) {
        // With 2 wall rows, a kept row of 0 becomes -2 and a row of 1 becomes -1.
        for (proto::Position& pos : entry.listPos) pos.set_posy(SaturatedSum(pos.posy(), -wallRows));
        SubCharacterSkill_MadeBlock(entry.character, 0, entry.blockType, entry.listPos);
    }
}

void PuxSkillManager::ApplyMultiGameStartSubSkill(const std::vector<proto::MultiSkillInfo>& entries) {
    // Unlike the single-play start there is no chance roll and no wait: each entry is applied at
    // once, with its own positions, in the order received.
    for (const proto::MultiSkillInfo& entry : entries) {
        const std::vector<proto::Position> positions(entry.position().begin(), entry.position().end());
        SetSubCharacterSkill(static_cast<proto::CharacterCode>(entry.charactercode()), entry.skillbasedata(),
                             &positions);
    }
}

void PuxSkillManager::ApplyMultiGameStartSubSkill() {
    if (!PlayInfo()) return;
    // A copy: an entry's effect may not change the list under the walk.
    const std::vector<proto::MultiSkillInfo> entries = PlayInfo()->User[0].multiGameStartApplySubSkill;
    ApplyMultiGameStartSubSkill(entries);
}

bool PuxSkillManager::ApplySkillSubSig(const proto::SkillSubSigS& signal) {
    GlobalPlayInfo* info = PlayInfo();
    // Signals for another user are left alone and reported as not handled.
    if (!info || signal.userno() != info->User[0].userNo.Value()) return false;
    const std::int32_t slot = signal.characterslot();
    if (slot < 0 || slot >= CharacterSlotCount) return false;
    // The slot is checked before this lookup because it indexes the array directly. The character
    // comes from the local player's own slots, as the signal names only the slot.
    const proto::CharacterCode code = info->User[0].characterInfo[static_cast<std::size_t>(slot)].characterCode.Value();
    if (code == proto::CHARACTER_CODE_NONE) return false;
    const std::vector<gameproto::SkillBaseData> rows(signal.skillbasedata().begin(), signal.skillbasedata().end());
    const std::vector<proto::Position> positions(signal.pos().begin(), signal.pos().end());
    SetSubCharacterSkill(code, rows, &positions);
    // The answer goes out after the rows are applied and names only the first row's code, however
    // many there were. A signal without rows sends no answer but still returns true.
    if (!rows.empty() && S().server) {
        proto::MultiGameSkillUsedSigC used;
        used.set_rewardtype(static_cast<proto::RewardType>(rows.front().rewardtype()));
        S().server->Send(used);
    }
    return true;
}

// ---- The board's doors ----

class PuxSkillManager::AssistantDoor final : public PuxBoardEffects, public PuxBoardAssistants {
public:
    // One object implements both board interfaces and forwards to the manager. It holds a Ref and
    // asks it at each call, so a call that finds no manager does nothing, and the end check
    // answers false.
    explicit AssistantDoor(PuxSkillManager& manager) : _manager(&manager) {}

    void FireAssistantSkills(std::int32_t rewardType) override {
        if (PuxSkillManager* m = _manager.Get()) m->ActiveSubCharacterSkill_InGamePlay(rewardType);
    }
    bool ActiveEndCheckPillAdd() override {
        PuxSkillManager* m = _manager.Get();
        return m && m->ActiveSubCharacterSkill_InGamePlay(kEndCheckPillAdd);
    }
    // Entry point for the queued regeneration blocks: the board calls it once new lines are in and
    // passes the wall rows needed to shift the kept positions.
    void OnNewLinesTaken(std::int32_t wallRows) override {
        if (PuxSkillManager* m = _manager.Get()) m->RunRegenMadeBlocks(wallRows);
    }

private:
    engine::Ref<PuxSkillManager> _manager;
};

// The door is made on first use by whichever of the two accessors is called first, and both then
// return that same object. The reference is valid only while the manager keeps _assistantDoor.
PuxBoardEffects& PuxSkillManager::AssistantEffects() {
    if (!_assistantDoor) _assistantDoor = std::make_shared<AssistantDoor>(*this);
    return *_assistantDoor;
}

PuxBoardAssistants& PuxSkillManager::Assistants() {
    if (!_assistantDoor) _assistantDoor = std::make_shared<AssistantDoor>(*this);
    return *_assistantDoor;
}

}  // namespace tavor
