#pragma once
// The base of every tutorial controller: for one tutorial entry it fills a
// list of steps (the scenario) and runs them one after another over an input
// blocker, offers the steps overlay operations (dim layer, hands, the arrow
// along a guide line, focusing masks, the speech bubble guide) and reports the
// completion when the last step is done.
//
// The manager picks a controller per screen family by `ContentType`, calls
// `Init` with the screen's root object, then `StartTutorial`, and waits while
// `RunningTask()` is set. Concrete controllers override `Init` (call the
// base's first, then set `ContentType`) and `LoadTutorialScenarios`.
//
// Threading: main thread only. The scenario, closing and guide-line tasks run
// on the tutorial manager's object, not on the controller; `Init`, `Clear`,
// `StartTutorial` and the controller's destruction stop them. Step callbacks
// may call any operation of the controller, `Clear` included.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "app/master/TutorialTable.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/animation/Math.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskRunner.h"
#include "engine/ui/Button.h"

namespace tavor {

class TutorialSpeechBubbleGuide;
class TutorialFocusingBase;
class TutorialCircleFocusing;
class TutorialRectFocusing;

// Polled once per frame while its step waits: false while waiting, true when
// over, with `success` telling how it ended.
using FuncEventExtension = std::function<bool(bool& success)>;

// One step of a scenario.
struct ScenarioData {
    // Still waited for while the run is being skipped.
    bool unskippable = false;
    // Seconds before the step begins (scaled); ignored while skipping and
    // when not above 0.
    float delay = 0;
    std::function<void()> beforeEvent;
    // Absent: the step ends at once after `beforeEvent`, without `afterEvent`.
    FuncEventExtension waitForEvent;
    // Runs on success, and on an end by skip.
    std::function<void()> afterEvent;
    // Runs on an end without success; the step then runs again from its delay.
    std::function<void()> failEvent;
};

class TutorialBase : public engine::Component {
public:
    // Without a time limit in effect.
    static constexpr double kButtonWaitTime = 9999999.0;

    ~TutorialBase() override;

    // ---- Life cycle ----
    virtual void Init(engine::GameObject* gameHandler);
    // Starts the entry's steps as a task of the manager; returns its handle.
    engine::TaskHandle StartTutorial(TutorialInfo& tutorialInfo);
    void ForceSkip() { onSkip = true; }
    bool IsSkipping() const { return onSkip; }
    void Clear();
    virtual void ClearEffect();
    void SetCurScenarioIdx(int idx) { _curScenarioIdx = idx; }
    int CurScenarioIdx() const { return _curScenarioIdx; }

    // Set while a run goes on; the manager polls it.
    engine::TaskHandle RunningTask() const { return _runningTask; }
    bool IsRunning() const;
    TutorialInfo* CurTutorialInfo() const { return _curTutorialInfo; }
    TutorialContentType ContentType = TutorialContentType::None;

    // ---- Overlays (a missing object is left alone) ----
    void SetBlocker(bool active);
    void SetDimmed(bool active);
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
    engine::Task WaitForTime(float delay, std::function<void()> action);

    // ---- Completion ----
    // Sends one `CompleteTutorialReq` without the blocker and adds the ids to
    // the manager's completed list; the reply is ignored.
    void CompleteTutorialReq(const TutorialInfo& tutorialInfo);
    void CompleteTutorialReq(std::span<const std::int32_t> tutorialEventId);

    // ---- Layout (assigned by the controller's template) ----
    engine::Ref<engine::GameObject> TutorialCamera;
    engine::Ref<TutorialSpeechBubbleGuide> SpeechBubbleGuide;
    engine::Ref<engine::GameObject> Blocker;
    engine::Ref<engine::GameObject> Dimmed;
    engine::Ref<engine::GameObject> ClickHandEffect;
    engine::Ref<engine::GameObject> PressHandEffect;
    engine::Ref<engine::GameObject> ArrowEffect;
    engine::Ref<engine::GameObject> circleFocusingTemplate;
    engine::Ref<engine::GameObject> rectFocusingTemplate;

    // Read by tests and by the host's player.
    const std::vector<ScenarioData>& Scenarios() const { return scenarios; }

protected:
    TutorialBase();
    TutorialBase(const TutorialBase& other);

    void OnDestroy() override;

    virtual engine::Task BeginTutorial(TutorialInfo& tutorialInfo);
    virtual engine::Task EndTutorial(TutorialInfo& tutorialInfo);
    virtual void LoadTutorialScenarios(TutorialInfo& tutorialInfo) = 0;

    // ---- Step builders: each appends one step and returns its index ----
    int AddScenarioData(ScenarioData scenario);
    // Note the order: `afterEvent` before `waitForEvent`.
    int AddScenarioData(float delay, std::function<void()> beforeEvent, std::function<void()> afterEvent,
                        FuncEventExtension waitForEvent, std::function<void()> failEvent);
    int WaitFor(float time, std::function<void()> beforeEvent, std::function<void()> afterEvent);
    int WaitButtonToClick(engine::Button* button, float delay, std::function<void()> beforeEvent,
                          std::function<void()> afterEvent, bool showHandEffect);
    int WaitButtonToClick(engine::Button* button, float delay, double waitTime, std::function<void()> beforeEvent,
                          std::function<void()> afterEvent, bool showHandEffect);
    ScenarioData GenerateWaitButtonToClickScenario(engine::Button* button, float delay, double waitTime,
                                                   std::function<void()> beforeEvent,
                                                   std::function<void()> afterEvent, bool showHandEffect);
    // One speech line for the next shown detail row from `nextIdx`, or -1.
    int ShowSpeechBubbleGuide(const TutorialInfo& tutorialInfo, int& nextIdx, std::function<void()> before,
                              std::function<void()> after);
    int ShowSpeechBubbleGuide(const gameproto::TutorialDetailBaseData& detail, float time, bool showDimmed,
                              std::function<void()> before, std::function<void()> after);

    engine::Ref<engine::GameObject> gameHandler;
    std::vector<ScenarioData> scenarios;
    std::vector<engine::Ref<TutorialFocusingBase>> focusingList;
    bool onSkip = false;
    bool clearSettings = true;

private:
    void StopTasks();

    engine::TaskHandle _runningTask;
    engine::TaskHandle _guideLineTask;
    TutorialInfo* _curTutorialInfo = nullptr;
    std::vector<engine::Vector3> _arrowStartPosList;
    std::vector<engine::Vector3> _arrowEndPosList;
    int _curScenarioIdx = 0;
};

}  // namespace tavor
