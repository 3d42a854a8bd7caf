#pragma once
// The particle each break and helper effect of the board shows: the
// effects door plays particles by kind, so the board names the kind here.
// NONE: the effect has no particle (it is an animation, or nothing).
#include "Common.pb.h"
#include "app/EffectTypes.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

struct PuxBoardEffectKinds {
    // The break of a block of the type.
    static Effect_Particle_Type BreakBlock(proto::BlockType blockType);
    // Coin bricks show their coin a cell above the brick.
    static bool BreakBlockRaised(proto::BlockType blockType);
    // The break of a status taken off a block (a virus brick's is the
    // brick animation, not a particle).
    static Effect_Particle_Type BreakStatus(proto::BlockStatus status);
    // The break effect of an item's hit in place of the block's; NONE for an
    // item without one.
    static Effect_Particle_Type BreakByItem(std::int32_t itemCode);
    // The pick-up of a helper (1001, the shell).
    static Effect_Particle_Type BlockGet(std::int32_t blockType);
    // A sliding shell turning (isCollision) or ending.
    static Effect_Particle_Type ShellCollision(bool isCollision) {
        return isCollision ? Effect_Particle_Type::SHELL_COLLISION : Effect_Particle_Type::SHELL_DESTROY;
    }
};

}  // namespace tavor
