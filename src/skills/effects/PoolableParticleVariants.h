#pragma once
// Particle effects that recolour or re-texture themselves before they play.
// The sprite resource's lists (UiResources::Sprites) are indexed by the
// colour value itself (ColorType, 1 Red onward); a colour past the end of a
// list yields no material or picture (white for the flare colour), and the
// part takes that. Without a sprite resource nothing changes.
//
// Threading: main thread only.
#include <cstdint>
#include <vector>

#include "Common.pb.h"
#include "engine/animation/Math.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/Object.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "skills/effects/PoolableParticle.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

// Start colours by pill colour, per group of systems (the colour brick).
class PoolableParticleByColor : public PoolableParticle {
public:
    struct Data {
        std::vector<engine::Ref<engine::ParticleSystem>> particleObjs;
        std::vector<engine::Color32> colors;
    };
    PoolableParticleByColor() = default;
    PoolableParticleByColor(const PoolableParticleByColor&) = default;

    // Each group with a colour at color − 1 gives it to its systems as start
    // colour; other groups, and a colour below 1, change nothing.
    void SetColor(proto::ColorType color);

    std::vector<Data> data;

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

// The break of the locked status: the cage's and the particles' materials.
class PoolableParLockDestroy : public PoolableParticle {
public:
    PoolableParLockDestroy() = default;
    PoolableParLockDestroy(const PoolableParLockDestroy&) = default;

    void SetColor(proto::ColorType color);

    engine::Ref<engine::Renderer> cage;
    engine::Ref<engine::Renderer> particle;

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

// The break of the lock gimmick: the virus's particle material and the
// flare's start colour.
class PoolableParGimmickLockDestroy : public PoolableParticle {
public:
    PoolableParGimmickLockDestroy() = default;
    PoolableParGimmickLockDestroy(const PoolableParGimmickLockDestroy&) = default;

    void SetColor(proto::ColorType color);

    engine::Ref<engine::GameObject> gimmickVirus;
    engine::Ref<engine::ParticleSystem> flare;

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

// A renderer that takes one of its materials (a mission coin brick 0, a
// mission light bulb 1), its trail too when it draws one.
class PoolableParChangableMaterial : public PoolableParticle {
public:
    PoolableParChangableMaterial() = default;
    PoolableParChangableMaterial(const PoolableParChangableMaterial&) = default;

    // Nothing for an index outside `materials` or without the renderer.
    void SetMaterial(int idx);

    engine::Ref<engine::ParticleSystemRenderer> changableParticle;
    std::vector<engine::Material> materials;

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

// The burning break of a two-cell pill: the fire keeps upright whatever the
// pill's turn.
class PoolableParBurningTwoPillDestroy : public PoolableParticle {
public:
    PoolableParBurningTwoPillDestroy() = default;
    PoolableParBurningTwoPillDestroy(const PoolableParBurningTwoPillDestroy&) = default;

    // The fire's local rotation becomes (0, 0, −z), z this object's own.
    void SetFireEffectRotZero();

    engine::Ref<engine::Transform> FireEffectParent;

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

// The pill picture of the random-block and random-point break skills.
class PoolableMurbelSkillParticle : public PoolableParticle {
public:
    PoolableMurbelSkillParticle() = default;
    PoolableMurbelSkillParticle(const PoolableMurbelSkillParticle&) = default;

    void SetColor(proto::ColorType color);

    engine::Ref<engine::Image> PillImage;

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

}  // namespace tavor
