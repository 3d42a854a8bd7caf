#include "tutorial/engine/TutorialManager.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/Engine.h"
#include "tutorial/runner/TutorialBase.h"

namespace tavor {

void TutorialManagerServices::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("isConnected", isConnected)
        .Need("isLoggedIn", isLoggedIn)
        .Need("isSceneLoading", isSceneLoading)
        .Need("isGamePaused", isGamePaused)
        .Need("highestStage", highestStage)
        .Need("makeController", makeController);
}

TutorialManager::~TutorialManager() = default;

void TutorialManager::SetServices(TutorialManagerServices services) { _services = std::move(services); }

void TutorialManager::SetTutorials(TutorialTable* table) {
    _tutorials = table;
    if (_tutorials != nullptr) _tutorials->SetTutorialsHidden(_hideTutorial);
}

std::vector<std::int32_t> TutorialManager::ClearedTutorialEvenIdList() const {
    return _tutorials != nullptr ? _tutorials->CompletedList() : std::vector<std::int32_t>{};
}

void TutorialManager::Awake() {
    engine::GameObject* canvas = engine::GameObject::Create("tutorialCanvas");
    canvas->transform().SetParent(&transform());
    _tutorialCanvas = engine::Ref<engine::GameObject>(canvas);
    engine::GameObject* blocker = engine::GameObject::Create("blocker");
    blocker->transform().SetParent(&transform());
    blocker->SetActive(false);
    _blocker = engine::Ref<engine::GameObject>(blocker);
    _prevEventConditionDic.clear();
    _subscriptions.push_back(_prevEventConditionType.SubscribeChanges(
        [this](const TutorialEventConditionType& c) { PreviousConditionChanged(c); }));
    _subscriptions.push_back(
        _curEventConditionType.SubscribeChanges([this](const TutorialEventConditionType& c) { SetCurMapInfo(c); }));
}

void TutorialManager::Start() {
    _hideTutorial = false;
    if (_tutorials != nullptr) _tutorials->SetTutorialsHidden(false);
    StopAllTasks();
    _loop = StartTask(UpdateTutorial());
}

void TutorialManager::OnDestroy() {
    _subscriptions.clear();
    MonoSingleton<TutorialManager>::OnDestroy();
}

void TutorialManager::ResetManager() {
    DestroyController();
    SetBlock(false);
    SetOnTutorial(false);
    SetCurEventConditionType(0);
    StopAllTasks();
    _loop = StartTask(UpdateTutorial());
}

void TutorialManager::SetBlock(bool on) {
    if (engine::GameObject* blocker = _blocker.Get()) blocker->SetActive(on);
}

bool TutorialManager::IsBlocking() const {
    const engine::GameObject* blocker = _blocker.Get();
    return blocker != nullptr && blocker->activeSelf();
}

// ---- Trigger condition ----

void TutorialManager::SetCurEventConditionType(TutorialEventConditionType conditionType) {
    const TutorialEventConditionType previous = _curEventConditionType.Value();
    _prevEventConditionType.SetValue(previous);
    _curEventConditionType.SetValue(conditionType);
    auto it = std::find_if(_prevEventConditionDic.begin(), _prevEventConditionDic.end(),
                           [conditionType](const auto& p) { return p.first == conditionType; });
    if (it == _prevEventConditionDic.end()) {
        _prevEventConditionDic.emplace_back(conditionType, previous);
    } else {
        it->second = previous;
    }
}

TutorialEventConditionType TutorialManager::GetPrevEventConditionType(
    TutorialEventConditionType eventConditionType) const {
    auto it = std::find_if(_prevEventConditionDic.begin(), _prevEventConditionDic.end(),
                           [eventConditionType](const auto& p) { return p.first == eventConditionType; });
    return it == _prevEventConditionDic.end() ? eventConditionType : it->second;
}

engine::Task TutorialManager::SetCurEventConditionTypeAndWaitForOneFrame(TutorialEventConditionType conditionType) {
    SetCurEventConditionType(conditionType);
    SetBlock(true);
    co_await engine::NextFrame();
    SetBlock(false);
    auto running = engine::WaitWhile([this] { return OnTutorial(); });
    if (OnTutorial()) co_await running;
}

void TutorialManager::PreviousConditionChanged(TutorialEventConditionType condition) {
    if (_tutorials != nullptr) _tutorials->ConditionLeft(condition);
}

void TutorialManager::SetCurMapInfo(TutorialEventConditionType) {}

// ---- Need actions ----

bool TutorialManager::NeedSlotValid(TutorialNeedActionConditionType actionCondition) const {
    return actionCondition >= 0 && actionCondition < kNeedActionSlots;
}

void TutorialManager::SetNeedConditionData(TutorialNeedActionConditionType actionCondition, bool on) {
    if (!NeedSlotValid(actionCondition)) return;
    _onActionConditions[actionCondition] = on;
    std::int32_t& count = _countActionConditions[actionCondition];
    if (on && count < std::numeric_limits<std::int32_t>::max()) ++count;
}

void TutorialManager::SetNeedConditionData(TutorialNeedActionConditionType actionCondition, bool on,
                                           std::int32_t count) {
    if (!NeedSlotValid(actionCondition)) return;
    _onActionConditions[actionCondition] = on;
    _countActionConditions[actionCondition] = count;
}

void TutorialManager::SetNeedConditionData(TutorialNeedActionConditionType actionCondition, bool on, Point point) {
    if (!NeedSlotValid(actionCondition)) return;
    _cellPointActionConditions[actionCondition] = point;
    SetNeedConditionData(actionCondition, on);
}

void TutorialManager::SetNeedConditionData(TutorialNeedActionConditionType actionCondition, bool on,
                                           engine::Vector3 point) {
    if (!NeedSlotValid(actionCondition)) return;
    _pointActionConditions[actionCondition] = point;
    SetNeedConditionData(actionCondition, on);
}

engine::Task TutorialManager::SetNeedConditionDataAndWaitForOneFrame(TutorialNeedActionConditionType actionCondition,
                                                                     bool on) {
    SetNeedConditionData(actionCondition, on);
    co_await engine::NextFrame();
    auto running = engine::WaitWhile([this] { return OnTutorial(); });
    if (OnTutorial()) co_await running;
}

void TutorialManager::ResetOnValueOfNeedConditionData() {
    for (std::int32_t i = 0; i < kNeedActionSlots; ++i) _onActionConditions[i] = false;
}

// ---- Content type ----

TutorialContentType TutorialManager::ContentOfScene(SCENE_TYPE sceneType) {
    switch (sceneType) {
        case SCENE_TYPE::LobbyScene: return TutorialContentType::LobbyTutorial;
        case SCENE_TYPE::BuddyPopup: return TutorialContentType::BuddyTutorial;
        case SCENE_TYPE::ScoutPopup: return TutorialContentType::ScoutTutorial;
        case SCENE_TYPE::PuxsGameScene: return TutorialContentType::SingleGameTutorial;
        case SCENE_TYPE::PuxmMainScene: return TutorialContentType::MultiLobbyTutorial;
        case SCENE_TYPE::PuxmGameScene: return TutorialContentType::MultiGameTutorial;
        default: return TutorialContentType::None;
    }
}

void TutorialManager::SetContentType(TutorialContentType contentType) { _curTutorialContent = contentType; }

void TutorialManager::SetContentType(SCENE_TYPE sceneType) { _curTutorialContent = ContentOfScene(sceneType); }

void TutorialManager::OnSceneChanged(SCENE_TYPE sceneType) {
    SetContentType(sceneType);
    TutorialBase* controller = _curTutorialController.Get();
    if (controller != nullptr && controller->ContentType != _curTutorialContent) DestroyController();
}

void TutorialManager::DestroyController() {
    if (TutorialBase* controller = _curTutorialController.Get()) engine::Destroy(&controller->gameObject());
    _curTutorialController.Reset();
}

// ---- Queries ----

bool TutorialManager::IsClearTutorial(TutorialEventKey eventId) const {
    if (_hideTutorial) return true;
    return _tutorials != nullptr && _tutorials->IsClearTutorial(eventId);
}

TutorialInfo* TutorialManager::GetTutorialInfo(TutorialEventKey eventKey) const {
    return _tutorials != nullptr ? _tutorials->GetTutorialInfo(eventKey) : nullptr;
}

TutorialInfo* TutorialManager::FineAutoPlayTutorialByStageLvCondition(std::int32_t) const { return nullptr; }

TutorialBase* TutorialManager::CurTutorialController() const { return _curTutorialController.Get(); }

void TutorialManager::SetHideTutorial(bool hide) {
    _hideTutorial = hide;
    if (_tutorials != nullptr) _tutorials->SetTutorialsHidden(hide);
}

// ---- Changes to entries ----

void TutorialManager::ForceToStartTutorial(TutorialEventKey eventId) {
    if (TutorialInfo* entry = GetTutorialInfo(eventId)) entry->forceToStart = true;
}

void TutorialManager::ResetClearValueOfTutorial(TutorialEventKey eventId, std::int32_t clearCount) {
    if (TutorialInfo* entry = GetTutorialInfo(eventId)) {
        entry->isClear = false;
        entry->clearCount = clearCount;
    }
}

// ---- Selection loop and actions ----

engine::Task TutorialManager::UpdateTutorial() {
    for (;;) co_await engine::NextFrame();
}

bool TutorialManager::CheckNeedActoinCondition(bool, const TutorialInfo&) const { return true; }

bool TutorialManager::FindTutorialController(TutorialContentType) { return false; }

engine::Task TutorialManager::DoAction(TutorialInfo&) { co_return; }

// ---- Tasks run for the controllers ----

engine::TaskHandle TutorialManager::StartManagedTask(engine::Task task) { return StartTask(std::move(task)); }

bool TutorialManager::StopManagedTask(engine::TaskHandle handle) { return handle.valid() && StopTask(handle); }

bool TutorialManager::IsManagedTaskRunning(engine::TaskHandle handle) const {
    return handle.valid() && engine::Engine::Instance().tasks().IsRunning(handle);
}

}  // namespace tavor
