/*
 * Moves through a script's blocks as a small state machine driven once a frame. While `_step` is
 * empty the player looks for a screen to enter; while it holds an index, the steps of `_block` run
 * until one has to wait. A step that has to wait returns false and is tried again from its start
 * in a later frame, so it presses and logs no answer before it is ready. `_since` times the wait
 * for a block, `_stepSince` the wait inside a step. A non-empty `_failure` stops all movement
 * until the next Follow.
 */
#include "TapPlayer.h"

#include <cstdio>

#include "HostParts.h"
#include "app/root/Global.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "sdk/login/UIAuthentication.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

namespace {

// More steps than any script runs in one frame; a bound, should a block's
// steps never wait.
constexpr int kStepsPerFrame = 256;

engine::Engine& Eng() { return engine::Engine::Instance(); }

using host_parts::Now;
using host_parts::Seconds;

// The top popup of the stack while it is shown and no blocker holds input.
std::shared_ptr<PopupHandle> IdleTop() {
    PopupManager* stack = PopupManager::GetInstance();
    // Null here means "nothing to answer now", not "no popup": an open popup under an input
    // blocker gives null too. State compares this result with the handle it holds to tell a busy
    // popup from a ready one.
    if (!stack || stack->Handles().empty() || stack->IsBlocking()) return nullptr;
    const std::shared_ptr<PopupHandle>& top = stack->Handles().back();
    if (!top->Visible || !top->Popup) return nullptr;
    return top;
}

// The top handle whether or not it is visible or blocked. It serves to identify a showing, so a
// popup that is busy for a moment still counts as the same one on top.
std::shared_ptr<PopupHandle> Top() {
    PopupManager* stack = PopupManager::GetInstance();
    if (!stack || stack->Handles().empty()) return nullptr;
    return stack->Handles().back();
}

// A button or a toggle (a tab): what a tap presses; or an input field.
engine::Selectable* Pressable(engine::GameObject& object) {
    if (auto* button = object.GetComponent<engine::Button>()) return button;
    if (auto* field = object.GetComponent<engine::InputField>()) return field;
    return object.GetComponent<engine::Toggle>();
}

void Press(engine::Selectable& control) {
    if (auto* button = dynamic_cast<engine::Button*>(&control)) {
        button->Click();
    } else if (auto* toggle = dynamic_cast<engine::Toggle*>(&control)) {
        toggle->Click();
    }
}

void Collect(engine::GameObject& object, const std::string& name, std::vector<engine::Selectable*>& out) {
    if (object.name() == name) {
        if (auto* control = Pressable(object)) out.push_back(control);
    }
    // The walk goes on below a match, so two nested objects of one name are both collected. Hidden
    // controls are not filtered out here; RunTap chooses among the matches by what is active.
    for (engine::Transform* child : object.transform().children()) Collect(child->gameObject(), name, out);
}

// The buttons and toggles named `name` (or at the path `name`) under the roots.
std::vector<engine::Selectable*> FindButtons(const std::vector<engine::GameObject*>& roots, const std::string& name) {
    std::vector<engine::Selectable*> out;
    for (engine::GameObject* root : roots) {
        // A bare name can match at any depth and several times. A name with a slash is looked up
        // as a path from each root, so it gives at most one match per root and is the way to
        // single out one of several equal names.
        if (name.find('/') == std::string::npos) {
            Collect(*root, name, out);
        } else if (engine::Transform* at = root->transform().Find(name)) {
            if (auto* control = Pressable(at->gameObject())) out.push_back(control);
        }
    }
    return out;
}

bool Tappable(const engine::Selectable& control) {
    return control.gameObject().activeInHierarchy() && control.IsInteractable();
}

}  // namespace

Result<void> TapPlayer::CheckScreens(const TapScript& script, const engine::Resources& resources,
                                     const engine::SceneManager& scenes) {
    // Blocks of kind None name no screen and pass both tests. The first missing name ends the
    // check, so a script with two wrong names reports the upper one.
    for (const TapBlock& block : script.blocks) {
        if (block.kind == TapBlock::Kind::Popup &&
            !resources.HasTemplate(std::string(PopupManager::BuiltInPopupFolder) + block.name)) {
            return MakeError(ResultCode::NotFound,
                             script.Where(block.line) + ": the client has no popup named " + block.name);
        }
        if (block.kind == TapBlock::Kind::Scene && !scenes.HasScene(block.name)) {
            return MakeError(ResultCode::NotFound,
                             script.Where(block.line) + ": the client has no scene named " + block.name);
        }
    }
    return {};
}

// Takes the script over and clears what an earlier one left. With no answered showing kept, the
// first block may take a popup or scene that is already up. `_following` stays true when the check
// fails, so Finished reports false instead of taking the failed script for a completed one.
void TapPlayer::Follow(TapScript script) {
    _script = std::move(script);
    _following = true;
    _block = 0;
    _step.reset();
    _since = Now();
    _failure.clear();
    _answeredPopup.reset();
    _answeredScene = -1;
    if (auto known = CheckScreens(_script, Eng().resources(), Eng().scenes()); !known) {
        _failure = known.Error().Describe();
        engine::Debug::LogError("taps: " + _failure);
    }
}

void TapPlayer::Hear(std::string_view line) {
    // Lines count just while a wait log step is current. The method leaves a flag for RunStep to
    // act on and never moves the script itself.
    if (!_step || _block >= _script.blocks.size()) return;
    const TapBlock& block = _script.blocks[_block];
    if (*_step >= block.steps.size()) return;
    const TapStep& step = block.steps[*_step];
    if (step.kind == TapStep::Kind::WaitLog && line.find(step.name) != std::string_view::npos) _heard = true;
}

bool TapPlayer::Finished() const {
    if (!_following) return true;
    // A running block is unfinished even when its last step is done, until EndBlock clears
    // `_step`. After that, optional blocks at the end do not hold the result back: with four
    // blocks of which the last is optional, the script is finished as soon as the third ends.
    if (Failed() || _step) return false;
    for (std::size_t i = _block; i < _script.blocks.size(); ++i) {
        if (!_script.blocks[i].optional) return false;
    }
    return true;
}

std::string TapPlayer::Position() const {
    if (!_following || _block >= _script.blocks.size()) return _script.file + " (its end)";
    const TapBlock& block = _script.blocks[_block];
    if (_step && *_step < block.steps.size()) {
        const TapStep& step = block.steps[*_step];
        return _script.Where(step.line) + " (" + step.Describe() + ")";
    }
    // Optional blocks ahead of it may still show; the required one is what
    // the script waits for.
    for (std::size_t i = _block; i < _script.blocks.size(); ++i) {
        const TapBlock& ahead = _script.blocks[i];
        if (!ahead.optional) return _script.Where(ahead.line) + " (waiting for " + ahead.Describe() + ")";
    }
    return _script.Where(block.line) + " (waiting for " + block.Describe() + ")";
}

void TapPlayer::Update() {
    // Comes before the guards so that the pause is logged with no script, after a failure and
    // after the script's end.
    WatchTapToStart();
    if (!_following || Failed() || _block >= _script.blocks.size()) return;
    // Another popup (or none) on top: the answered showing is over.
    if (_answeredPopup.lock() != Top()) _answeredPopup.reset();
    for (int i = 0; i < kStepsPerFrame && Advance(); ++i) {
    }
}

bool TapPlayer::WatchTapToStart() {
    auto* screen = Eng().FindObjectOfType<UIAuthentication>();
    const bool shown = screen && screen->btnTapToStart && screen->btnTapToStart->gameObject().activeSelf();
    // Logs on the change from hidden to shown. The flag is updated on every call, so the line
    // comes once per appearance however often Update and other callers look.
    if (shown && !_tapToStartShown) engine::Debug::Log("login: paused (tap to start)");
    _tapToStartShown = shown;
    return shown;
}

bool TapPlayer::Advance() {
    if (Failed() || _block >= _script.blocks.size()) return false;
    if (!_step) return EnterBlock();
    const TapBlock& block = _script.blocks[_block];
    // Past the last step the block is closed and true is returned, so the next block can be
    // entered in the same frame. A screen line with no steps below it ends this way right after
    // its screen showed.
    if (*_step >= block.steps.size()) {
        EndBlock();
        return true;
    }
    return RunStep(block, block.steps[*_step]);
}

bool TapPlayer::EnterBlock() {
    const double now = Now();
    const std::vector<TapBlock>& blocks = _script.blocks;
    // Optional blocks whose wait ended are passed over.
    while (_block < blocks.size() && blocks[_block].optional && now - _since > blocks[_block].within) {
        PassOver(blocks[_block++]);
    }
    for (std::size_t k = _block; k < blocks.size(); ++k) {
        const TapBlock& block = blocks[k];
        // Lateness is tested before the screen, so a screen that comes up after its time is not
        // taken. The block of kind None waits for nothing and is never late.
        const bool late = block.kind != TapBlock::Kind::None && now - _since > block.within;
        if (!late && Shows(block)) {
            for (std::size_t j = _block; j < k; ++j) PassOver(blocks[j]);
            _block = k;
            _step = 0;
            _stepSince = now;
            // Kept in unscaled time because RunBack compares it with the unscaled clock; the
            // script's own waits use Now().
            _shownAt = Eng().time().unscaledTime();
            _heard = false;
            _popup.reset();
            _scene = -1;
            // Pins this one showing. State later compares against the handle, so another popup of
            // the same name does not pass for it. The reference is weak and does not keep a closed
            // popup alive.
            if (block.kind == TapBlock::Kind::Popup) _popup = Top();
            // The lookup cannot be null here: Shows has just found the scene by the same name.
            if (block.kind == TapBlock::Kind::Scene) _scene = Eng().scenes().GetSceneByName(block.name)->handle();
            return true;
        }
        // A required block ends the search, so no block behind it is ever entered early.
        if (!block.optional) {
            if (late) Fail(block.line, block.Describe() + " did not show within " + Seconds(block.within) + " s");
            return false;
        }
    }
    // Reached when the optional blocks at the end ran out of time. The other way to the end is
    // EndBlock, which logs the same line; Update no longer calls Advance afterwards, so it appears
    // once.
    if (_block == blocks.size()) engine::Debug::Log("taps: " + _script.file + " done");
    return false;
}

void TapPlayer::PassOver(const TapBlock& block) const {
    engine::Debug::Log("taps: " + block.name + " did not show (optional, " + _script.Where(block.line) + ")");
}

bool TapPlayer::RunStep(const TapBlock& block, const TapStep& step) {
    switch (step.kind) {
        case TapStep::Kind::Tap:
        case TapStep::Kind::Pick:
        case TapStep::Kind::Type: return RunTap(block, step);
        case TapStep::Kind::Back: return RunBack(block, step);
        case TapStep::Kind::Wait:
            if (Now() - _stepSince < step.seconds) return false;
            NextStep();
            return true;
        case TapStep::Kind::WaitLog:
            // Tested before the time limit, so a line that arrived just as the time ran out still
            // counts.
            if (_heard) {
                NextStep();
                return true;
            }
            if (Late(step.seconds)) {
                Fail(step.line, "no log line held \"" + step.name + "\" within " + Seconds(step.seconds) + " s");
            }
            return false;
    }
    return false;
}

// Checks the screen, resolves the name, finds the one control and presses it, in that order. The
// search is repeated on every try, so no control pointer is kept from one frame to the next.
bool TapPlayer::RunTap(const TapBlock& block, const TapStep& step) {
    const Screen state = State(block);
    if (state == Screen::Gone) {
        Fail(step.line, block.Describe() + " went before " + step.Describe());
        return false;
    }
    if (state == Screen::Busy) {
        // Late counts from the start of the step, so a busy screen and an untappable button share
        // one allowance. With within 20, a screen busy for 12 s leaves 8 s for the button.
        if (Late(block.within)) Fail(step.line, block.Describe() + " stayed busy for " + Seconds(block.within) + " s");
        return false;
    }
    const bool pick = step.kind == TapStep::Kind::Pick;
    std::string name = step.name;
    if (step.gameLanguage) {
        Global* root = Global::GetInstance();
        if (!root) {
            Fail(step.line, "there is no game language without the application root");
            return false;
        }
        // Looked up when the step runs, so it follows the language in force at that moment. The
        // parser leaves the step's name empty in this case.
        name = root->Languages().GetGameLanguage();
    }
    std::vector<engine::GameObject*> roots;
    if (block.kind == TapBlock::Kind::Popup) {
        // Both pointers are present, since State has just returned Ready for this popup in the
        // same call.
        roots.push_back(&_popup.lock()->Popup->gameObject());
    } else {
        roots = Eng().scenes().GetSceneByName(block.name)->GetRootGameObjects();
        // What stays over every scene (the navigation bar) is the scene's too.
        for (engine::GameObject* kept : Eng().scenes().persistentScene().GetRootGameObjects()) roots.push_back(kept);
    }
    std::vector<engine::Selectable*> buttons = FindButtons(roots, name);
    const bool typing = step.kind == TapStep::Kind::Type;
    const char* what = pick ? "row" : typing ? "field" : "button";
    // A missing control fails at once, while a hidden one is waited for below. A row that is built
    // some time after its screen shows therefore needs a wait step before it.
    if (buttons.empty()) {
        Fail(step.line, block.Describe() + " has no " + what + " " + name);
        return false;
    }
    // Of several, the one shown (a list's rows are copies of a hidden template).
    std::vector<engine::Selectable*> shown;
    for (engine::Selectable* control : buttons) {
        if (control->gameObject().activeInHierarchy()) shown.push_back(control);
    }
    // The choice is made just when exactly one match is shown. Three matches with one active give
    // that one; with two active, or none, the step fails and reports all three.
    if (buttons.size() > 1 && shown.size() == 1) buttons = shown;
    if (buttons.size() > 1) {
        Fail(step.line, block.Describe() + " has " + std::to_string(buttons.size()) + " " + what + "s named " + name +
                            "; name one by its path");
        return false;
    }
    engine::Selectable& button = *buttons.front();
    if (!Tappable(button)) {
        if (Late(block.within)) {
            Fail(step.line, "the " + std::string(what) + " " + name + " of " + block.Describe() +
                                " was not tappable within " + Seconds(block.within) + " s");
        }
        return false;
    }
    if (typing) {
        auto* field = dynamic_cast<engine::InputField*>(&button);
        if (!field) {
            Fail(step.line, block.Describe() + ": " + name + " is not an input field");
            return false;
        }
        // Logged before the action, so whatever the client logs in response stands below the
        // answer that caused it.
        Answer(block, "type " + name);
        field->Type(step.text);
        NextStep();
        return true;
    }
    Answer(block, (pick ? "pick " : "tap ") + name);
    Press(button);
    NextStep();
    return true;
}

bool TapPlayer::RunBack(const TapBlock& block, const TapStep& step) {
    // A back step ahead of the first screen has no showing to check and no opening time to wait
    // out, so it goes straight to the key.
    if (block.kind != TapBlock::Kind::None) {
        const Screen state = State(block);
        if (state == Screen::Gone) {
            Fail(step.line, block.Describe() + " went before back");
            return false;
        }
        if (state == Screen::Busy) {
            if (Late(block.within)) {
                Fail(step.line, block.Describe() + " stayed busy for " + Seconds(block.within) + " s");
            }
            return false;
        }
        // The stack swallows the key this long after a popup began to open.
        if (Eng().time().unscaledTime() - _shownAt < PopupManager::BackKeyGuardSeconds) return false;
    }
    Answer(block, "back");
    Eng().input().InjectBackKey();
    NextStep();
    // The key arrives next frame; what follows it waits for its effect.
    return false;
}

// Gives the next step a full allowance of its own and drops a match heard for the step before.
// `_step` must be set when this is called.
void TapPlayer::NextStep() {
    ++*_step;
    _stepSince = Now();
    _heard = false;
}

void TapPlayer::EndBlock() {
    // Hands the showing over to Shows, which will not take it again for the next block. Both
    // fields are overwritten, so one block back is all that is remembered: after scene A and then
    // a popup, a second scene A line may take the same load of A.
    _answeredPopup = _popup;
    _answeredScene = _scene;
    _step.reset();
    ++_block;
    _since = Now();
    if (_block == _script.blocks.size()) engine::Debug::Log("taps: " + _script.file + " done");
}

bool TapPlayer::Shows(const TapBlock& block) const {
    switch (block.kind) {
        case TapBlock::Kind::None: return true;
        case TapBlock::Kind::Popup: {
            const std::shared_ptr<PopupHandle> top = IdleTop();
            return top && top->Popup->PopupName() == block.name && top != _answeredPopup.lock();
        }
        case TapBlock::Kind::Scene: {
            const engine::SceneManager& scenes = Eng().scenes();
            // During a load no scene counts as shown, even one that can already be found by name.
            // Popups are not looked at here, so a scene block may begin under a popup; its taps
            // then wait in State.
            const engine::Scene* scene = scenes.isLoading() ? nullptr : scenes.GetSceneByName(block.name);
            return scene && scene->handle() != _answeredScene;
        }
    }
    return false;
}

TapPlayer::Screen TapPlayer::State(const TapBlock& block) const {
    switch (block.kind) {
        case TapBlock::Kind::None: return Screen::Ready;
        case TapBlock::Kind::Popup: {
            const std::shared_ptr<PopupHandle> popup = _popup.lock();
            // A popup that is merely hidden counts as gone, which fails the script. One that is
            // visible but under another popup or a blocker is busy and is waited for.
            if (!popup || !popup->Visible || !popup->Popup) return Screen::Gone;
            return IdleTop() == popup ? Screen::Ready : Screen::Busy;
        }
        case TapBlock::Kind::Scene: {
            const engine::SceneManager& scenes = Eng().scenes();
            const engine::Scene* scene = scenes.GetSceneByName(block.name);
            // A reload under the same name has another handle, so a block does not carry on in a
            // new load of its scene.
            if (!scene || scene->handle() != _scene) return Screen::Gone;
            PopupManager* stack = PopupManager::GetInstance();
            // Any popup on the stack covers the scene, visible or not, which is stricter than the
            // test for a popup block.
            const bool covered = stack && (!stack->Handles().empty() || stack->IsBlocking());
            return covered || scenes.isLoading() ? Screen::Busy : Screen::Ready;
        }
    }
    return Screen::Gone;
}

bool TapPlayer::Late(double seconds) const { return Now() - _stepSince > seconds; }

void TapPlayer::Fail(int line, const std::string& what) {
    // The text always holds at least the separator, so Failed() is true from here on and Advance
    // stops.
    _failure = _script.Where(line) + ": " + what;
    engine::Debug::LogError("taps: " + _failure);
}

void TapPlayer::Answer(const TapBlock& block, const std::string& answer) const {
    if (block.kind == TapBlock::Kind::None) {
        engine::Debug::Log("taps: " + answer);
    } else {
        engine::Debug::Log("screen " + block.name + ": " + answer);
    }
}

}  // namespace tavor
