/*
 * Assembles the versus banners as object trees under one canvas and gives each widget the doors it
 * needs. The private builders each make one banner, and BuildVersusBanners runs them and links the
 * ready widget to the still-cut controller. The result is a set of references that later calls
 * test before use, so a widget that is gone is skipped. ShowStart resets the widgets before the
 * ready sequence, and VersusBannerHud passes the HUD's calls on to its own copy of the set.
 * LiveVersusBannerDoors fills the doors from the running client.
 */
#include "client/versus/VersusBannerParts.h"

#include <utility>

#include "app/root/Global.h"
#include "app/root/GlobalResources.h"
#include "app/scene/GlobalScene.h"
#include "assets/resources/SpriteResource.h"
#include "client/ClientRoles.h"
#include "client/UiTemplateParts.h"
#include "client/tutorial/Tutorials.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/TweenComponents.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tutorial/engine/TutorialManager.h"
#include "versus/game/banners/PuxmGameFinish.h"
#include "versus/game/field/PuxmGameField.h"
#include "versus/lobby/PuxmGameResultMain.h"
#include "versus/game/banners/PuxmGameHurryUp.h"
#include "versus/game/banners/PuxmGameOutcome.h"
#include "versus/game/banners/PuxmGamePause.h"
#include "versus/game/banners/PuxmGameReady.h"
#include "versus/game/banners/PuxmStillCut.h"

namespace tavor {

namespace {

// The count display's digits (3, 2, 1 and the start).
constexpr int kCounts = 4;
// Shorter than the start's 0.5 s between cut-ins, so they do not queue.
constexpr double kSubStillCutSeconds = 0.45;
// Length of the finish, times-up, win and lose clips alike.
constexpr double kBannerClipSeconds = 1.0;
constexpr float kHurryUpSeconds = 2.0f;

using ui_parts::Child;

// Makes the named child and returns the component added to it, so callers reach the new object
// through the component's gameObject().
template <class T>
T* BannerPartWith(engine::GameObject& parent, const char* name, bool active = true) {
    return Child(parent, name, active)->AddComponent<T>();
}

// The one clip and the one state are both called `state`, so the state finds its clip by that
// name. The object starts inactive.
engine::Animator* BannerAnimator(engine::GameObject& parent, const char* name, const char* state) {
    auto* animator = BannerPartWith<engine::Animator>(parent, name, false);
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddClip({state, kBannerClipSeconds, false});
    controller->AddState(0, {state, state});
    animator->SetController(std::move(controller));
    return animator;
}

// Grows the object from 80% to full size in 0.2 s, with z held at 1. The tween is left disabled,
// so building the panel does not set it off.
engine::TweenScale* Pop(engine::GameObject& on) {
    auto* tween = on.AddComponent<engine::TweenScale>();
    tween->from = {0.8f, 0.8f, 1.0f};
    tween->to = {1.0f, 1.0f, 1.0f};
    tween->duration = 0.2;
    tween->SetEnabled(false);
    return tween;
}

// The root is active while the loading text, the counts and the go banner start inactive, so the
// widget can run with nothing on show.
PuxmGameReady* BuildReady(engine::GameObject& canvas, const VersusBannerDoors& doors) {
    auto* ready = BannerPartWith<PuxmGameReady>(canvas, "PuxmGameReady");
    engine::GameObject& root = ready->gameObject();
    ready->loadingText = BannerPartWith<engine::Text>(root, "LoadingText", false);
    // Gives Count0 to Count3, each at the list index its name carries.
    for (int i = 0; i < kCounts; ++i) {
        const std::string name = "Count" + std::to_string(i);
        ready->countObj.emplace_back(Child(root, name.c_str(), false));
    }
    ready->goObj = Child(root, "GoObj", false);
    ready->SetDoors({.sounds = doors.sounds, .reportIngamePlaying = doors.reportIngamePlaying});
    return ready;
}

// Two widgets come out of here: the controller as the result, and the main character's cut through
// `mainCut`, because the controller itself gets no link to it.
PuxmStillCutController* BuildStillCuts(engine::GameObject& canvas, const VersusBannerDoors& doors,
                                       engine::Ref<PuxmStillCut>& mainCut) {
    auto* controller = BannerPartWith<PuxmStillCutController>(canvas, "StillCutController");
    controller->SetDoors({.sounds = doors.sounds});
    engine::GameObject& root = controller->gameObject();
    auto* sub = BannerPartWith<PuxmStillCutSub>(root, "SubStillCut");
    sub->objStill = Child(sub->gameObject(), "ObjStill");
    auto* anim = sub->objStill->AddComponent<engine::Animation>();
    // Off, so the cut-in waits to be played instead of starting along with its object.
    anim->playAutomatically = false;
    anim->SetClip({"SubStillCut", kSubStillCutSeconds, false});
    sub->animSubStillCut = anim;
    sub->imgStillCut = BannerPartWith<engine::Image>(*sub->objStill, "ImgStillCut", false);
    sub->SetDoors({doors.stillCutPicture});
    controller->subStillCut = sub;
    // The main character's cut-in: scene content without animations here.
    mainCut = BannerPartWith<PuxmStillCut>(root, "PuxmStillCut", false);
    return controller;
}

// Built inactive, with its fade disabled. The fade goes from 0 to 1 in 0.3 s, well inside the 2 s
// wait time.
PuxmGameHurryUp* BuildHurryUp(engine::GameObject& canvas) {
    auto* hurryUp = BannerPartWith<PuxmGameHurryUp>(canvas, "PuxmGameHurryUp", false);
    hurryUp->gameObject().AddComponent<engine::CanvasGroup>();
    auto* tween = hurryUp->gameObject().AddComponent<engine::TweenAlpha>();
    tween->from = 0.0f;
    tween->to = 1.0f;
    tween->duration = 0.3;
    tween->SetEnabled(false);
    hurryUp->tcgHurryUp = tween;
    hurryUp->waitTime = kHurryUpSeconds;
    return hurryUp;
}

// The root and its four parts (finish, times up, out game, outcome) all start inactive. An ending
// therefore shows only when both the root and its own part are turned on.
PuxmGameFinish* BuildFinish(engine::GameObject& canvas, const VersusBannerDoors& doors) {
    auto* finish = BannerPartWith<PuxmGameFinish>(canvas, "PuxmGameFinish", false);
    engine::GameObject& root = finish->gameObject();
    finish->finishAnimator = BannerAnimator(root, "FinishAnimator", "AN_Finish");
    finish->timesUpAnimator = BannerAnimator(root, "TimesUpAnimator", "AN_TimesUp");
    finish->goOutGame = Child(root, "GoOutGame", false);
    finish->textOutGame = BannerPartWith<engine::Text>(*finish->goOutGame, "TextOutGame");
    finish->textOutGame->fontSize = 36;
    auto* outcome = BannerPartWith<PuxmGameOutcome>(root, "PuxmGameOutcome", false);
    auto* animator = outcome->gameObject().AddComponent<engine::Animator>();
    auto controller = std::make_shared<engine::AnimatorController>();
    // Win and lose share one controller, so a single animator can play either; the state names
    // come from PuxmGameOutcome, which keeps both sides in step.
    for (const char* state : {PuxmGameOutcome::kWinState, PuxmGameOutcome::kLoseState}) {
        controller->AddClip({state, kBannerClipSeconds, false});
        controller->AddState(0, {state, state});
    }
    animator->SetController(std::move(controller));
    outcome->animOutCome = animator;
    finish->gameOutcome = outcome;
    finish->SetDoors({.sounds = doors.sounds, .showResult = doors.showResult});
    return finish;
}

// The panel and its count text start inactive, while the two buttons are active and appear
// together with the panel.
PuxmGamePause* BuildPause(engine::GameObject& canvas, const VersusBannerDoors& doors) {
    auto* pause = BannerPartWith<PuxmGamePause>(canvas, "PuxmGamePause", false);
    engine::GameObject& root = pause->gameObject();
    pause->homBtn = BannerPartWith<engine::Button>(root, "HomeButton");
    pause->homeTween = Pop(pause->homBtn->gameObject());
    pause->replayBtn = BannerPartWith<engine::Button>(root, "ReplayButton");
    pause->replayTween = Pop(pause->replayBtn->gameObject());
    pause->TextCount = BannerPartWith<engine::Text>(root, "TextCount", false);
    pause->TweenCount = Pop(pause->TextCount->gameObject());
    pause->SetDoors({.scenes = doors.scenes, .playInfo = doors.playInfo, .leaveRoom = doors.leaveRoom});
    return pause;
}

}  // namespace

// The hurry-up banner resets without the field; the others receive it. An empty reference is
// passed over, so this also works while `result` has not been set.
void VersusBanners::OnStart(PuxmGameField& field) const {
    if (PuxmGameReady* r = ready.Get()) r->OnStart(field);
    if (PuxmGameHurryUp* h = hurryUp.Get()) h->OnStart();
    if (PuxmGameFinish* f = finish.Get()) f->OnStart(field);
    if (PuxmGameResultMain* r = result.Get()) r->OnStart(field);
}

// The reset has to come first: run after ShowStart, it would hit a ready sequence already under
// way.
void VersusBanners::ShowStart(PuxmGameField& field, std::function<void()> onDone) const {
    OnStart(field);
    if (PuxmGameReady* r = ready.Get()) {
        r->ShowStart(std::move(onDone));
    } else if (onDone) {
        // Without a ready widget nobody else would call back, so the start is reported as done at
        // once and the field can go on.
        onDone();
    }
}

// The order of the builder calls is also the order of the children under the canvas. A later
// sibling lies over an earlier one, so the pause panel ends up above the other banners.
VersusBanners BuildVersusBanners(engine::GameObject& canvas, VersusBannerDoors doors) {
    VersusBanners banners;
    banners.stillCutController = BuildStillCuts(canvas, doors, banners.stillCut);
    banners.ready = BuildReady(canvas, doors);
    // Needs both widgets, so it must stay below the two builder calls.
    banners.ready->stillCutController = banners.stillCutController;
    banners.hurryUp = BuildHurryUp(canvas);
    banners.finish = BuildFinish(canvas, doors);
    // The same object that `finish` holds, not a second outcome.
    banners.outcome = banners.finish->gameOutcome;
    banners.pause = BuildPause(canvas, doors);
    return banners;
}

// `showResult` is not filled here; it stays an empty function unless the caller sets it before
// building the banners.
VersusBannerDoors LiveVersusBannerDoors(GlobalPlayInfo* playInfo,
                                        std::function<void(std::function<void(int result)>)> leaveRoom) {
    VersusBannerDoors doors{.sounds = Roles().sounds, .scenes = Roles().scenes};
    doors.playInfo = playInfo;
    // The manager is looked up at each call, so doors made before it exists start reporting once
    // it does, and do nothing until then.
    doors.reportIngamePlaying = [] {
        if (TutorialManager* manager = LiveTutorialManager())
            manager->SetCurEventConditionType(proto::TUTORIAL_EVENT_CONDITION_TYPE_MULTI_INGAME_PLAYING);
    };
    // Only the address is captured, so the root's resources must outlive this door.
    const auto* resources = &Global::Inst().Resources();
    doors.stillCutPicture = [resources](proto::CharacterCode code,
                                        std::function<void(const engine::Sprite&)> onPicture) {
        engine::GameObject* holder = resources->sprite.Get();
        SpriteResource* sprites = holder ? holder->GetComponent<SpriteResource>() : nullptr;
        if (!sprites) {
            // The callback runs even without a sprite store, with an empty sprite, so whoever
            // waits for the picture still gets an answer.
            onPicture({});
            return;
        }
        // The inner callback takes `onPicture` over and keeps it alive until the sprite arrives,
        // even if that is after this call has returned.
        sprites->GetSubCharacterStillCut(static_cast<std::int32_t>(code),
                                         [onPicture = std::move(onPicture)](engine::Sprite sprite) { onPicture(sprite); });
    };
    doors.leaveRoom = std::move(leaveRoom);
    return doors;
}

// `_banners` is a copy made at construction. A reference set later in another copy, such as
// `result`, does not appear here.
void VersusBannerHud::ShowHurryUp() {
    if (PuxmGameHurryUp* h = _banners.hurryUp.Get()) h->ShowHurryUp();
}

void VersusBannerHud::ShowSubStillCut(proto::CharacterCode character) {
    if (PuxmStillCutController* c = _banners.stillCutController.Get()) c->ShowSubStillCut(character);
}

// This and the next two calls go to the same finish widget, which holds a separate part for each
// ending.
void VersusBannerHud::ShowFinish() {
    if (PuxmGameFinish* f = _banners.finish.Get()) f->ShowFinish();
}

void VersusBannerHud::ShowTimesUp() {
    if (PuxmGameFinish* f = _banners.finish.Get()) f->ShowTimesUp();
}

void VersusBannerHud::ShowOutGame(const std::string& message) {
    if (PuxmGameFinish* f = _banners.finish.Get()) f->ShowOutGame(message);
}

}  // namespace tavor
