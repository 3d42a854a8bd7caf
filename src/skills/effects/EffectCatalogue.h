#pragma once
// The catalogue's choices as tables: which effect each named show operation
// of the effect manager takes for what its caller knows (a block code, a
// skill code and the character that used it, a number of attack lines).
// The board's own kinds (board/game/PuxBoardEffectKinds.h) give the break
// effects of blocks, statuses and items; the tables here hold the rest.
//
// Plain functions over constant tables; no threading concerns.
#include <cstdint>
#include <string>

#include "Common.pb.h"
#include "app/EffectTypes.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

// A particle or an animation (a table entry names one kind); NONE both for
// no effect.
struct EffectChoice {
    Effect_Particle_Type particle = Effect_Particle_Type::NONE;
    Effect_Animation_Type animation = Effect_Animation_Type::NONE;

    bool Any() const { return particle != Effect_Particle_Type::NONE || animation != Effect_Animation_Type::NONE; }
    friend bool operator==(const EffectChoice&, const EffectChoice&) = default;
};

// A block trail by code (a BlockType value, or a BlockStatus value for a
// status target): the trail and the arrival particle, which for the mission
// coin brick and light bulb takes material 0 or 1 (−1: no material).
struct BlockTrailChoice {
    EffectChoice trail;
    Effect_Particle_Type arrival = Effect_Particle_Type::NONE;
    int material = -1;
    friend bool operator==(const BlockTrailChoice&, const BlockTrailChoice&) = default;
};

struct EffectCatalogue {
    static BlockTrailChoice BlockTrail(std::int32_t code);
    // The per-cell break effect of a skill (`rewardType`) for the broken
    // block: a virus (Virus, MoveVirus), a two-cell pill, or anything else.
    static EffectChoice SkillBreak(std::int32_t rewardType, proto::BlockType blockType);
    // The whole-board effect of a skill used by `character` (a CharacterCode
    // value); `param` picks among the variants of 1032/3034 and 1033/3035.
    static EffectChoice SkillEffect(std::int32_t rewardType, std::int32_t character, std::int32_t param);
    // The trail of a versus attack of that many lines.
    static Effect_Particle_Type AttackShotTrail(std::int32_t attackLine);
    // The SOUND_GAME_PUXM key text of a versus attack shot of that many
    // lines (below 0 counts as 0).
    static std::string AttackShotSound(std::int32_t attackLine);
};

}  // namespace tavor
