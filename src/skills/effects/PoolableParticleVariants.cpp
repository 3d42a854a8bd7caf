/*
 * Gives the parts of a particle effect their look: materials, start colours, a picture, and the
 * turn of a fire. Each OnCopied runs the base's remap and then points the class's own references
 * at the copy's parts; without that, a setter on a pooled copy would change the template's parts.
 * The setters write to the parts and start no playback, so a caller makes the look and the play
 * two separate calls.
 */
#include "skills/effects/PoolableParticleVariants.h"

#include "engine/GameObject.h"
#include "ui/widgets/icons/UiResources.h"

namespace tavor {

void PoolableParticleByColor::OnCopied(const engine::CopyMap& map) {
    PoolableParticle::OnCopied(map);
    for (Data& group : data) RemapAll(map, group.particleObjs);
}

void PoolableParticleByColor::SetColor(proto::ColorType color) {
    if (color < 1) return;
    // Colours count from 1 and the list from 0: colour 1 reads colors[0], colour 3 reads
    // colors[2]. A group with only two colours is passed over for colour 3, while the other groups
    // still change.
    const auto at = static_cast<std::size_t>(color - 1);
    for (const Data& group : data) {
        if (at >= group.colors.size()) continue;
        for (const auto& system : group.particleObjs) {
            if (engine::ParticleSystem* s = system.Get()) s->main.startColor = group.colors[at];
        }
    }
}

void PoolableParLockDestroy::OnCopied(const engine::CopyMap& map) {
    PoolableParticle::OnCopied(map);
    cage = Remap(map, cage);
    particle = Remap(map, particle);
}

void PoolableParLockDestroy::SetColor(proto::ColorType color) {
    const SpriteResource* sprites = UiResources::Sprites();
    if (!sprites) return;
    // The two parts are tested apart, so an effect with only one of them still gets that one's
    // material.
    if (engine::Renderer* r = cage.Get()) r->SetMaterial(sprites->GetLockDestroyCageEffect(color));
    if (engine::Renderer* r = particle.Get()) r->SetMaterial(sprites->GetLockDestroyEffect(color));
}

void PoolableParGimmickLockDestroy::OnCopied(const engine::CopyMap& map) {
    PoolableParticle::OnCopied(map);
    gimmickVirus = Remap(map, gimmickVirus);
    flare = Remap(map, flare);
}

void PoolableParGimmickLockDestroy::SetColor(proto::ColorType color) {
    const SpriteResource* sprites = UiResources::Sprites();
    if (!sprites) return;
    // The reference names the object, not its renderer, so the renderer is looked up at each call;
    // without one the flare below is still coloured.
    if (engine::GameObject* virus = gimmickVirus.Get()) {
        if (auto* r = virus->GetComponent<engine::ParticleSystemRenderer>()) {
            r->SetMaterial(sprites->GetLockGimmickDestroyEffect(color));
        }
    }
    if (engine::ParticleSystem* f = flare.Get()) f->main.startColor = sprites->GetLockGimmickDestroyFlareEffect(color);
}

void PoolableParChangableMaterial::OnCopied(const engine::CopyMap& map) {
    PoolableParticle::OnCopied(map);
    changableParticle = Remap(map, changableParticle);
}

void PoolableParChangableMaterial::SetMaterial(int idx) {
    engine::ParticleSystemRenderer* r = changableParticle.Get();
    // With two materials, 0 and 1 pass; -1 and 2 leave the renderer as it is. The sign is tested
    // before the cast to an unsigned index.
    if (!r || idx < 0 || idx >= static_cast<int>(materials.size())) return;
    const engine::Material& m = materials[static_cast<std::size_t>(idx)];
    r->SetMaterial(m);
    // A renderer without a trail material is not given one.
    if (r->trailMaterial) r->trailMaterial = m;
}

void PoolableParBurningTwoPillDestroy::OnCopied(const engine::CopyMap& map) {
    PoolableParticle::OnCopied(map);
    FireEffectParent = Remap(map, FireEffectParent);
}

void PoolableParBurningTwoPillDestroy::SetFireEffectRotZero() {
    if (engine::Transform* fire = FireEffectParent.Get()) {
        // Cancels this object's turn about z: at 90 the fire gets -90, and 90 - 90 = 0. The angle
        // is read once, so a later turn of this object needs another call.
        fire->localEulerAngles = engine::Vector3(0.0f, 0.0f, -transform().localEulerAngles.z);
    }
}

void PoolableMurbelSkillParticle::OnCopied(const engine::CopyMap& map) {
    PoolableParticle::OnCopied(map);
    PillImage = Remap(map, PillImage);
}

void PoolableMurbelSkillParticle::SetColor(proto::ColorType color) {
    const SpriteResource* sprites = UiResources::Sprites();
    engine::Image* image = PillImage.Get();
    if (!sprites || !image) return;
    image->sprite = sprites->GetPillEffectOfMurbelSkill(color);
}

}  // namespace tavor
