/*
 * Each frame, works out which tutorial is running and gives it at most one tap per thing that
 * waits for an answer. Update first serves the cut-scene, then finds the running controller, notes
 * starts and ends by its event id, and hands the controller to four helpers. The helpers share a
 * pattern: remember what is on show and since when, return until kReadSeconds have passed, then
 * click the game's own button. They run in the same frame one after another, so each checks afresh
 * that its target is there.
 */
#include "TutorialPlayer.h"

#include <cmath>
#include <limits>

#include "HostParts.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tutorial/engine/TutorialManager.h"
#include "tutorial/engine/TutorialStoryCutscene.h"
#include "tutorial/runner/TutorialBase.h"
#include "settings/tutorial/PopupTutorial.h"
#include "tutorial/runner/TutorialCharacterSelect.h"
#include "tutorial/runner/TutorialSpeechBubble.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

namespace {

using host_parts::Now;

bool Shown(const engine::GameObject* object) { return object != nullptr && object->activeInHierarchy(); }

// Only x and y count, so a hand drawn at another depth than the button still measures as on top of
// it.
float Distance(engine::Vector3 a, engine::Vector3 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The manager's controller, else any controller with a run under way.
TutorialBase* RunningController() {
    // A controller can be running without being the manager's current one, hence the search
    // through the loaded controllers after it.
    TutorialManager* manager = TutorialManager::GetInstance();
    if (manager == nullptr || !manager->OnTutorial()) return nullptr;
    if (TutorialBase* current = manager->CurTutorialController(); current != nullptr && current->IsRunning()) {
        return current;
    }
    for (TutorialBase* controller : engine::FindObjectsOfType<TutorialBase>()) {
        if (controller->IsRunning()) return controller;
    }
    return nullptr;
}

}  // namespace

void TutorialPlayer::Update() {
    // Comes before the search for a controller, since a cut-scene is tapped also while no tutorial
    // id is known and Update returns early.
    TapTheCutscene();
    TutorialBase* controller = RunningController();
    const TutorialInfo* info = controller != nullptr ? controller->CurTutorialInfo() : nullptr;
    const std::optional<std::int32_t> id =
        info != nullptr ? std::optional<std::int32_t>(info->baseData.eventid()) : std::nullopt;
    // Both sides are optionals, so this catches a start, an end and a direct change from one id to
    // another; the last logs "ended" and "started" in the same frame.
    if (id != _running) {
        if (_running) engine::Debug::Log("tutorial: " + std::to_string(*_running) + " ended");
        _running = id;
        // Steps are numbered within a tutorial. Without this reset, step 0 of the next one could
        // pass for a step already answered.
        _line.clear();
        _lineStep = -1;
        _handStep = -1;
        _handSince.reset();
        if (id) {
            _started.push_back(*id);
            engine::Debug::Log("tutorial: " + std::to_string(*id) + " started");
        }
    }
    if (!id) return;
    const int step = controller->CurScenarioIdx();
    AnswerTheLine(*controller, *id, step);
    PressUnderTheHand(*controller, *id, step);
    PickTheDoctor(*id);
    CloseTheTip(*id);
}

void TutorialPlayer::PickTheDoctor(std::int32_t id) {
    TutorialCharacterSelect* picker = engine::FindObjectOfType<TutorialCharacterSelect>();
    engine::Button* yes = picker != nullptr ? picker->btnYes.Get() : nullptr;
    if (yes == nullptr || !Shown(&yes->gameObject()) || !yes->IsInteractable()) {
        // The wait starts over whenever yes is hidden or disabled, so the moment is counted from
        // when it can really be pressed.
        _pickSince.reset();
        return;
    }
    if (!_pickSince) _pickSince = Now();
    if (Now() - *_pickSince < kReadSeconds) return;
    // Cleared before the click, so a refused click is tried again after another full wait and not
    // on the next frame.
    _pickSince.reset();
    const std::int32_t code = picker->SelectedCharacter();
    if (!yes->Click()) return;
    engine::Debug::Log("tutorial: " + std::to_string(id) + " picked doctor " + std::to_string(code));
}

void TutorialPlayer::CloseTheTip(std::int32_t id) {
    PopupManager* stack = PopupManager::GetInstance();
    PopupTutorial* tip = stack != nullptr ? stack->GetActivePopup<PopupTutorial>() : nullptr;
    if (tip == nullptr) {
        _tipSince.reset();
        return;
    }
    if (!_tipSince) _tipSince = Now();
    if (Now() - *_tipSince < kReadSeconds) return;
    _tipSince.reset();
    // The key is copied first, as the popup is not to be touched once the stack has closed it.
    const std::string key = tip->TutorialId();
    stack->Close(tip);
    engine::Debug::Log("tutorial: " + std::to_string(id) + " closed the tip " + key);
}

void TutorialPlayer::AnswerTheLine(TutorialBase& controller, std::int32_t id, int step) {
    TutorialSpeechBubbleGuide* guide = controller.SpeechBubbleGuide.Get();
    engine::Button* area = guide != nullptr ? guide->ClickArea.Get() : nullptr;
    if (guide == nullptr || !guide->IsShow() || area == nullptr || !Shown(&area->gameObject()) ||
        !area->IsInteractable()) {
        return;
    }
    const TutorialSpeechBubble* bubble = guide->CurTutorialSpeechBubble();
    const std::string text = bubble != nullptr && bubble->Speech ? bubble->Speech->text : std::string();
    // A new text within the same step counts as a new line, and so does the same text in a new
    // step; either restarts the wait.
    if (step != _lineStep || text != _line) {
        _lineStep = step;
        _line = text;
        _lineSince = Now();
        _lineTapped = false;
        return;
    }
    if (_lineTapped || Now() - _lineSince < kReadSeconds) return;
    // Set before the click, so even a refused click is not repeated until the step or the text
    // changes.
    _lineTapped = true;
    if (!area->Click()) return;
    ++_linesTapped;
    engine::Debug::Log("tutorial: " + std::to_string(id) + " tapped the line \"" + text + "\"");
}

void TutorialPlayer::PressUnderTheHand(TutorialBase& controller, std::int32_t id, int step) {
    const engine::GameObject* hand = controller.ClickHandEffect.Get();
    if (!Shown(hand)) {
        // Only the time is dropped, while step and pressed flag stay: a hand that blinks off and
        // on within a step waits anew but is not answered twice.
        _handSince.reset();
        return;
    }
    if (step != _handStep) {
        _handStep = step;
        _handSince = Now();
        _handPressed = false;
        return;
    }
    if (!_handSince) _handSince = Now();
    if (_handPressed || Now() - *_handSince < kReadSeconds) return;
    const engine::Vector3 at = hand->transform().position();
    engine::Button* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    // The speech bubble's tap area is left out of the search, since AnswerTheLine answers it and
    // it could otherwise be the nearest button.
    const engine::Button* area = controller.SpeechBubbleGuide ? controller.SpeechBubbleGuide->ClickArea.Get() : nullptr;
    for (engine::Button* button : engine::FindObjectsOfType<engine::Button>()) {
        if (button == area || !Shown(&button->gameObject()) || !button->IsInteractable()) continue;
        const float d = Distance(button->transform().position(), at);
        if (d < best) {
            best = d;
            nearest = button;
        }
    }
    // A button 1 across and 1 up is about 1.41 away and is pressed; one 2 across and 1 up is about
    // 2.24 away and is not. Returning here leaves _handPressed unset, so the search goes on in
    // later frames.
    if (nearest == nullptr || best > kHandReach) return;
    _handPressed = true;
    const std::string name = nearest->gameObject().name();
    if (!nearest->Click()) return;
    ++_buttonsPressed;
    engine::Debug::Log("tutorial: " + std::to_string(id) + " pressed " + name + " under the hand");
}

void TutorialPlayer::TapTheCutscene() {
    TutorialManager* manager = TutorialManager::GetInstance();
    TutorialStoryCutscene* cutscene = manager != nullptr ? manager->CurStoryCutscene() : nullptr;
    engine::Button* tap = cutscene != nullptr ? cutscene->GetTapButton() : nullptr;
    // Cut 0 counts as nothing to tap yet. Setting _cut to -1 makes the first cut of a later
    // cut-scene look new, even at an index tapped before.
    if (tap == nullptr || cutscene->OnEnd() || cutscene->CutIdx() == 0) {
        _cut = -1;
        return;
    }
    if (cutscene->CutIdx() != _cut) {
        _cut = cutscene->CutIdx();
        _cutSince = Now();
        _cutTapped = false;
        return;
    }
    // A button that is not interactable yet does not use up the cut's tap; it is looked at again
    // next frame.
    if (_cutTapped || Now() - _cutSince < kReadSeconds || !tap->IsInteractable()) return;
    _cutTapped = true;
    if (!tap->Click()) return;
    ++_cutsTapped;
    engine::Debug::Log("tutorial: cut-scene tapped at cut " + std::to_string(_cut));
}

}  // namespace tavor
