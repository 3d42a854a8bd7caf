/*
 * Builds the overlay part of a status template, one kind per call. AddOverlay picks the class,
 * Make adds it with the picture, clip and optional animator that all kinds share, and the case
 * then hangs the kind's own parts under that picture. The parts are reached later only through the
 * fields filled here.
 */
#include "board/pieces/status/PuxStatusTemplate.h"

#include <initializer_list>
#include <memory>
#include <string>

#include "board/pieces/PuxTemplateParts.h"
#include "board/pieces/status/PuxGameBlockStatusBox.h"
#include "board/pieces/status/PuxGameBlockStatusBrick.h"
#include "board/pieces/status/PuxGameBlockStatusBubble.h"
#include "board/pieces/status/PuxGameBlockStatusCloud.h"
#include "board/pieces/status/PuxGameBlockStatusDust.h"
#include "board/pieces/status/PuxGameBlockStatusIce.h"
#include "board/pieces/status/PuxGameBlockStatusLock.h"
#include "board/pieces/status/PuxGameBlockStatusMask.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/TweenComponents.h"

namespace tavor {

namespace {

using K = BlockStatusObjectTypes;

using template_parts::Child;
using template_parts::Controller;

// Adds T to the template and wires its "StatusObj" picture. An "Animator" child is made only when
// states are listed: brick passes none, so its statusAnimator is not set here, while ice passes
// two and gets one.
template <class T>
T* Make(engine::GameObject& proto, std::initializer_list<const char*> states = {}) {
    auto* overlay = proto.AddComponent<T>();
    engine::GameObject& picture = Child(proto.transform(), "StatusObj", false);
    overlay->statusObj = engine::Ref<engine::GameObject>(&picture);
    if (states.size() > 0) {
        engine::GameObject& holder = Child(picture.transform(), "Animator");
        auto* animator = holder.AddComponent<engine::Animator>();
        animator->SetController(Controller(proto.name(), states, {}));
        overlay->statusAnimator = engine::Ref<engine::Animator>(animator);
    }
    auto* clip = picture.AddComponent<engine::Animation>();
    // The clip name is built from the template's name, so a template called "X" gets "AN_X";
    // renaming the template changes the clip it looks for.
    clip->SetClip(engine::AnimationClip{"AN_" + proto.name(), 1.0, true});
    overlay->statusAnimation = engine::Ref<engine::Animation>(clip);
    return overlay;
}

}  // namespace

PuxGameBlockStatusObj* PuxStatusTemplate::AddOverlay(BlockStatusObjectTypes kind, engine::GameObject& proto) {
    switch (kind) {
        case K::BlockStatusBubble: {
            auto* bubble = Make<PuxGameBlockStatusBubble>(proto, {"AN_Block_Bubble_Up", "AN_Block_Bubble_Stop"});
            // Make has to run first, as it sets the statusObj under which this child is hung.
            bubble->idleEffect = engine::Ref<engine::GameObject>(&Child(bubble->statusObj->transform(), "IdleEffect"));
            return bubble;
        }
        case K::BlockStatusBrick: {
            auto* brick = Make<PuxGameBlockStatusBrick>(proto);
            engine::GameObject& inBrick = Child(brick->statusObj->transform(), "InBrick");
            auto* tween = inBrick.AddComponent<engine::TweenScale>();
            tween->from = engine::Vector3(0.9f, 0.9f, 1.0f);
            tween->to = engine::Vector3(1, 1, 1);
            tween->duration = 1.0;
            // Left disabled so that the growth from 0.9 to full size does not run until something
            // enables the tween.
            tween->SetEnabled(false);
            brick->twsObjInBrick = engine::Ref<engine::TweenScale>(tween);
            return brick;
        }
        case K::BlockStatusMask:
            // These are the names PuxGameBlockStatusMask passes to PlayAnimState, so a change has
            // to be made in both places.
            return Make<PuxGameBlockStatusMask>(proto, {"AN_Block_Mask_OffToOn", "AN_Block_Mask_OnToOff"});
        case K::BlockStatusIce: {
            auto* ice = Make<PuxGameBlockStatusIce>(proto, {"AN_Block_Ice_Destroy_01", "AN_Block_Ice_Destroy_02"});
            engine::GameObject& root = Child(ice->statusObj->transform(), "IceImages", false);
            ice->iceImageRoot = engine::Ref<engine::GameObject>(&root);
            // The order of the pushes matters: index 0 is the picture for level 1 and index 1 the
            // one for level 2 or more.
            ice->iceImages.push_back(template_parts::Picture(root.transform(), "ice_1", false));
            ice->iceImages.push_back(template_parts::Picture(root.transform(), "ice_2", false));
            return ice;
        }
        case K::BlockStatusDust:
            return Make<PuxGameBlockStatusDust>(proto);
        case K::BlockStatusCloud:
            return Make<PuxGameBlockStatusCloud>(proto, {"AN_Block_Cloud_Start", "AN_Block_Cloud_End"});
        case K::BlockStatusLock: {
            auto* lock = Make<PuxGameBlockStatusLock>(proto);
            lock->lockImage = template_parts::Picture(lock->statusObj->transform(), "LockImage", false);
            return lock;
        }
        case K::BlockStatusBox: {
            auto* box = Make<PuxGameBlockStatusBox>(proto);
            // With kBoxSkins at 3 this makes "Box1", "Box2" and "Box3" at indexes 0 to 2. The
            // lowest level comes first, so "Box1" belongs to it.
            for (int i = 0; i < kBoxSkins; ++i) {
                box->_skins.emplace_back(&Child(box->statusObj->transform(), "Box" + std::to_string(i + 1), false));
            }
            box->_parentOfBlockObj = engine::Ref<engine::Transform>(&Child(box->statusObj->transform(), "Inside").transform());
            box->_idleParticleObj = engine::Ref<engine::GameObject>(&Child(box->statusObj->transform(), "IdleParticle", false));
            return box;
        }
    }
    // A kind without a case of its own gets the plain base overlay with picture and clip, so the
    // caller has an overlay for it too.
    return Make<PuxGameBlockStatusObj>(proto);
}

}  // namespace tavor
