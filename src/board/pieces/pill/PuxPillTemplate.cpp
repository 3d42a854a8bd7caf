/*
 * Builds the child objects of a pill template and stores references to them in the view.
 * AddPillParts switches off the block art, hangs a one-cell and a two-cell half set under the
 * regen holder, and then adds the two skill effects and the landing effects to the template root.
 * Each half set gets its common parts first, because its ghost pictures hang under the ghost node
 * made in that step. Ghosts, selection frames, particles and effect holders start inactive, so a
 * fresh copy shows none of them until the view turns one on.
 */
#include "board/pieces/pill/PuxPillTemplate.h"

#include "board/pieces/PuxTemplateParts.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace tavor {

namespace {

constexpr int kPictures = 12;  // ColorType values 0..11

using template_parts::Child;

// Returns the Image component and not its object; callers that need the object, as BuildOne does
// for its tween, go through gameObject().
engine::Ref<engine::Image> NewImage(engine::Transform& parent, const char* name) {
    engine::GameObject& obj = Child(parent, name);
    obj.AddComponent<engine::RectTransform>();
    return engine::Ref<engine::Image>(obj.AddComponent<engine::Image>());
}

// The position in the list is the colour index, so the loop must fill every slot in order: entry 3
// of the two-cell "move" set is the sprite named pill2_move_3.
PillSprites PillSpriteSet(bool two, const char* kind) {
    PillSprites out;
    for (int i = 0; i < kPictures; ++i) out.push_back(engine::Sprite::Create(PuxPillTemplate::SpriteName(two, kind, i)));
    return out;
}

// Ghost, obstructed particle and rainbow particles of a half set.
void AddCommon(PuxGameBlockPill& half) {
    // Must run before the rest of BuildOne and BuildTwo, which dereference ghostTr without a test.
    engine::Transform& root = half.transform();
    half.ghostTr = engine::Ref<engine::Transform>(&Child(root, "Ghost", false).transform());
    half.particleObstructed = engine::Ref<engine::GameObject>(&Child(root, "Obstructed", false));
    half.particleObstructed->AddComponent<engine::ParticleSystem>();
    half.paCreationRainbow =
        engine::Ref<engine::ParticleSystem>(Child(root, "CreationRainbow", false).AddComponent<engine::ParticleSystem>());
    half.paRainbowIdle =
        engine::Ref<engine::ParticleSystem>(Child(root, "RainbowIdle", false).AddComponent<engine::ParticleSystem>());
}

void BuildOne(PuxGameBlockPillOne& one) {
    AddCommon(one);
    engine::Transform& root = one.transform();
    one.image = NewImage(root, "Image");
    // Hung under the ghost node, so the picture is hidden, shown and turned together with it.
    one.iamgeGhost = NewImage(one.ghostTr->gameObject().transform(), "GhostImage");
    one.twrGhost = engine::Ref<engine::TweenRotation>(one.ghostTr->gameObject().AddComponent<engine::TweenRotation>());
    // This tween sits on the picture's own object, so it turns the resting picture but neither the
    // ghost nor the selection frame, which are siblings.
    one.twrRainbow = engine::Ref<engine::TweenRotation>(one.image->gameObject().AddComponent<engine::TweenRotation>());
    // Both tweens start disabled, so nothing turns until one of them is enabled.
    one.twrGhost->SetEnabled(false);
    one.twrRainbow->SetEnabled(false);
    engine::GameObject& select = Child(root, "Select", false);
    one.objSelect = engine::Ref<engine::GameObject>(&select);
    one.imageSelect.push_back(NewImage(select.transform(), "SelectImage"));
    one.sprite = PillSpriteSet(false, "idle");
    one.spriteMove = PillSpriteSet(false, "move");
    one.spriteSelect = PillSpriteSet(false, "select");
}

void BuildTwo(PuxGameBlockPillTwo& two) {
    AddCommon(two);
    engine::Transform& root = two.transform();
    // Each half has its own image here, in the ghost and in the selection frame, so the two halves
    // can carry different colours.
    two.imageLeft = NewImage(root, "Left");
    two.imageRight = NewImage(root, "Right");
    engine::Transform& ghost = two.ghostTr->gameObject().transform();
    two.iamgeGhostLeft = NewImage(ghost, "GhostLeft");
    two.iamgeGhostRight = NewImage(ghost, "GhostRight");
    engine::GameObject& select = Child(root, "Select", false);
    two.objSelect = engine::Ref<engine::GameObject>(&select);
    two.imageLeftSelect.push_back(NewImage(select.transform(), "SelectLeft"));
    two.imageRightSelect.push_back(NewImage(select.transform(), "SelectRight"));
    two.changeTwoHalfPillEff.emplace_back(&Child(root, "TwoHalfEffect", false));
    two.sprite = PillSpriteSet(true, "idle");
    two.spriteMove = PillSpriteSet(true, "move");
    two.spriteSelect = PillSpriteSet(true, "select");
}

// A skill effect holder (hidden) with its picture and its three part
// templates (kept inactive under the holder's template node).
void BuildEffect(engine::GameObject& proto, const char* name, engine::Ref<engine::Transform>& tr,
                 engine::Ref<engine::Image>& img, engine::Ref<engine::GameObject>& start,
                 engine::Ref<engine::GameObject>& idle, engine::Ref<engine::GameObject>& end) {
    // The holder and the template node are siblings: for "Lock" they are named "Lock" and
    // "LockTemplates". Showing the holder therefore never shows the templates themselves.
    engine::GameObject& holder = Child(proto.transform(), name, false);
    tr = engine::Ref<engine::Transform>(&holder.transform());
    img = NewImage(holder.transform(), "Picture");
    engine::GameObject& templates = Child(proto.transform(), (std::string(name) + "Templates").c_str(), false);
    // The three parts are hidden through the inactive node above them and not one by one, so a
    // copy placed under an active parent can show without being switched on itself.
    start = engine::Ref<engine::GameObject>(&Child(templates.transform(), "Start"));
    idle = engine::Ref<engine::GameObject>(&Child(templates.transform(), "Idle"));
    engine::GameObject& endPart = Child(templates.transform(), "End");
    auto* particle = endPart.AddComponent<engine::ParticleSystem>();
    // The end effect plays once for half a second. With looping left on it would never finish by
    // itself.
    particle->main.duration = 0.5;
    particle->main.loop = false;
    end = engine::Ref<engine::GameObject>(&endPart);
}

}  // namespace

// For example, the one-cell resting picture of colour 0 is pill1_idle_0. The names must match the
// shipped pictures exactly, so a change here touches every pill sprite.
std::string PuxPillTemplate::SpriteName(bool two, const char* kind, int i) {
    return std::string(two ? "pill2_" : "pill1_") + kind + "_" + std::to_string(i);
}

void PuxPillTemplate::AddPillParts(engine::GameObject& proto, PuxGameBlockPillObj& view) {
    // Under the regen holder the half sets follow its move tween. A template without that tween
    // gets them directly under its root.
    engine::Transform* holder = view.twpRegenMoveTween ? &view.twpRegenMoveTween->transform() : &proto.transform();
    // The half sets are the pill's art.
    if (engine::GameObject* art = view.blockObj.Get()) art->SetActive(false);
    // The view keeps no block animation once the half sets stand in for the art.
    view.blockAnimation = {};
    engine::GameObject& oneObj = Child(*holder, "PillOne", false);
    oneObj.AddComponent<engine::RectTransform>();
    auto* one = oneObj.AddComponent<PuxGameBlockPillOne>();
    BuildOne(*one);
    engine::GameObject& twoObj = Child(*holder, "PillTwo", false);
    twoObj.AddComponent<engine::RectTransform>();
    auto* two = twoObj.AddComponent<PuxGameBlockPillTwo>();
    BuildTwo(*two);
    view.pillOne = engine::Ref<PuxGameBlockPillOne>(one);
    view.pillTwo = engine::Ref<PuxGameBlockPillTwo>(two);
    // Has to follow the step that switches off the art: from here on blockObj names the two-cell
    // set, and the old art can no longer be reached through it.
    view.blockObj = engine::Ref<engine::GameObject>(&twoObj);
    // Fills the holder, the picture and the three template references only; lockStart, lockIdle
    // and lockEnd are not touched here.
    BuildEffect(proto, "Lock", view.lockTr, view.lockImg, view.lockStartTemplate, view.lockIdleTemplate,
                view.lockEndTemplate);
    BuildEffect(proto, "Speed", view.speedTr, view.speedImg, view.speedStartTemplate, view.speedIdleTemplate,
                view.speedEndTemplate);
    view.landing1 = engine::Ref<engine::GameObject>(&Child(proto.transform(), "Landing1", false));
    engine::GameObject& landing2 = Child(proto.transform(), "Landing2", false);
    landing2.AddComponent<engine::ParticleSystem>();
    view.landing2 = engine::Ref<engine::GameObject>(&landing2);
}

}  // namespace tavor
