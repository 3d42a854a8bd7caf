/*
 * Connects the board's trail, effect and sprite doors to the effect manager and the sprite
 * resources. The doors hold lookup functions rather than the objects, so a manager that appears or
 * goes away after the filling is noticed at the next call. Each door also has an answer for a null
 * lookup, which lets the board run its rules without any display.
 */
#include "stage/board/PuxsBoardEffectDoors.h"

#include <algorithm>

#include "assets/resources/SpriteResource.h"
#include "board/game/PuxBoardEffectKinds.h"
#include "board/pieces/PuxGameBaseObj.h"
#include "skills/effects/EffectCatalogue.h"
#include "skills/effects/PuxEffectManager.h"
#include "ui/widgets/icons/UiResources.h"

namespace tavor {

namespace {
// Upper limit for the copies of each rainbow pill effect; a smaller requested count wins.
constexpr std::int32_t kLauncherEffectCopies = 4;
}  // namespace

void FillEffectDoors(PuxsBoardDoors& doors, PuxsBoardEffectSources sources) {
    // A source given by the caller replaces the live lookup, which lets a host supply its own
    // manager.
    auto effects = sources.effects ? sources.effects
                                   : std::function<PuxEffectManager*()>([] { return PuxEffectManager::Inst(); });
    auto sprites =
        sources.sprites ? sources.sprites : std::function<SpriteResource*()>([] { return UiResources::Sprites(); });
    doors.showBlockTrail = [effects](std::int32_t type, engine::Vector2 from, engine::Vector2 to, float wait,
                                     float travel, engine::Sprite sprite, engine::FlatCall onArrive) {
        PuxEffectManager* manager = effects();
        if (!manager) {
            // The arrival still has to run when nothing is drawn: the board's mission trails
            // remove their pending count event and refresh the mission count there.
            if (onArrive) onArrive();
            return;
        }
        manager->ShowBlockTrail(type, {from.x, from.y, 0.0f}, {to.x, to.y, 0.0f}, wait, travel, std::move(onArrive),
                                std::move(sprite));
    };
    doors.preloadBlockEffects = [effects](const std::vector<proto::BlockType>& types, std::int32_t count) {
        PuxEffectManager* manager = effects();
        if (!manager) return;
        for (const proto::BlockType type : types) {
            // A block type may need up to three effects: its break, the trail's particle and the
            // one at the arrival. NONE marks a part the type does not have.
            const BlockTrailChoice trail = EffectCatalogue::BlockTrail(type);
            for (const Effect_Particle_Type particle :
                 {PuxBoardEffectKinds::BreakBlock(type), trail.trail.particle, trail.arrival}) {
                if (particle != Effect_Particle_Type::NONE) manager->PreloadEffectObject(particle, count);
            }
            // With a count of 144 these pools are asked for 4 copies, with a count of 3 for 3.
            if (type == proto::BLOCK_TYPE_PILL_ONE || type == proto::BLOCK_TYPE_PILL_TWO) {
                // The launcher's rainbow pill shows one at a time; a few cover their overlap.
                for (const Effect_Particle_Type particle :
                     {Effect_Particle_Type::PILL_RAINBOW_CREATION_01, Effect_Particle_Type::PILL_RAINBOW_CREATION_02})
                    manager->PreloadEffectObject(particle, std::min(count, kLauncherEffectCopies));
            }
        }
    };
    doors.breakVirusEffect = [effects](PuxGameBaseObj& piece) {
        // The virus break is shown whatever the piece's own block type is.
        if (PuxEffectManager* manager = effects()) manager->BreakBlock(piece, proto::BLOCK_TYPE_VIRUS, nullptr);
    };
    doors.missionVirusSprite = [sprites](proto::ColorType color) {
        const SpriteResource* resource = sprites();
        // An empty sprite makes the trail fall back to its type's own picture.
        return resource ? resource->GetMissionVirusBlock(color) : engine::Sprite();
    };
    doors.missionHiddenCoinSprite = [sprites] {
        const SpriteResource* resource = sprites();
        return resource ? resource->GetMissionHiddenCoinBlock() : engine::Sprite();
    };
    doors.missionGimmickSprite = [sprites](proto::BlockType type) {
        const SpriteResource* resource = sprites();
        return resource ? resource->GetMissionGimmickBlock(type) : engine::Sprite();
    };
}

}  // namespace tavor
