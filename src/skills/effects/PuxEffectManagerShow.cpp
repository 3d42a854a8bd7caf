// The effect manager's named show operations: each turns what its caller
// knows into an effect type (EffectCatalogue.h, PuxBoardEffectKinds.h),
// takes a free object of the type and plays it with a GameEffectBase
// player. Unless said otherwise an object plays under the effect layer at
// scale 1; "no parent" leaves it under the pool's parent. A type without an
// object shows nothing; a trail without one calls its callback at once
// (the block trail after its wait).
#include <utility>

#include "assets/sound/SoundKeys.h"
#include "board/game/PuxBoardEffectKinds.h"
#include "board/pieces/special/PuxGameBlockSpecialBigCoinObj.h"
#include "skills/effects/EffectCatalogue.h"
#include "skills/effects/PoolableParticleVariants.h"
#include "skills/effects/PuxEffectManager.h"

namespace tavor {

namespace {

using P = Effect_Particle_Type;
using A = Effect_Animation_Type;

// Drops the depth, so (3, 4, -7) becomes (3, 4, 0). The skill activation pair, the skill shot and
// the attack shot flatten their points with it; the other operations hand on the z their caller
// gave.
engine::Vector3 Flat(engine::Vector3 v) { return {v.x, v.y, 0.0f}; }

// Calling an empty std::function is an error, so the end callbacks go through here and a caller
// may leave its action out.
void Run(const std::function<void()>& f) {
    if (f) f();
}

}  // namespace

// ---- Effects at a point ----------------------------------------------------------------------

PoolableParticle* PuxEffectManager::ShowParticleEffect(Effect_Particle_Type type, engine::Vector3 position) {
    return ShowParticleEffect(type, position, 1.0f);
}

PoolableParticle* PuxEffectManager::ShowParticleEffect(Effect_Particle_Type type, engine::Vector3 position,
                                                       float scale) {
    // The lookup result goes back to the caller even when it is null, so whoever uses the returned
    // object must test it first.
    PoolableParticle* obj = GetParticle(type);
    PlayParticle(obj, scale, position, Layer());
    return obj;
}

void PuxEffectManager::AttackHitEffect(engine::Vector3 position) { ShowParticleEffect(P::ATTACK_HIT_EFFECT, position); }
void PuxEffectManager::SkillHitEffect(engine::Vector3 position) { ShowParticleEffect(P::SKILL_HIT_EFFECT, position); }
void PuxEffectManager::BombInfluenceEffect(engine::Vector3 position) { ShowParticleEffect(P::BOMB_INFLUENCE, position); }

void PuxEffectManager::GetCoinEffect(engine::Vector3 position) {
    PlayParticle(GetParticle(P::GNB_COIN_GET_EFFECT), 1.0f, position, nullptr);
}
void PuxEffectManager::GetCoinEffect_StageBase(engine::Vector3 position) {
    PlayParticle(GetParticle(P::WORLD_COIN_GET_EFFECT), 1.0f, position, nullptr);
}
void PuxEffectManager::GetMailBoxEffect(engine::Vector3 position) {
    PlayParticle(GetParticle(P::GNB_MAILBOX_GET_EFFECT), 1.0f, position, nullptr);
}
void PuxEffectManager::GetDiamondEffect(engine::Vector3 position) {
    PlayParticle(GetParticle(P::GNB_DIAMOND_GET_EFFECT), 1.0f, position, nullptr);
}

void PuxEffectManager::ShowShellCollisionEffect(bool isCollision, engine::Vector3 position) {
    ShowParticleEffect(PuxBoardEffectKinds::ShellCollision(isCollision), position);
}

// Tints the effect's image with the colour of the line before it plays. The object is touched
// ahead of the play call, which is why a missing one has to end the function here.
void PuxEffectManager::ShowBlockDownEffect(engine::Vector3 position, float scale, engine::Color lineColor) {
    PoolableParticle* obj = GetParticle(P::BLOCK_DOWN_EFFECT);
    if (obj == nullptr) return;
    if (engine::Image* image = obj->changeImg.Get()) image->color = lineColor;
    PlayParticle(obj, scale, position, Layer());
}

// The argument-less choice between winner and loser lies with the caller: isWin picks one of two
// animation types, and place, scale and layer are the same for both.
void PuxEffectManager::ShowBlockDownGuideEffect(engine::Vector3 position, float scale, bool isWin) {
    PlayAnimation(GetAnimation(isWin ? A::MULTI_REGEN_GUIDE_WIN : A::MULTI_REGEN_GUIDE_LOSE), scale, position, Layer());
}

void PuxEffectManager::ShowSubSkillLineColorChange(engine::Vector3 position, float scale) {
    PlayAnimation(GetAnimation(A::MULTI_SUB_LINE_COLOR_CHANGE), scale, position, Layer());
}

void PuxEffectManager::BreakBrick(engine::Vector3 position) {
    PlayAnimation(GetAnimation(A::ANI_BRICK_BREAK), 1.0f, position, Layer());
}

// Shares its name with the one-argument lookup it calls, and the argument list decides which of
// the two runs. This one plays and returns nothing, and it reacts to the help flower alone; other
// block types are ignored.
void PuxEffectManager::GetAnimation(engine::Vector3 position, float scale, std::int32_t type) {
    if (type != proto::BLOCK_TYPE_HELP_FLOWER) return;
    PlayAnimation(GetAnimation(A::ANI_BOMB_DESTROY), scale, position, Layer());
}

// The animator counterpart, again an overload of the lookup it calls, and limited to the big coin.
// BreakBlock passes the coin's width as the scale, so a coin whose Size().x is 2 plays at scale 2.
void PuxEffectManager::GetAnimator(engine::Vector3 position, float scale, std::int32_t type) {
    if (type != proto::BLOCK_TYPE_SPECIAL_BIG_COIN) return;
    PlayAnimator(GetAnimator(Effect_Animator_Type::ANI_HIDDEN_COIN_FIND), scale, position, Layer());
}

// First half of a two-step show: the active effect plays with the given duration, and its callback
// starts ShowSkillActionEffect at the same place and scale. Without an object for the first step
// there is nothing to carry the callback, so the second step is not shown either.
void PuxEffectManager::ShowSkillActiveEffect(float scale, float duration, engine::Vector3 position) {
    PoolableParticle* obj = GetParticle(P::SKILL_ACTIVE_EFFECT);
    if (obj == nullptr) return;
    const engine::Vector3 at = Flat(position);
    obj->SetDuration(duration);
    obj->SetOverrideDuration(true);
    // The callback can run after this function has returned, so it holds copies of the scale and
    // place and a Ref in place of a bare this. If the manager is gone by then, Get() gives null
    // and the second effect is skipped.
    PlayParticle(obj, scale, at, Layer(), [ref = engine::Ref<PuxEffectManager>(this), scale, at] {
        if (PuxEffectManager* m = ref.Get()) m->ShowSkillActionEffect(scale, at);
    });
}

// Flattens again because it can also be called directly; a point that already has z = 0 is
// unchanged by it.
void PuxEffectManager::ShowSkillActionEffect(float scale, engine::Vector3 position) {
    PlayParticle(GetParticle(P::SKILL_ACTION_EFFECT), scale, Flat(position), Layer());
}

// ---- Breaks and arrivals -----------------------------------------------------------------------

void PuxEffectManager::BreakBlock(PuxGameBaseObj& piece, proto::BlockType blockType, const PuxUpdateBreak* record) {
    // The colour is read here because the overload below sees only a transform. A piece without a
    // block counts as having no colour.
    const proto::ColorType color = piece.Block() ? piece.Block()->blockData.colorType1 : proto::COLOR_TYPE_NONE;
    BreakBlock(&piece.transform(), blockType, color, record);
}

// Decides which single effect a break gets. The record, if there is one, can forbid an effect or
// name an item or skill effect; if that starts nothing, or there is no record, the block type's
// own effect follows. The big coin has a separate path because it is an animator and not a
// particle.
void PuxEffectManager::BreakBlock(engine::Transform* target, proto::BlockType blockType, proto::ColorType color,
                                  const PuxUpdateBreak* record) {
    if (target == nullptr) return;
    // This veto stands before the other choices, so it also silences the block's own effect and
    // the coin.
    if (record != nullptr && !record->isPlayEffect) return;
    const engine::Vector3 at = target->position();
    if (record != nullptr) {
        PoolableEffect* started = nullptr;
        // The meaning of breakTypeIdx depends on breakType: for Item it is passed as an item code,
        // for Skill as a reward type. A skill break has a further switch of its own,
        // isPlayEffectOfSkill; with that off, the break falls through to the block's own effect.
        if (record->breakType == PuxUpdateBreak::BREAK_TYPE::Item) {
            started = ShowBreakEffectByItem(at, record->breakTypeIdx, blockType);
        } else if (record->breakType == PuxUpdateBreak::BREAK_TYPE::Skill && record->isPlayEffectOfSkill) {
            // The real block type is held back and NONE is passed, so the catalogue's answer here
            // rests on the reward type alone.
            started = ShowSkillBreakEffect(at, record->breakTypeIdx, proto::BLOCK_TYPE_NONE);
        }
        // One effect per break: a started item or skill effect replaces the block's own, while
        // null lets the code below show it.
        if (started != nullptr) return;
    }
    if (blockType == proto::BLOCK_TYPE_SPECIAL_BIG_COIN) {
        // The coin's own break point, as wide as the coin.
        if (auto* coin = target->gameObject().GetComponent<PuxGameBlockSpecialBigCoinObj>()) {
            const engine::Vector2 point = coin->GetBreakEffectPos();
            GetAnimator(engine::Vector3(point.x, point.y, 0.0f), static_cast<float>(coin->Size().x), blockType);
        } else {
            // A target without the coin component can give no break point or width, so its own
            // position and scale 1 stand in.
            GetAnimator(at, 1.0f, blockType);
        }
        return;
    }
    const P type = PuxBoardEffectKinds::BreakBlock(blockType);
    PoolableParticle* obj = GetParticle(type);
    if (obj == nullptr) return;
    engine::Vector3 place = at;
    if (PuxBoardEffectKinds::BreakBlockRaised(blockType)) {
        // A coin rises from its brick by the brick's height.
        const engine::RectTransform* rect = target->gameObject().GetComponent<engine::RectTransform>();
        // sizeDelta is in the rect's local units, so the vertical world scale converts it: a
        // height of 100 at scale 0.01 lifts the effect by 1. A target without a RectTransform is
        // not lifted.
        place.y += rect != nullptr ? rect->sizeDelta.y * target->lossyScale().y : 0.0f;
    }
    if (blockType == proto::BLOCK_TYPE_GIMMICK_LOCK) {
        // The colour goes only to an object of the expected class. If the pool hands out another
        // class the cast gives null, and the effect still plays, just without the colour.
        if (auto* lock = dynamic_cast<PoolableParGimmickLockDestroy*>(obj)) lock->SetColor(color);
    } else if (blockType == proto::BLOCK_TYPE_GIMMICK_COLOR_BRICK) {
        if (auto* brick = dynamic_cast<PoolableParticleByColor*>(obj)) brick->SetColor(color);
    }
    PlayParticleAt(obj, place, Layer());
}

void PuxEffectManager::BreakStatus(engine::Vector3 position, proto::BlockStatus status, proto::ColorType color) {
    // A virus brick breaks with the brick animation, so it leaves before the particle lookup that
    // serves the other statuses.
    if (status == proto::BLOCK_STATUS_VIRUS_BRICK) {
        BreakBrick(position);
        return;
    }
    PoolableParticle* obj = GetParticle(PuxBoardEffectKinds::BreakStatus(status));
    if (obj == nullptr) return;
    if (status == proto::BLOCK_STATUS_LOCKED) {
        if (auto* lock = dynamic_cast<PoolableParLockDestroy*>(obj)) lock->SetColor(color);
    }
    PlayParticle(obj, 1.0f, position, Layer());
}

// Tries the catalogue's particle first and its animation only if no particle object came back. The
// returned object tells the caller that something started; BreakBlock relies on null here to fall
// back to the block's own effect.
PoolableEffect* PuxEffectManager::ShowSkillBreakEffect(engine::Vector3 position, std::int32_t rewardType,
                                                       proto::BlockType blockType) {
    const EffectChoice choice = EffectCatalogue::SkillBreak(rewardType, blockType);
    if (PoolableParticle* particle = GetParticle(choice.particle)) {
        PlayParticle(particle, 1.0f, position, Layer());
        return particle;
    }
    if (PoolableAnimation* animation = GetAnimation(choice.animation)) {
        PlayAnimation(animation, 1.0f, position, Layer());
        return animation;
    }
    return nullptr;
}

// The item code alone decides the effect; blockType has no influence. As with the skill variant, a
// null result sends BreakBlock on to the block's own effect.
PoolableEffect* PuxEffectManager::ShowBreakEffectByItem(engine::Vector3 position, std::int32_t itemCode,
                                                        proto::BlockType blockType) {
    (void)blockType;
    PoolableParticle* obj = GetParticle(PuxBoardEffectKinds::BreakByItem(itemCode));
    PlayParticle(obj, 1.0f, position, Layer());
    return obj;
}

// The arrival half of a block trail: ShowBlockTrail has it called at the trail's end with the same
// code, so both halves read one catalogue entry.
void PuxEffectManager::GetBlockEffect(engine::Vector3 position, std::int32_t code) {
    const BlockTrailChoice choice = EffectCatalogue::BlockTrail(code);
    PoolableParticle* obj = GetParticle(choice.arrival);
    if (obj == nullptr) return;
    // A negative material index means the effect has no material to choose, and the object keeps
    // the one it has.
    if (choice.material >= 0) {
        if (auto* changable = dynamic_cast<PoolableParChangableMaterial*>(obj)) changable->SetMaterial(choice.material);
    }
    PlayParticle(obj, 1.0f, position, Layer());
}

PoolableEffect* PuxEffectManager::ShowSkillEffect(engine::Vector3 position, std::int32_t rewardType,
                                                  proto::CharacterCode useSkillCharacter, float scale,
                                                  std::int32_t param, bool playSound) {
    const EffectChoice choice = EffectCatalogue::SkillEffect(rewardType, useSkillCharacter, param);
    PoolableParticle* particle = GetParticle(choice.particle);
    // The animation is fetched only when there is no particle, so one show does not take two
    // objects and leave one of them unplayed.
    PoolableAnimation* animation = particle == nullptr ? GetAnimation(choice.animation) : nullptr;
    if (playSound) {
        // Both service hooks are optional. Without a table the key becomes Max; without a game
        // mode the show counts as not single, so the multi sound is looked up.
        const GlobalTable* table = Services().table ? Services().table() : nullptr;
        const bool single = Services().gameMode && Services().gameMode() == proto::GAME_MODE_SINGLE;
        const SOUND_GAME_PUX key =
            table != nullptr
                ? table->GetSkillSound(useSkillCharacter,
                                       single ? SKILL_SOUND_TYPE::Single_Active : SKILL_SOUND_TYPE::Multi_Active)
                : SOUND_GAME_PUX::Max;
        // Max stands for no sound, whether it came from a missing table or from the table itself.
        // The sound does not depend on the effect: it plays even if neither a particle nor an
        // animation was found.
        if (key != SOUND_GAME_PUX::Max) PlaySound(SoundKeyText(key), SOUND_DATA_TYPE::EffectSingle);
    }
    if (particle != nullptr) {
        PlayParticle(particle, scale, position, Layer());
        return particle;
    }
    if (animation != nullptr) {
        PlayAnimation(animation, scale, position, Layer());
        return animation;
    }
    return nullptr;
}

// ---- Trails ----------------------------------------------------------------------------------

void PuxEffectManager::Trail(PoolableEffect& obj, engine::Vector3 start, engine::Vector3 end, float waitTime,
                             float animTime, PoolableEffect::TrailEnd onEnd, engine::Transform* parent, float slop,
                             const engine::Sprite& spr) {
    // An empty sprite leaves the object's image as it is. The sprite has to be in place before the
    // trail starts below.
    if (spr) {
        if (engine::Image* image = obj.changeImg.Get()) image->sprite = spr;
    }
    PlayTrail(&obj, start, end, waitTime, animTime, std::move(onEnd), parent, slop);
}

void PuxEffectManager::ShowBlockTrail(std::int32_t code, engine::Vector3 start, engine::Vector3 end, float waitTime,
                                      float animTime, engine::FlatCall callBack, engine::Sprite spr) {
    const BlockTrailChoice choice = EffectCatalogue::BlockTrail(code);
    PoolableEffect* obj = GetParticle(choice.trail.particle);
    if (obj == nullptr) obj = GetAnimation(choice.trail.animation);
    if (obj == nullptr) {
        // With nothing to fly, the wait is kept but the flight time is not added: for a wait of
        // 0.5 and a flight of 0.3 the callback comes after 0.5. The arrival effect is left out in
        // this case.
        WaitFor(waitTime, [callBack = std::move(callBack)] {
            if (callBack) callBack();
        });
        return;
    }
    // The callback, then the block's arrival effect while the manager lives.
    PoolableEffect::TrailEnd onEnd(std::move(callBack));
    // The function captures nothing; the manager, the place and the block code travel in the
    // fields set below. The static_cast is valid because player is set to this manager, so the two
    // must be changed together.
    onEnd.arrive = [](engine::Component& manager, engine::Vector3 at, std::int32_t blockCode) {
        static_cast<PuxEffectManager&>(manager).GetBlockEffect(at, blockCode);
    };
    onEnd.player = engine::Ref<engine::Component>(this);
    onEnd.at = end;
    onEnd.code = code;
    Trail(*obj, start, end, waitTime, animTime, std::move(onEnd), Layer(), -1.0f, spr);
}

void PuxEffectManager::ShowLastBonusTrail(engine::Vector3 start, engine::Vector3 end, float waitTime, float animTime,
                                          std::function<void()> callBack) {
    PoolableParticle* obj = GetParticle(P::LASTBONUS_TRAIL);
    if (obj == nullptr) {
        Run(callBack);
        return;
    }
    // The caller's callback is handed over as it is, since this trail has no arrival effect of its
    // own.
    Trail(*obj, start, end, waitTime, animTime, std::move(callBack), Layer(), -1.0f, {});
}

void PuxEffectManager::ShowSkillShotTrail(engine::Vector3 start, engine::Vector3 end, float waitTime, float animTime,
                                          std::function<void()> action, bool showHitEff) {
    PoolableParticle* obj = GetParticle(P::SKILL_SHOT_TRAIL);
    // The action runs even though nothing flies, and it does so before this function returns,
    // without waitTime or animTime. Callers must cope with that early call.
    if (obj == nullptr) {
        Run(action);
        return;
    }
    const std::string sound = SoundKeyText(SOUND_GAME_PUXM::Skill_Throw);
    // Set before the trail is started, with the sound key copied in, because the object may call
    // it once this function is over. The Ref keeps a late call from reaching a manager that no
    // longer exists.
    obj->delayTrailSound = [ref = engine::Ref<PuxEffectManager>(this), sound] {
        if (PuxEffectManager* m = ref.Get()) m->PlaySound(sound, SOUND_DATA_TYPE::Effect);
    };
    const engine::Vector3 to = Flat(end);
    Trail(*obj, Flat(start), to, waitTime, animTime,
          [ref = engine::Ref<PuxEffectManager>(this), action = std::move(action), showHitEff, to] {
              // The action comes first and does not depend on the manager, so it is not lost if
              // the manager is gone. The Ref is read only afterwards, which also covers an action
              // that itself removes the manager.
              Run(action);
              if (PuxEffectManager* m = ref.Get(); m && showHitEff) m->SkillHitEffect(to);
          },
          Layer(), -1.0f, {});
}

void PuxEffectManager::ShowAttackShotTrail(std::int32_t attackLine, bool isDefense, engine::Vector3 start,
                                           engine::Vector3 end, float waitTime, float animTime,
                                           std::function<void()> action, float slop, engine::Sprite spr) {
    PoolableParticle* obj = GetParticle(EffectCatalogue::AttackShotTrail(attackLine));
    if (obj == nullptr) {
        Run(action);
        return;
    }
    const engine::Vector3 from = Flat(start);
    const engine::Vector3 to = Flat(end);
    // The sprite is set here because both branches below call PlayTrail directly and so bypass
    // Trail, which does this for the other shows.
    if (spr) {
        if (engine::Image* image = obj->changeImg.Get()) image->sprite = spr;
    }
    const std::string sound = EffectCatalogue::AttackShotSound(attackLine);
    obj->delayTrailSound = [ref = engine::Ref<PuxEffectManager>(this), sound] {
        if (PuxEffectManager* m = ref.Get()) m->PlaySound(sound, SOUND_DATA_TYPE::Effect);
    };
    // A defended shot uses the PlayTrail overload that takes kDefenseEnd and passes the action on
    // unwrapped, so the attack hit effect below is not requested for it.
    if (isDefense) {
        PlayTrail(obj, from, to, kDefenseEnd, waitTime, animTime, std::move(action), {}, Layer(), slop);
        return;
    }
    PlayTrail(obj, from, to, waitTime, animTime,
              [ref = engine::Ref<PuxEffectManager>(this), action = std::move(action), to] {
                  // The hit effect precedes the action here, the reverse of the skill shot. The
                  // action stands outside the manager test and so runs either way.
                  if (PuxEffectManager* m = ref.Get()) m->AttackHitEffect(to);
                  Run(action);
              },
              Layer(), slop);
}

void PuxEffectManager::ShowTrailCoin(engine::Vector3 start, engine::Vector3 end, float waitTime, float animTime,
                                     std::function<void()> action) {
    // No parent and a slop of 1, as for the mailbox trail; the shows that fly in the effect layer
    // mostly pass -1. The coin burst starts at the trail's end point, after the action.
    ParticleTrailThen(P::GNB_COIN_TRAIL, start, end, waitTime, animTime, std::move(action),
                      [](PuxEffectManager& m, engine::Vector3 at) { m.GetCoinEffect(at); }, nullptr, 1.0f, {});
}

void PuxEffectManager::ShowGetMailBoxTrail(engine::Vector3 start, engine::Vector3 end, float waitTime,
                                           float animTime, std::function<void()> action) {
    ParticleTrailThen(P::GNB_MAILBOX_GET_TRAIL, start, end, waitTime, animTime, std::move(action),
                      [](PuxEffectManager& m, engine::Vector3 at) { m.GetMailBoxEffect(at); }, nullptr, 1.0f, {});
}

void PuxEffectManager::ShowAddPillOrTimeTrail(engine::Vector3 start, engine::Vector3 end, float waitTime,
                                              float animTime, std::function<void()> callBack, engine::Sprite spr) {
    ParticleTrailThen(
        P::SKILL_ADD_PILL_OR_TIME_TRAIL, start, end, waitTime, animTime, std::move(callBack),
        [](PuxEffectManager& m, engine::Vector3 at) { m.ShowParticleEffect(P::SKILL_ADD_PILL_OR_TIME_EFFECT, at); },
        Layer(), -1.0f, spr);
}

void PuxEffectManager::ShowTrailUseDiamond(engine::Vector3 start, engine::Vector3 end, float waitTime,
                                           float animTime, std::function<void()> action) {
    ParticleTrailThen(
        P::SPEND_DIAMOND_TRAIL, start, end, waitTime, animTime, std::move(action),
        [](PuxEffectManager& m, engine::Vector3 at) { m.ShowParticleEffect(P::SPEND_DIAMOND_EFFECT, at); }, Layer(),
        1.0f, {});
}

// Common form of the trails that end in a second effect: fly, run the action, then call atEnd with
// the trail's end point. If there is no object, the action runs at once and atEnd is skipped, so
// the arrival effect is not shown without its trail.
void PuxEffectManager::ParticleTrailThen(Effect_Particle_Type type, engine::Vector3 start, engine::Vector3 end,
                                         float waitTime, float animTime, std::function<void()> action,
                                         std::function<void(PuxEffectManager&, engine::Vector3 end)> atEnd,
                                         engine::Transform* parent, float slop, const engine::Sprite& spr) {
    PoolableParticle* obj = GetParticle(type);
    if (obj == nullptr) {
        Run(action);
        return;
    }
    Trail(*obj, start, end, waitTime, animTime,
          [ref = engine::Ref<PuxEffectManager>(this), action = std::move(action), atEnd = std::move(atEnd), end] {
              Run(action);
              // atEnd is called without a test for emptiness, so a caller must pass a real
              // function; the action, by contrast, may be empty.
              if (PuxEffectManager* m = ref.Get()) atEnd(*m, end);
          },
          parent, slop, spr);
}

PoolableParticle* PuxEffectManager::ShowParticleTrail(Effect_Particle_Type type, engine::Vector3 start,
                                                      engine::Vector3 end, float waitTime, float animTime,
                                                      std::function<void()> action, float slop) {
    PoolableParticle* obj = GetParticle(type);
    if (obj == nullptr) {
        // On this path the action has already finished when the caller receives null, so it must
        // not be run again on account of the null.
        Run(action);
        return nullptr;
    }
    Trail(*obj, start, end, waitTime, animTime, std::move(action), Layer(), slop, {});
    return obj;
}

}  // namespace tavor
