/*
 * Fills the empty layout fields of a tutorial controller with newly created objects. Part makes
 * the child objects, Overlay adds an image and an entry tween to one, and BuildGuide assembles the
 * speech bubble tree from them. The focusing templates take another path: they are detached
 * prototypes outside the controller's object tree, so a callback on the controller's lifetime
 * destroys them.
 */
#include "tutorial/runner/TutorialLayout.h"

#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/animation/TweenComponents.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace tavor {

namespace {

// Passing false for `shown` switches off only the new object itself. Parts created as shown below
// a hidden one stay unseen until that ancestor is activated, so one switch reveals a whole group.
engine::GameObject* Part(const char* name, engine::GameObject& parent, bool shown = true) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent.transform());
    go->AddComponent<engine::RectTransform>();
    go->SetActive(shown);
    return go;
}

void EntryTween(engine::GameObject& go) {
    auto* tween = go.AddComponent<engine::TweenScale>();
    // Width and height grow from 80 percent to full size while z stays at 1, so only the flat
    // extent is animated.
    tween->from = {0.8f, 0.8f, 1};
    tween->to = {1, 1, 1};
    tween->duration = 0.2;
}

engine::GameObject* Overlay(const char* name, engine::GameObject& parent) {
    engine::GameObject* go = Part(name, parent, false);
    go->AddComponent<engine::Image>();
    EntryTween(*go);
    return go;
}

// Builds the tree from the top down, since each part needs its parent at creation. The returned
// guide belongs to its object under `parent`; the caller gets a plain pointer to it.
TutorialSpeechBubbleGuide* BuildGuide(engine::GameObject& parent, Pux3DModelController::Services modelServices) {
    engine::GameObject* root = Part("SpeechBubbleGuide", parent, false);
    auto* guide = root->AddComponent<TutorialSpeechBubbleGuide>();
    engine::GameObject* area = Part("ClickArea", *root, false);
    area->AddComponent<engine::Image>();
    guide->ClickArea = area->AddComponent<engine::Button>();

    engine::GameObject* bubbleRoot = Part("SpeechBubble", *root, false);
    auto* bubble = bubbleRoot->AddComponent<TutorialSpeechBubble>();
    // The order of these names fixes the indices in LocationObjects: 0 is left, 1 is right and 2
    // is center.
    for (const char* anchor : {"LocationLeft", "LocationRight", "LocationCenter"}) {
        bubble->LocationObjects.emplace_back(&Part(anchor, *bubbleRoot)->transform());
    }
    // Index 2 is the center anchor made by the loop above; reordering the names there would move
    // this picture to another anchor.
    engine::GameObject* texture = Part("NPCTexture", bubble->LocationObjects[2]->gameObject());
    texture->AddComponent<engine::RawImage>();
    bubble->NPCTexture = texture;
    // Without the client's model pool there is no character to animate: the
    // bubble shows without one rather than hold a model slot missing its hooks.
    if (modelServices.pool) {
        auto* model = Part("NPCModel", *bubbleRoot)->AddComponent<Pux3DModelController>();
        // The pool has to be tested before this move, because `modelServices` is not to be read
        // after it.
        model->SetServices(std::move(modelServices));
        bubble->NPCModel = model;
    }
    bubble->SpeechBubble = Part("Bubble", *bubbleRoot)->AddComponent<engine::Image>();
    bubble->Speech = Part("Speech", *bubbleRoot)->AddComponent<engine::Text>();
    bubble->Speech->fontSize = 28;
    bubble->Tap = Part("Tap", *bubbleRoot, false);
    bubble->Dimmied = Part("Dimmed", *bubbleRoot, false);
    guide->SpeechBubble.emplace_back(bubble);

    guide->SubImageBubbleObj = Part("SubImageBubble", *root, false);
    // The box must be assigned before its picture, which is created under it. The picture itself
    // is shown and the box hidden, so activating the box brings up both.
    guide->SubImageBubble = Part("Picture", *guide->SubImageBubbleObj)->AddComponent<engine::RawImage>();
    guide->SubRectImageBubbleObj = Part("SubRectImageBubble", *root, false);
    guide->SubRectImageBubble = Part("Picture", *guide->SubRectImageBubbleObj)->AddComponent<engine::RawImage>();
    // Two places at the same height, mirrored about the center: 180 units to the left and 180 to
    // the right.
    guide->SubImageLocalPos = {{-180, 120, 0}, {180, 120, 0}};
    guide->SubText = Part("SubText", *root, false)->AddComponent<engine::Text>();
    return guide;
}

// `Mask` as a type is the focusing component to add, which must have an image field of the same
// name. The tween goes on the component's own object, where TutorialFocusingBase::Awake looks it
// up, while the image sits on a child, so SetMaskSize changes only the child's rectangle.
template <class Mask>
engine::GameObject* FocusingTemplate(const char* name) {
    engine::GameObject& tmpl = engine::Engine::Instance().resources().CreateDetachedPrototype(name);
    tmpl.AddComponent<engine::RectTransform>();
    EntryTween(tmpl);
    auto* mask = tmpl.AddComponent<Mask>();
    engine::GameObject* image = engine::GameObject::Create("Mask", &tmpl.transform());
    image->AddComponent<engine::RectTransform>();
    mask->Mask = image->AddComponent<engine::Image>();
    return &tmpl;
}

}  // namespace

// Parts the controller already holds are kept, so a partly filled layout gets just the missing
// ones. `modelServices` is used only when the guide is built here.
void BuildTutorialLayout(TutorialBase& controller, Pux3DModelController::Services modelServices) {
    engine::GameObject& root = controller.gameObject();
    if (!controller.TutorialCamera) controller.TutorialCamera = Part("TutorialCamera", root, false);
    if (!controller.Blocker) {
        engine::GameObject* blocker = Part("Blocker", root, false);
        // The image is fully transparent, so the blocker covers the screen area without changing
        // the picture.
        blocker->AddComponent<engine::Image>()->color = engine::Color::clear();
        controller.Blocker = blocker;
    }
    if (!controller.Dimmed) controller.Dimmed = Overlay("Dimmed", root);
    if (!controller.ClickHandEffect) controller.ClickHandEffect = Overlay("ClickHandEffect", root);
    if (!controller.PressHandEffect) controller.PressHandEffect = Overlay("PressHandEffect", root);
    if (!controller.ArrowEffect) controller.ArrowEffect = Overlay("ArrowEffect", root);
    // Drawn above the blocker: it is the last child.
    if (!controller.SpeechBubbleGuide) controller.SpeechBubbleGuide = BuildGuide(root, std::move(modelServices));

    // These stay empty when the controller brought its own template, which keeps the cleanup below
    // from destroying a template that was not made here.
    engine::Ref<engine::GameObject> circle;
    engine::Ref<engine::GameObject> rect;
    if (!controller.circleFocusingTemplate) {
        circle = FocusingTemplate<TutorialCircleFocusing>("TutorialCircleFocusing");
        controller.circleFocusingTemplate = circle;
    }
    if (!controller.rectFocusingTemplate) {
        rect = FocusingTemplate<TutorialRectFocusing>("TutorialRectFocusing");
        controller.rectFocusingTemplate = rect;
    }
    // The references are captured by value because the locals are gone when the callback runs.
    // Each is tested again at that point, and an empty one is skipped.
    controller.lifetime().Add([circle, rect] {
        if (circle) engine::Engine::Instance().Destroy(circle.Get());
        if (rect) engine::Engine::Instance().Destroy(rect.Get());
    });
}

}  // namespace tavor
