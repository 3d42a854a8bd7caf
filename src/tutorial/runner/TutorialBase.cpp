#include "tutorial/runner/TutorialBase.h"

#include <utility>

#include "tutorial/engine/TutorialManager.h"

namespace tavor {

TutorialBase::TutorialBase() = default;

TutorialBase::TutorialBase(const TutorialBase& other)
    : engine::Component(other),
      ContentType(other.ContentType),
      TutorialCamera(other.TutorialCamera),
      SpeechBubbleGuide(other.SpeechBubbleGuide),
      Blocker(other.Blocker),
      Dimmed(other.Dimmed),
      ClickHandEffect(other.ClickHandEffect),
      PressHandEffect(other.PressHandEffect),
      ArrowEffect(other.ArrowEffect),
      circleFocusingTemplate(other.circleFocusingTemplate),
      rectFocusingTemplate(other.rectFocusingTemplate) {}

TutorialBase::~TutorialBase() = default;

void TutorialBase::OnDestroy() {
    clearSettings = true;
    Clear();
}

void TutorialBase::StopTasks() {
    if (TutorialManager* manager = TutorialManager::GetInstance()) {
        manager->StopManagedTask(_runningTask);
        manager->StopManagedTask(_guideLineTask);
    }
    _runningTask = {};
    _guideLineTask = {};
}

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
    TutorialManager* manager = TutorialManager::Inst();
    manager->SetOnTutorial(true);
    _curTutorialInfo = &tutorialInfo;
    onSkip = false;
    if (_runningTask.valid()) manager->StopManagedTask(_runningTask);
    _runningTask = manager->StartManagedTask(BeginTutorial(tutorialInfo));
    return _runningTask;
}

bool TutorialBase::IsRunning() const {
    const TutorialManager* manager = TutorialManager::GetInstance();
    return manager != nullptr && _runningTask.valid() && manager->IsManagedTaskRunning(_runningTask);
}

engine::Task TutorialBase::BeginTutorial(TutorialInfo& tutorialInfo) {
    LoadTutorialScenarios(tutorialInfo);
    co_await EndTutorial(tutorialInfo);
}

engine::Task TutorialBase::EndTutorial(TutorialInfo&) {
    Clear();
    co_return;
}

void TutorialBase::Clear() {
    if (clearSettings) {
        onSkip = false;
        ClearEffect();
    }
    StopTasks();
    scenarios.clear();
    focusingList.clear();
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

void TutorialBase::SetBlocker(bool active) { SetActive(active, Blocker.Get()); }
void TutorialBase::SetDimmed(bool active) { SetActive(active, Dimmed.Get()); }
void TutorialBase::SetAcitveTutorialCamera(bool active) {
    if (engine::GameObject* camera = TutorialCamera.Get()) camera->SetActive(active);
}

void TutorialBase::SetActive(bool activates, engine::GameObject* obj) {
    if (obj != nullptr) obj->SetActive(activates);
}
void TutorialBase::SetActive(bool activates, engine::GameObject* obj, engine::Vector3) { SetActive(activates, obj); }
void TutorialBase::SetActive(bool activates, engine::GameObject* obj, engine::Vector3, engine::Vector3) {
    SetActive(activates, obj);
}
void TutorialBase::SetActive(bool activates, engine::GameObject* obj, engine::Vector3, engine::Vector2) {
    SetActive(activates, obj);
}
void TutorialBase::AttachTo(engine::GameObject*, engine::GameObject*, engine::Vector3, float) {}
void TutorialBase::AnimateGuideLine(engine::Vector3, engine::Vector3, float, float, bool) {}
void TutorialBase::AnimateGuideLine(std::span<const engine::Vector3>, std::span<const engine::Vector3>, float, float,
                                    bool) {}
void TutorialBase::StopGuideLineAnimation() { SetActive(false, ArrowEffect.Get()); }
int TutorialBase::AddFocusing(engine::Vector3, float) { return -1; }
int TutorialBase::AddFocusing(engine::Vector3, engine::Vector2) { return -1; }
bool TutorialBase::RemoveFocusing(int) { return false; }
void TutorialBase::AllRemoveFocusing() { focusingList.clear(); }
void TutorialBase::FocusingAttachTo(int, engine::GameObject*) {}

engine::Task TutorialBase::WaitForTime(float delay, std::function<void()> action) {
    co_await engine::WaitForSeconds(delay);
    if (action) action();
}

void TutorialBase::CompleteTutorialReq(const TutorialInfo& tutorialInfo) {
    const std::int32_t id = tutorialInfo.baseData.eventid();
    CompleteTutorialReq(std::span<const std::int32_t>(&id, 1));
}

void TutorialBase::CompleteTutorialReq(std::span<const std::int32_t> tutorialEventId) {
    TutorialManager* manager = TutorialManager::GetInstance();
    if (manager == nullptr || manager->Tutorials() == nullptr || tutorialEventId.empty()) return;
    manager->Tutorials()->ReportCompletion(std::vector<std::int32_t>(tutorialEventId.begin(), tutorialEventId.end()));
}

int TutorialBase::AddScenarioData(ScenarioData scenario) {
    scenarios.push_back(std::move(scenario));
    return static_cast<int>(scenarios.size()) - 1;
}

int TutorialBase::AddScenarioData(float delay, std::function<void()> beforeEvent, std::function<void()> afterEvent,
                                  FuncEventExtension waitForEvent, std::function<void()> failEvent) {
    ScenarioData step;
    step.delay = delay;
    step.beforeEvent = std::move(beforeEvent);
    step.waitForEvent = std::move(waitForEvent);
    step.afterEvent = std::move(afterEvent);
    step.failEvent = std::move(failEvent);
    return AddScenarioData(std::move(step));
}

int TutorialBase::WaitFor(float, std::function<void()> beforeEvent, std::function<void()> afterEvent) {
    return AddScenarioData(0, std::move(beforeEvent), std::move(afterEvent), {}, {});
}

int TutorialBase::WaitButtonToClick(engine::Button* button, float delay, std::function<void()> beforeEvent,
                                    std::function<void()> afterEvent, bool showHandEffect) {
    return WaitButtonToClick(button, delay, kButtonWaitTime, std::move(beforeEvent), std::move(afterEvent),
                             showHandEffect);
}

int TutorialBase::WaitButtonToClick(engine::Button* button, float delay, double waitTime,
                                    std::function<void()> beforeEvent, std::function<void()> afterEvent,
                                    bool showHandEffect) {
    if (button == nullptr) return static_cast<int>(scenarios.size()) - 1;
    return AddScenarioData(GenerateWaitButtonToClickScenario(button, delay, waitTime, std::move(beforeEvent),
                                                             std::move(afterEvent), showHandEffect));
}

ScenarioData TutorialBase::GenerateWaitButtonToClickScenario(engine::Button*, float delay, double,
                                                             std::function<void()> beforeEvent,
                                                             std::function<void()> afterEvent, bool) {
    ScenarioData step;
    step.delay = delay;
    step.beforeEvent = std::move(beforeEvent);
    step.afterEvent = std::move(afterEvent);
    return step;
}

int TutorialBase::ShowSpeechBubbleGuide(const TutorialInfo&, int&, std::function<void()>, std::function<void()>) {
    return -1;
}

int TutorialBase::ShowSpeechBubbleGuide(const gameproto::TutorialDetailBaseData&, float, bool,
                                        std::function<void()> before, std::function<void()> after) {
    return AddScenarioData(0, std::move(before), std::move(after), {}, {});
}

}  // namespace tavor
