/*
 * Builds the helper part of a piece template in two steps: AddView puts the view component for a
 * helper kind on the prototype, and AddParts then fills that view's references with images, texts,
 * animators and per-colour assets. AddParts builds below the view's blockObj, so that object has
 * to be set before it runs. The view's class is the only link between the steps, and AddParts
 * reads it back by dynamic_cast. The random helper gets a view but no parts of its own here.
 */
#include "board/pieces/helper/PuxHelperTemplates.h"

#include <string>

#include "board/pieces/gimmick/PuxGimmickTemplates.h"
#include "board/pieces/helper/PuxGameBlockHelpObjs.h"
#include "engine/ui/RectTransform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimatorController.h"

namespace tavor {

namespace {

using BO = BlockObjectTypes;
using T = PuxGimmickTemplates;

constexpr int kColours = 9;  // Red .. the last play colour

engine::Ref<engine::Text> NewText(engine::GameObject& parent, const char* name) {
    engine::GameObject& obj = T::Child(parent, name);
    obj.AddComponent<engine::RectTransform>();
    return engine::Ref<engine::Text>(obj.AddComponent<engine::Text>());
}

// Names count from 1 while the vector counts from 0: for "shell", entry 0 is shell_1 and entry 8
// is shell_9, which is what a lookup by colour − 1 expects.
std::vector<engine::Sprite> ColourSprites(const char* kind) {
    std::vector<engine::Sprite> out;
    for (int c = 1; c <= kColours; ++c) out.push_back(engine::Sprite::Create(std::string(kind) + "_" + std::to_string(c)));
    return out;
}

void AddShellParts(PuxGameBlockHelpShellObj& shell, engine::GameObject& art) {
    shell.sprShell = ColourSprites("shell");
    shell.imgShell = T::NewImage(art, "Shell");
    engine::GameObject& trail = T::Child(art, "ShellTrail", false);
    shell.shellTrail = engine::Ref<engine::GameObject>(&trail);
    shell.imgShellForTrail = T::NewImage(trail, "ShellForTrail");
    shell.shellTrailRenderer = engine::Ref<engine::Renderer>(trail.AddComponent<engine::Renderer>());
    // This appends where sprShell is assigned, so the parts are to be added once per template to
    // keep both lists at nine entries.
    for (int c = 1; c <= kColours; ++c) shell.matShell.push_back(engine::Material::Create("Particles/Trail", "shell_trail_" + std::to_string(c)));
    // The start-up state plays once; the trail animator is the shell's own,
    // not the art's.
    auto controller = std::make_shared<engine::AnimatorController>();
    // The state below finds this clip by its name, so the two strings have to change together.
    controller->AddClip({"shell_start", PuxHelperTemplates::kShellStartUpSeconds, false});
    controller->AddState(0, {"ShellStart", "shell_start"});
    auto* animator = trail.AddComponent<engine::Animator>();
    animator->SetController(controller);
    shell.shellTrailAnimator = engine::Ref<engine::Animator>(animator);
}

void AddBonusBoxParts(PuxGameBlockHelpBonusCntBoxObj& box, engine::GameObject& art) {
    box.bonusCntBoxImg = ColourSprites("bonus_count_box");
    for (int c = 1; c <= kColours; ++c) box.cntTextColor.push_back(engine::Color::white());
    box.blockImg = T::NewImage(art, "Box");
    engine::GameObject& texts = T::Child(art, "Count");
    auto* clip = texts.AddComponent<engine::Animation>();
    clip->SetClip(engine::AnimationClip{"count_change", 0.3, false});
    box.textAni = engine::Ref<engine::Animation>(clip);
    box.prevCountText = NewText(texts, "PrevCount");
    box.countText = NewText(texts, "CountText");
    box.signText = NewText(texts, "Sign");
    // A second digit widens the text, so both parts move outwards: the count from 6 to 10, the
    // sign from −12 to −18, and their distance grows from 18 to 28.
    box.cntTextPosByDigit = {engine::Vector3(6, 0, 0), engine::Vector3(10, 0, 0)};
    box.signTextPosByDigit = {engine::Vector3(-12, 0, 0), engine::Vector3(-18, 0, 0)};
    box.idleEffect = engine::Ref<engine::GameObject>(&T::Child(art, "IdleEffect", false));
}

}  // namespace

// A kind added here also needs a branch in AddParts if its view has parts to fill; for a kind not
// listed, the prototype is left untouched.
PuxGameBlockObj* PuxHelperTemplates::AddView(BlockObjectTypes kind, engine::GameObject& proto) {
    switch (kind) {
        case BO::BlockHelpShell: return proto.AddComponent<PuxGameBlockHelpShellObj>();
        case BO::BlockHelpMushroom: return proto.AddComponent<PuxGameBlockHelpMushroomObj>();
        case BO::BlockHelpFlower: return proto.AddComponent<PuxGameBlockHelpFlowerObj>();
        case BO::BlockHelpBonusCntBox: return proto.AddComponent<PuxGameBlockHelpBonusCntBoxObj>();
        case BO::BlockHelpRandom: return proto.AddComponent<PuxGameBlockHelpRandomObj>();
        default: return nullptr;
    }
}

// Without a blockObj there is nothing to hang the parts on, and the view keeps its empty
// references.
void PuxHelperTemplates::AddParts(PuxGameBlockObj& view) {
    engine::GameObject* artObj = view.blockObj.Get();
    if (!artObj) return;
    engine::GameObject& art = *artObj;
    if (auto* shell = dynamic_cast<PuxGameBlockHelpShellObj*>(&view)) {
        AddShellParts(*shell, art);
    } else if (auto* flower = dynamic_cast<PuxGameBlockHelpFlowerObj*>(&view)) {
        flower->sprFlower = ColourSprites("flower");
        flower->imgFlowerIcon = T::NewImage(art, "FlowerIcon");
        flower->idleEffect = engine::Ref<engine::GameObject>(&T::Child(art, "IdleEffect", false));
        T::AddAnimator(view, art, {"Idle", "Active"}, 0.5, false);
    } else if (auto* mushroom = dynamic_cast<PuxGameBlockHelpMushroomObj*>(&view)) {
        mushroom->sprMushRoom = ColourSprites("mushroom");
        mushroom->imgMushRoom = T::NewImage(art, "Mushroom");
    } else if (auto* box = dynamic_cast<PuxGameBlockHelpBonusCntBoxObj*>(&view)) {
        AddBonusBoxParts(*box, art);
    }
}

}  // namespace tavor
