/*
 * Plays a tutorial as a list of steps worked through by one coroutine, BeginTutorial. Builders
 * such as WaitButtonToClick append steps whose callbacks share their state through a shared
 * pointer, and the coroutine runs those callbacks, polling the wait condition once a frame. Long
 * tasks run on the manager's object while their handles are kept here. StartTutorial and Clear
 * raise _runId, and the coroutine compares it with its own copy after calling a step's callbacks,
 * so it leaves once its run has been replaced. The rest drives the overlays: hands, arrow, speech
 * bubble and focus masks.
 */
#include "tutorial/runner/TutorialBase.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>

#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/TweenComponent.h"
#include "engine/tasks/Observable.h"
#include "engine/ui/RectTransform.h"
#include "skills/effects/CalcEffectPos.h"
#include "tutorial/engine/TutorialManager.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

namespace {

engine::TaskRunner& Tasks() { return engine::Engine::Instance().tasks(); }

float Length(engine::Vector3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Unsigned angle in degrees between two vectors from the origin; 0 when
// either is zero.
float AngleBetween(engine::Vector3 a, engine::Vector3 b) {
    const float la = Length(a);
    const float lb = Length(b);
    if (la <= 0 || lb <= 0) return 0;
    // Rounding can push the quotient just past 1, for which acos gives NaN, hence the clamp. For
    // (1,0,0) and (0,2,0) the quotient is 0 and the angle 90.
    const float c = std::clamp((a.x * b.x + a.y * b.y + a.z * b.z) / (la * lb), -1.0f, 1.0f);
    return std::acos(c) * 180.0f / std::numbers::pi_v<float>;
}

}  // namespace

// What AttachTo keeps of one follow: the per-frame follow and the timer.
struct TutorialBase::Attachment {
    engine::Subscription follow;
    engine::Subscription timer;
    // The follow is the last of the two to be disposed, so its end stands for the end of the whole
    // attachment.
    bool Ended() const { return follow.IsDisposed(); }
};

// ---- Life cycle ----

TutorialBase::TutorialBase() = default;

// Copies the content type and the overlay references. Steps, masks and task handles are left out;
// with copied handles the copy could stop the tasks of its source.
TutorialBase::TutorialBase(const TutorialBase& other)
    : engine::Component(other),
      ContentType(other.ContentType),
      TutorialCamera(other.TutorialCamera),
      circleFocusingTemplate(other.circleFocusingTemplate),
      rectFocusingTemplate(other.rectFocusingTemplate),
      SpeechBubbleGuide(other.SpeechBubbleGuide),
      Blocker(other.Blocker),
      Dimmed(other.Dimmed),
      ClickHandEffect(other.ClickHandEffect),
      PressHandEffect(other.PressHandEffect),
      ArrowEffect(other.ArrowEffect) {}

TutorialBase::~TutorialBase() {
    // Tasks run on the manager's object and capture this controller.
    StopTasks();
}

// StopTasks comes first because Clear does not stop the closing task. With clearSettings on, Clear
// hides the overlays as well.
void TutorialBase::OnDestroy() {
    StopTasks();
    clearSettings = true;
    Clear();
}

// Brings the controller to rest before a first or repeated use: tasks of an earlier run are
// stopped before the lists they read are emptied.
void TutorialBase::Init(engine::GameObject* handler) {
    gameHandler = engine::Ref<engine::GameObject>(handler);
    if (TutorialManager* manager = TutorialManager::GetInstance()) manager->SetOnTutorial(false);
    StopTasks();
    onSkip = false;
    clearSettings = true;
    Clear();
    gameObject().SetActive(true);
}

engine::TaskHandle TutorialBase::StartTutorial(TutorialInfo& tutorialInfo) {
    TutorialManager::Inst()->SetOnTutorial(true);
    // A hook, when set, takes the place of the direct access to the player's data.
    if (const auto& lower = TutorialRunnerHooks::clearGoToNextStage.Get()) {
        lower();
    } else if (Global* root = Global::GetInstance()) {
        if (auto* myInfo = dynamic_cast<GlobalMyInfo*>(root->MyInfo())) myInfo->singleGameInfo.isGoToNextStage = false;
    }
    // A pointer to the caller's entry is kept and the run later writes its clear count, so the
    // entry has to outlive the run.
    _curTutorialInfo = &tutorialInfo;
    onSkip = false;
    StopOnManager(_scenarioTask);
    // Raised before the new task is made, because BeginTutorial takes its copy of the number when
    // its body starts; raised later, the new run would see itself as replaced.
    ++_runId;
    _scenarioTask = RunOnManager(BeginTutorial(tutorialInfo));
    return _scenarioTask;
}

void TutorialBase::Clear() {
    // With clearSettings off, the overlays and the skip flag survive; steps, masks and guide line
    // go in either case.
    if (clearSettings) {
        onSkip = false;
        ClearEffect();
    }
    // Matters when a step's own callback calls Clear: once the callback returns, BeginTutorial
    // finds the number changed and leaves instead of reading the emptied list.
    ++_runId;
    // The closing task is not stopped here, since EndTutorial runs as that task and calls Clear
    // halfway; stopping it would cut off the lowering of the blocker and the camera.
    StopOnManager(_scenarioTask);
    StopOnManager(_guideLineTask);
    scenarios.clear();
    AllRemoveFocusing();
    _arrowStartPosList.clear();
    _arrowEndPosList.clear();
    _curScenarioIdx = 0;
    _curTutorialInfo = nullptr;
}

void TutorialBase::ClearEffect() {
    SetActive(false, Blocker.Get());
    SetActive(false, Dimmed.Get());
    SetActive(false, PressHandEffect.Get());
    SetActive(false, ClickHandEffect.Get());
    SetActive(false, ArrowEffect.Get());
}

void TutorialBase::StopTasks() {
    StopOnManager(_scenarioTask);
    StopOnManager(_guideLineTask);
    StopOnManager(_closingTask);
}

TutorialFocusingBase* TutorialBase::Focusing(std::size_t idx) const {
    // Null both for an index out of range and for a mask that no longer exists.
    return idx < focusingList.size() ? focusingList[idx].Get() : nullptr;
}

// Tasks run on the manager's object, so they go on while the controller's
// object is switched off and end with a reset of the manager.
engine::TaskHandle TutorialBase::RunOnManager(engine::Task task) {
    return TutorialManager::Inst()->StartManagedTask(std::move(task));
}

// The handle is taken by reference and emptied even when there is no manager, so it cannot be used
// again afterwards.
void TutorialBase::StopOnManager(engine::TaskHandle& handle) {
    if (handle.valid()) {
        if (TutorialManager* manager = TutorialManager::GetInstance()) manager->StopManagedTask(handle);
    }
    handle = {};
}

bool TutorialBase::IsRunning() const {
    const TutorialManager* manager = TutorialManager::GetInstance();
    return manager != nullptr && _scenarioTask.valid() && manager->IsManagedTaskRunning(_scenarioTask);
}

bool TutorialBase::PollingHeld() const {
    const TutorialManager* manager = TutorialManager::GetInstance();
    if (!manager) return false;
    const TutorialManagerServices& s = manager->Services();
    // A service that is not set does not hold the polling; any one of the three that reports
    // trouble does.
    return (s.isGamePaused && s.isGamePaused()) || (s.isConnected && !s.isConnected()) ||
           (s.isLoggedIn && !s.isLoggedIn());
}

// ---- Scenario and closing tasks ----

engine::Task TutorialBase::BeginTutorial(TutorialInfo& tutorialInfo) {
    // The coroutine's frame holds a reference, not a copy, so the entry must stay alive until the
    // closing task is done with it.
    TutorialInfo* info = &tutorialInfo;
    // This run's number; a difference from _runId later means that another run or a Clear has
    // taken over.
    const std::uint64_t run = _runId;
    SetAcitveTutorialCamera(true);
    SetBlocker(true);
    co_await engine::NextFrame();
    SetBlocker(false);
    LoadTutorialScenarios(*info);
    // Loading the steps may itself have cleared or restarted the tutorial.
    if (run != _runId) co_return;

    while (_curScenarioIdx >= 0 && _curScenarioIdx < static_cast<int>(scenarios.size())) {
        // A copy: a step may rebuild the list it belongs to.
        const ScenarioData step = scenarios[static_cast<std::size_t>(_curScenarioIdx)];
        bool success = false;
        // A failed step comes through here again, so its delay applies to every try. Skipping
        // drops the delay.
        if (!onSkip && step.delay > 0) co_await engine::WaitForSeconds(step.delay);
        if (PopupManager* popups = PopupManager::GetInstance()) {
            engine::Task popupWait = popups->WaitForClosedPopupOverTheTutorial();
            co_await popupWait;
        }
        if (step.beforeEvent) step.beforeEvent();
        if (run != _runId) co_return;
        // A step without a wait condition consists of its beforeEvent alone; its afterEvent and
        // failEvent are not called.
        if (!step.waitForEvent) {
            ++_curScenarioIdx;
            continue;
        }
        // The first test is made at once, even while polling is held. Later tests wait until the
        // game is no longer paused and is connected and logged in.
        for (bool first = true;; first = false) {
            if (!first) {
                while (PollingHeld()) co_await engine::NextFrame();
            }
            if (onSkip && !step.unskippable) break;
            // The return value and the flag mean different things: false polls again next frame,
            // true with success moves on, and true without success runs failEvent and repeats the
            // step.
            const bool done = step.waitForEvent(success);
            if (run != _runId) co_return;
            if (done) break;
            co_await engine::NextFrame();
        }
        // Skipping counts as success so that afterEvent still runs; steps undo there what their
        // beforeEvent did, such as locking the other buttons.
        if (onSkip || success) {
            if (step.afterEvent) step.afterEvent();
            if (run != _runId) co_return;
            ++_curScenarioIdx;
        } else {
            if (step.failEvent) step.failEvent();
            if (run != _runId) co_return;
            // A step without a delay that fails at once would run again within
            // this frame for as long as nothing changes: the next try waits a frame.
            if (step.delay <= 0) co_await engine::NextFrame();
            if (run != _runId) co_return;
        }
    }

    // Done before the closing task starts, so the entry already counts as cleared when completion
    // is reported.
    MarkRunDone(*info);
    _closingTask = RunOnManager(EndTutorial(*info));
    const engine::TaskHandle closing = _closingTask;
    // Captures the handle by value and not the controller, so the test does not depend on the
    // member _closingTask.
    auto closed = engine::WaitWhile([closing] {
        const TutorialManager* manager = TutorialManager::GetInstance();
        return manager && manager->IsManagedTaskRunning(closing);
    });
    // A skipped tutorial closes without a pause and may be finished already, in which case there
    // is nothing to wait for.
    if (TutorialManager* manager = TutorialManager::GetInstance(); manager && manager->IsManagedTaskRunning(closing)) {
        co_await closed;
    }
}

void TutorialBase::MarkRunDone(TutorialInfo& info) {
    // A forced run leaves the count alone: from 0 a normal run gives 1 and a forced one stays at
    // 0. The force flag is used up either way, so the next run counts.
    if (!info.forceToStart) {
        ++info.clearCount;
        info.isClear = true;
    }
    info.forceToStart = false;
}

engine::Task TutorialBase::EndTutorial(TutorialInfo& tutorialInfo) {
    TutorialInfo* info = &tutorialInfo;
    SetBlocker(true);
    if (info->baseData.tutorialtype() != proto::TUTORIAL_TYPE_AUTO_PLAY) CompleteTutorialReq(*info);
    // The skip flag has to be read before Clear, which may reset it.
    if (!onSkip) co_await engine::NextFrame();
    // This also stops the scenario task, which is waiting for this very task to end.
    Clear();
    SetBlocker(false);
    SetAcitveTutorialCamera(false);
}

// ---- Step builders ----

int TutorialBase::AddScenarioData(ScenarioData scenario) {
    scenarios.push_back(std::move(scenario));
    // The index of the new step, as counted by _curScenarioIdx.
    return static_cast<int>(scenarios.size()) - 1;
}

int TutorialBase::AddScenarioData(float delay, std::function<void()> beforeEvent, std::function<void()> afterEvent,
                                  FuncEventExtension waitForEvent, std::function<void()> failEvent) {
    // The order differs from the parameter list: the structure takes waitForEvent before
    // afterEvent.
    return AddScenarioData(ScenarioData{false, delay, std::move(beforeEvent), std::move(waitForEvent),
                                        std::move(afterEvent), std::move(failEvent)});
}

// Adds a step that lasts a given time, counted from its beforeEvent and not from the building of
// the list.
int TutorialBase::WaitFor(float time, std::function<void()> beforeEvent, std::function<void()> afterEvent) {
    struct State {
        bool elapsed = false;
        engine::Subscription timer;
    };
    auto state = std::make_shared<State>();
    ScenarioData step;
    step.beforeEvent = [state, time, before = std::move(beforeEvent)] {
        if (before) before();
        // Reset on each run of the step, so a repeat waits the full time again.
        state->elapsed = false;
        // The state owns the timer, so the timer's callback holds it weakly; a shared pointer
        // would make a cycle that keeps both alive.
        state->timer = engine::Timer(Tasks(), time, [weak = std::weak_ptr<State>(state)] {
            if (auto s = weak.lock()) s->elapsed = true;
        });
    };
    step.waitForEvent = [state](bool& success) {
        if (!state->elapsed) return false;
        success = true;
        return true;
    };
    step.afterEvent = [state, after = std::move(afterEvent)] {
        if (after) after();
        state->timer.Dispose();
    };
    return AddScenarioData(std::move(step));
}

int TutorialBase::WaitButtonToClick(engine::Button* button, float delay, std::function<void()> beforeEvent,
                                    std::function<void()> afterEvent, bool showHandEffect) {
    return WaitButtonToClick(button, delay, kButtonWaitTime, std::move(beforeEvent), std::move(afterEvent),
                             showHandEffect);
}

int TutorialBase::WaitButtonToClick(engine::Button* button, float delay, double waitTime,
                                    std::function<void()> beforeEvent, std::function<void()> afterEvent,
                                    bool showHandEffect) {
    // Without a button no step is added and the index of the last existing step comes back, or -1
    // for an empty list.
    if (!button) return static_cast<int>(scenarios.size()) - 1;
    return AddScenarioData(GenerateWaitButtonToClickScenario(button, delay, waitTime, std::move(beforeEvent),
                                                             std::move(afterEvent), showHandEffect));
}

// Builds a step that leaves one button usable until it is clicked or the time runs out. Its
// beforeEvent locks the other controls and its afterEvent gives them back, so the two have to run
// as a pair.
ScenarioData TutorialBase::GenerateWaitButtonToClickScenario(engine::Button* button, float delay, double waitTime,
                                                             std::function<void()> beforeEvent,
                                                             std::function<void()> afterEvent, bool showHandEffect) {
    struct State {
        engine::Ref<engine::Button> button;
        bool enabled = true;
        bool interactable = true;
        bool clicked = false;
        bool timedOut = false;
        std::vector<engine::Ref<engine::Selectable>> locked;
        engine::Subscription click;
        engine::Subscription timer;
    };
    auto state = std::make_shared<State>();
    state->button = engine::Ref<engine::Button>(button);
    ScenarioData step;
    step.delay = delay;
    step.beforeEvent = [this, state, waitTime, showHandEffect, before = std::move(beforeEvent)] {
        engine::Button* b = state->button.Get();
        state->clicked = false;
        state->timedOut = false;
        state->locked.clear();
        if (b) {
            // Saved before the loop below, which locks this button too; read afterwards,
            // interactable would be false and would be restored as false.
            state->enabled = b->enabled();
            state->interactable = b->interactable;
        }
        for (engine::Selectable* s : engine::Engine::Instance().FindObjectsOfType<engine::Selectable>()) {
            // Controls that are already off are not recorded, so afterEvent does not switch on
            // something that was off before the step.
            if (!s->IsInteractable()) continue;
            s->interactable = false;
            state->locked.emplace_back(s);
        }
        if (b) {
            b->gameObject().SetActive(true);
            b->SetEnabled(true);
            b->interactable = true;
            auto weak = std::weak_ptr<State>(state);
            // Held weakly because the state owns this subscription.
            state->click = b->onClick.Subscribe([weak] {
                if (auto s = weak.lock()) s->clicked = true;
            });
        }
        // The way out when the click does not come; the timeout counts as success, so the tutorial
        // goes on instead of repeating the step.
        state->timer = engine::Timer(Tasks(), waitTime, [weak = std::weak_ptr<State>(state)] {
            if (auto s = weak.lock()) s->timedOut = true;
        });
        if (showHandEffect && b) {
            SetActive(true, ClickHandEffect.Get(), b->transform().position());
        } else {
            SetActive(false, ClickHandEffect.Get());
        }
        if (before) before();
    };
    step.waitForEvent = [this, state, showHandEffect](bool& success) {
        engine::Button* b = state->button.Get();
        // Polled every frame, so the hand stays on a button that moves.
        if (showHandEffect && b) {
            if (engine::GameObject* hand = ClickHandEffect.Get()) hand->transform().SetPosition(b->transform().position());
        }
        if (!state->clicked && !state->timedOut) return false;
        success = true;
        return true;
    };
    step.afterEvent = [this, state, after = std::move(afterEvent)] {
        for (const auto& s : state->locked) {
            if (s) s->interactable = true;
        }
        state->locked.clear();
        if (engine::Button* b = state->button.Get()) {
            // Comes after the loop because the button can be among the locked controls; its saved
            // values must have the last word.
            b->SetEnabled(state->enabled);
            b->interactable = state->interactable;
        }
        state->click.Dispose();
        state->timer.Dispose();
        SetActive(false, ClickHandEffect.Get());
        // Runs last, when the controls are unlocked and the hand is hidden, so it finds the screen
        // as it was before the lock.
        if (after) after();
    };
    return step;
}

int TutorialBase::ShowSpeechBubbleGuide(const TutorialInfo& tutorialInfo, int& nextIdx, std::function<void()> before,
                                        std::function<void()> after) {
    if (tutorialInfo.baseData.tutorialtype() == proto::TUTORIAL_TYPE_CUTSCENE) return -1;
    const int count = static_cast<int>(tutorialInfo.detailList.size());
    // nextIdx is a cursor for repeated calls. With the keys "", "a" and "0" and a start at 0, the
    // first call uses row 1 and sets it to 2; the second finds no text, sets it to 3 and returns
    // -1.
    for (int i = std::max(nextIdx, 0); i < count; ++i) {
        const auto& row = tutorialInfo.detailList[static_cast<std::size_t>(i)];
        if (row.tutorialmsgkey().empty() || row.tutorialmsgkey() == "0") continue;
        nextIdx = i + 1;
        return ShowSpeechBubbleGuide(row, row.time(), true, std::move(before), std::move(after));
    }
    nextIdx = count;
    return -1;
}

int TutorialBase::ShowSpeechBubbleGuide(const gameproto::TutorialDetailBaseData& detail, float time, bool showDimmed,
                                        std::function<void()> before, std::function<void()> after) {
    // The row is captured by value because the step runs later than this call. The guide is looked
    // up at that time too, and a missing one is passed over.
    auto prepare = [this, detail, showDimmed](bool showTap) {
        TutorialSpeechBubbleGuide* guide = SpeechBubbleGuide.Get();
        if (!guide) return;
        guide->Init();
        guide->SetData(static_cast<proto::TutorialSpeechNPCEmoticonType>(detail.npcemotion()),
                       static_cast<proto::TutorialSpeechBubbleType>(detail.speech_bubble_type()),
                       static_cast<proto::TutorialImageSubBubbleType>(detail.sub_image_bubble_type()),
                       static_cast<proto::TutorialNpcPositionType>(detail.npcposition()), detail.tutorialmsgkey(),
                       showTap, showDimmed);
        guide->Show();
    };
    auto end = [this, after = std::move(after)] {
        if (TutorialSpeechBubbleGuide* guide = SpeechBubbleGuide.Get()) guide->Hide();
        if (after) after();
    };
    // A row with a time closes by itself and shows no tap hint; a time of 0 waits for a click on
    // the bubble's area instead.
    if (time != 0) {
        return WaitFor(
            time,
            [prepare, before = std::move(before)] {
                prepare(false);
                if (before) before();
            },
            std::move(end));
    }
    // Without a guide the area is null, and WaitButtonToClick then adds no step.
    engine::Button* area = SpeechBubbleGuide ? SpeechBubbleGuide->ClickArea.Get() : nullptr;
    return WaitButtonToClick(
        area, 0,
        [prepare, before = std::move(before)] {
            prepare(true);
            if (before) before();
        },
        std::move(end), false);
}

int TutorialBase::WaitForTutorialTip(const TutorialInfo& tutorialInfo, const OpenTutorialTip& openTip) {
    std::string key;
    if (!tutorialInfo.detailList.empty()) key = tutorialInfo.detailList.front().tutorialmsgkey();
    // Starts as true when there is no key or no way to open a tip, so the step succeeds at its
    // first test instead of waiting for a close that cannot come.
    auto closed = std::make_shared<bool>(key.empty() || !openTip);
    return AddScenarioData(
        0,
        [openTip, key, closed] {
            // The close callback shares ownership of the flag, so it may still be called after the
            // step list has been cleared.
            if (!*closed) openTip(key, [closed] { *closed = true; });
        },
        nullptr,
        [closed](bool& success) {
            success = true;
            return *closed;
        });
}

// ---- Overlays ----

void TutorialBase::SetAcitveTutorialCamera(bool active) {
    if (engine::GameObject* camera = TutorialCamera.Get()) camera->SetActive(active);
}

void TutorialBase::SetActive(bool activates, engine::GameObject* obj) {
    if (!obj) return;
    // Switched off first even when it is to be shown, so an effect that is already visible starts
    // over, with its tween rewound before it appears.
    obj->SetActive(false);
    if (activates) {
        if (auto* tween = obj->GetComponentInChildren<engine::TweenComponent>(true)) {
            tween->ResetToBeginning();
            tween->PlayForward();
        }
    }
    obj->SetActive(activates);
}

void TutorialBase::SetActive(bool activates, engine::GameObject* obj, engine::Vector3 position) {
    SetActive(activates, obj);
    // The position is set when hiding as well.
    if (obj) obj->transform().SetPosition(position);
}

void TutorialBase::SetActive(bool activates, engine::GameObject* obj, engine::Vector3 position,
                             engine::Vector3 rotation) {
    SetActive(activates, obj, position);
    if (obj) SetWorldEulerAngles(obj->transform(), rotation);
}

void TutorialBase::SetActive(bool activates, engine::GameObject* obj, engine::Vector3 position, engine::Vector2 size) {
    SetActive(activates, obj, position);
    if (!obj) return;
    // An object without a RectTransform keeps its size.
    if (auto* rect = obj->GetComponent<engine::RectTransform>()) rect->sizeDelta = size;
}

void TutorialBase::AttachTo(engine::GameObject* obj, engine::GameObject* targetObject, engine::Vector3 distance,
                            float time) {
    if (!obj || !targetObject) return;
    engine::Transform* target = &targetObject->transform();
    // Ended attachments dispose themselves but stay in the list, so they are dropped here before a
    // new one is added.
    std::erase_if(_attachments, [](const auto& a) { return a->Ended(); });
    auto attachment = std::make_shared<Attachment>();
    const engine::Ref<engine::GameObject> shown(obj);
    const engine::Ref<engine::Transform> followed(target);
    if (time > 0) {
        // The timer just hides the object; the follow notices that on its next call and ends both.
        // With a time of 0 or less the follow lasts until something else hides the object.
        attachment->timer = engine::Timer(Tasks(), time, [this, shown] { SetActive(false, shown.Get()); });
    }
    // Shown before the follow starts, because the follow ends as soon as it finds the object
    // inactive.
    SetActive(true, obj, target->position() + distance);
    // The attachment owns the follow, so the callback holds it weakly; _attachments is what keeps
    // it alive.
    std::weak_ptr<Attachment> weak = attachment;
    attachment->follow = engine::Interval(Tasks(), 0, [weak, shown, followed, distance](std::int64_t) {
        auto a = weak.lock();
        if (!a) return;
        if (!shown || !shown->activeSelf()) {
            a->timer.Dispose();
            a->follow.Dispose();
            return;
        }
        // If the target is gone, the object stays where it was last placed.
        if (followed) shown->transform().SetPosition(followed->position() + distance);
    });
    _attachments.push_back(std::move(attachment));
}

void TutorialBase::AnimateGuideLine(engine::Vector3 startPos, engine::Vector3 endPos, float delayTime, float animTime,
                                    bool loop) {
    const engine::Vector3 starts[] = {startPos};
    const engine::Vector3 ends[] = {endPos};
    AnimateGuideLine(starts, ends, delayTime, animTime, loop);
}

void TutorialBase::AnimateGuideLine(std::span<const engine::Vector3> startPos, std::span<const engine::Vector3> endPos,
                                    float delayTime, float animTime, bool loop) {
    // Copied because the task reads the points in later frames, while the spans may refer to
    // locals, as they do in the overload for a single line.
    _arrowStartPosList.assign(startPos.begin(), startPos.end());
    _arrowEndPosList.assign(endPos.begin(), endPos.end());
    StopOnManager(_guideLineTask);
    _guideLineTask = RunOnManager(GuideLineTask(delayTime, animTime, loop));
}

void TutorialBase::StopGuideLineAnimation() {
    // A stopped task does not reach its own hiding of the arrow, so that is done here.
    SetActive(false, ArrowEffect.Get());
    StopOnManager(_guideLineTask);
}

// Moves the arrow along the segments one after the other. The outer loop is one round with its
// opening delay, the middle loop one segment, and the inner loop one frame.
engine::Task TutorialBase::GuideLineTask(float delayTime, float animTime, bool loop) {
    engine::GameObject* arrowObject = ArrowEffect.Get();
    // Kept as a reference and looked up again each frame, since the arrow can be destroyed while
    // the task waits.
    const engine::Ref<engine::GameObject> arrow(arrowObject);
    SetActive(false, arrow.Get());
    std::size_t i = 0;
    // Start and end points are used in pairs; points without a partner are left out of the count.
    auto segments = [this] { return std::min(_arrowStartPosList.size(), _arrowEndPosList.size()); };
    if (segments() == 0) co_return;
    for (;;) {
        co_await engine::WaitForSeconds(delayTime);
        SetActive(true, arrow.Get());
        for (;;) {
            const engine::Vector3 start = _arrowStartPosList[i];
            const engine::Vector3 end = _arrowEndPosList[i];
            const bool lastSegment = i + 1 == _arrowStartPosList.size();
            CalcEffectPos curve;
            curve.InitData(start, end, -1.0f);
            double elapsed = 0;
            for (;;) {
                engine::Vector3 at;
                float angle;
                if (elapsed <= animTime && animTime > 0) {
                    const float u = static_cast<float>(elapsed / animTime);
                    // Squaring makes the arrow start slowly and speed up: at half the time u is
                    // 0.5 and the arrow is at 0.25 of the curve.
                    at = curve.GetPosition(u * u);
                    angle = AngleBetween(at, end);
                } else {
                    at = curve.GetPosition(1);
                    angle = AngleBetween(start, end);
                }
                if (engine::GameObject* a = arrow.Get()) {
                    a->transform().SetPosition(at);
                    SetWorldEulerAngles(a->transform(), {0, 0, angle});
                }
                // The last segment holds the arrow at its end for the rest time; the others pass
                // to the next segment at once.
                if (elapsed >= animTime + (lastSegment ? kGuideLineRestSeconds : 0.0)) break;
                elapsed += Tasks().time().deltaTime();
                co_await engine::NextFrame();
            }
            if (lastSegment) SetActive(false, arrow.Get());
            // With two segments i goes 0, 1 and then back to 0 when looping, which leaves the
            // middle loop and starts a new round with its delay. Without looping it becomes 2 and
            // the task ends.
            i = lastSegment && loop ? 0 : i + 1;
            if (i >= segments()) co_return;
            if (i == 0) break;
        }
    }
}

// Puts a copy of the template under this object and returns its index in focusingList, or -1 when
// there is no template or it carries no mask component.
int TutorialBase::AddFocusingCopy(engine::GameObject* tmpl, engine::Vector3 pos,
                                  const std::function<void(TutorialFocusingBase&)>& size) {
    if (!tmpl) return -1;
    engine::GameObject* copy = engine::Engine::Instance().Instantiate(*tmpl, &transform());
    auto* mask = copy ? copy->GetComponent<TutorialFocusingBase>() : nullptr;
    if (!mask) {
        if (copy) engine::Engine::Instance().Destroy(copy);
        return -1;
    }
    // Puts the mask ahead of the other children in sibling order.
    copy->transform().SetAsFirstSibling();
    mask->Init(pos);
    size(*mask);
    focusingList.emplace_back(mask);
    return static_cast<int>(focusingList.size()) - 1;
}

int TutorialBase::AddFocusing(engine::Vector3 pos, float radius) {
    return AddFocusingCopy(circleFocusingTemplate.Get(), pos, [radius](TutorialFocusingBase& mask) {
        // A template with another kind of mask is still added, but keeps its own size.
        if (auto* circle = dynamic_cast<TutorialCircleFocusing*>(&mask)) circle->SetRadius(radius);
    });
}

int TutorialBase::AddFocusing(engine::Vector3 pos, engine::Vector2 size) {
    return AddFocusingCopy(rectFocusingTemplate.Get(), pos, [size](TutorialFocusingBase& mask) {
        if (auto* rect = dynamic_cast<TutorialRectFocusing*>(&mask)) rect->SetSize(size);
    });
}

bool TutorialBase::RemoveFocusing(int idx) {
    if (idx < 0 || idx >= static_cast<int>(focusingList.size())) return false;
    if (TutorialFocusingBase* mask = focusingList[static_cast<std::size_t>(idx)].Get()) {
        engine::Engine::Instance().Destroy(&mask->gameObject());
    }
    // Later masks move down by one: after removing 1 of 0, 1 and 2, the former 2 is found at 1, so
    // indices kept by callers must be adjusted. An entry whose mask is already gone is erased as
    // well.
    focusingList.erase(focusingList.begin() + idx);
    return true;
}

// Clear calls this whatever its settings, so masks do not outlast a run.
void TutorialBase::AllRemoveFocusing() {
    for (const auto& mask : focusingList) {
        if (mask) engine::Engine::Instance().Destroy(&mask->gameObject());
    }
    focusingList.clear();
}

void TutorialBase::FocusingAttachTo(int idx, engine::GameObject* target) {
    if (idx < 0 || idx >= static_cast<int>(focusingList.size())) return;
    if (TutorialFocusingBase* mask = focusingList[static_cast<std::size_t>(idx)].Get()) {
        // A null target is passed on as null instead of being ignored.
        mask->SetTarget(target ? &target->transform() : nullptr);
    }
}

// Both parameters are taken by value, so the coroutine's frame owns the action during the wait.
engine::Task TutorialBase::WaitForTime(float delay, std::function<void()> action) {
    co_await engine::WaitForSeconds(delay);
    if (action) action();
}

// ---- Completion ----

void TutorialBase::CompleteTutorialReq(const TutorialInfo& tutorialInfo) {
    const std::int32_t id = tutorialInfo.baseData.eventid();
    // The span refers to a local, which is enough because the overload copies the ids before it
    // returns.
    CompleteTutorialReq(std::span<const std::int32_t>(&id, 1));
}

void TutorialBase::CompleteTutorialReq(std::span<const std::int32_t> tutorialEventId) {
    if (tutorialEventId.empty()) return;
    TutorialManager* manager = TutorialManager::GetInstance();
    // Without a manager or a table nothing is sent, and the caller is not told.
    TutorialTable* table = manager ? manager->Tutorials() : nullptr;
    // The table adds each id to the completed list once and sends one
    // request without the blocker (it is built by now).
    if (table) table->ReportCompletion(std::vector<std::int32_t>(tutorialEventId.begin(), tutorialEventId.end()));
}

}  // namespace tavor
