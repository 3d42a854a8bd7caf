/*
 * Answers which effect or sound goes with a game event, mostly from constant tables: trails by
 * block code, break effects by reward type and block type, whole-board effects by reward type and
 * doctor. A table lookup scans from the top and takes the first row that lists the code, so a
 * repeat further down would never be reached. A code without a row gives a default choice, not an
 * error. The fire skills are settled by a step number before the table is read, and attack shots
 * are mapped without one. No state is kept between calls.
 */
#include "skills/effects/EffectCatalogue.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "assets/sound/SoundKeys.h"

namespace tavor {

namespace {

using P = Effect_Particle_Type;
using A = Effect_Animation_Type;

// Par and Ani fill one half of a choice and set the other to NONE, so a table entry built with
// them names a particle or an animation, not both.
constexpr EffectChoice Par(P p) { return EffectChoice{p, A::NONE}; }
constexpr EffectChoice Ani(A a) { return EffectChoice{P::NONE, a}; }
constexpr EffectChoice kNone{};

// ---- Block trails ------------------------------------------------------------------------

struct BlockTrailRow {
    // Block types and block statuses share this one column as plain integers, so their values must
    // not overlap; of two equal codes the earlier row would win.
    std::int32_t code;
    BlockTrailChoice choice;
};

// The size is written out, so it has to grow with each added row; set too high, it would leave
// zero-filled rows at the end. Trail and arrival effect are independent: the shell has a GET
// effect but no trail, and the mushroom has a trail but no GET effect. Dust is the one row whose
// trail is an animation.
constexpr std::array<BlockTrailRow, 23> kBlockTrails = {{
    {proto::BLOCK_TYPE_VIRUS, {Par(P::VIRUS_TRAIL), P::VIRUS_GET, -1}},
    {proto::BLOCK_TYPE_MOVE_VIRUS, {Par(P::VIRUS_TRAIL), P::VIRUS_GET, -1}},
    {proto::BLOCK_STATUS_BUBBLE, {Par(P::GIMMICK_TRAIL), P::BUBBLE_GET, -1}},
    {proto::BLOCK_STATUS_VIRUS_BRICK, {Par(P::GIMMICK_TRAIL), P::NONE, -1}},
    {proto::BLOCK_STATUS_HELMET_OFF, {Par(P::GIMMICK_TRAIL), P::VIRUS_GET, -1}},
    {proto::BLOCK_STATUS_ICE, {Par(P::GIMMICK_TRAIL), P::BUBBLE_GET, -1}},
    {proto::BLOCK_STATUS_CLOUD, {Par(P::GIMMICK_TRAIL), P::BUBBLE_GET, -1}},
    {proto::BLOCK_STATUS_DUST, {Ani(A::BAT_TRAIL), P::BUBBLE_GET, -1}},
    {proto::BLOCK_STATUS_LOCKED, {Par(P::GIMMICK_TRAIL), P::NONE, -1}},
    {proto::BLOCK_TYPE_GIMMICK_BRICK, {Par(P::GIMMICK_TRAIL), P::GIMMICK_GET, -1}},
    {proto::BLOCK_TYPE_GIMMICK_COIN_BRICK, {Par(P::GIMMICK_TRAIL), P::COIN_GET, -1}},
    {proto::BLOCK_TYPE_GIMMICK_MISSION_COIN_BRICK, {Par(P::GIMMICK_TRAIL), P::MISSION_COIN_GET, 0}},
    {proto::BLOCK_TYPE_GIMMICK_LOCK, {Par(P::GIMMICK_TRAIL), P::BUBBLE_GET, -1}},
    {proto::BLOCK_TYPE_GIMMICK_WOOD_BOX, {Par(P::GIMMICK_TRAIL), P::BUBBLE_GET, -1}},
    {proto::BLOCK_TYPE_GIMMICK_COLOR_BRICK, {Par(P::GIMMICK_TRAIL), P::BUBBLE_GET, -1}},
    {proto::BLOCK_TYPE_GIMMICK_MISSION_LIGHT_BULB, {Par(P::VIRUS_TRAIL), P::MISSION_COIN_GET, 1}},
    {proto::BLOCK_TYPE_GIMMICK_MISSION_DOOR, {Par(P::VIRUS_TRAIL), P::VIRUS_GET, -1}},
    {proto::BLOCK_TYPE_GIMMICK_OX, {Par(P::GIMMICK_TRAIL), P::OX_COIN_GET, -1}},
    {proto::BLOCK_TYPE_HELP_SHELL, {kNone, P::SHELL_GET, -1}},
    {proto::BLOCK_TYPE_HELP_MUSHROOM, {Par(P::MUSHROOM_TRAIL), P::NONE, -1}},
    {proto::BLOCK_TYPE_HELP_BONUS_COUNT_BOX, {Par(P::GIMMICK_TRAIL), P::NONE, -1}},
    {proto::BLOCK_TYPE_SPECIAL_BIG_COIN, {Par(P::HIDDEN_COIN_TRAIL), P::HIDDEN_COIN_GET, -1}},
    // Helmet (13) and the box (19) have no trail: they are never mission
    // targets a piece flies to.
    {proto::BLOCK_TYPE_NONE, {kNone, P::NONE, -1}},
}};

// ---- Skill break effects, per cell -------------------------------------------------------

struct SkillBreakRow {
    // An initializer_list does not own its numbers. They live as long as the table because each
    // row is brace-initialised in place; a row built inside a helper function and returned from it
    // would be left with a dangling list.
    std::initializer_list<std::int32_t> codes;
    EffectChoice virus;
    EffectChoice pillTwo;
    EffectChoice other;
};

// The three columns do not fall back on each other, so a row whose effect is the same for every
// block repeats it three times.
const SkillBreakRow kSkillBreaks[] = {
    // ARemoveLineHeight, MRemoveLineHeight
    {{1002, 3002}, Par(P::BREAK_BY_RANDOM_VERTICAL_LINE_SKILL), Par(P::BREAK_BY_RANDOM_VERTICAL_LINE_SKILL),
     Par(P::BREAK_BY_RANDOM_VERTICAL_LINE_SKILL)},
    // ARemoveIce
    {{1009}, Par(P::BREAK_BY_RANDOM_ICE_STATUS_SKILL), Par(P::BREAK_BY_RANDOM_ICE_STATUS_SKILL),
     Par(P::BREAK_BY_RANDOM_ICE_STATUS_SKILL)},
    // ARemoveBrick
    {{1010}, Ani(A::BREAK_BY_RANDOM_BRICK_SKILL), Ani(A::BREAK_BY_RANDOM_BRICK_SKILL),
     Ani(A::BREAK_BY_RANDOM_BRICK_SKILL)},
    // ARemoveAdjacentLineWidth, ARemoveLineWidthCompletely
    {{1013, 1028}, Par(P::BREAK_BY_ADJACENT_HORIZONTAL_LINE_SKILL), Par(P::BREAK3_BY_ADJACENT_HORIZONTAL_LINE_SKILL),
     Par(P::BREAK2_BY_ADJACENT_HORIZONTAL_LINE_SKILL)},
    // ARemoveAimMarkBlock
    {{1023}, Par(P::BREAK_BY_AIM_TARGET_DESTROY_SKILL), Par(P::BREAK_BY_AIM_TARGET_DESTROY_SKILL),
     Par(P::BREAK_BY_AIM_TARGET_DESTROY_SKILL)},
    // ARemoveAdjacentLineWidthCompletely
    {{1027}, Par(P::BREAK_BY_ADJACENT_HORIZONTAL_LINE_SKILL_2), Par(P::BREAK3_BY_ADJACENT_HORIZONTAL_LINE_SKILL_2),
     Par(P::BREAK2_BY_ADJACENT_HORIZONTAL_LINE_SKILL_2)},
    // ARemoveLineHeightCompletely, ARemoveBigLLine, ARemoveRandomAreaCompletely,
    // MRemoveBigLLine, MRemoveRandomAreaCompletely
    {{1029, 1032, 1033, 3034, 3035}, Par(P::BREAK_BY_RANDOM_VERTICAL_LINE_SKILL_2),
     Par(P::BREAK3_BY_RANDOM_VERTICAL_LINE_SKILL_2), Par(P::BREAK2_BY_RANDOM_VERTICAL_LINE_SKILL_2)},
    // ARemoveColorBrickCompletely
    {{1031}, Par(P::BREAK_BY_COLORBOX_DESTROY), Par(P::BREAK_BY_COLORBOX_DESTROY), Par(P::BREAK_BY_COLORBOX_DESTROY)},
    // MRemoveAdjacentLineWidthCompletely
    {{3029}, Par(P::MULTI_BREAK_BY_ADJACENT_HORIZONTAL_LINE_SKILL_2),
     Par(P::BREAK3_BY_ADJACENT_HORIZONTAL_LINE_SKILL_2), Par(P::BREAK2_BY_ADJACENT_HORIZONTAL_LINE_SKILL_2)},
    // MRemoveLineWidthCompletely
    {{3030}, Par(P::MULTI_BREAK_BY_ADJACENT_HORIZONTAL_LINE_SKILL), Par(P::BREAK3_BY_ADJACENT_HORIZONTAL_LINE_SKILL),
     Par(P::BREAK2_BY_ADJACENT_HORIZONTAL_LINE_SKILL)},
    // MRemoveLineHeightCompletely
    {{3031}, Par(P::MULTI_BREAK_BY_ADJACENT_HORIZONTAL_LINE_SKILL), Par(P::BREAK3_BY_RANDOM_VERTICAL_LINE_SKILL_2),
     Par(P::BREAK2_BY_RANDOM_VERTICAL_LINE_SKILL_2)},
    // MRemoveChangeToWoodBox
    {{3032}, Par(P::MULTI_CHANGE_BLOCK_TO_WOODBOX), Par(P::MULTI_CHANGE_BLOCK_TO_WOODBOX),
     Par(P::MULTI_CHANGE_BLOCK_TO_WOODBOX)},
};

// ---- Whole-board skill effects -----------------------------------------------------------

// `character` not 0: that doctor's effect in place of `effect`.
struct SkillEffectRow {
    std::initializer_list<std::int32_t> codes;
    EffectChoice effect;
    std::int32_t character = 0;
    // Read only when `character` is not 0, so rows without a doctor of their own can leave it out.
    EffectChoice byCharacter = {};
};

// Codes 1032, 1033, 3034 and 3035 are not listed, as SkillEffect answers them before it gets here.
// The 1000s and 3000s do not pair by a fixed offset (1003 goes with 3003, but 1009 with 3012), so
// each code is spelled out. 1010 and 3013 share their normal effect but need separate rows,
// because doctor 34 has a different one for each.
const SkillEffectRow kSkillEffects[] = {
    {{1001, 3001}, Par(P::BREAK_LOWER_HORIZONTAL_LINE_SKILL)},
    {{1002, 3002}, Par(P::BREAK_RANDOM_VERTICAL_LINE_SKILL)},
    {{1003, 3003}, Par(P::BREAK_RANDOM_BLOCK_SKILL)},
    {{1005}, Par(P::BREAK_RANDOM_AREA_SKILL)},
    {{1006}, Par(P::BREAK_RANDOM_T_LINE_SKILL)},
    {{1007, 3011, 10025, 30016}, Ani(A::CHANGE_BLOCK_TO_RANDOM_HELP_BLOCK_SKILL), 32,
     Par(P::MULTI_CREATION_CLOUD_EFFECT)},
    {{1008}, Par(P::BREAK_RANDOM_BUBBLE_STATUS_SKILL), 35, Par(P::BREAK_BUBBLE_BY_QUORVEL)},
    {{1009, 3012}, Par(P::BREAK_RANDOM_ICE_STATUS_SKILL)},
    {{1010}, Ani(A::BREAK_RANDOM_BRICK_SKILL), 34, Par(P::BREAK_BLOCK_BY_SHELVIK_MARCHET)},
    {{1011, 3015}, Par(P::BREAK_RANDOM_BLOCK_INCLUDE_EMPTY_CELL_SKILL), 33, Par(P::BREAK_BLOCK_BY_FUNGREL_TOWER)},
    {{1012}, Ani(A::BREAK_RANDOM_L_LINE_SKILL)},
    {{1013}, Par(P::BREAK_ADJACENT_HORIZONTAL_LINE_SKILL)},
    {{1014}, Par(P::CHANGE_TO_BAT)},
    {{1016, 3018}, Ani(A::SKILL_SELECT_BLOCK_BREAK)},
    {{1017, 3019}, Ani(A::SKILL_CHANGE_BLOCK_TO_BOMB), 7, Ani(A::CHANGE_BLOCK_TO_RANDOM_HELP_BLOCK_SKILL)},
    {{1018, 3020}, Ani(A::SKILL_CHANGE_BLOCK_TO_SHELL)},
    {{1019, 3021}, Par(P::SKILL_CHANGE_RAINBOW_PILL)},
    {{1020, 3022}, Ani(A::SKILL_CHANGE_SAME_COLOR_PILL)},
    {{1021, 3023}, Par(P::SKILL_PILL_FLOATING)},
    {{1022, 3024}, Ani(A::SKILL_PILL_UP_LINE)},
    {{1023}, Ani(A::SKILL_AIM_TARGET)},
    {{1024, 3026}, Ani(A::SKILL_MADE_HALF_PILL)},
    {{1025, 3027}, Par(P::SKILL_CHANGE_VIRUS_TO_RAINBOW_PILL)},
    {{1026, 3028}, Par(P::SKILL_BREAK_MOST_COLOR_VIRUS)},
    {{1027, 3029}, Par(P::BREAK_ADJACENT_HORIZONTAL_LINE_SKILL_2)},
    {{1028, 3030}, Par(P::BREAK_LOWER_HORIZONTAL_LINE_SKILL_2)},
    {{1029, 3031}, Par(P::BREAK_RANDOM_VERTICAL_LINE_SKILL_2)},
    {{1030}, Par(P::BREAK_BY_WOODBOX)},
    {{1031, 3033}, Par(P::BURN_BY_COLORBOX)},
    {{1034}, Par(P::COIN_GET_EFFECT)},
    {{3008}, Ani(A::SKILL_CHANGE_BLOCK_TO_CLOUD), 32, Par(P::MULTI_CREATION_CLOUD_EFFECT)},
    {{3010}, Par(P::CHANGE_TO_BUBBLE)},
    {{3013}, Ani(A::BREAK_RANDOM_BRICK_SKILL), 34, Par(P::MULTI_BREAK_BLOCK_BY_SHELVIK_MARCHET)},
    {{3016}, Par(P::DUST_OFF)},
    {{3032}, Par(P::MULTI_CHANGE_BLOCK_TO_WOODBOX)},
    {{30020}, Ani(A::SKILL_SUB_HEIGHT_LINE_BREAK)},
    {{30022}, Ani(A::SKILL_SUB_WIDTH_LINE_BREAK)},
};

bool Lists(std::initializer_list<std::int32_t> codes, std::int32_t code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

// Takes a block type or a block status. Codes without a row, such as the helmet's, end in the
// default choice after the loop.
BlockTrailChoice EffectCatalogue::BlockTrail(std::int32_t code) {
    for (const BlockTrailRow& row : kBlockTrails) {
        if (row.code == code) return row.choice;
    }
    return {};
}

EffectChoice EffectCatalogue::SkillBreak(std::int32_t rewardType, proto::BlockType blockType) {
    for (const SkillBreakRow& row : kSkillBreaks) {
        if (!Lists(row.codes, rewardType)) continue;
        // Still and moving viruses share a column. For reward type 1013 a virus gives
        // BREAK_BY_ADJACENT_HORIZONTAL_LINE_SKILL, a PILL_TWO block the BREAK3 variant and any
        // other block the BREAK2 variant.
        if (blockType == proto::BLOCK_TYPE_VIRUS || blockType == proto::BLOCK_TYPE_MOVE_VIRUS) return row.virus;
        if (blockType == proto::BLOCK_TYPE_PILL_TWO) return row.pillTwo;
        return row.other;
    }
    return {};
}

// `param` counts only for the fire skills, where the doctor is ignored; for the table rows it is
// the other way round.
EffectChoice EffectCatalogue::SkillEffect(std::int32_t rewardType, std::int32_t character, std::int32_t param) {
    // The fire skills pick their variant by the caller's step.
    if (rewardType == 1032 || rewardType == 3034) {
        static constexpr std::array<A, 3> kFire = {A::SKILL_PANVO_FIRE, A::SKILL_PANVO_VERTICAL_FIRE,
                                                   A::SKILL_PANVO_HORIZONTAL_FIRE};
        // The range test guards the cast, since a negative step would become a huge index. Step 1
        // gives the vertical fire; a step outside 0 to 2 gives no effect.
        return param >= 0 && param < 3 ? Ani(kFire[static_cast<std::size_t>(param)]) : kNone;
    }
    // These two codes have only steps 0 and 1, the ball and its smoke.
    if (rewardType == 1033 || rewardType == 3035) {
        if (param == 0) return Par(P::FIRE_BALL_SKILL);
        if (param == 1) return Par(P::FIRE_BALL_SKILL_SMOKE);
        return kNone;
    }
    for (const SkillEffectRow& row : kSkillEffects) {
        if (!Lists(row.codes, rewardType)) continue;
        // The test for 0 matters: without it, a caller passing character 0 would match every row
        // that has no doctor and get its empty choice. For 1017, doctor 7 gets
        // CHANGE_BLOCK_TO_RANDOM_HELP_BLOCK_SKILL and the others SKILL_CHANGE_BLOCK_TO_BOMB.
        return row.character != 0 && row.character == character ? row.byCharacter : row.effect;
    }
    return {};
}

Effect_Particle_Type EffectCatalogue::AttackShotTrail(std::int32_t attackLine) {
    switch (attackLine) {
        case 2: return P::ATTACK_SHOT_TRAIL_2;
        case 3: return P::ATTACK_SHOT_TRAIL_3;
        case 4: return P::ATTACK_SHOT_TRAIL_4;
        // An attackLine of 1, 0 or below ends here.
        default: return P::ATTACK_SHOT_TRAIL_1;
    }
}

std::string EffectCatalogue::AttackShotSound(std::int32_t attackLine) {
    // Returns early because the sum below is meant only for keys 35 to 38.
    if (attackLine > 3) return SoundKeyText(SOUND_GAME_PUXM::Attack_Throw4);
    // 35 Attack_Hit2, 36..38 Attack_Throw1..3.
    const std::int32_t key = static_cast<std::int32_t>(SOUND_GAME_PUXM::Attack_Hit2) + std::max(attackLine, 0);
    return SoundKeyText(static_cast<SOUND_GAME_PUXM>(key));
}

}  // namespace tavor
