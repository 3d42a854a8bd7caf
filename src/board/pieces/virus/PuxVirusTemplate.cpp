/*
 * Builds the template parts of both virus kinds: the view component, the references it needs, and
 * the pooled skins that serve as bodies. AddView comes before AddParts, which works on the
 * finished view and needs its art to be set. Skins are separate templates, and the views find
 * their animators and marks on them at run time.
 */
#include "board/pieces/virus/PuxVirusTemplate.h"

#include <memory>
#include <string>

#include "board/pieces/PuxTemplateParts.h"
#include "board/pieces/virus/PuxGameBlockMoveVirusObj.h"
#include "board/pieces/virus/PuxGameBlockVirusObj.h"
#include "board/pieces/virus/PuxGameMoveVirusSkin.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"

namespace tavor {

namespace {

using template_parts::Child;

// The moving virus's states: the triggers lead there from any state; every
// state but the resting one plays out once.
std::shared_ptr<const engine::AnimatorController> MoveVirusController() {
    // Built on the first call and then shared by all moving-virus skins; it is const because a
    // change would reach every one of them.
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "MoveVirus";
        // The lengths follow the waits in PuxGameBlockMoveVirusObj: appear 0.1 + 0.65 = 0.75,
        // disappear 0.4 + 0.8 = 1.2, destroy 0.35. A wait changed there alone would cut its clip
        // short or leave a pause.
        c->AddClip({"move_virus_idle", 1.0, true})
            .AddClip({"move_virus_appear", 0.75, false})
            .AddClip({"move_virus_disappear", 1.2, false})
            .AddClip({"move_virus_destroy", 0.35, false});
        c->AddState(0, {"Idle", "move_virus_idle"});
        c->AddState(0, {"Appear", "move_virus_appear"});
        c->AddState(0, {"Disappear", "move_virus_disappear"});
        c->AddState(0, {"Destroy", "move_virus_destroy"});
        // Each trigger has the name of its state, and the view fires them by these same strings.
        for (const char* trigger : {"Idle", "Appear", "Disappear", "Destroy"}) {
            c->AddTriggerTransition(0, "", trigger, trigger);
        }
        return std::shared_ptr<const engine::AnimatorController>(std::move(c));
    }();
    return controller;
}

}  // namespace

PuxGameBlockObj* PuxVirusTemplate::AddView(BlockObjectTypes kind, engine::GameObject& proto) {
    if (kind == BlockObjectTypes::BlockVirus) return proto.AddComponent<PuxGameBlockVirusObj>();
    if (kind == BlockObjectTypes::BlockMoveVirus) return proto.AddComponent<PuxGameBlockMoveVirusObj>();
    // Null tells the caller that the kind is not a virus and that nothing was added.
    return nullptr;
}

void PuxVirusTemplate::AddParts(PuxGameBlockObj& view) {
    engine::GameObject* art = view.blockObj.Get();
    if (!art) return;
    const engine::Material grey = engine::Material::Create("UI/GrayScale", "VirusGrayScale");
    if (auto* virus = dynamic_cast<PuxGameBlockVirusObj*>(&view)) {
        // The grey drawing starts from the art itself. Skins are hung under that same object, so
        // their images are reached as well.
        virus->allVirus = engine::Ref<engine::GameObject>(art);
        virus->grayScaleMaterial = grey;
    } else if (auto* moving = dynamic_cast<PuxGameBlockMoveVirusObj*>(&view)) {
        moving->allVirus = engine::Ref<engine::GameObject>(art);
        moving->grayScaleMaterial = grey;
        // The skin brings the animator; the art's own clip player stays idle.
        moving->blockAnimation = {};
    }
}

void PuxVirusTemplate::AddSkin(ColoredVirusSkinObjectTypes kind, engine::GameObject& proto) {
    const std::string name(ToString(kind));
    // Relies on the order of the enum: every kind from MoveVirusRed on counts as moving, so an
    // ordinary skin kind must be placed before it.
    const bool moving = static_cast<int>(kind) >= static_cast<int>(ColoredVirusSkinObjectTypes::MoveVirusRed);
    engine::GameObject& body = Child(proto.transform(), "Body");
    body.AddComponent<engine::RectTransform>();
    body.AddComponent<engine::Image>()->sprite = engine::Sprite::Create("virus_" + name);
    if (!moving) {
        // An ordinary skin needs no class of its own, whereas the moving view accepts nothing but
        // a PuxGameMoveVirusSkin and hands any other skin back.
        proto.AddComponent<PoolableBase>();
        body.AddComponent<engine::Animation>()->SetClip(engine::AnimationClip{"AN_" + name + "_Idle", 1.0, true});
        return;
    }
    auto* skin = proto.AddComponent<PuxGameMoveVirusSkin>();
    body.AddComponent<engine::Animator>()->SetController(MoveVirusController());
    for (int i = 0; i < kMarks; ++i) {
        // The marks hang beside "Body", not under it. "HP1" lands at index 0, the last mark to be
        // hidden as hit points run out.
        engine::GameObject& mark = Child(proto.transform(), "HP" + std::to_string(i + 1), false);
        mark.AddComponent<engine::Image>()->sprite = engine::Sprite::Create("move_virus_hp");
        skin->virusHPObj.emplace_back(&mark);
    }
}

}  // namespace tavor
