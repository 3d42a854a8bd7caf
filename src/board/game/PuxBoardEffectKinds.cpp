/*
 * Plain lookups from block type, block status or item code to the particle to play. They hold no
 * state and can be called in any order; whatever has no entry gives NONE, so callers must be ready
 * for it.
 */
#include "board/game/PuxBoardEffectKinds.h"

namespace tavor {

using P = Effect_Particle_Type;

// Several types may share a particle, as the two pill types and the four random helpers do. A new
// block type shows no particle until it gets a case here.
Effect_Particle_Type PuxBoardEffectKinds::BreakBlock(proto::BlockType blockType) {
    switch (blockType) {
        case proto::BLOCK_TYPE_VIRUS:
        case proto::BLOCK_TYPE_MOVE_VIRUS: return P::VIRUS_BREAK;
        case proto::BLOCK_TYPE_PILL_TWO:
        case proto::BLOCK_TYPE_PILL_ONE: return P::PILL_BREAK;
        case proto::BLOCK_TYPE_GIMMICK_COIN_BRICK: return P::BONUS_BRICK_COIN;
        case proto::BLOCK_TYPE_GIMMICK_MISSION_COIN_BRICK: return P::MISSION_BRICK_COIN;
        case proto::BLOCK_TYPE_GIMMICK_LOCK: return P::GIMMICK_LOCK_BREAK;
        case proto::BLOCK_TYPE_GIMMICK_WOOD_BOX: return P::GIMMICK_WOOD_BOX_BREAK;
        case proto::BLOCK_TYPE_GIMMICK_MISSION_LIGHT_BULB: return P::GIMMICK_LIGHT_BULB_BREAK;
        case proto::BLOCK_TYPE_GIMMICK_COLOR_BRICK: return P::GIMMICK_COLOR_BRICK;
        case proto::BLOCK_TYPE_GIMMICK_MISSION_KEY: return P::GIMMICK_MISSION_KEY_BREAK;
        case proto::BLOCK_TYPE_GIMMICK_MISSION_DOOR: return P::GIMMICK_MISSION_DOOR_BREAK;
        case proto::BLOCK_TYPE_GIMMICK_OX: return P::GIMMICK_OX_BREAK;
        // The flower has no break particle of its own here and uses the bomb's.
        case proto::BLOCK_TYPE_HELP_FLOWER: return P::BOMB_ACTIVE;
        case proto::BLOCK_TYPE_HELP_BONUS_COUNT_BOX: return P::BONUS_MOVE_COUNT_BREAK;
        case proto::BLOCK_TYPE_HELP_RANDOM:
        case proto::BLOCK_TYPE_HELP_RANDOM_SHELL:
        case proto::BLOCK_TYPE_HELP_RANDOM_MUSHROOM:
        case proto::BLOCK_TYPE_HELP_RANDOM_FLOWER: return P::QUESTION_BOX_BREAK;
        default: return P::NONE;
    }
}

// Covers the same two types that BreakBlock maps to a coin particle; a further coin brick has to
// be added in both.
bool PuxBoardEffectKinds::BreakBlockRaised(proto::BlockType blockType) {
    return blockType == proto::BLOCK_TYPE_GIMMICK_COIN_BRICK || blockType == proto::BLOCK_TYPE_GIMMICK_MISSION_COIN_BRICK;
}

Effect_Particle_Type PuxBoardEffectKinds::BreakStatus(proto::BlockStatus status) {
    switch (status) {
        case proto::BLOCK_STATUS_BUBBLE: return P::BUBBLE_BREAK;
        case proto::BLOCK_STATUS_DUST: return P::DUST_OFF;
        case proto::BLOCK_STATUS_CLOUD: return P::CLOUD_DESTROY;
        // This is the status on a block, shown as a cage breaking; the lock that is a block type
        // of its own has a different particle in BreakBlock.
        case proto::BLOCK_STATUS_LOCKED: return P::GIMMICK_CAGE_BREAK;
        default: return P::NONE;
    }
}

// NONE tells the caller that the item does not replace the block's own effect.
Effect_Particle_Type PuxBoardEffectKinds::BreakByItem(std::int32_t itemCode) {
    return itemCode == proto::ITEM_CODE_CAPSULE_DEL ? P::BREAK_BY_CAPSULE_DEL_ITEM : P::NONE;
}

// Takes a plain integer, so values outside the enum are accepted and give NONE.
Effect_Particle_Type PuxBoardEffectKinds::BlockGet(std::int32_t blockType) {
    return blockType == proto::BLOCK_TYPE_HELP_SHELL ? P::SHELL_GET : P::NONE;
}

}  // namespace tavor
