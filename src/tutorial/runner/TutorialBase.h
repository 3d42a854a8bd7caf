#pragma once
// The base of every tutorial controller: the scenario runner.
//
// For one tutorial entry a controller fills a list of steps (its
// `LoadTutorialScenarios`) and the runner plays them one after another over
// the tutorial layer's input blocker, offering the steps the overlays: a dim
// layer, a pointing hand, an arrow travelling along a curved guide line,
// focusing masks and the speech bubble guide. When the last step is done the
// entry counts as cleared (unless it was force-started) and its completion
// goes to the game server (unless it plays by itself, AutoPlay).
//
// One step, frame by frame: its delay (left out while skipping), the wait for
// popups over the tutorial (depth 55 or more) to close, `beforeEvent`, then
// `waitForEvent` polled once per frame until it reports done. A step without
// `waitForEvent` is over at once and never runs `afterEvent`. A step that
// ends with success (or because of a skip) runs `afterEvent` and the next
// step follows in the same frame; one that ends without success runs
// `failEvent` and runs again from its delay (without a delay, in the next
// frame, so a step that keeps failing never holds a frame). Polling holds, frame by frame,
// while the game is paused, the game-server socket is down or the realtime
// login is missing. Skipping (`ForceSkip`) leaves out delays and polls of
// steps that are not `unskippable`.
//
// The manager picks a controller per screen family by `ContentType`, calls
// `Init` with the screen's root object, then `StartTutorial`, and waits while
// `RunningTask()` is set. Concrete controllers override `Init` (call the
// base's first, then set `ContentType`) and `LoadTutorialScenarios`.
//
// Threading: main thread only. The scenario, closing and guide-line tasks
// run on the tutorial manager's object, not the controller's; the controller
// stops them itself (Init, StartTutorial, Clear, destruction). A step's
// actions may call back into the controller (SetCurScenarioIdx, Clear,
// ForceSkip); a Clear or a new start from inside a step ends the old run at
// once, without counting it as cleared.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/master/TutorialTable.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/animation/Math.h"
#include "engine/tasks/Lifetime.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Selectable.h"
#include "tutorial/runner/TutorialFocusing.h"
#include "tutorial/runner/TutorialSpeechBubble.h"
#include "ui/popup/HookSlot.h"

namespace tavor {

// Takes the output flag `success`; returns done: false while the step still
// waits, true once it is over, `success` telling how it ended.
using FuncEventExtension = std::function<bool(bool& success)>;

// One step of a scenario.
struct ScenarioData {
    bool unskippable = false;
    float delay = 0;
    std::function<void()> beforeEvent;
    FuncEventExtension waitForEvent;
    std::function<void()> afterEvent;
    std::function<void()> failEvent;
};

// What the runner needs of the client beyond the tutorial manager.
struct TutorialRunnerHooks {
    // Lowers the player's "go on to the next stage" flag of the stage flow.
    // Empty: the flag of the root's player data.
    static inline HookSlot<void()> clearGoToNextStage;
};

class TutorialBase : public engine::Component {
public:
    // Without a time limit in effect.
    static constexpr double kButtonWaitTime = 9999999.0;
    static constexpr double kGuideLineRestSeconds = 0.8;

    ~TutorialBase() override;

    // ---- Layout (missing parts are passed over) ----
    TutorialContentType ContentType = TutorialContentType::None;
    // The tutorial layer's camera object.
    engine::Ref<engine::GameObject> TutorialCamera;
    // Templates outside the scenes carrying a TutorialCircleFocusing and a
    // TutorialRectFocusing.
    engine::Ref<engine::GameObject> circleFocusingTemplate;
    engine::Ref<engine::GameObject> rectFocusingTemplate;
    engine::Ref<TutorialSpeechBubbleGuide> SpeechBubbleGuide;
    engine::Ref<engine::GameObject> Blocker;
    engine::Ref<engine::GameObject> Dimmed;
    engine::Ref<engine::GameObject> ClickHandEffect;
    engine::Ref<engine::GameObject> PressHandEffect;
    engine::Ref<engine::GameObject> ArrowEffect;

    // ---- Life cycle ----
    virtual void Init(engine::GameObject* gameHandler);
    engine::TaskHandle StartTutorial(TutorialInfo& tutorialInfo);
    void ForceSkip() { onSkip = true; }
    void Clear();
    virtual void ClearEffect();
    void SetCurScenarioIdx(int idx) { _curScenarioIdx = idx; }

    // The scenario task; valid from StartTutorial to the closing Clear.
    engine::TaskHandle RunningTask() const { return _scenarioTask; }
    bool IsRunning() const;
    TutorialInfo* CurTutorialInfo() const { return _curTutorialInfo; }
    int CurScenarioIdx() const { return _curScenarioIdx; }
    bool IsSkipping() const { return onSkip; }
    const std::vector<ScenarioData>& Scenarios() const { return scenarios; }
    std::size_t FocusingCount() const { return focusingList.size(); }
    TutorialFocusingBase* Focusing(std::size_t idx) const;
    engine::GameObject* GameHandler() const { return gameHandler.Get(); }

    // ---- Overlays ----
    void SetBlocker(bool active) { SetActive(active, Blocker.Get()); }
    void SetDimmed(bool active) { SetActive(active, Dimmed.Get()); }
    void SetAcitveTutorialCamera(bool active);
    void SetActive(bool activates, engine::GameObject* obj);
    void SetActive(bool activates, engine::GameObject* obj, engine::Vector3 position);
    void SetActive(bool activates, engine::GameObject* obj, engine::Vector3 position, engine::Vector3 rotation);
    void SetActive(bool activates, engine::GameObject* obj, engine::Vector3 position, engine::Vector2 size);
    void AttachTo(engine::GameObject* obj, engine::GameObject* target, engine::Vector3 distance, float time);
    void AnimateGuideLine(engine::Vector3 startPos, engine::Vector3 endPos, float delayTime, float animTime, bool loop);
    void AnimateGuideLine(std::span<const engine::Vector3> startPos, std::span<const engine::Vector3> endPos,
                          float delayTime, float animTime, bool loop);
    void StopGuideLineAnimation();
    int AddFocusing(engine::Vector3 pos, float radius);
    int AddFocusing(engine::Vector3 pos, engine::Vector2 size);
    bool RemoveFocusing(int idx);
    void AllRemoveFocusing();
    void FocusingAttachTo(int idx, engine::GameObject* target);
    // Waits `delay` seconds, then runs `action`; the caller starts it.
    engine::Task WaitForTime(float delay, std::function<void()> action);

    // ---- Completion ----
    // Adds the ids to the manager's completed list and sends one
    // `CompleteTutorialReq` without the input blocker; the reply is ignored.
    // An empty list sends nothing.
    void CompleteTutorialReq(const TutorialInfo& tutorialInfo);
    void CompleteTutorialReq(std::span<const std::int32_t> tutorialEventId);

protected:
    TutorialBase();
    // A copy keeps the layout, not a run.
    TutorialBase(const TutorialBase& other);

    // ---- Step builders: each returns the index of the step it appends ----
    int AddScenarioData(ScenarioData scenario);
    // Note the order: `afterEvent` before `waitForEvent`.
    int AddScenarioData(float delay, std::function<void()> beforeEvent, std::function<void()> afterEvent,
                        FuncEventExtension waitForEvent, std::function<void()> failEvent = {});
    int WaitFor(float time, std::function<void()> beforeEvent = {}, std::function<void()> afterEvent = {});
    int WaitButtonToClick(engine::Button* button, float delay, std::function<void()> beforeEvent,
                          std::function<void()> afterEvent, bool showHandEffect);
    int WaitButtonToClick(engine::Button* button, float delay, double waitTime, std::function<void()> beforeEvent,
                          std::function<void()> afterEvent, bool showHandEffect);
    ScenarioData GenerateWaitButtonToClickScenario(engine::Button* button, float delay, double waitTime,
                                                   std::function<void()> beforeEvent,
                                                   std::function<void()> afterEvent, bool showHandEffect);
    int ShowSpeechBubbleGuide(const TutorialInfo& tutorialInfo, int& nextIdx, std::function<void()> before = {},
                              std::function<void()> after = {});
    int ShowSpeechBubbleGuide(const gameproto::TutorialDetailBaseData& detail, float time, bool showDimmed,
                              std::function<void()> before = {}, std::function<void()> after = {});
    // The tip popup of a PopupImage entry: opens the popup of its first
    // line's key and waits until it closes; without a line, a key or a way
    // to open it the step is over at once.
    using OpenTutorialTip = std::function<void(const std::string& tutorialId, std::function<void()> onClosed)>;
    int WaitForTutorialTip(const TutorialInfo& tutorialInfo, const OpenTutorialTip& openTip);

    virtual engine::Task BeginTutorial(TutorialInfo& tutorialInfo);
    virtual engine::Task EndTutorial(TutorialInfo& tutorialInfo);
    virtual void LoadTutorialScenarios(TutorialInfo& tutorialInfo) = 0;

    void OnDestroy() override;

    engine::Ref<engine::GameObject> gameHandler;
    std::vector<ScenarioData> scenarios;
    std::vector<engine::Ref<TutorialFocusingBase>> focusingList;
    bool onSkip = false;
    bool clearSettings = true;
    std::vector<engine::Vector3> _arrowStartPosList;
    std::vector<engine::Vector3> _arrowEndPosList;
    int _curScenarioIdx = 0;

private:
    struct Attachment;

    engine::Task GuideLineTask(float delayTime, float animTime, bool loop);
    engine::TaskHandle RunOnManager(engine::Task task);
    void StopOnManager(engine::TaskHandle& handle);
    void StopTasks();
    bool PollingHeld() const;
    void MarkRunDone(TutorialInfo& info);
    int AddFocusingCopy(engine::GameObject* tmpl, engine::Vector3 pos, const std::function<void(TutorialFocusingBase&)>& size);
    engine::TaskHandle _scenarioTask;
    engine::TaskHandle _guideLineTask;
    // The closing of the last run; it uses the controller, so it stops with it.
    engine::TaskHandle _closingTask;
    TutorialInfo* _curTutorialInfo = nullptr;
    // Bumped by every start and clear, so a run's task knows it was ended
    // from inside one of its own steps.
    std::uint64_t _runId = 0;
    std::vector<std::shared_ptr<Attachment>> _attachments;
};

}  // namespace tavor
