/*
 * Builds the view components of the mission and special pieces and hangs the objects they drive
 * under them. Each family takes two steps: AddView or AddPlainView picks the component by kind,
 * and AddParts or AddPlainParts then finds the concrete view by cast and fills its references. The
 * block parts must be in place before AddParts, because the animator and the bulb pictures go on
 * the view's blockObj.
 */
#include "board/pieces/special/PuxSpecialTemplate.h"

#include <memory>
#include <string>

#include "board/pieces/PuxTemplateParts.h"
#include "board/pieces/special/PuxGameBlockMissionKeyObj.h"
#include "board/pieces/special/PuxGameBlockMissionLightBulbObj.h"
#include "board/pieces/special/PuxGameBlockMissionLockedDoorObj.h"
#include "board/pieces/special/PuxGameBlockSpecialAsteroidObj.h"
#include "board/pieces/special/PuxGameBlockSpecialBigCoinObj.h"
#include "engine/animation/Animator.h"

namespace tavor {

namespace {

using BO = BlockObjectTypes;

using template_parts::Child;
using template_parts::Controller;

// A picture object, as the views hold their display objects.
engine::Ref<engine::GameObject> Picture(engine::Transform& parent, const std::string& name, bool active = true) {
    return engine::Ref<engine::GameObject>(&template_parts::Picture(parent, name, active)->gameObject());
}

// The animator sits on the art object, not on the view's root. A view without blockObj gets no
// animator, and its blockAnimator stays as it was.
void AddAnimator(PuxGameBlockObj& view, std::shared_ptr<const engine::AnimatorController> controller) {
    engine::GameObject* art = view.blockObj.Get();
    if (!art) return;
    auto* animator = art->AddComponent<engine::Animator>();
    animator->SetController(std::move(controller));
    view.blockAnimator = engine::Ref<engine::Animator>(animator);
}

}  // namespace

PuxGameBlockObj* PuxSpecialTemplate::AddView(BlockObjectTypes kind, engine::GameObject& proto) {
    switch (kind) {
        case BO::BlockMissionKey:
            return proto.AddComponent<PuxGameBlockMissionKeyObj>();
        case BO::BlockMissionLockedDoor:
            return proto.AddComponent<PuxGameBlockMissionLockedDoorObj>();
        case BO::BlockMissionLightBulb:
            return proto.AddComponent<PuxGameBlockMissionLightBulbObj>();
        default:
            // Null tells the caller that the kind is not a mission kind; nothing has been added to
            // the template then.
            return nullptr;
    }
}

void PuxSpecialTemplate::AddParts(PuxGameBlockObj& view) {
    engine::Transform& root = view.transform();
    if (auto* key = dynamic_cast<PuxGameBlockMissionKeyObj*>(&view)) {
        key->idleEffect = engine::Ref<engine::GameObject>(&Child(root, "IdleEffect", false));
        key->bubbleEffect = engine::Ref<engine::GameObject>(&Child(root, "BubbleEffect", false));
        AddAnimator(*key, Controller("MissionKey", {"AN_Block_BubbleKey_Up", "AN_Block_BubbleKey_Stop"}, {}));
    } else if (auto* bulb = dynamic_cast<PuxGameBlockMissionLightBulbObj*>(&view)) {
        // The two bulb pictures hang under the art, so they move and scale with it, while the
        // effects hang under the root. Without art the pictures go under the root too.
        engine::Transform& art = bulb->blockObj ? bulb->blockObj->transform() : root;
        bulb->offLightBulbObj = Picture(art, "bulb_off");
        bulb->onLightBulbObj = Picture(art, "bulb_on", false);
        bulb->unlockCageEffect = engine::Ref<engine::GameObject>(&Child(root, "UnlockCage", false));
        bulb->idleEffectOfUnlocked = engine::Ref<engine::GameObject>(&Child(root, "UnlockedIdle", false));
        // This must stay the same name as the one handed to Controller below, or the view would
        // ask for a condition its controller does not have.
        bulb->unlockIdleConditionName = "UnlockIdle";
        AddAnimator(*bulb, Controller("MissionLightBulb", {}, {"UnlockIdle"}));
    }
}

PuxGameBaseObj* PuxSpecialTemplate::AddPlainView(BlockObjectTypes kind, engine::GameObject& proto) {
    if (kind == BO::BlockSpecialAsteroid) return proto.AddComponent<PuxGameBlockSpecialAsteroidObj>();
    if (kind == BO::BlockSpecialBigCoin) return proto.AddComponent<PuxGameBlockSpecialBigCoinObj>();
    return nullptr;
}

void PuxSpecialTemplate::AddPlainParts(PuxGameBaseObj& view) {
    // The art goes under the object of the regen move tween where there is one, so that the tween
    // carries it; otherwise it goes right under the view.
    engine::Transform& holder = view.twpRegenMoveTween ? view.twpRegenMoveTween->transform() : view.transform();
    if (auto* asteroid = dynamic_cast<PuxGameBlockSpecialAsteroidObj*>(&view)) {
        engine::GameObject& sprite = Child(holder, "Asteroid");
        asteroid->asteroidTransform = engine::Ref<engine::Transform>(&sprite.transform());
        // Makes asteroid_1 to asteroid_3 in that order, which gives the list its lowest-first
        // order, with only asteroid_1 active. The pictures are appended, so a second call on the
        // same view would leave six entries.
        for (int i = 0; i < kAsteroidSprites; ++i) {
            asteroid->asteroidObj.push_back(Picture(sprite.transform(), "asteroid_" + std::to_string(i + 1), i == 0));
        }
    } else if (auto* coin = dynamic_cast<PuxGameBlockSpecialBigCoinObj*>(&view)) {
        engine::GameObject& art = *Picture(holder, "big_coin").Get();
        coin->coinTransform = engine::Ref<engine::Transform>(&art.transform());
    }
}

}  // namespace tavor
