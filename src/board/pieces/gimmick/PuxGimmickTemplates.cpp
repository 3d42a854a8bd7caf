/*
 * Builds the gimmick templates in two stages. AddView puts the view class on the template object;
 * AddParts later recognises that class, creates the child objects and components below the view's
 * art object, and stores references to them in the view. The art object must therefore be set
 * before AddParts runs. Kinds that change state by trigger also go through AddAnimator, which
 * replaces the clip player the art may already have.
 */
#include "board/pieces/gimmick/PuxGimmickTemplates.h"

#include <memory>

#include "board/pieces/gimmick/PuxGameBlockGimmickBrickObj.h"
#include "board/pieces/gimmick/PuxGameBlockGimmickFlaskObj.h"
#include "board/pieces/gimmick/PuxGameBlockGimmickIceCubeObj.h"
#include "board/pieces/gimmick/PuxGameBlockGimmickLockObj.h"
#include "board/pieces/gimmick/PuxGameBlockGimmickRockObj.h"
#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimatorController.h"

namespace tavor {

namespace {

using BO = BlockObjectTypes;
using T = PuxGimmickTemplates;

// Hidden unless asked otherwise, because most parts made this way are effects that the view
// switches on when they are due.
engine::Ref<engine::GameObject> Obj(engine::GameObject& parent, const char* name, bool active = false) {
    return engine::Ref<engine::GameObject>(&T::Child(parent, name, active));
}

engine::Ref<engine::TweenPosition> Tween(engine::GameObject& on) {
    auto* tween = on.AddComponent<engine::TweenPosition>();
    tween->duration = 0.2;
    // Starts disabled so that the template does not move by itself; PuxGimmickParts::Replay
    // enables such a tween when it is played.
    tween->SetEnabled(false);
    return engine::Ref<engine::TweenPosition>(tween);
}

std::vector<std::string> Levels(const char* first, int count) {
    std::vector<std::string> out;
    // The optional first name comes before the numbered ones and so becomes the default state:
    // ("idle", 3) gives idle, level_1, level_2, level_3, while (nullptr, 3) starts at level_1.
    if (first) out.emplace_back(first);
    for (int i = 1; i <= count; ++i) out.push_back("level_" + std::to_string(i));
    return out;
}

void AddFlaskParts(PuxGameBlockGimmickFlaskObj& flask, engine::GameObject& art) {
    engine::GameObject& picture = T::Child(art, "Flask");
    flask.flaskTransform = engine::Ref<engine::RectTransform>(picture.AddComponent<engine::RectTransform>());
    // The canvas sits on the picture object, which is also the parent of the effects, the level
    // objects and the status parent created below.
    flask.canvasList.emplace_back(picture.AddComponent<engine::Canvas>());
    flask._flaskData.flaskObj = engine::Ref<engine::GameObject>(&picture);
    flask._flaskData.upEffect = Obj(picture, "UpEffect");
    flask._flaskData.spreadEffect = Obj(picture, "SpreadEffect");
    for (int i = 1; i <= PuxGameBlockGimmickFlaskObj::kLevelMax; ++i) {
        const std::string name = "Level" + std::to_string(i);
        // Levels count from 1 but the list from 0, so the object for level n is at index n - 1:
        // "Level1" is entry 0.
        flask._flaskData.objByLevel.push_back(Obj(picture, name.c_str()));
    }
    flask._statusParent = engine::Ref<engine::Transform>(&T::Child(picture, "StatusParent").transform());
    // No idle state is passed, so level_1 is the default state of the flask.
    T::AddAnimator(flask, picture, Levels(nullptr, PuxGameBlockGimmickFlaskObj::kLevelMax), 1.0, true);
}

}  // namespace

engine::Ref<engine::Image> PuxGimmickTemplates::NewImage(engine::GameObject& parent, const char* name) {
    engine::GameObject& obj = Child(parent, name);
    obj.AddComponent<engine::RectTransform>();
    return engine::Ref<engine::Image>(obj.AddComponent<engine::Image>());
}

engine::GameObject& PuxGimmickTemplates::Child(engine::GameObject& parent, const char* name, bool active) {
    engine::GameObject* child = engine::GameObject::Create(name, &parent.transform());
    child->SetActive(active);
    return *child;
}

engine::Animator* PuxGimmickTemplates::AddAnimator(PuxGameBlockObj& view, engine::GameObject& obj,
                                                   const std::vector<std::string>& states, double seconds, bool loop) {
    // A new controller for each call, so states and triggers added here are not shared with
    // another template.
    auto controller = std::make_shared<engine::AnimatorController>();
    for (const std::string& state : states) {
        // The state name serves as clip name, state name and trigger name alike, so a view needs
        // to know just one string per state.
        controller->AddClip({state, seconds, loop});
        controller->AddState(0, {state, state});
    }
    // A second pass, so that the states are all in place before transitions name them as
    // destinations.
    for (const std::string& state : states) {
        engine::AnimatorStateTransition to;
        to.destinationState = state;
        to.conditions.push_back({engine::AnimatorConditionMode::If, state});
        // Setting the trigger of the state that is already playing does not start that state over.
        to.canTransitionToSelf = false;
        controller->AddParameter({state, engine::AnimatorControllerParameterType::Trigger});
        // The empty source name stands for any state, so one transition per state is enough,
        // instead of one for each pair.
        controller->AddTransition(0, "", to);
    }
    auto* animator = obj.AddComponent<engine::Animator>();
    animator->SetController(controller);
    if (engine::Animation* clips = view.blockAnimation.Get()) {
        // The view lets go of its reference before the component is destroyed, so it does not keep
        // one to a destroyed object. From here on blockAnimator drives the art.
        view.blockAnimation.Reset();
        engine::Engine::Instance().DestroyImmediate(clips);
    }
    view.blockAnimator = engine::Ref<engine::Animator>(animator);
    return animator;
}

PuxGameBlockObj* PuxGimmickTemplates::AddView(BlockObjectTypes kind, engine::GameObject& proto) {
    switch (kind) {
        case BO::BlockGimmickWall: return proto.AddComponent<PuxGameBlockGimmickWallObj>();
        case BO::BlockGimmickRock: return proto.AddComponent<PuxGameBlockGimmickRockObj>();
        case BO::BlockGimmickBrick: return proto.AddComponent<PuxGameBlockGimmickBrickObj>();
        case BO::BlockGimmickLock: return proto.AddComponent<PuxGameBlockGimmickLockObj>();
        case BO::BlockGimmickFlask: return proto.AddComponent<PuxGameBlockGimmickFlaskObj>();
        case BO::BlockGimmickIceCube: return proto.AddComponent<PuxGameBlockGimmickIceCubeObj>();
        case BO::BlockGimmickWoodBox: return proto.AddComponent<PuxGameBlockGimmickWoodBoxObj>();
        case BO::BlockGimmickStarPiece: return proto.AddComponent<PuxGameBlockGimmickStarPieceObj>();
        case BO::BlockGimmickColorBrick: return proto.AddComponent<PuxGameBlockGimmickColorBrickObj>();
        case BO::BlockGimmickSoap: return proto.AddComponent<PuxGameBlockGimmickSoapObj>();
        case BO::BlockGimmickThorn: return proto.AddComponent<PuxGameBlockGimmickThornObj>();
        case BO::BlockGimmickMask: return proto.AddComponent<PuxGameBlockGimmickMaskObj>();
        // Null tells the caller that the kind is not built here; nothing has been added to the
        // template in that case.
        default: return nullptr;
    }
}

void PuxGimmickTemplates::AddParts(PuxGameBlockObj& view) {
    engine::GameObject* artObj = view.blockObj.Get();
    if (!artObj) return;
    engine::GameObject& art = *artObj;
    // The class put on by AddView decides which branch runs, not a stored kind. A view that
    // matches none of the branches, such as the star piece, gets no parts here. A new class with
    // parts of its own needs both a case in AddView and a branch here.
    if (auto* flask = dynamic_cast<PuxGameBlockGimmickFlaskObj*>(&view)) {
        AddFlaskParts(*flask, art);
    } else if (auto* cube = dynamic_cast<PuxGameBlockGimmickIceCubeObj*>(&view)) {
        // The tween sits on the art object itself, so the effects created below it move along with
        // the picture.
        cube->twpIceCube = Tween(art);
        cube->idleEffect = Obj(art, "IdleEffect");
        cube->activeEffect = Obj(art, "ActiveEffect");
        // "idle" comes first and is therefore the default state; "turn" and "active" are reached
        // by their triggers.
        AddAnimator(view, art, {"idle", "turn", "active"}, 0.5, true);
    } else if (auto* soap = dynamic_cast<PuxGameBlockGimmickSoapObj*>(&view)) {
        soap->idleEffect = Obj(art, "IdleEffect");
        soap->turnEffect = Obj(art, "TurnEffect");
        soap->activeEffect = Obj(art, "ActiveEffect");
        AddAnimator(view, art, {"idle", "turn", "active"}, 0.5, true);
    } else if (auto* lock = dynamic_cast<PuxGameBlockGimmickLockObj*>(&view)) {
        lock->lockGimmickImg = T::NewImage(art, "LockImage");
        lock->idleEffect = Obj(art, "IdleEffect");
    } else if (auto* mask = dynamic_cast<PuxGameBlockGimmickMaskObj*>(&view)) {
        mask->_lightningTransform = engine::Ref<engine::RectTransform>(T::Child(art, "Lightning").AddComponent<engine::RectTransform>());
        // "deactive" is the default state, and the clips do not loop, so each plays through once
        // when triggered.
        AddAnimator(view, art, {"deactive", "active"}, 0.5, false);
    } else if (auto* brick = dynamic_cast<PuxGameBlockGimmickBrickObj*>(&view)) {
        brick->twpBrick = Tween(art);
    } else if (auto* colour = dynamic_cast<PuxGameBlockGimmickColorBrickObj*>(&view)) {
        colour->brickImg = T::NewImage(art, "BrickImage");
    } else if (auto* box = dynamic_cast<PuxGameBlockGimmickWoodBoxObj*>(&view)) {
        box->twpBrick = Tween(art);
        box->boxImg = T::NewImage(art, "BoxImage");
        // The sprite for hp n is at index n - 1: hp 3 is "wood_box_3" at index 2. The list covers
        // hp 1 to 5, although the animator below has only three levels besides idle.
        for (int hp = 1; hp <= 5; ++hp) box->boxSprites.push_back(engine::Sprite::Create("wood_box_" + std::to_string(hp)));
        AddAnimator(view, art, Levels("idle", 3), 0.5, false);
    } else if (auto* rock = dynamic_cast<PuxGameBlockGimmickRockObj*>(&view)) {
        // Created visible, since this is the picture of the piece and not an effect waiting to be
        // switched on.
        rock->rock = Obj(art, "Rock", true);
        rock->rock->AddComponent<engine::Animation>();
    } else if (auto* thorn = dynamic_cast<PuxGameBlockGimmickThornObj*>(&view)) {
        thorn->rock = Obj(art, "Rock", true);
        thorn->rock->AddComponent<engine::Animation>();
        // The four thorns start hidden; the view's ShowThorn decides which of them appear.
        thorn->thornL = Obj(art, "ThornL");
        thorn->thornR = Obj(art, "ThornR");
        thorn->thornT = Obj(art, "ThornT");
        thorn->thornB = Obj(art, "ThornB");
    } else if (auto* wall = dynamic_cast<PuxGameBlockGimmickWallObj*>(&view)) {
        engine::GameObject& picture = T::Child(art, "Wall");
        wall->wall = engine::Ref<engine::GameObject>(&picture);
        wall->rt = engine::Ref<engine::RectTransform>(picture.AddComponent<engine::RectTransform>());
        // The tween moves the wall picture alone and leaves the art object around it in place.
        wall->twWall = Tween(picture);
    }
}

}  // namespace tavor
